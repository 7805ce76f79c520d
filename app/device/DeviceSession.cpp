/*
 * Runs the mouse's worker: each pass either carries out one queued page task or waits for and
 * reads one report the mouse sends on its own. Both roads write what the mouse holds into the
 * store and the pages. Commands go out through commands_ and macros_. StoreDeviceSettings,
 * TakeLevelAndRate and ApplyLightingState turn parsed answers into config rows. currentProfile_,
 * dpiLevel_, rateCode_, workMode_, online_ and lightingShown_ form the session's picture of the
 * mouse, shared by task handling and polling, while reportsMayBeOlder_ ties a sent DPI level or
 * rate to the next report. The queue's push listener, set in the constructor and removed first in
 * the destructor, wakes the idle wait.
 */
#include "app/device/DeviceSession.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "app/buttonfunctions/ButtonFunctions.h"
#include "app/device/DeviceConnector.h"
#include "app/device/DeviceSessionView.h"
#include "app/device/DeviceTaskQueue.h"
#include "app/device/DeviceTrace.h"
#include "app/device/HidDeviceManager.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/operations/LightingSettings.h"
#include "app/operations/PerformanceSettings.h"
#include "app/store/DeviceDataDB.h"
#include "app/store/StoreTransaction.h"

using namespace DeviceReports;

namespace {
constexpr int kRateCodes = 4;  // the codes the pages offer: 125, 250, 500 and 1000 Hz

std::wstring Decimal(int value) {
    return std::to_wstring(value);
}

// A DPI level or rate code the pages cannot show is a garbled answer, not a setting: it is
// kept out of the store on every road a value comes in by.
bool InRange(int value, int count) {
    // With kRateCodes, 0 to 3 pass, while 4 or -1 is traced and dropped.
    return value >= 0 && value < count;
}

// Produces for example "0x51 0x07: DPI level 9 out of range, the stored one kept".
void TraceOutOfRange(const char* report, const char* what, int value) {
    TraceDeviceFailure(std::string(report) + ": " + what + " " + std::to_string(value) +
                       " out of range, the stored one kept");
}

// Adapts EncodeButtonFunction to the callback WriteProfile takes, copying the encoded bytes to the
// front of the array it supplies.
void EncodeForDevice(const ButtonAssignment& a, std::array<uint8_t, 7>& bytes) {
    ButtonFunctionBytes encoded = EncodeButtonFunction(a);
    std::copy(encoded.begin(), encoded.end(), bytes.begin());
}
}  // namespace

// macros_ is built from commands_ and flash_, so it relies on both being declared, and so
// constructed, before it.
DeviceSession::DeviceSession(HidDeviceManager& hid, DeviceDataDB& db, DeviceConnector& connector,
                             DeviceTaskQueue& tasks, DeviceSessionView& view, Sleeper& clock,
                             std::string macroFlashPath)
    : CThreadBasic(clock),
      hid_(hid),
      db_(db),
      connector_(connector),
      tasks_(tasks),
      view_(view),
      commands_(hid, db),
      flash_(std::move(macroFlashPath)),
      macros_(commands_, db, flash_, clock),
      wake_(tasks.WakeFd()) {
    flash_.Load();
    // Any push to the queue cuts the worker's pause short, so a task does not wait out the idle
    // wait.
    tasks_.SetPushListener([this] { WakeFromPause(); });
}

DeviceSession::~DeviceSession() {
    // The listener goes first, so a push made during shutdown no longer calls into a session being
    // torn down; only then is the thread stopped and joined.
    tasks_.SetPushListener(nullptr);
    StopThread();
    JoinThread();
}

bool DeviceSession::Start(int pauseMs) {
    // lightingShown_ must be read before the first pass, because lighting tasks check it.
    // ClearStop drops an earlier stop signal that would otherwise end the first wait at once.
    TakeLightingTabFromConnector();
    wake_.ClearStop();
    return StartThread(pauseMs, true);
}

