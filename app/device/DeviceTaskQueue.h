#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "app/device/DeviceTask.h"

// The device task queue: FIFO of tasks with their values, appended by the UI thread and the
// worker, drained by the worker. A task whose values are out of range is refused (traced) and
// never reaches the worker. A caller that must know when its task has run (a command line, for
// one) queues it with PushTracked and waits for the worker's Finish.
class DeviceTaskQueue {
public:
    struct Entry {
        PageTask task;
        uint64_t ticket = 0;  // 0: nobody waits for it
    };

    DeviceTaskQueue();
    ~DeviceTaskQueue();
    DeviceTaskQueue(const DeviceTaskQueue&) = delete;
    DeviceTaskQueue& operator=(const DeviceTaskQueue&) = delete;

    // False when refused.
    bool Push(const PageTask& task);
    bool Push(int code) { return Push(MakeTask(code)); }
    // Appends unless a task is already waiting; true when appended.
    bool PushIfEmpty(int code);
    // Takes the place of a waiting task of the same code that nobody waits for (a later
    // profile switch makes an earlier one that has not run yet moot), else appends.
    bool PushReplacing(const PageTask& task);
    std::optional<int> TryPop();
    std::optional<Entry> TryPopEntry();
    bool Empty() const;
    size_t Size() const;

    // Appends the task and returns the ticket to wait for; 0 when refused.
    uint64_t PushTracked(const PageTask& task);
    uint64_t PushTracked(int code) { return PushTracked(MakeTask(code)); }
    // The worker has run the entry of this ticket; ok is its result.
    void Finish(uint64_t ticket, bool ok);
    // The result of the ticket's task once the worker has run it; nullopt when the time ran out
    // first. Ticket 0 (a refused task) is false at once.
    std::optional<bool> WaitFinished(uint64_t ticket, std::chrono::milliseconds timeout);

    // The buttons of the current model's description bound the button tasks.
    void SetLimits(const TaskLimits& limits);

    // An eventfd that is readable exactly while a task waits, so a wait that also watches it
    // ends the moment something is queued.
    int WakeFd() const { return wakeFd_; }
    // Called after every append, outside the queue's lock; empty removes it. Once this returns,
    // the previous listener is no longer running.
    void SetPushListener(std::function<void()> listener);

private:
    bool Append(const PageTask& task, uint64_t ticket);  // lock held
    void TellListener();
    void SetWake(bool waiting);  // lock held

    mutable std::mutex lock_;
    std::condition_variable finished_;
    std::deque<Entry> codes_;
    uint64_t nextTicket_ = 1;
    std::map<uint64_t, bool> results_;
    TaskLimits limits_;
    int wakeFd_ = -1;
    std::mutex listenerLock_;
    std::function<void()> listener_;
};
