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
    // Checked now against the control's description (enabled, editable, a value, an item),
    // then queued as actions are.
    bool SetAccessibleValue(AccessibleKey key, double value) override;
    bool SetAccessibleText(AccessibleKey key, std::wstring text) override;
    bool InsertAccessibleText(AccessibleKey key, int position, std::wstring text) override;
    bool DeleteAccessibleText(AccessibleKey key, int start, int end) override;
    bool SelectAccessible(AccessibleKey key, bool select) override;
    void RunPendingActions();

    // A control of this window described alone (no children), as DescribeWindow would.
    AccessibleInfo DescribeControl(MControl& control, bool parentEnabled);

private:
    // One request of assistive technology, waiting for the window's queue.
    struct Request {
        enum class Kind { Action, Value, Text, Insert, Delete, Select, Deselect };
        AccessibleKey key;
        Kind kind = Kind::Action;
        double value = 0;
        std::wstring text;
        int start = 0, end = 0;
    };
    // The live control of the key when it takes the request's kind now, else null.
    MControl* Accepting(const Request& request);
    bool Queue(Request request);
    void Run(MControl& control, const Request& request);
    // The whole text an edit request leaves in an entry that holds `now`.
    static std::wstring EditedText(const Request& request, const std::wstring& now);
    void AddControls(std::vector<AccessibleNode>& out, MControl& control, bool parentEnabled);
    void AddList(std::vector<AccessibleNode>& out, std::vector<MControl*> list, bool parentEnabled);
    MControl* FindLive(const void* control);
    std::wstring LabelName(MControl& control);

    PaintManager& m_manager;
    AccessibleRole m_role = AccessibleRole::Frame;
    std::wstring m_name;
    std::deque<Request> m_pending;
};

// Roles a person operates: these must have a name and can take the focus.
bool IsOperableRole(AccessibleRole role);

}  // namespace Quorl