bool DeviceSession::Stop() {
    return StopThread();
}

void DeviceSession::TakeLightingTabFromConnector() {
    lightingShown_ = connector_.LightingTabShown();
}

void DeviceSession::ThreadPass() {
    // Only the worker's own passes may turn the report read into the idle wait; RunPass reads with
    // the plain input timeout.
    Pass(true);
}

void DeviceSession::RunPass() {
    Pass(false);
}

void DeviceSession::Pass(bool idleWait) {
    // The exchanges' short sleeps are accurate on this platform without raising the timer
    // resolution.
    macros_.CountPendingIfDue();
    // At most one task runs per pass, and a pass that ran a task does not poll. The ticket is
    // finished with the task's result either way.
    if (std::optional<DeviceTaskQueue::Entry> entry = tasks_.TryPopEntry()) {
        const bool ok = RunTask(entry->task);
        tasks_.Finish(entry->ticket, ok);
        return;
    }
    // With no wake descriptor, or outside the worker thread, the read is bounded by the HID input
    // timeout instead.
    if (connector_.Connected()) {
        // On the worker's own thread the read is its idle wait (see WaitBetweenPasses).
        PollDeviceReports(idleWait && wake_.Fd() >= 0 ? IdleWaitMs()
                                                      : HidDeviceManager::kInputTimeoutMs);
    }
}

// A negative due time means no flash write is pending and gives -1. Otherwise the value is capped,
// so a due time of 2^40 ms becomes 2147483647.
int DeviceSession::IdleWaitMs() {
    const int64_t due = flash_.PendingDueInMs(Clock().NowMs());
    return due < 0 ? -1 : static_cast<int>(std::min<int64_t>(due, INT32_MAX));
}

void DeviceSession::WaitBetweenPasses() {
    if (wake_.Fd() < 0) {
        CThreadBasic::WaitBetweenPasses();  // no descriptor to sleep on: the plain pause
        return;
    }
    // A stop or a waiting task skips the wait, so the next pass starts at once.
    if (Stopping() || !tasks_.Empty()) {
        return;
    }
    int waitMs = IdleWaitMs();
    // While the mouse can be read, the read itself is the long wait, so here only the rest of the
    // poll interval is slept: lastPoll_ + kPollIntervalMs - now, and not at all once it has
    // passed.
    if (connector_.Connected() && hid_.IsOpened() && hid_.GetCommandHandle()) {
        // The next read waits for the mouse itself; before it, the pacing between reports.
        const int64_t paced = polledOnce_ ? lastPoll_ + kPollIntervalMs - Clock().NowMs() : 0;
        if (paced <= 0) {
            return;
        }
        // Of the pacing rest and a pending flash write, the sooner one ends the wait; with no
        // write pending, the pacing alone does.
        waitMs = waitMs < 0 ? static_cast<int>(paced)
                            : static_cast<int>(std::min<int64_t>(waitMs, paced));
    }
    // A flash write due now (0) needs no sleep; -1 is handed to Wait as it is.
    if (waitMs != 0) {
        wake_.Wait(waitMs);
    }
}

int DeviceSession::ProfileOf(const PageTask& task) const {
    // A task's own positive profile wins; 0 or below means the current one, as it stands when the
    // task runs.
    return task.profile > 0 ? task.profile : currentProfile_.load();
}

