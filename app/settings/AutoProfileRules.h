#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Profiles that follow the application in front: which application gets which of the mouse's
// profiles, whether that is on, and what any other application gets. Kept per model in a file
// of its own beside settings.ini, so the model stores stay as other versions know them.

struct AutoProfileRule {
    std::wstring application;  // an executable's name or a window class, as typed
    int profile = 1;

    bool operator==(const AutoProfileRule&) const = default;
};

struct AutoProfileRules {
    static constexpr int kKeep = 0;      // otherProfile: any other application keeps the profile
    static constexpr int kProfiles = 5;  // the mouse's profiles, 1 to 5
    static constexpr size_t kMaxApplicationLength = 128;

    bool on = false;
    int otherProfile = kKeep;
    std::vector<AutoProfileRule> rules;  // in the order they were added; the first match counts

    bool operator==(const AutoProfileRules&) const = default;
};

// The application whose window is in front, as the desktop tells it.
struct FrontApplication {
    enum class Kind {
        kNone,   // no window is active, or the desktop does not say
        kOwn,    // one of this program's windows
        kOther,  // any other window
    };
    Kind kind = Kind::kNone;
    std::wstring executable;  // the process's executable name; empty when unknown
    std::wstring instance;    // the window class's instance and class parts
    std::wstring windowClass;

    bool operator==(const FrontApplication&) const = default;
};

enum class RuleProblem {
    kNone,
    kEmptyName,
    kLongName,     // longer than kMaxApplicationLength, or with control characters
    kBadProfile,   // outside 1 to kProfiles
    kNameListed,   // another rule has the name, case aside
    kNameUnknown,  // no rule has the name
};

// An English sentence for the command line; the window words the problem from its language file.
std::string RuleProblemText(RuleProblem problem);

// The changes; on a refusal the rules are left as they were.
RuleProblem AddRule(AutoProfileRules& rules, std::wstring_view application, int profile);
// Gives a listed application another profile.
RuleProblem ChangeRule(AutoProfileRules& rules, std::wstring_view application, int profile);
RuleProblem RemoveRule(AutoProfileRules& rules, std::wstring_view application);
// kKeep or a profile.
RuleProblem SetOtherProfile(AutoProfileRules& rules, int profile);

// The rule for the application: the first whose name is its executable's name, the window's
// instance or class, case aside. A window without a class or a process tells too little to match.
const AutoProfileRule* FindRule(const AutoProfileRules& rules, const FrontApplication& app);
// Names compared case aside.
bool SameApplicationName(std::wstring_view a, std::wstring_view b);

// The file: "$XDG_CONFIG_HOME/Talvane/<model>.applications".
std::string AutoProfileRulesPath(std::wstring_view model);

struct AutoProfileRulesRead {
    AutoProfileRules rules;
    // A file that could not be understood was renamed to this path (the rules are off then);
    // empty otherwise.
    std::string setAside;
    bool failed = false;  // the file is there but could not be read or set aside
};
// A missing file is no rules, off.
AutoProfileRulesRead ReadAutoProfileRules(const std::string& path);
// Atomically; false when it could not be written (the old file is then kept).
bool WriteAutoProfileRules(const std::string& path, const AutoProfileRules& rules);

// The file's text and back; nothing when the text is not a whole, valid set of rules.
std::string FormatAutoProfileRules(const AutoProfileRules& rules);
std::optional<AutoProfileRules> ParseAutoProfileRules(std::string_view text);
