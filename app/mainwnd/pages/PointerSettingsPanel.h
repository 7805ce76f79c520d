#pragma once

#include <array>

#include "app/mainwnd/DeviceMainDlg.h"

class PointerSettings;
namespace Quorl {
class CCheckButton;
class CRadioButton;
class MControl;
class MSlider;
class MText;
class NumberEdit2;
}  // namespace Quorl

// The desktop's pointer settings on the performance page, below the mouse's own: pointer
// speed, enhanced precision, wheel scrolling (a field and a slider) and double-click speed. They
// are the desktop's, not a profile's: each change is written at once through PointerSettings and
// nothing goes to the mouse. Everything here runs on the UI thread.
class PointerSettingsPanel : public MainPageHandler {
public:
    explicit PointerSettingsPanel(PointerSettings& settings);

    // The controls, into the performance page container; then read from the desktop.
    void Build(Quorl::MControl& page);
    void Layout(Quorl::CRect client, float scale);
    void ApplyTexts();
    // Everything again from the desktop (it may have changed them meanwhile).
    void Load();

    Quorl::LRESULT OnNotify(Quorl::UINT id, Quorl::UINT code, Quorl::UINT wParam,
                            Quorl::LONG lParam) override;

private:
    void ShowSpeed(int speed);
    void ShowWheelLines(int lines);
    void ShowDoubleClick(int milliseconds);
    void OnSpeed(Quorl::UINT code);
    void OnWheelSlider(Quorl::UINT code);
    void OnWheelMode();
    void OnWheelLinesTyped();
    void ApplyWheelLines(int lines);
    void OnDoubleClick(Quorl::UINT code);

    PointerSettings& settings_;
    Quorl::MControl* page_ = nullptr;
    Quorl::MSlider* speed_ = nullptr;
    Quorl::MText* speedValue_ = nullptr;
    Quorl::MText* speedSlow_ = nullptr;
    Quorl::MText* speedFast_ = nullptr;
    Quorl::CCheckButton* precision_ = nullptr;
    Quorl::MSlider* wheelSlider_ = nullptr;
    Quorl::MText* wheelSliderValue_ = nullptr;
    Quorl::NumberEdit2* wheelLines_ = nullptr;
    Quorl::CRadioButton* byLines_ = nullptr;
    Quorl::CRadioButton* byScreen_ = nullptr;
    Quorl::MSlider* doubleClick_ = nullptr;
    Quorl::MText* doubleClickTime_ = nullptr;
};
