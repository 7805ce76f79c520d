#pragma once

#include <string>

#include "quorl/core/Accessible.h"

namespace Quorl {

// A node of a window that describes itself without controls (a tip, a splash): enabled and
// showing.
inline AccessibleNode MakeAccessibleNode(AccessibleKey key, AccessibleRole role, std::wstring name,
                                         CRect rect) {
    AccessibleNode node;
    node.key = key;
    node.info.role = role;
    node.info.name = std::move(name);
    node.info.rect = rect;
    node.info.states = kAccessibleEnabled | kAccessibleShowing;
    return node;
}

}  // namespace Quorl
