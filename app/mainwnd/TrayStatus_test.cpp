/*
 * Checks DescribeTray against a fixed English table of connection texts, in place of the language
 * files. The cases cover rounding and clamping of the battery level, charging, a level not yet
 * reported and unreached states that ignore a stale level. A second test covers when the profile's
 * name is added to the tip.
 */
#include "app/mainwnd/TrayStatus.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::wstring Texts(int id) {
    static const std::map<int, std::wstring> english = {
        {50, L"Not connected"}, {51, L"Wired"},     {52, L"Wireless"},
        {53, L"Mouse asleep"},  {54, L"Bluetooth"}, {55, L"Bluetooth (offline)"},
        {641, L"charging"}};
    // at() throws on an id outside the table, so any text lookup that DescribeTray should not make
    // fails the test.
    return english.at(id);
}

TEST(TrayStatusTest, ThePictureTipAndLineFollowTheConnectionAndBattery) {
    struct Case {
        // TrayState's fields are filled in order: model, connection text id, level, charging, then
        // profile.
        TrayState state;
        const char* picture;
        const wchar_t* tip;
        const wchar_t* line;
    };
    const Case cases[] = {
        {{L"Talvane Veyra", 52, 64, true},
         "battery-060-charging",
         L"Talvane Veyra — Wireless — 64 %, charging",
         L"Wireless — 64 %, charging"},
        {{L"Talvane Veyra", 52, 65, false},
         "battery-070",
         L"Talvane Veyra — Wireless — 65 %",
         L"Wireless — 65 %"},
        {{L"Talvane Veyra Lite", 51, 100, true},
         "battery-100-charging",
         L"Talvane Veyra Lite — Wired — 100 %, charging",
         L"Wired — 100 %, charging"},
        {{L"Talvane Veyra", 54, 4, false},
         "battery-000",
         L"Talvane Veyra — Bluetooth — 4 %",
         L"Bluetooth — 4 %"},
        // Levels out of range are drawn as the nearest end.
        {{L"Talvane Veyra", 52, 140, false},
         "battery-100",
         L"Talvane Veyra — Wireless — 100 %",
         L"Wireless — 100 %"},
        // Connected, battery not reported yet: the program's icon.
        {{L"Talvane Veyra", 52, -1, false}, "talvane", L"Talvane Veyra — Wireless", L"Wireless"},
        // Not reached: the program's icon, and a level from before is not shown.
        {{L"Talvane Veyra", 50, 64, false},
         "talvane",
         L"Talvane — Not connected",
         L"Not connected"},
        {{L"Talvane Veyra", 53, 64, true}, "talvane", L"Talvane — Mouse asleep", L"Mouse asleep"},
        {{L"Talvane Veyra", 55, 30, false},
         "talvane",
         L"Talvane — Bluetooth (offline)",
         L"Bluetooth (offline)"},
    };
    for (const Case& c : cases) {
        const TrayDescription d = DescribeTray(c.state, Texts);
        // The level is printed with each failure to tell which case broke.
        EXPECT_EQ(d.picture, c.picture) << c.state.level;
        EXPECT_EQ(d.tip, c.tip) << c.state.level;
        EXPECT_EQ(d.statusLine, c.line) << c.state.level;
    }
}

TEST(TrayStatusTest, TheTipNamesTheCurrentProfileOfAMouseReached) {
    // A profile is added only for a mouse that is reached. Non-ASCII names pass through unchanged,
    // and there is no level part when the level is -1.
    const std::pair<TrayState, const wchar_t*> cases[] = {
        {{L"Talvane Veyra", 52, 64, false, L"Work"}, L"Talvane Veyra — Wireless — 64 % — Work"},
        {{L"Talvane Veyra", 51, -1, false, L"Игры"}, L"Talvane Veyra — Wired — Игры"},
        {{L"Talvane Veyra", 50, 64, false, L"Work"}, L"Talvane — Not connected"},
    };
    for (const auto& [state, tip] : cases) {
        EXPECT_EQ(DescribeTray(state, Texts).tip, tip);
    }
}

}  // namespace
