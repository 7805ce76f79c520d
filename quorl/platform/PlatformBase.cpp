/*
 * Implements the platform-neutral half of Platform on which the back ends build. It keeps a
 * registry of windows keyed by handle, one message queue per UI thread holding sent and posted
 * messages, timers and a quit flag, and a table of held keys. Back ends feed native events in
 * through the Deliver* methods, which turn them into posted messages, and they supply the native
 * hooks this code calls (DestroyNative, PollNative, OnInvalidated, PaintWindow,
 * BeginNativeMoveDrag and others). NextMessage is the one place GetMessage and PeekMessage take
 * work from. registryMutex_ guards the registry, each Queue's mutex guards its lists, and each
 * Window's mutex guards its rect, title and show state.
 */
#include "quorl/platform/PlatformBase.h"

#include <algorithm>

#include "quorl/platform/VirtualKeys.h"

namespace Quorl {

// A message SendMessage hands to another thread's queue. Both threads hold it by shared_ptr; the
// owning thread fills result, sets finished under mutex and signals done, while the sender waits
// on done.
struct PlatformBase::Queue::Sent {
    MSG msg;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    LRESULT result = 0;
};

namespace {

// SetTimer raises any shorter period to this, so asking for 3 ms gives a tick every 10 ms.
constexpr UINT kMinimumTimer = 10;
// The pointer may wander this far from where it came to rest and still count as resting.
constexpr int kHoverSlack = 2;

// Steady-clock milliseconds cut to 32 bits, so the stamp wraps after about 49.7 days; only
// differences between stamps mean anything.
DWORD NowMs() {
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count());
}

// Bounding box, so the gap between the rects is covered too: (0,0,10,10) and (20,5,30,15) give
// (0,0,30,15). An empty side adds nothing, so the first area merged into an empty invalid rect
// becomes the whole invalid rect.
CRect Union(const CRect& a, const CRect& b) {
    if (a.IsRectEmpty()) {
        return b;
    }
    if (b.IsRectEmpty()) {
        return a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Overlap, or an empty CRect when there is none: (0,0,100,50) and (80,40,200,200) give
// (80,40,100,50).
CRect Intersection(const CRect& a, const CRect& b) {
    CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    return r.IsRectEmpty() ? CRect() : r;
}

// DeliverKey reports the generic modifier code in wParam, so a left or right Shift, Ctrl or Alt
// maps to VK_SHIFT, VK_CONTROL or VK_MENU; every other code passes through unchanged.
int GenericKey(int vk) {
    switch (vk) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU:
            return VK_MENU;
        default:
            return vk;
    }
}

}  // namespace

PlatformBase::PlatformBase() = default;
PlatformBase::~PlatformBase() = default;

// The first call on a thread creates that thread's queue and records its id. DispatchMessage,
// SendMessage and WindowsOfThisThread compare against that id to tell which thread owns a window.
std::shared_ptr<PlatformBase::Queue> PlatformBase::QueueOfThisThread() {
    std::lock_guard lock(registryMutex_);
    auto& queue = queues_[std::this_thread::get_id()];
    if (!queue) {
        queue = std::make_shared<Queue>();
        queue->thread = std::this_thread::get_id();
    }
    return queue;
}

// Binds the new window to the calling thread's queue, which makes that thread its owner. The
// WM_SIZE is posted rather than sent, so it is handled once the thread's message loop runs.
HWND PlatformBase::AddWindow(std::shared_ptr<Window> window, const WindowDesc& desc,
                             WindowProc* proc) {
    auto queue = QueueOfThisThread();
    // A second reference, because window itself is moved into the registry.
    auto added = window;
    HWND hwnd = RegisterWindow(std::move(window), desc, proc, queue);
    // The first size, as every later change of it: a window lays itself out on WM_SIZE.
    Post(*added, WM_SIZE, SIZE_RESTORED, MAKELPARAM(desc.rect.Width(), desc.rect.Height()));
    return hwnd;
}

// Sends WM_NCCREATE and then WM_CREATE straight to the proc, bypassing the queue, and only then
// shows the window if desc.visible asks for it. A null proc skips the messages but the window is
// still shown.
void PlatformBase::AnnounceCreated(HWND hwnd, const WindowDesc& desc, WindowProc* proc) {
    if (proc) {
        proc->HandleMessage(hwnd, WM_NCCREATE, 0, 0);
        proc->HandleMessage(hwnd, WM_CREATE, 0, 0);
    }
    if (desc.visible) {
        ShowWindow(hwnd, SW_SHOW);
    }
}

// Handles are counter values that grow by 4 each time and are never handed out again here. A late
// PostMessage to a destroyed window therefore finds nothing and returns FALSE instead of reaching
// a newer window.
HWND PlatformBase::RegisterWindow(std::shared_ptr<Window> window, const WindowDesc& desc,
                                  WindowProc* proc, std::shared_ptr<Queue> queue) {
    std::lock_guard lock(registryMutex_);
    HWND hwnd = reinterpret_cast<HWND>(nextHandle_);
    nextHandle_ += 4;
    window->hwnd = hwnd;
    window->proc = proc;
    window->queue = queue;
    window->kind = desc.kind;
    window->owner = desc.owner;
    window->layered = desc.layered;
    {
        // These fields are read under the window's own lock alone (GetWindowRect, GetWindowText),
        // so they are written under it too.
        std::lock_guard windowLock(window->mutex);
        window->rect = desc.rect;
        window->title = desc.title;
    }
    windows_[hwnd] = std::move(window);
    return hwnd;
}

// The shared_ptr keeps the Window alive for the caller even if DestroyWindow removes it from the
// registry in the meantime. A null handle returns null without taking the lock.
std::shared_ptr<PlatformBase::Window> PlatformBase::Find(HWND hwnd) const {
    if (!hwnd) {
        return nullptr;
    }
    std::lock_guard lock(registryMutex_);
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second;
}

// A snapshot of the calling thread's windows. Handles only grow, so sorting by handle puts them in
// creation order, and paint synthesis picks the oldest invalid window first.
std::vector<std::shared_ptr<PlatformBase::Window>> PlatformBase::WindowsOfThisThread() const {
    std::vector<std::shared_ptr<Window>> result;
    std::lock_guard lock(registryMutex_);
    for (const auto& [hwnd, window] : windows_) {
        if (window->queue->thread == std::this_thread::get_id()) {
            result.push_back(window);
        }
    }
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        return reinterpret_cast<std::uintptr_t>(a->hwnd) <
               reinterpret_cast<std::uintptr_t>(b->hwnd);
    });
    return result;
}

