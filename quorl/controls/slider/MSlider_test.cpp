#include "quorl/controls/slider/MSlider.h"

#include <gtest/gtest.h>

#include <climits>
#include <thread>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/controls/TickTestSupport.h"
#include "quorl/core/ControlRegistry.h"

namespace Quorl {
namespace {

constexpr ARGB kThumbFrames[4] = {0xFFE02020, 0xFF20E020, 0xFF2020E0, 0xFF808080};

// A slider at (50, 100)-(250, 130) whose thumb is 10 pixels wide: the track runs from x 55
// to 245, so with the range 0 … 190 a pixel is one unit.
class SliderTest : public Testing::ControlSkinTest {
protected:
    void SetUp() override {
        ControlSkinTest::SetUp();
        WriteStrip("thumb.png", 10, 20,
                   {kThumbFrames[0], kThumbFrames[1], kThumbFrames[2], kThumbFrames[3]});
        slider = Add<MSlider>(7u, CRect(50, 100, 250, 130), TRUE, TRUE);
        ASSERT_TRUE(slider->SetThumbImage(L"thumb.png"));
        slider->SetThumbSize(10, 20);
        slider->SetMaxProgress(190);
        host->notes.clear();
    }
    std::vector<UINT> Positions() const {
        std::vector<UINT> out;
        for (const auto& n : Notes(NOTIFY_POSITION)) {
            EXPECT_EQ(n.id, 7u);
            out.push_back(n.wParam);
        }
        return out;
    }
    MSlider* slider = nullptr;
};

TEST_F(SliderTest, PointerAndWheelMoveTheThumbAndReportTheValue) {
    struct Step {
        const char* what;
        int x;
        int delta;  // wheel
        std::vector<UINT> positions;
        int progress;
    };
    // One sequence: each step's notifications 8, and the progress after it.
    const Step steps[] = {
        {"press on the track jumps", 155, 0, {100}, 100},
        {"drag right", 180, 0, {125}, 125},
        {"drag beyond the end", 390, 0, {190}, 190},
        {"drag before the start", -40, 0, {0}, 0},
        {"drag to the same unit", 55, 0, {}, 0},
        {"release", 55, 0, {}, 0},
        {"wheel down at 0", 100, -120, {}, 0},
        {"wheel up", 100, 120, {1}, 1},
        {"two steps up", 100, 240, {2, 3}, 3},
        {"wheel down", 100, -120, {2}, 2},
        {"press on the thumb", 57, 0, {}, 2},
        {"release", 57, 0, {}, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        host->notes.clear();
        const std::string what = s.what;
        if (s.delta) {
            Wheel(s.x, 115, s.delta);
        } else if (what.rfind("press", 0) == 0) {
            Press(s.x, 115);
        } else if (what == "release") {
            Release(s.x, 115);
            ASSERT_EQ(Notes(NOTIFY_CLICKED).size(), 1u);
            EXPECT_EQ(Notes(NOTIFY_CLICKED)[0].wParam, 0u);
        } else {
            MoveTo(s.x, 115, MK_LBUTTON);
        }
        EXPECT_EQ(Positions(), s.positions);
        EXPECT_EQ(slider->GetProgress(), s.progress);
    }
}

TEST_F(SliderTest, TheMinimumIsAddedToTheReportedValue) {
    slider->SetMinProgress(1000);
    slider->SetMaxProgress(1190);
    Press(100, 115);
    Release(100, 115);
    EXPECT_EQ(Positions(), std::vector<UINT>{1045});
    EXPECT_EQ(slider->GetProgress(), 45);
}

TEST_F(SliderTest, SetProgressKeepsTheValueInsideTheRange) {
    slider->SetMinProgress(10);
    slider->SetMaxProgress(20);
    struct Case {
        int value;
        int progress;
    };
    // Each in turn: below the minimum nothing changes, above the maximum it is cut to it.
    const Case cases[] = {{15, 5},  {5, 5},        {INT_MIN, 5}, {20, 10},
                          {30, 10}, {INT_MAX, 10}, {10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(slider->SetProgress(c.value), c.progress);
        EXPECT_EQ(slider->GetProgress(), c.progress);
        EXPECT_LE(slider->GetMinProgress() + slider->GetProgress(), slider->GetMaxProgress());
    }
    EXPECT_TRUE(Positions().empty());  // only the user's moves notify
}

TEST_F(SliderTest, AnEmptyOrInvertedRangeKeepsTheProgressAtZero) {
    const std::pair<int, int> ranges[] = {{20, 5}, {7, 7}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}};
    for (auto [lo, hi] : ranges) {
        SCOPED_TRACE(lo);
        slider->SetMinProgress(lo);
        slider->SetMaxProgress(hi);
        slider->SetProgress(lo <= INT_MAX - 3 ? lo + 3 : lo);
        if (lo >= hi) {
            EXPECT_EQ(slider->GetProgress(), 0);
            Press(200, 115);
            Release(200, 115);
            MoveTo(120, 115);
            Wheel(120, 115, 120);
            EXPECT_TRUE(Positions().empty());
            EXPECT_EQ(slider->GetProgress(), 0);
        }
        Paint();  // draws without the thumb, inside the control
    }
    // The slider is usable again with a sound range.
    slider->SetMinProgress(0);
    slider->SetMaxProgress(190);
    host->notes.clear();
    Press(100, 115);
    EXPECT_EQ(Positions(), std::vector<UINT>{45});
}

TEST_F(SliderTest, ADisabledSliderIgnoresThePointerAndTheWheel) {
    slider->SetEnabled(FALSE);
    Press(150, 115);
    MoveTo(200, 115, MK_LBUTTON);
    Release(200, 115);
    Wheel(150, 115, 120);
    EXPECT_TRUE(host->notes.empty());
    EXPECT_EQ(slider->GetProgress(), 0);
    // Drawn with the strip's disabled frame and no filled line.
    slider->SetProgress(95);
    const Bitmap& s = Paint();
    EXPECT_EQ(s.GetPixel(150, 115), kThumbFrames[3]);
    EXPECT_EQ(s.GetPixel(100, 115), 0xFF394451);
}

TEST_F(SliderTest, DrawsTheTrackTheFilledPartAndTheThumbsFirstFrame) {
    slider->SetProgress(95);  // thumb centre at x 150: thumb 145..155, 20 high
    host->notes.clear();
    const Bitmap& s = Paint();
    EXPECT_EQ(s.GetPixel(150, 115), kThumbFrames[0]);
    EXPECT_EQ(s.GetPixel(146, 106), kThumbFrames[0]);
    EXPECT_NE(s.GetPixel(146, 103), kThumbFrames[0]);
    // The filled line left of the thumb, the track right of it, on the middle rows.
    EXPECT_EQ(s.GetPixel(100, 115), 0xFF88A9BC);
    EXPECT_EQ(s.GetPixel(200, 115), 0xFF394451);
    EXPECT_NE(s.GetPixel(100, 110), 0xFF88A9BC);  // 2 pixels thick only
    // Hovering or dragging the thumb still draws frame 0.
    Press(150, 115);
    EXPECT_EQ(PixelAt(150, 115), kThumbFrames[0]);
    Release(150, 115);
    // Nothing outside the control.
    EXPECT_EQ(PixelAt(30, 115), Paint().GetPixel(30, 50));
    EXPECT_EQ(PixelAt(150, 135), Paint().GetPixel(150, 50));
}

TEST_F(SliderTest, TheThumbStaysInsideTheControlAtBothEnds) {
    slider->SetThumbSize(30, 30);
    for (int value : {0, 190}) {
        slider->SetProgress(value);
        const CRect thumb = slider->GetThumbRect();
        EXPECT_GE(thumb.left, 50);
        EXPECT_LE(thumb.right, 250);
        EXPECT_EQ(PixelAt((thumb.left + thumb.right) / 2, 115), kThumbFrames[0]);
    }
}

TEST_F(SliderTest, WithoutAThumbImageOnlyTheTrackIsDrawn) {
    auto* bare = Add<MSlider>(8u, CRect(50, 200, 250, 230), TRUE, TRUE);
    bare->SetProgress(5);
    EXPECT_FALSE(bare->SetThumbImage(L"missing.png"));
    EXPECT_FALSE(bare->SetThumbImage(L""));
    EXPECT_FALSE(bare->SetThumbImage(nullptr));
    const Bitmap& s = Paint();
    // From half the default thumb width (30) to the other end less as much.
    EXPECT_EQ(s.GetPixel(150, 215), 0xFF394451);
    EXPECT_EQ(s.GetPixel(66, 215), 0xFF394451);
    EXPECT_EQ(s.GetPixel(233, 215), 0xFF394451);
    EXPECT_NE(s.GetPixel(62, 215), 0xFF394451);
    EXPECT_NE(s.GetPixel(237, 215), 0xFF394451);
}

TEST_F(SliderTest, TheTextShowsThePercentOnlyForAMaximumOf100) {
    auto* a = Add<MSlider>(8u, CRect(10, 160, 210, 200), TRUE, TRUE);
    auto* b = Add<MSlider>(9u, CRect(10, 240, 210, 280), TRUE, TRUE);
    for (MSlider* s : {a, b}) {
        s->SetTextColor(Color(0xFFFFFFFF));
        s->SetShowText(TRUE);
    }
    a->SetMaxProgress(100);
    a->SetProgress(50);
    b->SetMaxProgress(50);
    b->SetProgress(50);
    // Both read "50"; only the first adds "%": its ink reaches further right.
    const Bitmap& s = Paint();
    auto rightmostInk = [&](int top) {
        int right = -1;
        for (int y = top + 20; y < top + 40; ++y) {
            for (int x = 10; x < 210; ++x) {
                if ((s.GetPixel(x, y) & 0xFF) > 0x80) {
                    right = std::max(right, x);
                }
            }
        }
        return right;
    };
    const int withUnit = rightmostInk(160);
    const int without = rightmostInk(240);
    ASSERT_GT(without, 0);
    EXPECT_GT(withUnit, without + 3);
}

TEST_F(SliderTest, WhileDraggedTheAnimationTickFollowsTheCursor) {
    using namespace std::chrono;
    ASSERT_TRUE(slider->SetImage(L"thumb.png", 4));
    // A slider at rest asks for no ticks, so an untouched window's timer sleeps.
    EXPECT_FALSE(host->manager.IsAnimated(slider));
    const auto pressed = Testing::TickClock::now();
    Press(55, 115);
    EXPECT_TRUE(host->manager.IsAnimated(slider));
    // Pointer messages stop arriving; only the cursor moves (a wheel event of no steps
    // carries the position without a move).
    host->platform->InjectWheel(host->hwnd, 0, POINT{130, 115});
    host->Drain();
    EXPECT_EQ(slider->GetProgress(), 0);
    const auto first = Testing::WaitForTick([&] { return slider->OnControlTimer() != 0; });
    EXPECT_GE(first.returned - pressed, milliseconds(MSlider::kDragFollowMs));  // not before
    EXPECT_EQ(slider->GetProgress(), 75);
    EXPECT_EQ(Positions(), std::vector<UINT>{75});
    // At most every 60 ms.
    host->platform->InjectWheel(host->hwnd, 0, POINT{140, 115});
    const auto second = Testing::WaitForTick([&] { return slider->OnControlTimer() != 0; });
    EXPECT_GE(second.returned - first.tried, milliseconds(MSlider::kDragFollowMs));
    EXPECT_EQ(slider->GetProgress(), 85);
    Release(140, 115);
    EXPECT_FALSE(host->manager.IsAnimated(slider));
    Testing::WaitPast(second.returned, MSlider::kDragFollowMs);
    EXPECT_FALSE(slider->OnControlTimer());  // not dragged any more
}

TEST_F(SliderTest, RemovedWhileDraggedLeavesTheWindowUsable) {
    Press(150, 115);
    host->manager.RemoveControl(slider);
    MoveTo(200, 115, MK_LBUTTON);
    Release(200, 115);
    host->manager.OnMTimer(0);
    Paint();
    auto* again = Add<MSlider>(9u, CRect(50, 100, 250, 130), TRUE, TRUE);
    again->SetMaxProgress(200);
    host->notes.clear();
    Press(150, 115);
    EXPECT_EQ(Notes(NOTIFY_POSITION).size(), 1u);
}

TEST(SliderRegistry, BothFactoriesBuildAnEnabledSlider) {
    for (ControlRegistry* r : {&ControlRegistry::Window(), &ControlRegistry::Container()}) {
        std::unique_ptr<MControl> c(
            r->Make(L"MSlider", nullptr, 3, CRect(0, 0, 100, 20), L"x", TRUE, TRUE));
        ASSERT_NE(dynamic_cast<MSlider*>(c.get()), nullptr);
        EXPECT_TRUE(c->IsEnabled());
        EXPECT_TRUE(c->IsRunTimer());
    }
}

}  // namespace
}  // namespace Quorl
