#include "quorl/device/ColorButtonEx.h"

#include <gtest/gtest.h>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/controls/button/CColorButton.h"
#include "quorl/platform/HeadlessEdit.h"
#include "quorl/platform/VirtualKeys.h"

namespace Quorl {
namespace {

// Three DPI level buttons of one group, one button of another group and a colour button
// (another class) under the same group name, all top-level controls of the dialog.
class ColorButtonExTest : public Testing::ControlSkinTest {
protected:
    void SetUp() override {
        ControlSkinTest::SetUp();
        for (UINT i = 0; i < 3; ++i) {
            const int y = 10 + 40 * static_cast<int>(i);
            levels[i] = Add<ColorButtonEx>(115u + i, CRect(10, y, 110, y + 30), L"", TRUE, TRUE);
            levels[i]->SetGroupName(L"MOUSE_DPICTRL");
            levels[i]->SetShowEdit(TRUE);
            levels[i]->SetValue(400 * static_cast<int>(i + 1));
        }
        other = Add<ColorButtonEx>(128u, CRect(200, 10, 300, 40), L"", TRUE, TRUE);
        other->SetGroupName(L"REPORTRATE");
        other->SetCheck(TRUE);
        swatch = Add<CColorButton>(140u, CRect(200, 60, 230, 90), TRUE, TRUE);
        swatch->SetGroupName(L"MOUSE_DPICTRL");
        swatch->SetCheck(TRUE);
        levels[0]->SetCheck(TRUE);
        host->notes.clear();
    }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    HeadlessEdit* EditOf(ColorButtonEx* b) {
        return b->GetEditWindow() ? static_cast<HeadlessEdit*>(b->GetEditWindow()->GetNativeEdit())
                                  : nullptr;
    }
    std::vector<UINT> CodesOf(UINT id) const {
        std::vector<UINT> out;
        for (const auto& n : host->notes) {
            if (n.id == id) {
                out.push_back(n.code);
            }
        }
        return out;
    }
    ColorButtonEx* levels[3] = {};
    ColorButtonEx* other = nullptr;
    CColorButton* swatch = nullptr;
};

TEST_F(ColorButtonExTest, AClickChecksItAndUnchecksOnlyItsGroupOfItsClass) {
    Click(60, 65);  // the number of level 2
    EXPECT_TRUE(levels[1]->GetCheck());
    EXPECT_FALSE(levels[0]->GetCheck());
    EXPECT_FALSE(levels[2]->GetCheck());
    EXPECT_TRUE(other->GetCheck());   // another group
    EXPECT_TRUE(swatch->GetCheck());  // same group name, another class
    EXPECT_EQ(levels[1]->GetState(), ColorButtonEx::CheckedHover);
    EXPECT_EQ(levels[0]->GetState(), ColorButtonEx::Normal);
    // Opening the editor (30), then the click (2).
    EXPECT_EQ(CodesOf(116), (std::vector<UINT>{NOTIFY_EDITBEGIN, NOTIFY_CLICKED}));
    MoveTo(390, 290);
    EXPECT_EQ(levels[1]->GetState(), ColorButtonEx::Checked);
}

TEST_F(ColorButtonExTest, TheStripChecksWithoutEditingTheNumberOpensTheEditor) {
    Click(20, 105);  // level 3's colour strip (x 10 … 25)
    EXPECT_TRUE(levels[2]->GetCheck());
    EXPECT_EQ(EditOf(levels[2]), nullptr);
    EXPECT_EQ(CodesOf(117), std::vector<UINT>{NOTIFY_CLICKED});
    Click(60, 105);
    ASSERT_NE(EditOf(levels[2]), nullptr);
    HeadlessEdit* edit = EditOf(levels[2]);
    EXPECT_TRUE(edit->IsVisible());
    EXPECT_TRUE(edit->HasFocus());
    EXPECT_EQ(edit->GetText(), L"1200");
    EXPECT_EQ(edit->SelectionStart(), 0);  // all selected
    EXPECT_EQ(edit->SelectionEnd(), 4);
    // Over the text area: 22 in from the left, 2 from the right, font size + 6 high, centred
    // and 2 pixels down.
    EXPECT_EQ(edit->GetRect(), CRect(32, 98, 108, 116));
    EXPECT_EQ(edit->FontFace(), L"Arial");
    EXPECT_EQ(edit->TextColour(), RGB(184, 211, 239));
    EXPECT_EQ(edit->BackgroundColour(), RGB(63, 85, 109));
}

TEST_F(ColorButtonExTest, TypedValuesKeepFiveDigitsAndReachTheButtonWhenEditingEnds) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* shown;
        int value;
        size_t changedNotes;  // one per keystroke that leaves a text other than the button's
    };
    const Case cases[] = {
        {L"123456", L"12345", 12345, 5},
        {L"abc", L"800", 800, 0},    // letters refused: the text stays
        {L"8a0b0", L"800", 800, 2},  // "800" again is the button's text: no 26
        {L"00050", L"00050", 50, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.typed).size() << " " << c.value);
        levels[1]->SetValue(800);
        Click(60, 65);
        HeadlessEdit* edit = EditOf(levels[1]);
        ASSERT_NE(edit, nullptr);
        host->notes.clear();
        for (const wchar_t* ch = c.typed; *ch; ++ch) {
            edit->Type(std::wstring(1, *ch));
        }
        EXPECT_EQ(edit->GetText(), c.shown);
        EXPECT_EQ(levels[1]->GetEditText(), c.shown);  // the edit's text while it is open
        EXPECT_EQ(Notes(NOTIFY_EDITCHANGED).size(), c.changedNotes);
        host->notes.clear();
        Click(60, 25);  // level 1 takes the focus and the check
        EXPECT_FALSE(edit->IsVisible());
        EXPECT_EQ(CodesOf(116), std::vector<UINT>{NOTIFY_EDITEND});
        EXPECT_EQ(levels[1]->GetTitleEx(), c.shown);
        EXPECT_EQ(levels[1]->GetValue(), c.value);
        EXPECT_FALSE(levels[1]->GetCheck());
        // Level 1's own editor opened; close it for the next case.
        levels[0]->HideEditor();
    }
}

