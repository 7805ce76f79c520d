/*
 * Horizontal scroll bar: passes false to MScroll and takes its strip id from the paint manager, or
 * 0 without one.
 */
#include "quorl/controls/container/CScrollHorizontal.h"

#include "quorl/paint/PaintManager.h"

namespace Quorl {

CScrollHorizontal::CScrollHorizontal(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MScroll(parent, id, rect, visible, false) {}

UINT CScrollHorizontal::ResourceId() const {
    return m_manager ? m_manager->GetScrollHID() : 0;
}

}  // namespace Quorl
