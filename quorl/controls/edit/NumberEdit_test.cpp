/*
 * Checks the number rules in tables, then NumberEdit and NumberEdit2 in a test host. It covers
 * what typing, pasting and stepping leave as the value, where each class puts its buttons, how a
 * disabled field treats them, and the order of notifications when a step ends an edit.
 */
#include "quorl/controls/edit/NumberEdit.h"

#include "quorl/controls/button/CImageButton.h"
#include "quorl/controls/edit/EditTestSupport.h"
#include "quorl/controls/edit/NumberEdit2.h"
#include "quorl/core/ControlNotify.h"

namespace Quorl::Testing {
namespace {

// CommitNumber keeps digits within the range and clamps digits outside it, even past the size of
// an int. Empty text, letters, mixed text or a leading space return the previous value, and a
// minus sign gives the minimum.
TEST(NumberRuleTest, CommitAndStepTables) {
    const NumberRange r{100, 12000};
    struct Commit {
        const wchar_t* text;
        int previous;
        int expected;
    };
    const Commit commits[] = {
        {L"500", 800, 500},  {L"100", 800, 100},     {L"12000", 800, 12000},
        {L"99", 800, 100},   {L"99999", 800, 12000}, {L"0", 800, 100},
        {L"", 800, 800},     {L"abc", 800, 800},     {L"12a", 800, 800},
        {L"-5", 800, 100},   {L" 5", 800, 800},      {L"99999999999999999999", 800, 12000},
        {L"", 50000, 12000},  // a previous value outside the range is clamped too
    };
    for (const Commit& c : commits) {
        EXPECT_EQ(CommitNumber(c.text, r, c.previous), c.expected) << std::wstring(c.text).size();
    }
    struct Step {
        const wchar_t* text;
        int delta;
        NumberRange range;
        int expected;
    };
    // StepNumber clamps at the ends instead of wrapping. It steps text that is no number from 0,
    // reads 7x as 7, and stepping empty text up in 100 to 12000 clamps to 100.
    const Step steps[] = {
        {L"5", 1, {0, 20}, 6},  {L"20", 1, {0, 20}, 20},     {L"0", -1, {0, 20}, 0},
        {L"1", -1, {1, 20}, 1}, {L"abc", 1, {0, 20}, 1},     {L"abc", -1, {0, 20}, 0},
        {L"7x", 1, {0, 20}, 8}, {L"", 1, {100, 12000}, 100}, {L"12000", 1, {100, 12000}, 12000},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(StepNumber(s.text, s.range, s.delta), s.expected) << s.expected;
    }
    // The digit count follows the largest value: 20 has 2 digits and 12000 has 5. A range wholly
    // below zero gives 1.
    EXPECT_EQ(DigitsOf({0, 20}), 2);
    EXPECT_EQ(DigitsOf({100, 12000}), 5);
    EXPECT_EQ(DigitsOf({-50, -1}), 1);
}

class NumberEditTest : public EditTest {
protected:
    template <typename T>
    T* AddField(UINT id, CRect rect = CRect(20, 20, 140, 50)) {
        T* f = Add<T>(id, rect, TRUE);
        f->SetImage(L"img_edit.png", 4);
        f->UpdateControl(TRUE);
        return f;
    }
    // Opens the field's editor as a press on its text does and answers the editor.
    HeadlessEdit* Open(NumberField* f) {
        const CRect t = f->GetTextRect();
        Click(t.CenterPoint());
        return Native(f->GetEditWindow());
    }
};

TEST_F(NumberEditTest, WhatTheUserEntersEndsAsAValueOfTheRange) {
    struct Case {
        const char* name;
        void (*enter)(HeadlessEdit&);
        const wchar_t* expected;
    };
    // Each case gets a fresh field with the range 100 to 12000 and the title 800. The editor limit
    // is therefore 5 digits, and 800 is the fallback value.
    const Case cases[] = {
        {"typed", [](HeadlessEdit& n) { n.Type(L"4500"); }, L"4500"},
        {"typed below the range", [](HeadlessEdit& n) { n.Type(L"42"); }, L"100"},
        {"typed past the limit", [](HeadlessEdit& n) { n.Type(L"9999999"); }, L"12000"},
        {"emptied", [](HeadlessEdit& n) { n.DeleteSelection(); }, L"800"},
        {"letters", [](HeadlessEdit& n) { n.Type(L"abc"); }, L"800"},
        {"pasted with letters",
         [](HeadlessEdit& n) {
             // Of this text, the digits-only editor keeps only 1, 2 and 3.
             HeadlessEdit::SetClipboard("1a2b3\xff");
             n.Paste();
         },
         L"123"},
        {"pasted too long",
         [](HeadlessEdit& n) {
             // Eight sevens are cut to the five-digit limit, and 77777 is then clamped to 12000.
             HeadlessEdit::SetClipboard("77777777");
             n.Paste();
         },
         L"12000"},
    };
    UINT id = 10;
    for (const Case& c : cases) {
        auto* f = AddField<NumberEdit>(id);
        ASSERT_TRUE(f->SetRange(100, 12000));
        f->SetTitle(L"800");
        HeadlessEdit* n = Open(f);
        ASSERT_NE(n, nullptr) << c.name;
        EXPECT_TRUE(n->IsDigitsOnly());
        EXPECT_EQ(n->GetLimit(), 5);
        EXPECT_EQ(n->SelectionStart(), 0) << "the whole value is selected";
        c.enter(*n);
        EXPECT_LE(n->GetText().size(), 5u) << c.name;
        // Tab leaves the editor, which closes it and commits the text.
        n->PressTab();
        EXPECT_FALSE(n->IsVisible()) << c.name;
        EXPECT_EQ(f->GetTitle(), c.expected) << c.name;
        EXPECT_EQ(CodesOf(id).back(), NOTIFY_EDITEND) << c.name;
        // Removed so the next case starts with a new field under a new id.
        host->manager.RemoveControl(f);
        ++id;
    }
}

TEST_F(NumberEditTest, StepButtonsStopAtTheEndsWithoutNotifying) {
    auto* one = AddField<NumberEdit>(5);
    auto* two = AddField<NumberEdit2>(6, CRect(20, 80, 140, 110));
    ASSERT_NE(one->GetUpButton(), nullptr);
    ASSERT_NE(two->GetDownButton(), nullptr);
    // The 20,20,140,50 field has its middle at 35, so both 15-pixel buttons span 28 to 43, each 2
    // pixels in from its end.
    EXPECT_EQ(one->GetUpButton()->GetRect(), CRect(22, 28, 37, 43));
    EXPECT_EQ(one->GetDownButton()->GetRect(), CRect(123, 28, 138, 43));
    EXPECT_EQ(two->GetUpButton()->GetRect(), CRect(127, 85, 137, 95));
    EXPECT_EQ(two->GetDownButton()->GetRect(), CRect(127, 95, 137, 105));

    one->SetTitle(L"19");
    // Focus and notes are cleared before each click, so only that click's notifications are
    // counted.
    host->manager.SetFocusControl(nullptr);
    host->notes.clear();
    const CPoint plus = one->GetUpButton()->GetRect().CenterPoint();
    Click(plus);
    EXPECT_EQ(one->GetTitleEx(), L"20");
    EXPECT_EQ(Notes(NOTIFY_CLICKED).size(), 1u);
    host->manager.SetFocusControl(nullptr);
    host->notes.clear();
    // At 20 the step leaves the title unchanged, and Step only sends a click when the title
    // changes.
    Click(plus);
    EXPECT_EQ(one->GetTitleEx(), L"20");
    EXPECT_TRUE(Notes(NOTIFY_CLICKED).empty()) << "the + button at 20 sends nothing";

    two->SetTitle(L"1");
    host->manager.SetFocusControl(nullptr);
    host->notes.clear();
    Click(two->GetDownButton()->GetRect().CenterPoint());
    EXPECT_EQ(two->GetTitleEx(), L"1");
    EXPECT_TRUE(Notes(NOTIFY_CLICKED).empty());

    // A click would open and commit the editor first; the step itself reads the title.
    one->SetTitle(L"seven");
    one->OnMessage(NumberField::kUpId, NOTIFY_CLICKED, 0, 0);
    EXPECT_EQ(one->GetTitleEx(), L"1") << "a text that is no number steps from 0";
    EXPECT_EQ(one->SetRange(10, 5), 0);
    EXPECT_EQ(one->GetRange().max, 20);
}

TEST_F(NumberEditTest, DisabledFieldsTreatTheirButtonsAsTheClassSays) {
    auto* one = AddField<NumberEdit>(5);
    auto* two = AddField<NumberEdit2>(6, CRect(20, 80, 140, 110));
    one->SetTitle(L"5");
    two->SetTitle(L"5");
    one->SetEnabled(FALSE);
    two->SetEnabled(FALSE);
    EXPECT_EQ(PixelAt(80, 22), kEditFrames[3]);
    EXPECT_TRUE(one->GetUpButton()->IsEnabled());
    EXPECT_FALSE(two->GetUpButton()->IsEnabled());
    // NumberEdit's buttons stay enabled and step 5 to 6; NumberEdit2 drops the click.
    Click(one->GetUpButton()->GetRect().CenterPoint());
    Click(two->GetUpButton()->GetRect().CenterPoint());
    EXPECT_EQ(one->GetTitleEx(), L"6");
    EXPECT_EQ(two->GetTitleEx(), L"5");
    EXPECT_EQ(one->GetEditWindow(), nullptr) << "a disabled field opens no editor";
    two->SetEnabled(TRUE);
    EXPECT_TRUE(two->GetUpButton()->IsEnabled());
}

// The field opens showing 3, fully selected, so typing 9 replaces it. The click on + closes the
// editor, which commits 9 with a changed and an end notification, and then steps to 10.
TEST_F(NumberEditTest, AStepWhileEditingCommitsTheTypedValueFirst) {
    auto* f = AddField<NumberEdit>(5);
    f->SetTitle(L"3");
    HeadlessEdit* n = Open(f);
    ASSERT_NE(n, nullptr);
    n->Type(L"9");
    Click(f->GetUpButton()->GetRect().CenterPoint());
    // The button takes the focus: what was typed is committed, then stepped.
    EXPECT_FALSE(n->IsVisible());
    EXPECT_EQ(f->GetTitle(), L"10");
    EXPECT_EQ(CodesOf(5), (std::vector<UINT>{NOTIFY_EDITBEGIN, NOTIFY_EDITCHANGED, NOTIFY_EDITEND,
                                             NOTIFY_CLICKED}));
}

}  // namespace
}  // namespace Quorl::Testing
