/*
 * Checks CSliderPicture's hold-then-slide cycle with two one-colour pictures, driving the tick by
 * hand and reading painted pixels at the half-way point and after the slide.
 */
#include <gtest/gtest.h>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/controls/picture/CSliderPicture.h"

namespace Quorl {
namespace {

using SliderPictureTest = Testing::ControlSkinTest;

TEST_F(SliderPictureTest, HoldsThenSlidesToTheNextPicture) {
    WriteSolid("a.png", 4, 4, 0xFFFF0000);
    WriteSolid("b.png", 4, 4, 0xFF0000FF);
    auto* p = Add<CSliderPicture>(5u, CRect(100, 100, 200, 150), TRUE, TRUE);
    EXPECT_EQ(p->AddSliderImage(L"a.png"), 0);
    EXPECT_EQ(p->AddSliderImage(L"missing.png"), -1);
    EXPECT_TRUE(p->SetRun(TRUE, SLIDER_MODE_LEFT));
    EXPECT_FALSE(p->IsRunning());  // one picture does not slide
    EXPECT_EQ(p->AddSliderImage(L"b.png"), 1);
    EXPECT_FALSE(p->SetRun(TRUE, static_cast<SLIDER_MODE>(7)));
    ASSERT_TRUE(p->SetRun(TRUE, SLIDER_MODE_LEFT));
    EXPECT_EQ(PixelAt(150, 125), 0xFFFF0000);
    // Tick 200 starts step 1 and each further tick adds one, so 200 + 15 - 1 = 214 ticks reach
    // step 15.
    for (int i = 0; i < CSliderPicture::kHoldTicks + CSliderPicture::kSlideTicks / 2 - 1; ++i) {
        p->OnControlTimer();
    }
    // Half way: the first picture on the left half, the next coming in on the right.
    EXPECT_EQ(p->GetSlideStep(), CSliderPicture::kSlideTicks / 2);
    // At step 15 of a leftward slide in this 100-pixel control, red covers x 100 to 149 and blue x
    // 150 to 199.
    EXPECT_EQ(PixelAt(120, 125), 0xFFFF0000);
    EXPECT_EQ(PixelAt(180, 125), 0xFF0000FF);
    // Fourteen ticks reach step 29, the fifteenth returns to rest on index 1, and the remaining
    // ticks count toward the next hold.
    for (int i = 0; i < CSliderPicture::kSlideTicks; ++i) {
        p->OnControlTimer();
    }
    EXPECT_EQ(p->GetCurrentIndex(), 1);
    EXPECT_EQ(PixelAt(120, 125), 0xFF0000FF);
    // Stopping keeps index 1, and later ticks return 0 because m_running is 0.
    p->SetRun(FALSE, SLIDER_MODE_UP);
    for (int i = 0; i < 400; ++i) {
        p->OnControlTimer();
    }
    EXPECT_EQ(p->GetCurrentIndex(), 1);
}

}  // namespace
}  // namespace Quorl
