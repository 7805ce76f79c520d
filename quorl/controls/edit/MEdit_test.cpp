/*
 * Tests the text field in the edit test window: each state's skin frame, the grey hint, editing
 * sessions and their notification order, Escape and focus loss, and Tab order. They also cover
 * field settings reaching the headless editor, read-only and disabled refusal, the length limit
 * and paste filtering, resizing while open, text-area and icon geometry, and creating the family
 * by name. The strip's four colours let one pixel read tell which frame shows, and the headless
 * editor drives typing, Enter, Escape, Tab, paste and focus loss.
 */
#include "quorl/controls/edit/MEdit.h"

#include "quorl/controls/container/MPanel.h"
#include "quorl/controls/edit/EditTestSupport.h"
#include "quorl/controls/edit/NumberEdit.h"
#include "quorl/core/ControlNotify.h"

namespace Quorl::Testing {
namespace {

class MEditTest : public EditTest {
protected:
    // Gives each field the strip whose frames are the kEditFrames colours, in state order.
    MEdit* AddEdit(UINT id, CRect rect, const wchar_t* hint = L"hint") {
        MEdit* e = Add<MEdit>(id, rect, hint, TRUE, TRUE);
        e->SetImage(L"img_edit.png", 4);
        e->UpdateControl(TRUE);
        return e;
    }
};

TEST_F(MEditTest, EachStateShowsItsFrame) {
    MEdit* e = AddEdit(5, CRect(20, 20, 220, 60));
    // A pixel in the frame's corner, away from the text.
    const auto at = [&] { return PixelAt(22, 22); };
    EXPECT_EQ(at(), kEditFrames[0]);
    MoveTo(150, 40);
    EXPECT_EQ(e->GetState(), 1);
    EXPECT_EQ(at(), kEditFrames[1]);
    Press(150, 40);
    EXPECT_EQ(e->GetState(), 2);
    EXPECT_EQ(at(), kEditFrames[2]);
    Release(150, 40);
    EXPECT_EQ(e->GetState(), 2) << "the editing frame stays while the editor is open";
    // Dropping the manager's focus closes the editor and returns the field to state 0. Moving the
    // pointer away keeps hover from bringing back frame 1.
    host->manager.SetFocusControl(nullptr);
    MoveTo(300, 200);
    EXPECT_EQ(at(), kEditFrames[0]);
    e->SetEnabled(FALSE);
    EXPECT_EQ(e->GetState(), 3);
    EXPECT_EQ(at(), kEditFrames[3]);
}

TEST_F(MEditTest, FreshEditShowsItsHintAndHasNoText) {
    MEdit* e = AddEdit(5, CRect(20, 20, 220, 60), L"Type here");
    EXPECT_EQ(e->GetEditText(), L"");
    EXPECT_EQ(e->GetTipInfo(), L"Type here");
    // The hint is drawn in grey over the frame: some pixel of the text area is not the frame.
    const Bitmap& s = Paint();
    bool grey = false;
    // Looks for a pixel that is not the normal frame and has a blue byte above the frame's, which
    // the grey hint supplies.
    for (int x = 26; x < 120 && !grey; ++x) {
        for (int y = 30; y < 50 && !grey; ++y) {
            const ARGB p = s.GetPixel(x, y);
            grey = p != kEditFrames[0] && (p & 0xFF) > 0x40;
        }
    }
    EXPECT_TRUE(grey);
}

TEST_F(MEditTest, EditingSessionNotifiesStartChangeAndEnd) {
    MEdit* e = AddEdit(5, CRect(20, 20, 220, 60));
    Click(CPoint(100, 40));
    HeadlessEdit* n = Native(e->GetEditWindow());
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->IsVisible());
    EXPECT_TRUE(n->HasFocus());
    EXPECT_TRUE(e->IsFocused());
    // The begin notification comes from ShowEdit ahead of the press notification. The click
    // follows on release because the press left the field in state 2.
    EXPECT_EQ(CodesOf(5),
              (std::vector<UINT>{NOTIFY_EDITBEGIN, NOTIFY_LBUTTONDOWN, NOTIFY_CLICKED}));
    host->notes.clear();

