/*
 * Draws a state strip behind a picture: the frame image is cut into equal-width segments, the
 * segment for the pointer state is stretched over the control, and MPicture then draws its own
 * picture on top. The mouse handlers move m_state between Normal, Hover and Pressed, and SetState
 * repaints only on a real change. The enabled flag forces Normal or Disabled. A press inside the
 * enabled control also sends NOTIFY_LBUTTONDOWN.
 */
#include "quorl/controls/picture/CPhotoFrame.h"

#include <algorithm>

#include "quorl/render/Canvas.h"
#include "quorl/render/MRender.h"
#include "quorl/render/Manager.h"

namespace Quorl {

CPhotoFrame::CPhotoFrame(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MPicture(parent, id, rect, visible, enabled) {
    // The initial state follows the enabled flag, so a disabled control shows its disabled segment
    // from the first paint.
    m_state = enabled ? Normal : Disabled;
}

BOOL CPhotoFrame::TakeFrame(std::unique_ptr<Image> image, int frames) {
    // Each segment must be at least one pixel wide: a 40-pixel strip with 41 frames gives 40 / 41
    // = 0 and is refused, leaving the previous strip in place.
    if (!image || frames < 1 || image->Width() / frames < 1) {
        return 0;
    }
    m_frameImage = std::move(image);
    m_frames = frames;
    UpdateControl(TRUE);
    return 1;
}

BOOL CPhotoFrame::SetPhotoFrame(const wchar_t* file, int frames) {
    if (!file || !*file) {
        return 0;
    }
    // Empty names are refused before loading; a failed load yields a null image, which TakeFrame
    // rejects.
    return TakeFrame(MRender::LoadImageFromFile(Manager::GetSkinPath(file)), frames);
}

BOOL CPhotoFrame::SetPhotoFrame(UINT resourceId, CString type, int frames) {
    return TakeFrame(MRender::LoadImageFromIDResource(resourceId, type, Manager::GetInstance()),
                     frames);
}

void CPhotoFrame::SetState(int state) {
    if (state != m_state) {
        m_state = state;
        UpdateControl(TRUE);
    }
}

void CPhotoFrame::SetControlEnabled(BOOL enabled) {
    MPicture::SetControlEnabled(enabled);
    // Assigned directly, so re-enabling always returns to Normal whatever the pointer position.
    m_state = enabled ? Normal : Disabled;
}

BOOL CPhotoFrame::OnControlMouseMove(UINT, CPoint pt) {
    const bool inside = m_rect.PtInRect(pt);
    // While pressed, movement does not change the state; only the button release ends Pressed. The
    // return value reports whether the point is inside, even when the control is disabled.
    if (m_enabled && m_state != Pressed) {
        SetState(inside ? Hover : Normal);
    }
    return inside;
}

BOOL CPhotoFrame::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    SetState(Pressed);
    SendMessageW(NOTIFY_LBUTTONDOWN, 0, 0);
    return 1;
}

BOOL CPhotoFrame::OnControlLButtonUp(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    // Ends a press wherever it began: Hover if the button is released over the control, Normal
    // otherwise.
    SetState(m_rect.PtInRect(pt) ? Hover : Normal);
    return 1;
}

void CPhotoFrame::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    // The cached bitmap is rebuilt only when GetUpdate() is false; otherwise the previous
    // rendering is copied out again.
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        if (Bitmap* below = target.GetBitmap()) {
            // The memory bitmap starts as a copy of what lies under the control, so transparent
            // parts of the strip and picture show the background.
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        const CRect all = m_memBitmap.Bounds();
        if (m_frameImage) {
            const int width = m_frameImage->Width() / m_frames;
            // States beyond the strip clamp to its last segment: with 2 frames, Disabled (3) uses
            // segment 1. With a 40-pixel, 4-frame strip, Pressed reads x 20 to 30.
            const int frame = std::min(m_state, m_frames - 1);
            c.DrawImage(*m_frameImage, all,
                        CRect(frame * width, 0, (frame + 1) * width, m_frameImage->Height()));
        }
        DrawPicture(c, all);
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

}  // namespace Quorl
