#pragma once

#include "quorl/controls/list/TextListBox.h"

namespace Quorl {

// The profile dialog's list: a click selects a row (NOTIFY_CLICKED on the release), a right
// press selects it and, when renaming is on, opens the editor over it; the right release
// reports NOTIFY_RBUTTONUP with the row. A renamed row reports NOTIFY_EDITEND (lParam = the
// row) only when its text really changed.
class DListBox : public TextListBox {
public:
    DListBox(MObject* parent, UINT id, CRect rect, BOOL visible);

    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDblClk(UINT flags, CPoint pt) override;
    BOOL OnControlRButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlRButtonUp(UINT flags, CPoint pt) override;
};

}  // namespace Quorl