// The destroying flag makes a nested call for the same window return FALSE, as from a WM_DESTROY
// handler or from an owner's recursion. Teardown runs in order: end a move drag, destroy owned
// windows, send WM_DESTROY and WM_NCDESTROY while the window is still registered, release the
// native side, drop its timers, unregister it, then clear capture, activation and focus.
BOOL PlatformBase::DestroyWindow(HWND hwnd) {
    auto window = Find(hwnd);
    if (!window || window->destroying) {
        return FALSE;
    }
    window->destroying = true;
    if (moveDrag_.hwnd == hwnd) {
        moveDrag_ = {};
    }
    // Owned windows go first, as their owner's lifetime bounds theirs.
    std::vector<HWND> owned;
    {
        // Owned handles are collected under the lock and destroyed after it is released, because
        // each nested DestroyWindow takes registryMutex_ again and a std::mutex cannot be locked
        // twice by one thread.
        std::lock_guard lock(registryMutex_);
        for (const auto& [h, w] : windows_) {
            if (w->owner == hwnd) {
                owned.push_back(h);
            }
        }
    }
    for (HWND h : owned) {
        DestroyWindow(h);
    }
    if (window->proc) {
        window->proc->HandleMessage(hwnd, WM_DESTROY, 0, 0);
        window->proc->HandleMessage(hwnd, WM_NCDESTROY, 0, 0);
    }
    DestroyNative(*window);
    {
        // This also drops the window's hover timer, which is stored in the same list.
        std::lock_guard lock(window->queue->mutex);
        auto& timers = window->queue->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [hwnd](const Queue::Timer& t) { return t.hwnd == hwnd; }),
                     timers.end());
    }
    {
        std::lock_guard lock(registryMutex_);
        windows_.erase(hwnd);
    }
    // Anyone still holding this Window after the registry lost it gets 0 from DispatchMessage,
    // because the proc is gone.
    window->proc = nullptr;
    if (capture_ == hwnd) {
        capture_ = nullptr;
    }
    if (active_ == hwnd) {
        active_ = nullptr;
    }
    if (focus_ == hwnd) {
        focus_ = nullptr;
    }
    return TRUE;
}

BOOL PlatformBase::IsWindow(HWND hwnd) const {
    return Find(hwnd) != nullptr;
}

BOOL PlatformBase::IsWindowVisible(HWND hwnd) const {
    auto window = Find(hwnd);
    if (!window) {
        return FALSE;
    }
    std::lock_guard lock(window->mutex);
    return window->visible;
}

BOOL PlatformBase::IsIconic(HWND hwnd) const {
    auto window = Find(hwnd);
    if (!window) {
        return FALSE;
    }
    std::lock_guard lock(window->mutex);
    return window->iconic;
}

BOOL PlatformBase::IsZoomed(HWND hwnd) const {
    auto window = Find(hwnd);
    if (!window) {
        return FALSE;
    }
    std::lock_guard lock(window->mutex);
    return window->zoomed;
}

HWND PlatformBase::GetOwner(HWND hwnd) const {
    auto window = Find(hwnd);
    return window ? window->owner : nullptr;
}

BOOL PlatformBase::GetWindowRect(HWND hwnd, CRect& rect) const {
    auto window = Find(hwnd);
    if (!window) {
        return FALSE;
    }
    std::lock_guard lock(window->mutex);
    rect = window->rect;
    return TRUE;
}

// The whole window is client area, so a window at (100,50,900,650) has the client rect
// (0,0,800,600).
BOOL PlatformBase::GetClientRect(HWND hwnd, CRect& rect) const {
    auto window = Find(hwnd);
    if (!window) {
        return FALSE;
    }
    std::lock_guard lock(window->mutex);
    rect = CRect(0, 0, window->rect.Width(), window->rect.Height());
    return TRUE;
}

// Client point plus the window origin: (10,20) in a window at (100,50) becomes (110,70) on screen.
BOOL PlatformBase::ClientToScreen(HWND hwnd, POINT& pt) const {
    CRect rect;
    if (!GetWindowRect(hwnd, rect)) {
        return FALSE;
    }
    pt.x += rect.left;
    pt.y += rect.top;
    return TRUE;
}

