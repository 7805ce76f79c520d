// The performance page on the headless platform, over a store of its own: what each control
// stores and queues, the always-on sensor option, refused debounce input, and filling from the
// store through the window.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/device/DeviceSessionView.h"
#include "app/lang/LanguageId.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/MainWindowTestSupport.h"
#include "app/mainwnd/pages/PerformancePage.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/button/CCheckButton.h"
#include "quorl/controls/button/CRadioButton.h"
#include "quorl/controls/button/CSwitchButton.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/edit/NumberEdit.h"
#include "quorl/core/Utf8.h"

using namespace Quorl;
using namespace MainWindow;

namespace {

constexpr UINT kLiftOff1 = 214, kLiftOff2 = 215, kSensor1 = 219, kSensor2 = 220, kSensor3 = 221;
constexpr UINT kScroll1 = 224, kScroll2 = 225, kESports = 228, kDebounce = 231;
constexpr UINT kWakeMove = 235, kWakeButton = 236;

class PerformancePageTest : public HeadlessMainWindowTest {
protected:
    // The page on its own in a spare container, so the tasks it queues can be seen.
    void SetUp() override {
        HeadlessMainWindowTest::SetUp();
        page_.Build(*window.GetControl(kLightingPageId));
    }
    MControl& Own() { return *window.GetControl(kLightingPageId); }
    CCheckButton& Box(MControl& page, UINT id) {
        return *static_cast<CCheckButton*>(page.GetControl(id));
    }
    CSwitchButton& Switch(MControl& page) {
        return *static_cast<CSwitchButton*>(page.GetControl(kESports));
    }
    NumberEdit& Debounce(MControl& page) {
        return *static_cast<NumberEdit*>(page.GetControl(kDebounce));
    }
    std::wstring Stored(const wchar_t* key) {
        std::wstring value;
        DeviceDataDB::Instance().GetConfigValue(window.CurrentProfile(), key, value);
        return value;
    }
    void Store(const wchar_t* key, const wchar_t* value) {
        DeviceDataDB::Instance().SetConfigValue(window.CurrentProfile(), key, value);
    }
    // What a click leaves in the control before it notifies: a radio button checked, a box or
    // the switch to the value given.
    void Click(UINT id, bool on) {
        if (id == kESports) {
            Switch(Own()).SetCheck(on);
        } else {
            Box(Own(), id).SetCheck(on);
        }
        page_.OnNotify(id, 2, 0, 0);
    }
    void TypeDebounce(const wchar_t* text, UINT code = 29) {
        Debounce(Own()).SetTitle(text);
        page_.OnNotify(kDebounce, code, 0, 0);
    }
    std::vector<int> TakeQueued() { return std::exchange(queued_, {}); }

    std::vector<int> queued_;
    PerformancePage page_{{DeviceDataDB::Instance(), [] { return 1; },
                           [this](const std::vector<PageTask>& tasks) {
                               for (const PageTask& t : tasks) {
                                   queued_.push_back(t.code);
                               }
                           },
                           [](int, int) { return true; }}};
};

// "Sleep after": its label and the minutes with their unit in the interface's language. The
// mouse has no command for it: a choice stores and queues nothing.
TEST_F(PerformancePageTest, SleepAfterOffersItsMinutesInBothLanguagesAndStoresNothing) {
    auto& label = *static_cast<MControlFont*>(Own().GetControl(233));
    auto& box = *static_cast<MComboBox*>(Own().GetControl(237));
    EXPECT_EQ(std::wstring(label.GetTitle().GetString()), L"Sleep after");
    const int minutes[] = {1, 2, 3, 5, 10, 20, 30};
    ASSERT_EQ(box.GetItemCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(box.GetItemData(i), minutes[i]);
        EXPECT_EQ(std::wstring(box.GetItemText(i).GetString()),
                  std::to_wstring(minutes[i]) + L" min");
    }
    EXPECT_EQ(box.GetCurData(), 3);
    const std::wstring before = Stored(L"sleep_light");
    box.SetCurSel(5);
    page_.OnNotify(237, 2, 5, 0);
    EXPECT_TRUE(TakeQueued().empty());
    EXPECT_EQ(Stored(L"sleep_light"), before);
    EXPECT_EQ(box.GetCurData(), 20);

    SetCurrentLanguageId(kLanguageRussian);
    page_.ApplyTexts();
    EXPECT_EQ(std::wstring(label.GetTitle().GetString()), L"Переход в сон через");
    EXPECT_EQ(std::wstring(box.GetItemText(5).GetString()), L"20 мин");
    EXPECT_EQ(box.GetCurData(), 20);
    SetCurrentLanguageId(kLanguageEnglish);
}

TEST_F(PerformancePageTest, EachControlStoresItsValueAndQueuesItsTask) {
    // From the new profile's defaults: sensor_flag 53 (options 1 and 3), wakeup_mode 4.
    struct Case {
        UINT id;
        bool on;
        const wchar_t* key;
        const wchar_t* value;
        int task;
    };
    const Case cases[] = {
        {kLiftOff2, true, L"liftoff_height", L"2", 11},
        {kLiftOff1, true, L"liftoff_height", L"1", 11},
        {kSensor1, false, L"sensor_flag", L"16", 11},
        {kSensor2, true, L"sensor_flag", L"24", 11},
        {kSensor1, true, L"sensor_flag", L"28", 11},
        {kScroll2, true, L"scroll_flag", L"2", 11},
        {kScroll1, true, L"scroll_flag", L"1", 11},
        {kESports, true, L"e-sports_flag", L"2", 11},
        {kESports, false, L"e-sports_flag", L"1", 11},
        {kWakeButton, true, L"wakeup_mode", L"5", 13},
        {kWakeMove, false, L"wakeup_mode", L"1", 13},
        {kWakeMove, true, L"wakeup_mode", L"5", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.on ? " on" : " off"));
        Click(c.id, c.on);
        EXPECT_EQ(Stored(c.key), c.value);
        EXPECT_EQ(TakeQueued(), std::vector<int>{c.task});
    }
    TypeDebounce(L"7");
    EXPECT_EQ(Stored(L"button_respondtime"), L"7");
    // A step button has already changed the field when it notifies.
    TypeDebounce(L"8", 2);
    EXPECT_EQ(Stored(L"button_respondtime"), L"8");
    EXPECT_EQ(TakeQueued(), (std::vector<int>{12, 12}));
    // Starting to type changes nothing yet.
    page_.OnNotify(kDebounce, 30, 0, 0);
    EXPECT_TRUE(TakeQueued().empty());
}

