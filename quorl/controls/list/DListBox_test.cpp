// The profile list: selection, hover, scrolling, and renaming a row in place through the
// native edit (committed, cancelled, abandoned), with the edit's input cleaned.
#include <gtest/gtest.h>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/controls/container/CScrollVertical.h"
#include "quorl/controls/list/DListBox.h"
#include "quorl/platform/HeadlessEdit.h"
#include "quorl/platform/VirtualKeys.h"

namespace Quorl {
namespace {

// The list is 200 × 100 pixels. With font width 16 each row is 36 high, so two rows fit (72) and
// three overflow (108).
const CRect kListRect(20, 20, 220, 120);

class DListTest : public Testing::ControlSkinTest {
protected:
    DListBox* MakeList(std::initializer_list<const wchar_t*> rows) {
        auto* list = Add<DListBox>(31u, kListRect, TRUE);
        list->SetFontWidth(16);
        // Row data counts up from 1 in row order.
        LONG data = 1;
        for (const wchar_t* row : rows) {
            list->AddString(row, data++, 0);
        }
        return list;
    }
    CPoint RowPoint(DListBox* list, int row) {
        const CRect r = list->GetItemRect(row);
        return CPoint(r.left + 40, (r.top + r.bottom) / 2);
    }
    void RightPress(CPoint pt) {
        MoveTo(pt.x, pt.y);
        // Drain delivers the injected message before the test checks anything.
        host->platform->InjectButton(host->hwnd, WM_RBUTTONDOWN, POINT{pt.x, pt.y}, MK_RBUTTON);
        host->Drain();
    }
    void RightRelease(CPoint pt) {
        host->platform->InjectButton(host->hwnd, WM_RBUTTONUP, POINT{pt.x, pt.y});
        host->Drain();
    }
    HeadlessEdit* Editor(DListBox* list) {
        // Null until the list has made its editor; on the test platform the native edit is a
        // HeadlessEdit.
        return list->GetEditWindow()
                   ? dynamic_cast<HeadlessEdit*>(list->GetEditWindow()->GetNativeEdit())
                   : nullptr;
    }
    // Opens the editor over the row with a right press, as the profile dialog's user does.
    HeadlessEdit* OpenEditor(DListBox* list, int row) {
        const CPoint pt = RowPoint(list, row);
        RightPress(pt);
        RightRelease(pt);
        return Editor(list);
    }
    std::vector<Testing::HostWindow::Note> EditEnds() const { return Notes(NOTIFY_EDITEND); }
};

TEST_F(DListTest, ItemOperationsFollowTheirIndexRules) {
    DListBox* list = MakeList({});
    EXPECT_EQ(list->InsertString(0, L"x", 0, 0), -1);  // only -1 appends to an empty list
    EXPECT_EQ(list->AddString(L"b", 0), 0);
    // Inserting at 0 puts "a" first with data 7 and pushes "b" down to row 1.
    EXPECT_EQ(list->InsertString(0, L"a", 0, 7), 1);
    // An index equal to the count is refused, so inserting needs an existing row.
    EXPECT_EQ(list->InsertString(2, L"c", 0, 0), -1);
    EXPECT_EQ(list->AddString(L"c", 9, 0), 2);
    EXPECT_EQ(list->GetItemText(0), CString(L"a"));
    EXPECT_EQ(list->GetItemData(0), 7);
    EXPECT_EQ(list->GetItemData(1), 0);  // the short form gives data 0
    EXPECT_EQ(list->GetItemText(5), CString());
    EXPECT_EQ(list->GetItemData(-1), 0);
    EXPECT_FALSE(list->SetItemData(3, 1));
    EXPECT_TRUE(list->ModifyItemString(1, L"B"));
    EXPECT_FALSE(list->ModifyItemString(3, L"?"));
    EXPECT_EQ(list->GetItemText(1), CString(L"B"));

    EXPECT_FALSE(list->SetCurSel(3));
    EXPECT_TRUE(list->SetCurSel(2));
    EXPECT_EQ(list->GetCurData(), 9);
    // SetCurData selects the row that carries that data and returns its index. Unknown data
    // returns -1 and leaves the selection as it was.
    EXPECT_EQ(list->SetCurData(7), 0);
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(list->SetCurData(42), -1);
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_TRUE(list->SetCurSel(-1));
    EXPECT_EQ(list->GetCurData(), 0);

    list->SetCurSel(1);
    // Deleting any row, even one before the current row, clears the selection.
    EXPECT_TRUE(list->DeleteItem(0));
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_FALSE(list->DeleteItem(2));
    EXPECT_EQ(list->GetItemCount(), 2);
    // Rows past the end have an empty rectangle.
    EXPECT_EQ(list->GetItemRect(2), CRect());
    list->DeleteAllItems();
    EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(DListTest, ClicksSelectAndNotify) {
    DListBox* list = MakeList({L"One", L"Two", L"Three"});
    const CPoint second = RowPoint(list, 1);
    Press(second.x, second.y);
    EXPECT_EQ(list->GetCurSel(), 1);
    Release(second.x, second.y);
    ASSERT_EQ(Notes(NOTIFY_CLICKED).size(), 1u);
    EXPECT_EQ(Notes(NOTIFY_CLICKED)[0].id, 31u);
    EXPECT_EQ(Notes(NOTIFY_CLICKED)[0].wParam, 0u);

    // The right button: the row becomes current, its release reports it.
    const CPoint third = RowPoint(list, 2);
    RightPress(third);
    EXPECT_EQ(list->GetCurSel(), 2);
    RightRelease(third);
    ASSERT_EQ(Notes(NOTIFY_RBUTTONUP).size(), 1u);
    EXPECT_EQ(Notes(NOTIFY_RBUTTONUP)[0].wParam, 2u);
    EXPECT_EQ(list->GetHoverRow(), 2);
    EXPECT_EQ(list->GetEditWindow(), nullptr);  // renaming is off

    // Below the last row: nothing is chosen.
    list->DeleteItem(2);
    list->SetCurSel(0);
    // y = 110 is inside the list but below the two remaining rows, which end at 92.
    Press(60, 110);
    Release(60, 110);
    EXPECT_EQ(Notes(NOTIFY_CLICKED).size(), 1u);
    EXPECT_EQ(list->GetCurSel(), 0);
}

TEST_F(DListTest, TheHoverAndCurrentRowsAreFilled) {
    DListBox* list = MakeList({L"One", L"Two", L"Three"});
    list->SetSelectColor(Color(0xFF3E556D));
    list->SetCurSel(0);
    const CPoint third = RowPoint(list, 2);
    MoveTo(third.x, third.y);
    EXPECT_EQ(list->GetHoverRow(), 2);
    const Bitmap& surface = Paint();
    // Row 0 spans y 20 to 56, so y 22 falls inside it; row 2 starts at 20 + 72.
    EXPECT_EQ(surface.GetPixel(24, 22), 0xFF3E556Du);           // current row 0
    EXPECT_EQ(surface.GetPixel(24, 20 + 72 + 2), 0xFF3E556Du);  // hover row 2
    EXPECT_NE(surface.GetPixel(24, 20 + 36 + 2), 0xFF3E556Du);  // row 1
    // x 219 is the list's last column, and the fill stops one pixel short of it.
    EXPECT_NE(surface.GetPixel(219, 22), 0xFF3E556Du);          // one pixel narrower
    MoveTo(300, 250);
    EXPECT_EQ(list->GetHoverRow(), -1);
}

TEST_F(DListTest, TheBarShowsWhenTheRowsOverflowAndTheWheelScrollsThem) {
    DListBox* list = MakeList({L"1", L"2"});
    EXPECT_FALSE(list->GetScrollVertical()->IsShown());  // 72 of 100 pixels
    Wheel(60, 60, -120);
    EXPECT_EQ(list->GetScrollVertical()->GetScrollCurrentPos(), 0);
    list->AddString(L"3", 0);
    EXPECT_TRUE(list->GetScrollVertical()->IsShown());  // 108
    for (int i = 4; i <= 20; ++i) {
        list->AddString(std::to_wstring(i).c_str(), 0);
    }
    Wheel(60, 60, -120);
    // One notch moves the position by 100 within the 0 to 720 range, which is the full height of
    // the 20 rows.
    EXPECT_EQ(list->GetScrollVertical()->GetScrollCurrentPos(), 100);
    // 620 hidden pixels × 100 / 720 = 86: the rows moved up by 86.
    EXPECT_EQ(list->GetItemRect(3).top, 20 + 3 * 36 - 86);
    // y 21 is 1 pixel into the list and 87 into the content after the 86-pixel shift, which falls
    // in row 2 (72 to 108).
    MoveTo(60, 21);
    EXPECT_EQ(list->GetHoverRow(), 2);
    Paint();
    EXPECT_EQ(list->GetFirstVisibleRow(), 2);
    // The 100 visible pixels cover content 86 to 186, which is rows 2 (72 to 108) through 5 (180
    // to 216).
    EXPECT_EQ(list->GetLastVisibleRow(), 5);
    for (int i = 0; i < 10; ++i) {
        Wheel(60, 60, -120);
    }
    // Ten notches would pass 720, so the position stops there. The rows shift by all 620 hidden
    // pixels, leaving row 19 (684 to 720) last.
    EXPECT_EQ(list->GetScrollVertical()->GetScrollCurrentPos(), 720);
    Paint();
    EXPECT_EQ(list->GetLastVisibleRow(), 19);
    // Dragging the thumb while a row is being renamed closes the edit first.
    list->EnableShowEdit(TRUE);
    ASSERT_TRUE(list->ShowEdit(19));
    const CRect thumb = list->GetScrollVertical()->GetThumbRect();
    // The press lands 5 pixels into the thumb, and the drag moves it 25 pixels up.
    Press(thumb.left + 2, thumb.top + 5);
    MoveTo(thumb.left + 2, thumb.top - 20, MK_LBUTTON);
    Release(thumb.left + 2, thumb.top - 20);
    EXPECT_LT(list->GetScrollVertical()->GetScrollCurrentPos(), 720);
    EXPECT_EQ(list->GetEditRow(), -1);
    // Deleting rows until they fit hides the bar again.
    while (list->GetItemCount() > 2) {
        list->DeleteItem(0);
    }
    EXPECT_FALSE(list->GetScrollVertical()->IsShown());
    // Row 0 back at the list's top shows that the scroll shift went away with the bar.
    EXPECT_EQ(list->GetItemRect(0).top, 20);
}

TEST_F(DListTest, ARenameCommittedWithEnterNotifiesOnlyWhenTheTextChanged) {
    DListBox* list = MakeList({L"Profile 1", L"Profile 2"});
    list->EnableShowEdit(TRUE);
    HeadlessEdit* edit = OpenEditor(list, 1);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(list->GetEditRow(), 1);
    EXPECT_TRUE(edit->IsVisible());
    EXPECT_TRUE(edit->HasFocus());
    EXPECT_EQ(edit->GetText(), L"Profile 2");
    EXPECT_EQ(edit->SelectionStart(), 9);  // the caret at the end
    // Over the row's text: 6 pixels in on both sides, font + 6 high, centred.
    const CRect row = list->GetItemRect(1);
    // Row height 36 less the edit's 22 (16 + 6) leaves 14, which gives 7 above and 7 below.
    EXPECT_EQ(edit->GetRect(), CRect(row.left + 6, row.top + 7, row.right - 6, row.top + 29));
    // The list's editor takes kListEditText and kListEditBack, which EditingPanel sets when it
    // makes the editor.
    EXPECT_EQ(edit->TextColour(), 0xFFFFFFu);
    EXPECT_EQ(edit->BackgroundColour(), 0x050505u);

    edit->PressEnter();  // unchanged
    EXPECT_FALSE(edit->IsVisible());
    EXPECT_EQ(list->GetEditRow(), -1);
    EXPECT_TRUE(EditEnds().empty());

    edit = OpenEditor(list, 1);
    // Selecting from 0 to the end makes the typing replace the old name.
    edit->SetSelection(0, -1);
    edit->Type(L"Профиль 2");
    edit->PressEnter();
    // Non-ASCII letters pass Clean unchanged.
    EXPECT_EQ(list->GetItemText(1), CString(L"Профиль 2"));
    ASSERT_EQ(EditEnds().size(), 1u);
    EXPECT_EQ(EditEnds()[0].id, 31u);
    EXPECT_EQ(EditEnds()[0].wParam, 0u);
    EXPECT_EQ(EditEnds()[0].lParam, 1);
    // The same editor serves the next rename.
    EXPECT_EQ(Editor(list), edit);
}

TEST_F(DListTest, EscapeCancelsAndLosingTheFocusCommits) {
    DListBox* list = MakeList({L"Alpha", L"Beta", L"Gamma"});
    list->EnableShowEdit(TRUE);
    HeadlessEdit* edit = OpenEditor(list, 0);
    edit->Type(L" typed");
    // Escape hides the editor without writing back the typed text and without notifying.
    edit->PressEscape();
    EXPECT_FALSE(edit->IsVisible());
    EXPECT_EQ(list->GetItemText(0), CString(L"Alpha"));
    EXPECT_TRUE(EditEnds().empty());

    // The user leaves the edit (another window, another control): what was typed stays.
    edit = OpenEditor(list, 0);
    edit->Type(L"!");
    // The focus-lost ending keeps the typed text.
    edit->LoseFocus();
    EXPECT_FALSE(edit->IsVisible());
    EXPECT_EQ(list->GetItemText(0), CString(L"Alpha!"));
    ASSERT_EQ(EditEnds().size(), 1u);

    auto* other = Add<Testing::ProbeControl>(32u, CRect(250, 20, 350, 60));
    edit = OpenEditor(list, 1);
    edit->Type(L"?");
    // Focusing the other control takes the toolkit focus from the list, and
    // EditingPanel::SetControlFocus(FALSE) then ends the edit.
    Press(300, 40);  // the list loses the toolkit's focus to the other control
    Release(300, 40);
    EXPECT_EQ(host->manager.GetFocusControl(), other);
    EXPECT_EQ(list->GetItemText(1), CString(L"Beta?"));
    ASSERT_EQ(EditEnds().size(), 2u);
    EXPECT_EQ(EditEnds()[1].lParam, 1);

    // A left press on another row commits the open edit too.
    edit = OpenEditor(list, 2);
    edit->Type(L"#");
    const CPoint first = RowPoint(list, 0);
    // Only the press is needed, because OnControlLButtonDown closes the edit before it selects row
    // 0.
    Press(first.x, first.y);
    EXPECT_EQ(list->GetItemText(2), CString(L"Gamma#"));
    EXPECT_EQ(list->GetEditRow(), -1);
    Release(first.x, first.y);
}

TEST_F(DListTest, TheEditorDropsWhatMayNotReachTheList) {
    DListBox* list = MakeList({L"Name"});
    list->EnableShowEdit(TRUE);
    HeadlessEdit* edit = OpenEditor(list, 0);
    ASSERT_NE(edit, nullptr);
    // NUL, U+0001, U+007F, U+FFFD and the tab are dropped. The a, b, c and я stay, which gives 8
    // characters together with "Name".
    edit->Type(std::wstring(L"a\0b", 3) + L"\x01\x7F\xFFFD" + L"c\tя");
    EXPECT_EQ(edit->GetText(), L"Nameabcя");
    // Text past the limit is cut at the limit.
    list->GetEditWindow()->SetLimitText(10);
    // Only 2 of the 10 digits fit after the 8 characters already there.
    edit->Type(L"0123456789");
    EXPECT_EQ(edit->GetText(), L"Nameabcя01");
    edit->PressEnter();
    EXPECT_EQ(list->GetItemText(0), CString(L"Nameabcя01"));
    list->ModifyItemString(0, std::wstring(200, L'x').c_str());
    edit = OpenEditor(list, 0);
    // The editor's SetText cuts the 200-character text down to the 10-character limit.
    EXPECT_EQ(edit->GetText(), std::wstring(10, L'x'));
    edit->PressEscape();

    // Limit 0 cuts nothing; the surrogate and the newline are dropped.
    EXPECT_EQ(CEditWindow::Clean(std::wstring(L"\xD800ok\n", 4), 0), L"ok");
    EXPECT_EQ(CEditWindow::Clean(L"abcdef", 3), L"abc");
}

TEST_F(DListTest, ChangingTheItemsClosesTheEditFirst) {
    DListBox* list = MakeList({L"Zero", L"One", L"Two"});
    list->EnableShowEdit(TRUE);
    HeadlessEdit* edit = OpenEditor(list, 2);
    edit->Type(L"!");
    // The commit reports row 2, the row's number at the time of typing, and the text lands on
    // "Two", which is now row 1.
    list->DeleteItem(0);  // the rename lands on the row it was typed for
    EXPECT_FALSE(edit->IsVisible());
    ASSERT_EQ(EditEnds().size(), 1u);
    EXPECT_EQ(EditEnds()[0].lParam, 2);
    EXPECT_EQ(list->GetItemText(1), CString(L"Two!"));

    edit = OpenEditor(list, 0);
    edit->Type(L"?");
    list->ModifyItemString(0, L"From code");  // the program's text wins
    EXPECT_FALSE(edit->IsVisible());
    EXPECT_EQ(list->GetItemText(0), CString(L"From code"));
    // The count is still one, because the closed edit sent no NOTIFY_EDITEND.
    EXPECT_EQ(EditEnds().size(), 1u);

    edit = OpenEditor(list, 1);
    list->DeleteAllItems();
    EXPECT_FALSE(edit->IsVisible());
    EXPECT_EQ(list->GetEditRow(), -1);

    // Removed while editing: nothing is left behind.
    list->AddString(L"Last", 0);
    OpenEditor(list, 0);
    // The test passes when removal with the editor open, and the message drain after it, both
    // complete.
    host->manager.RemoveControl(list);
    host->Drain();
}

TEST_F(DListTest, RenamingNeedsItsSwitchAWindowAndAGoodRow) {
    DListBox* list = MakeList({L"Only"});
    // Renaming is off, so no editor is opened.
    EXPECT_FALSE(list->ShowEdit(0));
    list->EnableShowEdit(TRUE);
    EXPECT_FALSE(list->ShowEdit(1));
    EXPECT_FALSE(list->ShowEdit(-1));
    EXPECT_TRUE(list->ShowEdit(0));
    // A list without a parent has no window to put an editor on.
    DListBox loose(nullptr, 9, kListRect, TRUE);
    loose.EnableShowEdit(TRUE);
    loose.AddString(L"x", 0);
    EXPECT_FALSE(loose.ShowEdit(0));
}

}  // namespace
}  // namespace Quorl
