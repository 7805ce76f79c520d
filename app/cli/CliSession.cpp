/*
 * Gives each command-line command one object that opens the model's store and, when needed,
 * reaches the mouse through a device runtime: its own when it runs alone, or the running window's
 * when it has a host. OpenStore comes first and fixes deviceType_. OpenBackend, FindMouseMode and
 * ConnectMouse then reach the device, and RunTasks starts the worker on first use and waits on
 * each queued task by its ticket. With a host the steps borrow the window's store, model and
 * device side, and the destructor leaves them running. Failures print one message and return an
 * exit code.
 */
#include "app/cli/CliSession.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>

#include "app/cli/CliButtons.h"
#include "app/cli/CliHost.h"
#include "app/console/HeadlessSessionView.h"
#include "app/console/VirtualMouseProcess.h"
#include "app/device/DeviceConnector.h"
#include "app/device/DeviceSession.h"
#include "app/device/DeviceSessionView.h"
#include "app/device/DeviceTaskQueue.h"
#include "app/device/HidDeviceManager.h"
#include "app/device/HidIdentity.h"
#include "app/device/MouseAccess.h"
#include "app/device/Sleeper.h"
#include "app/device/VirtualHidBackend.h"
#include "app/devicedesc/DeviceDescription.h"
#include "app/lang/LangText.h"
#include "app/operations/PageResult.h"
#include "app/operations/ProfileSettings.h"
#include "app/platform/BluezBattery.h"
#include "app/platform/HidrawBackend.h"
#include "app/platform/InstanceLock.h"
#include "app/settings/Settings.h"
#include "app/startup/Paths.h"
#include "app/startup/Startup.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/core/Utf8.h"

namespace {

// A whole profile with its macros goes out in a few seconds; far longer means the worker is
// stuck in an exchange that will not end.
constexpr auto kTaskWait = std::chrono::seconds(120);
// In the window's process a wait also ends when the window closes.
constexpr auto kTaskWaitSlice = std::chrono::milliseconds(200);

// Lists the model numbers for an error, e.g. "3, 7"; an empty list means config.xml gave none.
std::string ListModels(const DeviceList& devices) {
    std::string listed;
    for (const DeviceEntry& d : devices.devices) {
        listed += (listed.empty() ? "" : ", ") + std::to_string(d.device_type);
    }
    return listed.empty() ? "none (config.xml is missing)" : listed;
}

}  // namespace

// One-shot commands show nothing of what the worker does; they print their own result. The
// Bluetooth battery is kept for info.
class SilentSessionView : public HeadlessSessionView {
public:
    void SetBatteryInfo(int level, int charging) override {
        // Charging state 2 is the empty gauge at the start of a connection pass.
        battery_ = charging == 2 ? -1 : level;
    }
    std::optional<int> Battery() const {
        // Loaded once, so the test and the returned value see the same level even if another
        // thread stores in between.
        const int level = battery_;
        return level < 0 ? std::nullopt : std::optional<int>(level);
    }

private:
    std::atomic<int> battery_{-1};
};

// With a host no runtime is built and runtime_ refers to the window's. Alone, ownRuntime_ is
// declared before runtime_, so it is constructed first and the reference binds to a live object.
CliSession::CliSession(const CliOptions& options, CliOutput& out, CliHost* host)
    : options_(options),
      out_(out),
      host_(host),
      ownRuntime_(host ? nullptr : std::make_unique<DeviceRuntime>()),
      runtime_(host ? host->Runtime() : *ownRuntime_) {}

CliSession::~CliSession() {
    if (host_) {
        return;  // the window's device side stays as it runs
    }
    // Watching stops first so no device change reaches the connector while the worker and the
    // battery are shut down after it.
    runtime_.StopWatchingDeviceChanges();
    StopWorker();
    CloseBluetoothBattery();
}

int CliSession::OpenStore() {
    if (host_) {
        return OpenWindowStore();
    }
    SettleLanguage();
    CreateDataFolders();
    const std::wstring listPath = DeviceListPath(GetProgramDataFolder());
    LoadDeviceList(listPath, devices_);
    // An explicit model must appear in config.xml, or it is a usage error. Otherwise the stored
    // model goes through SelectDeviceType, and any non-zero choice is stored back for the next
    // run.
    if (options_.model != 0) {
        if (devices_.ModelName(options_.model).empty()) {
            out_.Error("no model " + std::to_string(options_.model) + "; the models are " +
                       ListModels(devices_));
            return kExitUsage;
        }
        deviceType_ = options_.model;
    } else {
        deviceType_ = devices_.SelectDeviceType(ReadDeviceType());
        if (deviceType_ != 0) {
            WriteDeviceType(deviceType_);
        }
    }
    if (deviceType_ == 0) {
        // Named with its folder: a missing or unreadable data folder is the usual cause.
        out_.Error(Quorl::WideToUtf8(listPath) + " lists no model");
        return kExitFailed;
    }
    if (!OpenModelDatabase(devices_.ModelName(deviceType_))) {
        // The open problem is appended only when the store reports one.
        const std::string problem = DeviceDataDB::Instance().OpenProblem();
        out_.Error("cannot open the store " + DeviceDataDB::Instance().Path() +
                   (problem.empty() ? "" : ": it " + problem));
        return kExitFailed;
    }
    return kExitDone;
}

