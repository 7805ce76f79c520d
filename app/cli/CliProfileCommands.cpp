// profile and factory-reset: the five profiles of the store, their files, and the reset of the
// mouse and its store.
#include <filesystem>
#include <string>

#include "app/cli/CliCommands.h"
#include "app/cli/CliSession.h"
#include "app/device/DeviceSession.h"
#include "app/device/HidDeviceManager.h"
#include "app/files/ProfileFile.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/operations/NameText.h"
#include "app/operations/PageResult.h"
#include "app/operations/ProfileSettings.h"
#include "app/startup/Paths.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/core/Utf8.h"

namespace {

// Wide profile names and messages become UTF-8 for the output.
std::string Utf8(const std::wstring& text) {
    return Quorl::WideToUtf8(text);
}

// A profile number is 1 to kProfileCount; anything else makes the caller print the range.
bool ProfileNumber(const std::string& text, int& profile) {
    long long n = 0;
    if (!CliNumberArg(text, 1, kProfileCount, n)) {
        return false;
    }
    profile = static_cast<int>(n);
    return true;
}

// Prints the profiles in store order with the active one marked; the JSON carries the active
// number both at the top and on each entry.
int List(CliSession& s) {
    s.Profile();  // creates the five when there are none
    ProfileList profiles;
    ReadProfiles(s.Store(), profiles);
    const int active = s.Store().GetActiveProfile();
    JsonValue list = JsonValue::MakeArray();
    std::vector<std::string> text = {"Profiles:"};
    for (const auto& p : profiles) {
        list.Append(JsonValue::MakeObject()
                        .Set("profile", p->profile)
                        .Set("name", p->name)
                        .Set("active", p->profile == active));
        text.push_back("  " + std::to_string(p->profile) + "  " + Utf8(p->name) +
                       (p->profile == active ? "  (active)" : ""));
    }
    s.Out().Result(JsonValue::MakeObject().Set("active", active).Set("profiles", list), text);
    return kExitDone;
}

// The model has lighting when it is reached through a receiver; the file carries it anyway,
// as the window's export does for this family.
ProfileFileOptions FileOptions() {
    return ProfileFileOptions{};
}

}  // namespace

