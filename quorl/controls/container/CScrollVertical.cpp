/*
 * Vertical scroll bar: passes true where CScrollHorizontal passes false.
 */
#include "quorl/controls/container/CScrollVertical.h"

namespace Quorl {

CScrollVertical::CScrollVertical(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MScroll(parent, id, rect, visible, true) {}

}  // namespace Quorl
