#include "quorl/controls/edit/MSpinButton.h"

#include "quorl/controls/button/CImageButton.h"
#include "quorl/controls/edit/EditTestSupport.h"
#include "quorl/core/ControlNotify.h"
#include "quorl/platform/VirtualKeys.h"

namespace Quorl::Testing {
namespace {

class MSpinButtonTest : public EditTest {
protected:
    void Key(int vk) {
        host->platform->InjectKey(host->hwnd, vk, true);
        host->platform->InjectKey(host->hwnd, vk, false);
        host->Drain();
    }
};

TEST_F(MSpinButtonTest, KeysAndButtonsStepTypeAndWrap) {
    auto* s = Add<MSpinButton>(7, CRect(20, 20, 100, 44), TRUE, TRUE);
    ASSERT_NE(s->GetControl(MSpinButton::kUpId), nullptr);
    EXPECT_EQ(s->GetControl(MSpinButton::kUpId)->GetRect(), CRect(86, 22, 96, 32));
    EXPECT_EQ(s->GetControl(MSpinButton::kDownId)->GetRect(), CRect(86, 32, 96, 42));
    Key('5');
    EXPECT_EQ(s->GetCurValue(), 0) << "keys reach it only while it has the focus";
    Click(CPoint(40, 32));
    ASSERT_TRUE(s->IsFocused());

    struct Case {
        int key;
        int expected;
    };
    s->SetCurValue(100);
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
    Key('7');
    Key('8');
    EXPECT_EQ(s->GetCurValue(), 8);

    s->SetCurValue(100);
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
