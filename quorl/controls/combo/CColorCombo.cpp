/*
 * Face of a colour combo. DrawControl caches four cells (normal, hover, pressed, disabled), each
 * made of the background under the control, the nine-part skin frame and the swatch, then copies
 * one of them. The mouse handlers move m_state between the cells and report presses and clicks.
 * SetIsOpen forces the pressed cell without touching m_state.
 */
#include "quorl/controls/combo/CColorCombo.h"

#include <algorithm>

#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {
namespace {

// The skin keeps its arrow in the right 32 pixels; the swatch stays left of it.
constexpr int kArrowMargin = 32;
// Gap kept between the swatch and the top, left and bottom edges.
constexpr int kInset = 6;

}  // namespace

CColorCombo::CColorCombo(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE) {
    m_stateCount = 4;
    m_state = enabled ? Normal : Disabled;
}

CRect CColorCombo::GetSwatchRect() const {
    CRect r(0, 0, m_rect.Width(), m_rect.Height());
    r.DeflateRect(kInset, kInset, kArrowMargin, kInset);
    // For example, a 100x24 combo gives (6, 6, 68, 18). At 30 pixels wide the right edge falls to
    // -2, and an empty rect is returned instead.
    return r.IsRectEmpty() ? CRect() : r;
}

void CColorCombo::DrawControl(Canvas& target, CRect) {
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    if (!GetUpdate()) {
        UpdateMemDC(target, w * 4, h);
        Bitmap* below = target.GetBitmap();
        Canvas c(m_memBitmap);
        const bool skin = m_image && m_image->GetImage() && m_frameWidth > 0 && m_frameHeight > 0;
        for (int i = 0; i < 4; ++i) {
            if (below) {
                m_memBitmap.CopyFrom(*below, m_rect, i * w, 0);
            }
            if (skin) {
                // A skin with fewer than four frames reuses its last frame for the later cells.
                const int f = std::min(i, std::max(m_stateCount, 1) - 1);
                // The margins 6, 6, 32, 6 keep the arrow area at its own width while the middle
                // stretches.
                c.DrawImageNine(m_image->GetImage()->GetBitmap(), CRect(i * w, 0, (i + 1) * w, h),
                                CRect(f * m_frameWidth, 0, (f + 1) * m_frameWidth, m_frameHeight),
                                6, 6, kArrowMargin, 6);
            }
            CRect swatch = GetSwatchRect();
            if (!swatch.IsRectEmpty()) {
                swatch.OffsetRect(i * w, 0);
                // A disabled combo shows its colour veiled.
                c.FillRect(swatch, i == Disabled ? Color(0xFF808080) : m_area);
            }
        }
    }
    // The clamp means a state outside 0..3 still shows a cell.
    const int shown = std::clamp(GetShownFrame(), 0, 3);
    target.CopyBitmap(m_memBitmap, CRect(shown * w, 0, (shown + 1) * w, h), m_rect.left,
                      m_rect.top);
}

void CColorCombo::SetState(int state) {
    if (state != m_state) {
        m_state = state;
        UpdateControl(FALSE);
    }
}

void CColorCombo::SetControlEnabled(BOOL enabled) {
    MControlFont::SetControlEnabled(enabled);
    m_pressed = 0;
    // A press held when the combo is disabled is dropped, and the state is reset directly.
    m_state = enabled ? Normal : Disabled;
}

void CColorCombo::SetAreaColor(Color colour) {
    if (colour.GetValue() != m_area.GetValue()) {
        m_area = colour;
        // TRUE redraws all four cells, since the colour is painted into each of them.
        UpdateControl(TRUE);
    }
}

void CColorCombo::SetIsOpen(BOOL open) {
    open = open ? 1 : 0;
    if (open != m_isOpen) {
        m_isOpen = open;
        // FALSE is enough: only the shown cell changes, through GetShownFrame.
        UpdateControl(FALSE);
    }
}

BOOL CColorCombo::OnControlMouseMove(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    const bool inside = m_rect.PtInRect(pt) != 0;
    // While the button is held, the pressed look stays even when the pointer leaves.
    if (!m_pressed) {
        SetState(inside ? Hover : Normal);
    }
    return inside;
}

BOOL CColorCombo::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    m_pressed = 1;
    SetState(Pressed);
    SendMessageW(NOTIFY_LBUTTONDOWN, 0, 0);
    return 1;
}

BOOL CColorCombo::OnControlLButtonUp(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    const bool inside = m_rect.PtInRect(pt) != 0;
    const bool click = m_pressed && inside;
    m_pressed = 0;
    // The state is settled before the click is sent, so an owner that opens its palette and calls
    // SetIsOpen ends with the pressed cell shown.
    SetState(inside ? Hover : Normal);
    if (click) {
        SendMessageW(NOTIFY_CLICKED, 0, 0);
    }
    return inside;
}

void CColorCombo::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::PushButton;
    info.name = m_title.GetString();
    info.action = L"press";
    info.states |= kAccessibleExpandable | (m_isOpen ? kAccessibleExpanded : 0u);
}

}  // namespace Quorl