BOOL PlatformBase::ScreenToClient(HWND hwnd, POINT& pt) const {
    CRect rect;
    if (!GetWindowRect(hwnd, rect)) {
        return FALSE;
    }
    pt.x -= rect.left;
    pt.y -= rect.top;
    return TRUE;
}

HWND PlatformBase::GetActiveWindow() const {
    return active_;
}

// Returns TRUE when the window was disabled before. WM_ENABLE is posted only when the state really
// flips: a window that was enabled (wasDisabled false) and is now given FALSE posts
// WM_ENABLE(FALSE) and returns FALSE.
BOOL PlatformBase::EnableWindow(HWND hwnd, BOOL enable) {
    auto window = Find(hwnd);
    if (!window) {
        return FALSE;
    }
    bool wasDisabled;
    {
        std::lock_guard lock(window->mutex);
        wasDisabled = !window->enabled;
        window->enabled = enable != FALSE;
    }
    if (wasDisabled == (enable != FALSE)) {
        PostMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL PlatformBase::IsWindowEnabled(HWND hwnd) const {
    auto window = Find(hwnd);
    if (!window) {
        return FALSE;
    }
    std::lock_guard lock(window->mutex);
    return window->enabled;
}

std::wstring PlatformBase::GetWindowText(HWND hwnd) const {
    auto window = Find(hwnd);
    if (!window) {
        return {};
    }
    std::lock_guard lock(window->mutex);
    return window->title;
}

HWND PlatformBase::GetCapture() const {
    return capture_;
}

HWND PlatformBase::GetFocus() const {
    return focus_;
}

// Only the hover and leave bits are used. A cancel clears them and drops the hover timer. When the
// pointer is outside, nothing is armed and a requested leave is posted right away. Otherwise the
// bits are added, a hoverMs of 0 means MOUSE_HOVER_TIME, and hovering is measured from the
// pointer's current place.
BOOL PlatformBase::TrackMouseEvent(HWND hwnd, DWORD flags, UINT hoverMs) {
    auto window = Find(hwnd);
    if (!window) {
        return FALSE;
    }
    DWORD kinds = flags & (TME_HOVER | TME_LEAVE);
    if (flags & TME_CANCEL) {
        window->trackFlags &= ~kinds;
        if (kinds & TME_HOVER) {
            std::lock_guard lock(window->queue->mutex);
            auto& timers = window->queue->timers;
            timers.erase(
                std::remove_if(timers.begin(), timers.end(),
                               [hwnd](const Queue::Timer& t) { return t.hwnd == hwnd && t.hover; }),
                timers.end());
        }
        return TRUE;
    }
    if (!window->pointerInside) {
        // Armed outside the window: the leave is already due.
        if (kinds & TME_LEAVE) {
            Post(*window, WM_MOUSELEAVE, 0, 0);
        }
        return TRUE;
    }
    window->trackFlags |= kinds;
    window->hoverMs = hoverMs == 0 ? MOUSE_HOVER_TIME : hoverMs;
    if (kinds & TME_HOVER) {
        ArmHover(*window, window->pointer);
    }
    return TRUE;
}

// Each window has at most one hover timer: an existing one is pushed back instead of a second
// being added. It is marked hover with id 0, and SetTimer and KillTimer skip hover entries, so a
// program timer with id 0 does not clash with it. The anchor is the point DeliverMouse measures
// the slack from.
void PlatformBase::ArmHover(Window& window, POINT client) {
    window.hoverAnchor = client;
    Queue& queue = *window.queue;
    std::lock_guard lock(queue.mutex);
    auto due = Clock::now() + std::chrono::milliseconds(window.hoverMs);
    for (auto& timer : queue.timers) {
        if (timer.hwnd == window.hwnd && timer.hover) {
            timer.due = due;
            return;
        }
    }
    queue.timers.push_back({window.hwnd, 0, window.hoverMs, due, true});
}

// The area is clipped to the client rect, and an area that clips to nothing returns TRUE without
// changing anything. Invalid areas merge into one bounding rect, and the queue is flagged so
// NextMessage runs OnInvalidated. The erase flag is not used here.
BOOL PlatformBase::InvalidateRect(HWND hwnd, const CRect* rect, BOOL) {
    auto window = Find(hwnd);
    if (!window) {
        return FALSE;
    }
    {
        std::lock_guard lock(window->mutex);
        CRect client(0, 0, window->rect.Width(), window->rect.Height());
        CRect area = rect ? Intersection(*rect, client) : client;
        if (area.IsRectEmpty()) {
            return TRUE;
        }
        window->invalid = Union(window->invalid, area);
    }
    Queue& queue = *window->queue;
    {
        std::lock_guard lock(queue.mutex);
        queue.invalidations = true;
    }
    Wake(queue);
    return TRUE;
}

// Codes outside 1..255 are ignored.
void PlatformBase::SetKeyState(int vk, bool down) {
    if (vk > 0 && vk < 256) {
        keys_[vk].store(down, std::memory_order_relaxed);
    }
}

// A generic modifier counts as held when either side or the generic code itself is down, so with
// only right Shift down IsKeyHeld(VK_SHIFT) is true.
bool PlatformBase::TableKeyHeld(int vk) const {
    auto held = [this](int key) { return keys_[key].load(std::memory_order_relaxed); };
    switch (vk) {
        case VK_SHIFT:
            return held(VK_LSHIFT) || held(VK_RSHIFT) || held(VK_SHIFT);
        case VK_CONTROL:
            return held(VK_LCONTROL) || held(VK_RCONTROL) || held(VK_CONTROL);
        case VK_MENU:
            return held(VK_LMENU) || held(VK_RMENU) || held(VK_MENU);
        default:
            return vk > 0 && vk < 256 && held(vk);
    }
}

BOOL PlatformBase::IsKeyHeld(int vk) const {
    return TableKeyHeld(vk);
}

// DeliverActivation calls this on deactivation, so keys that were down when the window lost
// activation do not stay held in the table.
void PlatformBase::ForgetHeldKeys() {
    for (auto& key : keys_) {
        key.store(false, std::memory_order_relaxed);
    }
}

// ---- messages ----

void PlatformBase::PostTo(Queue& queue, const MSG& msg) {
    {
        std::lock_guard lock(queue.mutex);
        queue.posted.push_back(msg);
    }
    Wake(queue);
}

// The path for input from the back end. The caller already holds the Window, so there is no
// lookup. It stamps the time and the last known pointer, turned from client to screen coordinates:
// (5,5) in a window at (100,200) gives pt (105,205).
void PlatformBase::Post(Window& window, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = window.hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = NowMs();
    // The place last known: every message carries it, so it asks no round trip of the display.
    m.pt = window.pointer;
    {
        std::lock_guard lock(window.mutex);
        m.pt.x += window.rect.left;
        m.pt.y += window.rect.top;
    }
    PostTo(*window.queue, m);
}

// Unlike Post, this leaves pt at its default. A message with a null window goes to the caller's
// queue, but DispatchMessage returns 0 for it, so the loop must handle it itself.
BOOL PlatformBase::PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = NowMs();
    if (!hwnd) {
        PostTo(*QueueOfThisThread(), m);
        return TRUE;
    }
    auto window = Find(hwnd);
    if (!window) {
        return FALSE;
    }
    PostTo(*window->queue, m);
    return TRUE;
}

// How many sends wait for the window's thread and have not been served yet; 0 for an unknown
// window.
std::size_t PlatformBase::SentWaiting(HWND hwnd) const {
    auto window = Find(hwnd);
    if (!window) {
        return 0;
    }
    std::lock_guard lock(window->queue->mutex);
    return window->queue->sent.size();
}

// On the owning thread this dispatches directly and returns the proc's result. Otherwise the
// message is queued as a Sent on the window's thread, and the caller waits in 20 ms slices,
// serving sends made to its own thread between slices. It gives up with 0 once the window is gone
// and no result has come.
LRESULT PlatformBase::SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto window = Find(hwnd);
    if (!window) {
        return 0;
    }
    if (window->queue->thread == std::this_thread::get_id()) {
        MSG m;
        m.hwnd = hwnd;
        m.message = msg;
        m.wParam = wParam;
        m.lParam = lParam;
        return DispatchMessage(m);
    }
    auto sent = std::make_shared<Queue::Sent>();
    sent->msg.hwnd = hwnd;
    sent->msg.message = msg;
    sent->msg.wParam = wParam;
    sent->msg.lParam = lParam;
    sent->msg.time = NowMs();
    Queue& target = *window->queue;
    {
        std::lock_guard lock(target.mutex);
        target.sent.push_back(sent);
    }
    Wake(target);
    // Drops this thread's reference so the wait does not keep the Window alive.
    window.reset();
    // Messages sent to this thread meanwhile are served, so two threads sending to each
    // other do not wait for ever.
    auto own = QueueOfThisThread();
    std::unique_lock lock(sent->mutex);
    while (!sent->finished) {
        sent->done.wait_for(lock, std::chrono::milliseconds(20));
        if (sent->finished) {
            break;
        }
        // sent->mutex is released while this thread serves its own sends and checks IsWindow, so
        // the target thread can store the result meanwhile.
        lock.unlock();
        {
            std::unique_lock ownLock(own->mutex);
            RunSentMessages(*own, ownLock);
        }
        bool alive = IsWindow(hwnd);
        lock.lock();
        // finished is checked again after relocking, so a result that arrived just as the window
        // died is still returned.
        if (!alive && !sent->finished) {
            return 0;
        }
    }
    return sent->result;
}

