#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "quorl/controls/picture/MPicture.h"

namespace Quorl {

// Where the next picture comes from as it slides in.
enum SLIDER_MODE {
    SLIDER_MODE_LEFT = 0,   // moves to the left, in from the right edge
    SLIDER_MODE_RIGHT = 1,  // moves to the right
    SLIDER_MODE_UP = 2,     // moves up, in from the bottom
    SLIDER_MODE_DOWN = 3,   // moves down
};

// A picture that shows its pictures in turn: each stays for kHoldTicks animation ticks, then
// the next slides in over kSlideTicks. Every picture is drawn by the show mode of MPicture.
// The tick only advances the control's own counters and asks for a repaint.
class CSliderPicture : public MPicture {
public:
    static constexpr int kHoldTicks = 200;
    static constexpr int kSlideTicks = 30;

    CSliderPicture(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(Canvas& target, CRect clip) override;
    BOOL OnControlTimer() override;

    // Adds a picture of the skin folder; its index, or -1 when it cannot be loaded.
    int AddSliderImage(const wchar_t* file);
    int GetSliderImageCount() const;
    // Runs (with two pictures or more) or stops; a stop shows the current picture at rest.
    // 0 for an unknown mode.
    BOOL SetRun(BOOL run, SLIDER_MODE mode);
    BOOL IsRunning() const { return m_running; }
    int GetCurrentIndex() const { return m_current; }
    // 0 at rest, up to kSlideTicks while the next picture slides in.
    int GetSlideStep() const { return m_slide; }

private:
    void DrawOne(Canvas& c, const CRect& all, int index, int dx, int dy);

    mutable std::mutex m_picturesLock;
    std::vector<std::unique_ptr<Image>> m_pictures;
    std::atomic<int> m_current{0};
    std::atomic<int> m_ticks{0};
    std::atomic<int> m_slide{0};
    std::atomic<int> m_mode{SLIDER_MODE_LEFT};
    std::atomic<BOOL> m_running{0};
};

}  // namespace Quorl