int CliSession::OpenWindowStore() {
    // The window has settled the language and opened its model's store; both stay as they are.
    devices_ = host_->Devices();
    const int shown = host_->DeviceType();
    // An unknown model is a usage error, checked before the window's own model is compared.
    if (options_.model != 0 && devices_.ModelName(options_.model).empty()) {
        out_.Error("no model " + std::to_string(options_.model) + "; the models are " +
                   ListModels(devices_));
        return kExitUsage;
    }
    if (shown == 0) {
        out_.Error("config.xml lists no model");
        return kExitFailed;
    }
    // Here the model cannot be switched: a different --model is refused instead of changing the
    // window's model under it.
    if (options_.model != 0 && options_.model != shown) {
        out_.Error("Talvane is running with model " + std::to_string(shown) + " (" +
                   Quorl::WideToUtf8(devices_.ModelName(shown)) + "); choose model " +
                   std::to_string(options_.model) + " in its window, or close it, first");
        return kExitFailed;
    }
    deviceType_ = shown;
    if (!DeviceDataDB::Instance().IsOpened()) {
        const std::string problem = DeviceDataDB::Instance().OpenProblem();
        out_.Error("Talvane is running without its store " + DeviceDataDB::Instance().Path() +
                   (problem.empty() ? "" : ": it " + problem));
        return kExitFailed;
    }
    return kExitDone;
}

std::filesystem::path CliSession::FilePath(const std::string& typed) const {
    // Only in the window's process is a relative name joined to the client's folder, because the
    // window's own working folder differs; e.g. "a.xml" from a client in /home/u becomes
    // /home/u/a.xml.
    if (!host_ || typed.empty() || typed[0] == '/') {
        return typed;
    }
    return host_->ClientFolder() + "/" + typed;
}

std::string CliSession::ShownPath(const std::filesystem::path& path) const {
    std::string text = path.native();
    // The client's folder and its slash are cut only when something follows, so /home/u/a.xml
    // shows as a.xml while /home/u/ itself stays whole.
    if (host_ && !text.empty() && text[0] == '/' &&
        text.size() > host_->ClientFolder().size() + 1 &&
        text.compare(0, host_->ClientFolder().size() + 1, host_->ClientFolder() + "/") == 0) {
        text.erase(0, host_->ClientFolder().size() + 1);
    }
    return DisplayPath(text);
}

bool CliSession::Confirm(const std::string& question) {
    std::optional<std::string> answer;
    // In the window the question goes to the client through the host; alone, one line is read from
    // standard input. End of input, or any answer but y, Y or yes, counts as no.
    if (host_) {
        answer = host_->Ask(question);
    } else {
        out_.Prompt(question);
        std::string line;
        if (std::getline(std::cin, line)) {
            answer = line;
        }
    }
    return answer && (*answer == "y" || *answer == "Y" || *answer == "yes");
}

std::string CliSession::StoreWriteFailure() {
    // Telling a busy store apart lets the user know that retrying can work.
    return SQLiteDB::LastFailureWasBusy()
               ? "the settings store is busy: another program is writing to it; try again"
               : "the settings store could not be written";
}

DeviceDataDB& CliSession::Store() {
    return DeviceDataDB::Instance();
}

std::wstring CliSession::ModelName() const {
    for (const DeviceEntry& d : devices_.devices) {
        if (d.device_type == deviceType_) {
            return d.name;
        }
    }
    return {};
}

int CliSession::Profile() {
    // Cached after the first call, so the profile stays fixed for the command until SetProfile.
    // EnsureProfiles creates the profiles when the store has none, using a text from the language
    // table.
    if (profile_ != 0) {
        return profile_;
    }
    const int active = EnsureProfiles(Store(), GetLangText(L"LAN", 61));
    profile_ = options_.profile != 0 ? options_.profile : active;
    return profile_;
}

bool CliSession::IsActiveProfile(int profile) {
    return Store().GetActiveProfile() == profile;
}

