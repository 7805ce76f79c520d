/*
 * Keeps a mutex-guarded FIFO of tasks and validates each one in Append against the current limits.
 * An eventfd counter is kept at 1 while entries wait and at 0 when the deque empties, so a poll on
 * WakeFd wakes on the first append. The push methods call the listener after releasing lock_. A
 * tracked entry carries a nonzero ticket: the worker pops it, reports through Finish, and
 * WaitFinished hands that result to its waiter once.
 */
#include "app/device/DeviceTaskQueue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include "app/device/DeviceTrace.h"

// The counter starts at 0, so the descriptor is not readable. It is nonblocking, so a read at 0
// returns at once. If eventfd fails, wakeFd_ is -1 and SetWake does nothing.
DeviceTaskQueue::DeviceTaskQueue() : wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

DeviceTaskQueue::~DeviceTaskQueue() {
    if (wakeFd_ >= 0) {
        close(wakeFd_);
    }
}

void DeviceTaskQueue::SetWake(bool waiting) {
    if (wakeFd_ < 0) {
        return;
    }
    // The write happens only on the empty-to-nonempty transition (0 becomes 1). The read on the
    // last pop returns the counter and zeroes it.
    if (waiting) {
        const uint64_t one = 1;
        (void)!write(wakeFd_, &one, sizeof one);
    } else {
        uint64_t count = 0;
        (void)!read(wakeFd_, &count, sizeof count);  // back to zero: nothing waits
    }
}

bool DeviceTaskQueue::Append(const PageTask& task, uint64_t ticket) {
    const std::string refused = WhyTaskRefused(task, limits_);
    if (!refused.empty()) {
        TraceDeviceFailure(refused);
        return false;
    }
    if (codes_.empty()) {
        SetWake(true);
    }
    codes_.push_back({task, ticket});
    return true;
}

void DeviceTaskQueue::TellListener() {
    // The listener runs under listenerLock_, so SetPushListener blocks until a running call ends.
    // This lock is separate from lock_, so the listener may call back into the queue.
    std::lock_guard guard(listenerLock_);
    if (listener_) {
        listener_();
    }
}

bool DeviceTaskQueue::Push(const PageTask& task) {
    bool appended = false;
    {
        std::lock_guard guard(lock_);
        appended = Append(task, 0);
    }
    if (appended) {
        TellListener();
    }
    return appended;
}

bool DeviceTaskQueue::PushIfEmpty(int code) {
    {
        std::lock_guard guard(lock_);
        // A nonempty queue returns false before validation, so nothing is traced.
        if (!codes_.empty() || !Append(MakeTask(code), 0)) {
            return false;
        }
    }
    TellListener();
    return true;
}

bool DeviceTaskQueue::PushReplacing(const PageTask& task) {
    {
        std::lock_guard guard(lock_);
        for (Entry& waiting : codes_) {
            // Only untracked entries are replaced, so a tracked one keeps its values. The
            // replacement keeps the first entry's place: pushing switches 1 (tracked), 2, DPI, 3,
            // 4 leaves 1, 4, DPI.
            if (waiting.ticket == 0 && waiting.task.code == task.code) {
                const std::string refused = WhyTaskRefused(task, limits_);
                if (!refused.empty()) {
                    TraceDeviceFailure(refused);
                    return false;
                }
                waiting.task = task;
                // No entry is added, so the listener is not called.
                return true;  // the worker is awake for it already
            }
        }
        if (!Append(task, 0)) {
            return false;
        }
    }
    TellListener();
    return true;
}

std::optional<int> DeviceTaskQueue::TryPop() {
    if (std::optional<Entry> entry = TryPopEntry()) {
        return entry->task.code;
    }
    return std::nullopt;
}

std::optional<DeviceTaskQueue::Entry> DeviceTaskQueue::TryPopEntry() {
    std::lock_guard guard(lock_);
    if (codes_.empty()) {
        return std::nullopt;
    }
    Entry entry = codes_.front();
    codes_.pop_front();
    if (codes_.empty()) {
        SetWake(false);
    }
    return entry;
}

bool DeviceTaskQueue::Empty() const {
    std::lock_guard guard(lock_);
    return codes_.empty();
}

size_t DeviceTaskQueue::Size() const {
    std::lock_guard guard(lock_);
    return codes_.size();
}

uint64_t DeviceTaskQueue::PushTracked(const PageTask& task) {
    uint64_t ticket = 0;
    {
        std::lock_guard guard(lock_);
        // nextTicket_ starts at 1 and advances only on acceptance, so ticket 0 always means
        // refused.
        if (!Append(task, nextTicket_)) {
            return 0;
        }
        ticket = nextTicket_++;
    }
    TellListener();
    return ticket;
}

void DeviceTaskQueue::Finish(uint64_t ticket, bool ok) {
    // Untracked entries finish with ticket 0, and no result is stored for them.
    if (ticket == 0) {
        return;
    }
    {
        std::lock_guard guard(lock_);
        // notify_all wakes every waiter, and each rechecks only its own ticket.
        results_[ticket] = ok;
    }
    finished_.notify_all();
}

std::optional<bool> DeviceTaskQueue::WaitFinished(uint64_t ticket,
                                                  std::chrono::milliseconds timeout) {
    if (ticket == 0) {
        return false;
    }
    std::unique_lock guard(lock_);
    // The predicate is checked before sleeping, so an already finished ticket returns at once.
    if (!finished_.wait_for(guard, timeout, [&] { return results_.count(ticket) != 0; })) {
        return std::nullopt;
    }
    const bool ok = results_[ticket];
    // Erasing the result makes a second wait on the same ticket time out.
    results_.erase(ticket);
    return ok;
}

void DeviceTaskQueue::SetLimits(const TaskLimits& limits) {
    std::lock_guard guard(lock_);
    limits_ = limits;
}

void DeviceTaskQueue::SetPushListener(std::function<void()> listener) {
    std::lock_guard guard(listenerLock_);
    listener_ = std::move(listener);
}
