/*
 * Maps list navigation keys to a target row and recognises the keys that open a row's menu. Both
 * functions depend only on their arguments. TextListBox passes its current row and row count to
 * ListKeyRow from its key handler.
 */
#include "quorl/controls/list/ListKeys.h"

#include <algorithm>

#include "quorl/core/ControlNotify.h"
#include "quorl/platform/VirtualKeys.h"

namespace Quorl {

std::optional<int> ListKeyRow(UINT key, UINT modifier, int current, int count) {
    if (modifier != 0 || count <= 0) {
        return std::nullopt;
    }
    int row = current;
    switch (static_cast<int>(key)) {
        case VK_UP:
            row = row < 0 ? count - 1 : row - 1;
            break;
        case VK_DOWN:
            row = row + 1;
            break;
        case VK_HOME:
            row = 0;
            break;
        case VK_END:
            row = count - 1;
            break;
        default:
            return std::nullopt;
    }
    // The clamp keeps Down on the last row there, and Down from none (-1) lands on row 0.
    return std::clamp(row, 0, count - 1);
}

bool OpensRowMenu(UINT key, UINT modifier) {
    constexpr int kF10 = VK_F1 + 9;
    return (modifier == 0 && key == static_cast<UINT>(VK_APPS)) ||
           (modifier == KEYMOD_SHIFT && key == static_cast<UINT>(kF10));
}

}  // namespace Quorl