bool DeviceSession::RunTask(const PageTask& task) {
    const int profile = ProfileOf(task);
    switch (task.code) {
        case kTaskInitialSync:
            return InitialSync();
        case kTaskArrival:
            // The result of ReconnectAndRead is not used: InitialSync decides, and it returns true
            // at once if the session was already synced.
            if (!PauseUnlessStopping(kArrivalWaitMs)) {
                return false;
            }
            ReconnectAndRead(task.code);
            return InitialSync();
        case kTaskRemoval:
            return PauseUnlessStopping(kRemovalWaitMs) && ReconnectAndRead(task.code);
        case kTaskDeviceTypeChanged: {
            // Profiles are made sure of before the read, because the read stores settings under
            // currentProfile_.
            InitialiseProfiles();
            const bool read = ReconnectAndRead(task.code);
            // The wait dialog closes whatever the read gave, or it would stay up for good.
            view_.CloseWaitDialog();
            PauseUnlessStopping(kAfterTypeChangeMs);
            return read;
        }
        case kTaskProfileSwitch:
            return SwitchProfile(profile);
        case kTaskSendButton:
            // A negative button is refused without anything being sent.
            return task.button >= 0 && SendButton(task.button, profile);
        case kTaskResetButton:
            return task.button >= 0 && commands_.ResetButtonFunction(task.button);
        case kTaskSendLighting: {
            // Lighting goes to the mouse only while the lighting tab is shown.
            const int mode = task.lightingMode >= 0 ? task.lightingMode : lightingMode_.load();
            // The mode is chosen first but only kept as lightingMode_ once sending is allowed.
            if (!lightingShown_ || task.sendMask < 0) {
                return false;
            }
            lightingMode_ = mode;
            return SendLighting(task.sendMask, mode, profile);
        }
        case kTaskSendDpi:
            if (!commands_.SendDpiSettings(profile)) {
                return false;
            }
            // The mouse now holds the stored level: its next report is compared with that.
            if (profile == currentProfile_) {
                // Only the current profile's level is tracked; sending another profile's DPI
                // leaves dpiLevel_ and the flag as they were.
                dpiLevel_ = ReadPerformanceValues(db_, profile).dpiIndex;
                // Makes TakeLevelAndRate read the settings back if the next report disagrees,
                // instead of storing the report's values.
                reportsMayBeOlder_ = true;
            }
            return true;
        case kTaskSendReportRate:
            if (!commands_.SendReportRate(profile)) {
                return false;
            }
            if (profile == currentProfile_) {
                rateCode_ = ReadPerformanceValues(db_, profile).reportRate;
                reportsMayBeOlder_ = true;
            }
            return true;
        case kTaskSendSensor:
            return commands_.SendSensorSettings(profile);
        case kTaskSendDebounce:
            return commands_.SendDebounceTime(profile);
        case kTaskSendWakeup:
            return commands_.SendWakeupMode(profile);
        case kTaskRestoreButtons:
            // 1, the buttons, is the only part the pages restore.
            if (!commands_.RestoreDefaults(
                    static_cast<uint8_t>(task.resetMask > 0 ? task.resetMask : 1))) {
                return false;
            }
            view_.RefreshButtonPage();
            return true;
        case kTaskFactoryReset:
            if (!commands_.FactoryReset()) {
                return false;
            }
            // After a factory reset the macro flash copy and the profiles are rebuilt before the
            // pages, macro page included, are refreshed.
            flash_.Reset();
            InitialiseProfiles();
            RefreshAfterReset(true);
            return true;
        default:
            return false;  // 0, 14 and unknown codes are only taken off the queue
    }
}

bool DeviceSession::SwitchProfile(int profile) {
    // From here on the tasks without a profile of their own use the new one.
    currentProfile_ = profile;
    // The pages are refreshed from the store before the write, so they show the new profile even
    // if the write fails.
    view_.RefreshButtonPage();
    view_.LoadPerformanceSettings();
    if (lightingShown_) {
        view_.RefreshLightPage();
    }
    // For each button the writer hands back, the stored assignment's macro is sent on its own; a
    // failed macro send does not fail the switch.
    if (!commands_.WriteProfile(profile, EncodeForDevice, [this, profile](int button) {
            ButtonAssignment a;
            if (db_.GetButtonAssignment(profile, button, a)) {
                SendMacroButton(button, a.macro_value);
            }
        })) {
        return false;
    }
    // Hidden lighting, or a stop during the pause, still counts as success, since the profile was
    // written.
    if (!lightingShown_ || !PauseUnlessStopping(kLightingAfterProfileMs)) {
        return true;
    }
    // The new profile's whole effect: its active mode, else the mode the mouse shows.
    const int active = db_.GetActiveLightMode(profile);
    LightModeSettings row;
    // Only a mode row with status 1 counts as the profile's active mode.
    const bool hasActive = db_.GetLightMode(profile, active, row) && row.status == 1;
    const int mode = hasActive ? active : lightingMode_.load();
    lightingMode_ = mode;
    return SendLighting(kSendAll, mode, profile);
}

