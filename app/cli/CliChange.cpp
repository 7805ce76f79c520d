// The road of every change: refused input stores nothing and sends nothing; otherwise the
// store first, then the tasks, queued together and waited for until the worker has sent them.
#include "app/cli/CliCommands.h"
#include "app/cli/CliSession.h"
#include "app/device/DeviceSession.h"
#include "app/device/HidDeviceManager.h"
#include "app/operations/PageResult.h"
#include "app/store/DeviceDataDB.h"
#include "app/store/SQLiteDB.h"
#include "quorl/core/Utf8.h"

namespace {

const char kNoSettingsOverBluetooth[] =
    "over Bluetooth LE the mouse takes no settings; connect the cable or the receiver";

// A change goes into the file at the store's path, never into one that has lost its name
// (its folder removed while the store was open), which would be gone after the next start.
int KeepStoreAtPath(CliSession& s) {
    DeviceDataDB& store = s.Store();
    const bool wasOpen = store.IsOpened();
    switch (store.KeepAtPath()) {
        case DeviceDataDB::AtPath::kSame:
            return kExitDone;
        case DeviceDataDB::AtPath::kReopened:
            if (wasOpen) {
                s.Out().Error("the store " + store.Path() +
                              " had gone; it was created again with the default settings");
            }
            return kExitDone;
        case DeviceDataDB::AtPath::kLost:
            break;
    }
    const std::string problem = store.OpenProblem();
    s.Out().Error("the store " + store.Path() + " is gone and cannot be made again" +
                  (problem.empty() ? "" : ": it " + problem) + "; nothing was changed");
    return kExitFailed;
}

}  // namespace

int CliPrepareChange(CliSession& s, CliChangeKind kind) {
    if (int refused = s.RefuseWhileWindowRuns(); refused != kExitDone) {
        return refused;
    }
    if (int kept = KeepStoreAtPath(s); kept != kExitDone) {
        return kept;
    }
    const int profile = s.Profile();
    if (profile <= 0) {
        s.Out().Error("the store holds no profiles and none could be created");
        return kExitFailed;
    }
    if (kind == CliChangeKind::kStoreOnly || !s.IsActiveProfile(profile)) {
        return kExitDone;
    }
    // Only what enumeration tells, so that a refused value has sent nothing to the mouse.
    const int mode = s.FindMouseMode();
    if (mode < 0) {
        return kExitFailed;
    }
    // The window keeps its setting pages closed over Bluetooth LE: the mouse takes no
    // settings there.
    if (mode == kModeBluetooth) {
        s.Out().Error(kNoSettingsOverBluetooth);
        return kExitFailed;
    }
    // The window shows its lighting page only for a mouse behind the receiver.
    if (kind == CliChangeKind::kLighting && !IsReceiverMode(mode)) {
        s.Out().Error("the lighting is set only through the receiver");
        return kExitFailed;
    }
    return kExitDone;
}

int CliFinishChange(CliSession& s, const PageResult& result, const std::string& done,
                    JsonValue json, CliChangeKind kind) {
    if (!result.ok) {
        const bool busy = result.storeFailed && SQLiteDB::LastFailureWasBusy();
        s.Out().Error(busy ? CliSession::StoreWriteFailure() : Quorl::WideToUtf8(result.message));
        return result.storeFailed ? kExitFailed : kExitUsage;
    }
    // The store may have lost its file while the change was made.
    if (s.Store().KeepAtPath() != DeviceDataDB::AtPath::kSame) {
        s.Out().Error("the store " + s.Store().Path() +
                      " went while the change was made, so it was not kept; try again");
        return kExitFailed;
    }
    const int profile = s.Profile();
    bool sent = false;
    if (s.IsActiveProfile(profile) && !result.tasks.empty()) {
        const std::string stored = done + ", stored in profile " + std::to_string(profile);
        if (s.ConnectMouse() != kExitDone) {
            s.Out().Error(stored + ", but the mouse was not reached");
            return kExitFailed;
        }
        if (s.ConnectionMode() == kModeBluetooth) {
            s.Out().Error(stored + ", but " + kNoSettingsOverBluetooth);
            return kExitFailed;
        }
        if (IsReceiverMode(s.ConnectionMode()) && !s.Session().Online()) {
            s.Out().Error(stored +
                          ", but the mouse behind the receiver is not online (asleep "
                          "or out of reach)");
            return kExitFailed;
        }
        if (!s.RunTasks(result.tasks)) {
            s.Out().Error(stored + ", but the mouse did not take it");
            return kExitFailed;
        }
        sent = true;
    }
    json.Set("profile", profile).Set("sent", sent);
    std::string line = done;
    // What went through but not as asked (an imported button whose macro is not here).
    if (!result.message.empty()) {
        line += "; " + Quorl::WideToUtf8(result.message);
        json.Set("note", result.message);
    }
    // The page operations return no tasks for a profile that is not active, so ask the store.
    if (kind != CliChangeKind::kStoreOnly && !s.IsActiveProfile(profile)) {
        line += " (stored in profile " + std::to_string(profile) +
                ", which is not active: the mouse gets it when that profile is switched to)";
    }
    s.Out().Result(json, {line});
    return kExitDone;
}
