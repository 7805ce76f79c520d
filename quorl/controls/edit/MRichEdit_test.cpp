/*
 * Tests the rich edit field through a headless native editor: line arithmetic on a text with a
 * trailing newline, and a chain of typing, cut, undo, redo and paste. They also cover the context
 * menu's enabled items in writable and read-only modes, a spin control's typed digits and
 * wrap-around, and a single-line field that drops typed newlines.
 */
#include "quorl/controls/edit/MRichEdit.h"

#include "quorl/controls/edit/CSpinButton.h"
#include "quorl/controls/edit/EditTestSupport.h"
#include "quorl/controls/edit/MEditEx.h"
#include "quorl/core/ControlNotify.h"

namespace Quorl::Testing {
namespace {

class MRichEditTest : public EditTest {
protected:
    HeadlessEdit* Open(MRichEdit* e) {
        // Clicking the centre gives the control focus, which opens its editor; the helper returns
        // that editor's native view, or null if none opened.
        Click(e->GetRect().CenterPoint());
        return Native(e->GetEditWindow());
    }
    static bool Enabled(const std::vector<NativeEditMenuItem>& menu, int id) {
        for (const auto& item : menu) {
            if (item.id == id) {
                return item.enabled;
            }
        }
        // An id missing from the menu fails the test rather than counting as disabled.
        ADD_FAILURE() << "no item " << id;
        return false;
    }
};

TEST_F(MRichEditTest, LinesSelectionClipboardAndUndo) {
    auto* e = Add<MRichEdit>(5, CRect(20, 20, 300, 120), L"первая\nsecond\n", TRUE, TRUE);
    EXPECT_EQ(e->GetLineCount(), 3);
    EXPECT_EQ(e->LineIndex(1), 7);
    EXPECT_EQ(e->LineLength(1), 6);
    EXPECT_EQ(e->LineLength(2), 0);
    EXPECT_EQ(e->LineIndex(3), -1);
    EXPECT_EQ(e->LineFromChar(8), 1);
    EXPECT_EQ(e->LineFromChar(99), -1);
    EXPECT_EQ(e->GetLine(0), L"первая");
    EXPECT_EQ(e->GetTextRange(-4, 3), L"пер");

    HeadlessEdit* n = Open(e);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->IsMultiLine());
    n->Type(L"third");
    e->SetSel(0, 6);
    EXPECT_EQ(e->GetSelText(), L"первая");
    e->Cut();
    EXPECT_EQ(HeadlessEdit::GetClipboard(), "первая");
    EXPECT_EQ(e->GetTitleEx(), L"\nsecond\nthird");
    EXPECT_TRUE(e->CanUndo());
    EXPECT_TRUE(e->Undo());
    EXPECT_EQ(e->GetTitleEx(), L"первая\nsecond\nthird");
    EXPECT_EQ(n->GetText(), L"первая\nsecond\nthird") << "the editor shows the undone text";
    EXPECT_TRUE(e->Undo());
    EXPECT_EQ(e->GetTitleEx(), L"первая\nsecond\n");
    EXPECT_FALSE(e->Undo());
    EXPECT_TRUE(e->Redo());
    EXPECT_TRUE(e->Redo());
    EXPECT_EQ(e->GetTitleEx(), L"\nsecond\nthird");
    EXPECT_FALSE(e->CanRedo());
    e->SetSel(0, 0);
    e->Paste();
    EXPECT_EQ(e->GetLine(0), L"первая");
    e->ReplaceSel(L"!");
    EXPECT_EQ(e->GetLine(0), L"первая!");
    e->SetLimitText(3);
    // The text after the paste and "!" is far longer than 3, so AppendText cuts the whole text to
    // the limit.
    e->AppendText(L"more");
    EXPECT_EQ(e->GetTextLength(), 3) << "appended text is cut at the limit";
}

TEST_F(MRichEditTest, ContextMenuOffersWhatTheFieldAllows) {
    auto* e = Add<MRichEdit>(5, CRect(20, 20, 300, 120), L"text", TRUE, TRUE);
    HeadlessEdit* n = Open(e);
    ASSERT_NE(n, nullptr);
    auto menu = n->OpenContextMenu();
    ASSERT_EQ(menu.size(), 9u);
    EXPECT_EQ(menu[0].label, L"Undo(&U)");
    EXPECT_EQ(menu[8].label, L"SelectAll(&A)");
    EXPECT_EQ(menu[2].id, 0) << "a separator";
    EXPECT_FALSE(Enabled(menu, MRichEdit::CmdUndo));
    EXPECT_FALSE(Enabled(menu, MRichEdit::CmdCut)) << "nothing selected";
    EXPECT_TRUE(Enabled(menu, MRichEdit::CmdPaste));
    // SelectAll makes a selection, which is what enables Cut and Copy in the next menu.
    n->ChooseMenuItem(MRichEdit::CmdSelectAll);
    menu = n->OpenContextMenu();
    EXPECT_TRUE(Enabled(menu, MRichEdit::CmdCut));
    EXPECT_TRUE(Enabled(menu, MRichEdit::CmdCopy));
    n->ChooseMenuItem(MRichEdit::CmdClear);
    EXPECT_EQ(e->GetTitleEx(), L"");
    EXPECT_TRUE(Enabled(n->OpenContextMenu(), MRichEdit::CmdUndo));
    n->ChooseMenuItem(MRichEdit::CmdUndo);
    EXPECT_EQ(e->GetTitleEx(), L"text");

    e->SetReadOnly(TRUE);
    // Clearing focus closes the editor, so reopening it applies the new read-only setting.
    host->manager.SetFocusControl(nullptr);
    n = Open(e);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->IsReadOnly());
    n->ChooseMenuItem(MRichEdit::CmdSelectAll);
    menu = n->OpenContextMenu();
    EXPECT_TRUE(Enabled(menu, MRichEdit::CmdCopy));
    EXPECT_FALSE(Enabled(menu, MRichEdit::CmdCut));
    EXPECT_FALSE(Enabled(menu, MRichEdit::CmdPaste));
    // Read only: Clear does nothing and the text is unchanged.
    n->ChooseMenuItem(MRichEdit::CmdClear);
    EXPECT_EQ(e->GetTitleEx(), L"text");
}