bool DeviceSession::SendMacroButton(int button, int macroId) {
    // The name is sent only after the macro itself went through.
    return macros_.SendMacro(button, macroId) && macros_.SendMacroName(button, macroId);
}

bool DeviceSession::SendButton(int button, int profile) {
    ButtonAssignment a;
    if (!db_.GetButtonAssignment(profile, button, a)) {
        return false;
    }
    // Kind 4 goes by the macro path; any other kind is encoded and zero-padded to the 10 bytes
    // SendButtonFunction takes.
    if (a.macro_type == 4) {
        return SendMacroButton(button, a.macro_value);
    }
    ButtonFunctionBytes bytes = EncodeButtonFunction(a);
    std::array<uint8_t, 10> function{};
    std::copy(bytes.begin(), bytes.end(), function.begin());
    return commands_.SendButtonFunction(button, function);
}

void DeviceSession::RefreshAfterReset(bool macroPage) {
    view_.RefreshButtonPage();
    if (macroPage) {
        view_.RefreshMacroPage();
    }
    view_.LoadPerformanceSettings();
    if (lightingShown_) {
        view_.RefreshLightPage();
    }
}

void DeviceSession::RefreshPages(bool firmwareLabels) {
    view_.RefreshButtonPage();
    view_.RefreshMacroPage();
    view_.LoadPerformanceSettings();
    if (lightingShown_) {
        view_.RefreshLightPage();
    }
    if (firmwareLabels) {
        ShowVersions();
    }
}

void DeviceSession::ShowVersions() {
    const int language = CurrentLanguageId();
    // The mouse's own version is read only behind a receiver; otherwise "0.0" is shown.
    std::wstring device = commands_.ReadFirmwareVersion(false, language);
    std::wstring mouse = L"0.0";
    if (IsReceiverMode(hid_.GetConnectionMode())) {
        mouse = commands_.ReadFirmwareVersion(true, language);
    }
    view_.ShowFirmwareVersions(device, mouse);
}

void DeviceSession::InitialiseProfiles() {
    ProfileList profiles;
    // An empty store gets kProfileCount profiles named from language text 61 plus a number, e.g.
    // "<text> 3", and profile 1 made active.
    if (db_.ListProfiles(profiles) == 0) {
        const std::wstring word = GetLangText(L"LAN", 61);
        for (int i = 1; i <= kProfileCount; ++i) {
            ProfileInfo p;
            p.profile = i;
            p.name = word + L" " + Decimal(i);
            db_.AddProfile(p);
        }
        db_.SetActiveProfile(1);
    }
    int active = db_.GetActiveProfile();
    // An active profile of 0 or below is reset to 1; if the store still reports no valid one, the
    // session uses 1 anyway.
    if (active <= 0) {
        db_.SetActiveProfile(1);
        active = db_.GetActiveProfile();
    }
    currentProfile_ = active > 0 ? active : 1;
}

void DeviceSession::FollowMouseProfile(int profile) {
    // One current profile: the store's active one becomes the mouse's, and the window, which
    // takes the active profile from the store with the refresh that follows, shows it.
    std::wstring name;
    // Only a profile the store knows by name, and not already active, is made active.
    if (db_.GetActiveProfile() != profile && db_.GetProfileName(profile, name)) {
        db_.SetActiveProfile(profile);
    }
}

bool DeviceSession::WirelessLinkUp(int mode) {
    // A cable or Bluetooth link counts as up without asking; only a receiver is checked.
    return !IsReceiverMode(mode) || commands_.CheckWirelessLink();
}

