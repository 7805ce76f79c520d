#pragma once

#include "quorl/core/BaseTypes.h"
#include "quorl/core/Geometry.h"

namespace Quorl {

class MControl;
class WindowResources;

// What a control asks of the window it is drawn in, as the control model sees it. The
// window's PaintManager (quorl/paint) implements it; controls in the layers above reach the
// whole manager through MControl::GetManager().
class ControlHost {
public:
    virtual ~ControlHost() = default;

    virtual void InvalidateRect(CRect rect, BOOL erase) = 0;
    virtual void SetCursorByName(const wchar_t* name) = 0;
    virtual void SetFocusControl(MControl* control) = 0;
    virtual void SetTooltip(const wchar_t* text, CRect rect) = 0;
    virtual void ClearTooltip() = 0;
    virtual void SetTooltipCtrlID(int id) = 0;
    virtual int GetTooltipCtrlID() const = 0;
    // Ticks the control on the animation timer from now on.
    virtual void AddMTimer(MControl* control) = 0;
    // A control is leaving the window: drop every reference to it (and its parent's to it
    // when parentToo).
    virtual void ForgetControl(MControl* control, bool parentToo = true) = 0;
    // The window's image cache and font registry.
    virtual WindowResources& GetResources() = 0;
};

}  // namespace Quorl
