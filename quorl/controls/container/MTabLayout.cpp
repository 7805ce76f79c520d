/*
 * A tab page panel that answers the manager's pointer check only over its children.
 */
#include "quorl/controls/container/MTabLayout.h"

#include <mutex>

#include "quorl/core/ChildList.h"

namespace Quorl {

MTabLayout::MTabLayout(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MPanel(parent, id, rect, visible) {
    m_runTimer = 1;
    m_stateCount = 1;
}

BOOL MTabLayout::OnCheckMouseResponse(UINT, CPoint pt) {
    // True only when some child's PtInRect holds the point; the panel's empty area answers false.
    return EachChild(m_controlLock, m_controls,
                     [&](MControl* c) { return c->PtInRect(pt) != 0; }) != nullptr;
}

}  // namespace Quorl