bool DeviceSession::ReadStateAndRefresh() {
    if (!ReadDeviceState()) {
        return false;
    }
    RefreshPages();
    return true;
}

bool DeviceSession::InitialSync() {
    // Syncs once per session, and never over Bluetooth.
    if (synced_) {
        return true;
    }
    const int mode = hid_.GetConnectionMode();
    if (mode == kModeBluetooth || !WirelessLinkUp(mode)) {
        return false;
    }
    // Set to 1 first so InitialiseProfiles starts from a known value before taking the store's
    // active profile.
    currentProfile_ = 1;
    InitialiseProfiles();
    if (!ReadStateAndRefresh()) {
        return false;
    }
    synced_ = true;
    return true;
}

bool DeviceSession::ReconnectAndRead(int task) {
    // Cleared first, so a receiver read fails unless the fresh info says the mouse is online.
    online_ = false;
    connector_.ConnectDevices();
    TakeLightingTabFromConnector();
    const int mode = hid_.GetConnectionMode();
    if (task == kTaskRemoval) {
        // Only a mouse still on the cable or behind a receiver is read again.
        if ((mode != kModeCable && !IsReceiverMode(mode)) || !WirelessLinkUp(mode)) {
            return false;
        }
    } else {
        if (mode == kModeBluetooth || !WirelessLinkUp(mode)) {
            return false;
        }
        currentProfile_ = 1;
    }
    return ReadStateAndRefresh();
}

bool DeviceSession::ReadDeviceState() {
    DeviceInfo info;
    if (!commands_.ReadDeviceInfo(info)) {
        return false;
    }
    ApplyDeviceInfo(info);
    // Behind a receiver, an offline mouse stops the read before settings are asked for.
    if (IsReceiverMode(hid_.GetConnectionMode()) && !online_) {
        return false;
    }
    DeviceSettings settings;
    if (!commands_.ReadDeviceSettings(settings)) {
        return false;
    }
    if (!StoreDeviceSettings(settings)) {
        return false;
    }
    const int type = connector_.CurrentType();
    // Button functions, and with them lighting info, are read once per device type; later reads
    // end after the settings.
    if (buttonFunctionsRead_.count(type) != 0) {
        return true;
    }
    if (!ReadAndStoreButtonFunctions()) {
        return false;
    }
    buttonFunctionsRead_.insert(type);
    if (lightingShown_) {
        LightingInfo light;
        if (commands_.ReadLightingInfo(light)) {
            lightingMode_ = light.current_mode;
            StoreActiveLightMode(currentProfile_, light.current_mode);
        }
    }
    return true;
}

bool DeviceSession::ReadAndStoreButtonFunctions() {
    DeviceButtonFunctions read;
    if (!commands_.ReadButtonFunctions(read)) {
        return false;
    }
    const int profile = currentProfile_;
    // The flash copy is cleared before macros are decoded from the device, so it holds only what
    // this read brings.
    flash_.Reset();
    auto text = [](int id) { return GetLangText(L"LAN", id); };
    for (int button = 0; button < static_cast<int>(read.entries.size()); ++button) {
        const DeviceButtonEntry& entry = read.entries[button];
        if (entry.kind == 4) {
            // Every macro recorded for this button is decoded, so duplicates are decoded once
            // each.
            for (const auto& [macroButton, data] : read.macros) {
                if (macroButton == button) {
                    macros_.DecodeDeviceMacro(profile, button, data.data(), data.size());
                }
            }
            continue;
        }
        std::array<uint8_t, 7> bytes{};
        // The kind goes in byte 0 and the function bytes after it, in the layout
        // DecodeButtonFunction reads.
        bytes[0] = entry.kind;
        std::copy(entry.function.begin(), entry.function.end(), bytes.begin() + 1);
        ButtonAssignment a;
        DecodeButtonFunction(bytes, text, a);
        a.profile = profile;
        a.key_code = button;
        db_.SaveButtonAssignment(a);
    }
    return true;
}

