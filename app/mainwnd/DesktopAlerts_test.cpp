/*
 * Plays stories of successive tray states through one fresh DesktopAlerts each and checks, state
 * by state, which alerts Take returns. It also checks that Texts fills a translated battery
 * message with the model and the level. The connection ids are the text ids the window would show,
 * and a level of -1 is an unknown level.
 */
#include "app/mainwnd/DesktopAlerts.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Kind = DesktopAlerts::Kind;

// A state the window shows: connection text id, level, charging.
struct Step {
    int connection;
    int level;
    bool charging;
    // Alerts without a level carry 0, the Alert default.
    std::vector<std::pair<Kind, int>> expected;  // kind, level
};

// Each story starts from a new DesktopAlerts, so no memory carries over between stories. A failing
// step is reported with the story's name and its index.
void Play(const char* story, const std::vector<Step>& steps) {
    DesktopAlerts alerts;
    int n = 0;
    for (const Step& step : steps) {
        std::vector<std::pair<Kind, int>> got;
        for (const auto& a :
             alerts.Take({L"Talvane Veyra", step.connection, step.level, step.charging})) {
            got.emplace_back(a.kind, a.level);
        }
        EXPECT_EQ(got, step.expected) << story << ", step " << n;
        ++n;
    }
}

TEST(DesktopAlertsTest, ConnectionsAndLowBatteryAreToldOnceEach) {
    Play("connect, disconnect, sleep in between",
         {{52, 80, false, {}},  // the first state only sets where it starts
          {53, 80, false, {}},  // asleep is not disconnected
          {52, 80, false, {}},
          {50, -1, false, {{Kind::kDisconnected, 0}}},
          {50, -1, false, {}},
          {51, 80, true, {{Kind::kConnected, 0}}},
          {55, 80, false, {{Kind::kDisconnected, 0}}},
          {54, 80, false, {{Kind::kConnected, 0}}}});
    Play("a discharge: 15 % once, 5 % once",
         {{52, 40, false, {}},
          {52, 16, false, {}},
          {52, 15, false, {{Kind::kBatteryLow, 15}}},
          {52, 14, false, {}},
          {53, 14, false, {}},
          {52, 12, false, {}},  // woken again: still the same discharge
          {52, 5, false, {{Kind::kBatteryLow, 5}}},
          {52, 3, false, {}}});
    Play("charging: none while it charges, a new discharge after",
         {{52, 14, true, {}},
          {52, 10, true, {}},
          {52, 14, false, {{Kind::kBatteryLow, 14}}},
          {51, 20, true, {}},  // the cable put in: still connected, charging
          {52, 15, false, {{Kind::kBatteryLow, 15}}}});
    // The 5 check runs before the 15 check and stops at the first alert, so the fall to 4 gives
    // one alert and the later 2 gives none.
    Play("a fall past both: only the lower warning",
         {{52, 30, false, {}}, {52, 4, false, {{Kind::kBatteryLow, 4}}}, {52, 2, false, {}}});
    // The first state is an unreached one, so ConnectionAlert returns false and the level 3 is
    // never judged. The first reached state then reports a connection, and its level -1 is
    // skipped.
    Play("a level before the mouse is reached is not told",
         {{50, 3, false, {}}, {53, 3, false, {}}, {52, -1, false, {{Kind::kConnected, 0}}}});
    // The asleep state decides nothing, so started_ stays false. The first awake state therefore
    // only sets the starting point.
    Play("found asleep behind the receiver at start, then awake: not news",
         {{53, -1, false, {}}, {52, -1, false, {}}, {52, 85, false, {}}});
    Play("an unknown level is no level",
         {{52, -1, false, {}}, {52, -1, false, {}}, {52, 85, false, {}}, {52, -1, false, {}}});
}

TEST(DesktopAlertsTest, AWarningIsDueAgainOnceTheLevelRoseClearOfIt) {
    Play("charged elsewhere, no charging report seen",
         {{52, 85, false, {}},
          {52, 64, false, {}},
          {52, 14, false, {{Kind::kBatteryLow, 14}}},
          {52, 13, false, {}},
          {52, 4, false, {{Kind::kBatteryLow, 4}}},
          {52, 64, false, {}},
          {52, 14, false, {{Kind::kBatteryLow, 14}}}});
    // After 5 is warned, 12 and 14 re-arm only the 5 % warning (warnedAt_ back to 15). The second
    // 5 is told, and the 15 % warning is not.
    Play("back above the last warning only: the first is not repeated",
         {{54, 15, false, {{Kind::kBatteryLow, 15}}},
          {54, 5, false, {{Kind::kBatteryLow, 5}}},
          {54, 12, false, {}},
          {54, 14, false, {}},
          {54, 5, false, {{Kind::kBatteryLow, 5}}}});
    // Re-arming needs 20 (15 + kRearmMargin), so readings of 16 and 17 never reach it and the
    // later 14 stays silent.
    Play("a reading wavering around the level tells it once",
         {{52, 16, false, {}},
          {52, 15, false, {{Kind::kBatteryLow, 15}}},
          {52, 16, false, {}},
          {52, 15, false, {}},
          {52, 17, false, {}},
          {52, 14, false, {}}});
}

TEST(DesktopAlertsTest, OnTheCableNoWarningAsksForTheCable) {
    // Each state on the cable resets warnedAt_ to 100, so every return to the receiver at 4 warns
    // again.
    Play("low on the cable, then unplugged to the receiver",
         {{51, 10, false, {}},
          {51, 4, false, {}},
          {52, 4, false, {{Kind::kBatteryLow, 4}}},
          {51, 4, false, {}},
          {52, 4, false, {{Kind::kBatteryLow, 4}}}});
}

TEST(DesktopAlertsTest, TextsComeFromTheLanguageWithTheModelAndLevel) {
    const std::map<int, std::wstring> russian = {
        {52, L"Беспроводное"},
        {642, L"Низкий заряд"},
        {643, L"Заряд батареи {0}: {1} %. Подключите кабель, чтобы зарядить её."},
        {644, L"Мышь подключена"},
        {645, L"Мышь отключена"}};
    // map::at throws for an id outside the map, so the test also fails if Texts asks for any other
    // text.
    const auto text = [&](int id) { return russian.at(id); };
    const TrayState state{L"Talvane Veyra", 52, 5, false};
    using Texts = std::pair<std::wstring, std::wstring>;
    EXPECT_EQ(DesktopAlerts::Texts({Kind::kBatteryLow, 5}, state, text),
              Texts(L"Низкий заряд",
                    L"Заряд батареи Talvane Veyra: 5 %. Подключите кабель, чтобы зарядить её."));
    EXPECT_EQ(DesktopAlerts::Texts({Kind::kConnected}, state, text),
              Texts(L"Мышь подключена", L"Talvane Veyra — Беспроводное"));
    EXPECT_EQ(DesktopAlerts::Texts({Kind::kDisconnected}, state, text),
              Texts(L"Мышь отключена", L"Talvane Veyra"));
}

}  // namespace
