/*
 * Makes a rich edit single-line, with a 4-pixel corner and padding of 6 at the sides and 2 above
 * and below.
 */
#include "quorl/controls/edit/MEditEx.h"

namespace Quorl {

MEditEx::MEditEx(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                 BOOL enabled)
    : MRichEdit(parent, id, rect, title, visible, enabled) {
    m_multiLine = 0;
    m_corner = 4;
    m_padding = CRect(6, 2, 6, 2);
}

}  // namespace Quorl
