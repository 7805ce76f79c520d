#include "quorl/core/Accessible.h"

namespace Quorl {

const AccessibleNode* FindAccessible(const AccessibleNode& root, AccessibleKey key) {
    if (root.key == key) {
        return &root;
    }
    for (const AccessibleNode& child : root.children) {
        if (const AccessibleNode* found = FindAccessible(child, key)) {
            return found;
        }
    }
    return nullptr;
}

const wchar_t* AccessibleRoleName(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::None: return L"none";
        case AccessibleRole::PushButton: return L"push button";
        case AccessibleRole::ToggleButton: return L"toggle button";
        case AccessibleRole::CheckBox: return L"check box";
        case AccessibleRole::RadioButton: return L"radio button";
        case AccessibleRole::Switch: return L"switch";
        case AccessibleRole::ComboBox: return L"combo box";
        case AccessibleRole::List: return L"list";
        case AccessibleRole::ListItem: return L"list item";
        case AccessibleRole::Slider: return L"slider";
        case AccessibleRole::SpinButton: return L"spin button";
        case AccessibleRole::TextEntry: return L"text";
        case AccessibleRole::Label: return L"label";
        case AccessibleRole::PageTabList: return L"page tab list";
        case AccessibleRole::PageTab: return L"page tab";
        case AccessibleRole::Image: return L"image";
        case AccessibleRole::Panel: return L"panel";
        case AccessibleRole::Frame: return L"frame";
        case AccessibleRole::Window: return L"window";
        case AccessibleRole::Dialog: return L"dialog";
        case AccessibleRole::Alert: return L"alert";
        case AccessibleRole::Menu: return L"menu";
        case AccessibleRole::MenuItem: return L"menu item";
    }
    return L"none";
}

}  // namespace Quorl
