/*
 * Holds one owned picture and draws its first frame onto a per-control bitmap in the selected show
 * mode. TakePicture validates a loaded image and derives the frame size; both SetImage overloads
 * feed it and repaint whether or not it succeeds. The show mode, corner, margins and custom
 * rectangle are plain settings that DrawPicture reads at paint time. DrawControl copies the
 * background under the control into the bitmap and then calls DrawPicture. Subclasses reuse the
 * five-argument DrawPicture to draw other images by the same mode.
 */
#include "quorl/controls/picture/MPicture.h"

#include <algorithm>

#include "quorl/render/Canvas.h"
#include "quorl/render/MRender.h"
#include "quorl/render/Manager.h"

namespace Quorl {

MPicture::MPicture(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE) {
    m_stateCount = 1;
}

BOOL MPicture::TakePicture(std::unique_ptr<Image> image, int frames) {
    if (!image || frames < 1 || image->Width() / frames < 1) {
        return 0;
    }
    // The frame is the strip width divided by the count, rounded down: a 20 x 10 strip with 2
    // frames gives 10 x 10, and 20 with 3 frames gives 6 with two pixels unused.
    m_frameWidth = image->Width() / frames;
    m_frameHeight = image->Height();
    m_stateCount = frames;
    m_picture = std::move(image);
    return 1;
}

BOOL MPicture::SetImage(const wchar_t* file, int frames) {
    BOOL loaded = 0;
    if (file && *file) {
        loaded = TakePicture(MRender::LoadImageFromFile(Manager::GetSkinPath(file)), frames);
        if (loaded) {
            // Only a file load records m_imagePath; the resource overload leaves it untouched.
            m_imagePath = file;
        }
    }
    // Repaints even after a failure, in which case the previous picture is the one drawn.
    UpdateControl(TRUE);
    return loaded;
}

BOOL MPicture::SetImage(UINT resourceId, CString type, int frames) {
    const BOOL loaded = TakePicture(
        MRender::LoadImageFromIDResource(resourceId, type, Manager::GetInstance()), frames);
    UpdateControl(TRUE);
    return loaded;
}

BOOL MPicture::SetShowMode(enumShowMode mode, int corner) {
    if (mode < SHOW_MODE_NATURAL || mode > SHOW_MODE_CUSTOM) {
        return 0;
    }
    // For any mode but 3 the corner is ignored when deciding whether something changed, so asking
    // for SHOW_MODE_NATURAL again with corner 9 returns 0.
    if (mode == m_showMode && (mode != SHOW_MODE_FRAME || corner == m_corner)) {
        return 0;
    }
    m_showMode = mode;
    // A negative corner is stored as 0, and the corner is stored for every mode, not only mode 3.
    m_corner = std::max(corner, 0);
    UpdateControl(TRUE);
    return 1;
}

BOOL MPicture::SetShowModeMID(int left, int top, int right, int bottom) {
    // Negative margins clamp to 0; the call always selects mode 4 and returns 1.
    m_marginLeft = std::max(left, 0);
    m_marginTop = std::max(top, 0);
    m_marginRight = std::max(right, 0);
    m_marginBottom = std::max(bottom, 0);
    m_showMode = SHOW_MODE_FRAME_MID;
    UpdateControl(TRUE);
    return 1;
}

void MPicture::SetCustomRect(CRect rect) {
    m_customRect = rect;
    // Outside mode 5 the rectangle is only stored, for use once mode 5 is chosen.
    if (m_showMode == SHOW_MODE_CUSTOM) {
        UpdateControl(TRUE);
    }
}

void MPicture::DrawPicture(Canvas& c, const CRect& all) {
    if (m_picture) {
        DrawPicture(c, all, m_picture->GetFrame(0), m_frameWidth, m_frameHeight);
    }
}

void MPicture::DrawPicture(Canvas& c, const CRect& all, const Bitmap& image, int frameWidth,
                           int frameHeight) {
    // A frame with no width or height draws nothing.
    if (frameWidth < 1 || frameHeight < 1) {
        return;
    }
    const CRect frame(0, 0, frameWidth, frameHeight);
    switch (m_showMode) {
        case SHOW_MODE_NATURAL: {
            const CPoint at = MRender::GetOriginPoint(all.Width(), all.Height(), frameWidth,
                                                      frameHeight, m_hAlign, m_vAlign);
            // In the tests, a 10 x 10 frame centred in a 60 x 40 control gets its top-left corner
            // at (25, 15).
            c.DrawImage(image, CRect(at.x, at.y, at.x + frameWidth, at.y + frameHeight), frame);
            break;
        }
        case SHOW_MODE_TILE:
            for (int y = 0; y < all.Height(); y += frameHeight) {
                for (int x = 0; x < all.Width(); x += frameWidth) {
                    // The last column and row are cut, not squeezed.
                    const int w = std::min(frameWidth, all.Width() - x);
                    const int h = std::min(frameHeight, all.Height() - y);
                    // The source is always the top-left w x h part of the frame: a 12-pixel frame
                    // across 30 pixels draws full columns at 0 and 12 and a 6-pixel slice at 24.
                    c.DrawImage(image, CRect(x, y, x + w, y + h), CRect(0, 0, w, h));
                }
            }
            break;
        case SHOW_MODE_STRETCH:
            c.DrawImage(image, all, frame);
            break;
        case SHOW_MODE_FRAME:
            c.DrawImageNine(image, all, frame, m_corner);
            break;
        case SHOW_MODE_FRAME_MID:
            c.DrawImageNine(image, all, frame, m_marginLeft, m_marginTop, m_marginRight,
                            m_marginBottom);
            break;
        case SHOW_MODE_CUSTOM: {
            CRect src;
            // The rectangle is clipped to the whole image, not just the first frame, so it may
            // pick any part of a strip; if there is no overlap, nothing is drawn.
            if (src.IntersectRect(m_customRect, CRect(0, 0, image.Width(), image.Height()))) {
                c.DrawImage(image, all, src);
            }
            break;
        }
    }
}

void MPicture::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    // The bitmap is rebuilt only when GetUpdate() is false; otherwise the cached result is copied
    // again.
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        if (Bitmap* below = target.GetBitmap()) {
            // Starting from a copy of the target under the control lets transparent pixels show
            // whatever was painted below.
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        DrawPicture(c, m_memBitmap.Bounds());
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

}  // namespace Quorl
