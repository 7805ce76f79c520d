/*
 * Paints MText labels as white text on a dark window and finds the text's extent by scanning for
 * pixels with a bright red channel. The tests cover alignment placement, ellipsis cutting,
 * shrinking of a title slightly too long, the tooltip and accessible name of a cut title,
 * multi-line wrapping, font size, empty input, and registry construction.
 */
#include "quorl/controls/text/MText.h"

#include <gtest/gtest.h>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/core/ControlRegistry.h"
#include "quorl/paint/TooltipWnd.h"
#include "quorl/render/TextFit.h"

namespace Quorl {
namespace {

// White text on the window's dark fill: ink is where the red channel is bright.
class TextTest : public Testing::ControlSkinTest {
protected:
    // Every label gets id 9 and white text, so any inked pixel belongs to some label.
    MText* Label(CRect rect, const wchar_t* text) {
        auto* t = Add<MText>(9u, rect, text, TRUE);
        t->SetTextColor(Color(0xFFFFFFFF));
        return t;
    }
    // The box around every inked pixel inside rect (host coordinates); empty when none.
    CRect Ink(const CRect& rect) {
        const Bitmap& s = Paint();
        CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        bool any = false;
        // The scan reaches 10 pixels past the rect on each side, so ink spilling outside the rect
        // is still caught.
        for (int y = rect.top - 10; y < rect.bottom + 10; ++y) {
            for (int x = rect.left - 10; x < rect.right + 10; ++x) {
                // A red channel above 0x90 counts as ink. This threshold ignores the faint
                // anti-aliased fringe.
                if (((s.GetPixel(x, y) >> 16) & 0xFF) > 0x90) {
                    any = true;
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
            }
        }
        return any ? box : CRect();
    }
};

TEST_F(TextTest, TheAlignmentsPlaceTheInk) {
    const CRect r(100, 100, 300, 160);
    MText* t = Label(r, L"Label");
    struct Case {
        UINT h, v;
        int side;   // -1 left, 0 centre, 1 right
        int level;  // -1 top, 0 middle, 1 bottom
    };
    // Read together with the expectations, h = 0, 1 and 2 mean left, centre and right, and v = 0,
    // 4 and 8 mean top, middle and bottom.
    const Case cases[] = {{0, 0, -1, -1}, {1, 4, 0, 0},  {2, 8, 1, 1},
                          {0, 8, -1, 1},  {2, 0, 1, -1}, {1, 0, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "/" << c.v);
        t->SetAlignment(c.h, c.v);
        const CRect ink = Ink(r);
        ASSERT_FALSE(ink.IsRectEmpty());
        EXPECT_TRUE(r.PtInRect(ink.TopLeft()) && ink.right <= r.right && ink.bottom <= r.bottom);
        // This is the left margin minus the right margin. For a 200-pixel-wide rect with 40 pixels
        // of ink at the left edge, dx = 0 − 160 = −160, which maps to side −1. Centred ink stays
        // within ±40.
        const int dx = (ink.left - r.left) - (r.right - ink.right);
        const int dy = (ink.top - r.top) - (r.bottom - ink.bottom);
        EXPECT_EQ(dx < -40 ? -1 : dx > 40 ? 1 : 0, c.side) << dx;
        EXPECT_EQ(dy < -10 ? -1 : dy > 10 ? 1 : 0, c.level) << dy;
    }
}

TEST_F(TextTest, ALongLineEndsInAnEllipsisInsideItsRect) {
    const wchar_t* texts[] = {L"An English line far too long for the little width it has",
                              L"Русская строка, которая слишком длинна для своего места"};
    int y = 20;
    for (const wchar_t* text : texts) {
        SCOPED_TRACE(CString(text).ToUtf8());
        const CRect r(50, y, 200, y + 30);
        Label(r, text);
        const CRect ink = Ink(r);
        ASSERT_FALSE(ink.IsRectEmpty());
        EXPECT_GE(ink.left, r.left);
        EXPECT_LE(ink.right, r.right);
        // The ellipsis: three dots at the end, nothing but dark between them and the rest.
        const Bitmap& s = Paint();
        int columns = 0;
        // Checks the last 12 columns, and only the lower half of the 30-pixel row, where the dots
        // sit. Dots leave unlit gaps between them; a letter would light nearly every column.
        for (int x = ink.right - 12; x < ink.right; ++x) {
            bool lit = false;
            for (int yy = r.top + 15; yy < r.bottom; ++yy) {
                lit |= ((s.GetPixel(x, yy) >> 16) & 0xFF) > 0x90;
            }
            columns += lit;
        }
        EXPECT_LT(columns, 10);  // dots, not a letter block
        y += 40;
    }
}

// A title a little too long is drawn smaller; one far too long ends in an ellipsis, and the
// pointer over it shows the whole title, as assistive technology reads it.
TEST_F(TextTest, ATitleTooLongShrinksThenIsCutWithTheWholeOfItInTheTooltip) {
    const CString title =
        L"\u30DD\u30FC\u30EA\u30F3\u30B0\u30EC\u30FC\u30C8\u306E\u30EA"
        L"\u30BB\u30C3\u30C8";  // ポーリングレートのリセット
    MText* fits = Label(CRect(20, 20, 380, 50), title);
    // The natural width of the title, drawn where it fits, sets the scale for the two narrower
    // labels.
    const int natural = Ink(CRect(20, 20, 380, 50)).Width();
    // The shrunk label gets 90% of the natural width; the cut label gets a third of it.
    MText* shrunk = Label(CRect(20, 80, 20 + natural * 9 / 10, 110), title);
    MText* cut = Label(CRect(20, 140, 20 + natural / 3, 170), title);
    cut->SetTooltip(L"Resets the rate");
    const CRect shrunkInk = Ink(shrunk->GetRect());
    ASSERT_FALSE(shrunkInk.IsRectEmpty());
    EXPECT_LE(shrunkInk.right, shrunk->GetRect().right);
    // A width above three quarters of natural means the whole title was drawn smaller rather than
    // cut.
    EXPECT_GT(shrunkInk.Width(), natural * 3 / 4);  // whole, only smaller
    EXPECT_LE(Ink(cut->GetRect()).right, cut->GetRect().right);

    EXPECT_FALSE(IsTextCut(static_cast<MControl*>(fits), title));
    EXPECT_FALSE(IsTextCut(static_cast<MControl*>(shrunk), title));
    EXPECT_TRUE(IsTextCut(static_cast<MControl*>(cut), title));
    MoveTo(cut->GetRect().left + 5, cut->GetRect().top + 10);
    ASSERT_NE(host->manager.GetTooltipWnd(), nullptr);
    // The tooltip shows the full title, a newline, and then the control's own tooltip text.
    EXPECT_EQ(host->manager.GetTooltipWnd()->GetText(), title + L"\nResets the rate");
    AccessibleInfo info;
    cut->DescribeAccessible(info);
    EXPECT_EQ(info.name, title.GetString());

    // Given room, the title is whole again.
    cut->SetRect(CRect(20, 140, 380, 170));
    Paint();
    EXPECT_FALSE(IsTextCut(static_cast<MControl*>(cut), title));
}

TEST_F(TextTest, MultiLineTextWrapsIntoACentredBlock) {
    const CRect r(50, 50, 250, 250);
    MText* t = Label(r, L"one two three four five six seven eight nine ten eleven twelve");
    const CRect single = Ink(r);
    t->EnableMultiLine(TRUE);
    const CRect multi = Ink(r);
    ASSERT_FALSE(multi.IsRectEmpty());
    // The wrapped block must be more than twice the height of the single line.
    EXPECT_GT(multi.Height(), 2 * single.Height());
    // Tolerances are 6 pixels vertically and 12 horizontally, since wrapped lines have uneven
    // widths.
    EXPECT_NEAR(multi.top - r.top, r.bottom - multi.bottom, 6);
    EXPECT_NEAR(multi.left - r.left, r.right - multi.right, 12);
}

TEST_F(TextTest, AGreaterFontSizeDrawsTallerInk) {
    const CRect a(20, 20, 380, 80);
    const CRect b(20, 100, 380, 160);
    Label(a, L"Hello")->SetFontWidth(12);
    Label(b, L"Hello")->SetFontWidth(24);
    // Doubling the size from 12 to 24 must make the ink at least 1.5 times taller.
    EXPECT_GT(Ink(b).Height(), Ink(a).Height() * 3 / 2);
}

TEST_F(TextTest, EmptyTextAndEmptyRectDrawNothing) {
    Label(CRect(20, 20, 200, 60), L"");
    // Left equals right, so this rect has zero width.
    Label(CRect(20, 100, 20, 140), L"hidden");
    EXPECT_TRUE(Ink(CRect(20, 20, 200, 140)).IsRectEmpty());
}

TEST(TextRegistry, BothFactoriesBuildADisabledVisibleText) {
    for (ControlRegistry* r : {&ControlRegistry::Window(), &ControlRegistry::Container()}) {
        std::unique_ptr<MControl> c(
            r->Make(L"MText", nullptr, 3, CRect(0, 0, 100, 20), L"label", TRUE, TRUE));
        auto* text = dynamic_cast<MText*>(c.get());
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->IsEnabled());
        EXPECT_TRUE(text->IsVisible());
        EXPECT_EQ(text->GetTitle(), CString(L"label"));
    }
}

}  // namespace
}  // namespace Quorl
