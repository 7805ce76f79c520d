/*
 * Tests the DPI level control and the keyboard tip through a headless host window. Each case
 * drives real presses, key strokes or typing, then checks the stored value, the focus order, the
 * notifications and the in-place editor. The keyboard tip cases build their own host and check the
 * tip's placement, its repaint count, its hide timer and what assistive technology reads from it.
 */
#include "quorl/device/DPIControl.h"

#include <gtest/gtest.h>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/device/CKeyboardTips.h"
#include "quorl/platform/HeadlessEdit.h"
#include "quorl/platform/VirtualKeys.h"

namespace Quorl {
namespace {

// Two levels of one group: (10, 100)-(210, 140) and (10, 160)-(210, 200). In the first the
// check box is (10, 110)-(35, 135), minus (40, 112)-(60, 132), plus (160, 112)-(180, 132) and
// the value (65, 110)-(150, 135).
class DPIControlTest : public Testing::ControlSkinTest {
protected:
    // Creation can post notifications, so the note log is cleared to make every later count start
    // at zero.
    void SetUp() override {
        ControlSkinTest::SetUp();
        first = Add<DPIControl>(700u, CRect(10, 100, 210, 140), TRUE);
        second = Add<DPIControl>(701u, CRect(10, 160, 210, 200), TRUE);
        host->notes.clear();
    }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    // Keeps only NOTIFY_CLICKED notes from one control id, in the order they arrived, and returns
    // their lParam values; the result is empty when there are none.
    std::vector<LONG> ClicksOf(UINT id) const {
        std::vector<LONG> out;
        for (const auto& n : Notes(NOTIFY_CLICKED)) {
            if (n.id == id) {
                out.push_back(n.lParam);
            }
        }
        return out;
    }
    DPIControl* first = nullptr;
    DPIControl* second = nullptr;
};

TEST_F(DPIControlTest, PlusAndMinusStepBy50WithinTheRange) {
    struct Step {
        int start;
        int x;  // plus 170, minus 50
        int value;
    };
    // Each step is pressed once at y 122, inside the minus and plus buttons' rows (112 to 132).
    // 18990 + 50 = 19040 is cut to 19000, and 60 − 50 = 10 is raised to 50; at either limit a
    // press leaves the value as it is.
    const Step steps[] = {{500, 170, 550}, {18990, 170, 19000}, {19000, 170, 19000},
                          {500, 50, 450},  {60, 50, 50},        {50, 50, 50}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.start);
        first->SetDPIValue(s.start);
        Click(s.x, 122);
        EXPECT_EQ(first->GetDPIValue(), s.value);
    }
    // Unchecked: the steps tell nobody.
    EXPECT_TRUE(ClicksOf(700).empty());
}

// Tab reaches a level, then its check box and steps; Space on a step presses it.
TEST_F(DPIControlTest, TabReachesTheLevelThenItsCheckBoxAndStepsWhichSpacePresses) {
    // Presses and releases the key, then drains the host so the focus change has finished before
    // it is read.
    auto key = [&](int vk) {
        host->platform->InjectKey(host->hwnd, vk, true);
        host->platform->InjectKey(host->hwnd, vk, false);
        host->Drain();
    };
    std::vector<MControl*> order;
    // Five Tabs in a row: the first level, its check box, minus, plus, and then the second level.
    for (int i = 0; i < 5; ++i) {
        key(VK_TAB);
        order.push_back(host->manager.GetFocusControl());
    }
    MControl* minus = first->GetControl(DPIControl::kMinusId);
    MControl* plus = first->GetControl(DPIControl::kPlusId);
    EXPECT_EQ(order, (std::vector<MControl*>{first, first->GetControl(DPIControl::kCheckId), minus,
                                             plus, second}));

    first->SetDPIValue(500);
    // The pairs run in order, so each expected value depends on the one before it: 500 − 50 = 450,
    // then 450 + 50 = 500.
    for (auto [step, value] : {std::pair{minus, 450}, {plus, 500}}) {
        host->manager.SetFocusControl(step);
        key(VK_SPACE);
        EXPECT_EQ(first->GetDPIValue(), value);
    }
}

TEST_F(DPIControlTest, ACheckedLevelSteppedIsSelectedInItsGroupAndNotifies) {
    // The second level is selected first, so the test can see the selection move over to the first
    // level.
    second->SetCheckStateEx(TRUE);
    Click(20, 122);  // the check box: forwarded with lParam 1
    EXPECT_TRUE(first->GetCheck());
    EXPECT_EQ(ClicksOf(700), std::vector<LONG>{1});
    host->notes.clear();
    // A step on a checked level is forwarded with lParam 3, and it takes the group's selection
    // from the second level.
    Click(170, 122);
    EXPECT_EQ(ClicksOf(700), std::vector<LONG>{3});
    EXPECT_TRUE(first->GetCheckState());
    EXPECT_FALSE(second->GetCheckState());
}

TEST_F(DPIControlTest, TheValueIsTypedInPlaceAndKeptInTheRange) {
    struct Case {
        const wchar_t* typed;
        int value;
    };
    // 99999 is cut to 19000 and 7 is raised to 50. Empty text leaves the value as it was, so that
    // case first sets 12345 itself, because the case before it left 50.
    const Case cases[] = {{L"12345", 12345}, {L"99999", 19000}, {L"7", 50}, {L"", 12345}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        if (std::wstring(c.typed).empty()) {
            first->SetDPIValue(12345);
        }
        host->notes.clear();
        // A press on the value's rectangle (65 to 150) shows the editor and sends exactly one
        // NOTIFY_EDITBEGIN.
        Click(100, 122);
        ASSERT_NE(first->GetEditWindow(), nullptr);
        auto* edit = static_cast<HeadlessEdit*>(first->GetEditWindow()->GetNativeEdit());
        EXPECT_TRUE(edit->IsVisible());
        EXPECT_EQ(Notes(NOTIFY_EDITBEGIN).size(), 1u);
        EXPECT_EQ(edit->TextColour(), RGB(216, 59, 48));
        EXPECT_EQ(edit->BackgroundColour(), RGB(58, 58, 57));
        // Selects everything, so the typed characters replace the old number instead of being
        // added to it.
        edit->SetSelection(0, -1);
        for (const wchar_t* ch = c.typed; *ch; ++ch) {
            edit->Type(std::wstring(1, *ch));
        }
        // Moving the focus to the other level hides the editor and commits what was typed.
        Click(100, 182);  // the other level takes the focus
        EXPECT_FALSE(edit->IsVisible());
        EXPECT_EQ(first->GetDPIValue(), c.value);
        second->HideEditor();
    }
}

TEST_F(DPIControlTest, TheFactoryBuildsItInAContainer) {
    auto* panel = Add<DPIControl>(702u, CRect(10, 220, 210, 260), TRUE);
    // Builds a child by class name through the panel's factory, and checks that the result reports
    // itself as a DPIControl.
    MControl* made = panel->CreateControl(L"DPIControl", 703, CRect(220, 220, 390, 260), L"", 1, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsClass(L"DPIControl"));
}

TEST(KeyboardTipsTest, TheTipSitsAboveItsPointAndChangesOnlyWithNewTexts) {
    Testing::HostWindow host(CRect(0, 0, 400, 300));
    CKeyboardTips tip;
    ASSERT_NE(tip.Create(host.hwnd), nullptr);
    EXPECT_EQ(tip.GetWindowTextW(), L"KeyboardTip Window");
    tip.SetAirBladderMsg(L"Macro", L"Ctrl", L"+ C", POINT{300, 300});
    // The 190 × 100 tip is centred on x 300 (205 to 395), and its bottom edge lies on the point's
    // y of 300.
    EXPECT_EQ(tip.GetPlacement(), CRect(205, 200, 395, 300));
    EXPECT_EQ(tip.GetWindowRect(), CRect(205, 200, 395, 300));
    // The repaint count rises only when a text changes: the identical call keeps it at 1, and a
    // new third line raises it to 2.
    EXPECT_EQ(tip.GetRepaintCount(), 1);
    tip.SetAirBladderMsg(L"Macro", L"Ctrl", L"+ C", POINT{300, 300});
    EXPECT_EQ(tip.GetRepaintCount(), 1);
    tip.SetAirBladderMsg(L"Macro", L"Ctrl", L"+ V", POINT{300, 300});
    EXPECT_EQ(tip.GetRepaintCount(), 2);
    tip.SetAirBladderMsg(L"", L"", L"", POINT{10, 10});  // stored, not moved
    EXPECT_EQ(tip.GetWindowRect(), CRect(205, 200, 395, 300));
    // Timer 10 hides it.
    tip.ShowWindow(SW_SHOWNA);
    EXPECT_TRUE(tip.IsWindowVisible());
    // The hide timer's id is delivered straight to the window procedure, without waiting for the
    // timer to fire.
    tip.OnWindowMessage(WM_TIMER, CKeyboardTips::kHideTimer, 0);
    EXPECT_FALSE(tip.IsWindowVisible());
}

TEST(KeyboardTipsTest, AssistiveTechnologyReadsTheTipAsAnAlertWithItsLines) {
    Testing::HostWindow host(CRect(0, 0, 400, 300));
    CKeyboardTips tip;
    ASSERT_NE(tip.Create(host.hwnd), nullptr);
    // The third line is empty, so only "Ctrl" should appear as a child.
    tip.SetAirBladderMsg(L"Macro", L"Ctrl", L"", POINT{300, 300});
    const auto tree = host.platform->DescribeAccessible(tip.GetSafeHwnd());
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(tree->info.role, AccessibleRole::Alert);
    EXPECT_EQ(tree->info.name, L"Macro");
    ASSERT_EQ(tree->children.size(), 1u) << "an empty line is left out";
    EXPECT_EQ(tree->children[0].info.role, AccessibleRole::Label);
    EXPECT_EQ(tree->children[0].info.name, L"Ctrl");
}

}  // namespace
}  // namespace Quorl
