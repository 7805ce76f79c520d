/*
 * Visits a control's group siblings. With a parent control, it visits the parent's other children
 * through EachChild under the parent's control lock. Otherwise, and only when the owner is an
 * MDialog, it walks the manager's top-level list. A null owner or manager visits nothing.
 */
#include "quorl/controls/button/ButtonGroup.h"

#include <mutex>

#include "quorl/core/ChildList.h"
#include "quorl/core/MControl.h"
#include "quorl/paint/PaintManager.h"

namespace Quorl {

void ForEachSibling(MControl& control, const std::function<void(MControl&)>& visit) {
    if (MControl* parent = control.GetParentControl()) {
        EachChild(parent->GetControlLock(), parent->GetControls(), [&](MControl* sibling) {
            if (sibling != &control) {
                visit(*sibling);
            }
        });
        return;
    }
    MObject* owner = control.GetParantObject();
    PaintManager* manager = control.GetManager();
    if (!owner || !manager || !owner->IsClass(L"MDialog")) {
        return;
    }
    // The top-level list only changes on the UI thread, where group changes happen.
    for (MControl* sibling : manager->GetControls()) {
        if (sibling && sibling != &control) {
            visit(*sibling);
        }
    }
}

}  // namespace Quorl
