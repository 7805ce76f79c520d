// profile auto: the profiles that follow the application in front, kept in the model's rules
// file. The running window reads the file again after a change made through it.
#include <string>

#include "app/cli/CliCommands.h"
#include "app/cli/CliHost.h"
#include "app/cli/CliSession.h"
#include "app/operations/ProfileSettings.h"
#include "app/settings/AutoProfileRules.h"
#include "quorl/core/Utf8.h"

namespace {

// Converts wide text to UTF-8 for the printed lines, which are built as narrow strings.
std::string Utf8(const std::wstring& text) {
    return Quorl::WideToUtf8(text);
}

// Shared by List and by the default verb, so both print the same sentence for kKeep and for a
// profile number.
std::string OtherText(int other) {
    return other == AutoProfileRules::kKeep
               ? "Any other application keeps the current profile"
               : "Any other application switches to profile " + std::to_string(other);
}

// Holds the rules of one file. The path comes from the model name of the session's device type,
// Read fills rules_, callers change them through Rules(), and Keep writes the whole set back. Keep
// must follow a successful Read, or it writes whatever rules_ held when the object was built.
class RulesFile {
public:
    explicit RulesFile(CliSession& s)
        : s_(s), path_(AutoProfileRulesPath(s.Devices().ModelName(s.DeviceType()))) {}

    // Reads the file; a damaged one is set aside and said. False when it cannot be read.
    bool Read() {
        AutoProfileRulesRead read = ReadAutoProfileRules(path_);
        if (read.failed) {
            s_.Out().Error("the rules file " + path_ + " cannot be read");
            return false;
        }
        // A set-aside file is only reported: Read still returns true and keeps read.rules, so the
        // command goes on with them.
        if (!read.setAside.empty()) {
            s_.Out().Error("the rules file " + path_ + " was damaged and is set aside as " +
                           read.setAside +
                           "; switching profiles with the application in "
                           "front is off");
        }
        rules_ = std::move(read.rules);
        return true;
    }
    AutoProfileRules& Rules() { return rules_; }

    // Writes the rules and prints the change; exit code.
    int Keep(const std::string& done, JsonValue json) {
        // On a failed write nothing else happens: the host is not told and no result is printed.
        if (!WriteAutoProfileRules(path_, rules_)) {
            s_.Out().Error("the rules file " + path_ + " could not be written; nothing changed");
            return kExitFailed;
        }
        // Without a host, writing the file is the whole change.
        if (s_.Host() != nullptr) {
            s_.Host()->AutoProfileRulesChanged();
        }
        s_.Out().Result(json, {done});
        return kExitDone;
    }

private:
    CliSession& s_;
    std::string path_;
    AutoProfileRules rules_;
};

// Returns the first profile whose number matches. A rule naming a profile that is not in the list
// shows an empty name, printed as "()".
std::wstring ProfileName(const ProfileList& profiles, int profile) {
    for (const auto& p : profiles) {
        if (p->profile == profile) {
            return p->name;
        }
    }
    return {};
}

int List(CliSession& s, RulesFile& file) {
    s.Profile();  // the profiles' names, created when there are none
    ProfileList profiles;
    ReadProfiles(s.Store(), profiles);
    const AutoProfileRules& rules = file.Rules();
    JsonValue list = JsonValue::MakeArray();
    std::vector<std::string> text = {
        std::string("Switch profiles with the application in front: ") + (rules.on ? "on" : "off")};
    for (const AutoProfileRule& rule : rules.rules) {
        const std::wstring name = ProfileName(profiles, rule.profile);
        list.Append(JsonValue::MakeObject()
                        .Set("application", rule.application)
                        .Set("profile", rule.profile)
                        .Set("name", name));
        text.push_back("  " + Utf8(rule.application) + "  profile " + std::to_string(rule.profile) +
                       " (" + Utf8(name) + ")");
    }
    text.push_back(OtherText(rules.otherProfile));
    // The JSON shows kKeep as the string keep and any profile as its number, matching what the
    // default verb accepts.
    const JsonValue other = rules.otherProfile == AutoProfileRules::kKeep
                                ? JsonValue("keep")
                                : JsonValue(rules.otherProfile);
    s.Out().Result(
        JsonValue::MakeObject().Set("on", rules.on).Set("other", other).Set("rules", list), text);
    return kExitDone;
}

int Refused(CliSession& s, RuleProblem problem) {
    return CliUsageError(s, RuleProblemText(problem));
}

// A profile as typed; -1 when it is not a whole number from 1 to 5.
int TypedProfile(const std::string& text) {
    // CliNumberArg bounds the number to 1 through kProfiles; -1 is passed on for AddRule or
    // SetOtherProfile to judge.
    long long n = 0;
    return CliNumberArg(text, 1, AutoProfileRules::kProfiles, n) ? static_cast<int>(n) : -1;
}

}  // namespace

// Dispatches on the first argument, with no arguments meaning list. Each verb needs an exact count
// of arguments, and anything else ends in the usage message.
int CliAutoProfile(CliSession& s, const CliArgs& args) {
    const std::string verb = args.empty() ? "list" : args[0];
    // Any verb but list counts as a change, an unknown one too. So while the window runs, even a
    // mistyped verb is refused before the usage message is reached.
    const bool change = verb != "list";
    if (change) {
        if (int refused = s.RefuseWhileWindowRuns(); refused != kExitDone) {
            return refused;
        }
    }
    RulesFile file(s);
    // The file is read before any verb is checked, so an unreadable file fails the command with
    // kExitFailed, list included.
    if (!file.Read()) {
        return kExitFailed;
    }
    AutoProfileRules& rules = file.Rules();
    // list with extra arguments falls through to the usage message.
    if (verb == "list" && args.size() <= 1) {
        return List(s, file);
    }
    if ((verb == "on" || verb == "off") && args.size() == 1) {
        rules.on = verb == "on";
        return file.Keep("Switching profiles with the application in front is " + verb,
                         JsonValue::MakeObject().Set("on", rules.on));
    }
    if (verb == "add" && args.size() == 3) {
        const std::wstring application = Quorl::Utf8ToWide(args[1]);
        if (RuleProblem problem = AddRule(rules, application, TypedProfile(args[2]));
            problem != RuleProblem::kNone) {
            return Refused(s, problem);
        }
        // The result's profile is taken from the last rule after AddRule accepted the change, not
        // from the typed text.
        return file.Keep(args[1] + " switches to profile " + args[2],
                         JsonValue::MakeObject()
                             .Set("application", application)
                             .Set("profile", rules.rules.back().profile));
    }
    if (verb == "remove" && args.size() == 2) {
        const std::wstring application = Quorl::Utf8ToWide(args[1]);
        if (RuleProblem problem = RemoveRule(rules, application); problem != RuleProblem::kNone) {
            return Refused(s, problem);
        }
        return file.Keep("The rule for " + args[1] + " is removed",
                         JsonValue::MakeObject().Set("removed", application));
    }
    if (verb == "default" && args.size() == 2) {
        // Only the literal text keep means kKeep; any other text goes through TypedProfile.
        const int other = args[1] == "keep" ? AutoProfileRules::kKeep : TypedProfile(args[1]);
        if (RuleProblem problem = SetOtherProfile(rules, other); problem != RuleProblem::kNone) {
            return Refused(s, problem);
        }
        return file.Keep(
            OtherText(other),
            JsonValue::MakeObject().Set(
                "other", other == AutoProfileRules::kKeep ? JsonValue("keep") : JsonValue(other)));
    }
    return CliUsageError(s, "profile auto takes on, off, add APP N, remove APP or default N|keep");
}
