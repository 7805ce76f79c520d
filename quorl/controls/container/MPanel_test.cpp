/*
 * Exercises MPanel in an off-screen host window with injected input: how children's rects set the
 * content extent and the bars, how the wheel and the thumb move the content, how scrolled children
 * are hit, drawn and clipped, and how enabling, lookup, removal and the container factory behave.
 * Most tests use RowsHost, whose forty 20-pixel rows make 800 pixels of content inside a 100-pixel
 * panel, leaving 700 hidden. Rows are ProbeControls that fill with a colour and record presses, so
 * pixels and recorded points show where the content landed.
 */
#include "quorl/controls/container/MPanel.h"

#include <gtest/gtest.h>

#include <vector>

#include "quorl/controls/container/CScrollHorizontal.h"
#include "quorl/controls/container/CScrollVertical.h"
#include "quorl/controls/container/MTabLayout.h"
#include "quorl/paint/ControlTestSupport.h"

namespace Quorl {
namespace {

using Testing::HostWindow;
using Testing::ProbeControl;

// Two alternating row fills; a pixel equal to neither is background.
constexpr ARGB kEven = 0xFFCC2020, kOdd = 0xFF20CC20;

bool IsRow(ARGB pixel) {
    return pixel == kEven || pixel == kOdd;
}

// A panel at (20, 20)-(220, 120) over rows of 20 pixels reaching the panel's full width.
struct RowsHost {
    // Row i covers y 20 + 20i to 40 + 20i across the panel's full width from its top-left, so the
    // default 40 rows give a virtual height of 800.
    explicit RowsHost(int rowCount = 40) {
        panel = new MPanel(&host, 50, CRect(20, 20, 220, 120), TRUE);
        host.manager.AddControl(panel);
        for (int i = 0; i < rowCount; ++i) {
            rows.push_back(static_cast<ProbeControl*>(panel->AddControl(new ProbeControl(
                panel, 100 + i, CRect(20, 20 + 20 * i, 220, 40 + 20 * i), i % 2 ? kOdd : kEven))));
        }
        // Re-applying the rect runs the layout, which computes the extent and the bar ranges from
        // the rows just added.
        panel->SetRect(panel->GetRect());
    }
    Bitmap Paint() {
        // Paints the whole host, so pixels outside the panel can be checked too.
        Bitmap surface(400, 300);
        Canvas canvas(surface);
        host.manager.PaintSurface(canvas, surface.Bounds());
        return surface;
    }
    void Move(CPoint pt) {
        host.platform->InjectMouseMove(host.hwnd, pt);
        host.Drain();
    }
    void Press(UINT msg, CPoint pt) {
        host.platform->InjectButton(host.hwnd, msg, pt);
        host.Drain();
    }
    // Positive: towards the user, so the content moves up.
    void Wheel(int notches, CPoint at = CPoint(100, 60)) {
        // The pointer goes over the target first so the wheel is delivered there; each notch is
        // one 120 delta, negative for towards the user.
        Move(at);
        for (int i = 0; i < std::abs(notches); ++i) {
            host.platform->InjectWheel(host.hwnd, notches > 0 ? -120 : 120, at);
        }
        host.Drain();
    }
    // In content units: the bar's maximum is the virtual height.
    int Position() const { return panel->GetScrollVertical()->GetScrollCurrentPos(); }

