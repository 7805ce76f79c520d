#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/CliOptions.h"
#include "app/cli/CliOutput.h"
#include "app/device/DeviceTask.h"
#include "app/devicedesc/DeviceList.h"
#include "app/runtime/DeviceRuntime.h"

class CliHost;
class DeviceConnector;
class DeviceDataDB;
class DeviceSession;
class HeadlessSessionView;
class DeviceTaskQueue;
class HidBackend;
class HidDeviceManager;
class SilentSessionView;

// What one run of talvane-cli works with: the model's store, as the window opens it, and when
// the command talks to the mouse, the device link and the worker of the window. Operations
// that can fail print their one-line message and give the exit code. With a host, the command
// runs in the running window's process for a talvane-cli: it works with the window's store,
// model and device side (whose worker already runs) and leaves them as they were.
class CliSession {
public:
    CliSession(const CliOptions& options, CliOutput& out, CliHost* host = nullptr);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    const CliOptions& Options() const { return options_; }
    CliOutput& Out() { return out_; }
    // The window this command runs in for a client; null when it runs alone.
    CliHost* Host() { return host_; }

    // A file name as typed: a relative one is the client's, taken from its working folder.
    std::filesystem::path FilePath(const std::string& typed) const;
    // A path for messages, as the user typed it (the client's folder left out again).
    std::string ShownPath(const std::filesystem::path& path) const;
    // Asks a yes-or-no question; true for "y" or "yes".
    bool Confirm(const std::string& question);

    // Language, data folders, the model (--model, else the stored one when config.xml still
    // lists it, else the first) and its store.
    int OpenStore();
    DeviceDataDB& Store();
    int DeviceType() const { return deviceType_; }
    const DeviceList& Devices() const { return devices_; }
    std::wstring ModelName() const;
    // The profile the command works on: --profile, else the active one. The five profiles
    // are created first when the store has none.
    int Profile();
    bool IsActiveProfile(int profile);
    // After a switch, the command goes on with the new profile.
    void SetProfile(int profile) { profile_ = profile; }

    // What to tell the user of a store write that failed (busy or not).
    static std::string StoreWriteFailure();

    // kExitFailed with a message while the window's instance holds the single-instance lock, or
    // when the lock cannot be taken at all (it may be held by a window all the same).
    int RefuseWhileWindowRuns();
    // The device back end (a virtual mouse of our own is started here when asked for).
    int OpenBackend();
    // How the mouse is attached as far as enumeration alone tells, without a report to it
    // (cable before Bluetooth before receiver, as the device link picks); -1 with a message
    // when none of the model's interfaces is there.
    int FindMouseMode();
    // Finds the mouse (a virtual one when asked for, else hidraw) and learns how it is
    // attached. The view gets what the worker shows; without one nothing is shown. Without a
    // mouse the device link stays ready for one to arrive; the message is printed when asked.
    // Over Bluetooth LE the view opens the battery through BlueZ: on the virtual mouse's own
    // bus, else $TALVANE_BLUEZ_BUS, else the system bus.
    int ConnectMouse(HeadlessSessionView* view = nullptr, bool reportMissing = true);
    // The Bluetooth battery level the last connection pass read (with the silent view only),
    // or the one the window shows.
    std::optional<int> BluetoothBatteryLevel() const;
    // Before the view given to ConnectMouse goes: no level reaches it after this.
    void CloseBluetoothBattery();
    bool Connected() const;
    int ConnectionMode() const;
    // "cable", "receiver", "bluetooth" or "none".
    static const char* ConnectionName(int mode);

    HidBackend& Backend() { return runtime_.Backend(); }
    HidDeviceManager& Hid() { return runtime_.Hid(); }
    DeviceConnector& Connector() { return runtime_.Connector(); }
    DeviceSession& Session() { return runtime_.Session(); }
    DeviceTaskQueue& Tasks() { return runtime_.Tasks(); }

    // Starts the worker if it does not run yet, queues the tasks back to back (each carries its
    // own values) and waits until the worker has run them all. False (nothing printed) when the
    // mouse did not take one of them or one was refused.
    bool RunTasks(const std::vector<PageTask>& tasks);
    bool RunTask(const PageTask& task) { return RunTasks({task}); }
    bool RunTask(int code) { return RunTask(MakeTask(code)); }
    // Hot-plug for watch: device changes reach the connector as they reach the window.
    bool WatchDeviceChanges();
    // The worker runs from the first task on; watch starts it itself.
    bool StartWorker();
    void StopWorker();

private:
    const CliOptions& options_;
    CliOutput& out_;
    CliHost* host_;
    DeviceList devices_;
    int deviceType_ = 0;
    int profile_ = 0;

    // The view outlives the device side that shows through it.
    std::unique_ptr<SilentSessionView> silentView_;
    std::unique_ptr<DeviceRuntime> ownRuntime_;  // alone only
    DeviceRuntime& runtime_;
    void ReportMissingMouse();
    // OpenStore in the window's process: its model and its open store.
    int OpenWindowStore();
    // In the window's process: until its worker has read the mouse into the store.
    void WaitForWindowRead();
    bool workerStarted_ = false;
};