// The caller must hold queue.mutex through lock, and it is held again on return. It is released
// around each dispatch, so handlers can post or send to this same queue. Sends are served oldest
// first.
void PlatformBase::RunSentMessages(Queue& queue, std::unique_lock<std::mutex>& lock) {
    while (!queue.sent.empty()) {
        auto sent = queue.sent.front();
        queue.sent.pop_front();
        lock.unlock();
        LRESULT result = DispatchMessage(sent->msg);
        {
            std::lock_guard sentLock(sent->mutex);
            sent->result = result;
            sent->finished = true;
        }
        sent->done.notify_all();
        lock.lock();
    }
}

// Takes work in a fixed order of priority: sent messages, invalidations, posted messages (every
// 16th one after a native poll), quit, a synthesised WM_PAINT, due timers, and then a wait. Every
// branch that drops the lock restarts from the top, because the queue may have changed meanwhile.
bool PlatformBase::NextMessage(MSG& msg, bool wait, bool remove) {
    auto queuePtr = QueueOfThisThread();
    Queue& queue = *queuePtr;
    std::unique_lock lock(queue.mutex);
    for (;;) {
        RunSentMessages(queue, lock);
        if (queue.invalidations) {
            queue.invalidations = false;
            lock.unlock();
            for (auto& window : WindowsOfThisThread()) {
                OnInvalidated(*window);
            }
            lock.lock();
            continue;
        }
        // While posted messages keep coming, the 16th removal in a row first runs PollNative, so
        // native events are not starved. The counter increments before the test, so calls 1 to 15
        // serve, call 16 polls and resets it, and the retry then serves. Waiting resets it too.
        if (!queue.posted.empty() && remove && ++queue.servedWithoutPoll >= 16) {
            queue.servedWithoutPoll = 0;
            lock.unlock();
            PollNative(queue);
            lock.lock();
            continue;
        }
        // A peek without remove leaves the message at the front, and the next call sees it again.
        if (!queue.posted.empty()) {
            msg = queue.posted.front();
            if (remove) {
                queue.posted.pop_front();
            }
            return true;
        }
        // The quit is reported only once no posted message is left, and only a removing call
        // clears the flag.
        if (queue.quitPending) {
            msg = MSG();
            msg.message = WM_QUIT;
            msg.wParam = static_cast<WPARAM>(queue.quitCode);
            msg.time = NowMs();
            if (remove) {
                queue.quitPending = false;
            }
            return true;
        }
        // A WM_PAINT is made up only when nothing is posted and no quit is pending. It goes to the
        // first visible, non-layered window with an invalid area, and its lParam stays 0 so
        // DispatchMessage routes it to PaintWindow.
        if (SynthesisesPaint()) {
            lock.unlock();
            HWND toPaint = nullptr;
            for (auto& window : WindowsOfThisThread()) {
                std::lock_guard windowLock(window->mutex);
                if (!window->invalid.IsRectEmpty() && window->visible && !window->layered) {
                    toPaint = window->hwnd;
                    break;
                }
            }
            lock.lock();
            if (toPaint) {
                msg = MSG();
                msg.hwnd = toPaint;
                msg.message = WM_PAINT;
                msg.time = NowMs();
                return true;
            }
        }
        auto now = Clock::now();
        std::optional<Clock::time_point> nextDue;
        // Timers are scanned in list order and the first due one wins. nextDue collects the
        // earliest deadline for the wait below.
        for (std::size_t i = 0; i < queue.timers.size(); ++i) {
            auto& timer = queue.timers[i];
            if (timer.due <= now) {
                msg = MSG();
                msg.hwnd = timer.hwnd;
                msg.time = NowMs();
                if (timer.hover) {
                    msg.message = WM_MOUSEHOVER;
                    auto window = Find(timer.hwnd);
                    POINT pt = window ? window->pointer : POINT{};
                    msg.lParam = MAKELPARAM(pt.x, pt.y);
                    // A hover fires once per arming: the removing call erases its timer and clears
                    // TME_HOVER, so TrackMouseEvent must be called again for the next hover.
                    if (remove) {
                        if (window) {
                            window->trackFlags &= ~TME_HOVER;
                        }
                        queue.timers.erase(queue.timers.begin() + static_cast<std::ptrdiff_t>(i));
                    }
                } else {
                    msg.message = WM_TIMER;
                    msg.wParam = timer.id;
                    // A peek without remove leaves due unchanged, so the same timer is reported
                    // again.
                    if (remove) {
                        // Late ticks are not made up for: one WM_TIMER, then a full period.
                        timer.due = now + std::chrono::milliseconds(timer.elapse);
                    }
                }
                return true;
            }
            if (!nextDue || timer.due < *nextDue) {
                nextDue = timer.due;
            }
        }
        // A non-waiting call leaves msg unchanged when nothing is ready.
        if (!wait) {
            return false;
        }
        queue.servedWithoutPoll = 0;
        // Sleeps until the earliest timer is due, or with no timers until work arrives, then
        // rescans.
        WaitForWork(queue, lock, nextDue);
    }
}

