/*
 * Checks MacroList on a headless host. The fixture writes a four-frame 20×20 skin strip, adds a
 * list with three names, paints once and clears the notes, so each test sees only its own
 * notifications. The tests cover row heights across scales, where the "more" button lies and what
 * a release there sends, and the right button's row report. They also cover renaming by double
 * click, the redraw after an edit ends without a change, and that a scrolled list of 200 names
 * paints nothing outside its rectangle.
 */
#include "quorl/device/MacroList.h"

#include <gtest/gtest.h>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/platform/HeadlessEdit.h"

namespace Quorl {
namespace {

// Fill of frame 0 of the strip written in SetUp, which unselected rows show on their "more"
// button.
constexpr ARGB kMoreIdle = 0xFF405060;
// Fill of frame 2, shown on the selected row's "more" button.
constexpr ARGB kMoreSelected = 0xFFE0A020;

// Rows of 36 at (20, 20)-(220, 200); the "more" button is 20 × 20, 15 pixels from the right.
class MacroListTest : public Testing::ControlSkinTest {
protected:
    void SetUp() override {
        ControlSkinTest::SetUp();
        WriteStrip("btn_more.png", 20, 20, {kMoreIdle, 0xFF506070, kMoreSelected, 0xFF000000});
        list = Add<MacroList>(40u, CRect(20, 20, 220, 200), TRUE);
        ASSERT_TRUE(list->SetImage(L"btn_more.png", 4));
        list->SetFontWidth(14);
        for (const wchar_t* name : {L"Combo", L"Reload", L"Burst"}) {
            list->AddString(name, 0);
        }
        Paint();
        // Drops what adding and painting sent, so the counts in each test start at zero.
        host->notes.clear();
    }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    // Down, up, double-click message, up: the order in which the platform delivers a double click.
    void DoubleClick(int x, int y) {
        Click(x, y);
        host->platform->InjectButton(host->hwnd, WM_LBUTTONDBLCLK, POINT{x, y}, MK_LBUTTON);
        host->Drain();
        Release(x, y);
    }
    // Null while no rename is open; the cast reaches the headless platform's edit so a test can
    // type into it.
    HeadlessEdit* Editor() {
        return list->GetEditWindow()
                   ? dynamic_cast<HeadlessEdit*>(list->GetEditWindow()->GetNativeEdit())
                   : nullptr;
    }
    MacroList* list = nullptr;
};

// Rows are ⌊36·s⌋ high at every scale, and a set height scales the same way.
TEST_F(MacroListTest, RowsGrowWithTheScale) {
    const struct {
        float scale;
        int base, row;
    } cases[] = {{1.0f, 36, 36}, {1.25f, 36, 45}, {1.5f, 36, 54}, {1.4f, 36, 50}, {2.0f, 30, 60}};
    // 1.4 gives ⌊50.4⌋ = 50, and base 30 at scale 2 gives 60, so the cases check the truncation
    // and a set height together.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        list->SetItemHeight(c.base);
        list->SetScaleValue(c.scale);
        Paint();
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(list->GetItemRect(row),
                      CRect(20, 20 + row * c.row, 220, 20 + (row + 1) * c.row))
                << row;
        }
        // A click in the third row's lower part picks that row, not a later one.
        Click(60, 20 + 3 * c.row - 2);
        EXPECT_EQ(list->GetCurSel(), 2);
        // Clears the selection so that the next case's click must select row 2 again.
        list->SetCurSel(-1);
    }
}

TEST_F(MacroListTest, AReleaseOnTheMoreButtonSends9AndElsewhere2) {
    const CRect more = list->GetMoreRect(1);
    // Row 1 spans y 56–92, and the 20-high button sits (36 − 20) / 2 = 8 below its top, so it
    // covers y 64–84 and x 185–205.
    EXPECT_EQ(more, CRect(220 - 20 - 15, 20 + 36 + 8, 220 - 15, 20 + 36 + 28));
    Click(more.left + 5, more.top + 5);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(Notes(9).size(), 1u);
    EXPECT_TRUE(Notes(NOTIFY_CLICKED).empty());
    // y 110 is the middle of row 2 (92–128), away from its button, so it counts as a plain click.
    Click(60, 20 + 72 + 18);
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_EQ(Notes(9).size(), 1u);
    EXPECT_EQ(Notes(NOTIFY_CLICKED).size(), 1u);
    // The selected row's "more" button shows frame 2, the others frame 0.
    EXPECT_EQ(PixelAt(more.left + 5, more.top + 5 + 36), kMoreSelected);
    EXPECT_EQ(PixelAt(more.left + 5, more.top + 5), kMoreIdle);
}

