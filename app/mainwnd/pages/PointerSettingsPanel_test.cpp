// The pointer settings on the performance page, headless, over settings of the test's own:
// what is shown for what the desktop holds, what each control writes, typed wheel lines kept
// in range, and the window reading them again when it comes forward on that page.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/lang/LangText.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/MainWindowTestSupport.h"
#include "app/mainwnd/pages/PointerSettingsPanel.h"
#include "app/settings/PointerSettings.h"
#include "quorl/controls/button/CCheckButton.h"
#include "quorl/controls/edit/NumberEdit2.h"
#include "quorl/controls/slider/MSlider.h"
#include "quorl/controls/tab/MTabCtrl.h"
#include "quorl/core/MControlFont.h"
#include "quorl/paint/FocusTraversal.h"
#include "tests/support/TempFolder.h"

using namespace Quorl;
using namespace MainWindow;

namespace {

constexpr UINT kSpeed = 242, kSpeedValue = 245, kPrecision = 246, kWheelLines = 251;
constexpr UINT kSpeedEnds = 243, kWheelSlider = 248, kWheelSliderLabel = 249;
constexpr UINT kWheelSliderValue = 250;
constexpr UINT kByScreen = 252, kByLines = 253, kDoubleClick = 255, kDoubleClickTime = 258;

// The desktop as a map; every write is counted.
class FakePointer : public PointerSettings {
public:
    int Get(PointerKey key) override {
        const auto found = values.find(key);
        return found == values.end() ? PointerDefault(key) : found->second;
    }
    bool Set(PointerKey key, int value) override {
        values[key] = value;
        ++writes;
        return true;
    }
    std::map<PointerKey, int> values;
    int writes = 0;
};

class PointerSettingsPanelTest : public HeadlessMainWindowTest {
protected:
    void SetUp() override {
        HeadlessMainWindowTest::SetUp();
        panel_.Build(Own());
        panel_.Layout(window.GetClientRect(), 1.0f);
    }
    MControl& Own() { return *window.GetControl(kMacroPageId); }
    template <class T>
    T& At(UINT id) {
        return *static_cast<T*>(Own().GetControl(id));
    }
    std::wstring Title(UINT id) { return At<MControlFont>(id).GetTitle().GetString(); }
    void Notify(UINT id, UINT code = 2) { panel_.OnNotify(id, code, 0, 0); }
    void TypeLines(const wchar_t* text, UINT code = 29) {
        At<NumberEdit2>(kWheelLines).SetTitle(text);
        Notify(kWheelLines, code);
    }