// The predicate is true when sent, posted, quit or invalidation work is pending. Timers are not in
// it, so a due timer is found only when the deadline passes and NextMessage scans again.
void PlatformBase::WaitForWork(Queue& queue, std::unique_lock<std::mutex>& lock,
                               std::optional<Clock::time_point> deadline) {
    auto idle = [&queue] {
        return !queue.sent.empty() || !queue.posted.empty() || queue.quitPending ||
               queue.invalidations;
    };
    if (deadline) {
        queue.wakeup.wait_until(lock, *deadline, idle);
    } else {
        queue.wakeup.wait(lock, idle);
    }
}

void PlatformBase::Wake(Queue& queue) {
    // Taking the lock orders the notification after a waiter's check.
    { std::lock_guard lock(queue.mutex); }
    queue.wakeup.notify_all();
}

// Waits until a message exists, so msg is always filled. The result is FALSE only for WM_QUIT.
BOOL PlatformBase::GetMessage(MSG& msg) {
    NextMessage(msg, true, true);
    return msg.message == WM_QUIT ? FALSE : TRUE;
}

// Never blocks; FALSE when nothing is ready.
BOOL PlatformBase::PeekMessage(MSG& msg, bool remove) {
    return NextMessage(msg, false, remove) ? TRUE : FALSE;
}

