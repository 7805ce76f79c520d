// The members of MControl that take the window's PaintManager. They are defined here, above
// the control model, because only here is the manager known to be the control's ControlHost.
#include <mutex>

#include "quorl/core/ChildList.h"
#include "quorl/core/MControl.h"
#include "quorl/paint/PaintManager.h"

namespace Quorl {

void MControl::InitControl(PaintManager* manager) {
    m_manager = manager;
    m_host = manager;
    auto join = [&](std::recursive_mutex& lock, std::vector<MControl*>& list) {
        EachChild(lock, list, [&](MControl* c) { c->SetManager(manager); });
    };
    join(m_areaLock, m_areas);
    join(m_controlLock, m_controls);
}

void MControl::SetManager(PaintManager* manager) {
    m_manager = manager;
    m_host = manager;
    InitControl(manager);
}

}  // namespace Quorl
