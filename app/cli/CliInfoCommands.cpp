// list, info and sync: what is attached, what it says about itself, and reading it into the
// store.
#include <algorithm>
#include <optional>
#include <tuple>

#include "app/cli/CliCommands.h"
#include "app/cli/CliHost.h"
#include "app/cli/CliSession.h"
#include "app/device/DeviceReports.h"
#include "app/device/DeviceSession.h"
#include "app/device/HidBackend.h"
#include "app/device/HidDeviceManager.h"
#include "app/device/HidIdentity.h"
#include "app/device/MouseAccess.h"
#include "app/lang/LanguageId.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/core/Utf8.h"

namespace {

// Wide text from the store and the model list becomes the UTF-8 that the text lines and the JSON
// take.
std::string Utf8(const std::wstring& text) {
    return Quorl::WideToUtf8(text);
}

// The stored name is localised for the current language before it is turned into UTF-8, so the
// text line and the JSON show the same name.
std::string ProfileName(DeviceDataDB& db, int profile) {
    std::wstring name;
    db.GetProfileName(profile, name);
    return Utf8(LocaliseProfileName(name, CurrentLanguageId()));
}

// What the mouse says about itself. Alone it is asked; in the window's process its worker is
// the one that talks to the mouse, and it has read all of this already.
bool ReadMouseState(CliSession& s, DeviceReports::DeviceInfo& info, std::wstring& device,
                    std::wstring& mouse, std::optional<int>& mouseProfile) {
    // The connection mode is read once; both paths below use it to decide whether there is a
    // second firmware and whether the profile can be read.
    DeviceSession& session = s.Session();
    const bool receiver = IsReceiverMode(s.ConnectionMode());
    // With a host, every value comes from the session's cached state and the host's firmware pair,
    // no report is sent, and this path always returns true.
    if (s.Host() != nullptr) {
        info.online = session.Online() ? 1 : 0;
        info.battery_level = session.BatteryLevel();
        info.charging = session.Charging();
        std::tie(device, mouse) = s.Host()->FirmwareVersions();
        // Through a receiver the profile is taken only while the mouse behind it is online;
        // otherwise mouseProfile stays empty and info prints no profile line.
        if (!receiver || info.online) {
            mouseProfile = session.CurrentProfile();
        }
        return true;
    }
    // Alone, the device info is read first; if it fails nothing else is asked, and info reports
    // that the mouse did not answer.
    DeviceCommands& commands = session.Commands();
    if (!commands.ReadDeviceInfo(info)) {
        return false;
    }
    const int language = CurrentLanguageId();
    device = commands.ReadFirmwareVersion(false, language);
    // Only a receiver has a mouse behind it, so outside receiver mode the mouse firmware stays
    // empty and info does not print it.
    if (receiver) {
        mouse = commands.ReadFirmwareVersion(true, language);
    }
    DeviceReports::DeviceSettings settings;
    if ((!receiver || info.online) && commands.ReadDeviceSettings(settings)) {
        // profile_index counts from zero and the CLI counts profiles from one: index 0 is printed
        // as profile 1.
        mouseProfile = settings.profile_index + 1;
    }
    return true;
}

}  // namespace

