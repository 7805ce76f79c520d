#pragma once

#include <algorithm>
#include <mutex>
#include <type_traits>
#include <vector>

namespace Quorl {

class MControl;

// The members of a child list, copied under its lock. A walk that calls into the children
// works on the copy with the lock released: a call may ask for a repaint (which takes the
// window's list locks), run a nested message loop or change the list, and a held list lock
// would then be ordered against the walks that take the same locks the other way round.
inline std::vector<MControl*> SnapshotChildren(std::recursive_mutex& lock,
                                               const std::vector<MControl*>& list) {
    std::lock_guard guard(lock);
    return list;
}

// Whether child is still a member: a call earlier in a walk may have removed (and deleted) it.
inline bool IsStillChild(std::recursive_mutex& lock, const std::vector<MControl*>& list,
                         const MControl* child) {
    std::lock_guard guard(lock);
    return std::find(list.begin(), list.end(), child) != list.end();
}

// Calls f for each child of a snapshot that is still a member when its turn comes, in order,
// with the list's lock released. With an f that answers, the walk stops at the first true and
// returns that child; otherwise it returns null.
template <typename F>
MControl* EachChild(std::recursive_mutex& lock, const std::vector<MControl*>& list, F&& f) {
    for (MControl* child : SnapshotChildren(lock, list)) {
        if (!child || !IsStillChild(lock, list, child)) {
            continue;
        }
        if constexpr (std::is_void_v<std::invoke_result_t<F&, MControl*>>) {
            f(child);
        } else if (f(child)) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace Quorl
