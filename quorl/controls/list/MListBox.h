#pragma once

#include "quorl/controls/list/TextListBox.h"

namespace Quorl {

// The general text list: a press notifies NOTIFY_LBUTTONDOWN with the row, the release
// NOTIFY_CLICKED with it, the right release NOTIFY_RBUTTONUP with the current row; with
// renaming on, a right press opens the editor (NOTIFY_EDITBEGIN) and a changed text reports
// NOTIFY_EDITEND, both with lParam = the row.
class MListBox : public TextListBox {
public:
    MListBox(MObject* parent, UINT id, CRect rect, BOOL visible);

    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlRButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlRButtonUp(UINT flags, CPoint pt) override;

protected:
    void OnEditOpened(int row) override;

private:
    int m_pressedRow = -1;
};

}  // namespace Quorl