    FakePointer desktop_;
    PointerSettingsPanel panel_{desktop_};
};

// Tab reads the three columns one after the other, though their rows line up across them.
TEST_F(PointerSettingsPanelTest, TabReadsColumnByColumn) {
    Own().SetVisible(TRUE);
    MControl* own = &Own();
    std::recursive_mutex lock;
    std::vector<UINT> order;
    for (MControl* c : FocusTraversal::Order(lock, {own})) {
        order.push_back(c->GetControlID());
    }
    constexpr UINT kHelp = 241;
    EXPECT_EQ(order, (std::vector<UINT>{kHelp, kSpeed, kPrecision, kByLines, kWheelLines, kByScreen,
                                        kWheelSlider, kDoubleClick}));
}

TEST_F(PointerSettingsPanelTest, ShowsWhatTheDesktopHolds) {
    struct Case {
        int speed, precision, lines, doubleClick;
        int speedPosition;
        bool byLines;
        const wchar_t* field;
        int doubleClickPosition;
        const wchar_t* time;
    };
    const Case cases[] = {
        {7, 1, 5, 410, 6, true, L"5", 7, L"410 ms"},
        {1, 0, kWheelOneScreen, 900, 0, false, L"0", 0, L"900 ms"},
        {20, 1, 20, 200, 19, true, L"20", 10, L"200 ms"},
        // A time off the table puts the slider at its start and says the time.
        {10, 0, 1, 500, 9, true, L"1", 0, L"500 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        desktop_.values = {{PointerKey::kSpeed, c.speed},
                           {PointerKey::kEnhancedPrecision, c.precision},
                           {PointerKey::kWheelLines, c.lines},
                           {PointerKey::kDoubleClickTime, c.doubleClick}};
        panel_.Load();
        EXPECT_EQ(At<MSlider>(kSpeed).GetProgress(), c.speedPosition);
        EXPECT_EQ(Title(kSpeedValue), std::to_wstring(c.speed));
        EXPECT_EQ(At<CCheckButton>(kPrecision).GetCheck() != 0, c.precision == 1);
        EXPECT_EQ(At<CCheckButton>(kByLines).GetCheck() != 0, c.byLines);
        EXPECT_EQ(At<CCheckButton>(kByScreen).GetCheck() != 0, !c.byLines);
        EXPECT_EQ(Title(kWheelLines), c.field);
        EXPECT_EQ(At<NumberEdit2>(kWheelLines).IsEnabled() != 0, c.byLines);
        EXPECT_EQ(At<MSlider>(kDoubleClick).GetProgress(), c.doubleClickPosition);
        EXPECT_EQ(Title(kDoubleClickTime), c.time);
    }
    EXPECT_EQ(desktop_.writes, 0) << "showing writes nothing";
}

TEST_F(PointerSettingsPanelTest, EachControlWritesItsSetting) {
    // A dragged thumb shows its speed and is written on release; a wheel step at once.
    for (UINT slider : {kSpeed, kDoubleClick}) {
        SCOPED_TRACE(slider);
        MSlider& s = At<MSlider>(slider);
        // Pressed at the track's start, the thumb jumps under the pointer and is dragged.
        const CRect track = s.GetTrackRect();
        s.OnControlLButtonDown(0, CPoint(track.left, track.top + 1));
        ASSERT_TRUE(s.IsDragging());
        s.SetProgress(slider == kSpeed ? 14 : 3);
        Notify(slider, 8);
        EXPECT_EQ(desktop_.writes, 0);
        s.OnControlLButtonUp(0, CPoint(track.left, track.top + 1));
        Notify(slider);
        EXPECT_EQ(desktop_.writes, 1);
        desktop_.writes = 0;
        s.SetProgress(slider == kSpeed ? 15 : 4);
        Notify(slider, 8);
        EXPECT_EQ(desktop_.writes, 1);
        desktop_.writes = 0;
    }
    EXPECT_EQ(desktop_.values[PointerKey::kSpeed], 16);
    EXPECT_EQ(Title(kSpeedValue), L"16");
    EXPECT_EQ(desktop_.values[PointerKey::kDoubleClickTime], DoubleClickStepTime(4));
    EXPECT_EQ(Title(kDoubleClickTime), L"620 ms");

    At<CCheckButton>(kPrecision).SetCheck(FALSE);
    Notify(kPrecision);
    EXPECT_EQ(desktop_.values[PointerKey::kEnhancedPrecision], 0);

    At<CCheckButton>(kByScreen).SetCheck(TRUE);
    Notify(kByScreen);
    EXPECT_EQ(desktop_.values[PointerKey::kWheelLines], kWheelOneScreen);
    EXPECT_EQ(Title(kWheelLines), L"0");
    EXPECT_FALSE(At<NumberEdit2>(kWheelLines).IsEnabled());
    At<CCheckButton>(kByLines).SetCheck(TRUE);
    Notify(kByLines);
    EXPECT_EQ(desktop_.values[PointerKey::kWheelLines], 3);
    EXPECT_EQ(Title(kWheelLines), L"3");
    EXPECT_TRUE(At<NumberEdit2>(kWheelLines).IsEnabled());

    for (int step = 0; step < kDoubleClickSteps; ++step) {
        At<MSlider>(kDoubleClick).SetProgress(step);
        Notify(kDoubleClick);
        EXPECT_EQ(desktop_.values[PointerKey::kDoubleClickTime], DoubleClickStepTime(step));
        EXPECT_EQ(Title(kDoubleClickTime), std::to_wstring(DoubleClickStepTime(step)) + L" ms");
    }
}

TEST_F(PointerSettingsPanelTest, TypedWheelLinesAreKeptBetweenOneAndTwenty) {
    const struct {
        const wchar_t* typed;
        int kept;
    } cases[] = {{L"7", 7}, {L"25", 20}, {L"0", 1}, {L"-4", 1}, {L"x", 1}, {L"", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Quorl::WideToUtf8(c.typed));
        TypeLines(c.typed);
        EXPECT_EQ(desktop_.values[PointerKey::kWheelLines], c.kept);
        EXPECT_EQ(Title(kWheelLines), std::to_wstring(c.kept));
    }
    // A step button applies too; starting to type does not.
    TypeLines(L"9", 2);
    EXPECT_EQ(desktop_.values[PointerKey::kWheelLines], 9);
    const int writes = desktop_.writes;
    TypeLines(L"4", 30);
    EXPECT_EQ(desktop_.writes, writes);
    // One screen at a time: the disabled field is not the wheel's setting.
    At<CCheckButton>(kByScreen).SetCheck(TRUE);
    Notify(kByScreen);
    TypeLines(L"0");
    EXPECT_EQ(desktop_.values[PointerKey::kWheelLines], kWheelOneScreen);
}

// The slider form of the wheel lines is shown and works like the field: its value is the
// minimum + position, kept to 1-20, written on release, and it follows the field.
TEST_F(PointerSettingsPanelTest, TheWheelSliderShowsAndWritesTheLines) {
    MSlider& slider = At<MSlider>(kWheelSlider);
    for (UINT id : {kWheelSlider, kWheelSliderLabel, kWheelSliderValue}) {
        EXPECT_TRUE(At<MControl>(id).IsVisible()) << id;
        EXPECT_FALSE(At<MControl>(id).GetRect().IsRectEmpty()) << id;
    }
    EXPECT_EQ(Title(kWheelSliderLabel), L"1");
    EXPECT_EQ(slider.GetMinProgress(), 0);
    EXPECT_EQ(slider.GetMaxProgress(), 11);

    // What the desktop holds: the slider stops at its end; one screen disables it.
    const struct {
        int lines, position;
        const wchar_t* value;
    } shown[] = {{5, 5, L"5"}, {1, 1, L"1"}, {11, 11, L"11"}, {20, 11, L"20"}};
    for (const auto& c : shown) {
        desktop_.values[PointerKey::kWheelLines] = c.lines;
        panel_.Load();
        EXPECT_EQ(slider.GetProgress(), c.position) << c.lines;
        EXPECT_EQ(Title(kWheelSliderValue), c.value) << c.lines;
        EXPECT_TRUE(slider.IsEnabled());
    }
    desktop_.values[PointerKey::kWheelLines] = kWheelOneScreen;
    panel_.Load();
    EXPECT_FALSE(slider.IsEnabled());
    slider.SetProgress(4);
    Notify(kWheelSlider);
    EXPECT_EQ(desktop_.values[PointerKey::kWheelLines], kWheelOneScreen);
    EXPECT_EQ(desktop_.writes, 0);

    At<CCheckButton>(kByLines).SetCheck(TRUE);
    Notify(kByLines);
    EXPECT_TRUE(slider.IsEnabled());
    EXPECT_EQ(slider.GetProgress(), 3);
    desktop_.writes = 0;

    // Dragged: the label follows, the release writes.
    const CRect track = slider.GetTrackRect();
    slider.OnControlLButtonDown(0, CPoint(track.left, track.top + 1));
    ASSERT_TRUE(slider.IsDragging());
    slider.SetProgress(8);
    Notify(kWheelSlider, 8);
    EXPECT_EQ(Title(kWheelSliderValue), L"8");
    EXPECT_EQ(desktop_.writes, 0);
    slider.OnControlLButtonUp(0, CPoint(track.left, track.top + 1));
    Notify(kWheelSlider);
    EXPECT_EQ(desktop_.values[PointerKey::kWheelLines], 8);
    EXPECT_EQ(Title(kWheelLines), L"8") << "the field follows the slider";
    // Position 0 is no number of lines: it is kept as one.
    slider.SetProgress(0);
    Notify(kWheelSlider);
    EXPECT_EQ(desktop_.values[PointerKey::kWheelLines], 1);
    EXPECT_EQ(slider.GetProgress(), 1);
    TypeLines(L"6");
    EXPECT_EQ(slider.GetProgress(), 6) << "the slider follows the field";
    EXPECT_EQ(Title(kWheelSliderValue), L"6");
}

// Both ends of the speed slider answer to one id and say slow and fast; no control is 244.
TEST_F(PointerSettingsPanelTest, TheSpeedSliderEndsShareOneId) {
    std::vector<std::wstring> ends;
    for (MControl* c : Own().GetControls()) {
        if (c->GetControlID() == kSpeedEnds) {
            ends.push_back(static_cast<MControlFont*>(c)->GetTitle().GetString());
            EXPECT_FALSE(c->GetRect().IsRectEmpty());
        }
    }
    EXPECT_EQ(ends,
              (std::vector<std::wstring>{GetLangText(L"LAN", 532), GetLangText(L"LAN", 533)}));
    EXPECT_EQ(Own().GetControl(244), nullptr);
}

// The window's own panel, over settings.ini for the wheel: its ids reach it, and it reads the
// desktop again when the window comes forward on the performance tab, and only there.
TEST_F(PointerSettingsPanelTest, TheWindowReadsThemAgainWhenActivatedOnTheirTab) {
    ASSERT_NE(window.GetPointerSettingsPanel(), nullptr);  // as its tab opens it
    MControl& shown = *window.GetControl(kPerformancePageId);
    auto lines = [&] {
        return std::wstring(
            static_cast<NumberEdit2*>(shown.GetControl(kWheelLines))->GetTitle().GetString());
    };
    static_cast<NumberEdit2*>(shown.GetControl(kWheelLines))->SetTitle(L"6");
    window.OnMessage(kWheelLines, 29, 0, 0);
    EXPECT_EQ(ReadFileText(folder_ / "config/Talvane/settings.ini").find("WheelScrollLines=6") !=
                  std::string::npos,
              true);
    // The slider's lines go to the same place.
    static_cast<MSlider*>(shown.GetControl(kWheelSlider))->SetProgress(9);
    window.OnMessage(kWheelSlider, 2, 0, 0);
    EXPECT_NE(ReadFileText(folder_ / "config/Talvane/settings.ini").find("WheelScrollLines=9"),
              std::string::npos);
    EXPECT_EQ(lines(), L"9");

    auto& tabs = *static_cast<MTabCtrl*>(window.GetControl(kTabStripId));
    WriteFileText(folder_ / "config/Talvane/settings.ini", "[Talvane]\nWheelScrollLines=11\n");
    window.OnNcActivate(TRUE);
    EXPECT_EQ(lines(), L"9") << "read on the home tab";
    tabs.SetSelectItem(5);
    window.OnMessage(kTabStripId, 1, 5, 0);
    ASSERT_EQ(window.CurrentTab(), kPerformanceTab);
    window.OnNcActivate(FALSE);
    EXPECT_EQ(lines(), L"9") << "read on deactivation";
    window.OnNcActivate(TRUE);
    EXPECT_EQ(lines(), L"11");
}

}  // namespace
