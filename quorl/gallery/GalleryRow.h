/*
 * Draws one clickable row and caches its look in m_memBitmap. The image is rebuilt only when
 * GetUpdate() is false. The mouse handlers track hover and press and call UpdateControl(TRUE)
 * whenever either state changes.
 */
#pragma once

#include "quorl/core/MControlFont.h"
#include "quorl/render/Canvas.h"

namespace Quorl::Gallery {

// A line of content for the container pages: a fill by state, a text, and a click
// notification (2) when a press is released inside.
class GalleryRow : public MControlFont {
public:
    GalleryRow(MObject* parent, UINT id, CRect rect, const wchar_t* title, ARGB fill)
        : MControlFont(parent, id, rect, title, TRUE, TRUE, TRUE), m_fill(fill) {}

    void DrawControl(Canvas& target, CRect) override {
        if (!GetUpdate()) {
            UpdateMemDC(target, m_rect.Width(), m_rect.Height());
            // The fill stops one pixel short of the bottom. The copied background therefore stays
            // visible as a one-pixel line under each row.
            if (Bitmap* below = target.GetBitmap()) {
                m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
            }
            Canvas c(m_memBitmap);
            // Disabled beats pressed, and pressed beats hover. The row's own colour shows only
            // when none of them applies.
            const ARGB fill = !m_enabled  ? 0xFF30363C
                              : m_pressed ? 0xFF1C5A8A
                              : m_hover   ? 0xFF2F74AC
                                          : m_fill;
            CRect inner = m_memBitmap.Bounds();
            inner.bottom -= 1;
            c.FillRect(inner, Color(fill));
            CRect text = inner;
            text.left += 8;
            c.DrawText(m_title, text, GetGDIFont(), Color(m_enabled ? 0xFFE8EEF4 : 0xFF808080),
                       DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
        target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
    }
    BOOL OnControlMouseMove(UINT, CPoint pt) override {
        // A disabled row never counts as hovered. The return value says whether the pointer is
        // over an enabled row.
        const bool inside = m_enabled && m_rect.PtInRect(pt);
        if (inside != m_hover) {
            m_hover = inside;
            UpdateControl(TRUE);
        }
        return inside;
    }
    BOOL OnControlLButtonDown(UINT, CPoint) override {
        if (!m_enabled) {
            return 0;
        }
        m_pressed = true;
        UpdateControl(TRUE);
        return 1;
    }
    BOOL OnControlLButtonUp(UINT, CPoint pt) override {
        // A click needs a press that started on this row and a release inside it. Releasing
        // elsewhere only clears the pressed look.
        const bool click = m_pressed && m_rect.PtInRect(pt);
        m_pressed = false;
        UpdateControl(TRUE);
        if (click) {
            SendMessageW(NOTIFY_CLICKED, 0, 0);
        }
        return 1;
    }

private:
    ARGB m_fill;
    bool m_hover = false;
    bool m_pressed = false;
};

}  // namespace Quorl::Gallery
