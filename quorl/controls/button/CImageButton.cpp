/*
 * Draws the skin frame at natural size from the top-left corner, with an optional icon near the
 * centre. In a bubble mode it shows the title in the tooltip bubble while hovered, anchored at the
 * vertical middle of one side. MButton calls OnHoverChanged when a move changes the state and on a
 * release outside.
 */
#include "quorl/controls/button/CImageButton.h"

#include "quorl/controls/button/ButtonBubble.h"
#include "quorl/render/Canvas.h"

namespace Quorl {

CImageButton::CImageButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                           BOOL enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

CImageButton::~CImageButton() {
    // Hides only when a mode is set, the same condition that allows showing.
    if (m_bubbleMode != BubbleNone) {
        HideButtonBubble(m_manager, m_id);
    }
}

CPoint CImageButton::BubbleAnchor() const {
    const int middle = (m_rect.top + m_rect.bottom) / 2;
    // Any mode other than BubbleLeft, unknown values included, anchors on the right edge. A
    // rectangle from top 10 to bottom 40 gives a middle of 25.
    return m_bubbleMode == BubbleLeft ? CPoint(m_rect.left, middle) : CPoint(m_rect.right, middle);
}

void CImageButton::OnHoverChanged() {
    // An empty title never shows a bubble.
    if (m_bubbleMode == BubbleNone || m_title.IsEmpty()) {
        return;
    }
    if (m_state == Hover) {
        ShowButtonBubble(m_manager, m_title, BubbleAnchor(), m_bubbleMode, m_id);
    } else {
        HideButtonBubble(m_manager, m_id);
    }
}

void CImageButton::DrawFrame(Canvas& c, int frame, const CRect& box) {
    DrawSkinAt(c, frame, 0, 0);
    if (m_icon) {
        // Always icon frame 0, centred and then nudged 2 pixels right and 4 up: a 40×40 box with a
        // 24×24 icon gives x = 10, y = 4.
        DrawIconFrame(c, 0, (box.Width() - m_iconWidth) / 2 + 2,
                      (box.Height() - m_iconHeight) / 2 - 4);
    }
}

}  // namespace Quorl
