/*
 * Runs ThreadPass on a std::thread. ThreadProc loops over a pass and then WaitBetweenPasses while
 * running_ is set, and at the end sets stopSignalled_ under eventLock_ and notifies. StopThread
 * and JoinThread clear running_, set stopping_ and notify, so a pause ends early. StopThread waits
 * a bounded time for the signal, while JoinThread joins without limit.
 */
#include "app/device/ThreadBasic.h"

#include <algorithm>
#include <chrono>

#include "app/device/Sleeper.h"

CThreadBasic::CThreadBasic(Sleeper& clock) : clock_(clock) {}

CThreadBasic::~CThreadBasic() {
    JoinThread();
}

bool CThreadBasic::StartThread(int pauseMs, bool repeat) {
    // A thread that has ended but was not yet joined still blocks a restart.
    if (thread_.joinable()) {
        return false;
    }
    pauseMs_ = std::max(0, pauseMs);
    repeat_ = repeat;
    startTick_ = clock_.NowMs();
    {
        std::lock_guard guard(eventLock_);
        // Cleared under the lock because StopThread's wait predicate reads it there.
        stopSignalled_ = false;
    }
    stopping_ = false;
    running_ = true;
    thread_ = std::thread([this] { ThreadProc(); });
    return true;
}

bool CThreadBasic::StopThread(int waitMs) {
    running_ = false;
    stopping_ = true;
    eventChanged_.notify_all();
    OnStopAsked();
    if (!thread_.joinable()) {
        return true;
    }
    std::unique_lock lock(eventLock_);
    bool ended = eventChanged_.wait_for(lock, std::chrono::milliseconds(waitMs),
                                        [this] { return stopSignalled_; });
    lock.unlock();
    // Joined only after the end was signalled; after a time-out the thread keeps running and stays
    // joinable for JoinThread in the destructor.
    if (ended) {
        thread_.join();
    }
    return ended;
}

void CThreadBasic::ThreadProc() {
    if (!repeat_) {
        ThreadPass();
    } else {
        while (running_) {
            ThreadPass();
            // Skips the pause once a stop came in during the pass.
            if (running_) {
                WaitBetweenPasses();
            }
        }
    }
    std::lock_guard guard(eventLock_);
    stopSignalled_ = true;
    eventChanged_.notify_all();
}

void CThreadBasic::WaitBetweenPasses() {
    // Ends at once when a stop or a wake-up is asked for.
    std::unique_lock lock(eventLock_);
    eventChanged_.wait_for(lock, std::chrono::milliseconds(pauseMs_),
                           [this] { return !running_.load() || wakeAsked_; });
    // Cleared after each pause, so one WakeFromPause ends one pause; a wake asked for during a
    // pass makes the next pause end at once.
    wakeAsked_ = false;
}

void CThreadBasic::WakeFromPause() {
    {
        std::lock_guard guard(eventLock_);
        wakeAsked_ = true;
    }
    eventChanged_.notify_all();
}

void CThreadBasic::JoinThread() {
    running_ = false;
    stopping_ = true;
    eventChanged_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool CThreadBasic::PauseUnlessStopping(int ms) {
    constexpr int kStep = 50;
    while (ms > 0) {
        if (stopping_) {
            return false;
        }
        // For 120 ms the steps are 50, 50 and 20, with stopping_ checked before each, so a stop is
        // seen within about one step.
        int step = std::min(ms, kStep);
        clock_.SleepMs(step);
        ms -= step;
    }
    return !stopping_;
}