// Returns 0 without calling the proc for an unknown or destroyed window and for any caller other
// than the owning thread, so a handler runs only on its window's thread. Only a WM_PAINT with
// lParam 0 goes to PaintWindow; one with a PaintContext reaches the proc unchanged.
LRESULT PlatformBase::DispatchMessage(const MSG& msg) {
    auto window = Find(msg.hwnd);
    if (!window || !window->proc || window->queue->thread != std::this_thread::get_id()) {
        return 0;
    }
    if (msg.message == WM_PAINT && msg.lParam == 0) {
        PaintWindow(*window);
        return 0;
    }
    return window->proc->HandleMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// A flag, not a queued message, so a second call only replaces the exit code.
void PlatformBase::PostQuitMessage(int exitCode) {
    auto queue = QueueOfThisThread();
    {
        std::lock_guard lock(queue->mutex);
        queue->quitPending = true;
        queue->quitCode = exitCode;
    }
    Wake(*queue);
}

// WM_SYSCOMMAND is matched on wParam with its low four bits masked, so 0xF062 counts as SC_CLOSE.
// SC_CLOSE is sent on as WM_CLOSE, which the proc may handle to refuse the close; reaching here,
// WM_CLOSE destroys the window. A WM_ERASEBKGND returns 1, as though the background was erased.
LRESULT PlatformBase::DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    SendMessage(hwnd, WM_CLOSE, 0, 0);
                    break;
                case SC_MINIMIZE:
                    ShowWindow(hwnd, SW_MINIMIZE);
                    break;
                case SC_MAXIMIZE:
                    ShowWindow(hwnd, SW_MAXIMIZE);
                    break;
                case SC_RESTORE:
                    ShowWindow(hwnd, SW_RESTORE);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_NCLBUTTONDOWN:
            if (wParam == 2 /* HTCAPTION */) {
                BeginMoveDrag(hwnd);
            }
            return 0;
        case WM_ERASEBKGND:
            return 1;
        default:
            return 0;
    }
}

// A disabled window does not move. Windows other than pop-ups are handed to the desktop. A pop-up
// captures the mouse and records where it was grabbed: cursor (300,200) over a window at (250,180)
// gives grab (50,20).
BOOL PlatformBase::BeginMoveDrag(HWND hwnd) {
    auto window = Find(hwnd);
    if (!window || !IsWindowEnabled(hwnd)) {
        return FALSE;
    }
    if (window->kind != WindowKind::Popup) {
        return BeginNativeMoveDrag(*window) ? TRUE : FALSE;
    }
    // The desktop leaves pop-ups alone: they follow the pointer here, until the release.
    POINT cursor;
    CRect rect;
    if (!GetCursorPos(cursor) || !GetWindowRect(hwnd, rect)) {
        return FALSE;
    }
    SetCapture(hwnd);
    moveDrag_ = {hwnd, POINT{cursor.x - rect.left, cursor.y - rect.top}};
    return TRUE;
}

// DeliverMouse calls this first; true means the message was used up. While the captured left
// button moves, the window follows: cursor (400,260) with grab (50,20) puts it at (350,240) with
// its size kept and no repaint. Any other message ends the drag and releases the capture; only
// WM_LBUTTONUP is swallowed, and the rest go on to normal delivery.
bool PlatformBase::FollowMoveDrag(UINT msg, WPARAM keys) {
    if (!moveDrag_.hwnd) {
        return false;
    }
    const HWND moving = moveDrag_.hwnd;
    CRect rect;
    POINT cursor;
    if (capture_ == moving && msg == WM_MOUSEMOVE && (keys & MK_LBUTTON) &&
        GetWindowRect(moving, rect) && GetCursorPos(cursor)) {
        const int left = cursor.x - moveDrag_.grab.x;
        const int top = cursor.y - moveDrag_.grab.y;
        MoveWindow(moving, CRect(left, top, left + rect.Width(), top + rect.Height()), FALSE);
        return true;
    }
    // The release (or a lost capture) ends the move; the release itself is the move's own.
    moveDrag_ = {};
    if (capture_ == moving) {
        ReleaseCapture();
    }
    return msg == WM_LBUTTONUP;
}

// Unknown windows are ignored; the back end learns of the change through OnAccessibleSource.
void PlatformBase::SetAccessibleSource(HWND hwnd, AccessibleSource* source) {
    if (auto w = Find(hwnd)) {
        w->accessible = source;
        OnAccessibleSource(*w);
    }
}

void PlatformBase::NotifyAccessibleFocus(HWND hwnd, AccessibleKey key) {
    if (auto w = Find(hwnd)) {
        OnAccessibleFocus(*w, key);
    }
}

// An existing program timer with the same window and id gets the new period and restarts from now;
// hover entries never match.
BOOL PlatformBase::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
    auto window = Find(hwnd);
    if (!window) {
        return FALSE;
    }
    UINT elapse = std::max(elapseMs, kMinimumTimer);
    Queue& queue = *window->queue;
    {
        std::lock_guard lock(queue.mutex);
        auto due = Clock::now() + std::chrono::milliseconds(elapse);
        auto it = std::find_if(queue.timers.begin(), queue.timers.end(), [&](const auto& t) {
            return t.hwnd == hwnd && t.id == id && !t.hover;
        });
        if (it != queue.timers.end()) {
            it->elapse = elapse;
            it->due = due;
        } else {
            queue.timers.push_back({hwnd, id, elapse, due, false});
        }
    }
    Wake(queue);
    return TRUE;
}

