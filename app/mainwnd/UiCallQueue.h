#pragma once

#include <deque>
#include <functional>
#include <mutex>

// Work that other threads (the device worker, the device monitor, the battery service, the
// single-instance listener) hand to the UI thread: queued in order, and the UI thread is woken
// once per batch. After Close nothing is queued or run, so a thread that reports while the
// window is torn down finds nobody.
class UiCallQueue {
public:
    // `wake` asks the UI thread to call RunQueued (it posts a window message).
    explicit UiCallQueue(std::function<void()> wake) : wake_(std::move(wake)) {}

    void Post(std::function<void()> call) {
        bool first = false;
        {
            std::lock_guard guard(lock_);
            if (closed_) {
                return;
            }
            first = calls_.empty();
            calls_.push_back(std::move(call));
        }
        if (first) {
            wake_();
        }
    }

    // On the UI thread: everything queued so far, in order; calls queued meanwhile run too.
    void RunQueued() {
        while (true) {
            std::function<void()> call;
            {
                std::lock_guard guard(lock_);
                if (closed_ || calls_.empty()) {
                    return;
                }
                call = std::move(calls_.front());
                calls_.pop_front();
            }
            call();
        }
    }

    void Close() {
        std::lock_guard guard(lock_);
        closed_ = true;
        calls_.clear();
    }

private:
    std::function<void()> wake_;
    std::mutex lock_;
    std::deque<std::function<void()>> calls_;
    bool closed_ = false;
};
