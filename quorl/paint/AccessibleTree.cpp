/*
 * Builds what assistive technology sees of the window and carries out what it asks. DescribeWindow
 * walks the manager's areas and then its controls, describes each visible control, adds the
 * control's items as child nodes, and lifts the children of role-None containers into their
 * parent's place. A request other than focus is checked by Accepting, stored in m_pending, and
 * announced with a posted WM_QUORL_ACCESSIBLEACTION. RunPendingActions later checks each request
 * again and runs it. Keys are resolved only through FindLive, so a key to a removed control finds
 * nothing.
 */
#include "quorl/paint/AccessibleTree.h"

#include <algorithm>

#include "quorl/core/MControl.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/platform/Platform.h"

namespace Quorl {

// Two places use this test: it decides whether a disabled control reports itself disabled, and
// whether a node can take the focus.
bool IsOperableRole(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::PushButton:
        case AccessibleRole::ToggleButton:
        case AccessibleRole::CheckBox:
        case AccessibleRole::RadioButton:
        case AccessibleRole::Switch:
        case AccessibleRole::ComboBox:
        case AccessibleRole::List:
        case AccessibleRole::ListItem:
        case AccessibleRole::Slider:
        case AccessibleRole::SpinButton:
        case AccessibleRole::TextEntry:
        case AccessibleRole::PageTab:
        case AccessibleRole::MenuItem:
            return true;
        default:
            return false;
    }
}

// A labelled-by id of 0 means no label. Otherwise the label is looked up among the control's
// siblings, or among window-level controls when there is no parent, and a control that names
// itself is ignored.
std::wstring AccessibleTree::LabelName(MControl& control) {
    const UINT id = control.GetLabelledBy();
    if (id == 0) {
        return {};
    }
    MControl* parent = control.GetParentControl();
    MControl* label = parent ? parent->GetControl(id) : m_manager.GetControl(id);
    if (!label || label == &control) {
        return {};
    }
    AccessibleInfo info;
    label->DescribeAccessible(info);
    return info.name;
}

// The name comes from the first non-empty source in this order: the control's own name, its
// label's name, the tooltip, then the description. The tooltip becomes the description only if it
// differs from the name, so a name taken from the tooltip is not repeated.
AccessibleInfo AccessibleTree::DescribeControl(MControl& control, bool parentEnabled) {
    AccessibleInfo info;
    info.rect = control.GetRect();
    control.DescribeAccessible(info);
    const std::wstring tooltip = control.GetTooltip().GetString();
    if (info.name.empty()) {
        info.name = LabelName(control);
    }
    if (info.name.empty()) {
        info.name = tooltip;
    }
    if (info.name.empty()) {
        info.name = info.description;
    }
    if (info.description.empty() && tooltip != info.name) {
        info.description = tooltip;
    }
    // A control that takes no input (a text, a picture) is disabled only through its parent.
    const bool enabled = parentEnabled && (control.IsEnabled() || !IsOperableRole(info.role));
    // A control without a place yet is there but not seen.
    const bool showing = !control.GetRect().IsRectEmpty();
    if (showing) {
        info.states |= kAccessibleShowing;
    }
    if (enabled) {
        info.states |= kAccessibleEnabled;
    } else {
        info.states &= ~kAccessibleEditable;
    }
    // Focusable needs all three conditions, so a control with an empty rect cannot take the focus.
    if (IsOperableRole(info.role) && enabled && showing) {
        info.states |= kAccessibleFocusable;
    }
    if (m_manager.GetFocusControl() == &control) {
        info.states |= kAccessibleFocused;
    }
    return info;
}

// The list is taken by value so that callers can pass a copy made under a lock; null entries are
// skipped.
void AccessibleTree::AddList(std::vector<AccessibleNode>& out, std::vector<MControl*> list,
                             bool parentEnabled) {
    for (MControl* child : list) {
        if (child) {
            AddControls(out, *child, parentEnabled);
        }
    }
}