TEST_F(ColorButtonExTest, WhenTheEntryLosesTheFocusTheTypedTextIsTakenBeforeTheOneNotification) {
    Click(60, 65);
    HeadlessEdit* edit = EditOf(levels[1]);
    ASSERT_NE(edit, nullptr);
    edit->Type(L"905");
    host->notes.clear();
    // The desktop moves the focus away from the entry (another window, a click elsewhere).
    edit->LoseFocus();
    EXPECT_FALSE(edit->IsVisible());
    EXPECT_EQ(CodesOf(116), std::vector<UINT>{NOTIFY_EDITEND});
    EXPECT_EQ(levels[1]->GetValue(), 905);
    // The control losing the focus afterwards ends nothing more.
    Click(60, 25);
    EXPECT_EQ(Notes(NOTIFY_EDITEND).size(), 1u);
}

TEST_F(ColorButtonExTest, SetValueRepaintsOnlyOnAChangeAndReachesAnOpenEditor) {
    Paint();
    ASSERT_TRUE(levels[0]->GetUpdate());
    levels[0]->SetValue(400);
    EXPECT_TRUE(levels[0]->GetUpdate());
    EXPECT_EQ(levels[0]->GetTitleEx(), L"400");
    levels[0]->SetValue(1600);
    EXPECT_FALSE(levels[0]->GetUpdate());
    EXPECT_EQ(levels[0]->GetTitleEx(), L"1600");
    Click(60, 25);
    levels[0]->SetValue(3200);
    EXPECT_EQ(EditOf(levels[0])->GetText(), L"3200");
}

// Space checks the focused level as a press on its strip does, so its owner hears the click;
// Enter opens its number as a press on the number does.
TEST_F(ColorButtonExTest, SpaceWhileFocusedAndTheAcceleratorCheckFromTheKeyboard) {
    Click(20, 105);  // focus level 3 through its strip (no editor)
    host->notes.clear();
    levels[0]->SetCheck(TRUE);
    host->notes.clear();
    host->platform->InjectKey(host->hwnd, VK_SPACE, true, U' ');
    host->Drain();
    EXPECT_TRUE(levels[2]->GetCheck());
    EXPECT_FALSE(levels[0]->GetCheck());
    ASSERT_EQ(Notes(NOTIFY_CLICKED).size(), 1u);
    EXPECT_EQ(Notes(NOTIFY_CLICKED)[0].id, 117u);
    EXPECT_EQ(EditOf(levels[2]), nullptr) << "Space opens no entry";
    host->platform->InjectKey(host->hwnd, VK_RETURN, true);
    host->Drain();
    ASSERT_NE(EditOf(levels[2]), nullptr);
    EXPECT_TRUE(EditOf(levels[2])->IsVisible());
}

TEST_F(ColorButtonExTest, DisabledButtonsShowTheGreyPictureAndIgnoreInput) {
    levels[2]->SetEnabled(FALSE);
    EXPECT_EQ(levels[2]->GetState(), ColorButtonEx::Disabled);
    Click(60, 105);
    EXPECT_FALSE(levels[2]->GetCheck());
    EXPECT_EQ(EditOf(levels[2]), nullptr);
    levels[2]->SetCheck(TRUE);  // only enabled buttons take a check
    EXPECT_FALSE(levels[2]->GetCheck());
    EXPECT_EQ(PixelAt(100, 95), 0xFF808080);
    levels[2]->SetEnabled(TRUE);
    EXPECT_EQ(levels[2]->GetState(), ColorButtonEx::Normal);
}

TEST_F(ColorButtonExTest, DrawsTheStripInItsColourOverTheBodyOfItsState) {
    levels[1]->SetColor(Color(0xFF00FF00));
    const Bitmap& s = Paint();
    EXPECT_EQ(s.GetPixel(12, 52), 0xFF00FF00);  // strip, 15 wide
    EXPECT_EQ(s.GetPixel(24, 52), 0xFF00FF00);
    EXPECT_EQ(s.GetPixel(25, 52), 0xFF0F1620);  // unchecked body
    EXPECT_EQ(s.GetPixel(25, 12), 0xFF3F556D);  // checked body (level 1)
    EXPECT_EQ(s.GetPixel(12, 12), 0xFFFF0000);  // the default colour
    // The number in white (or its antialiased edges), centred in the text area.
    int ink = 0;
    int left = 999, right = -1;
    for (int x = 26; x < 110; ++x) {
        for (int y = 52; y < 78; ++y) {
            const ARGB p = s.GetPixel(x, y);
            if (p != 0xFF0F1620) {
                ++ink;
                left = std::min(left, x);
                right = std::max(right, x);
                EXPECT_GE(p & 0xFF, 0x20u);  // no colour other than a grey towards white
            }
        }
    }
    EXPECT_GT(ink, 20);
    EXPECT_NEAR((left + right) / 2, (32 + 108) / 2, 3);
}

}  // namespace
}  // namespace Quorl
