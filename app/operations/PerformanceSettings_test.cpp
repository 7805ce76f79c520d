/*
 * Exercises the performance page's setters against the PagesStoreTest fixture's store, where
 * profile 1 is the active one. Each test calls a setter and then checks two things: the PageResult
 * it returns (ok, value and task codes) and the strings the store now holds. Refusals are also
 * checked to leave the whole store unchanged. The task codes are those of PageTaskCode: 9 for DPI,
 * 10 for report rate, 11 for sensor options, 12 for debounce and 13 for wakeup.
 */
#include "app/operations/PerformanceSettings.h"

#include <functional>

#include "app/operations/OperationsStore_test.h"

namespace {

using PerformanceTest = PagesStoreTest;

// Levels are typed one-based but stored zero-based, so level 3 lands in dpi_group2_value and makes
// dpi_index 2. A typed value is clamped to 100-12000 and then rounded down to a multiple of 50:
// 151 gives 150, 149 gives 100, and 12345 is clamped to 12000.
TEST_F(PerformanceTest, DpiValueIsClampedRoundedDownStoredAndMadeActive) {
    struct Case {
        int typed;
        int stored;
    };
    for (const Case c : {Case{99, 100}, Case{-5, 100}, Case{12345, 12000}, Case{1234, 1200},
                         Case{1200, 1200}, Case{149, 100}, Case{151, 150}}) {
        const PageResult result = SetDpiLevelValue(db_, 1, 3, c.typed);
        ASSERT_TRUE(result.ok) << c.typed;
        EXPECT_EQ(result.value, c.stored) << c.typed;
        EXPECT_EQ(Config(1, L"dpi_group2_value"), std::to_wstring(c.stored)) << c.typed;
        EXPECT_EQ(Config(1, L"dpi_index"), L"2");
        // Every accepted value, adjusted or not, queues exactly one DPI task.
        EXPECT_EQ(Codes(result), std::vector<int>{9});
    }
}

// Choice settings store an index or flag, not the typed number. Report rates 125, 250, 500 and
// 1000 Hz become 0 to 3, e-sports on and off become 2 and 1, and active level 4 becomes dpi_index
// 3. Lift-off, scroll and e-sports share task 11 with the sensor options.
TEST_F(PerformanceTest, AcceptedValuesAreStoredWithTheirTask) {
    struct Case {
        const char* what;
        std::function<PageResult(DeviceDataDB&)> apply;
        const wchar_t* key;
        const wchar_t* stored;
        int task;
    };
    const Case cases[] = {
        {"125 Hz", [](auto& db) { return SetReportRate(db, 1, 125); }, L"report_rate", L"0", 10},
        {"250 Hz", [](auto& db) { return SetReportRate(db, 1, 250); }, L"report_rate", L"1", 10},
        {"500 Hz", [](auto& db) { return SetReportRate(db, 1, 500); }, L"report_rate", L"2", 10},
        {"1000 Hz", [](auto& db) { return SetReportRate(db, 1, 1000); }, L"report_rate", L"3", 10},
        {"lift-off", [](auto& db) { return SetLiftOff(db, 1, 2); }, L"liftoff_height", L"2", 11},
        {"scroll", [](auto& db) { return SetScrollOption(db, 1, 2); }, L"scroll_flag", L"2", 11},
        {"e-sports on", [](auto& db) { return SetESports(db, 1, true); }, L"e-sports_flag", L"2",
         11},
        {"e-sports off", [](auto& db) { return SetESports(db, 1, false); }, L"e-sports_flag", L"1",
         11},
        {"debounce", [](auto& db) { return SetDebounce(db, 1, 7); }, L"button_respondtime", L"7",
         12},
        {"debounce max", [](auto& db) { return SetDebounce(db, 1, 20); }, L"button_respondtime",
         L"20", 12},
        {"active level", [](auto& db) { return SetActiveDpiLevel(db, 1, 4); }, L"dpi_index", L"3",
         9},
    };
    for (const Case& c : cases) {
        const PageResult result = c.apply(db_);
        ASSERT_TRUE(result.ok) << c.what;
        EXPECT_EQ(Config(1, c.key), c.stored) << c.what;
        EXPECT_EQ(Codes(result), std::vector<int>{c.task}) << c.what;
    }
}

// Each refusal must name the valid range in its message, report no store failure and queue no
// task. The snapshot taken before the loop shows that no call wrote anything. Level numbers are
// limited by the four levels in use, not the five possible, and sensor option 3 cannot be turned
// off at all.
TEST_F(PerformanceTest, RefusalsNameTheRangeAndStoreNothing) {
    struct Case {
        std::function<PageResult(DeviceDataDB&)> apply;
        const wchar_t* mentions;
    };
    const Case cases[] = {
        {[](auto& db) { return SetDpiLevelValue(db, 1, 5, 800); }, L"1-4"},  // 4 levels in use
        {[](auto& db) { return SetDpiLevelValue(db, 1, 0, 800); }, L"1-4"},
        {[](auto& db) { return SetActiveDpiLevel(db, 1, 5); }, L"1-4"},
        {[](auto& db) { return SetDpiLevelCount(db, 1, 0); }, L"1-5"},
        {[](auto& db) { return SetDpiLevelCount(db, 1, 6); }, L"1-5"},
        {[](auto& db) { return SetReportRate(db, 1, 300); }, L"125, 250, 500 or 1000"},
        {[](auto& db) { return SetLiftOff(db, 1, 3); }, L"1 or 2"},
        {[](auto& db) { return SetSensorOption(db, 1, 4, true); }, L"1-3"},
        {[](auto& db) { return SetSensorOption(db, 1, 3, false); }, L"always on"},
        {[](auto& db) { return SetScrollOption(db, 1, 0); }, L"1 or 2"},
        {[](auto& db) { return SetDebounce(db, 1, 21); }, L"0-20"},
        {[](auto& db) { return SetDebounce(db, 1, -1); }, L"0-20"},
        {[](auto& db) { return SetWakeupOption(db, 1, 3, true); }, L"1 or 2"},
        {[](auto& db) { return SetDebounce(db, 9, 5); }, L"1-5"},  // no profile 9
    };
    const std::string before = Snapshot();
    for (const Case& c : cases) {
        const PageResult result = c.apply(db_);
        EXPECT_FALSE(result.ok) << Quorl::WideToUtf8(c.mentions);
        EXPECT_FALSE(result.storeFailed);
        EXPECT_TRUE(result.tasks.empty());
        EXPECT_NE(result.message.find(c.mentions), std::wstring::npos)
            << Quorl::WideToUtf8(result.message);
    }
    EXPECT_EQ(Snapshot(), before);
}

// With level 5 (dpi_index 4) active, lowering the count from 5 to 3 moves the active level to the
// new last one, dpi_index 2, and queues one DPI task. Raising the count again leaves that index
// alone.
TEST_F(PerformanceTest, LevelCountPullsTheActiveLevelIntoRange) {
    ASSERT_TRUE(SetDpiLevelCount(db_, 1, 5).ok);
    ASSERT_TRUE(SetActiveDpiLevel(db_, 1, 5).ok);
    const PageResult result = SetDpiLevelCount(db_, 1, 3);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(Config(1, L"dpi_count"), L"3");
    EXPECT_EQ(Config(1, L"dpi_index"), L"2");
    EXPECT_EQ(Codes(result), std::vector<int>{9});

    ASSERT_TRUE(SetDpiLevelCount(db_, 1, 5).ok);
    EXPECT_EQ(Config(1, L"dpi_index"), L"2");  // a larger count keeps the level
}

// After the DPI reset, the five default values, a count of 4 and dpi_index 1 are back, whatever
// was stored before. The report-rate reset stores index 3, the 1000 Hz entry, and queues task 10.
TEST_F(PerformanceTest, DpiResetRestoresTheDefaults) {
    ASSERT_TRUE(SetDpiLevelCount(db_, 1, 2).ok);
    ASSERT_TRUE(SetDpiLevelValue(db_, 1, 1, 400).ok);
    const PageResult result = ResetDpi(db_, 1);
    ASSERT_TRUE(result.ok);
    const PerformanceValues v = ReadPerformanceValues(db_, 1);
    EXPECT_EQ(v.dpiValues, (std::array<int, 5>{1000, 1600, 3200, 5000, 12000}));
    EXPECT_EQ(v.dpiCount, 4);
    EXPECT_EQ(v.dpiIndex, 1);
    EXPECT_EQ(Codes(result), std::vector<int>{9});
    ASSERT_TRUE(SetReportRate(db_, 1, 125).ok);
    EXPECT_EQ(Codes(ResetReportRate(db_, 1)), std::vector<int>{10});
    EXPECT_EQ(Config(1, L"report_rate"), L"3");
}

TEST_F(PerformanceTest, OptionBitsFollowThePage) {
    // Default sensor_flag 53 shows options 1 and 3; turning 1 off stores only the third bit.
    PerformanceValues v = ReadPerformanceValues(db_, 1);
    EXPECT_EQ(v.sensorOptions, (std::array<bool, 3>{true, false, true}));
    PageResult result = SetSensorOption(db_, 1, 1, false);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(Config(1, L"sensor_flag"), L"16");
    EXPECT_EQ(Codes(result), std::vector<int>{11});
    // Turning option 2 on adds 8 to the stored 16, giving 24.
    ASSERT_TRUE(SetSensorOption(db_, 1, 2, true).ok);
    EXPECT_EQ(Config(1, L"sensor_flag"), L"24");

    // wakeup_mode 5 shows both options; option 1 (bit 4) off stores 1.
    ASSERT_TRUE(db_.SetConfigValue(1, L"wakeup_mode", L"5"));
    v = ReadPerformanceValues(db_, 1);
    EXPECT_EQ(v.wakeupOptions, (std::array<bool, 2>{true, true}));
    result = SetWakeupOption(db_, 1, 1, false);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(Config(1, L"wakeup_mode"), L"1");
    EXPECT_EQ(Codes(result), std::vector<int>{13});
}

// A setter aimed at a profile other than the active one writes only that profile's rows and queues
// nothing; profile 1 keeps its default 1000 for level 1.
TEST_F(PerformanceTest, AnotherProfileIsStoredButNotSent) {
    const PageResult result = SetDpiLevelValue(db_, 2, 1, 800);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(Config(2, L"dpi_group0_value"), L"800");
    EXPECT_EQ(Config(1, L"dpi_group0_value"), L"1000");
    EXPECT_TRUE(result.tasks.empty());
}

// The left-button lock starts on and exists only in the store: turning it off writes "0" and
// queues no task.
TEST_F(PerformanceTest, LeftButtonLockIsStoredWithoutATask) {
    EXPECT_TRUE(ReadPerformanceValues(db_, 1).leftButtonLocked);
    const PageResult result = SetLeftButtonLock(db_, 1, false);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.tasks.empty());
    EXPECT_EQ(Config(1, L"leftbtn_lock"), L"0");
}

// A closed store comes back with storeFailed set, which tells it apart from a refused input.
TEST_F(PerformanceTest, ClosedStoreIsAStoreFailure) {
    db_.CloseDeviceDatabase();
    const PageResult result = SetDebounce(db_, 1, 5);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.storeFailed);
}

}  // namespace