bool DeviceSession::ShowLinkState(int workMode, bool online) {
    // Returns false for any other mode without touching the view; numbers 51 to 55 are status text
    // ids.
    switch (workMode) {
        case kModeCable:
            view_.SetStatusText(51);
            view_.EnablePageTabs(true);
            view_.SetPagesEnabled(true);
            return true;
        case kModeReceiver:
        case kModeReceiver2:
            view_.SetStatusText(online ? 52 : 53);
            if (!online) {
                view_.SelectPageTab(0);
            }
            view_.EnablePageTabs(online);
            view_.SetPagesEnabled(online);
            return true;
        case kModeBluetooth:
            // The pages stay as they are: over Bluetooth only the battery is shown.
            view_.SetStatusText(online ? 54 : 55);
            if (!online) {
                view_.SelectPageTab(0);
            }
            view_.EnablePageTabs(online);
            return true;
        default:
            return false;
    }
}

void DeviceSession::ApplyDeviceInfo(const DeviceInfo& info) {
    workMode_ = info.work_mode;
    online_ = info.online;
    batteryLevel_ = info.battery_level;
    charging_ = info.charging;
    connector_.SetMouseOnline(info.online);
    ShowLinkState(info.work_mode, info.online);
    if (info.work_mode == kModeBluetooth) {
        view_.SetPagesEnabled(true);  // a read of the device enables them over Bluetooth too
    }
    view_.SetBatteryInfo(info.battery_level, info.charging);
}

bool DeviceSession::StoreDeviceSettings(const DeviceSettings& s) {
    // An index of 0 to kProfileCount - 1 names profile index + 1 (index 2 gives profile 3); any
    // other index leaves the current profile.
    if (s.profile_index >= 0 && s.profile_index < kProfileCount) {
        currentProfile_ = s.profile_index + 1;
        FollowMouseProfile(currentProfile_);
    }
    const int profile = currentProfile_;
    // Without a per-connection byte the previous level and code are written again; out of
    // range, the stored ones stay.
    bool levelKept = false;
    bool rateKept = false;
    if (std::optional<int> level = s.Level(workMode_)) {
        levelKept = !InRange(*level, kDpiLevels);
        if (levelKept) {
            TraceOutOfRange("0x51 0x07", "DPI level", *level);
        } else {
            dpiLevel_ = *level;
        }
    }
    if (std::optional<int> rate = s.RateCode(workMode_)) {
        rateKept = !InRange(*rate, kRateCodes);
        if (rateKept) {
            TraceOutOfRange("0x51 0x07", "rate code", *rate);
        } else {
            rateCode_ = *rate;
        }
    }
    std::vector<std::pair<std::wstring, int>> rows;
    if (!rateKept) {
        rows.emplace_back(L"report_rate", rateCode_);
    }
    for (int i = 0; i < kDpiLevels; ++i) {
        rows.emplace_back(L"dpi_group" + Decimal(i) + L"_value", s.dpi[i]);
    }
    if (!levelKept) {
        rows.emplace_back(L"dpi_index", dpiLevel_);
    }
    rows.emplace_back(L"sensor_flag", s.sensor);
    // Derived rows: sensor 0x5D gives liftoff 0x5D & 0x03 = 1 and, with bit 0x40 set, scroll 2.
    rows.emplace_back(L"liftoff_height", s.sensor & 0x03);
    rows.emplace_back(L"scroll_flag", (s.sensor & 0x40) != 0 ? 2 : 1);
    rows.emplace_back(L"dpi_flag", s.dpi_flag);
    rows.emplace_back(L"button_respondtime", s.debounce);
    // The rows of one answer go in together, or none does.
    StoreTransaction transaction(db_);
    bool stored = transaction.Active();
    for (const auto& [key, value] : rows) {
        // Once a write fails, the && skips the remaining ones.
        stored = stored && db_.SetConfigValue(profile, key, Decimal(value));
    }
    if (!stored || !transaction.Commit()) {
        TraceDeviceFailure("0x51 0x07: the answer could not be stored");
        return false;
    }
    return true;
}

