/*
 * A sign-in field: MEditEx with a 14-point font and text inset 50 pixels on the left.
 */
#include "quorl/controls/edit/CLogonEdit.h"

namespace Quorl {

CLogonEdit::CLogonEdit(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                       BOOL enabled)
    : MEditEx(parent, id, rect, title, visible, enabled) {
    m_fontSize = 14;
    m_padding = CRect(50, 14, 5, 5);
}

}  // namespace Quorl
