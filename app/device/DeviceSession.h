#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/device/DeviceCommands.h"
#include "app/device/DeviceReports.h"
#include "app/device/DeviceTask.h"
#include "app/device/HidDeviceManager.h"
#include "app/device/MacroFlash.h"
#include "app/device/MacroTransfer.h"
#include "app/device/ThreadBasic.h"
#include "app/device/WorkerWake.h"

class DeviceConnector;
class DeviceDataDB;
class DeviceSessionView;
class DeviceTaskQueue;

// The device worker and the state it shares with the pages: takes the task codes the pages and
// the device events queue, keeps the store and the mouse in step, and reads the reports the
// mouse sends by itself. The main window owns it. Each task carries the values it was queued
// with (button, send mask, lighting mode, reset mask, profile). Between passes the worker sleeps
// in one wait, the mouse's read included, until a task is queued, a report comes, a stop is
// asked for or a paced step is due (the next poll, a pending macro's count): idle, it wakes
// nobody.
class DeviceSession : public CThreadBasic {
public:
    static constexpr int kPollIntervalMs = 200;
    static constexpr int kArrivalWaitMs = 2000;
    static constexpr int kRemovalWaitMs = 500;
    static constexpr int kLightingAfterProfileMs = 1000;
    static constexpr int kAfterTypeChangeMs = 100;

    DeviceSession(HidDeviceManager& hid, DeviceDataDB& db, DeviceConnector& connector,
                  DeviceTaskQueue& tasks, DeviceSessionView& view, Sleeper& clock,
                  std::string macroFlashPath = MacroFlash::DefaultPath());
    ~DeviceSession() override;

    // Starts the worker (the caller has queued task 1). macro_flash.dat is read on creation.
    // pauseMs bounds the waits between passes only where events cannot end them.
    bool Start(int pauseMs = kDefaultPauseMs);
    // At most one second; see CThreadBasic::StopThread.
    bool Stop();

    // One pass, as the worker makes it; tests call it directly.
    void RunPass();
    // True when the task's work was done (for a send: the mouse took it).
    bool RunTask(const PageTask& task);
    bool RunTask(int code) { return RunTask(MakeTask(code)); }

    // The profile tasks without one of their own use: the window's current profile when the
    // worker starts, then what the mouse reports and the profile switches (task 5) as they run.
    void SetCurrentProfile(int profile) { currentProfile_ = profile; }
    int CurrentProfile() const { return currentProfile_; }
    // The mouse's lighting mode as last reported or sent.
    int CurrentLightingMode() const { return lightingMode_; }
    // The system page's reset clears it.
    void SetSynced(bool synced) { synced_ = synced; }
    bool Synced() const { return synced_; }

    // The mouse state last reported.
    int WorkMode() const { return workMode_; }
    bool Online() const { return online_; }
    int BatteryLevel() const { return batteryLevel_; }
    int Charging() const { return charging_; }
    int CurrentDpiLevel() const { return dpiLevel_; }
    int ReportRateCode() const { return rateCode_; }
    bool LightingTabShown() const { return lightingShown_; }
    // The lighting tab as the last connection pass decided it.
    void TakeLightingTabFromConnector();

    MacroFlash& Flash() { return flash_; }
    MacroTransfer& Macros() { return macros_; }
    DeviceCommands& Commands() { return commands_; }

    // The steps, for the tasks and the tests.
    bool InitialSync();
    bool ReconnectAndRead(int task);
    bool ReadDeviceState();
    void ApplyDeviceInfo(const DeviceReports::DeviceInfo& info);
    bool StoreDeviceSettings(const DeviceReports::DeviceSettings& settings);
    // At most one report, read within readLimitMs (no limit when negative).
    void PollDeviceReports(int readLimitMs = HidDeviceManager::kInputTimeoutMs);
    void ApplyMouseState(const DeviceReports::MouseState& state);
    void ApplyLightingState(const DeviceReports::LightingState& state);
    // The mode's parts named by the mask (LightingSendMask), from the profile's row of the mode.
    bool SendLighting(int mask, int mode, int profile);
    void InitialiseProfiles();
    // The profile the mouse reported becomes the store's active one (when the store has it).
    void FollowMouseProfile(int profile);
    // Refresh order of the pages; the firmware labels last when asked for.
    void RefreshPages(bool firmwareLabels = true);

protected:
    void ThreadPass() override;
    void WaitBetweenPasses() override;
    void OnStopAsked() override { wake_.AskStop(); }

private:
    // One pass; with idleWait the device's read waits as long as the worker may sleep.
    void Pass(bool idleWait);
    // How long the idle worker may wait: until the pending macro is due, else -1 (no limit).
    int IdleWaitMs();
    // Status text, page tabs and pages for a work mode; false for a mode not known here.
    bool ShowLinkState(int workMode, bool online);
    // True unless the mouse is behind a receiver and does not answer the link check.
    bool WirelessLinkUp(int mode);
    bool ReadStateAndRefresh();
    // The level and rate of a state report, or, while the reports may be older than what was
    // sent, the mouse's own answer; both stored and shown.
    void TakeLevelAndRate(const DeviceReports::MouseState& state);
    void StoreActiveLightMode(int profile, int mode);
    bool ReadAndStoreButtonFunctions();
    bool SendButton(int button, int profile);
    bool SwitchProfile(int profile);
    // The task's profile, or the current one when it carries none.
    int ProfileOf(const PageTask& task) const;
    bool SendMacroButton(int button, int macroId);
    void ShowVersions();
    void RefreshAfterReset(bool macroPage);

    HidDeviceManager& hid_;
    DeviceDataDB& db_;
    DeviceConnector& connector_;
    DeviceTaskQueue& tasks_;
    DeviceSessionView& view_;
    DeviceCommands commands_;
    MacroFlash flash_;
    MacroTransfer macros_;
    WorkerWake wake_;

    std::atomic<int> currentProfile_{1};
    std::atomic<int> lightingMode_{0};
    std::atomic<bool> synced_{false};
    std::atomic<int> workMode_{0};
    std::atomic<bool> online_{false};
    std::atomic<int> batteryLevel_{0};
    std::atomic<int> charging_{0};
    std::atomic<int> dpiLevel_{0};
    std::atomic<int> rateCode_{0};
    std::atomic<bool> lightingShown_{false};

    // Worker only.
    // A level or rate was sent, or the mouse asked, and no state report has agreed since: a
    // report read now may have left the mouse before it took what was sent.
    bool reportsMayBeOlder_ = false;
    int64_t lastPoll_ = 0;
    bool polledOnce_ = false;
    std::optional<DeviceReports::LightingState> lastLighting_;
    std::set<int> buttonFunctionsRead_;
};
