/*
 * Drives MSpinButton through the test host with injected keys and clicks, checking its value,
 * button layout, notifications and the skin frame drawn for each state. A last test builds spin,
 * number and edit controls with empty or inverted rects and without their skin files, then checks
 * that they paint and still take input.
 */
#include "quorl/controls/edit/MSpinButton.h"

#include <filesystem>

#include "quorl/controls/edit/MEdit.h"
#include "quorl/controls/edit/MRichEdit.h"
#include "quorl/controls/edit/NumberEdit.h"

#include "quorl/controls/button/CImageButton.h"
#include "quorl/controls/edit/EditTestSupport.h"
#include "quorl/core/ControlNotify.h"
#include "quorl/platform/VirtualKeys.h"

namespace Quorl::Testing {
namespace {

class MSpinButtonTest : public EditTest {
protected:
    // Sends a press and then a release of one key, and drains the host so the control has handled
    // both before the caller checks anything.
    void Key(int vk) {
        host->platform->InjectKey(host->hwnd, vk, true);
        host->platform->InjectKey(host->hwnd, vk, false);
        host->Drain();
    }
};

TEST_F(MSpinButtonTest, KeysAndButtonsStepTypeAndWrap) {
    auto* s = Add<MSpinButton>(7, CRect(20, 20, 100, 44), TRUE, TRUE);
    ASSERT_NE(s->GetControl(MSpinButton::kUpId), nullptr);
    // For the rect 20,20,100,44 the middle is 32, so the up button spans 22 to 32 down the field
    // and the down button spans 32 to 42; both sit at 86 to 96 across.
    EXPECT_EQ(s->GetControl(MSpinButton::kUpId)->GetRect(), CRect(86, 22, 96, 32));
    EXPECT_EQ(s->GetControl(MSpinButton::kDownId)->GetRect(), CRect(86, 32, 96, 42));
    Key('5');
    EXPECT_EQ(s->GetCurValue(), 0) << "keys reach it only while it has the focus";
    // The key above left the value at its initial 0; a press inside the field now gives it the
    // focus.
    Click(CPoint(40, 32));
    ASSERT_TRUE(s->IsFocused());

    struct Case {
        int key;
        int expected;
    };
    s->SetCurValue(100);
    // Rows run in order, each starting from the value the row before left, in the range 1 to 100.
    // From 100, up wraps to 1 and down wraps back to 100. Backspace then takes 100 to 10, 1 and 0,
    // and the digits build 1 and then 12.
    const Case cases[] = {
        {VK_UP, 1},   {VK_DOWN, 100}, {VK_ADD, 1},    {VK_SUBTRACT, 100}, {VK_BACK, 10},
        {VK_BACK, 1}, {VK_BACK, 0},   {'1', 1},       {'2', 12},          {VK_NUMPAD0 + 3, 1},
        {'4', 14},    {VK_LEFT, 14},  {VK_RIGHT, 14},
    };
    for (const Case& c : cases) {
        Key(c.key);
        EXPECT_EQ(s->GetCurValue(), c.expected) << c.key;
    }
    // Typed digits form the number until it has more digits than the limit.
    s->SetLimitLength(2);
    s->SetCurValue(5);
    // From 5, the 7 makes 57. The 8 would make three digits against a limit of 2, so the value
    // starts over at 8.
    Key('7');
    Key('8');
    EXPECT_EQ(s->GetCurValue(), 8);

    s->SetCurValue(100);
    // Cleared so the codes checked below come from the two clicks alone.
    host->notes.clear();
    Click(s->GetControl(MSpinButton::kUpId)->GetRect().CenterPoint());
    EXPECT_EQ(s->GetCurValue(), 1);
    Click(s->GetControl(MSpinButton::kDownId)->GetRect().CenterPoint());
    EXPECT_EQ(s->GetCurValue(), 100);
    EXPECT_EQ(CodesOf(7), (std::vector<UINT>{NOTIFY_SPIN, NOTIFY_SPIN}));
    EXPECT_EQ(s->SetRange(5, 1), 0);
    EXPECT_EQ(s->GetMax(), 100);
}

}  // namespace
}  // namespace Quorl::Testing

namespace Quorl::Testing {
namespace {

TEST_F(MSpinButtonTest, EachStateShowsItsFrameAndTheFocusBar) {
    auto* s = Add<MSpinButton>(7, CRect(20, 20, 120, 44), TRUE, TRUE);
    ASSERT_TRUE(s->SetImage(L"img_edit.png", 4));
    s->UpdateControl(TRUE);
    // The pixel one in from the top-left corner shows the frame of the current state: normal,
    // hover, pressed, then disabled.
    const auto corner = [&] { return PixelAt(21, 21); };
    EXPECT_EQ(corner(), kEditFrames[0]);
    MoveTo(60, 22);
    EXPECT_EQ(corner(), kEditFrames[1]);
    Press(60, 22);
    EXPECT_EQ(corner(), kEditFrames[2]);
    // The focus bar lies behind the value, from 5 pixels in, 14 high around the middle.
    const ARGB bar = PixelAt(26, 26);
    EXPECT_NEAR(static_cast<int>((bar >> 16) & 0xFF), 0x33, 2);
    EXPECT_NEAR(static_cast<int>((bar >> 8) & 0xFF), 0x99, 2);
    EXPECT_NEAR(static_cast<int>(bar & 0xFF), 0xFF, 2);
    EXPECT_EQ(PixelAt(26, 24), kEditFrames[2]) << "above the bar";
    Release(60, 22);
    host->manager.SetFocusControl(nullptr);
    s->SetEnabled(FALSE);
    EXPECT_EQ(corner(), kEditFrames[3]);
}

TEST_F(MSpinButtonTest, EmptyRectsAndMissingSkinsDrawNothingAndStayUsable) {
    // Removed before the controls are added, so they initialise without these images.
    std::filesystem::remove(skins + "/img_spin_up.png");
    std::filesystem::remove(skins + "/img_btn_addvalue.png");
    auto* spin = Add<MSpinButton>(1, CRect(), TRUE, TRUE);
    auto* number = Add<NumberEdit>(2, CRect(), TRUE);
    auto* edit = Add<MEdit>(3, CRect(), L"", TRUE, TRUE);
    auto* rich = Add<MRichEdit>(4, CRect(30, 30, 10, 10), L"x", TRUE, TRUE);
    EXPECT_EQ(edit->SetImage(L"missing.png", 4), 0);
    EXPECT_EQ(PixelAt(5, 5), Paint().GetPixel(5, 5));
    edit->ShowEdit();
    number->ShowEdit();
    rich->ShowEdit();
    ASSERT_NE(Native(edit->GetEditWindow()), nullptr);
    Native(edit->GetEditWindow())->Type(L"still works");
    EXPECT_EQ(edit->GetEditText(), L"still works");
    // A control with an empty rect cannot be clicked, so the step notifications are sent to it
    // directly.
    spin->OnMessage(MSpinButton::kUpId, NOTIFY_CLICKED, 0, 0);
    EXPECT_EQ(spin->GetCurValue(), 1);
    number->OnMessage(NumberField::kUpId, NOTIFY_CLICKED, 0, 0);
    EXPECT_EQ(number->GetTitleEx(), L"1");
    EXPECT_EQ(rich->GetTextRect().Width(), 0);
    Paint();
}

}  // namespace
}  // namespace Quorl::Testing
