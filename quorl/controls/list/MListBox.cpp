/*
 * Turns the shared list's row hit-testing into parent notifications. A left press records the
 * pressed row, and a left release reports a click only when it lands on that same row. A right
 * press selects the row and may open the in-place editor.
 */
#include "quorl/controls/list/MListBox.h"

namespace Quorl {

MListBox::MListBox(MObject* parent, UINT id, CRect rect, BOOL visible)
    : TextListBox(parent, id, rect, visible) {
    // Rows here are 30 pixels high rather than the base default of 36.
    m_itemHeight = 30;
}

BOOL MListBox::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    const int row = RowAt(pt);
    // A press on another row commits and closes the open edit before the selection moves.
    if (m_editRow >= 0 && m_editRow != row) {
        CloseEdit(true);
    }
    m_pressedRow = row;
    if (row >= 0) {
        SetCurSel(row);
        SendMessageW(NOTIFY_LBUTTONDOWN, static_cast<UINT>(row), 0);
    }
    return 1;
}

BOOL MListBox::OnControlLButtonUp(UINT, CPoint pt) {
    const int pressed = m_pressedRow;
    // Cleared before any early return, so a stale press never pairs with a later release.
    m_pressedRow = -1;
    const int row = RowAt(pt);
    if (!m_enabled || row < 0 || row != pressed) {
        return 0;
    }
    SendMessageW(NOTIFY_CLICKED, static_cast<UINT>(row), 0);
    return 1;
}

BOOL MListBox::OnControlRButtonDown(UINT, CPoint pt) {
    const int row = RowAt(pt);
    if (!m_enabled || row < 0) {
        return 0;
    }
    SetCurSel(row);
    if (m_showEdit) {
        ShowEdit(row);
    }
    return 1;
}

BOOL MListBox::OnControlRButtonUp(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt) || m_current < 0) {
        return 0;
    }
    SendMessageW(NOTIFY_RBUTTONUP, static_cast<UINT>(m_current), 0);
    return 1;
}

void MListBox::OnEditOpened(int row) {
    // wParam is 0 and lParam carries the row, as NOTIFY_EDITEND does.
    SendMessageW(NOTIFY_EDITBEGIN, 0, row);
}

}  // namespace Quorl