int CliSession::RefuseWhileWindowRuns() {
    if (host_) {
        return kExitDone;  // this is the window, running the command itself
    }
    std::string problem;
    // Only a lock this process could take lets a changing command go on.
    switch (ProbeInstanceLock(problem)) {
        case InstanceLockState::kTaken:
            return kExitDone;
        case InstanceLockState::kHeldElsewhere:
            out_.Error(
                "Talvane is running and talks to the mouse; close it first (reading the "
                "store is still allowed)");
            return kExitFailed;
        case InstanceLockState::kUnavailable:
            break;
    }
    // A lock that cannot be taken may be one that a running window holds.
    out_.Error("cannot tell whether Talvane is running, so nothing is changed: " + problem);
    return kExitFailed;
}

int CliSession::OpenBackend() {
    // With a host the window's back end is used as it is and never opened a second time.
    if (host_) {
        if (runtime_.HasBackend()) {
            return kExitDone;
        }
        out_.Error("Talvane is running without a way to reach the mouse");
        return kExitFailed;
    }
    std::string error;
    const std::string folder = options_.virtualDir.empty()
                                   ? VirtualHidBackend::FolderFromEnvironment()
                                   : options_.virtualDir;
    if (!runtime_.OpenBackend({options_.virtualMode, folder, deviceType_}, error)) {
        out_.Error(error);
        return kExitFailed;
    }
    return kExitDone;
}

void CliSession::ReportMissingMouse() {
    // A mouse that is there but stays shut is told as such, with what to do about it.
    const std::vector<std::string> unopened = runtime_.DescribeUnopenedMouse(ModelName());
    // A mouse that is present but could not be opened gets its own lines joined into one message.
    // Only when there are none is it reported as not found, with a hint for hidraw or the virtual
    // folder.
    if (!unopened.empty()) {
        std::string message;
        for (const std::string& line : unopened) {
            message += (message.empty() ? "" : "\n") + line;
        }
        out_.Error(message);
        return;
    }
    out_.Error("no " + Quorl::WideToUtf8(ModelName()) + " was found" +
               (runtime_.VirtualFolder().empty()
                    ? " (is it plugged in, and may this user open its hidraw node?)"
                    : " in " + runtime_.VirtualFolder()));
}

int CliSession::FindMouseMode() {
    if (OpenBackend() != kExitDone) {
        return -1;
    }
    // The window has found the mouse already, and keeps following it.
    if (host_) {
        // An existing connection is waited on until the window has read it, and the mode is read
        // afterwards, because the mouse may have gone in between.
        if (runtime_.IsConnectedUp() && runtime_.Connected()) {
            WaitForWindowRead();
            // The mouse may have gone while the window read it: that is said, not a silent -1.
            if (const int mode = runtime_.ConnectionMode(); mode >= 0) {
                return mode;
            }
        }
        ReportMissingMouse();
        return -1;
    }
    bool present[4] = {};
    // Alone, only enumeration is used. An interface counts for a mode when its identity contains
    // the model's interface text for that mode and it is a command interface or a Bluetooth
    // keyboard.
    for (const HidInterfaceInfo& info : runtime_.Backend().Enumerate()) {
        const std::string identity = BuildIdentityText(info);
        for (const DeviceEntry& m : devices_.modes) {
            const std::string part = Quorl::WideToUtf8(m.hid_interface);
            // present is indexed by mode, so entries whose mode lies outside 0..3 are skipped.
            if (m.device_type != deviceType_ || part.empty() || m.mode < 0 || m.mode > 3 ||
                !ContainsText(identity, part)) {
                continue;
            }
            if (IsCommandInterface(info) || IsBluetoothKeyboardIdentity(identity)) {
                present[m.mode] = true;
            }
        }
    }
    // The loop order sets the preference: cable, then Bluetooth, then either receiver.
    for (int mode : {kModeCable, kModeBluetooth, kModeReceiver, kModeReceiver2}) {
        if (present[mode]) {
            return mode;
        }
    }
    ReportMissingMouse();
    return -1;
}

