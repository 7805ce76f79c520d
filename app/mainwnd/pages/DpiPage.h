#pragma once

#include <array>
#include <functional>
#include "app/mainwnd/DeviceMainDlg.h"
#include "app/mainwnd/pages/PageServices.h"

namespace Quorl {
class ColorButtonEx;
class DPISlider;
class MComboBox;
class MControl;
}  // namespace Quorl

// The DPI page: five DPI levels with their values, the levels in use, the level being edited
// and the polling rate. A typed or dragged value is only shown until Apply stores it; every
// change goes through the settings operations that talvane-cli uses too, store first, and the
// tasks they return are queued. Everything here runs on the UI thread.
class DpiPage : public MainPageHandler {
public:
    using Services = PageServices;
    // A one-button message with language texts (title, message).
    using Notice = std::function<void(int titleId, int messageId)>;

    DpiPage(Services services, Notice notice);

    // The controls, into the DPI page container; then filled from the store.
    void Build(Quorl::MControl& page);
    // The page's part of the main window's layout for its client rectangle.
    void Layout(Quorl::CRect client, float scale);
    void ApplyTexts();
    // Everything again from the store (after a read-back or a profile switch).
    void Fill();
    // The mouse's DPI button made this level (0-based) the active one; already stored. An open
    // entry ends and an edit that was not applied is dropped: one level is checked, the mouse's.
    void ShowActiveLevel(int index);
    // The mouse reported this polling-rate code; already stored.
    void CheckReportRate(int code);

    Quorl::LRESULT OnNotify(Quorl::UINT id, Quorl::UINT code, Quorl::UINT wParam,
                            Quorl::LONG lParam) override;

    // The level being edited, 1-5.
    int CurrentLevel() const { return currentLevel_; }

private:
    Quorl::ColorButtonEx& Level(int level) { return *levels_[level - 1]; }
    void SelectLevel(int level);
    // Closes the entries of every level but keptLevel (0: all); each one that was open
    // notifies its end first.
    void EndEdits(int keptLevel);
    // Every level but keptLevel (0: all) shows its stored value.
    void ShowStoredValues(int keptLevel);
    void MakeCurrent(int level);
    void ShowLevelValue(int level, int value);
    void OnValueTyped(int level);
    void OnSliderMoved();
    void Apply();
    void OnCountChosen();
    void EnableLevels(int count);
    void ResetLevels();
    void OnRate(int code);
    void ResetRate();
    bool Run(const PageResult& result);

    Services services_;
    Notice notice_;
    Quorl::MControl* page_ = nullptr;
    std::array<Quorl::ColorButtonEx*, 5> levels_{};
    std::array<Quorl::ColorButtonEx*, 4> rates_{};
    Quorl::DPISlider* slider_ = nullptr;
    Quorl::MComboBox* count_ = nullptr;
    int currentLevel_ = 1;
};