    n->Type(L"Привет");
    EXPECT_EQ(e->GetEditText(), L"Привет");
    EXPECT_EQ(e->GetTitleEx(), L"Привет") << "typed text is copied in as it changes";
    EXPECT_EQ(CodesOf(5), (std::vector<UINT>{NOTIFY_EDITCHANGED}));
    // Enter ends the session by dropping the focus, and the end notification follows the change
    // from typing.
    n->PressEnter();
    EXPECT_FALSE(n->IsVisible());
    EXPECT_FALSE(e->IsFocused());
    EXPECT_EQ(host->manager.GetFocusControl(), nullptr);
    EXPECT_EQ(CodesOf(5), (std::vector<UINT>{NOTIFY_EDITCHANGED, NOTIFY_EDITEND}));
    EXPECT_EQ(e->GetTitle(), L"Привет");
}

TEST_F(MEditTest, EscapeBringsBackTheTextOfTheOpening) {
    MEdit* e = AddEdit(5, CRect(20, 20, 220, 60));
    e->SetTitle(L"kept");
    Click(CPoint(100, 40));
    HeadlessEdit* n = Native(e->GetEditWindow());
    ASSERT_NE(n, nullptr);
    // Selecting all makes the typing replace the text.
    n->SetSelection(0, -1);
    n->Type(L"lost");
    EXPECT_EQ(e->GetEditText(), L"lost");
    host->notes.clear();
    n->PressEscape();
    EXPECT_FALSE(n->IsVisible());
    EXPECT_EQ(e->GetTitle(), L"kept");
    // Escape first restores the opening text, which counts as a change, and then the editor
    // closes.
    EXPECT_EQ(CodesOf(5), (std::vector<UINT>{NOTIFY_EDITCHANGED, NOTIFY_EDITEND}));
}

TEST_F(MEditTest, LosingTheFocusEndsTheSessionOnce) {
    MEdit* e = AddEdit(5, CRect(20, 20, 220, 60));
    Click(CPoint(100, 40));
    HeadlessEdit* n = Native(e->GetEditWindow());
    ASSERT_NE(n, nullptr);
    n->Type(L"x");
    host->notes.clear();
    // Focus loss after typing sends only the end notification, since the change went out while
    // typing.
    n->LoseFocus();
    EXPECT_FALSE(n->IsVisible());
    EXPECT_EQ(host->manager.GetFocusControl(), nullptr);
    EXPECT_EQ(CodesOf(5), (std::vector<UINT>{NOTIFY_EDITEND}));
    // A press elsewhere while editing also ends it, once.
    Click(CPoint(100, 40));
    host->notes.clear();
    // A press outside the field while editing must give exactly one end notification.
    Click(CPoint(300, 250));
    EXPECT_EQ(CodesOf(5), (std::vector<UINT>{NOTIFY_EDITEND}));
}

TEST_F(MEditTest, TabMovesBetweenFieldsInOrderAndBack) {
    MEdit* a = AddEdit(5, CRect(20, 20, 220, 50));
    // A number field in between checks that Tab crosses field types.
    auto* b = Add<NumberEdit>(6, CRect(20, 60, 120, 90), TRUE);
    MEdit* skipped = AddEdit(7, CRect(20, 100, 220, 130));
    skipped->SetEnabled(FALSE);
    MEdit* c = AddEdit(8, CRect(20, 140, 220, 170));
    Click(CPoint(100, 35));
    ASSERT_NE(Native(a->GetEditWindow()), nullptr);
    host->notes.clear();

    Native(a->GetEditWindow())->PressTab();
    EXPECT_EQ(host->manager.GetFocusControl(), b);
    EXPECT_FALSE(Native(a->GetEditWindow())->IsVisible());
    ASSERT_NE(Native(b->GetEditWindow()), nullptr);
    EXPECT_TRUE(Native(b->GetEditWindow())->HasFocus());
    EXPECT_EQ(CodesOf(5), (std::vector<UINT>{NOTIFY_EDITEND}));
    EXPECT_EQ(CodesOf(6), (std::vector<UINT>{NOTIFY_EDITBEGIN}));

    Native(b->GetEditWindow())->PressTab();
    EXPECT_EQ(host->manager.GetFocusControl(), c) << "a disabled field is no tab stop";
    Native(c->GetEditWindow())->PressTab();
    EXPECT_EQ(host->manager.GetFocusControl(), a) << "the order wraps around";
    // PressTab(true) goes backwards and wraps from a to c.
    Native(a->GetEditWindow())->PressTab(true);
    EXPECT_EQ(host->manager.GetFocusControl(), c);
    EXPECT_TRUE(Native(c->GetEditWindow())->HasFocus());
}

TEST_F(MEditTest, FieldSettingsReachTheEditor) {
    struct Case {
        const char* name;
        void (*set)(MEdit&);
        bool (*check)(HeadlessEdit&);
    };
    // Each case sets one option, opens the editor directly and checks what the headless editor
    // received.
    const Case cases[] = {
        {"limit", [](MEdit& e) { e.SetLimitText(7); },
         [](HeadlessEdit& n) { return n.GetLimit() == 7; }},
        {"default limit", [](MEdit&) {}, [](HeadlessEdit& n) { return n.GetLimit() == 120; }},
        {"password", [](MEdit& e) { e.EnablePassWord(TRUE); },
         [](HeadlessEdit& n) { return n.PasswordChar() == 0x25CF; }},
        {"password character",
         [](MEdit& e) {
             e.EnablePassWord(TRUE);
             e.SetPassWordChar(L'*');
         },
         [](HeadlessEdit& n) { return n.PasswordChar() == L'*'; }},
        {"no password", [](MEdit&) {}, [](HeadlessEdit& n) { return n.PasswordChar() == 0; }},
        {"digits only", [](MEdit& e) { e.SetNumberOnly(TRUE); },
         [](HeadlessEdit& n) { return n.IsDigitsOnly(); }},
        {"characters swallowed", [](MEdit& e) { e.EnableCharMessage(FALSE); },
         [](HeadlessEdit& n) { return !n.AcceptsChars(); }},
        {"multi-line", [](MEdit& e) { e.EnableMultLine(TRUE); },
         [](HeadlessEdit& n) { return n.IsMultiLine(); }},
        {"multi-line password",
         [](MEdit& e) {
             e.EnableMultLine(TRUE);
             // With both set, the password wins and the editor stays on one line with masking.
             e.EnablePassWord(TRUE);
         },
         [](HeadlessEdit& n) { return !n.IsMultiLine() && n.PasswordChar() != 0; }},
        {"colours", [](MEdit&) {},
         [](HeadlessEdit& n) {
             // The defaults are the field's back colour and its text colour with the alpha byte
             // dropped.
             return n.BackgroundColour() == 0x222527 && n.TextColour() == 0x050505;
         }},
        {"platform colours", [](MEdit& e) { e.SetEditBKColor(MEdit::kNoEditColour); },
         [](HeadlessEdit& n) { return n.BackgroundColour() == NativeEdit::kDefaultColour; }},
    };
    // Ids start at 10 and each case's field is removed before the next, so cases never share an
    // editor.
    UINT id = 10;
    for (const Case& c : cases) {
        MEdit* e = AddEdit(id++, CRect(20, 20, 220, 60));
        c.set(*e);
        e->ShowEdit();
        HeadlessEdit* n = Native(e->GetEditWindow());
        ASSERT_NE(n, nullptr) << c.name;
        EXPECT_TRUE(c.check(*n)) << c.name;
        host->manager.RemoveControl(e);
    }
}

TEST_F(MEditTest, ReadOnlyOrDisabledFieldsNeverOpenTheirEditor) {
    MEdit* ro = AddEdit(5, CRect(20, 20, 220, 50));
    ro->SetReadOnly(TRUE);
    ro->SetTitle(L"fixed");
    MEdit* off = AddEdit(6, CRect(20, 60, 220, 90));
    off->SetEnabled(FALSE);
    Click(CPoint(100, 35));
    Click(CPoint(100, 75));
    // Direct ShowEdit calls must refuse just as the clicks did.
    ro->ShowEdit();
    off->ShowEdit();
    EXPECT_EQ(ro->GetEditWindow(), nullptr);
    EXPECT_EQ(off->GetEditWindow(), nullptr);
    EXPECT_TRUE(CodesOf(5).size() >= 1u);  // the press is still reported
    for (UINT code : CodesOf(5)) {
        EXPECT_NE(code, NOTIFY_EDITBEGIN);
    }
    // The disabled field's press handler returns at once, so it reports nothing.
    EXPECT_TRUE(CodesOf(6).empty());
    EXPECT_EQ(ro->GetTitle(), L"fixed");
}

TEST_F(MEditTest, TextPastTheLimitIsCutAndBadPastedBytesNeverArrive) {
    MEdit* e = AddEdit(5, CRect(20, 20, 220, 60));
    e->SetLimitText(5);
    Click(CPoint(100, 40));
    HeadlessEdit* n = Native(e->GetEditWindow());
    ASSERT_NE(n, nullptr);
    n->Type(L"abcdefgh");
    EXPECT_EQ(e->GetEditText(), L"abcde");
    n->SetSelection(0, -1);
    // The explicit length of 9 keeps the embedded NUL inside the first part of the string.
    HeadlessEdit::SetClipboard(std::string("x\xff\xfey\0z\x01\xe2\x82", 9) + "\n\xd0\xaf");
    n->Paste();
    EXPECT_EQ(e->GetTitleEx(), L"xyzЯ") << "malformed bytes, NUL, controls and the line break go";
    // Code-set text longer than the limit is cut in the editor, never past its end.
    e->SetTitle(std::wstring(500, L'q').c_str());
    EXPECT_EQ(n->GetText().size(), 5u);
    // Enter commits the cut text to the title.
    n->PressEnter();
    EXPECT_EQ(e->GetTitle(), L"qqqqq");
}

TEST_F(MEditTest, ResizingOrRemovingAnOpenEditKeepsTheCommittedText) {
    MEdit* e = AddEdit(5, CRect(20, 20, 220, 60));
    Click(CPoint(100, 40));
    Native(e->GetEditWindow())->Type(L"typed");
    host->notes.clear();
    // Resizing an open field commits the typed text with a single end notification and drops the
    // editor.
    e->SetRect(CRect(20, 20, 300, 60));
    EXPECT_EQ(e->GetEditWindow(), nullptr) << "the editor is made again at the next open";
    EXPECT_EQ(e->GetTitle(), L"typed");
    EXPECT_EQ(CodesOf(5), (std::vector<UINT>{NOTIFY_EDITEND}));
    e->ShowEdit();
    EXPECT_EQ(Native(e->GetEditWindow())->GetText(), L"typed");
    // The new editor sits exactly on the recomputed text rect.
    EXPECT_EQ(Native(e->GetEditWindow())->GetRect(), e->GetTextRect());
    host->manager.RemoveControl(e);
    // Painting after removal must run without the removed field.
    Paint();
}

TEST_F(MEditTest, TextAreaFollowsFontIconAndLines) {
    struct Case {
        int fontSize;
        bool multi;
        CRect expected;
    };
    // All cases use a (20,20,220,60) field. For example, size 10 on one line gives band 14, top
    // 20+(40-14)/2=33 and bottom 47; multi-line sits 6 in at the sides and 5 at top and bottom.
    const Case cases[] = {
        {10, false, CRect(26, 33, 214, 47)},
        {12, false, CRect(26, 31, 214, 49)},
        {16, false, CRect(26, 29, 214, 51)},
        {12, true, CRect(26, 25, 214, 55)},
    };
    for (const Case& c : cases) {
        // A fresh field per case, so no cached text rect carries over.
        MEdit e(host.get(), 1, CRect(20, 20, 220, 60), L"", TRUE, TRUE);
        e.SetFontWidth(c.fontSize);
        e.EnableMultLine(c.multi);
        EXPECT_EQ(e.CalcTextRect(TRUE), c.expected) << c.fontSize << " " << c.multi;
    }
    MEdit* e = AddEdit(5, CRect(20, 20, 220, 60));
    // A missing file fails and leaves the icon rect empty.
    EXPECT_EQ(e->SetIconImage(L"missing.png", 4), 0);
    EXPECT_TRUE(e->GetIconRect().IsRectEmpty());
    WriteStrip("icon.png", 12, 12, {0xFFFF0000, 0xFFFF4000, 0xFFFF8000, 0xFFFFC000});
    EXPECT_EQ(e->SetIconImage(L"icon.png", 4), 1);
    EXPECT_EQ(e->GetIconRect(), CRect(199, 34, 211, 46));
    EXPECT_EQ(e->CalcTextRect(TRUE).right, 220 - 12 - 12);
    host->notes.clear();
    Press(205, 40);
    // The third colour written is frame 2, the pressed icon frame.
    EXPECT_EQ(PixelAt(205, 40), 0xFFFF8000) << "the pressed icon frame";
    Release(205, 40);
    // A press and release on the icon give one icon notification each.
    EXPECT_EQ(Notes(NOTIFY_EDITICON).size(), 1u);
    EXPECT_EQ(Notes(NOTIFY_EDITICONUP).size(), 1u);
    EXPECT_FALSE(e->GetEditWindow() && e->GetEditWindow()->IsVisible())
        << "a press on the icon closes the editor";
}

}  // namespace
}  // namespace Quorl::Testing

