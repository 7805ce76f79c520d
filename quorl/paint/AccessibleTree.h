#pragma once

#include <deque>
#include <string>

#include "quorl/core/Accessible.h"
#include "quorl/core/BaseTypes.h"
#include "quorl/platform/Messages.h"

namespace Quorl {

class MControl;
class PaintManager;

// Asks the window to run the accessible actions waiting in its AccessibleTree.
inline constexpr UINT WM_QUORL_ACCESSIBLEACTION = WM_USER + 0x3F2;

// The window's controls as assistive technology sees them: each control's own description,
// completed with what the window knows (enabled, showing, focusable, focused, and a name from
// a labelling sibling or the tooltip). Runs on the window's UI thread.
class AccessibleTree : public AccessibleSource {
public:
    explicit AccessibleTree(PaintManager& manager) : m_manager(manager) {}

    // The window itself: its role and its name (empty: the window's title).
    void SetWindowRole(AccessibleRole role) { m_role = role; }
    void SetWindowName(std::wstring name) { m_name = std::move(name); }

    AccessibleNode DescribeWindow() override;
    // Queued and performed from the window's queue (WM_QUORL_ACCESSIBLEACTION), so that a
    // modal loop the action opens never runs inside the caller's request.
    bool DoAccessibleAction(AccessibleKey key) override;
    bool FocusAccessible(AccessibleKey key) override;
    void RunPendingActions();

    // A control of this window described alone (no children), as DescribeWindow would.
    AccessibleInfo DescribeControl(MControl& control, bool parentEnabled);

private:
    void AddControls(std::vector<AccessibleNode>& out, MControl& control, bool parentEnabled);
    void AddList(std::vector<AccessibleNode>& out, std::vector<MControl*> list, bool parentEnabled);
    MControl* FindLive(const void* control);
    std::wstring LabelName(MControl& control);

    PaintManager& m_manager;
    AccessibleRole m_role = AccessibleRole::Frame;
    std::wstring m_name;
    std::deque<AccessibleKey> m_pending;
};

// Roles a person operates: these must have a name and can take the focus.
bool IsOperableRole(AccessibleRole role);

}  // namespace Quorl