void AccessibleTree::AddControls(std::vector<AccessibleNode>& out, MControl& control,
                                 bool parentEnabled) {
    // Returning here leaves out the whole subtree, items and children alike.
    if (!control.IsVisible()) {
        return;
    }
    AccessibleNode node;
    node.key = {&control, -1};
    node.info = DescribeControl(control, parentEnabled);
    const bool enabled = (node.info.states & kAccessibleEnabled) != 0;
    // Items are keyed by index 0 to count-1 on the same control, while the control itself uses -1.
    // Each item starts from the control's showing and enabled states, and DescribeAccessibleItem
    // may then change them.
    const int items = control.GetAccessibleItemCount();
    for (int i = 0; i < items; ++i) {
        AccessibleNode item;
        item.key = {&control, i};
        item.info.states =
            (node.info.states & kAccessibleShowing) | (enabled ? kAccessibleEnabled : 0u);
        control.DescribeAccessibleItem(i, item.info);
        if (item.info.role == AccessibleRole::None) {
            continue;  // an item not shown now
        }
        const std::uint32_t usable = kAccessibleEnabled | kAccessibleShowing;
        if (IsOperableRole(item.info.role) && (item.info.states & usable) == usable) {
            item.info.states |= kAccessibleFocusable;
        }
        node.children.push_back(std::move(item));
    }
    std::vector<MControl*> areas, controls;
    // Each list is copied while its own lock is held, and the area lock is released before the
    // control lock is taken. The recursion below then runs with neither lock held.
    if (control.HasAccessibleChildren()) {
        {
            std::lock_guard guard(control.GetAreaLock());
            areas = control.GetAreas();
        }
        std::lock_guard guard(control.GetControlLock());
        controls = control.GetControls();
    }
    // Areas are added before controls, which matches DescribeWindow's order.
    AddList(node.children, std::move(areas), enabled);
    AddList(node.children, std::move(controls), enabled);
    // The lifted children land in `out`, so they appear under the nearest described ancestor, or
    // under the window root.
    if (node.info.role == AccessibleRole::None) {
        // A plain container: its children stand in its place.
        for (AccessibleNode& child : node.children) {
            out.push_back(std::move(child));
        }
        return;
    }
    out.push_back(std::move(node));
}

// The root is keyed by the manager with item -1, always reports enabled and showing, and falls
// back to the window's title only when a window exists.
AccessibleNode AccessibleTree::DescribeWindow() {
    AccessibleNode root;
    root.key = {&m_manager, -1};
    root.info.role = m_role;
    root.info.name = m_name;
    const HWND hwnd = m_manager.GetPaintWnd();
    if (root.info.name.empty() && hwnd) {
        root.info.name = Platform::Current().GetWindowText(hwnd);
    }
    root.info.rect = m_manager.GetClientRect();
    root.info.states = kAccessibleEnabled | kAccessibleShowing;
    AddList(root.children, m_manager.GetAreas(), true);
    AddList(root.children, m_manager.GetControls(), true);
    return root;
}

// Gathers every control in both trees and compares addresses. A key whose control has been removed
// therefore resolves to null instead of a freed pointer.
MControl* AccessibleTree::FindLive(const void* wanted) {
    std::vector<MControl*> all;
    for (auto* list : {&m_manager.GetAreas(), &m_manager.GetControls()}) {
        for (MControl* c : *list) {
            if (c) {
                c->CollectTree(all);
            }
        }
    }
    auto it = std::find(all.begin(), all.end(), static_cast<const MControl*>(wanted));
    return it == all.end() ? nullptr : *it;
}