namespace Quorl::Testing {
namespace {

TEST_F(MEditTest, FactoriesMakeTheFamilyByName) {
    // The five shared names must build on both the window and a panel, and the number fields only
    // on a panel.
    auto* panel = Add<MPanel>(90, CRect(0, 0, 400, 300), TRUE);
    const wchar_t* both[] = {L"MEdit", L"MSpinButton", L"CSpinButton", L"MRichEdit", L"MEditEx"};
    UINT id = 100;
    for (const wchar_t* name : both) {
        MControl* w =
            host->manager.CreateControl(host.get(), name, id++, CRect(0, 0, 80, 24), L"", 1, 1);
        ASSERT_NE(w, nullptr) << std::wstring(name).size();
        EXPECT_TRUE(w->IsClass(name));
        MControl* c = panel->CreateControl(name, id++, CRect(0, 0, 80, 24), L"", 1, 1);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsClass(name));
    }
    for (const wchar_t* name : {L"NumberEdit", L"NumberEdit2"}) {
        MControl* c = panel->CreateControl(name, id++, CRect(0, 0, 80, 24), L"", 1, 1);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsClass(name));
        EXPECT_EQ(host->manager.CreateControl(host.get(), name, id++, CRect(), L"", 1, 1), nullptr)
            << "number fields live in containers only";
    }
    // The factory's text argument becomes the hint, not the title, and an enabled flag of 0 leaves
    // the field disabled.
    auto* hint = static_cast<MEdit*>(panel->CreateControl(L"MEdit", id++, CRect(), L"hint", 1, 0));
    EXPECT_EQ(hint->GetTipInfo(), L"hint");
    EXPECT_EQ(hint->GetTitleEx(), L"");
    EXPECT_FALSE(hint->IsEnabled());
    Paint();
}

}  // namespace
}  // namespace Quorl::Testing
