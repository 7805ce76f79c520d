#pragma once

#include <array>

#include "app/mainwnd/DeviceMainDlg.h"
#include "app/mainwnd/pages/PageServices.h"

namespace Quorl {
class CCheckButton;
class CRadioButton;
class CSwitchButton;
class MComboBox;
class MControl;
class NumberEdit;
}  // namespace Quorl

// The performance page: lift-off distance, three sensor options (the third always on), the
// scroll option, the e-sports switch, the button debounce time, the sleep time (only shown) and
// the two wake-up options.
// Each control stores its change at once through the settings operation talvane-cli uses, and
// the tasks it returns are queued; a refused change shows the store's value again. Everything
// here runs on the UI thread.
class PerformancePage : public MainPageHandler {
public:
    explicit PerformancePage(PageServices services);

    // The controls, into the performance page container; then filled from the store.
    void Build(Quorl::MControl& page);
    // The page's part of the main window's layout for its client rectangle.
    void Layout(Quorl::CRect client, float scale);
    void ApplyTexts();
    // Everything again from the store (after a read-back or a profile switch).
    void Fill();

    Quorl::LRESULT OnNotify(Quorl::UINT id, Quorl::UINT code, Quorl::UINT wParam,
                            Quorl::LONG lParam) override;

private:
    void OnDebounce();
    // Stored: the tasks are queued. Otherwise the controls show the store again.
    void Run(const PageResult& result);

    PageServices services_;
    Quorl::MControl* page_ = nullptr;
    std::array<Quorl::CRadioButton*, 2> liftOff_{};
    std::array<Quorl::CCheckButton*, 3> sensor_{};
    std::array<Quorl::CRadioButton*, 2> scroll_{};
    Quorl::CSwitchButton* eSports_ = nullptr;
    Quorl::NumberEdit* debounce_ = nullptr;
    Quorl::MComboBox* sleep_ = nullptr;
    std::array<Quorl::CCheckButton*, 2> wakeup_{};
};
