#include "quorl/paint/KeyPopups.h"

#include <mutex>
#include <vector>

#include "quorl/platform/Platform.h"

namespace Quorl::KeyPopups {

namespace {

struct Entry {
    HWND owner;
    HWND popup;
    Handler handler;
};

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

// The newest shown pop-up's handler over owner; empty when none.
Handler Current(HWND owner) {
    std::vector<Entry> entries;
    {
        std::lock_guard guard(Lock());
        entries = Entries();
    }
    // The platform is asked outside the lock.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->owner == owner && Platform::Current().IsWindowVisible(it->popup)) {
            return it->handler;
        }
    }
    return {};
}

}  // namespace

void Open(HWND owner, HWND popup, Handler handler) {
    Close(popup);
    std::lock_guard guard(Lock());
    Entries().push_back({owner, popup, std::move(handler)});
}

void Close(HWND popup) {
    std::lock_guard guard(Lock());
    std::erase_if(Entries(), [popup](const Entry& e) { return e.popup == popup; });
}

bool IsOpen(HWND owner) {
    return static_cast<bool>(Current(owner));
}

bool Offer(HWND owner, UINT key, UINT modifier) {
    // Called outside the lock: choosing an item may close this pop-up or open another.
    const Handler handler = Current(owner);
    return handler && handler(key, modifier);
}

}  // namespace Quorl::KeyPopups
