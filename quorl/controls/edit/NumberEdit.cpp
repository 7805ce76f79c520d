/*
 * Gives NumberField the range 0 to 20, a + button at its left end, a − button at its right end,
 * and CNumberEditWnd as its editor.
 */
#include "quorl/controls/edit/NumberEdit.h"

#include "quorl/controls/edit/CNumberEditWnd.h"

namespace Quorl {

NumberEdit::NumberEdit(MObject* parent, UINT id, CRect rect, BOOL visible)
    : NumberField(parent, id, rect, visible, {0, 20}) {}

// Each button is 15 by 15 pixels, 2 pixels in from its end and centred on the middle: for
// 20,20,140,50 the + button is 22,28,37,43.
CRect NumberEdit::UpRect() const {
    const int mid = m_rect.top + m_rect.Height() / 2;
    return CRect(m_rect.left + 2, mid - 7, m_rect.left + 17, mid + 8);
}

CRect NumberEdit::DownRect() const {
    const int mid = m_rect.top + m_rect.Height() / 2;
    return CRect(m_rect.right - 17, mid - 7, m_rect.right - 2, mid + 8);
}

CEditWnd* NumberEdit::MakeEditor() {
    return new CNumberEditWnd(*this);
}

// Sets m_enabled without calling MPanel's version, so the buttons stay enabled. HideEdit commits
// any open typing first.
void NumberEdit::SetControlEnabled(BOOL enabled) {
    if (!enabled) {
        HideEdit();
    }
    m_enabled = enabled ? 1 : 0;
    m_state = m_enabled ? 0 : 3;
    UpdateControl(TRUE);
}

}  // namespace Quorl