// Prints the models the device list knows, then each attached interface that matches one of the
// list's modes, with a note for those this user cannot open.
int CliList(CliSession& s, const CliArgs& args) {
    if (!args.empty()) {
        return CliUsageError(s, "list takes no arguments");
    }
    // Enumerates, and opens each command interface found only to learn whether this user may:
    // nothing is sent, so this is allowed while the window runs.
    if (int opened = s.OpenBackend(); opened != kExitDone) {
        return opened;
    }
    std::vector<HidInterfaceInfo> interfaces = s.Backend().Enumerate();

    JsonValue models = JsonValue::MakeArray();
    JsonValue found = JsonValue::MakeArray();
    std::vector<std::string> text = {"Models:"};
    // A model is marked current when its type equals the session's device type; when no type
    // matches, no model is marked.
    for (const DeviceEntry& d : s.Devices().devices) {
        const bool current = d.device_type == s.DeviceType();
        models.Append(JsonValue::MakeObject()
                          .Set("type", d.device_type)
                          .Set("name", d.name)
                          .Set("current", current));
        text.push_back("  " + std::to_string(d.device_type) + "  " + Utf8(d.name) +
                       (current ? "  (current)" : ""));
    }
    text.push_back("Devices found:");
    int count = 0;
    std::vector<UnopenedMouse> unopened;
    // Each interface is compared with the modes in list order, and the break below stops at the
    // first match, so an interface is listed at most once.
    for (const HidInterfaceInfo& info : interfaces) {
        const std::string identity = BuildIdentityText(info);
        for (const DeviceEntry& m : s.Devices().modes) {
            const std::string part = Utf8(m.hid_interface);
            // The identity must contain the mode's interface text and be either a command
            // interface or a Bluetooth keyboard identity.
            const bool matches =
                ContainsText(identity, part) &&
                (IsCommandInterface(info) || IsBluetoothKeyboardIdentity(identity));
            // A mode with empty interface text is skipped, so it never claims an interface.
            if (!matches || part.empty()) {
                continue;
            }
            HidOpenFailure failure;
            // Only command interfaces are opened; a Bluetooth keyboard identity counts as opened,
            // and failure is filled only when the open fails.
            const bool opens = !IsCommandInterface(info) || s.Backend().Open(info.path, &failure);
            JsonValue device = JsonValue::MakeObject()
                                   .Set("type", m.device_type)
                                   .Set("name", m.name)
                                   .Set("connection", CliSession::ConnectionName(m.mode))
                                   .Set("path", info.path);
            std::string line = "  " + std::to_string(m.device_type) + "  " + Utf8(m.name) + "  " +
                               CliSession::ConnectionName(m.mode) + "  " + info.path;
            // Interfaces that would not open are still listed, marked, and collected so that their
            // explanation follows the list.
            if (!opens) {
                device.Set("open_error", failure.reason);
                line += "  (cannot open it)";
                unopened.push_back({m.name, info.path, failure});
            }
            found.Append(std::move(device));
            text.push_back(line);
            ++count;
            break;
        }
    }
    if (count == 0) {
        text.push_back("  none");
    }
    // The back end's own unavailable state is explained first, then each mouse that could not be
    // opened.
    for (const std::string& line : DescribeUnopenedMouse(nullptr, {}, s.Backend().Unavailable())) {
        text.push_back(line);
    }
    for (const std::string& line : DescribeUnopenedMice(unopened)) {
        text.push_back(line);
    }
    s.Out().Result(JsonValue::MakeObject().Set("models", models).Set("devices", found), text);
    return kExitDone;
}