// FALSE when no such program timer exists.
BOOL PlatformBase::KillTimer(HWND hwnd, UINT_PTR id) {
    auto window = Find(hwnd);
    if (!window) {
        return FALSE;
    }
    Queue& queue = *window->queue;
    std::lock_guard lock(queue.mutex);
    auto it = std::find_if(queue.timers.begin(), queue.timers.end(),
                           [&](const auto& t) { return t.hwnd == hwnd && t.id == id && !t.hover; });
    if (it == queue.timers.end()) {
        return FALSE;
    }
    queue.timers.erase(it);
    return TRUE;
}

// ---- input ----

bool PlatformBase::IsMouseInput(UINT msg) const {
    // WM_MOUSEMOVE through WM_MOUSEWHEEL by number (moves, presses, releases and double clicks),
    // plus hover and leave.
    return (msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL) || msg == WM_MOUSEHOVER ||
           msg == WM_MOUSELEAVE;
}

// Takes a pointer event in client coordinates of the window under the pointer. While another
// window holds the capture, the point is moved into that window through screen coordinates:
// (10,10) in a window at (100,100) is (110,110) on screen, which becomes (60,30) in a capturing
// window at (50,80). Such a point may be negative, with pointerInside false. Input to a disabled
// target is dropped.
void PlatformBase::DeliverMouse(HWND hwnd, UINT msg, WPARAM keys, POINT client) {
    auto window = Find(hwnd);
    if (!window) {
        return;
    }
    if (FollowMoveDrag(msg, keys)) {
        return;
    }
    // While another window holds the capture, the input is its own.
    if (capture_ && capture_ != hwnd) {
        if (auto captured = Find(capture_)) {
            ClientToScreen(hwnd, client);
            ScreenToClient(capture_, client);
            window = captured;
        }
    }
    if (!IsWindowEnabled(window->hwnd)) {
        return;
    }
    CRect clientRect;
    GetClientRect(window->hwnd, clientRect);
    window->pointerInside = clientRect.PtInRect(client);
    window->pointer = client;
    // Hover is re-armed only when the pointer leaves the slack square around the anchor: from
    // (40,40), a move to (43,40) re-arms it and a move to (42,41) does not.
    if (msg == WM_MOUSEMOVE && (window->trackFlags & TME_HOVER)) {
        if (std::abs(client.x - window->hoverAnchor.x) > kHoverSlack ||
            std::abs(client.y - window->hoverAnchor.y) > kHoverSlack) {
            ArmHover(*window, client);
        }
    }
    Post(*window, msg, keys, MAKELPARAM(client.x, client.y));
}

// The capturing window gets the wheel, and the position stays in screen coordinates. The delta's
// low 16 bits go in the high word: -120 becomes 0xFF88, which GET_WHEEL_DELTA_WPARAM reads back as
// -120.
void PlatformBase::DeliverWheel(HWND hwnd, int delta, WPARAM keys, POINT screen) {
    auto window = Find(capture_ ? capture_ : hwnd);
    if (!window || !IsWindowEnabled(window->hwnd)) {
        return;
    }
    Post(*window, WM_MOUSEWHEEL, (keys & 0xFFFF) | (static_cast<WPARAM>(delta & 0xFFFF) << 16),
         MAKELPARAM(screen.x, screen.y));
}

// A leave is posted only when it was tracked. In that case all tracking is cleared and the hover
// timer cancelled (hoverMs is unused on cancel), so one arming yields at most one WM_MOUSELEAVE.
void PlatformBase::DeliverPointerLeave(HWND hwnd) {
    auto window = Find(hwnd);
    if (!window) {
        return;
    }
    window->pointerInside = false;
    if (window->trackFlags & TME_LEAVE) {
        window->trackFlags = 0;
        TrackMouseEvent(hwnd, TME_CANCEL | TME_HOVER, 0);
        Post(*window, WM_MOUSELEAVE, 0, 0);
    }
}

// A disabled window passes its keys to a visible, live pop-up it owns, following pop-ups of
// pop-ups for up to 8 levels. The result is null when no enabled window is found.
std::shared_ptr<PlatformBase::Window> PlatformBase::KeyboardWindowFor(HWND hwnd) const {
    auto window = Find(hwnd);
    // The desktop gives pop-ups no keyboard: while a modal one runs over its owner (disabled
    // meanwhile), the keys the owner is sent are the pop-up's.
    for (int depth = 0; window && !IsWindowEnabled(window->hwnd) && depth < 8; ++depth) {
        std::vector<std::shared_ptr<Window>> owned;
        {
            std::lock_guard lock(registryMutex_);
            for (const auto& [h, w] : windows_) {
                if (w->kind == WindowKind::Popup && w->owner == window->hwnd) {
                    owned.push_back(w);
                }
            }
        }
        // The window lock is never taken under the registry's.
        std::shared_ptr<Window> modal;
        for (const auto& w : owned) {
            std::lock_guard guard(w->mutex);
            if (w->visible && !w->destroying) {
                modal = w;
            }
        }
        window = modal;
    }
    return window && IsWindowEnabled(window->hwnd) ? window : nullptr;
}

