/*
 * EndEditing closes an owner's in-place editing by moving or clearing the paint manager's focus
 * where it can, and otherwise calls HideEdit directly.
 */
#include "quorl/controls/edit/EditOwner.h"

#include "quorl/core/MControl.h"
#include "quorl/paint/PaintManager.h"

namespace Quorl {

void EndEditing(EditOwner& owner, bool toNextField, bool backwards) {
    MControl* control = owner.EditControl();
    PaintManager* manager = control ? control->GetManager() : nullptr;
    const bool holdsFocus = manager && manager->GetFocusControl() == control;
    if (toNextField && manager) {
        MControl* next =
            backwards ? manager->GetPrevFocusableControl() : manager->GetNextFocusableControl();
        if (!holdsFocus) {
            owner.HideEdit();
        }
        // A missing neighbour, or the owner itself as the only tab stop, falls through and closes
        // as when no move was asked for.
        if (next && next != control) {
            manager->SetFocusControl(next);
            return;
        }
    }
    if (holdsFocus) {
        manager->SetFocusControl(nullptr);
    } else {
        owner.HideEdit();
    }
}

}  // namespace Quorl
