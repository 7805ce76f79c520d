// The drop-down's rows on their own: hover, press and release, the wheel and scrolling.
#include <gtest/gtest.h>

#include "quorl/controls/combo/ComboTestSupport.h"
#include "quorl/controls/container/CScrollVertical.h"

namespace Quorl {
namespace {

class ComboListTest : public Testing::ControlSkinTest {
protected:
    // A list with id 88 at (10, 10, 150, 100), 90 pixels tall; row i reads "Row i" and carries
    // data i.
    CComboBoxList* MakeList(int items) {
        auto* list = Add<CComboBoxList>(88u, CRect(10, 10, 150, 100), TRUE, TRUE);
        for (int i = 0; i < items; ++i) {
            list->AddItem((L"Row " + std::to_wstring(i)).c_str(), i, L"", Color(0));
        }
        return list;
    }
};

TEST_F(ComboListTest, HoverPressAndReleaseReportTheRow) {
    CComboBoxList* list = MakeList(3);
    // 45 pixels down falls in row 1 (30 to 59), which is filled with the default hover colour; the
    // pixel checked lies 31 pixels down.
    MoveTo(50, 10 + 45);
    EXPECT_EQ(list->GetHoverRow(), 1);
    EXPECT_EQ(PixelAt(20, 10 + 31), 0xFF3F556Du);
    MoveTo(50, 10 + 95);  // below the rows
    EXPECT_EQ(list->GetHoverRow(), -1);
    // The press already marks row 2 (75 pixels down) as selected, and the release on that row
    // sends the click.
    Press(50, 10 + 75);
    EXPECT_EQ(list->GetSelectedRow(), 2);
    Release(50, 10 + 75);
    const auto clicks = Notes(NOTIFY_CLICKED);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].id, 88u);
    EXPECT_EQ(clicks[0].wParam, 2u);
    EXPECT_EQ(clicks[0].lParam, CComboBoxList::kClickSource);
    // A press that slides off its row chooses nothing.
    Press(50, 10 + 15);
    Release(50, 10 + 45);
    EXPECT_EQ(Notes(NOTIFY_CLICKED).size(), 1u);
    EXPECT_EQ(list->GetListHeight(), 90);
}

TEST_F(ComboListTest, TheWheelScrollsSixStepsWhenTheRowsOverflow) {
    // 20 rows need 600 pixels against the 90 shown, so the bar appears.
    CComboBoxList* list = MakeList(20);
    ASSERT_TRUE(list->GetScrollVertical()->IsShown());
    Wheel(50, 50, -120);  // towards the user
    EXPECT_EQ(list->GetScrollVertical()->GetScrollCurrentPos(), 60);
    // 510 hidden pixels × 60 / 600: the content moved up by 51 pixels.
    EXPECT_EQ(list->RowRect(1).top, 10 + 30 - 51);
    // 2 pixels into the list plus the 51 scrolled away is 53 pixels into the rows, which is row 1.
    MoveTo(50, 12);
    EXPECT_EQ(list->GetHoverRow(), 1);
    // Three notches back would reach -120 but stop at 0. Twenty forward stop at 600, showing the
    // last row, 19.
    for (int i = 0; i < 3; ++i) {
        Wheel(50, 50, 120);
    }
    EXPECT_EQ(list->GetScrollVertical()->GetScrollCurrentPos(), 0);
    for (int i = 0; i < 20; ++i) {
        Wheel(50, 50, -120);
    }
    EXPECT_EQ(list->GetScrollVertical()->GetScrollCurrentPos(), 600);
    EXPECT_EQ(list->GetLastVisibleRow(), -1 + 0 + 20);

    CComboBoxList* fits = MakeList(0);
    fits->AddItem(L"only", 0, L"", Color(0));
    // One row fits, so the wheel is not taken.
    EXPECT_FALSE(fits->OnControlScroll(1, 1, CPoint(50, 50)));
}

TEST_F(ComboListTest, ClearingTheRowsForgetsHoverAndSelection) {
    CComboBoxList* list = MakeList(3);
    MoveTo(50, 20);
    // Row 0 is hovered, pressed and selected before the rows are cleared.
    Press(50, 20);
    list->DelAllItems();
    EXPECT_EQ(list->GetHoverRow(), -1);
    EXPECT_EQ(list->GetSelectedRow(), -1);
    Release(50, 20);
    EXPECT_TRUE(Notes(NOTIFY_CLICKED).empty());
    EXPECT_FALSE(list->MoveHover(1));
    list->SetSelectedRow(5);
    EXPECT_EQ(list->GetSelectedRow(), -1);
}

}  // namespace
}  // namespace Quorl