void DeviceSession::PollDeviceReports(int readLimitMs) {
    const int64_t now = Clock().NowMs();
    // Polls at most once per kPollIntervalMs; lastPoll_ is set before the handle check, so a
    // missing handle also waits out the interval.
    if (polledOnce_ && now - lastPoll_ < kPollIntervalMs) {
        return;
    }
    lastPoll_ = now;
    polledOnce_ = true;
    HidHandlePtr handle = hid_.IsOpened() ? hid_.GetCommandHandle() : nullptr;
    if (!handle) {
        return;
    }
    uint8_t buffer[kShortLength] = {};
    // A queued task or a stop ends the wait; a report on its way then is read by the next poll.
    const int got = hid_.ReadInputReport(
        handle, buffer, sizeof buffer, wake_.Fd() >= 0 ? wake_.Fd() : tasks_.WakeFd(), readLimitMs);
    // The pacing counts from the report: a read that waited long allows no burst after it.
    lastPoll_ = Clock().NowMs();
    if (got <= 0) {
        return;
    }
    std::optional<DeviceReport> report = ParseDeviceReport(buffer, static_cast<size_t>(got));
    if (!report) {
        return;
    }
    switch (report->kind) {
        case 0xE1:
            ApplyLightingState(report->lighting);
            break;
        case 0xE2: {
            // Taken before ApplyMouseState, which overwrites both.
            const int previousMode = workMode_;
            const bool previousOnline = online_;
            ApplyMouseState(report->mouse);
            // An unchanged mode and online state leaves everything to ApplyMouseState.
            if (report->mouse.work_mode == previousMode &&
                (report->mouse.online == 1) == previousOnline) {
                break;
            }
            if (IsReceiverMode(hid_.GetConnectionMode())) {
                view_.SelectPageTab(0);
                view_.ShowLightingTab(true);
                lightingShown_ = true;
                if (report->mouse.online != 1) {
                    break;
                }
                // A receiver whose link check fails is handed to an arrival task rather than read
                // now.
                if (!commands_.CheckWirelessLink()) {
                    tasks_.PushIfEmpty(kTaskArrival);
                    break;
                }
            } else {
                view_.SelectPageTab(0);
                view_.ShowLightingTab(false);
                lightingShown_ = false;
            }
            // Any other change rereads the whole state; if that fails, an arrival task retries.
            if (!ReadStateAndRefresh()) {
                tasks_.PushIfEmpty(kTaskArrival);
            }
            break;
        }
        case 0xE6:
            // The firmware labels are left as they are.
            if (ReadDeviceState()) {
                RefreshPages(false);
            }
            break;
        default:
            break;  // 0xE0, 0xE3, 0xE4 and anything else
    }
}

void DeviceSession::ApplyMouseState(const MouseState& state) {
    const int previousMode = workMode_;
    const bool previousOnline = online_;
    const bool online = state.online == 1;
    workMode_ = state.work_mode;
    online_ = online;
    connector_.SetMouseOnline(online);
    if (!ShowLinkState(state.work_mode, online)) {
        return;
    }
    // An offline mouse off the cable shows no battery.
    if (!online && state.work_mode != kModeCable) {
        view_.SetBatteryInfo(0, 2);  // nothing to show while the mouse sleeps
        return;
    }
    // The first report after a change of mode or online state only updates the link; battery,
    // level and rate are taken from the next one.
    if (state.work_mode != previousMode || online != previousOnline) {
        return;
    }
    charging_ = state.charging;
    batteryLevel_ = state.battery_level;
    view_.SetBatteryInfo(state.battery_level, state.charging);
    TakeLevelAndRate(state);
}

