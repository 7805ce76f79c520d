/*
 * Implements CArea. Its setters store the look, clamped, and ask for a redraw. DrawControl
 * rebuilds its cached bitmap only while GetUpdate() is false: it starts from a copy of the
 * target's pixels under the control, then fades, frames or fills it. Every call then copies the
 * cache onto the target at the control's top-left corner.
 */
#include "quorl/controls/text/CArea.h"

#include <algorithm>

#include "quorl/render/Canvas.h"
#include "quorl/render/MRender.h"

namespace Quorl {

CArea::CArea(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControl(parent, id, rect, visible, enabled, TRUE) {}

void CArea::SetTransparent(int startPercent, int endPercent, COLORREF colour) {
    // Values outside 0..100 are clamped, so 150 becomes 100 and −5 becomes 0. The colour keeps
    // only its low 24 bits.
    m_startPercent = std::clamp(startPercent, 0, 100);
    m_endPercent = std::clamp(endPercent, 0, 100);
    m_colour = colour & 0xFFFFFF;
    UpdateControl(TRUE);
}

void CArea::SetFrame(BOOL frame, Color colour, int) {
    m_frame = frame ? 1 : 0;
    m_frameColour = colour;
    UpdateControl(TRUE);
}

void CArea::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        // The pixels underneath are copied first so the transition blends over them. Without a
        // target bitmap, the cache keeps what UpdateMemDC left in it.
        if (Bitmap* below = target.GetBitmap()) {
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        const CRect all = m_memBitmap.Bounds();
        const Color fill(ColorrefToArgb(m_colour, 0xFE));
        // Any nonzero percentage takes the fade path, and then no frame is drawn.
        if (m_startPercent != 0 || m_endPercent != 0) {
            Bitmap block(all.Width(), all.Height());
            block.Clear(fill.GetValue());
            if (m_direction == 1) {
                MRender::DrawVerticalTransition(c, block, all, all, m_startPercent, m_endPercent);
            } else {
                MRender::DrawHorizontalTransition(c, block, all, all, m_startPercent, m_endPercent);
            }
        } else if (m_frame) {
            c.FillRect(all, m_frameColour);
            CRect inner = all;
            // The frame colour fills the whole block first. The inner fill, 1 pixel smaller on
            // each side, leaves a 1-pixel border.
            inner.DeflateRect(1, 1);
            c.FillRect(inner, fill);
        } else {
            c.FillRect(all, fill);
        }
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

}  // namespace Quorl
