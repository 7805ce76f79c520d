/*
 * Gives NumberField the range 1 to 20, up and down arrows stacked at the right edge, and
 * CNumberEditWnd2 as its editor. Disabling the field also disables and ignores its buttons.
 */
#include "quorl/controls/edit/NumberEdit2.h"

#include "quorl/controls/edit/CNumberEditWnd2.h"

namespace Quorl {

NumberEdit2::NumberEdit2(MObject* parent, UINT id, CRect rect, BOOL visible)
    : NumberField(parent, id, rect, visible, {1, 20}) {}

// For 20,80,140,110 the middle is 95, so up is 127,85,137,95 and down is 127,95,137,105.
CRect NumberEdit2::UpRect() const {
    const int mid = m_rect.top + m_rect.Height() / 2;
    return CRect(m_rect.right - 13, mid - 10, m_rect.right - 3, mid);
}

CRect NumberEdit2::DownRect() const {
    const int mid = m_rect.top + m_rect.Height() / 2;
    return CRect(m_rect.right - 13, mid, m_rect.right - 3, mid + 10);
}

CEditWnd* NumberEdit2::MakeEditor() {
    return new CNumberEditWnd2(*this);
}

void NumberEdit2::SetControlEnabled(BOOL enabled) {
    if (!enabled) {
        HideEdit();
    }
    MPanel::SetControlEnabled(enabled);
    m_state = m_enabled ? 0 : 3;
    UpdateControl(TRUE);
}

// While the field is disabled, button clicks are dropped here, so the value does not step.
LRESULT NumberEdit2::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    if (!m_enabled) {
        return 0;
    }
    return NumberField::OnMessage(id, code, wParam, lParam);
}

}  // namespace Quorl
