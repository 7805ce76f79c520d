#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "quorl/core/MControlFont.h"

namespace Quorl {

// An animated picture (a GIF from the window's image cache) stretched over the control. While
// running, each animation tick counts towards the shown frame's delay; when it is reached the
// next frame follows (the first after the last). A frame without a delay stays five ticks.
// The tick touches only the control's own state and asks for a repaint, so it may come from
// the timer thread or the UI thread alike.
class CGifPicture : public MControlFont {
public:
    // The animation timer's period, which the frame delays are counted in.
    static constexpr int kDefaultTickMs = 10;
    static constexpr int kTicksWithoutDelay = 5;

    CGifPicture(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(Canvas& target, CRect clip) override;
    BOOL OnControlTimer() override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;

    using MControlFont::SetImage;
    // 1 when the image was obtained; it starts at frame 0, stopped. 0 without a manager or
    // image.
    BOOL SetImage(const wchar_t* file, int frames) override;
    // Only for images of more than one frame, and a frame among them: shows that frame and
    // runs or stops. Returns 0 otherwise.
    BOOL SetRunState(BOOL run, int frame);
    // Runs from frame 0 while the pointer is inside, stops at frame 0 when it leaves.
    void SetMouseMoveActive(bool active) { m_startOnHover = active; }
    BOOL IsAnimate() const { return m_running; }
    int GetFrameCount() const;
    int GetCurrentFrame() const { return m_frame; }
    // The period the ticks arrive at, when the window runs its timer at another rate.
    void SetTickInterval(int ms) { m_tickMs = ms > 0 ? ms : kDefaultTickMs; }

private:
    // Ticks the frame stays: its delay in ticks, at least one.
    int TicksFor(int frame) const;

    mutable std::mutex m_framesLock;  // the delays, read by the tick
    std::vector<int> m_delays;
    std::atomic<int> m_frame{0};
    std::atomic<BOOL> m_running{0};
    std::atomic<int> m_ticks{0};
    std::atomic<int> m_tickMs{kDefaultTickMs};
    bool m_startOnHover = false;
    bool m_inside = false;
};

}  // namespace Quorl
