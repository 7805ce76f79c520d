/*
 * Sends every view call to the main view and then to each attached view, all through Pass. Calls
 * that carry state (status text, battery, firmware, DPI level, report rate, lighting) also store
 * their last value under lock_. Attach replays those values and then adds the view, under the same
 * lock. Because storing, replaying and the loop over attached views all hold lock_, a view
 * attached during a call gets the new value either by replay or by the call itself. After Detach
 * returns, no further call reaches that view.
 */
#include "app/console/SessionViewFanOut.h"

#include <algorithm>

template <typename Call, typename Remember>
void SessionViewFanOut::Pass(Call call, Remember remember) {
    // The main view is called before the lock is taken, so its calls are not serialized against
    // Attach or Detach; only the calls to attached views are.
    call(main_);
    std::lock_guard guard(lock_);
    remember();
    for (DeviceSessionView* view : attached_) {
        // These calls run with lock_ held, so an attached view must not call Attach, Detach,
        // BatteryLevel or FirmwareVersions from inside them: std::mutex is not recursive.
        call(*view);
    }
}

void SessionViewFanOut::Attach(DeviceSessionView& view) {
    std::lock_guard guard(lock_);
    // The replay order is status, battery, firmware, DPI level, report rate, then lighting. Fields
    // that were never set are skipped, so a view attached before any report gets no replay.
    if (statusText_) {
        view.SetStatusText(*statusText_);
    }
    if (battery_) {
        view.SetBatteryInfo(battery_->level, battery_->charging);
    }
    if (firmware_) {
        view.ShowFirmwareVersions(firmware_->device, firmware_->mouse);
    }
    if (dpiLevel_) {
        view.SetCurrentDpiLevel(*dpiLevel_);
    }
    if (rateCode_) {
        view.CheckReportRateButton(*rateCode_);
    }
    if (lighting_) {
        view.ShowLightingState(*lighting_);
    }
    // The view is added only after the replay and still under the lock, so no Pass call can reach
    // it before its starting state.
    attached_.push_back(&view);
}

void SessionViewFanOut::Detach(DeviceSessionView& view) {
    std::lock_guard guard(lock_);
    // Removes every copy of the pointer; detaching a view that was never attached changes nothing
    // and raises no error.
    attached_.erase(std::remove(attached_.begin(), attached_.end(), &view), attached_.end());
}

std::optional<int> SessionViewFanOut::BatteryLevel() const {
    std::lock_guard guard(lock_);
    // Charging state 2 is the empty gauge of a mouse that is not there.
    if (!battery_ || battery_->charging == 2) {
        return std::nullopt;
    }
    return battery_->level;
}

std::pair<std::wstring, std::wstring> SessionViewFanOut::FirmwareVersions() const {
    std::lock_guard guard(lock_);
    return firmware_ ? std::pair(firmware_->device, firmware_->mouse)
                     : std::pair<std::wstring, std::wstring>();
}

void SessionViewFanOut::CloseSecondaryWindows() {
    // Calls like this one pass no remember step because they hold no state, so a view attached
    // later never sees them replayed.
    Pass([](DeviceSessionView& v) { v.CloseSecondaryWindows(); });
}

void SessionViewFanOut::SetBatteryInfo(int level, int charging) {
    Pass([&](DeviceSessionView& v) { v.SetBatteryInfo(level, charging); },
         [&] {
             battery_ = Battery{level, charging};
         });
}

void SessionViewFanOut::ClearMessageLine() {
    Pass([](DeviceSessionView& v) { v.ClearMessageLine(); });
}

void SessionViewFanOut::SetStatusText(int textId) {
    Pass([&](DeviceSessionView& v) { v.SetStatusText(textId); }, [&] { statusText_ = textId; });
}

void SessionViewFanOut::SelectPageTab(int tab) {
    Pass([&](DeviceSessionView& v) { v.SelectPageTab(tab); });
}

void SessionViewFanOut::EnablePageTabs(bool enabled) {
    Pass([&](DeviceSessionView& v) { v.EnablePageTabs(enabled); });
}

void SessionViewFanOut::ShowLightingTab(bool shown) {
    Pass([&](DeviceSessionView& v) { v.ShowLightingTab(shown); });
}

void SessionViewFanOut::SetPagesEnabled(bool enabled) {
    Pass([&](DeviceSessionView& v) { v.SetPagesEnabled(enabled); });
}

void SessionViewFanOut::OpenBluetoothBattery() {
    // The battery is attached here: its levels reach every view through SetBatteryInfo. The
    // main view still shows what the open means to it; the attached views only follow.
    HeadlessSessionView::OpenBluetoothBattery();
    // Only the main view is called here, outside the lock; attached views get no call.
    main_.OpenBluetoothBattery();
}

void SessionViewFanOut::Relayout() {
    Pass([](DeviceSessionView& v) { v.Relayout(); });
}

void SessionViewFanOut::RefreshButtonPage() {
    Pass([](DeviceSessionView& v) { v.RefreshButtonPage(); });
}

void SessionViewFanOut::RefreshMacroPage() {
    Pass([](DeviceSessionView& v) { v.RefreshMacroPage(); });
}

void SessionViewFanOut::LoadPerformanceSettings() {
    Pass([](DeviceSessionView& v) { v.LoadPerformanceSettings(); });
}

void SessionViewFanOut::RefreshLightPage() {
    Pass([](DeviceSessionView& v) { v.RefreshLightPage(); });
}

void SessionViewFanOut::ShowFirmwareVersions(const std::wstring& device,
                                             const std::wstring& mouse) {
    Pass([&](DeviceSessionView& v) { v.ShowFirmwareVersions(device, mouse); },
         [&] {
             firmware_ = Firmware{device, mouse};
         });
}

void SessionViewFanOut::SetCurrentDpiLevel(int level) {
    Pass([&](DeviceSessionView& v) { v.SetCurrentDpiLevel(level); }, [&] { dpiLevel_ = level; });
}

void SessionViewFanOut::CheckReportRateButton(int rateCode) {
    Pass([&](DeviceSessionView& v) { v.CheckReportRateButton(rateCode); },
         [&] { rateCode_ = rateCode; });
}

void SessionViewFanOut::SelectLightingMode(int mode) {
    Pass([&](DeviceSessionView& v) { v.SelectLightingMode(mode); });
}

void SessionViewFanOut::ShowLightingState(const DeviceReports::LightingState& state) {
    Pass([&](DeviceSessionView& v) { v.ShowLightingState(state); }, [&] { lighting_ = state; });
}

void SessionViewFanOut::CloseWaitDialog() {
    Pass([](DeviceSessionView& v) { v.CloseWaitDialog(); });
}
