/*
 * Shows the button's title in the tooltip bubble, keyed by the control id, while the pointer is
 * over the enabled button. It hides the bubble when the pointer leaves or the button is destroyed.
 */
#include "quorl/controls/button/CHelpButton.h"

#include "quorl/controls/button/ButtonBubble.h"

namespace Quorl {

CHelpButton::CHelpButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                         BOOL enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

CHelpButton::~CHelpButton() {
    // Removes a bubble that is still up for this id when the button goes away.
    HideButtonBubble(m_manager, m_id);
}

BOOL CHelpButton::OnControlMouseMove(UINT flags, CPoint pt) {
    // The base updates the hover state first, and its result is passed through.
    const BOOL inside = MButton::OnControlMouseMove(flags, pt);
    if (m_enabled && Inside(pt)) {
        // Called on every move inside, with bubble mode 1.
        ShowButtonBubble(m_manager, m_title, BubbleAnchor(), 1, m_id);
    } else {
        HideButtonBubble(m_manager, m_id);
    }
    return inside;
}

void CHelpButton::DrawFrame(Canvas& c, int frame, const CRect& box) {
    DrawSkinNine(c, frame, box, m_frameCorner);
}

}  // namespace Quorl
