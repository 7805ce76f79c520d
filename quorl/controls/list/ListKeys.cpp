#include "quorl/controls/list/ListKeys.h"

#include <algorithm>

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
    return std::clamp(row, 0, count - 1);
}

}  // namespace Quorl
