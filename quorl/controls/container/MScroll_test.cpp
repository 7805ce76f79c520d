/*
 * Checks MScroll through its vertical and horizontal subclasses, each hosted in a fresh test
 * window. It covers how maximum, page and position set the thumb's place and length and whether
 * the bar shows. It also checks that row and thumb moves stay inside the range, which of them send
 * NOTIFY_POSITION, and how the three frames of the skin strip are painted by pointer state. The
 * skin fixture writes image files, paints the whole surface and then reads single pixels.
 */
#include "quorl/controls/container/MScroll.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "quorl/controls/container/CScrollHorizontal.h"
#include "quorl/controls/container/CScrollVertical.h"
#include "quorl/paint/ControlTestSupport.h"
#include "quorl/window/SkinTestSupport.h"

namespace Quorl {
namespace {

using Testing::HostWindow;

// Each row gives a track length, a maximum, the requested position and a page (0 for automatic),
// then the expected thumb start within the track, thumb length, visibility and clamped position.
// For example, a 300-pixel track over 1000 units gets a 100-pixel thumb, which leaves 200 pixels
// of travel: position 500 puts the thumb at 100, and the horizontal position 250 puts it at 50.
TEST(MScrollGeometryTest, ThumbLengthAndPlaceFollowPageAndPosition) {
    struct Case {
        const char* what;
        bool vertical;
        int track, max, pos, page;
        int thumbStart, thumbLength;
        bool shown;
        int position;
    };
    // At the maximum the thumb ends flush with the track: 120 − 70 = 50 and 300 − 150 = 150, while
    // 5000 units still give a 100-pixel thumb that reaches 200.
    const Case cases[] = {
        {"short proportional thumb grows to 100", true, 300, 1000, 500, 0, 100, 100, true, 500},
        {"page is at least a tenth of the content", true, 300, 5000, 5000, 0, 200, 100, true, 5000},
        {"track of 150: thumb 50 shorter", true, 150, 1000, 0, 0, 0, 100, true, 0},
        {"track of 120: thumb 50 shorter", true, 120, 1000, 1000, 0, 50, 70, true, 1000},
        {"track shorter than the cut", true, 40, 1000, 500, 0, 20, 0, true, 500},
        {"content that fits", true, 300, 200, 0, 0, 0, 300, false, 0},
        {"a page set by hand", true, 300, 1000, 1000, 500, 150, 150, true, 1000},
        {"position past the end", true, 300, 1000, INT_MAX, 0, 200, 100, true, 1000},
        {"negative position", true, 300, 1000, -50, 0, 0, 100, true, 0},
        {"horizontal", false, 300, 1000, 250, 0, 50, 100, true, 250},
    };
    for (const Case& c : cases) {
        HostWindow host(CRect(0, 0, 400, 400));
        // The bar is offset from the host's origin, so the checks subtract rect.top or rect.left
        // to get the thumb's start within the track.
        const CRect rect =
            c.vertical ? CRect(10, 20, 18, 20 + c.track) : CRect(20, 10, 20 + c.track, 18);
        MScroll* bar = c.vertical
                           ? static_cast<MScroll*>(new CScrollVertical(&host, 1, rect, TRUE))
                           : static_cast<MScroll*>(new CScrollHorizontal(&host, 2, rect, TRUE));
        host.manager.AddControl(bar);
        bar->SetScrollMaxRange(c.max);
        if (c.page) {
            bar->SetScrollSize(c.page, 10);
        }
        bar->SetScrollCurrentPos(c.pos);
        EXPECT_EQ(bar->IsShown() != 0, c.shown) << c.what;
        EXPECT_EQ(bar->GetScrollCurrentPos(), c.position) << c.what;
        // For a hidden bar only visibility and the clamped position are compared, not the thumb.
        if (!c.shown) {
            continue;
        }
        const CRect thumb = bar->GetThumbRect();
        const int start = c.vertical ? thumb.top - rect.top : thumb.left - rect.left;
        const int length = c.vertical ? thumb.Height() : thumb.Width();
        EXPECT_EQ(start, c.thumbStart) << c.what;
        EXPECT_EQ(length, c.thumbLength) << c.what;
        // The thumb must sit at the bar's own edge across the track.
        EXPECT_EQ(c.vertical ? thumb.left : thumb.top, c.vertical ? rect.left : rect.top) << c.what;
    }
}

// A negative maximum is stored as 0, which hides the bar, empties its thumb and makes PtInRect,
// MoveRange and ScrollRow all refuse. A rect of zero length hides the bar even when there is
// content.
TEST(MScrollGeometryTest, NoContentHidesTheBarAndItTakesNoPointer) {
    HostWindow host;
    auto* bar = static_cast<MScroll*>(
        host.manager.AddControl(new CScrollVertical(&host, 1, CRect(10, 10, 20, 210), TRUE)));
    bar->SetScrollMaxRange(-5);
    EXPECT_EQ(bar->GetScrollMaxRange(), 0);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_TRUE(bar->GetThumbRect().IsRectEmpty());
    EXPECT_FALSE(bar->PtInRect(CPoint(15, 50)));
    EXPECT_EQ(bar->MoveRange(30), 0);
    EXPECT_FALSE(bar->ScrollRow(3));
    // A bar of no length shows nothing either.
    bar->SetScrollMaxRange(1000);
    bar->SetRect(CRect(10, 10, 20, 10));
    EXPECT_FALSE(bar->IsShown());
}

// The default step of 10 applies, so three rows move 30 units, and zero rows report no change.
TEST(MScrollMoveTest, RowsAndThumbMovesStayInsideTheRange) {
    HostWindow host;
    auto* bar = static_cast<MScroll*>(
        host.manager.AddControl(new CScrollVertical(&host, 1, CRect(10, 10, 20, 310), TRUE)));
    bar->SetScrollMaxRange(1000);
    EXPECT_TRUE(bar->ScrollRow(3));
    EXPECT_EQ(bar->GetScrollCurrentPos(), 30);
    EXPECT_FALSE(bar->ScrollRow(0));
    EXPECT_TRUE(bar->ScrollRow(-10));
    EXPECT_EQ(bar->GetScrollCurrentPos(), 0);
    // INT_MAX rows clamp to 1000, which puts the thumb's bottom on the track's end at 310.
    EXPECT_TRUE(bar->ScrollRow(INT_MAX));
    EXPECT_EQ(bar->GetScrollCurrentPos(), 1000);
    EXPECT_EQ(bar->GetThumbRect().bottom, 310);
    // From here the count of notifications starts with the thumb moves below.
    host.notes.clear();
    // Track 300, thumb 100: 200 pixels of travel for 1000 units.
    EXPECT_EQ(bar->MoveRange(50), 0);
    // The +50 move changed nothing because the thumb was already at the end. −50 pixels is a
    // quarter of the 200 pixels of travel, so 250 units come off 1000.
    EXPECT_EQ(bar->MoveRange(-50), -50);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 750);
    // Only 150 pixels remain above the thumb, so the move is cut to −150 and the position lands on
    // 0.
    EXPECT_EQ(bar->MoveRange(-1000), -150);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 0);
    EXPECT_EQ(bar->MoveRange(0), 0);
    // Exactly two notes: the moves that changed nothing sent none, and each real move sent its new
    // position as wParam.
    ASSERT_EQ(host.notes.size(), 2u);
    EXPECT_EQ(host.notes[0].code, NOTIFY_POSITION);
    EXPECT_EQ(host.notes[0].wParam, 750u);
    EXPECT_EQ(host.notes[1].wParam, 0u);
    // The changing flag is clear again once MoveRange has returned.
    EXPECT_FALSE(bar->IsChangeing());
    // Setting the position from code sends nothing.
    bar->SetScrollCurrentPos(400);
    EXPECT_EQ(host.notes.size(), 2u);
}

