/*
 * Shows one frame of a multi-frame image from the window's resource cache and steps through the
 * frames on the control timer. SetImage copies each frame's delay into m_delays under m_framesLock
 * and resets to a stopped frame 0. OnControlTimer counts ticks against the current frame's
 * TicksFor and then advances, wrapping to 0. DrawControl picks the frame by index at paint time.
 * SetRunState and the hover handler set the frame and running flag, which are atomics that the
 * tick reads without the lock.
 */
#include "quorl/controls/picture/CGifPicture.h"

#include <algorithm>

#include "quorl/paint/PaintManager.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

CGifPicture::CGifPicture(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE) {
    m_runTimer = 1;
    m_stateCount = 1;
}

BOOL CGifPicture::SetImage(const wchar_t* file, int) {
    if (!m_manager || !file || !*file) {
        return 0;
    }
    ImgResInfo* info = m_manager->GetResources().AddImgResInfo(file, 1);
    if (!info || !info->GetImage()) {
        return 0;
    }
    const Image& image = *info->GetImage();
    {
        std::lock_guard guard(m_framesLock);
        m_delays.clear();
        for (int f = 0; f < image.GetFrameCount(); ++f) {
            m_delays.push_back(image.GetFrameDelay(f));
        }
        m_image = info;
        m_frameWidth = image.Width();
        m_frameHeight = image.Height();
        m_imagePath = file;
    }
    // Reset after the lock is released; they are atomics, so the tick reads them without it.
    m_frame = 0;
    m_ticks = 0;
    m_running = 0;
    UpdateControl(TRUE);
    return 1;
}

int CGifPicture::GetFrameCount() const {
    std::lock_guard guard(m_framesLock);
    return static_cast<int>(m_delays.size());
}

int CGifPicture::TicksFor(int frame) const {
    std::lock_guard guard(m_framesLock);
    if (frame < 0 || frame >= static_cast<int>(m_delays.size()) || m_delays[frame] <= 0) {
        return kTicksWithoutDelay;
    }
    const int tick = m_tickMs;
    // The delay is rounded up to whole ticks: 25 ms at 10 ms ticks gives (25 + 9) / 10 = 3, and 5
    // ms still gives 1.
    return std::max(1, (m_delays[frame] + tick - 1) / tick);
}

BOOL CGifPicture::SetRunState(BOOL run, int frame) {
    const int count = GetFrameCount();
    // A single-frame image or an out-of-range frame is refused, so a still picture never runs.
    if (count <= 1 || frame < 0 || frame >= count) {
        return 0;
    }
    m_frame = frame;
    m_ticks = 0;
    m_running = run ? 1 : 0;
    UpdateControl(TRUE);
    return 1;
}

BOOL CGifPicture::OnControlTimer() {
    if (!m_running || !m_visible) {
        return 0;
    }
    const int frame = m_frame;
    // The tick that reaches the count advances the frame; a 25 ms frame advances on its third
    // tick.
    if (++m_ticks < TicksFor(frame)) {
        return 0;
    }
    m_ticks = 0;
    const int count = GetFrameCount();
    // Wraps from the last frame to 0. A count of 0 would divide by zero, so it falls back to frame
    // 0.
    m_frame = count > 0 ? (frame + 1) % count : 0;
    UpdateControl(TRUE);
    return 1;
}

BOOL CGifPicture::OnControlMouseMove(UINT flags, CPoint pt) {
    const bool inside = m_rect.PtInRect(pt);
    const bool pressed = (flags & MK_LBUTTON) != 0;
    // Only a crossing in or out starts or stops the animation, and not while the left button is
    // held. m_inside is still updated so the next crossing is seen.
    if (m_startOnHover && m_enabled && !pressed && inside != m_inside) {
        SetRunState(inside, 0);
    }
    m_inside = inside;
    return inside;
}

void CGifPicture::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        if (Bitmap* below = target.GetBitmap()) {
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        if (m_image && m_image->GetImage()) {
            // The frame is picked here rather than selected on the shared image: other
            // controls of the window may show the same picture at another frame.
            const Image& image = *m_image->GetImage();
            // Clamped to this image's own frame count, which guards against an index left over
            // from another image.
            const int frame = std::clamp<int>(m_frame, 0, image.GetFrameCount() - 1);
            Canvas c(m_memBitmap);
            c.DrawImage(image.GetFrame(frame), m_memBitmap.Bounds());
        }
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

}  // namespace Quorl