TEST_F(MacroListTest, TheRightButtonReportsTheRowOrMinusOne) {
    struct Case {
        int y;
        int row;
    };
    // y 60 falls in row 1 (56–92), while y 190 lies below the three rows, which end at 128, so no
    // row is hit and the selection is cleared as well.
    for (const Case c : {Case{20 + 40, 1}, Case{190, -1}}) {
        SCOPED_TRACE(c.row);
        host->notes.clear();
        MoveTo(60, c.y);
        host->platform->InjectButton(host->hwnd, WM_RBUTTONDOWN, POINT{60, c.y}, MK_RBUTTON);
        host->platform->InjectButton(host->hwnd, WM_RBUTTONUP, POINT{60, c.y});
        host->Drain();
        ASSERT_EQ(Notes(NOTIFY_RBUTTONUP).size(), 1u);
        // The row travels in wParam, so −1 is compared after the cast back to int.
        EXPECT_EQ(static_cast<int>(Notes(NOTIFY_RBUTTONUP)[0].wParam), c.row);
        EXPECT_EQ(list->GetCurSel(), c.row);
    }
}

TEST_F(MacroListTest, ADoubleClickRenamesAndOnlyAChangeIsReported) {
    list->EnableShowEdit(TRUE);
    // y 38 is inside row 0, whose name "Combo" the editor must start with.
    DoubleClick(60, 20 + 18);
    HeadlessEdit* edit = Editor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetText(), L"Combo");
    EXPECT_EQ(list->GetEditRow(), 0);
    Click(60, 20 + 72 + 18);  // elsewhere in the list: unchanged, nothing sent
    EXPECT_EQ(list->GetEditRow(), -1);
    EXPECT_TRUE(Notes(NOTIFY_EDITEND).empty());

    DoubleClick(60, 20 + 18);
    edit = Editor();
    ASSERT_NE(edit, nullptr);
    // Selects all the text so that typing replaces "Combo" rather than adding to it.
    edit->SetSelection(0, -1);
    edit->Type(L"Combo 2");
    Click(60, 20 + 72 + 18);
    EXPECT_EQ(list->GetItemText(0), CString(L"Combo 2"));
    ASSERT_EQ(Notes(NOTIFY_EDITEND).size(), 1u);
    // lParam carries the edited row, 0 here.
    EXPECT_EQ(Notes(NOTIFY_EDITEND)[0].lParam, 0);
}

TEST_F(MacroListTest, AnEditEndedWithoutAChangeDrawsTheRowAgain) {
    list->EnableShowEdit(TRUE);
    const CRect more = list->GetMoreRect(0);
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Enter unchanged");
        DoubleClick(60, 20 + 18);
        HeadlessEdit* edit = Editor();
        ASSERT_NE(edit, nullptr);
        // The pointer goes to the next row; the row being edited shows only the editor's place.
        MoveTo(60, 20 + 36 + 18);
        // The row under edit is drawn without its button, so the frame 2 fill is absent even
        // though row 0 stays selected.
        EXPECT_NE(PixelAt(more.left + 5, more.top + 5), kMoreSelected);
        escape ? edit->PressEscape() : edit->PressEnter();
        EXPECT_EQ(list->GetEditRow(), -1);
        // Without the pointer moving, the row is whole again.
        EXPECT_EQ(PixelAt(more.left + 5, more.top + 5), kMoreSelected);
        EXPECT_TRUE(Notes(NOTIFY_EDITEND).empty());
    }
}

TEST_F(MacroListTest, ManyMacrosScrollAndStayInsideTheControl) {
    list->DeleteAllItems();
    // A copy of the frame with no rows, the reference for every pixel outside the control.
    const Bitmap empty = Paint();
    for (int i = 0; i < 200; ++i) {
        list->AddString(CString::Formatted(L"Macro %d", i), 0);
    }
    // 50 wheel notches of 120 downward, enough to move the first visible row.
    Wheel(60, 60, -120 * 50);
    const Bitmap& s = Paint();
    EXPECT_GT(list->GetFirstVisibleRow(), 0);
    // Every third pixel of a 400×300 area is visited, and only those outside (20, 20)–(220, 200)
    // are compared.
    for (int y = 0; y < 300; y += 3) {
        for (int x = 0; x < 400; x += 3) {
            if (x < 20 || x >= 220 || y < 20 || y >= 200) {
                ASSERT_EQ(s.GetPixel(x, y), empty.GetPixel(x, y)) << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace Quorl
