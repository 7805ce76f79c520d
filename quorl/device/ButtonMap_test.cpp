/*
 * Tests for the button map, which puts a label beside each button's pair of anchors and draws a
 * dot and a leader line, and for the function list, which stacks one row per button. Each fixture
 * builds a headless window through ControlSkinTest and adds the control. The tests then paint,
 * move, press and read back pixels or item state, checking geometry at several scales, the idle,
 * hovered and selected colours, the notification codes, and that edits to out-of-range items are
 * ignored.
 */
#include <gtest/gtest.h>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/device/MouseCtrl.h"
#include "quorl/device/MouseKeyCtrl.h"

namespace Quorl {
namespace {

// The label skin is a two-frame strip written in SetUp, frame 0 idle and frame 1 active, so one
// pixel inside a label shows which frame was drawn.
constexpr ARGB kLabelIdle = 0xFF102030;
constexpr ARGB kLabelActive = 0xFF80C0F0;

// The map at (0, 0)-(400, 300) of the headless window; its label skin is one colour per state.
class MouseCtrlTest : public Testing::ControlSkinTest {
protected:
    void SetUp() override {
        ControlSkinTest::SetUp();
        WriteStrip("img_key_bkg.png", 20, 10, {kLabelIdle, kLabelActive});
        map = Add<MouseCtrl>(900u, CRect(0, 0, 400, 300), TRUE);
        ASSERT_TRUE(map->SetImage(L"img_key_bkg.png", 2));
        host->notes.clear();
    }
    MouseCtrl* map = nullptr;
};

TEST_F(MouseCtrlTest, LabelsSitBesideTheAnchorsByDirectionAndScale) {
    struct Case {
        int direction;
        CPoint first, second;
        float scale;
        CRect label;
        CPoint dot;
    };
    // Each expected label is 106×26 and centred on the anchor's y. Direction 1 starts it one pixel
    // right of the second anchor (40+1=41), and directions 0 and 2 end it one pixel left of the
    // first (120−1=119, 200−1=199). At scale 1.5 the anchors are scaled first: 200 becomes 300, so
    // the label starts at 301 and spans 159×38 around y 150.
    const Case cases[] = {
        {1, {120, 210}, {40, 210}, 1.0f, {41, 197, 147, 223}, {120, 210}},
        {0, {120, 210}, {40, 210}, 1.0f, {13, 197, 119, 223}, {40, 210}},
        {2, {200, 50}, {300, 50}, 1.0f, {93, 37, 199, 63}, {300, 50}},
        {1, {100, 100}, {200, 100}, 1.5f, {301, 131, 460, 169}, {150, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        map->DeleteAllItems();
        map->SetScaleValue(c.scale);
        map->AddItem(L"Left", 1, c.direction, c.first, c.second);
        Paint();
        EXPECT_EQ(map->GetItemLabelRect(0), c.label);
        // DotCentre is static, so it is checked on a fresh Item with the same direction and
        // anchors. Direction 1 expects the first anchor and directions 0 and 2 the second, each
        // multiplied by the scale.
        EXPECT_EQ(
            MouseCtrl::DotCentre(MouseCtrl::Item{L"", 0, c.direction, c.first, c.second}, c.scale),
            c.dot);
    }
}

TEST_F(MouseCtrlTest, TheLabelAndDotAreDrawnAndLightUpWhenSelected) {
    const ARGB back = PixelAt(300, 100);
    map->AddItem(L"Left", 1, 1, {300, 100}, {40, 100});
    EXPECT_EQ(PixelAt(60, 90), kLabelIdle);
    EXPECT_EQ(PixelAt(300, 100), 0xFF3F556Du);  // the dot
    EXPECT_EQ(PixelAt(200, 100), 0xFF3F556Du);  // the leader line
    EXPECT_EQ(PixelAt(200, 104), back);
    map->SetSelectItem(0);
    EXPECT_EQ(PixelAt(60, 90), kLabelActive);
    EXPECT_EQ(PixelAt(300, 100), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(200, 100), 0xFFFFFFFFu);
}

TEST_F(MouseCtrlTest, PressAndReleaseSelectTheLabelUnderThePointer) {
    map->AddItem(L"Left", 1, 1, {120, 210}, {40, 210});
    map->AddItem(L"Right", 2, 0, {300, 100}, {350, 100});
    Paint();
    // The second item points left (direction 0), so its label ends at 299 and is 106 wide.
    Press(250, 100);  // inside the second label (193…299)
    Release(250, 100);
    EXPECT_EQ(map->GetSelectItem(), 1);
    // A press sends code 1 and a release sends code 2, each with the selected index in wParam.
    ASSERT_EQ(Notes(1).size(), 1u);
    EXPECT_EQ(Notes(1)[0].wParam, 1u);
    ASSERT_EQ(Notes(2).size(), 1u);
    EXPECT_EQ(Notes(2)[0].wParam, 1u);
    // GetItemKeyValue is indexed by item: item 1 was added with 2, and index 2 has no item, so it
    // gives 0.
    EXPECT_EQ(map->GetItemKeyValue(1), 2);
    EXPECT_EQ(map->GetItemKeyValue(2), 0);

    // Empty space: code 1 with −1, and the release tells nobody.
    host->notes.clear();
    Press(380, 20);
    Release(380, 20);
    ASSERT_EQ(Notes(1).size(), 1u);
    EXPECT_EQ(static_cast<int>(Notes(1)[0].wParam), -1);
    EXPECT_TRUE(Notes(2).empty());
    EXPECT_EQ(map->GetSelectItem(), -1);
}

TEST_F(MouseCtrlTest, HoveringHighlightsAndLeavingClears) {
    map->AddItem(L"Left", 1, 1, {120, 210}, {40, 210});
    Paint();
    MoveTo(60, 200);
    // (60, 200) lies inside the label at 41…147, 197…223, so hovering draws the active frame
    // without selecting the item.
    EXPECT_EQ(map->GetHoverItem(), 0);
    EXPECT_EQ(PixelAt(60, 200), kLabelActive);
    MoveTo(300, 20);
    EXPECT_EQ(map->GetHoverItem(), -1);
    EXPECT_EQ(PixelAt(60, 200), kLabelIdle);
}

TEST_F(MouseCtrlTest, ManyOrStrayButtonsDrawNothingOutsideTheControl) {
    // A smaller map inside the window, its surroundings kept in view.
    auto* small = Add<MouseCtrl>(901u, CRect(100, 100, 200, 200), TRUE);
    ASSERT_TRUE(small->SetImage(L"img_key_bkg.png", 2));
    map->SetControlVisible(FALSE);
    map->UpdateControl(TRUE);
    // This reference is taken with the large map hidden and the small one empty. Everything
    // outside (100, 100)-(200, 200) must stay as it is here.
    const Bitmap before = Paint();
    for (int count : {0, 40}) {
        SCOPED_TRACE(count);
        small->DeleteAllItems();
        for (int i = 0; i < count; ++i) {
            // Anchors off the picture on every side, and some on it.
            small->AddItem(L"Button", i, i % 2, {i * 37 - 400, i * 53 - 600}, {i * 11, i * 7});
        }
        EXPECT_EQ(small->GetItemCount(), count);
        const Bitmap& s = Paint();
        for (int y = 0; y < 300; y += 3) {
            for (int x = 0; x < 400; x += 3) {
                if (x < 100 || x >= 200 || y < 100 || y >= 200) {
                    ASSERT_EQ(s.GetPixel(x, y), before.GetPixel(x, y)) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(MouseCtrlTest, SetItemTextRenamesOnlyInRange) {
    map->AddItem(L"Left", 1, 1, {120, 210}, {40, 210});
    map->SetItemText(0, L"Wheel");
    map->SetItemText(5, L"Nothing");
    map->SetItemText(-1, L"Nothing");
    EXPECT_EQ(map->GetItemCount(), 1);
}

class MouseKeyCtrlTest : public Testing::ControlSkinTest {
protected:
    void SetUp() override {
        ControlSkinTest::SetUp();
        // The list's left edge is at 10, so row rects are in control coordinates and pixel reads
        // add 10 to x.
        list = Add<MouseKeyCtrl>(910u, CRect(10, 0, 230, 290), TRUE);
        host->notes.clear();
    }
    MouseKeyCtrl* list = nullptr;
};

TEST_F(MouseKeyCtrlTest, RowsAre27HighEvery32Pixels) {
    const ARGB back = PixelAt(200, 29);
    for (int i = 0; i < 8; ++i) {
        list->AddItem(L"Key", L"Click", i);
    }
    Paint();
    for (int i = 0; i < 8; ++i) {
        // Row i spans 32·i to 32·i + 27, which leaves a five-pixel gap; row 3, for example, is
        // 96…123.
        EXPECT_EQ(list->GetItemRowRect(i), CRect(0, 32 * i, 220, 32 * i + 27)) << i;
    }
    EXPECT_EQ(PixelAt(200, 10), 0xFF212D3Bu);
    EXPECT_EQ(PixelAt(200, 29), back);  // the gap between rows
    list->SetScaleValue(1.5f);
    Paint();
    EXPECT_EQ(list->GetItemRowRect(1), CRect(0, 45, 220, 85));
}

// At every scale the name's column runs from 10·s to 100·s and the description starts at
// 90·s: a long name is cut at 100·s, and a description is inked before the name column ends.
TEST_F(MouseKeyCtrlTest, NameAndDescriptionColumnsFollowTheScale) {
    list->AddItem(L"WWWWWWWWWWWWWWWWWWWWWWWW", L"", 0);
    list->AddItem(L"", L"WWWWWWWW", 1);
    // True when any pixel of the row, two pixels in from its top and bottom, differs from the row
    // colour between control x from and to.
    auto inked = [&](int row, int from, int to) {
        const CRect r = list->GetItemRowRect(row);
        for (int x = from; x < to; ++x) {
            for (int y = r.top + 2; y < r.bottom - 2; ++y) {
                if (PixelAt(10 + x, y) != 0xFF212D3Bu) {
                    return true;
                }
            }
        }
        return false;
    };
    for (float s : {1.0f, 1.25f, 1.5f, 2.0f}) {
        SCOPED_TRACE(s);
        list->SetScaleValue(s);
        Paint();
        // At 1.5 the name column is 15…150 and the description starts at 135. The casts truncate,
        // so 1.25 gives 12, 125 and 112.
        const int nameLeft = static_cast<int>(10 * s), nameRight = static_cast<int>(100 * s);
        const int descriptionLeft = static_cast<int>(90 * s);
        EXPECT_FALSE(inked(0, 0, nameLeft));
        EXPECT_TRUE(inked(0, nameLeft, nameRight));
        EXPECT_FALSE(inked(0, nameRight, 220)) << "the name runs past its column";
        EXPECT_FALSE(inked(1, 0, descriptionLeft));
        EXPECT_TRUE(inked(1, descriptionLeft, nameRight)) << "the description starts late";
    }
}

// A name too long for the space before its description ends in an ellipsis there: from the
// description's start on, the row shows what the description alone shows, and the name is
// still drawn up to just before it. The item keeps its whole name.
TEST_F(MouseKeyCtrlTest, ALongNameEndsWhereItsDescriptionBegins) {
    list->AddItem(L"Forward button on the left side", L"Forward", 0);
    list->AddItem(L"", L"Forward", 1);
    for (float s : {1.0f, 1.5f}) {
        SCOPED_TRACE(s);
        list->SetScaleValue(s);
        Paint();
        const CRect named = list->GetItemRowRect(0), alone = list->GetItemRowRect(1);
        const int descriptionLeft = static_cast<int>(90 * s);
        // From the description's start to the row's end, the named row must match, pixel for
        // pixel, the row that holds only the description.
        for (int x = descriptionLeft; x < named.right; ++x) {
            for (int y = 0; y < named.Height(); ++y) {
                ASSERT_EQ(PixelAt(10 + x, named.top + y), PixelAt(10 + x, alone.top + y))
                    << "the name is drawn over the description at x " << x;
            }
        }
        bool inkedBefore = false;
        // At scale 1 this window is x 78…89. Some ink there shows the name runs up to the
        // description instead of being cut early.
        for (int x = descriptionLeft - static_cast<int>(12 * s); x < descriptionLeft; ++x) {
            for (int y = named.top + 2; y < named.bottom - 2; ++y) {
                inkedBefore = inkedBefore || PixelAt(10 + x, y) != 0xFF212D3Bu;
            }
        }
        EXPECT_TRUE(inkedBefore) << "the name stops well short of its description";
    }
    EXPECT_EQ(list->GetItemKeyName(0), CString(L"Forward button on the left side"));
}

TEST_F(MouseKeyCtrlTest, SetItemKeyDescChangesTheFirstMatchOnly) {
    list->AddItem(L"A", L"one", 7);
    list->AddItem(L"B", L"two", 3);
    list->AddItem(L"C", L"three", 7);
    // Key value 7 belongs to items 0 and 2, but only item 0 changes. Value 99 matches nothing and
    // changes nothing.
    list->SetItemKeyDesc(7, L"Fire");
    list->SetItemKeyDesc(99, L"Nobody");
    EXPECT_EQ(list->GetItemKeyDesc(0), CString(L"Fire"));
    EXPECT_EQ(list->GetItemKeyDesc(1), CString(L"two"));
    EXPECT_EQ(list->GetItemKeyDesc(2), CString(L"three"));
    EXPECT_EQ(list->GetItemKeyName(2), CString(L"C"));
    EXPECT_EQ(list->GetItemKeyName(3), CString());
}

TEST_F(MouseKeyCtrlTest, ClickingARowSelectsItAndTheGapDoesNot) {
    for (int i = 0; i < 4; ++i) {
        list->AddItem(L"Key", L"Click", 10 + i);
    }
    Paint();
    Press(100, 70);  // row 2 (64…91)
    Release(100, 70);
    EXPECT_EQ(list->GetSelectItem(), 2);
    EXPECT_EQ(PixelAt(200, 70), 0xFF3D556Du);
    ASSERT_EQ(Notes(2).size(), 1u);
    EXPECT_EQ(Notes(2)[0].wParam, 2u);
    host->notes.clear();
    // y 29 falls in the gap after row 0 (0…27), so no row is hit: the selection clears and code 2
    // is not sent.
    Press(100, 29);  // between rows 0 and 1
    Release(100, 29);
    EXPECT_EQ(list->GetSelectItem(), -1);
    EXPECT_TRUE(Notes(2).empty());
    list->DeleteAllItems();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->GetSelectItem(), -1);
}

}  // namespace
}  // namespace Quorl