namespace {

// Walks up to the top. Any hidden or disabled ancestor refuses, as does the control itself.
bool EnabledWithParents(MControl& control) {
    for (MControl* c = &control; c; c = c->GetParentControl()) {
        if (!c->IsVisible() || !c->IsEnabled()) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Resolves the key and checks that the control takes this kind of request right now. Example: a
// Select for item 3 on a control with 3 items gets null, because items run from 0 to 2. Text edits
// are also checked against the whole text they would leave.
MControl* AccessibleTree::Accepting(const Request& request) {
    MControl* control = FindLive(request.key.control);
    if (!control) {
        return nullptr;
    }
    using Kind = Request::Kind;
    if (request.kind == Kind::Action) {
        return control;  // the control itself decides, as a click does
    }
    if (!EnabledWithParents(*control)) {
        return nullptr;
    }
    AccessibleInfo info;
    control->DescribeAccessible(info);
    switch (request.kind) {
        case Kind::Value:
            return request.key.item < 0 && info.value ? control : nullptr;
        case Kind::Text:
        case Kind::Insert:
        case Kind::Delete:
            return request.key.item < 0 && info.text && (info.states & kAccessibleEditable) &&
                           control->TakesAccessibleText(EditedText(request, *info.text))
                       ? control
                       : nullptr;
        case Kind::Deselect:
            // Every list here holds one choice, which a person cannot let go either.
            return nullptr;
        case Kind::Select:
            return request.key.item >= 0 && request.key.item < control->GetAccessibleItemCount()
                       ? control
                       : nullptr;
        // Action has already returned above; it is listed so that the switch names every kind.
        case Kind::Action:
            break;
    }
    return nullptr;
}

// A request is refused without a window, or when Accepting refuses it now. The result reports only
// whether the message was posted, and the request is stored before the post either way.
bool AccessibleTree::Queue(Request request) {
    const HWND hwnd = m_manager.GetPaintWnd();
    if (!hwnd || !Accepting(request)) {
        return false;
    }
    m_pending.push_back(std::move(request));
    return Platform::Current().PostMessage(hwnd, WM_QUORL_ACCESSIBLEACTION, 0, 0) != 0;
}

bool AccessibleTree::DoAccessibleAction(AccessibleKey key) {
    return Queue({key, Request::Kind::Action});
}

bool AccessibleTree::SetAccessibleValue(AccessibleKey key, double value) {
    return Queue({key, Request::Kind::Value, value});
}

bool AccessibleTree::SetAccessibleText(AccessibleKey key, std::wstring text) {
    return Queue({key, Request::Kind::Text, 0, std::move(text)});
}

// The insertion position travels in `start`.
bool AccessibleTree::InsertAccessibleText(AccessibleKey key, int position, std::wstring text) {
    return Queue({key, Request::Kind::Insert, 0, std::move(text), position});
}

bool AccessibleTree::DeleteAccessibleText(AccessibleKey key, int start, int end) {
    return Queue({key, Request::Kind::Delete, 0, {}, start, end});
}

// Deselect is queued only if Accepting allows it, and it never does, so passing false always
// returns false.
bool AccessibleTree::SelectAccessible(AccessibleKey key, bool select) {
    return Queue({key, select ? Request::Kind::Select : Request::Kind::Deselect});
}

// Runs one checked request. Action hands the item index to the control, Value and Select call
// their own setters, and Deselect does nothing.
void AccessibleTree::Run(MControl& control, const Request& request) {
    using Kind = Request::Kind;
    const int item = request.key.item;
    switch (request.kind) {
        case Kind::Action:
            control.DoAccessibleAction(item);
            return;
        case Kind::Value:
            control.SetAccessibleValue(request.value);
            return;
        case Kind::Select:
            control.SelectAccessibleItem(item);
            return;
        case Kind::Deselect:
            return;
        case Kind::Text:
        case Kind::Insert:
        case Kind::Delete:
            break;
    }
    // An edit applies to the text the entry holds when its turn comes.
    AccessibleInfo info;
    // An entry that reports no text is edited as if it held an empty string.
    control.DescribeAccessible(info);
    control.SetAccessibleText(EditedText(request, info.text.value_or(std::wstring())));
}

std::wstring AccessibleTree::EditedText(const Request& request, const std::wstring& now) {
    switch (request.kind) {
        case Request::Kind::Insert:
            return InsertedText(now, request.start, request.text);
        case Request::Kind::Delete:
            return DeletedText(now, request.start, request.end);
        default:
            return request.text;
    }
}

// Runs until the queue is empty. A request queued while another is running is therefore also run
// in this same pass.
void AccessibleTree::RunPendingActions() {
    while (!m_pending.empty()) {
        const Request request = std::move(m_pending.front());
        m_pending.pop_front();
        // The control may have gone, or been disabled, while the request waited.
        if (MControl* control = Accepting(request)) {
            Run(*control, request);
        }
    }
}

// Takes the focus at once, without going through the queue. Only control-level keys qualify, and
// only the control's own visibility and enabled state are checked, not its parents'.
bool AccessibleTree::FocusAccessible(AccessibleKey key) {
    MControl* control = FindLive(key.control);
    if (!control || key.item >= 0 || !control->IsVisible() || !control->IsEnabled()) {
        return false;
    }
    m_manager.SetFocusControl(control);
    return true;
}

}  // namespace Quorl