// wasDown is read before the table is updated, so a press of a key already down gets the
// auto-repeat bit. Modifiers given by the back end override the table. In lParam the repeat count
// is 1, bits 16..23 hold the scan code, bit 29 is set for system keys other than Alt, and a
// release sets bits 30 and 31. A letter pressed with Alt held posts WM_SYSKEYDOWN and WM_SYSCHAR;
// with Ctrl held as well it posts WM_KEYDOWN and WM_CHAR.
void PlatformBase::DeliverKey(HWND hwnd, int vk, bool down, char32_t ch, int scanCode,
                              std::optional<HeldModifiers> held) {
    bool wasDown = TableKeyHeld(vk);
    SetKeyState(vk, down);
    auto window = KeyboardWindowFor(hwnd);
    if (!window) {
        return;
    }
    const HeldModifiers mods = held.value_or(
        HeldModifiers{TableKeyHeld(VK_SHIFT), TableKeyHeld(VK_CONTROL), TableKeyHeld(VK_MENU)});
    int generic = GenericKey(vk);
    // Keys pressed with Alt (and Alt itself) are system keys, unless Ctrl is held too.
    bool system = (mods.alt || generic == VK_MENU) && !mods.ctrl;
    if (!down && generic == VK_MENU) {
        system = !mods.ctrl;
    }
    LPARAM flags = 1 | (static_cast<LPARAM>(scanCode & 0xFF) << 16) | KeyFlagsOf(mods);
    if (system && generic != VK_MENU) {
        flags |= LPARAM(1) << 29;  // context code: Alt is down
    }
    if (down && wasDown) {
        flags |= LPARAM(1) << 30;  // auto-repeat
    }
    if (!down) {
        flags |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
    }
    UINT msg = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Post(*window, msg, static_cast<WPARAM>(generic), flags);
    if (down && ch != 0) {
        Post(*window, system ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(ch), flags);
    }
}

// WM_NCACTIVATE is posted before WM_ACTIVATE. active_ is cleared only when it named this window,
// and every deactivation forgets the held keys.
void PlatformBase::DeliverActivation(HWND hwnd, bool active) {
    auto window = Find(hwnd);
    if (!window) {
        return;
    }
    if (active) {
        active_ = hwnd;
    } else {
        if (active_ == hwnd) {
            active_ = nullptr;
        }
        ForgetHeldKeys();
    }
    Post(*window, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
    Post(*window, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

// focus_ is cleared only when it named this window.
void PlatformBase::DeliverFocus(HWND hwnd, bool focused) {
    auto window = Find(hwnd);
    if (!window) {
        return;
    }
    if (focused) {
        focus_ = hwnd;
    } else if (focus_ == hwnd) {
        focus_ = nullptr;
    }
    Post(*window, focused ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
}

// The new rect is stored first, so handlers of the posted messages read it. WM_MOVE is posted only
// for a new origin, and WM_SIZE with a full invalidation only for a new size; a move without a
// resize posts WM_MOVE alone. The size kind comes from the current minimised and maximised state.
void PlatformBase::DeliverGeometry(HWND hwnd, const CRect& screenRect) {
    auto window = Find(hwnd);
    if (!window) {
        return;
    }
    CRect old;
    bool iconic = false;
    bool zoomed = false;
    {
        std::lock_guard lock(window->mutex);
        old = window->rect;
        window->rect = screenRect;
        iconic = window->iconic;
        zoomed = window->zoomed;
    }
    if (old.left != screenRect.left || old.top != screenRect.top) {
        Post(*window, WM_MOVE, 0, MAKELPARAM(screenRect.left, screenRect.top));
    }
    if (old.Width() != screenRect.Width() || old.Height() != screenRect.Height()) {
        WPARAM kind = iconic ? SIZE_MINIMIZED : zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED;
        Post(*window, WM_SIZE, kind, MAKELPARAM(screenRect.Width(), screenRect.Height()));
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

// WM_SIZE is posted when the minimised or maximised state changes, even if the size stays the
// same. A change from hidden to shown invalidates the whole client area so it gets painted.
void PlatformBase::DeliverShowState(HWND hwnd, bool visible, bool iconic, bool zoomed) {
    auto window = Find(hwnd);
    if (!window) {
        return;
    }
    bool sizeKindChanged = false;
    bool shown = false;
    CRect rect;
    {
        std::lock_guard lock(window->mutex);
        shown = visible && !window->visible;
        sizeKindChanged = window->iconic != iconic || window->zoomed != zoomed;
        window->visible = visible;
        window->iconic = iconic;
        window->zoomed = zoomed;
        rect = window->rect;
    }
    if (sizeKindChanged) {
        WPARAM kind = iconic ? SIZE_MINIMIZED : zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED;
        Post(*window, WM_SIZE, kind, MAKELPARAM(rect.Width(), rect.Height()));
    }
    if (shown) {
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

// Unless the proc handles it, the queued SC_CLOSE reaches DefWindowProc, which sends WM_CLOSE and
// so destroys the window.
void PlatformBase::DeliverCloseRequest(HWND hwnd) {
    if (auto window = Find(hwnd)) {
        // Through the queue, so that a message loop can still refuse it (Alt+F4).
        Post(*window, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}

}  // namespace Quorl
