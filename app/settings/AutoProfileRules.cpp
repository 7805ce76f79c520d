/*
 * Keeps the per-model list of application-to-profile rules, with edits that check before changing
 * anything, case-insensitive matching of the window in front, and a line-based text file. AddRule,
 * ChangeRule, RemoveRule and SetOtherProfile each return a RuleProblem and leave the rules
 * untouched when they refuse. ParseAutoProfileRules adds rules through AddRule, so a file is held
 * to the same name and profile checks as typed input. ReadAutoProfileRules reads and parses the
 * file and renames one that fails aside, while WriteAutoProfileRules writes
 * FormatAutoProfileRules' text atomically in the form the parser reads back.
 */
#include "app/settings/AutoProfileRules.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/platform/XdgPaths.h"
#include "app/startup/IniFile.h"
#include "quorl/core/Utf8.h"

namespace {

// Case aside for the scripts program names are written in: Latin (with Latin-1) and Cyrillic.
wchar_t Folded(wchar_t c) {
    // Upper case maps to lower case by a fixed offset: ASCII A-Z and Latin-1 0xC0-0xDE sit 32
    // below their lower case, 0xD7 being a sign rather than a letter, and Cyrillic 0x410-0x42F
    // sits 32 below 0x430-0x44F.
    if ((c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x410 && c <= 0x42F)) {
        return static_cast<wchar_t>(c + 32);
    }
    // The other Cyrillic capitals, 0x400-0x40F, fold 80 up to 0x450-0x45F; for example 0x401
    // becomes 0x451.
    if (c >= 0x400 && c <= 0x40F) {
        return static_cast<wchar_t>(c + 80);
    }
    // Everything else, lower case included, compares as it is, so names in other scripts match
    // only exactly.
    return c;
}

bool HasControlCharacter(std::wstring_view name) {
    for (wchar_t c : name) {
        // Catches C0 controls and DEL, newline and tab among them; a newline in a name would split
        // its rule line in the file.
        if (c < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

bool ValidProfile(int profile) {
    // kKeep (0) fails here; SetOtherProfile admits it separately.
    return profile >= 1 && profile <= AutoProfileRules::kProfiles;
}

// Linear search using the same case folding as matching; the pointer goes into rules.rules and is
// valid only until the vector next changes.
AutoProfileRule* Listed(AutoProfileRules& rules, std::wstring_view application) {
    for (AutoProfileRule& rule : rules.rules) {
        if (SameApplicationName(rule.application, application)) {
            return &rule;
        }
    }
    return nullptr;
}

// An empty name reports kEmptyName first. Length counts wchar_t units, so 128 characters pass and
// 129 do not, and control characters share kLongName's message.
RuleProblem NameProblem(std::wstring_view application) {
    if (application.empty()) {
        return RuleProblem::kEmptyName;
    }
    if (application.size() > AutoProfileRules::kMaxApplicationLength ||
        HasControlCharacter(application)) {
        return RuleProblem::kLongName;
    }
    return RuleProblem::kNone;
}

bool Matches(const AutoProfileRule& rule, const std::wstring& name) {
    // An empty field of the window never counts as a match.
    return !name.empty() && SameApplicationName(rule.application, name);
}

}  // namespace

std::string RuleProblemText(RuleProblem problem) {
    switch (problem) {
        case RuleProblem::kNone:
            return {};
        case RuleProblem::kEmptyName:
            return "an application name is needed";
        case RuleProblem::kLongName:
            return "an application name is at most " +
                   std::to_string(AutoProfileRules::kMaxApplicationLength) +
                   " characters, without control characters";
        case RuleProblem::kBadProfile:
            return "a profile number is 1 to " + std::to_string(AutoProfileRules::kProfiles);
        case RuleProblem::kNameListed:
            return "that application already has a rule";
        case RuleProblem::kNameUnknown:
            return "no rule names that application";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

RuleProblem AddRule(AutoProfileRules& rules, std::wstring_view application, int profile) {
    // The name is checked first, then the profile, then duplicates, so a bad name with a bad
    // profile reports the name.
    if (RuleProblem problem = NameProblem(application); problem != RuleProblem::kNone) {
        return problem;
    }
    if (!ValidProfile(profile)) {
        return RuleProblem::kBadProfile;
    }
    if (Listed(rules, application) != nullptr) {
        return RuleProblem::kNameListed;
    }
    // Appended at the end, so earlier rules keep their precedence in FindRule.
    rules.rules.push_back({std::wstring(application), profile});
    return RuleProblem::kNone;
}

RuleProblem ChangeRule(AutoProfileRules& rules, std::wstring_view application, int profile) {
    // The profile is checked before the lookup, so a listed name with profile 6 reports
    // kBadProfile.
    if (!ValidProfile(profile)) {
        return RuleProblem::kBadProfile;
    }
    AutoProfileRule* rule = Listed(rules, application);
    if (rule == nullptr) {
        return RuleProblem::kNameUnknown;
    }
    // Only the profile changes; the stored name keeps the casing it was added with, even when the
    // caller typed Steam_App_570 for steam_app_570.
    rule->profile = profile;
    return RuleProblem::kNone;
}

RuleProblem RemoveRule(AutoProfileRules& rules, std::wstring_view application) {
    const AutoProfileRule* rule = Listed(rules, application);
    if (rule == nullptr) {
        return RuleProblem::kNameUnknown;
    }
    // The rule's offset from data() is its index; the remaining rules keep their order.
    rules.rules.erase(rules.rules.begin() + (rule - rules.rules.data()));
    return RuleProblem::kNone;
}

RuleProblem SetOtherProfile(AutoProfileRules& rules, int profile) {
    // 0 (kKeep) is accepted here although ValidProfile refuses it; -1 and 6 are refused.
    if (profile != AutoProfileRules::kKeep && !ValidProfile(profile)) {
        return RuleProblem::kBadProfile;
    }
    rules.otherProfile = profile;
    return RuleProblem::kNone;
}

bool SameApplicationName(std::wstring_view a, std::wstring_view b) {
    // Folding never changes a name's length in wchar_t units, so different lengths can never
    // match.
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Folded(a[i]) != Folded(b[i])) {
            return false;
        }
    }
    return true;
}

const AutoProfileRule* FindRule(const AutoProfileRules& rules, const FrontApplication& app) {
    // Refuses kOwn and kNone windows, a window without an executable name, and one whose instance
    // and class are both empty; a window with just one class part still matches on that part.
    if (app.kind != FrontApplication::Kind::kOther || app.executable.empty() ||
        (app.instance.empty() && app.windowClass.empty())) {
        return nullptr;
    }
    // Rules are tried in list order, and within each rule the executable before the instance and
    // the class; the first rule with any match wins.
    for (const AutoProfileRule& rule : rules.rules) {
        if (Matches(rule, app.executable) || Matches(rule, app.instance) ||
            Matches(rule, app.windowClass)) {
            return &rule;
        }
    }
    return nullptr;
}

std::string AutoProfileRulesPath(std::wstring_view model) {
    // The model name is converted to UTF-8 and joined to the config folder, so model M1 gives
    // <config>/Talvane/M1.applications.
    return XdgConfigHome() + "/Talvane/" + Quorl::WideToUtf8(std::wstring(model)) + ".applications";
}

// One setting or rule a line:
//   on yes|no
//   other keep|N
//   rule N NAME      (NAME is the rest of the line)
std::string FormatAutoProfileRules(const AutoProfileRules& rules) {
    // The parser skips the heading line; on and other are each written once, as the parser
    // requires.
    std::string text = "# Profiles that follow the application in front\n";
    text += std::string("on ") + (rules.on ? "yes" : "no") + "\n";
    text += "other " +
            (rules.otherProfile == AutoProfileRules::kKeep ? std::string("keep")
                                                           : std::to_string(rules.otherProfile)) +
            "\n";
    for (const AutoProfileRule& rule : rules.rules) {
        // Profiles run 1 to 5, so the profile is always one digit, the form the parser reads back.
        text += "rule " + std::to_string(rule.profile) + " " + Quorl::WideToUtf8(rule.application) +
                "\n";
    }
    return text;
}

std::optional<AutoProfileRules> ParseAutoProfileRules(std::string_view text) {
    AutoProfileRules rules;
    bool sawOn = false;
    bool sawOther = false;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        // Blank lines and lines starting with # are ignored anywhere in the text.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // Splits at the first space only, so a rule's name keeps any spaces after it.
        const size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        // A second on or other line falls through to the final else and rejects the whole text.
        if (word == "on" && !sawOn && (rest == "yes" || rest == "no")) {
            rules.on = rest == "yes";
            sawOn = true;
        } else if (word == "other" && !sawOther && rest == "keep") {
            // kKeep is already the default, so only the flag is set.
            sawOther = true;
        } else if (word == "other" && !sawOther && rest.size() == 1 &&
                   ValidProfile(rest[0] - '0')) {
            rules.otherProfile = rest[0] - '0';
            sawOther = true;
        } else if (word == "rule" && rest.size() > 2 && rest[1] == ' ') {
            // AddRule refuses a bad name, a profile outside 1-5 (a non-digit such as 'x' gives 72)
            // and a second rule with the same name, case aside; any refusal rejects the whole
            // file.
            if (AddRule(rules, Quorl::Utf8ToWide(rest.substr(2)), rest[0] - '0') !=
                RuleProblem::kNone) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    // Text cut short before either setting is rejected rather than filled with defaults.
    if (!sawOn || !sawOther) {
        return std::nullopt;
    }
    return rules;
}

AutoProfileRulesRead ReadAutoProfileRules(const std::string& path) {
    AutoProfileRulesRead read;
    std::error_code ec;
    // exists sets ec when it cannot check, so only a confirmed absence counts as no file, and read
    // keeps its defaults: off, kKeep, no rules.
    if (!std::filesystem::exists(path, ec) && !ec) {
        return read;
    }
    std::string text;
    // An error checking existence or reading the file marks the read failed and renames nothing.
    if (ec || !ReadWholeFile(path, text)) {
        read.failed = true;
        return read;
    }
    if (std::optional<AutoProfileRules> rules = ParseAutoProfileRules(text)) {
        read.rules = std::move(*rules);
        return read;
    }
    // Kept for the person to look at; the rules start again, off.
    const std::string aside = path + ".damaged";
    // After the rename the rules file is gone, so the next read finds no file and starts with the
    // rules off.
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        read.failed = true;
        return read;
    }
    read.setAside = aside;
    return read;
}

bool WriteAutoProfileRules(const std::string& path, const AutoProfileRules& rules) {
    std::error_code ec;
    // The folder is created first so that a first write under a fresh config home can succeed; any
    // failure shows up as the atomic write's false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return WriteFileAtomically(path, FormatAutoProfileRules(rules));
}
