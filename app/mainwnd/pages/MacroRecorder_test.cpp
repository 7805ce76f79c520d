// The recorder on its own: what a scripted run of key and button input becomes under each
// delay mode, and where the 200-step limit ends a recording.
#include "app/mainwnd/pages/MacroRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Step {
    int type;
    int value;
    std::wstring text;
    int stamp;
    bool operator==(const Step&) const = default;
};

std::vector<Step> Steps(const std::vector<MacroEvent>& items) {
    std::vector<Step> steps;
    for (const MacroEvent& e : items) {
        steps.push_back({e.type, e.value, e.desc, e.delay_time});
    }
    return steps;
}

void PrintTo(const Step& s, std::ostream* os) {
    *os << s.type << "/" << s.value << "/" << s.stamp << "/"
        << std::string(s.text.begin(), s.text.end());
}

struct Timed {
    RecordedInput input;
    int64_t ms;
};

constexpr int kA = 65, kB = 66, kShift = 16;

// A held before recording (its release is dropped), Shift held over a click, a gap past the
// cap, a key's repeat.
const std::vector<Timed> kScript = {
    {{true, false, kB}, 900},      {{true, true, kA}, 1000},  {{true, false, kA}, 1100},
    {{true, true, kShift}, 1150},  {{false, true, 1}, 1400},  {{false, false, 1}, 1500},
    {{true, false, kShift}, 1600}, {{true, true, kB}, 40000}, {{true, true, kB}, 40050},
    {{true, false, kB}, 40100},
};

TEST(MacroRecorderTest, ScriptedInputUnderEachDelayMode) {
    const std::vector<Step> plain = {
        {2, kA, L"\u2193  A", 100}, {3, kA, L"\u2191  A", 100}, {2, 160, L"\u2193  Shift", 101},
        {4, 1, L"\u2193  LB", 102}, {5, 1, L"\u2191  LB", 102}, {3, 160, L"\u2191  Shift", 101},
        {2, kB, L"\u2193  B", 103}, {3, kB, L"\u2191  B", 103},
    };
    struct Case {
        MacroDelayMode mode;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {MacroDelayMode::kNone, plain},
        // The fixed delay is the macro's setting, sent with it; no delay steps.
        {MacroDelayMode::kFixed, plain},
        {MacroDelayMode::kRecorded,
         {
             {2, kA, L"\u2193  A", 100},
             {1, 100, L" -   100 ms", 101},
             {3, kA, L"\u2191  A", 100},
             {1, 50, L" -   50 ms", 102},
             {2, 160, L"\u2193  Shift", 103},
             {1, 250, L" -   250 ms", 104},
             {4, 1, L"\u2193  LB", 105},
             {1, 100, L" -   100 ms", 106},
             {5, 1, L"\u2191  LB", 105},
             {1, 100, L" -   100 ms", 107},
             {3, 160, L"\u2191  Shift", 103},
             {1, 31000, L" -   31000 ms", 108},  // 38400 ms capped
             {2, kB, L"\u2193  B", 109},
             {1, 100, L" -   100 ms", 110},  // from the press, not its repeat
             {3, kB, L"\u2191  B", 109},
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        MacroRecorder recorder({}, c.mode, 100);
        for (const Timed& t : kScript) {
            recorder.Add(t.input, t.ms);
        }
        recorder.Finish();
        EXPECT_EQ(Steps(recorder.Items()), c.steps);
    }
}

TEST(MacroRecorderTest, StopsAtTwoHundredStepsWithEveryPressReleased) {
    struct Case {
        const char* name;
        size_t before;
        std::vector<RecordedInput> inputs;
        size_t added;  // inputs taken before it ended
        size_t count;  // steps at the end
    };
    const Case cases[] = {
        // The release of B fills the 200th step.
        {"reaches 200", 196, {{true, true, kA}, {true, false, kA}, {true, true, kB}}, 2, 200},
        // C would leave no room for the releases owed: B and A are released instead.
        {"owed releases", 195, {{true, true, kA}, {true, true, kB}, {true, true, 67}}, 2, 199},
        {"already full", 200, {{true, true, kA}}, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MacroEvent> existing(c.before);
        for (size_t i = 0; i < existing.size(); ++i) {
            existing[i].type = 1;
            existing[i].value = 10;
            existing[i].delay_time = static_cast<int>(i + 1);
        }
        MacroRecorder recorder(existing, MacroDelayMode::kNone, 1000);
        size_t added = 0;
        for (const RecordedInput& input : c.inputs) {
            if (recorder.Add(input, 0) == MacroRecorder::Outcome::kAdded) {
                ++added;
            }
        }
        EXPECT_TRUE(recorder.Full());
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(recorder.Items().size(), c.count);
        EXPECT_EQ(recorder.Add({true, true, kA}, 0), MacroRecorder::Outcome::kFull);
        // Every press has its release with the same stamp.
        std::vector<int> open;
        for (const MacroEvent& e : recorder.Items()) {
            if (e.type == 2) {
                open.push_back(e.delay_time);
            } else if (e.type == 3) {
                ASSERT_FALSE(open.empty());
                std::erase(open, e.delay_time);
            }
        }
        EXPECT_TRUE(open.empty());
    }
}

}  // namespace