TEST_F(MRichEditTest, SpinEditReadsTypedNumbersAndWraps) {
    auto* s = Add<CSpinButton>(6, CRect(20, 20, 120, 44), TRUE, TRUE);
    ASSERT_NE(s->GetControl(CSpinButton::kUpId), nullptr);
    HeadlessEdit* n = Open(s);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->IsDigitsOnly());
    n->SetSelection(0, -1);
    n->Type(L"250");
    // 250 lies above the spin range, and the value ends at its upper bound of 100.
    EXPECT_EQ(s->GetCurValue(), 100) << "clamped to the range";
    EXPECT_EQ(n->GetText(), L"100");
    n->SetSelection(0, -1);
    n->DeleteSelection();
    EXPECT_EQ(s->GetCurValue(), 0) << "empty counts as 0";
    host->manager.SetFocusControl(nullptr);
    host->notes.clear();
    Click(s->GetControl(CSpinButton::kDownId)->GetRect().CenterPoint());
    EXPECT_EQ(s->GetCurValue(), 100);
    EXPECT_EQ(s->GetTitleEx(), L"100");
    Click(s->GetControl(CSpinButton::kUpId)->GetRect().CenterPoint());
    EXPECT_EQ(s->GetCurValue(), 0);
    EXPECT_EQ(Notes(NOTIFY_SPIN).size(), 2u);

    auto* ex = Add<MEditEx>(7, CRect(20, 60, 220, 90), L"", TRUE, TRUE);
    ex->SetTipInfo(L"Search");
    n = Open(ex);
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->IsMultiLine());
    // The single-line field drops the typed newline, keeping "ab".
    n->Type(L"a\nb");
    EXPECT_EQ(ex->GetTitleEx(), L"ab");
}

}  // namespace
}  // namespace Quorl::Testing
