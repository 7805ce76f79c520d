#pragma once

#include <functional>

namespace Quorl {

class MControl;

// The controls a grouped button shares its group with: the other children of its parent
// control, or the window's top-level controls when the parent is the dialog. Visits each
// sibling (never the control itself) under the list's lock.
void ForEachSibling(MControl& control, const std::function<void(MControl&)>& visit);

}  // namespace Quorl
