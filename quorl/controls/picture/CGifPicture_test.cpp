/*
 * Tests the animated picture control with a three-frame GIF written into the skin folder. Each
 * test drives it by calling OnControlTimer directly or through the manager's timer, then reads
 * back the current frame and the painted pixels. Each test starts from SetUp's fresh control at
 * (10, 10, 60, 60), so the probe at (35, 35) lies inside it. The expected frame sequences count
 * each tick as 10 ms, so a 30 ms delay spans three ticks.
 */
#include "quorl/controls/picture/CGifPicture.h"

#include <gtest/gtest.h>

#include <fstream>

#include "quorl/controls/ControlsTestSupport.h"

namespace Quorl {
namespace {

// Three frames of 1 x 1 pixel: black for 30 ms, white for 50 ms, black again without a delay.
// clang-format off
const unsigned char kThreeFrameGif[] = {
    'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,
    0, 0, 0, 0xFF, 0xFF, 0xFF,
    0x21, 0xF9, 4, 0, 3, 0, 0, 0,
    0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
    0x21, 0xF9, 4, 0, 5, 0, 0, 0,
    0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0,
    0x21, 0xF9, 4, 0, 0, 0, 0, 0,
    0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
    0x3B};
// clang-format on

class GifTest : public Testing::ControlSkinTest {
protected:
    void SetUp() override {
        ControlSkinTest::SetUp();
        // The temporary ofstream is flushed and closed at the end of the statement, so the file is
        // complete before any SetImage reads it.
        std::ofstream(skins + "/busy.gif", std::ios::binary)
            .write(reinterpret_cast<const char*>(kThreeFrameGif), sizeof kThreeFrameGif);
        // A 4 x 4 one-colour PNG, used to show that a single-frame image cannot run.
        WriteSolid("still.png", 4, 4, 0xFF00FF00);
        // Every test works on this control; the pixel checks at (35, 35) fall inside its
        // rectangle.
        gif = Add<CGifPicture>(30u, CRect(10, 10, 60, 60), TRUE, TRUE);
    }
    CGifPicture* gif = nullptr;
};

TEST_F(GifTest, FramesAdvanceAtTheirDelaysFromTicks) {
    ASSERT_TRUE(gif->SetImage(L"busy.gif", 1));
    ASSERT_EQ(gif->GetFrameCount(), 3);
    // Loading alone does not start the animation, so a tick before SetRunState leaves frame 0.
    EXPECT_FALSE(gif->IsAnimate());
    gif->OnControlTimer();
    EXPECT_EQ(gif->GetCurrentFrame(), 0);  // not running yet
    ASSERT_TRUE(gif->SetRunState(TRUE, 0));
    // 10 ms ticks: frame 0 stays 3, frame 1 stays 5, frame 2 (no delay) stays 5, then frame 0.
    std::vector<int> frames;
    for (int i = 0; i < 16; ++i) {
        gif->OnControlTimer();
        frames.push_back(gif->GetCurrentFrame());
    }
    // Frame 0 is already on show when SetRunState runs, so only two ticks remain for it at the
    // start, while its second round at ticks 13 to 15 gets all three; frame 1 starts again at tick
    // 16.
    const std::vector<int> expected = {0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 0, 0, 0, 1};
    EXPECT_EQ(frames, expected);
    // What is drawn is the current frame, stretched.
    EXPECT_EQ(PixelAt(35, 35), 0xFFFFFFFF);
    // Tick 16 was frame 1's first; five more ticks use up its five and move to frame 2, which is
    // black.
    gif->OnControlTimer();
    gif->OnControlTimer();
    gif->OnControlTimer();
    gif->OnControlTimer();
    gif->OnControlTimer();
    EXPECT_EQ(gif->GetCurrentFrame(), 2);
    EXPECT_EQ(PixelAt(35, 35), 0xFF000000);
}

TEST_F(GifTest, TheManagersTickPathDrivesIt) {
    ASSERT_TRUE(gif->SetImage(L"busy.gif", 1));
    gif->SetRunState(TRUE, 0);
    const UINT id = host->manager.SetMTimer(100000);  // ticks by hand only
    // The test treats 0 as failure to create the timer.
    ASSERT_NE(id, 0u);
    // Registers the control with the manager's timer so that OnMTimer reaches it.
    gif->AddMTimer();
    host->manager.OnMTimer(id);
    host->manager.OnMTimer(id);
    host->manager.OnMTimer(id);
    // Three manager ticks give the same result as three direct ticks: 0, 0, then 1.
    EXPECT_EQ(gif->GetCurrentFrame(), 1);
    gif->SetVisible(FALSE);  // hidden controls get no ticks
    for (int i = 0; i < 10; ++i) {
        host->manager.OnMTimer(id);
    }
    EXPECT_EQ(gif->GetCurrentFrame(), 1);
    host->manager.KillMTimer(id);
}

TEST_F(GifTest, SetRunStateZeroStopsItAtTheGivenFrame) {
    ASSERT_TRUE(gif->SetImage(L"busy.gif", 1));
    gif->SetRunState(TRUE, 0);
    for (int i = 0; i < 3; ++i) {
        gif->OnControlTimer();
    }
    ASSERT_EQ(gif->GetCurrentFrame(), 1);
    // Stopping with a frame index shows that frame and halts there: twenty further ticks leave it
    // at 2.
    EXPECT_TRUE(gif->SetRunState(FALSE, 2));
    EXPECT_FALSE(gif->IsAnimate());
    for (int i = 0; i < 20; ++i) {
        gif->OnControlTimer();
    }
    EXPECT_EQ(gif->GetCurrentFrame(), 2);
    // Frames past the end or below 0 are refused and change nothing.
    EXPECT_FALSE(gif->SetRunState(TRUE, 3));
    EXPECT_FALSE(gif->SetRunState(TRUE, -1));
    EXPECT_FALSE(gif->IsAnimate());
    EXPECT_EQ(gif->GetCurrentFrame(), 2);
}

TEST_F(GifTest, StillMissingOrNoImageCannotRun) {
    EXPECT_FALSE(gif->SetRunState(TRUE, 0));  // no image
    EXPECT_FALSE(gif->SetImage(L"missing.gif", 1));
    EXPECT_FALSE(gif->SetImage(L"", 1));
    ASSERT_TRUE(gif->SetImage(L"still.png", 1));
    EXPECT_FALSE(gif->SetRunState(TRUE, 0));  // a single frame
    // A picture that cannot run reports no change on a tick.
    EXPECT_FALSE(gif->OnControlTimer());
    EXPECT_EQ(PixelAt(35, 35), 0xFF00FF00);
    // Built with no parent and outside the host, so it has no manager, and its SetImage fails.
    CGifPicture orphan(nullptr, 1, CRect(0, 0, 10, 10), TRUE, TRUE);
    EXPECT_FALSE(orphan.SetImage(L"busy.gif", 1));  // without a manager
}

TEST_F(GifTest, WithStartOnHoverThePointerRunsAndStopsIt) {
    ASSERT_TRUE(gif->SetImage(L"busy.gif", 1));
    // With this set, entering the control starts the animation and leaving it stops it.
    gif->SetMouseMoveActive(true);
    MoveTo(30, 30);
    EXPECT_TRUE(gif->IsAnimate());
    for (int i = 0; i < 3; ++i) {
        gif->OnControlTimer();
    }
    EXPECT_EQ(gif->GetCurrentFrame(), 1);
    MoveTo(200, 200);
    EXPECT_FALSE(gif->IsAnimate());
    // Leaving stops the animation and also returns it to the first frame.
    EXPECT_EQ(gif->GetCurrentFrame(), 0);
}

TEST_F(GifTest, RemovedWhileRunningIsNoLongerTicked) {
    ASSERT_TRUE(gif->SetImage(L"busy.gif", 1));
    gif->SetRunState(TRUE, 0);
    const UINT id = host->manager.SetMTimer(100000);
    gif->AddMTimer();
    // The control is removed while still registered with the timer; the following OnMTimer and
    // Paint must not touch it.
    host->manager.RemoveControl(gif);
    host->manager.OnMTimer(id);  // ASan: the deleted control must not be reached
    Paint();
    host->manager.KillMTimer(id);
}

}  // namespace
}  // namespace Quorl
