/*
 * Tests the rule edits, the matching and the file against a two-rule set with one ASCII and one
 * Cyrillic name. Refused edits must leave the set equal to a fresh copy, matching must ignore case
 * in both scripts and skip windows that tell too little, and the file must round-trip exactly.
 * Every damaged text must be renamed aside, with the rules then read as off and empty.
 */
#include "app/settings/AutoProfileRules.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "quorl/core/Utf8.h"
#include "tests/support/TempFolder.h"

namespace {

using Kind = FrontApplication::Kind;

// Builds a kOther window; instance and class are the two parts of the window class.
FrontApplication Window(std::wstring executable, std::wstring instance, std::wstring klass) {
    return {Kind::kOther, std::move(executable), std::move(instance), std::move(klass)};
}

AutoProfileRules TwoRules() {
    AutoProfileRules rules;
    rules.on = true;
    // The Cyrillic name makes the case-aside cases exercise Folded beyond ASCII.
    rules.rules = {{L"steam_app_570", 3}, {L"Блокнот", 2}};
    return rules;
}

TEST(AutoProfileRulesTest, BadInputIsRefusedAndLeavesTheRules) {
    // A name of exactly the limit is accepted, and one character more is kLongName.
    const std::wstring longest(AutoProfileRules::kMaxApplicationLength, L'x');
    struct Case {
        std::wstring name;
        int profile;
        RuleProblem problem;
    } cases[] = {
        {L"", 1, RuleProblem::kEmptyName},          {longest + L"x", 1, RuleProblem::kLongName},
        {L"two\nlines", 1, RuleProblem::kLongName}, {L"game", 0, RuleProblem::kBadProfile},
        {L"game", 6, RuleProblem::kBadProfile},     {L"STEAM_APP_570", 1, RuleProblem::kNameListed},
        {L"блокНОТ", 4, RuleProblem::kNameListed},  {longest, 5, RuleProblem::kNone},
        {L"steam_app_5700", 1, RuleProblem::kNone},
    };
    // Each case starts from a fresh set, so an accepted add cannot turn a later case into
    // kNameListed.
    for (const Case& c : cases) {
        AutoProfileRules rules = TwoRules();
        EXPECT_EQ(AddRule(rules, c.name, c.profile), c.problem) << c.profile;
        // The size shows that a refusal left the list at two rules and an acceptance made three.
        EXPECT_EQ(rules.rules.size(), c.problem == RuleProblem::kNone ? 3u : 2u);
    }

    AutoProfileRules rules = TwoRules();
    EXPECT_EQ(RemoveRule(rules, L"notlisted"), RuleProblem::kNameUnknown);
    EXPECT_EQ(ChangeRule(rules, L"notlisted", 1), RuleProblem::kNameUnknown);
    // Refused for the profile although the name is listed, in other casing.
    EXPECT_EQ(ChangeRule(rules, L"Steam_App_570", 6), RuleProblem::kBadProfile);
    EXPECT_EQ(SetOtherProfile(rules, 6), RuleProblem::kBadProfile);
    EXPECT_EQ(SetOtherProfile(rules, -1), RuleProblem::kBadProfile);
    // The five refusals above leave the set equal to a fresh one, otherProfile included.
    EXPECT_EQ(rules, TwoRules());

    EXPECT_EQ(ChangeRule(rules, L"Steam_App_570", 5), RuleProblem::kNone);
    // The Cyrillic rule is found by its upper-case form, which leaves only the first rule.
    EXPECT_EQ(RemoveRule(rules, L"БЛОКНОТ"), RuleProblem::kNone);
    EXPECT_EQ(SetOtherProfile(rules, 4), RuleProblem::kNone);
    ASSERT_EQ(rules.rules.size(), 1u);
    EXPECT_EQ(rules.rules[0].profile, 5);
    EXPECT_EQ(rules.otherProfile, 4);
}

TEST(AutoProfileRulesTest, ARuleMatchesTheExecutableOrEitherClassPartCaseAside) {
    const AutoProfileRules rules = TwoRules();
    struct Case {
        FrontApplication app;
        int profile;  // 0: no rule
    } cases[] = {
        {Window(L"hl2_linux", L"steam_app_570", L"steam_app_570"), 3},
        {Window(L"dota2", L"dota2", L"Steam_App_570"), 3},
        {Window(L"блокнот", L"main", L"Main"), 2},
        {Window(L"xclock", L"xclock", L"XClock"), 0},
        // Without a process or a class the window says too little.
        {Window(L"", L"steam_app_570", L"steam_app_570"), 0},
        {Window(L"steam_app_570", L"", L""), 0},
        {{Kind::kOwn, L"steam_app_570", L"steam_app_570", L"steam_app_570"}, 0},
        {{Kind::kNone, L"", L"", L""}, 0},
    };
    for (const Case& c : cases) {
        const AutoProfileRule* rule = FindRule(rules, c.app);
        // Profile 0 stands for no rule found; the executable name labels a failing case.
        EXPECT_EQ(rule ? rule->profile : 0, c.profile) << Quorl::WideToUtf8(c.app.executable);
    }
}

TEST(AutoProfileRulesTest, TheFileKeepsTheRulesAndADamagedOneIsSetAside) {
    TempFolder folder;
    // Points the config home at the temporary folder for this test's scope.
    ScopedEnv config{"XDG_CONFIG_HOME", folder / "config"};
    const std::string path = AutoProfileRulesPath(L"M1");
    EXPECT_EQ(path, folder / "config/Talvane/M1.applications");

    // No file: no rules, off, nothing set aside.
    AutoProfileRulesRead read = ReadAutoProfileRules(path);
    // A missing file reads as the default set: off, kKeep, no rules.
    EXPECT_EQ(read.rules, AutoProfileRules{});
    EXPECT_FALSE(read.failed);

    AutoProfileRules rules = TwoRules();
    // A numeric other profile checks the "other N" form rather than "keep".
    rules.otherProfile = 1;
    ASSERT_TRUE(WriteAutoProfileRules(path, rules));
    EXPECT_EQ(ReadFileText(path),
              "# Profiles that follow the application in front\n"
              "on yes\n"
              "other 1\n"
              "rule 3 steam_app_570\n"
              "rule 2 Блокнот\n");
    read = ReadAutoProfileRules(path);
    EXPECT_EQ(read.rules, rules);
    EXPECT_TRUE(read.setAside.empty());

    // Each text fails a different check: AddRule's refusals (profile 9, the name a twice, no
    // name), an on value other than yes or no, a missing other line, a repeated on line, and a
    // line without a known word.
    const char* damaged[] = {
        "on yes\nother keep\nrule 9 game\n",         // profile out of range
        "on yes\nother keep\nrule 1 a\nrule 2 A\n",  // a name twice
        "on yes\nother keep\nrule 1 \n",             // no name
        "on maybe\nother keep\n",
        "on yes\n",  // cut short
        "on yes\nother keep\non no\n",
        "\x01\x02garbage",
    };
    // Each read renames the damaged file away, so every pass writes a fresh one and the .damaged
    // copy holds the latest text.
    for (const char* text : damaged) {
        WriteFileText(path, text);
        read = ReadAutoProfileRules(path);
        EXPECT_FALSE(read.rules.on) << text;
        EXPECT_TRUE(read.rules.rules.empty()) << text;
        EXPECT_EQ(read.setAside, path + ".damaged") << text;
        EXPECT_EQ(ReadFileText(path + ".damaged"), text);
        // The original path is gone, so a later read would find no file.
        EXPECT_FALSE(std::filesystem::exists(path)) << text;
    }
}

}  // namespace
