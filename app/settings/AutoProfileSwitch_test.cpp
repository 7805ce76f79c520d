#include "app/settings/AutoProfileSwitch.h"

#include <gtest/gtest.h>

namespace {

using Kind = FrontApplication::Kind;

const FrontApplication kGame{Kind::kOther, L"dota2", L"steam_app_570", L"steam_app_570"};
const FrontApplication kEditor{Kind::kOther, L"gedit", L"gedit", L"Gedit"};
const FrontApplication kClock{Kind::kOther, L"xclock", L"xclock", L"XClock"};
const FrontApplication kOwn{Kind::kOwn, L"talvane", L"talvane", L"Talvane"};
const FrontApplication kNothing{};

AutoProfileRules Rules(int other = AutoProfileRules::kKeep) {
    AutoProfileRules rules;
    rules.on = true;
    rules.otherProfile = other;
    rules.rules = {{L"steam_app_570", 3}, {L"gedit", 2}};
    return rules;
}

// Each step: the application now in front, the store's active profile then, and the switch
// that is due (0: none).
struct Step {
    FrontApplication app;
    int active;
    int due;
};

void RunSteps(AutoProfileSwitch& decide, const AutoProfileRules& rules,
              std::initializer_list<Step> steps) {
    int n = 0;
    for (const Step& step : steps) {
        EXPECT_EQ(decide.FrontChanged(step.app, rules, step.active, true).value_or(0), step.due)
            << "step " << n;
        ++n;
    }
}

TEST(AutoProfileSwitchTest, TheApplicationInFrontDecides) {
    struct Case {
        const char* what;
        AutoProfileRules rules;
        std::initializer_list<Step> steps;
    };
    AutoProfileRules off = Rules(1);
    off.on = false;
    const Case cases[] = {
        {"rules, then any other application keeps",
         Rules(),
         {{kGame, 1, 3}, {kEditor, 3, 2}, {kClock, 2, 0}, {kGame, 2, 3}}},
        {"any other application gets its profile",
         Rules(5),
         {{kClock, 1, 5}, {kGame, 5, 3}, {kNothing, 3, 0}, {kClock, 3, 5}}},
        {"no report for the active profile", Rules(), {{kGame, 3, 0}, {kEditor, 2, 0}}},
        {"own window in front changes nothing",
         Rules(1),
         {{kGame, 1, 3}, {kOwn, 3, 0}, {kGame, 4, 3}}},
        {"another window of the same application is no change",
         Rules(),
         {{kGame, 1, 3}, {kGame, 4, 0}}},
        {"off", off, {{kGame, 1, 0}, {kClock, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AutoProfileSwitch decide;
        RunSteps(decide, c.rules, c.steps);
    }
}

TEST(AutoProfileSwitchTest, AChoiceByHandHoldsUntilTheNextChange) {
    AutoProfileSwitch decide;
    RunSteps(decide, Rules(), {{kGame, 1, 3}});
    EXPECT_EQ(decide.SwitchedBy(), L"steam_app_570");
    decide.ChosenByHand();  // profile 4 from the pop-up, with the game still in front
    EXPECT_EQ(decide.SwitchedBy(), L"");
    // No active window for a moment in between is no change either.
    RunSteps(decide, Rules(), {{kGame, 4, 0}, {kNothing, 4, 0}, {kGame, 4, 0}});
    RunSteps(decide, Rules(), {{kEditor, 4, 2}, {kGame, 2, 3}});
    EXPECT_EQ(decide.SwitchedBy(), L"steam_app_570");
}

TEST(AutoProfileSwitchTest, AMouseThatWasAwayGetsTheProfileDueWhenBack) {
    AutoProfileSwitch decide;
    // Stored while away; the mouse then reads back with its own profile 1.
    EXPECT_EQ(decide.FrontChanged(kGame, Rules(), 1, false), 3);
    EXPECT_EQ(decide.MouseBack(1), 3);
    EXPECT_EQ(decide.MouseBack(1), std::nullopt);  // owed once

    // Back on the profile due: nothing to send.
    EXPECT_EQ(decide.FrontChanged(kEditor, Rules(), 3, false), 2);
    EXPECT_EQ(decide.MouseBack(2), std::nullopt);

    // A choice by hand meanwhile holds.
    EXPECT_EQ(decide.FrontChanged(kGame, Rules(), 2, false), 3);
    decide.ChosenByHand();
    EXPECT_EQ(decide.MouseBack(1), std::nullopt);

    // Nothing is owed for a switch the mouse took.
    EXPECT_EQ(decide.FrontChanged(kEditor, Rules(), 3, true), 2);
    EXPECT_EQ(decide.MouseBack(1), std::nullopt);
}

}  // namespace