TEST_F(PerformancePageTest, TheThirdSensorOptionStaysOnWhateverIsStoredOrClicked) {
    for (const wchar_t* stored : {L"0", L"4", L"53"}) {
        SCOPED_TRACE(WideToUtf8(stored));
        Store(L"sensor_flag", stored);
        page_.Fill();
        EXPECT_TRUE(Box(Own(), kSensor3).GetCheck());
        EXPECT_FALSE(Box(Own(), kSensor3).IsEnabled());
        EXPECT_EQ(Box(Own(), kSensor1).GetCheck() != 0, stored != std::wstring(L"0"));
    }
    // Were it clicked off all the same, the store keeps it and the box shows it on again.
    Box(Own(), kSensor3).SetControlCheck(FALSE);
    page_.OnNotify(kSensor3, 2, 0, 0);
    EXPECT_EQ(Stored(L"sensor_flag"), L"53");
    EXPECT_TRUE(TakeQueued().empty());
    EXPECT_TRUE(Box(Own(), kSensor3).GetCheck());
    // The others change without touching it; bits outside the three are not kept.
    Click(kSensor2, true);
    EXPECT_EQ(Stored(L"sensor_flag"), L"28");
}

TEST_F(PerformancePageTest, DebounceOutsideItsRangeIsRefusedAndTheStoredValueShown) {
    TypeDebounce(L"7");
    TakeQueued();
    for (const wchar_t* typed : {L"25", L"-3", L"21", L"", L"x1"}) {
        SCOPED_TRACE(WideToUtf8(typed));
        TypeDebounce(typed);
        EXPECT_EQ(Stored(L"button_respondtime"), L"7");
        EXPECT_EQ(std::wstring(Debounce(Own()).GetTitleEx().GetString()), L"7");
        EXPECT_TRUE(TakeQueued().empty());
    }
    for (const wchar_t* typed : {L"0", L"20"}) {
        TypeDebounce(typed);
        EXPECT_EQ(Stored(L"button_respondtime"), typed);
    }
}

// The window's own page: its ids reach it past the DPI page, and a read-back fills it.
TEST_F(PerformancePageTest, TheWindowRoutesItsIdsAndFillsItFromTheStore) {
    ASSERT_NE(window.GetPerformancePage(), nullptr);  // as its tab opens it
    MControl& shown = *window.GetControl(kPerformancePageId);
    Box(shown, kLiftOff2).SetCheck(TRUE);
    window.OnMessage(kLiftOff2, 2, 0, 0);
    EXPECT_EQ(Stored(L"liftoff_height"), L"2");
    Debounce(shown).SetTitle(L"3");
    window.OnMessage(kDebounce, 29, 0, 0);
    EXPECT_EQ(Stored(L"button_respondtime"), L"3");

    Store(L"liftoff_height", L"1");
    Store(L"sensor_flag", L"8");
    Store(L"scroll_flag", L"2");
    Store(L"e-sports_flag", L"2");
    Store(L"button_respondtime", L"15");
    Store(L"wakeup_mode", L"1");
    DeviceSessionView& view = window;
    view.LoadPerformanceSettings();
    EXPECT_TRUE(Box(shown, kLiftOff2).GetCheck()) << "not before the UI thread runs it";
    window.RunUiCalls();
    EXPECT_TRUE(Box(shown, kLiftOff1).GetCheck());
    EXPECT_FALSE(Box(shown, kLiftOff2).GetCheck());
    EXPECT_FALSE(Box(shown, kSensor1).GetCheck());
    EXPECT_TRUE(Box(shown, kSensor2).GetCheck());
    EXPECT_TRUE(Box(shown, kSensor3).GetCheck());
    EXPECT_FALSE(Box(shown, kScroll1).GetCheck());
    EXPECT_TRUE(Box(shown, kScroll2).GetCheck());
    EXPECT_TRUE(Switch(shown).GetCheck());
    EXPECT_EQ(std::wstring(Debounce(shown).GetTitleEx().GetString()), L"15");
    EXPECT_FALSE(Box(shown, kWakeMove).GetCheck());
    EXPECT_TRUE(Box(shown, kWakeButton).GetCheck());
}

}  // namespace
