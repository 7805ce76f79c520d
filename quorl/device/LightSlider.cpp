/*
 * A stepped MSlider with a range of 0 to 10, starting at 5, and a 30 × 30 thumb. It is drawn into
 * a memory bitmap seeded with what lies below it: first the track, as nine-grid pieces from the
 * skin strip or as two plain lines without one, then the thumb as one of four side-by-side frames
 * centred on the thumb rectangle. SetThumbImage needs the base class to accept the file before it
 * keeps its own four-frame entry.
 */
#include "quorl/device/LightSlider.h"

#include <algorithm>

#include "quorl/paint/PaintManager.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

LightSlider::LightSlider(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MSlider(parent, id, rect, visible, enabled) {
    SetThumbSize(30, 30);
    SetMinProgress(0);
    SetMaxProgress(10);
    SetProgress(5);
}

BOOL LightSlider::SetThumbImage(const wchar_t* file) {
    if (!MSlider::SetThumbImage(file)) {
        return 0;
    }
    // The same cache entry the slider's layout measured.
    m_thumb = m_manager->GetResources().AddImgResInfo(file, 4);
    // Called last so the 30 × 30 thumb stays in force whatever the base call set.
    SetThumbSize(30, 30);
    return 1;
}

void LightSlider::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    // The layers are redrawn only when GetUpdate returns false; otherwise the previous bitmap is
    // copied out unchanged below.
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        if (Bitmap* below = target.GetBitmap()) {
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        CRect track = GetTrackRect();
        track.OffsetRect(-m_rect.left, -m_rect.top);
        CRect thumb = GetThumbRect();
        thumb.OffsetRect(-m_rect.left, -m_rect.top);
        const int centre = (thumb.left + thumb.right) / 2;
        if (m_image && m_image->GetImage() && m_frameWidth > 0) {
            // The strip is centred vertically and never taller than the control: a 40-pixel-high
            // control and a 12-pixel frame give top 14.
            const int h = std::min(m_frameHeight, m_rect.Height());
            const int top = (m_rect.Height() - h) / 2;
            const Image& strip = *m_image->GetImage();
            c.DrawImageNine(strip.GetBitmap(), CRect(track.left, top, track.right, top + h),
                            CRect(0, 0, m_frameWidth, m_frameHeight), h / 2);
            const int filled = m_stateCount > 1 && m_enabled ? 1 : 0;
            if (filled && centre > track.left) {
                c.DrawImageNine(strip.GetBitmap(), CRect(track.left, top, centre, top + h),
                                CRect(m_frameWidth, 0, 2 * m_frameWidth, m_frameHeight), h / 2);
            }
        } else {
            // No track image: a plain line, filled up to the thumb.
            const float y = m_rect.Height() / 2.0f;
            c.DrawLine(static_cast<float>(track.left), y, static_cast<float>(track.right), y,
                       Color(0xFF394451), 2.0f);
            if (m_enabled && centre > track.left) {
                c.DrawLine(static_cast<float>(track.left), y, static_cast<float>(centre), y,
                           Color(0xFF88A9BC), 2.0f);
            }
        }
        if (m_thumb && m_thumb->GetImage()) {
            const Image& img = *m_thumb->GetImage();
            // The image holds four frames side by side, 0 for enabled and 3 for disabled. A
            // 120-wide image gives fw 30, so a disabled thumb takes source x 90 to 120.
            const int fw = img.Width() / 4;
            const int fh = img.Height();
            const int frame = m_enabled ? 0 : 3;
            // At its own size, centred in the 30 × 30 thumb.
            const int left = centre - fw / 2;
            const int top = (m_rect.Height() - fh) / 2;
            c.DrawImage(img, CRect(left, top, left + fw, top + fh),
                        CRect(frame * fw, 0, (frame + 1) * fw, fh));
        }
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

}  // namespace Quorl