    HostWindow host{CRect(0, 0, 400, 300)};
    MPanel* panel = nullptr;
    std::vector<ProbeControl*> rows;
};

TEST(MPanelLayoutTest, TheFurthestChildSetsTheContentAndTheBarsFollowIt) {
    // Extents are measured from the panel's top-left: a child ending at y 50 and x 100 in a panel
    // at (10, 10) gives 40 and 90.
    struct Case {
        const char* what;
        std::vector<CRect> children;
        int virtualHeight, virtualWidth;
        bool vertical, horizontal;
    };
    // A bar shows only once the extent exceeds the panel (100 fits, 101 shows the vertical bar),
    // and children above or left of the panel give 0, not a negative extent.
    const Case cases[] = {
        {"content above the bottom", {CRect(0, 10, 100, 50)}, 40, 90, false, false},
        {"exactly the panel", {CRect(10, 10, 210, 110)}, 100, 200, false, false},
        {"one row too tall", {CRect(10, 10, 100, 111)}, 101, 90, true, false},
        {"an earlier child further down",
         {CRect(10, 10, 50, 400), CRect(10, 10, 50, 30)},
         390,
         40,
         true,
         false},
        {"wide content", {CRect(10, 10, 500, 40)}, 30, 490, false, true},
        {"both ways", {CRect(10, 10, 500, 400)}, 390, 490, true, true},
        {"above and left of the panel", {CRect(-50, -50, 0, 0)}, 0, 0, false, false},
    };
    // Each case builds its own host and panel, so no layout carries over.
    for (const Case& c : cases) {
        HostWindow host(CRect(0, 0, 400, 300));
        auto* panel = new MPanel(&host, 50, CRect(10, 10, 210, 110), TRUE);
        host.manager.AddControl(panel);
        for (size_t i = 0; i < c.children.size(); ++i) {
            panel->AddControl(new ProbeControl(panel, 100 + UINT(i), c.children[i]));
        }
        panel->SetRect(panel->GetRect());
        EXPECT_EQ(panel->GetVirtualHeight(), c.virtualHeight) << c.what;
        EXPECT_EQ(panel->GetVirtualWidth(), c.virtualWidth) << c.what;
        EXPECT_EQ(panel->GetScrollVertical()->IsShown() != 0, c.vertical) << c.what;
        EXPECT_EQ(panel->GetScrollHorizontal()->IsShown() != 0, c.horizontal) << c.what;
        // The bars keep their 5-pixel strips along the right and bottom edges whether or not they
        // are shown.
        EXPECT_EQ(panel->GetScrollVertical()->GetRect(), CRect(205, 10, 210, 110)) << c.what;
        EXPECT_EQ(panel->GetScrollHorizontal()->GetRect(), CRect(10, 105, 210, 110)) << c.what;
        // The bars stay behind the content, so they are drawn above it and take its presses.
        const auto& list = panel->GetControls();
        EXPECT_EQ(list[list.size() - 2], panel->GetScrollVertical()) << c.what;
        EXPECT_EQ(list.back(), panel->GetScrollHorizontal()) << c.what;
    }
}

TEST(MPanelScrollTest, TheWheelStepsTenUnitsInsideTheRange) {
    struct Case {
        std::vector<int> notches;
        int position;
    };
    // Each notch moves ten units, clamped to 0..800: three down then five up ends at 0, a hundred
    // down stops at 800, and one up from there gives 790.
    const Case cases[] = {
        {{1}, 10}, {{3}, 30},    {{3, -1}, 20},    {{3, -5}, 0},
        {{-2}, 0}, {{100}, 800}, {{100, -1}, 790},
    };
    for (const Case& c : cases) {
        // A fresh panel per case, so positions do not accumulate.
        RowsHost h;
        // With 100 shown, offsets run to 700; position 30 gives 700 × 30 / 800 = 26 after
        // truncation.
        ASSERT_EQ(h.panel->GetVirtualHeight(), 800);
        for (int n : c.notches) {
            h.Wheel(n);
        }
        EXPECT_EQ(h.Position(), c.position) << c.notches.size();
        // The content moves by the hidden part times position / maximum.
        EXPECT_EQ(h.panel->GetScrollOffset(), CPoint(0, 700 * c.position / 800));
    }
}

// Three rows end at content y 60, inside the panel, so the bar stays hidden and both notches reach
// row 1, which spans y 40 to 60 under the pointer.
TEST(MPanelScrollTest, ContentThatFitsLetsTheWheelThroughToTheChild) {
    RowsHost h(3);
    h.rows[1]->handleScroll = 1;
    h.Wheel(2, CPoint(100, 50));
    EXPECT_EQ(h.Position(), 0);
    EXPECT_EQ(h.panel->GetScrollOffset(), CPoint(0, 0));
    EXPECT_EQ(h.rows[1]->scrolls.size(), 2u);
}

TEST(MPanelScrollTest, ScrolledChildrenAreHitAndDrawnAtTheirContentPointsAndClipped) {
    RowsHost h;
    Bitmap before = h.Paint();
    // Unscrolled: row 0 at the top, and row 5 (120..140) cut at the panel's bottom edge.
    EXPECT_EQ(before.GetPixel(100, 25), kEven);
    // Host y 130 lies below the panel and x 10 left of it; no row may spill there.
    EXPECT_FALSE(IsRow(before.GetPixel(100, 130)));
    EXPECT_FALSE(IsRow(before.GetPixel(10, 60)));

    // Position 400 of 800 gives an offset of 700 × 400 / 800 = 350.
    h.panel->GetScrollVertical()->SetScrollCurrentPos(400);
    h.panel->UpdateControl(TRUE);
    ASSERT_EQ(h.panel->GetScrollOffset(), CPoint(0, 350));
    Bitmap after = h.Paint();
    // Host y 55 shows content y 405: row 19 (odd); host y 45 shows row 18.
    EXPECT_EQ(after.GetPixel(100, 55), kOdd);
    EXPECT_EQ(after.GetPixel(100, 45), kEven);
    // Nothing of the content outside the panel, above or below it.
    for (int y : {5, 15, 121, 135, 200, 290}) {
        EXPECT_FALSE(IsRow(after.GetPixel(100, y))) << y;
    }

    // The press at host y 55 reaches row 19 as content point (100, 405), not row 1, which covers
    // that host point when unscrolled.
    h.Move(CPoint(100, 55));
    h.Press(WM_LBUTTONDOWN, CPoint(100, 55));
    h.Press(WM_LBUTTONUP, CPoint(100, 55));
    EXPECT_EQ(h.rows[19]->Count("down"), 1u);
    EXPECT_EQ(h.rows[19]->Last("down"), CPoint(100, 405));
    EXPECT_EQ(h.rows[1]->Count("down"), 0u);
    // The bars keep host points.
    EXPECT_EQ(h.panel->GetScrollVertical()->GetThumbRect().left, 215);
}

TEST(MPanelScrollTest, ThumbDragAndTrackClickMoveTheContentAndNotify) {
    RowsHost h;
    CScrollVertical* bar = h.panel->GetScrollVertical();
    // Track 100, page 100 of 800: the proportional thumb is below 100, so 100 - 50.
    ASSERT_EQ(bar->GetThumbRect(), CRect(215, 20, 220, 70));

    // The press at x 217 also lies inside row 0, but the bar sits later in the control list and
    // takes it.
    h.Move(CPoint(217, 30));
    EXPECT_EQ(bar->GetThumbState(), MScroll::ThumbHover);
    h.Press(WM_LBUTTONDOWN, CPoint(217, 30));
    EXPECT_EQ(bar->GetThumbState(), MScroll::ThumbDragging);
    // 25 pixels over a free span of 100 - 50 = 50 maps to 25 × 800 / 50 = 400.
    h.Move(CPoint(217, 55));
    h.Press(WM_LBUTTONUP, CPoint(217, 55));
    EXPECT_EQ(bar->GetThumbRect(), CRect(215, 45, 220, 95));
    EXPECT_EQ(h.Position(), 400);
    EXPECT_EQ(h.rows[0]->Count("down"), 0u);
    ASSERT_FALSE(h.host.notes.empty());
    // The vertical bar's id is 1.
    EXPECT_EQ(h.host.notes.back().id, 1u);
    EXPECT_EQ(h.host.notes.back().code, NOTIFY_POSITION);
    EXPECT_EQ(h.host.notes.back().wParam, 400u);
    EXPECT_EQ(h.Paint().GetPixel(100, 55), kOdd);

    // Dragging past the end stops the thumb at the bottom.
    h.Move(CPoint(217, 60));
    // The press at y 60 lands inside the thumb at 45..95 and starts a new drag; the pointer far
    // below the panel pins the thumb at 70..120 and the position at 800.
    h.Press(WM_LBUTTONDOWN, CPoint(217, 60));
    h.Move(CPoint(217, 290));
    h.Press(WM_LBUTTONUP, CPoint(217, 290));
    EXPECT_EQ(bar->GetThumbRect(), CRect(215, 70, 220, 120));
    EXPECT_EQ(h.Position(), 800);

    // A click on the track above the thumb moves it a page (100 × 100 / 800 pixels) up.
    h.Move(CPoint(217, 25));
    h.Press(WM_LBUTTONDOWN, CPoint(217, 25));
    h.Press(WM_LBUTTONUP, CPoint(217, 25));
    // The page is 100 × 100 / 800 = 12 pixels after truncation: 70 - 12 = 58, and (58 - 20) × 800
    // / 50 = 608.
    EXPECT_EQ(bar->GetThumbRect().top, 58);
    EXPECT_EQ(h.Position(), 608);
    EXPECT_EQ(h.host.notes.back().wParam, 608u);
}

TEST(MPanelTest, EnablingReachesEveryChild) {
    RowsHost h(4);
    // Row 2 is disabled on its own first; enabling the panel afterwards re-enables it too, so the
    // panel's setting overrides the child's.
    h.rows[2]->SetEnabled(FALSE);
    h.panel->SetEnabled(FALSE);
    for (ProbeControl* row : h.rows) {
        EXPECT_FALSE(row->IsEnabled());
    }
    EXPECT_FALSE(h.panel->GetScrollVertical()->IsEnabled());
    h.panel->SetEnabled(TRUE);
    for (ProbeControl* row : h.rows) {
        EXPECT_TRUE(row->IsEnabled());
    }
    EXPECT_TRUE(h.panel->GetScrollHorizontal()->IsEnabled());
}

TEST(MPanelTest, ChildLookupIsDepthFirstControlsBeforeAreas) {
    HostWindow host;
    auto* panel = new MPanel(&host, 50, CRect(0, 0, 100, 100), TRUE);
    host.manager.AddControl(panel);
    // An area and a control share id 9, and a nested panel holds id 31 ahead of a later sibling
    // with the same id.
    auto* area = panel->AddArea(new ProbeControl(panel, 9, CRect()));
    auto* inner = static_cast<MPanel*>(panel->AddControl(new MPanel(panel, 20, CRect(), TRUE)));
    auto* deep = inner->AddControl(new ProbeControl(inner, 31, CRect()));
    auto* control = panel->AddControl(new ProbeControl(panel, 9, CRect()));
    auto* sibling = panel->AddControl(new ProbeControl(panel, 31, CRect()));
    // The control list is searched before the areas.
    EXPECT_EQ(panel->GetControl(9), control);
    EXPECT_NE(panel->GetControl(9), area);
    // The nested panel is searched before the siblings added after it.
    EXPECT_EQ(panel->GetControl(31), deep);
    EXPECT_NE(panel->GetControl(31), sibling);
    EXPECT_EQ(panel->GetControl(20), inner);
    // The bars are found by their fixed ids too.
    EXPECT_EQ(panel->GetControl(1), panel->GetScrollVertical());
    EXPECT_EQ(panel->GetControl(777), nullptr);
    // The manager's lookup also reaches into nested panels.
    EXPECT_EQ(host.manager.GetControl(31), deep);
}

TEST(MPanelTest, ChildrenRemovedWhileScrolledAndPressedLeaveThePanelUsable) {
    RowsHost h;
    // Forty notches of ten reach position 400, offset 350.
    h.Wheel(40);
    ASSERT_EQ(h.Position(), 400);
    h.Move(CPoint(100, 55));
    h.Press(WM_LBUTTONDOWN, CPoint(100, 55));
    ASSERT_EQ(h.rows[19]->Count("down"), 1u);
    // Removed between press and release; the release elsewhere and the later paints must get by
    // without the row.
    EXPECT_TRUE(h.panel->RemoveControl(h.rows[19]));
    h.Move(CPoint(100, 60));
    h.Press(WM_LBUTTONUP, CPoint(100, 60));
    h.Paint();
    // The row's place is empty now: the background shows.
    EXPECT_FALSE(IsRow(h.Paint().GetPixel(100, 55)));

    // Most content goes: the range shrinks and the offset with it.
    for (size_t i = 2; i < h.rows.size(); ++i) {
        // Row 19 was removed already and is skipped; rows 0 and 1 remain.
        if (i != 19) {
            h.panel->RemoveControl(h.rows[i]);
        }
    }
    h.panel->SetRect(h.panel->GetRect());
    // Rows 0 and 1 end at content y 60, so the extent is 60 - 20 = 40, which fits.
    EXPECT_EQ(h.panel->GetVirtualHeight(), 40);
    EXPECT_FALSE(h.panel->GetScrollVertical()->IsShown());
    EXPECT_EQ(h.panel->GetScrollOffset(), CPoint(0, 0));
    // With the bar hidden the wheel moves nothing, and presses keep their host points.
    h.Wheel(3);
    h.Move(CPoint(100, 45));
    h.Press(WM_LBUTTONDOWN, CPoint(100, 45));
    h.Press(WM_LBUTTONUP, CPoint(100, 45));
    EXPECT_EQ(h.rows[1]->Last("down"), CPoint(100, 45));
    Bitmap shown = h.Paint();
    EXPECT_EQ(shown.GetPixel(100, 25), kEven);
    EXPECT_EQ(shown.GetPixel(100, 45), kOdd);
}

TEST(MPanelTest, APanelWhoseBarsWereRemovedStaysUsable) {
    RowsHost h;
    h.Wheel(10);
    // Removing a bar clears the panel's pointer to it.
    EXPECT_TRUE(h.panel->RemoveControl(h.panel->GetScrollHorizontal()));
    EXPECT_EQ(h.panel->GetScrollHorizontal(), nullptr);
    // RemoveAllControl takes the vertical bar as well.
    h.panel->RemoveAllControl();
    EXPECT_EQ(h.panel->GetScrollVertical(), nullptr);
    h.panel->AddControl(new ProbeControl(h.panel, 7, CRect(20, 20, 220, 400), kOdd));
    h.panel->SetRect(h.panel->GetRect());
    // Layout still runs without bars: 400 - 20 = 380.
    EXPECT_EQ(h.panel->GetVirtualHeight(), 380);
    EXPECT_EQ(h.panel->GetScrollOffset(), CPoint(0, 0));
    // With no bar there is nothing to scroll, so the child still shows at host y 60.
    h.Wheel(3);
    EXPECT_EQ(h.Paint().GetPixel(100, 60), kOdd);
}

TEST(MPanelTest, ScrollingOffKeepsPointsAndTheWheel) {
    RowsHost h;
    h.panel->SetScrollEnabled(FALSE);
    h.Wheel(5);
    EXPECT_EQ(h.Position(), 0);
    // Even a position set directly on the bar does not translate the content while scrolling is
    // off.
    h.panel->GetScrollVertical()->SetScrollCurrentPos(400);
    EXPECT_EQ(h.panel->GetScrollOffset(), CPoint(0, 0));
    h.Move(CPoint(100, 55));
    h.Press(WM_LBUTTONDOWN, CPoint(100, 55));
    // Row 1 gets the host point unchanged.
    EXPECT_EQ(h.rows[1]->Last("down"), CPoint(100, 55));
}

TEST(MPanelTest, TheFactoryBuildsListedClassesIntoTheChosenList) {
    HostWindow host;
    auto* panel = new MPanel(&host, 50, CRect(0, 0, 100, 100), TRUE);
    host.manager.AddControl(panel);
    // The overload without a kind adds to the control list, and the child is initialised with the
    // panel's manager.
    MControl* page = panel->CreateControl(L"MTabLayout", 5, CRect(0, 0, 10, 10), L"", 1, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsClass(L"MTabLayout"));
    EXPECT_EQ(page->GetManager(), &host.manager);
    EXPECT_EQ(page->GetParantObject(), panel);
    EXPECT_TRUE(static_cast<MPanel*>(page)->IsInitialised());
    // The bars are moved behind the new child.
    EXPECT_EQ(panel->GetControls().back(), panel->GetScrollHorizontal());
    MControl* area = panel->CreateArea(L"MTabLayout", 6, CRect(), L"", 1, 0);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(panel->GetAreas().back(), area);
    // Kind 2 puts the control in neither list, so lookup misses it and the test owns and deletes
    // it.
    MControl* loose = panel->CreateControl(2, panel, L"MTabCtrl", 7, CRect(), L"", 1, 1);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(panel->GetControl(7), nullptr);
    delete loose;
    // The container factory does not build MPanel, matches names case-sensitively and returns null
    // for a null name.
    EXPECT_EQ(panel->CreateControl(L"MPanel", 8, CRect(), L"", 1, 0), nullptr);
    EXPECT_EQ(panel->CreateControl(L"mtablayout", 8, CRect(), L"", 1, 0), nullptr);
    EXPECT_EQ(panel->CreateControl(nullptr, 8, CRect(), L"", 1, 0), nullptr);
    // Names of the window factory build the page too.
    EXPECT_NE(host.manager.CreateControl(&host, L"MTabLayout", 9, CRect(), L"", 1, 0), nullptr);
}

TEST(MPanelTest, AnEmptyPageLetsPressesThroughAndAChildTakesThem) {
    HostWindow host;
    auto* page = new MTabLayout(&host, 50, CRect(0, 0, 100, 100), TRUE);
    host.manager.AddControl(page);
    page->AddControl(new ProbeControl(page, 5, CRect(10, 10, 30, 30)));
    // An MTabLayout takes the mouse only where one of its children is.
    EXPECT_FALSE(page->OnCheckMouseResponse(0, CPoint(50, 50)));
    EXPECT_TRUE(page->OnCheckMouseResponse(0, CPoint(20, 20)));
    // A page lays nothing out.
    page->SetRect(CRect(0, 0, 10, 10));
    EXPECT_EQ(page->GetVirtualHeight(), 0);
    EXPECT_TRUE(page->IsRunTimer());
}

}  // namespace
}  // namespace Quorl
