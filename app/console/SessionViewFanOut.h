#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/console/HeadlessSessionView.h"

// The worker's view handed on: every call goes to the main view (the window) and to the views
// attached beside it for a while (a talvane-cli watch through the window). A view attached
// late first gets the last connection state, battery, firmware, DPI level, polling rate and
// lighting the worker showed, so it starts where the window is. Calls come from the worker,
// the connector and the Bluetooth battery's thread; the battery attached to this view is opened
// here and its levels go to all.
class SessionViewFanOut : public HeadlessSessionView {
public:
    explicit SessionViewFanOut(DeviceSessionView& main) : main_(main) {}

    // The view gets the last state, then every call until Detach.
    void Attach(DeviceSessionView& view);
    // Once this returns, nothing reaches the view.
    void Detach(DeviceSessionView& view);
    // The battery level last shown; nothing while the gauge is empty.
    std::optional<int> BatteryLevel() const;
    // The firmware versions last shown (device, mouse behind it); empty before the first read.
    std::pair<std::wstring, std::wstring> FirmwareVersions() const;

    void CloseSecondaryWindows() override;
    void SetBatteryInfo(int level, int charging) override;
    void ClearMessageLine() override;
    void SetStatusText(int textId) override;
    void SelectPageTab(int tab) override;
    void EnablePageTabs(bool enabled) override;
    void ShowLightingTab(bool shown) override;
    void SetPagesEnabled(bool enabled) override;
    void OpenBluetoothBattery() override;
    void Relayout() override;
    void RefreshButtonPage() override;
    void RefreshMacroPage() override;
    void LoadPerformanceSettings() override;
    void RefreshLightPage() override;
    void ShowFirmwareVersions(const std::wstring& device, const std::wstring& mouse) override;
    void SetCurrentDpiLevel(int level) override;
    void CheckReportRateButton(int rateCode) override;
    void SelectLightingMode(int mode) override;
    void ShowLightingState(const DeviceReports::LightingState& state) override;
    void CloseWaitDialog() override;

private:
    // The call on the main view, then on each attached one; `remember` keeps the state first
    // (with the lock held, so that a view attached meanwhile misses nothing).
    template <typename Call, typename Remember>
    void Pass(Call call, Remember remember);
    template <typename Call>
    void Pass(Call call) {
        Pass(call, [] {});
    }

    struct Battery {
        int level;
        int charging;
    };
    struct Firmware {
        std::wstring device, mouse;
    };

    DeviceSessionView& main_;
    mutable std::mutex lock_;
    std::vector<DeviceSessionView*> attached_;
    std::optional<int> statusText_, dpiLevel_, rateCode_;
    std::optional<Battery> battery_;
    std::optional<Firmware> firmware_;
    std::optional<DeviceReports::LightingState> lighting_;
};
