#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/mainwnd/DeviceMainDlg.h"
#include "app/mainwnd/pages/PageServices.h"

struct LightModeSettings;
namespace Quorl {
class CArea;
class CColorButton;
class MComboBox;
class MControl;
class MEdit;
class MSlider;
class PaletteBar;
}  // namespace Quorl

// The lighting page: the effect, and its brightness, speed and colour where the effect has
// them; each effect keeps its own record. Every change goes through the settings operation
// talvane-cli uses, store first, and the tasks it returns are queued; a refused change shows
// the store again. Everything here runs on the UI thread.
class LightingPage : public MainPageHandler {
public:
    static constexpr int kPresetCount = 8;

    explicit LightingPage(PageServices services);

    // The controls, into the lighting page container; then filled from the store.
    void Build(Quorl::MControl& page);
    // The page's part of the main window's layout for its client rectangle.
    void Layout(Quorl::CRect client, float scale);
    void ApplyTexts();
    // Everything again from the store (after a read-back, a report or a profile switch).
    void Fill();
    // The mouse reported this mode; the page shows its record without storing anything.
    void ShowMode(int mode);

    Quorl::LRESULT OnNotify(Quorl::UINT id, Quorl::UINT code, Quorl::UINT wParam,
                            Quorl::LONG lParam) override;

    // The mode shown, -1 before the first fill.
    int ShownMode() const { return shownMode_; }

private:
    struct ModeItem {
        int mode;
        int textId;
        std::wstring name;
        bool operator==(const ModeItem&) const = default;
    };
    // A mode's record into the controls; false when it has none.
    bool Show(int mode);
    void ShowRecord(const LightModeSettings& light);
    // The colour in the preview, the fields and the matching preset.
    void ShowColour(Quorl::COLORREF colour);
    void Place();
    void OnModeChosen();
    void OnReset();
    void OnSlider(bool brightness);
    void OnPreset(int index);
    void OnPalette();
    void OnComponentTyped(int index, Quorl::UINT code);
    void SaveColour(Quorl::COLORREF colour);
    // Stored: the tasks are queued. Otherwise the page shows the store again.
    bool Run(const PageResult& result);

    PageServices services_;
    Quorl::MControl* page_ = nullptr;
    Quorl::CRect client_;
    float scale_ = 1.0f;
    Quorl::MComboBox* modes_ = nullptr;
    Quorl::MSlider* brightness_ = nullptr;
    Quorl::MSlider* speed_ = nullptr;
    std::array<Quorl::CColorButton*, kPresetCount> presets_{};
    Quorl::PaletteBar* palette_ = nullptr;
    Quorl::MSlider* saturation_ = nullptr;
    Quorl::CArea* preview_ = nullptr;
    std::array<Quorl::MEdit*, 3> components_{};
    std::vector<ModeItem> items_;
    int shownMode_ = -1;
    int configFunc_ = 0;
    Quorl::COLORREF colour_ = 0;  // the shown colour, as stored
};
