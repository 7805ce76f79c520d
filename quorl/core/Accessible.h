#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorl/core/Geometry.h"

namespace Quorl {

// What a control is to assistive technology.
enum class AccessibleRole {
    None,  // not shown on its own: its children stand in its parent's place
    PushButton,
    ToggleButton,
    CheckBox,
    RadioButton,
    Switch,
    ComboBox,
    List,
    ListItem,
    Slider,
    SpinButton,
    TextEntry,
    Label,
    PageTabList,
    PageTab,
    Image,
    Panel,
    Frame,
    Window,
    Dialog,
    Alert,
    Menu,
    MenuItem,
    ProgressBar,
};

// Bits of AccessibleInfo::states.
enum AccessibleState : std::uint32_t {
    kAccessibleEnabled = 1u << 0,
    kAccessibleShowing = 1u << 1,
    kAccessibleFocusable = 1u << 2,
    kAccessibleFocused = 1u << 3,
    kAccessibleCheckable = 1u << 4,
    kAccessibleChecked = 1u << 5,
    kAccessibleSelectable = 1u << 6,
    kAccessibleSelected = 1u << 7,
    kAccessibleExpandable = 1u << 8,
    kAccessibleExpanded = 1u << 9,
    kAccessibleEditable = 1u << 10,
};

struct AccessibleValue {
    double current = 0;
    double minimum = 0;
    double maximum = 0;
    bool operator==(const AccessibleValue&) const = default;
};

// One node as a control describes it (itself, or one of its items).
struct AccessibleInfo {
    AccessibleRole role = AccessibleRole::None;
    std::wstring name;
    std::wstring description;
    std::uint32_t states = 0;
    std::optional<AccessibleValue> value;
    std::optional<std::wstring> text;  // what an entry holds
    std::wstring action;               // the default action's name; empty: none
    CRect rect;                        // client pixels of its window
    bool operator==(const AccessibleInfo&) const = default;
};

// A node's identity across descriptions: the control, and the item within it (-1: itself).
struct AccessibleKey {
    const void* control = nullptr;
    int item = -1;
    bool operator==(const AccessibleKey&) const = default;
};

struct AccessibleNode {
    AccessibleKey key;
    AccessibleInfo info;
    std::vector<AccessibleNode> children;
};

// A window's side of the bridge, called on the window's UI thread.
class AccessibleSource {
public:
    virtual ~AccessibleSource() = default;
    // The window (its root: role, name, rect) and every control shown in it.
    virtual AccessibleNode DescribeWindow() = 0;
    // Performs the node's default action soon, as a person's press would; false when the
    // node is gone or has none.
    virtual bool DoAccessibleAction(AccessibleKey key) = 0;
    // Gives the node the keyboard focus; false when it cannot take it.
    virtual bool FocusAccessible(AccessibleKey key) = 0;
    // What a person can change, changed soon as a person's drag, typing or click would: false
    // when the node is gone or refuses now (disabled, read only, no value or text, a choice
    // that cannot be let go). A text edit applies to the entry's text as it is when it runs.
    virtual bool SetAccessibleValue(AccessibleKey, double) { return false; }
    virtual bool SetAccessibleText(AccessibleKey, std::wstring) { return false; }
    virtual bool InsertAccessibleText(AccessibleKey, int, std::wstring) { return false; }
    virtual bool DeleteAccessibleText(AccessibleKey, int, int) { return false; }
    // The item (key.item) chosen, or let go.
    virtual bool SelectAccessible(AccessibleKey, bool) { return false; }
};

// `text` with `inserted` at character `position` (clamped to the text).
std::wstring InsertedText(const std::wstring& text, int position, const std::wstring& inserted);
// `text` without its characters [start, end); an end below 0 or past the text is its end.
std::wstring DeletedText(const std::wstring& text, int start, int end);

// Helpers for tests and the back ends.
const AccessibleNode* FindAccessible(const AccessibleNode& root, AccessibleKey key);
const wchar_t* AccessibleRoleName(AccessibleRole role);

}  // namespace Quorl
