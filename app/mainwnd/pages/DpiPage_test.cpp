// The DPI page in the main window on the headless platform, over a store of its own: what a
// typed value, the slider, the level count and the rate buttons store, and what the worker's
// reports show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/device/DeviceSessionView.h"
#include "app/dialogs/MessageBoxWatcher_test.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/mainwnd/DeviceMainDlg.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/MainWindowTestSupport.h"
#include "app/mainwnd/pages/DpiPage.h"
#include "app/runtime/DeviceRuntime.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/device/ColorButtonEx.h"
#include "quorl/device/DPISlider.h"
#include "tests/support/TempFolder.h"

using namespace Quorl;
using namespace MainWindow;

namespace {

constexpr UINT kApply = 121, kSlider = 120, kCount = 123, kReset = 114, kRateReset = 127;

UINT LevelId(int level) {
    return 114 + static_cast<UINT>(level);
}

class DpiPageTest : public HeadlessMainWindowTest {
protected:
    void SetUp() override {
        HeadlessMainWindowTest::SetUp();
        ASSERT_NE(window.GetDpiPage(), nullptr);  // as its tab opens it
    }
    MControl& Page() { return *window.GetControl(kDpiPageId); }
    ColorButtonEx& Level(int level) {
        return *static_cast<ColorButtonEx*>(Page().GetControl(LevelId(level)));
    }
    DPISlider& Slider() { return *static_cast<DPISlider*>(Page().GetControl(kSlider)); }
    MComboBox& Count() { return *static_cast<MComboBox*>(Page().GetControl(kCount)); }
    std::wstring Stored(const wchar_t* key) {
        std::wstring value;
        DeviceDataDB::Instance().GetConfigValue(window.CurrentProfile(), key, value);
        return value;
    }
    void Type(int level, const wchar_t* text) {
        window.OnMessage(LevelId(level), 2, 0, 0);
        Level(level).SetEditText(CString(text));
        window.OnMessage(LevelId(level), 29, 0, 0);
    }
    void ChooseCount(int count) {
        Count().SetCurSel(count - 1);
        window.OnMessage(kCount, 2, 0, 0);
    }
    // The checked level; -1 unless exactly one is checked.
    int CheckedLevel() {
        int checked = 0;
        for (int level = 1; level <= 5; ++level) {
            if (Level(level).GetCheck()) {
                checked = checked == 0 ? level : -1;
            }
        }
        return checked == 0 ? -1 : checked;
    }
};

TEST_F(DpiPageTest, ATypedValueIsShownClampedAndRoundedAndStoredOnlyByApply) {
    struct Case {
        const wchar_t* typed;
        int shown;
    };
    const Case cases[] = {{L"99", 100},    {L"0", 100},       {L"12345", 12000}, {L"1234", 1200},
                          {L"4475", 4450}, {L"12000", 12000}, {L"150", 150},     {L"3249", 3200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Quorl::WideToUtf8(c.typed));
        const std::wstring before = Stored(L"dpi_group2_value");
        Type(3, c.typed);
        EXPECT_EQ(Level(3).GetValue(), c.shown);
        EXPECT_EQ(Slider().GetProgress() * 50, c.shown);
        EXPECT_EQ(Stored(L"dpi_group2_value"), before);
        window.OnMessage(kApply, 2, 0, 0);
        EXPECT_EQ(Stored(L"dpi_group2_value"), std::to_wstring(c.shown));
        EXPECT_EQ(Stored(L"dpi_index"), L"2");
    }
}

TEST_F(DpiPageTest, TheSliderMovesTheCheckedLevelInStepsOf50) {
    window.OnMessage(LevelId(2), 2, 0, 0);
    EXPECT_EQ(window.GetDpiPage()->CurrentLevel(), 2);
    EXPECT_EQ(Slider().GetProgress() * 50, 1600);
    // One step of the wheel or the thumb, then the far ends.
    struct Case {
        int progress, shown;
    };
    for (const Case c : {Case{33, 1650}, Case{31, 1550}, Case{2, 100}, Case{240, 12000}}) {
        Slider().SetProgress(c.progress);
        window.OnMessage(kSlider, 8, static_cast<UINT>(c.progress), 0);
        EXPECT_EQ(Level(2).GetValue(), c.shown);
        EXPECT_EQ(Level(1).GetValue(), 1000) << "only the checked level moves";
    }
    EXPECT_EQ(Stored(L"dpi_group1_value"), L"1600");
    window.OnMessage(kApply, 2, 0, 0);
    EXPECT_EQ(Stored(L"dpi_group1_value"), L"12000");
    EXPECT_EQ(Stored(L"dpi_index"), L"1");
}

TEST_F(DpiPageTest, SelectingAnotherLevelDropsAnEditThatWasNotApplied) {
    Type(1, L"4000");
    EXPECT_EQ(Level(1).GetValue(), 4000);
    window.OnMessage(LevelId(3), 2, 0, 0);
    EXPECT_EQ(Level(1).GetValue(), 1000);
    EXPECT_EQ(Stored(L"dpi_group0_value"), L"1000");
    EXPECT_EQ(CheckedLevel(), 3);
    EXPECT_EQ(Slider().GetProgress() * 50, 3200);
}

TEST_F(DpiPageTest, TheLevelCountKeepsTheActiveLevelInsideAndEnablesTheLevelsInUse) {
    window.OnMessage(LevelId(4), 2, 0, 0);
    window.OnMessage(kApply, 2, 0, 0);
    ASSERT_EQ(Stored(L"dpi_index"), L"3");
    struct Case {
        int count;
        const wchar_t* index;
        int checked;
    };
    const Case cases[] = {{5, L"3", 4}, {2, L"1", 2}, {1, L"0", 1}, {3, L"0", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ChooseCount(c.count);
        EXPECT_EQ(Stored(L"dpi_count"), std::to_wstring(c.count));
        EXPECT_EQ(Stored(L"dpi_index"), c.index);
        EXPECT_EQ(window.GetDpiPage()->CurrentLevel(), c.checked);
        EXPECT_EQ(CheckedLevel(), c.checked);
        for (int level = 1; level <= 5; ++level) {
            EXPECT_EQ(Level(level).IsEnabled() != 0, level <= c.count) << level;
        }
    }
}

TEST_F(DpiPageTest, RateButtonsStoreTheirCodeAndCheckOnlyThemselves) {
    for (int code : {0, 2, 1, 3}) {
        SCOPED_TRACE(code);
        window.OnMessage(128 + static_cast<UINT>(code), 2, 0, 0);
        EXPECT_EQ(Stored(L"report_rate"), std::to_wstring(code));
        for (int i = 0; i < 4; ++i) {
            auto* b = static_cast<ColorButtonEx*>(Page().GetControl(128 + static_cast<UINT>(i)));
            EXPECT_EQ(b->GetCheck() != 0, i == code) << i;
        }
    }
}

TEST_F(DpiPageTest, TheWorkersReportsReachThePageOnlyOnTheUiThread) {
    DeviceSessionView& view = window;
    view.SetCurrentDpiLevel(3);
    view.CheckReportRateButton(1);
    EXPECT_EQ(window.GetDpiPage()->CurrentLevel(), 2);  // the stored default
    window.RunUiCalls();
    EXPECT_EQ(window.GetDpiPage()->CurrentLevel(), 4);
    EXPECT_EQ(CheckedLevel(), 4);
    EXPECT_EQ(Slider().GetProgress() * 50, 5000);
    EXPECT_TRUE(static_cast<ColorButtonEx*>(Page().GetControl(129))->GetCheck());

    // A read-back refills every level from the store.
    DeviceDataDB::Instance().SetConfigValue(window.CurrentProfile(), L"dpi_group0_value", L"2500");
    DeviceDataDB::Instance().SetConfigValue(window.CurrentProfile(), L"dpi_index", L"0");
    DeviceDataDB::Instance().SetConfigValue(window.CurrentProfile(), L"dpi_count", L"2");
    view.LoadPerformanceSettings();
    EXPECT_EQ(Level(1).GetValue(), 1000);
    window.RunUiCalls();
    EXPECT_EQ(Level(1).GetValue(), 2500);
    EXPECT_EQ(CheckedLevel(), 1);
    EXPECT_EQ(Count().GetCurData(), 2);
    EXPECT_FALSE(Level(3).IsEnabled());
}

// A change from the command line reaches the page at once, but not into an entry a person is
// typing in: that keeps its text and stays open on its level.
TEST_F(DpiPageTest, ARefreshFromTheStoreLeavesAnOpenEntryAsTyped) {
    window.OnMessage(LevelId(3), 2, 0, 0);
    Level(3).ShowEditor();
    ValueEditWnd* entry = Level(3).GetEditWindow();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->IsVisible());
    entry->SetText(CString(L"4321"));
    const int profile = window.CurrentProfile();
    DeviceDataDB::Instance().SetConfigValue(profile, L"dpi_group0_value", L"2500");
    DeviceDataDB::Instance().SetConfigValue(profile, L"dpi_group2_value", L"7000");
    DeviceDataDB::Instance().SetConfigValue(profile, L"dpi_index", L"0");
    window.RefreshPagesFromStore();
    EXPECT_EQ(Level(1).GetValue(), 1000) << "only on the UI thread";
    window.RunUiCalls();
    EXPECT_EQ(Level(1).GetValue(), 2500);
    EXPECT_TRUE(entry->IsVisible());
    EXPECT_EQ(std::wstring(entry->GetText().GetString()), L"4321");
    EXPECT_EQ(CheckedLevel(), 3);
    EXPECT_EQ(window.GetDpiPage()->CurrentLevel(), 3);

    // Without an open entry the page follows the store whole, the active level too.
    Level(3).HideEditor();
    window.RefreshPagesFromStore();
    window.RunUiCalls();
    EXPECT_EQ(Level(3).GetValue(), 7000);
    EXPECT_EQ(CheckedLevel(), 1);
}

// A value typed into a level that is not selected stays on that level: the level being edited
// changes only by a click. The mouse may hold a value off the steps of 50; typed again as it
// stands, it is kept, and Apply only makes its level active.
TEST_F(DpiPageTest, TypingNeitherSelectsNorRoundsAValueEqualToTheStoredOne) {
    const int profile = window.CurrentProfile();
    DeviceDataDB::Instance().SetConfigValue(profile, L"dpi_group2_value", L"1234");
    window.GetDpiPage()->Fill();
    ASSERT_EQ(window.GetDpiPage()->CurrentLevel(), 2);
    struct Case {
        const wchar_t* typed;
        int shown;
    };
    for (const Case c : {Case{L"1234", 1234}, Case{L"1237", 1200}, Case{L"1234", 1234}}) {
        SCOPED_TRACE(Quorl::WideToUtf8(c.typed));
        Level(3).SetEditText(CString(c.typed));
        window.OnMessage(LevelId(3), 29, 0, 0);
        EXPECT_EQ(Level(3).GetValue(), c.shown);
        EXPECT_EQ(window.GetDpiPage()->CurrentLevel(), 2);
        EXPECT_EQ(CheckedLevel(), 2);
        EXPECT_EQ(Slider().GetProgress() * 50, 1600) << "the slider shows the current level";
    }
    Type(3, L"1234");
    EXPECT_EQ(Level(3).GetValue(), 1234);
    window.OnMessage(kApply, 2, 0, 0);
    EXPECT_EQ(Stored(L"dpi_group2_value"), L"1234");
    EXPECT_EQ(Stored(L"dpi_index"), L"2");
}

// The mouse's DPI button while a level's entry is open: the entry ends, its unapplied value is
// dropped, and exactly one level is checked, the mouse's.
TEST_F(DpiPageTest, TheMousesLevelEndsAnOpenEntryAndIsTheOnlyOneChecked) {
    window.OnMessage(LevelId(1), 2, 0, 0);
    Level(1).ShowEditor();
    ValueEditWnd* entry = Level(1).GetEditWindow();
    ASSERT_NE(entry, nullptr);
    entry->SetText(CString(L"2345"));
    DeviceDataDB::Instance().SetConfigValue(window.CurrentProfile(), L"dpi_index", L"2");
    DeviceSessionView& view = window;
    view.SetCurrentDpiLevel(2);
    window.RunUiCalls();
    EXPECT_FALSE(entry->IsVisible());
    EXPECT_EQ(CheckedLevel(), 3);
    EXPECT_EQ(window.GetDpiPage()->CurrentLevel(), 3);
    EXPECT_EQ(Level(1).GetValue(), 1000);
    EXPECT_EQ(Slider().GetProgress() * 50, 3200);
    window.OnMessage(kApply, 2, 0, 0);
    EXPECT_EQ(Stored(L"dpi_index"), L"2");
    EXPECT_EQ(Stored(L"dpi_group0_value"), L"1000");
}

// A store that names a level beyond the count (damaged, or changed from the command line)
// leaves that level current: Apply on it stores nothing and says why, in either language.
TEST_F(DpiPageTest, ApplyOnALevelBeyondTheCountIsRefusedWithAMessage) {
    const int profile = window.CurrentProfile();
    DeviceDataDB::Instance().SetConfigValue(profile, L"dpi_count", L"2");
    DeviceDataDB::Instance().SetConfigValue(profile, L"dpi_index", L"3");
    window.GetDpiPage()->Fill();
    ASSERT_EQ(window.GetDpiPage()->CurrentLevel(), 4);
    MessageBoxWatcher boxes;
    for (int language : {kLanguageEnglish, kLanguageRussian}) {
        SetCurrentLanguageId(language);
        for (const wchar_t* typed : {L"5000", L"2200"}) {  // the stored value, and a new one
            SCOPED_TRACE(Quorl::WideToUtf8(typed));
            Level(4).SetEditText(CString(typed));
            boxes.Arm();
            window.OnMessage(kApply, 2, 0, 0);
            EXPECT_EQ(
                boxes.Seen(),
                (MessageBoxWatcher::Texts{{GetLangText(L"LAN", 251), GetLangText(L"LAN", 680)}}));
            EXPECT_EQ(Stored(L"dpi_group3_value"), L"5000");
            EXPECT_EQ(Stored(L"dpi_index"), L"3");
        }
    }
    SetCurrentLanguageId(kLanguageEnglish);
    // A level in use is applied without a word.
    window.OnMessage(LevelId(2), 2, 0, 0);
    boxes.Arm();
    window.OnMessage(kApply, 2, 0, 0);
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(Stored(L"dpi_index"), L"1");
}

// The page on its own, built into a spare container: the resets ask first, and what is
// stored is queued as the operations return it.
TEST_F(DpiPageTest, ResetsAskFirstThenStoreTheDefaultsAndQueueTheirTasks) {
    std::vector<int> queued;
    bool answer = false;
    DpiPage page({DeviceDataDB::Instance(), [] { return 1; },
                  [&](const std::vector<PageTask>& tasks) {
                      for (const PageTask& t : tasks) {
                          queued.push_back(t.code);
                      }
                  },
                  [&](int, int) { return answer; }},
                 [](int, int) { ADD_FAILURE() << "no refusal here"; });
    page.Build(*window.GetControl(kLightingPageId));
    page.OnNotify(117, 2, 0, 0);
    page.OnNotify(kApply, 2, 0, 0);
    page.OnNotify(128, 2, 0, 0);
    ASSERT_EQ(queued, (std::vector<int>{9, 10}));
    queued.clear();

    page.OnNotify(kReset, 2, 0, 0);
    page.OnNotify(kRateReset, 2, 0, 0);
    EXPECT_TRUE(queued.empty());
    EXPECT_EQ(Stored(L"dpi_index"), L"2");
    EXPECT_EQ(Stored(L"report_rate"), L"0");

    answer = true;
    ChooseCount(2);
    queued.clear();
    page.OnNotify(kReset, 2, 0, 0);
    page.OnNotify(kRateReset, 2, 0, 0);
    EXPECT_EQ(queued, (std::vector<int>{9, 10}));
    EXPECT_EQ(Stored(L"dpi_count"), L"4");
    EXPECT_EQ(Stored(L"dpi_index"), L"1");
    EXPECT_EQ(Stored(L"dpi_group4_value"), L"12000");
    EXPECT_EQ(Stored(L"report_rate"), L"3");
    EXPECT_EQ(page.CurrentLevel(), 2);
}

}  // namespace