// Verbs that change the mouse go through CliPrepareChange with its default kind; rename touches
// only the store. List and export only read.
int CliProfile(CliSession& s, const CliArgs& args) {
    if (args.empty() || (args.size() == 1 && args[0] == "list")) {
        return List(s);
    }
    const std::string& verb = args[0];
    if (verb == "auto") {
        // auto hands every argument after it to CliAutoProfile.
        return CliAutoProfile(s, CliArgs(args.begin() + 1, args.end()));
    }
    int profile = 0;
    const std::string numberRange = "a profile number is 1 to " + std::to_string(kProfileCount);
    if (verb == "export" && args.size() == 3) {
        if (!ProfileNumber(args[1], profile)) {
            return CliUsageError(s, numberRange);
        }
        // s.Profile() runs before the export so a fresh store has its profiles to read from.
        s.Profile();
        PageResult result =
            ExportProfileFile(s.Store(), profile, s.FilePath(args[2]), FileOptions());
        if (!result.ok) {
            s.Out().Error(Utf8(result.message));
            return result.storeFailed ? kExitFailed : kExitUsage;
        }
        const std::string file = s.ShownPath(result.path);
        s.Out().Result(JsonValue::MakeObject().Set("profile", profile).Set("file", file),
                       {"Profile " + args[1] + " written to " + file});
        return kExitDone;
    }
    // The change is prepared before SwitchProfile, and the session's profile follows the store
    // only when the switch succeeds.
    if (verb == "switch" && args.size() == 2) {
        if (!ProfileNumber(args[1], profile)) {
            return CliUsageError(s, numberRange);
        }
        // The new profile is what the mouse gets, whatever --profile said.
        if (int prepared = CliPrepareChange(s); prepared != kExitDone) {
            return prepared;
        }
        PageResult result = SwitchProfile(s.Store(), profile);
        if (result.ok) {
            s.SetProfile(profile);
        }
        return CliFinishChange(s, result, "Profile " + args[1] + " is active",
                               JsonValue::MakeObject());
    }
    if (verb == "rename" && args.size() == 3) {
        if (!ProfileNumber(args[1], profile)) {
            return CliUsageError(s, numberRange);
        }
        if (int prepared = CliPrepareChange(s, CliChangeKind::kStoreOnly); prepared != kExitDone) {
            return prepared;
        }
        // The store gets the name as typed, while the message and the JSON show it with its
        // control characters removed.
        const std::wstring typed = Quorl::Utf8ToWide(args[2]);
        const std::string name = Utf8(WithoutControlCharacters(typed));
        PageResult result = RenameProfile(s.Store(), profile, typed);
        return CliFinishChange(s, result, "Profile " + args[1] + " renamed to " + name,
                               JsonValue::MakeObject().Set("name", name),
                               CliChangeKind::kStoreOnly);
    }
    if (verb == "import" && args.size() == 2) {
        // Into --profile, else the active profile; the mouse gets it when that is active.
        if (int prepared = CliPrepareChange(s); prepared != kExitDone) {
            return prepared;
        }
        const std::filesystem::path file = s.FilePath(args[1]);
        // s.Profile() gives the target here and again in the message, so both name the same
        // profile.
        PageResult result = ImportProfileFile(s.Store(), file, s.Profile(), FileOptions());
        return CliFinishChange(
            s, result,
            "Imported " + s.ShownPath(file) + " into profile " + std::to_string(s.Profile()),
            JsonValue::MakeObject());
    }
    return CliUsageError(s,
                         "profile takes list, switch N, rename N NAME, export N FILE, "
                         "import FILE or auto");
}

// Order: refuse while the window runs, connect, refuse Bluetooth LE, confirm unless --yes, reset
// the store, reset the session's flash state, then run the reset's first task on the mouse.
int CliFactoryReset(CliSession& s, const CliArgs& args) {
    if (!args.empty()) {
        return CliUsageError(s, "factory-reset takes no arguments");
    }
    if (int refused = s.RefuseWhileWindowRuns(); refused != kExitDone) {
        return refused;
    }
    // As the system page: only with the mouse there, and not over Bluetooth LE.
    if (int connected = s.ConnectMouse(); connected != kExitDone) {
        return connected;
    }
    if (s.ConnectionMode() == kModeBluetooth) {
        s.Out().Error(
            "over Bluetooth LE the mouse cannot be reset; connect the cable or the "
            "receiver");
        return kExitFailed;
    }
    // Anything other than a yes from Confirm, including no answer, ends with nothing reset and a
    // failed exit.
    if (!s.Options().yes && !s.Confirm("Reset the " + Utf8(s.ModelName()) +
                                       " and its stored settings to the factory state? [y/N] ")) {
        s.Out().Error("nothing was reset");
        return kExitFailed;
    }
    const PageResult reset =
        ResetToFactory(s.Store(), GetDataFolder(), s.Devices().ModelName(s.DeviceType()),
                       GetLangText(L"LAN", 61));  // the profile word
    if (!reset.ok) {
        s.Out().Error(Utf8(reset.message));
        return kExitFailed;
    }
    s.Session().Flash().Reset();
    // When ResetToFactory succeeds, the code of its first task is the one the mouse runs; by then
    // the store has already been reset, hence the separate message.
    if (!s.RunTask(reset.tasks.front().code)) {
        s.Out().Error("the store was reset, but the mouse did not take the reset");
        return kExitFailed;
    }
    s.Out().Result(JsonValue::MakeObject().Set("reset", true),
                   {"The mouse and its stored settings are in the factory state"});
    return kExitDone;
}
