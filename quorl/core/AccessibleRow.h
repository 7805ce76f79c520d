#pragma once

#include "quorl/core/Accessible.h"

namespace Quorl {

// A row of a list (a list box, a combo box's items, a macro's steps): its text, where it lies
// and whether it is the chosen one; its action is a click on it.
inline void DescribeRow(AccessibleInfo& info, const wchar_t* text, CRect rect, bool selected) {
    info.role = AccessibleRole::ListItem;
    info.name = text;
    info.action = L"click";
    info.rect = rect;
    info.states |= kAccessibleSelectable | (selected ? kAccessibleSelected : 0u);
}

}  // namespace Quorl