constexpr ARGB kTrack = 0xFFC00000, kHover = 0xFF00C000, kThumb = 0xFF0000C0, kBack = 0xFF0B0611;

class ScrollSkin : public Testing::SkinTest {
protected:
    // Writes three solid frames side by side (track, hover thumb, plain thumb), so the colour of a
    // painted pixel tells which frame was drawn.
    void WriteStrip(const char* name, int frameWidth, int height) {
        Bitmap strip(frameWidth * 3, height);
        const ARGB colours[] = {kTrack, kHover, kThumb};
        for (int f = 0; f < 3; ++f) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < frameWidth; ++x) {
                    strip.SetPixel(f * frameWidth + x, y, colours[f]);
                }
            }
        }
        WriteImage(name, strip);
    }
    // A bar at (50, 20)-(60, 220) over 1000 units: its thumb is 20..120.
    MScroll* AddBar(HostWindow& host, bool fromFiles) {
        host.manager.SetBackColor(0x11060B, 0x11060B);
        if (fromFiles) {
            // With the manager naming no resource, the bar reads img_scroll_v.png; leaving the
            // manager's default gives the toolkit's own strip, as the last test checks.
            host.manager.SetScrollResID(0, 0);
        }
        auto* bar = static_cast<MScroll*>(
            host.manager.AddControl(new CScrollVertical(&host, 1, CRect(50, 20, 60, 220), TRUE)));
        bar->SetScrollMaxRange(1000);
        return bar;
    }
    static Bitmap Paint(HostWindow& host) {
        Bitmap surface(400, 300);
        Canvas canvas(surface);
        host.manager.PaintSurface(canvas, surface.Bounds());
        return surface;
    }
};

