/*
 * Tests MProgress's clamping, its timer-driven run and its two-image painting, and MLevelCtrl's
 * bar layout, hit testing, lit painting and range checks.
 */
#include <gtest/gtest.h>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/controls/slider/MLevelCtrl.h"
#include "quorl/controls/slider/MProgress.h"

namespace Quorl {
namespace {

using OutlineTest = Testing::ControlSkinTest;

TEST_F(OutlineTest, ProgressClampsAdvancesEveryThirdTickAndWraps) {
    auto* bar = Add<MProgress>(5u, CRect(10, 10, 110, 30), TRUE, TRUE);
    EXPECT_EQ(bar->SetProgress(150), 100);
    EXPECT_EQ(bar->SetProgress(-3), 0);
    bar->SetEnabled(FALSE);
    EXPECT_EQ(bar->SetProgress(40), 0);  // ignored while disabled
    bar->SetEnabled(TRUE);
    bar->SetRun(TRUE, 98);
    // With the run starting at 98, the value moves on the third, sixth and ninth tick, and after
    // 99 comes 0, not 100.
    const int expected[] = {98, 98, 99, 99, 99, 0, 0, 0, 1};
    for (int want : expected) {
        bar->OnControlTimer();
        EXPECT_EQ(bar->GetProgress(), want);
    }
    // Stopping the run sets 50, and the ticks that follow leave it there.
    bar->SetRun(FALSE, 50);
    bar->OnControlTimer();
    bar->OnControlTimer();
    bar->OnControlTimer();
    EXPECT_EQ(bar->GetProgress(), 50);
    // Half done: the left half in the foreground, the right in the background.
    WriteSolid("bk.png", 10, 10, 0xFF102030);
    WriteSolid("fg.png", 10, 10, 0xFF40A0F0);
    ASSERT_TRUE(bar->SetBackGroundImage(L"bk.png"));
    ASSERT_TRUE(bar->SetForeGroundImage(L"fg.png"));
    EXPECT_FALSE(bar->SetForeGroundImage(L"missing.png"));
    const Bitmap& s = Paint();
    // 50 of 100 on a bar from x 10 to 110 fills x 10 to 60, so x 30 shows the foreground and x 90
    // the background.
    EXPECT_EQ(s.GetPixel(30, 20), 0xFF40A0F0);
    EXPECT_EQ(s.GetPixel(90, 20), 0xFF102030);
}

TEST_F(OutlineTest, LevelBarsSelectTheReleasedLevelAndNotify) {
    // 16 bars over 400 pixels: (400 - 80) / 16 = 20 wide, 25 apart.
    auto* level = Add<MLevelCtrl>(6u, CRect(0, 100, 400, 130), TRUE, TRUE);
    // Bars are 12 high and centred in the 30-pixel rect; bar 15 starts at 15 * 25 = 375, and index
    // 16 is past the last bar.
    EXPECT_EQ(level->GetBarRect(0), CRect(0, 109, 20, 121));
    EXPECT_EQ(level->GetBarRect(15), CRect(375, 109, 395, 121));
    EXPECT_TRUE(level->GetBarRect(16).IsRectEmpty());
    struct Case {
        int x;
        int notified;  // -1: nothing
    };
    // x 122 lies between bar 4 (100..120) and bar 5 (125..145); 130 hits bar 5 and 390 hits bar
    // 15.
    const Case cases[] = {{5, 0}, {130, 5}, {122, -1} /* the gap */, {390, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        host->notes.clear();
        Press(c.x, 115);
        Release(c.x, 115);
        const auto notes = Notes(NOTIFY_CLICKED);
        if (c.notified < 0) {
            EXPECT_TRUE(notes.empty());
        } else {
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_EQ(notes[0].wParam, static_cast<UINT>(c.notified));
            EXPECT_EQ(level->GetLevelValue(), c.notified);
        }
    }
    // Lit up to level 15 now; set 3: bar 3 lit, bar 4 dim.
    EXPECT_EQ(level->SetLevelValue(3), 3);
    const Bitmap& s = Paint();
    // Bar 3 is sampled at x 85 and bar 4 at x 110, both on the middle row.
    EXPECT_NE(s.GetPixel(3 * 25 + 10, 115), s.GetPixel(4 * 25 + 10, 115));
    EXPECT_EQ(s.GetPixel(10, 115), s.GetPixel(3 * 25 + 10, 115));
    // Bad ranges are refused; the level is clamped into a new range.
    EXPECT_FALSE(level->SetRangeValue(5, 2));
    EXPECT_FALSE(level->SetRangeValue(0, 100000));
    EXPECT_EQ(level->GetMaxValue(), 15);
    // Levels are clamped into the unchanged range 0..15.
    EXPECT_EQ(level->SetLevelValue(99), 15);
    EXPECT_EQ(level->SetLevelValue(-4), 0);
    EXPECT_TRUE(level->SetRangeValue(2, 4));
    // Narrowing the range to 2..4 lifts the level from 0 up to 2.
    EXPECT_EQ(level->GetLevelValue(), 2);
    // So many bars that none fits: nothing is drawn or hit.
    auto* narrow = Add<MLevelCtrl>(7u, CRect(0, 200, 40, 230), TRUE, TRUE);
    host->notes.clear();
    Press(10, 215);
    Release(10, 215);
    EXPECT_TRUE(host->notes.empty());
    // The control's pixel matches one outside it, so no bar was drawn.
    EXPECT_EQ(PixelAt(10, 215), PixelAt(10, 260));
    (void)narrow;
}

}  // namespace
}  // namespace Quorl
