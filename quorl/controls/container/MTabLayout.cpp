#include "quorl/controls/container/MTabLayout.h"

#include <mutex>

namespace Quorl {

MTabLayout::MTabLayout(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MPanel(parent, id, rect, visible) {
    m_runTimer = 1;
    m_stateCount = 1;
}

BOOL MTabLayout::OnCheckMouseResponse(UINT, CPoint pt) {
    std::lock_guard guard(m_controlLock);
    for (MControl* c : m_controls) {
        if (c && c->PtInRect(pt)) {
            return 1;
        }
    }
    return 0;
}

}  // namespace Quorl