TEST_F(ScrollSkin, TrackAndThumbDrawTheirFramesByPointerState) {
    WriteStrip("img_scroll_v.png", 8, 60);
    HostWindow host(CRect(0, 0, 400, 300));
    MScroll* bar = AddBar(host, true);
    // A 200-pixel track over 1000 units gives a thumb 100 long at the top.
    ASSERT_EQ(bar->GetThumbRect(), CRect(50, 20, 60, 120));
    Bitmap normal = Paint(host);
    EXPECT_EQ(normal.GetPixel(55, 60), kThumb);
    // Below the thumb the track frame shows, down to the bar's last row, 219.
    EXPECT_EQ(normal.GetPixel(55, 170), kTrack);
    EXPECT_EQ(normal.GetPixel(55, 219), kTrack);
    EXPECT_EQ(normal.GetPixel(61, 170) >> 24, 254u);

    // Moving the pointer over the thumb switches it to the hover frame.
    host.platform->InjectMouseMove(host.hwnd, {55, 60});
    host.Drain();
    EXPECT_EQ(bar->GetThumbState(), MScroll::ThumbHover);
    EXPECT_EQ(Paint(host).GetPixel(55, 60), kHover);
    // Dragging shows the plain thumb frame again.
    host.platform->InjectButton(host.hwnd, WM_LBUTTONDOWN, {55, 60});
    host.Drain();
    EXPECT_EQ(Paint(host).GetPixel(55, 60), kThumb);
    host.platform->InjectButton(host.hwnd, WM_LBUTTONUP, {55, 60});
    host.Drain();

    // Content that fits: only the background.
    bar->SetScrollMaxRange(100);
    Bitmap hidden = Paint(host);
    // The bar paints nothing, so its pixel matches one beside it.
    EXPECT_EQ(hidden.GetPixel(55, 60), hidden.GetPixel(100, 60));
}

// Width 0 writes no file, and width 2 is too narrow for the strip; both leave the bar with no
// image info.
TEST_F(ScrollSkin, MissingOrTooNarrowImagesDrawOnlyTheBackground) {
    for (int width : {0, 2}) {
        if (width > 0) {
            WriteSolid("img_scroll_v.png", width, 20, kThumb);
        }
        HostWindow host(CRect(0, 0, 400, 300));
        MScroll* bar = AddBar(host, true);
        EXPECT_EQ(bar->GetImageInfo(), nullptr) << width;
        const Bitmap shown = Paint(host);
        EXPECT_EQ(shown.GetPixel(55, 60), shown.GetPixel(100, 60)) << width;
        // Still usable.
        EXPECT_TRUE(bar->ScrollRow(5));
    }
}

TEST_F(ScrollSkin, TheToolkitsOwnStripIsUsedWhenTheWindowNamesIt) {
    WriteStrip("img_scroll_v.png", 8, 60);
    HostWindow host(CRect(0, 0, 400, 300));
    // With the manager's default left in place, the skin file written above goes unused and the
    // bar reports resource 102.
    MScroll* bar = AddBar(host, false);
    ASSERT_NE(bar->GetImageInfo(), nullptr);
    EXPECT_EQ(bar->GetImageInfo()->resourceId, 102u);
    const ARGB thumb = Paint(host).GetPixel(55, 60);
    // The toolkit's thumb colour, not the skin file's.
    auto near = [](ARGB a, ARGB b) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(near(thumb, 0xFF6D7F92)) << std::hex << thumb;
}

}  // namespace
}  // namespace Quorl