// Order: refuse while the window runs, connect, read the mouse's state, then the active profile
// from the store.
int CliInfo(CliSession& s, const CliArgs& args) {
    if (!args.empty()) {
        return CliUsageError(s, "info takes no arguments");
    }
    if (int refused = s.RefuseWhileWindowRuns(); refused != kExitDone) {
        return refused;
    }
    if (int connected = s.ConnectMouse(); connected != kExitDone) {
        return connected;
    }
    DeviceDataDB& db = s.Store();
    const int mode = s.ConnectionMode();
    JsonValue json = JsonValue::MakeObject();
    json.Set("model", s.ModelName()).Set("type", s.DeviceType());
    json.Set("connection", CliSession::ConnectionName(mode));
    std::vector<std::string> text = {
        "Model: " + Utf8(s.ModelName()) + " (" + std::to_string(s.DeviceType()) + ")",
        std::string("Connection: ") + CliSession::ConnectionName(mode)};
    DeviceReports::DeviceInfo info;
    std::wstring device, mouse;
    std::optional<int> mouseProfile;
    // Over Bluetooth LE ReadMouseState is not called at all; for any other mode a failed read
    // falls through to the last branch.
    if (mode != kModeBluetooth && ReadMouseState(s, info, device, mouse, mouseProfile)) {
        json.Set("online", info.online)
            .Set("battery", info.battery_level)
            .Set("charging", info.charging != 0);
        text.push_back(std::string("Online: ") + (info.online ? "yes" : "no"));
        text.push_back("Battery: " + std::to_string(info.battery_level) + "%" +
                       (info.charging != 0 ? ", charging" : ""));
        json.Set("firmware", device);
        text.push_back("Firmware: " + Utf8(device));
        if (IsReceiverMode(mode)) {
            json.Set("mouse_firmware", mouse);
            text.push_back("Mouse firmware: " + Utf8(mouse));
        }
        if (mouseProfile) {
            json.Set("mouse_profile", *mouseProfile);
            text.push_back("Profile on the mouse: " + std::to_string(*mouseProfile));
        }
    } else if (mode == kModeBluetooth) {
        // Over Bluetooth LE the mouse answers no queries; its battery is the desktop's
        // Bluetooth service's to tell, and that service knows no charging state.
        json.Set("online", true);
        text.push_back("Online: yes (Bluetooth LE: no settings or queries over this link)");
        if (const std::optional<int> level = s.BluetoothBatteryLevel()) {
            json.Set("battery", *level).Set("charging", false);
            text.push_back("Battery: " + std::to_string(*level) + "%");
        } else {
            // An unknown battery is written as JSON null for both battery and charging, so a
            // script can tell "unknown" apart from 0.
            json.Set("battery", JsonValue()).Set("charging", JsonValue());
            text.push_back("Battery: unknown (the Bluetooth service shows no battery for it)");
        }
    } else {
        // Reached only when the mode is not Bluetooth LE and ReadMouseState failed.
        s.Out().Error("the mouse did not answer");
        return kExitFailed;
    }
    s.Profile();  // a fresh store gets its five profiles, as at the window's start
    // The active profile is read after s.Profile(), so a store that had no profiles already has
    // them here.
    const int active = db.GetActiveProfile();
    json.Set("active_profile", active).Set("active_profile_name", ProfileName(db, active));
    text.push_back("Active profile: " + std::to_string(active) + " " + ProfileName(db, active));
    s.Out().Result(json, text);
    return kExitDone;
}

// Reads the whole mouse into the store through the initial-sync task; only a read whose writes the
// store took counts as done.
int CliSync(CliSession& s, const CliArgs& args) {
    if (!args.empty()) {
        return CliUsageError(s, "sync takes no arguments");
    }
    if (int refused = s.RefuseWhileWindowRuns(); refused != kExitDone) {
        return refused;
    }
    if (int connected = s.ConnectMouse(); connected != kExitDone) {
        return connected;
    }
    if (s.ConnectionMode() == kModeBluetooth) {
        s.Out().Error("over Bluetooth LE nothing can be read from the mouse");
        return kExitFailed;
    }
    // The window's worker has read the mouse before; a sync reads it again.
    s.Session().SetSynced(false);
    // A read whose answer the store refused is no sync, whatever the mouse said.
    const uint64_t storeFailures = SQLiteDB::FailureCount();
    // The store's failure count is taken before the task and compared after it: for example, 3
    // before and 4 after means a write failed even if RunTask returned true. That check comes
    // first, so the store message wins over a failed read.
    const bool read = s.RunTask(kTaskInitialSync);
    if (SQLiteDB::FailureCount() != storeFailures) {
        s.Out().Error("the mouse was read, but " + CliSession::StoreWriteFailure());
        return kExitFailed;
    }
    if (!read) {
        s.Out().Error("the mouse could not be read");
        return kExitFailed;
    }
    // The profile printed is the one the session holds after the task has run.
    const int profile = s.Session().CurrentProfile();
    s.Out().Result(JsonValue::MakeObject().Set("profile", profile).Set("synced", true),
                   {"Read the mouse into profile " + std::to_string(profile)});
    return kExitDone;
}
