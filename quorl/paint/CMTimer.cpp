/*
 * Runs periodic timers for each CMTimer object on one worker thread per object, started by the
 * first SetTimer and ended by StopTimerThread. Each object keeps its records under its own mutex.
 * A process-wide registry under a separate mutex lists every live object so GetMTimer can find
 * which one owns an id. Run sleeps on m_wake until the earliest record is due or a change wakes
 * it, then fires the callbacks with the lock released. m_firing and m_idle let kills from other
 * threads wait for that callback to end.
 */
#include "quorl/paint/CMTimer.h"

#include <algorithm>
#include <atomic>

namespace Quorl {

namespace {

// Function-local statics are built on first use, so both exist before any constructor needs them,
// whatever the static initialisation order.
std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}
std::vector<CMTimer*>& Registry() {
    static std::vector<CMTimer*> timers;
    return timers;
}
// Shared by all objects so ids are unique in the process; 0 is kept free as SetTimer's failure
// result.
std::atomic<UINT> g_nextId{1};

}  // namespace

CMTimer::CMTimer() {
    std::lock_guard guard(RegistryLock());
    Registry().push_back(this);
}

CMTimer::~CMTimer() {
    // The worker must be joined before m_records and the condition variables it uses are
    // destroyed.
    StopTimerThread();
    std::lock_guard guard(RegistryLock());
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void CMTimer::StopTimerThread() {
    {
        std::lock_guard guard(m_lock);
        m_records.clear();
        m_stop = true;
    }
    m_wake.notify_all();
    // From inside a callback the thread cannot join itself; it leaves its loop when it sees m_stop
    // after the callback returns.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) {
        m_thread.join();
    }
}

UINT CMTimer::SetTimer(UINT elapseMs, CString name, BOOL appTimer) {
    if (elapseMs == 0) {
        return 0;
    }
    UINT id = g_nextId.fetch_add(1);
    // Once the counter wraps, one fetch returns 0; that value is skipped and the next id is taken
    // instead.
    if (id == 0) {
        id = g_nextId.fetch_add(1);
    }
    {
        std::lock_guard guard(m_lock);
        const auto period = std::chrono::milliseconds(elapseMs);
        m_records.push_back({id, name, appTimer ? 1 : 0, period, Clock::now() + period});
        // Clears an earlier stop so the loop, new or still running, keeps serving.
        m_stop = false;
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { Run(); });
        }
    }
    // Wakes Run so it recomputes the earliest due time with the new record.
    m_wake.notify_all();
    return id;
}

void CMTimer::WaitForCallback(std::unique_lock<std::mutex>& guard) {
    // On the timer thread itself the wait would never end, since m_firing clears only after its
    // own callback returns.
    if (m_thread.get_id() != std::this_thread::get_id()) {
        m_idle.wait(guard, [this] { return !m_firing; });
    }
}

UINT CMTimer::KillTimer(UINT id) {
    std::unique_lock guard(m_lock);
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [&](const Record& r) { return r.id == id; }),
                    m_records.end());
    WaitForCallback(guard);
    // An unknown id removes nothing and returns the unchanged count.
    return static_cast<UINT>(m_records.size());
}

UINT CMTimer::KillTimer(CString name) {
    std::unique_lock guard(m_lock);
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [&](const Record& r) { return r.name == name; }),
                    m_records.end());
    WaitForCallback(guard);
    return static_cast<UINT>(m_records.size());
}

void CMTimer::KillTimer() {
    std::unique_lock guard(m_lock);
    m_records.clear();
    WaitForCallback(guard);
}

BOOL CMTimer::GetTimerIsRun(UINT id) {
    std::lock_guard guard(m_lock);
    return std::any_of(m_records.begin(), m_records.end(),
                       [&](const Record& r) { return r.id == id; });
}

BOOL CMTimer::GetTimerIsRun(CString name) {
    std::lock_guard guard(m_lock);
    return std::any_of(m_records.begin(), m_records.end(),
                       [&](const Record& r) { return r.name == name; });
}

CString CMTimer::GetTimerName(UINT id) {
    std::lock_guard guard(m_lock);
    for (const Record& r : m_records) {
        if (r.id == id) {
            return r.name;
        }
    }
    return {};
}

BOOL CMTimer::IsAppTimer(UINT id) {
    std::lock_guard guard(m_lock);
    for (const Record& r : m_records) {
        if (r.id == id) {
            return r.app;
        }
    }
    return 0;
}

CMTimer* CMTimer::GetMTimer(UINT id) {
    // The registry lock is held while each timer's m_lock is taken.
    std::lock_guard guard(RegistryLock());
    for (CMTimer* timer : Registry()) {
        if (timer->GetTimerIsRun(id)) {
            return timer;
        }
    }
    return nullptr;
}

bool CMTimer::IsResting() {
    std::lock_guard guard(m_lock);
    return m_resting;
}

void CMTimer::SetResting(bool resting) {
    {
        std::lock_guard guard(m_lock);
        if (m_resting == resting) {
            return;
        }
        m_resting = resting;
        if (!resting) {
            const auto now = Clock::now();
            for (Record& r : m_records) {
                r.next = now + r.period;
            }
        }
    }
    m_wake.notify_all();
}

void CMTimer::Run() {
    std::unique_lock guard(m_lock);
    while (!m_stop) {
        // Only SetTimer, SetResting(false) and StopTimerThread notify; a spurious wakeup just
        // loops.
        if (m_records.empty() || m_resting) {
            m_wake.wait(guard);
            continue;
        }
        auto due =
            std::min_element(m_records.begin(), m_records.end(),
                             [](const Record& a, const Record& b) { return a.next < b.next; });
        const Clock::time_point when = due->next;
        if (Clock::now() < when) {
            m_wake.wait_until(guard, when);
            continue;
        }
        // Skip ticks that were missed instead of firing them in a burst.
        const auto now = Clock::now();
        // With a 10 ms period, next = 100 ms and now = 135 ms, next steps to 110, 120, 130 and 140
        // ms: one callback now, the next at 140 ms.
        do {
            due->next += due->period;
        } while (due->next <= now);
        // Copied before unlocking, because another thread may erase or move the records while the
        // callback runs.
        const UINT id = due->id;
        const CString name = due->name;
        const BOOL app = due->app;
        m_firing = true;
        guard.unlock();
        OnMTimer(id);
        // Every tick calls the id-only overload; app timers also get the named one.
        if (app) {
            OnMTimer(id, name);
        }
        guard.lock();
        m_firing = false;
        // Releases kills waiting in WaitForCallback.
        m_idle.notify_all();
    }
}

}  // namespace Quorl