void DeviceSession::TakeLevelAndRate(const MouseState& state) {
    const bool agrees = state.dpi_level == dpiLevel_ && state.rate_code == rateCode_;
    // After a send, a disagreeing report may predate it. On a successful read-back the flag stays
    // set, so the next disagreeing report is checked again.
    if (reportsMayBeOlder_ && !agrees) {
        // Sent after this report left the mouse, or the button pressed after what was sent:
        // the mouse's answer comes after both and decides.
        DeviceSettings settings;
        if (commands_.ReadDeviceSettings(settings) && StoreDeviceSettings(settings)) {
            view_.SetCurrentDpiLevel(dpiLevel_);
            view_.CheckReportRateButton(rateCode_);
            return;
        }
    }
    // A report that agrees, or a failed read-back, clears the flag, and from here the report's
    // values win.
    reportsMayBeOlder_ = false;
    const int profile = currentProfile_;
    if (state.dpi_level != dpiLevel_ && !InRange(state.dpi_level, kDpiLevels)) {
        TraceOutOfRange("0x54 0xE2", "DPI level", state.dpi_level);
    } else if (state.dpi_level != dpiLevel_) {
        dpiLevel_ = state.dpi_level;
        // Each changed value is written as it comes, outside a transaction.
        db_.SetConfigValue(profile, L"dpi_index", Decimal(state.dpi_level));
        view_.SetCurrentDpiLevel(state.dpi_level);
    }
    if (state.rate_code != rateCode_ && !InRange(state.rate_code, kRateCodes)) {
        TraceOutOfRange("0x54 0xE2", "rate code", state.rate_code);
    } else if (state.rate_code != rateCode_) {
        rateCode_ = state.rate_code;
        db_.SetConfigValue(profile, L"report_rate", Decimal(state.rate_code));
        view_.CheckReportRateButton(state.rate_code);
    }
}

void DeviceSession::ApplyLightingState(const LightingState& state) {
    const int profile = currentProfile_;
    // The mode is stored on every report; brightness, speed and colour only on the first report or
    // when they differ from the previous one.
    lightingMode_ = state.mode;
    view_.SelectLightingMode(state.mode);
    StoreActiveLightMode(profile, state.mode);
    const bool first = !lastLighting_.has_value();
    if (first || state.brightness != lastLighting_->brightness) {
        db_.SetLightBrightness(profile, state.mode, state.brightness);
    }
    if (first || state.speed != lastLighting_->speed) {
        db_.SetLightSpeed(profile, state.mode, state.speed);
    }
    if (first || state.colour != lastLighting_->colour) {
        db_.SetLightColor(profile, state.mode, static_cast<int>(state.colour));
    }
    lastLighting_ = state;
    view_.ShowLightingState(state);
}

void DeviceSession::StoreActiveLightMode(int profile, int mode) {
    // A profile nobody showed the lighting of has no mode rows yet: the mouse's mode needs them.
    if (EnsureLightModes(db_, profile)) {
        db_.SetActiveLightMode(profile, mode);
    }
}

bool DeviceSession::SendLighting(int mask, int mode, int profile) {
    // The mode goes out first. A missing row or a mode of 0 or below then ends with success,
    // nothing more sent.
    if ((mask & kSendMode) != 0 && !commands_.SendLightingMode(mode)) {
        return false;
    }
    LightModeSettings row;
    if (!db_.GetLightMode(profile, mode, row) || mode <= 0) {
        return true;
    }
    if ((mask & kSendBrightness) != 0 && !commands_.SendLightingBrightness(mode, row.brightness)) {
        return false;
    }
    if ((mask & kSendSpeed) != 0 && !commands_.SendLightingSpeed(mode, row.speed)) {
        return false;
    }
    // The colour is sent only when both the mask and the row's config_func have the colour bit.
    // Each failure stops at once, while earlier sends stay on the mouse.
    if ((mask & kSendColour) != 0 && (row.config_func & kSendColour) != 0 &&
        !commands_.SendLightingColour(mode, static_cast<uint32_t>(row.color_value))) {
        return false;
    }
    return true;
}