int CliSession::ConnectMouse(HeadlessSessionView* view, bool reportMissing) {
    if (host_) {
        if (OpenBackend() != kExitDone) {
            return kExitFailed;
        }
        if (runtime_.IsConnectedUp() && runtime_.Connected()) {
            WaitForWindowRead();
            return kExitDone;
        }
        if (reportMissing) {
            ReportMissingMouse();
        }
        return kExitFailed;
    }
    // A link that is already up is not connected again; its current state decides the result.
    if (runtime_.IsConnectedUp()) {
        return Connected() ? kExitDone : kExitFailed;
    }
    if (int opened = OpenBackend(); opened != kExitDone) {
        return opened;
    }
    // Without a caller's view the silent one is kept in silentView_, so its battery reading
    // survives for BluetoothBatteryLevel.
    if (view == nullptr) {
        silentView_ = std::make_unique<SilentSessionView>();
        view = silentView_.get();
    }
    runtime_.Connect(*view, devices_, deviceType_, Store());
    if (!runtime_.Connected()) {
        // When reportMissing is false, a missing mouse fails without a message.
        if (!reportMissing) {
            return kExitFailed;
        }
        ReportMissingMouse();
        return kExitFailed;
    }
    Session().TakeLightingTabFromConnector();
    // What the worker compares the mouse's own reports with.
    if (ConnectionMode() != kModeBluetooth) {
        DeviceReports::DeviceInfo info;
        if (Session().Commands().ReadDeviceInfo(info)) {
            Session().ApplyDeviceInfo(info);
        }
    }
    return kExitDone;
}

void CliSession::WaitForWindowRead() {
    // Queued after the window's own first read of the mouse, so this returns once that has
    // stored what the mouse holds: a change stored before it would be read over.
    if (ConnectionMode() != kModeBluetooth && !Session().Synced()) {
        RunTask(kTaskInitialSync);
    }
}

std::optional<int> CliSession::BluetoothBatteryLevel() const {
    if (host_) {
        return host_->BluetoothBatteryLevel();
    }
    // Alone, only the silent view records a level; when the caller supplied its own view there is
    // nothing to report.
    return silentView_ ? silentView_->Battery() : std::nullopt;
}

void CliSession::CloseBluetoothBattery() {
    // The window's battery reading belongs to it and stays open.
    if (!host_) {
        runtime_.CloseBluetoothBattery();
    }
}

bool CliSession::Connected() const {
    return runtime_.Connected();
}

int CliSession::ConnectionMode() const {
    return runtime_.ConnectionMode();
}

const char* CliSession::ConnectionName(int mode) {
    switch (mode) {
        case kModeCable:
            return "cable";
        case kModeReceiver:
        case kModeReceiver2:
            return "receiver";
        case kModeBluetooth:
            return "bluetooth";
        default:
            return "none";
    }
}

bool CliSession::StartWorker() {
    if (!runtime_.IsConnectedUp()) {
        return false;
    }
    // With a host this is true as soon as the link is up.
    if (host_) {
        return true;  // the window's worker runs with the window's limits and profile
    }
    // Alone, the worker is configured once. The button limit is one past the highest index (e.g.
    // indices 0..5 give 6), and the profile is set before Start.
    if (!workerStarted_) {
        // The model's description bounds the buttons a task may address.
        const ButtonIndexList buttons = CliButtonIndices(*this);
        if (!buttons.empty()) {
            Tasks().SetLimits({*std::max_element(buttons.begin(), buttons.end()) + 1});
        }
        Session().SetCurrentProfile(Profile());
        workerStarted_ = Session().Start();
    }
    return workerStarted_;
}

bool CliSession::RunTasks(const std::vector<PageTask>& tasks) {
    if (!StartWorker()) {
        return false;
    }
    std::vector<uint64_t> tickets;
    // All tasks are queued before any wait, so they run back to back.
    for (const PageTask& task : tasks) {
        tickets.push_back(Tasks().PushTracked(task));
    }
    bool ok = true;
    // Each ticket is waited on in 200 ms slices for up to 120 s, and the wait ends early when the
    // window is closing. Because done is tested before ok, every ticket is still waited on after a
    // failure, and a timeout counts as a failure.
    for (uint64_t ticket : tickets) {
        std::optional<bool> done;
        for (auto waited = std::chrono::milliseconds(0);
             !done && waited < kTaskWait && !(host_ && host_->Stopping());
             waited += kTaskWaitSlice) {
            done = Tasks().WaitFinished(ticket, kTaskWaitSlice);
        }
        ok = done.value_or(false) && ok;
    }
    return ok;
}

bool CliSession::WatchDeviceChanges() {
    if (!runtime_.IsConnectedUp()) {
        return false;
    }
    if (host_) {
        return true;  // the window follows them
    }
    // Changes are forwarded to the connector through a captured pointer; the destructor stops
    // watching before the runtime goes.
    DeviceConnector* connector = &runtime_.Connector();
    return runtime_.WatchDeviceChanges(
        [connector](const DeviceChange& change) { connector->UpdateUSBDevice(change); });
}

void CliSession::StopWorker() {
    // Only a worker this session started is stopped; the window's worker keeps running.
    if (!host_ && runtime_.IsConnectedUp() && workerStarted_) {
        Session().Stop();
        workerStarted_ = false;
    }
}
