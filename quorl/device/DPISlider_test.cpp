/*
 * Exercises the DPI slider through a headless host: track presses, drags, timer polling, the
 * wheel, SetProgress, the scale value, painting and registration. The fixture loads a thumb strip
 * of four solid 16 × 13 frames, so a single pixel read tells which frame was drawn. Progresses()
 * collects the progress carried by each NOTIFY_POSITION, checking its id and lParam along the way.
 */
#include "quorl/device/DPISlider.h"

#include <gtest/gtest.h>

#include <thread>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/controls/TickTestSupport.h"
#include "quorl/core/ControlRegistry.h"

namespace Quorl {
namespace {

constexpr ARGB kThumb[4] = {0xFFE02020, 0xFF20E020, 0xFF2020E0, 0xFF808080};
constexpr ARGB kBackground = 0xFF3F556D;
constexpr ARGB kTick = 0xFF88A9BC;

// A slider at (0, 50) of the design's width: its track runs from x 50 to 303 (253 pixels for
// the 119 steps of 1 … 120).
class DPISliderTest : public Testing::ControlSkinTest {
protected:
    void SetUp() override {
        ControlSkinTest::SetUp();
        // The frame colours follow the state order: normal, hover, dragging, then the disabled
        // frame.
        WriteStrip("thumb.png", 16, 13, {kThumb[0], kThumb[1], kThumb[2], kThumb[3]});
        slider = Add<DPISlider>(120u, CRect(0, 50, 390, 100), TRUE, TRUE);
        ASSERT_TRUE(slider->SetImage(L"thumb.png", 4));
        host->notes.clear();
    }
    std::vector<UINT> Progresses() const {
        std::vector<UINT> out;
        for (const auto& n : Notes(NOTIFY_POSITION)) {
            EXPECT_EQ(n.id, 120u);
            EXPECT_EQ(n.lParam, 0);
            out.push_back(n.wParam);
        }
        return out;
    }
    // Uses the same formula as the slider's layout; for position 59 it gives 50 + 14927 / 119 =
    // 175.
    static int XFor(int position) { return 50 + position * 253 / 119; }
    DPISlider* slider = nullptr;
};

TEST_F(DPISliderTest, PositionsAndValuesFollowTheTrack) {
    struct Case {
        int x;
        int position;
    };
    // A press on the track makes the thumb jump there; x → (x − 50) × 119 / 253, cut to 0 … 119.
    const Case cases[] = {{50, 0}, {176, 59}, {303, 119}, {389, 119}, {10, 0}, {52, 0}, {53, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Starting from another position makes every press move the thumb, and so send exactly one
        // progress.
        slider->SetProgress(31);  // somewhere else first, so every press moves
        host->notes.clear();
        Press(c.x, 60);
        Release(c.x, 60);
        EXPECT_EQ(slider->GetPosition(), c.position);
        EXPECT_EQ(slider->GetProgress(), c.position + 1);
        EXPECT_EQ(Progresses(), std::vector<UINT>{static_cast<UINT>(c.position + 1)});
        EXPECT_EQ(Notes(NOTIFY_CLICKED).size(), 1u);
        // The thumb's centre lies over the position, 30 pixels below the control's top.
        const CRect thumb = slider->GetThumbRect();
        EXPECT_EQ(thumb.left + 8, XFor(c.position));
        // The thumb's top is the control's top of 50 plus 30.
        EXPECT_EQ(thumb.top, 80);
        EXPECT_EQ(thumb.Height(), 13);
    }
}

TEST_F(DPISliderTest, DraggingTheThumbReportsEachNewValueAndReleaseReports2) {
    // Position 0: the thumb spans x 42 … 58.
    Press(50, 85);
    EXPECT_EQ(slider->GetThumbState(), DPISlider::ThumbDragging);
    EXPECT_TRUE(Progresses().empty());
    MoveTo(200, 85, MK_LBUTTON);
    // x 200 gives 150 × 119 / 253 = 70, which is progress 71. The move off the control keeps that
    // x, so nothing is sent; 399 is cut to 119, which is progress 120.
    MoveTo(200, 10, MK_LBUTTON);  // off the control: same x, same value
    MoveTo(399, 85, MK_LBUTTON);  // beyond the end
    EXPECT_EQ(Progresses(), (std::vector<UINT>{71, 120}));
    EXPECT_TRUE(Notes(NOTIFY_CLICKED).empty());
    Release(399, 85);
    EXPECT_EQ(Notes(NOTIFY_CLICKED).size(), 1u);
    EXPECT_EQ(slider->GetProgress(), 120);
    EXPECT_FALSE(slider->IsPolling());
    // Not dragged any more: moves only change the hover state.
    MoveTo(100, 85);
    EXPECT_EQ(slider->GetProgress(), 120);
    EXPECT_EQ(slider->GetThumbState(), DPISlider::ThumbNormal);
}

TEST_F(DPISliderTest, WhileDraggedTheThumbFollowsTheCursorOnTimerTicksAtMostEvery60ms) {
    using namespace std::chrono;
    const auto pressed = Testing::TickClock::now();
    Press(50, 85);
    ASSERT_TRUE(slider->IsPolling());
    // The pointer goes where the control gets no move (a window tracks only its own).
    host->platform->InjectMouseMove(host->hwnd, POINT{303, 250});
    host->Drain();
    slider->SetProgress(1);  // as if the move had not reached the control
    const auto first = Testing::WaitForTick([&] { return slider->OnControlTimer() != 0; });
    // The first poll that acts comes strictly more than kPollMs after the press.
    EXPECT_GT(first.returned - pressed, milliseconds(DPISlider::kPollMs));  // not before
    // The cursor's x of 303 is the track's end, so position 119 is reached even though the pointer
    // is outside the control.
    EXPECT_EQ(slider->GetProgress(), 120);
    const auto second = Testing::WaitForTick([&] { return slider->OnControlTimer() != 0; });
    EXPECT_GT(second.returned - first.tried, milliseconds(DPISlider::kPollMs));
    Release(303, 250);
    Testing::WaitPast(second.returned, DPISlider::kPollMs);
    // After the release polling is off, so a tick reports nothing even once the interval has
    // passed.
    EXPECT_FALSE(slider->OnControlTimer());  // not dragged any more
}

TEST_F(DPISliderTest, TheWheelStepsOnceAndStopsAtTheEnds) {
    struct Step {
        int delta;
        std::vector<UINT> reported;
        int progress;
    };
    slider->SetProgress(120);
    // At 120 a positive delta has nowhere to go and sends nothing. −120 steps down to 119, and
    // +120 steps back up to 120.
    const Step steps[] = {{120, {}, 120}, {-120, {119}, 119}, {120, {120}, 120}};
    for (const Step& s : steps) {
        host->notes.clear();
        Wheel(100, 60, s.delta);
        EXPECT_EQ(Progresses(), s.reported);
        EXPECT_EQ(slider->GetProgress(), s.progress);
    }
    slider->SetProgress(1);
    host->notes.clear();
    // At the minimum, a step down is clamped to position 0 and nothing is sent.
    Wheel(100, 60, -120);
    EXPECT_TRUE(Progresses().empty());
    EXPECT_EQ(slider->GetPosition(), 0);
}

TEST_F(DPISliderTest, SetProgressKeepsTheValueInTheRangeAndNeverNotifies) {
    struct Case {
        int value;
        int position;
    };
    // The cases run in order: 16 gives 15, and then 0 and −5 fall below the minimum, so 15 stays.
    // 120 gives 119, 1000 is cut to that same 119 and changes nothing, and 1 gives 0.
    const Case cases[] = {{16, 15}, {0, 15}, {-5, 15}, {120, 119}, {1000, 119}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(slider->SetProgress(c.value), c.position);
        EXPECT_EQ(slider->GetProgress(), c.position + 1);
    }
    EXPECT_TRUE(host->notes.empty());
}

TEST_F(DPISliderTest, TheScaleValueScalesTheTrackButNotTheThumb) {
    slider->SetRect(CRect(0, 50, 546, 120));
    slider->SetScaleValue(1.4f);
    // At 1.4 the track is 50 × 1.4 = 70, 14, 303 × 1.4 = 424.2 → 424, and 42. At progress 120 the
    // thumb centre is 70 + 354 = 424, so it spans 416 to 432 and 92 to 105.
    EXPECT_EQ(slider->GetTrackRect(), CRect(70, 14, 424, 42));
    slider->SetProgress(120);
    EXPECT_EQ(slider->GetThumbRect(), CRect(416, 92, 432, 105));
    host->notes.clear();
    // x 247 gives 119 × 177 / 354 = 59, which is progress 60.
    Press(70 + 177, 60);
    EXPECT_EQ(Progresses(), std::vector<UINT>{60});
}

TEST_F(DPISliderTest, DrawsTheBackgroundTicksAndTheThumbFrameOfItsState) {
    slider->SetProgress(60);  // centre 50 + 59·253/119 = 175
    const Bitmap& s = Paint();
    EXPECT_EQ(s.GetPixel(5, 55), kBackground);
    // Ticks run from y 50 + 18 to 50 + 26. The second tick is at x 68, and x 59 falls between
    // ticks.
    EXPECT_EQ(s.GetPixel(50, 72), kTick);  // the first tick, y 68 … 76
    EXPECT_EQ(s.GetPixel(68, 72), kTick);
    EXPECT_EQ(s.GetPixel(59, 72), kBackground);
    EXPECT_EQ(s.GetPixel(50, 66), kBackground);
    EXPECT_EQ(s.GetPixel(175, 86), kThumb[0]);
    MoveTo(175, 86);
    EXPECT_EQ(PixelAt(175, 86), kThumb[1]);
    Press(175, 86);
    EXPECT_EQ(PixelAt(175, 86), kThumb[2]);
    Release(175, 86);
    slider->SetEnabled(FALSE);
    // Disabling switches the thumb to its fourth frame.
    EXPECT_EQ(PixelAt(175, 86), kThumb[3]);
    // Disabled: no input.
    host->notes.clear();
    Press(300, 60);
    Wheel(300, 60, 120);
    EXPECT_TRUE(host->notes.empty());
}

TEST_F(DPISliderTest, TheContainerFactoryBuildsIt) {
    // The slider is registered under its class name in both the container registry and the window
    // registry.
    EXPECT_NE(ControlRegistry::Container().Find(L"DPISlider"), nullptr);
    EXPECT_NE(ControlRegistry::Window().Find(L"DPISlider"), nullptr);
}

}  // namespace
}  // namespace Quorl
