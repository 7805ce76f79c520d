/*
 * Handles the mouse for the profile list on top of TextListBox. Presses choose the current row,
 * releases send the notifications, and a right press can open the row editor.
 */
#include "quorl/controls/list/DListBox.h"

namespace Quorl {

DListBox::DListBox(MObject* parent, UINT id, CRect rect, BOOL visible)
    : TextListBox(parent, id, rect, visible) {}

BOOL DListBox::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    const int row = RowAt(pt);
    // A press on any other row, or on the blank space below the rows, closes the open edit with
    // CloseEdit(true) before the selection moves.
    if (m_editRow >= 0 && m_editRow != row) {
        CloseEdit(true);
    }
    if (row >= 0) {
        m_hover = row;
        SetCurSel(row);
    }
    return 1;
}

BOOL DListBox::OnControlLButtonUp(UINT, CPoint pt) {
    const int row = RowAt(pt);
    if (!m_enabled || row < 0) {
        return 0;
    }
    SetCurSel(row);
    SendMessageW(NOTIFY_CLICKED, 0, 0);
    return 1;
}

BOOL DListBox::OnControlLButtonDblClk(UINT, CPoint pt) {
    const int row = RowAt(pt);
    if (!m_enabled || row < 0) {
        return 0;
    }
    SetCurSel(row);
    return 1;
}

BOOL DListBox::OnControlRButtonDown(UINT, CPoint pt) {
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

BOOL DListBox::OnControlRButtonUp(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    // The hover row is moved to the current row so that the released row stays filled; wParam
    // carries the current row.
    if (m_hover != m_current) {
        m_hover = m_current;
        UpdateControl(TRUE);
    }
    SendMessageW(NOTIFY_RBUTTONUP, static_cast<UINT>(m_current), 0);
    return 1;
}

}  // namespace Quorl
