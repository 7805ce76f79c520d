#pragma once

// What ends the worker's wait: a task in the queue (the queue's eventfd) or a stop. One
// descriptor that is readable while either is, so that one poll, the device's read included,
// watches both.
class WorkerWake {
public:
    explicit WorkerWake(int queueFd);
    ~WorkerWake();
    WorkerWake(const WorkerWake&) = delete;
    WorkerWake& operator=(const WorkerWake&) = delete;

    // Readable while a task waits or a stop was asked for; -1 when it could not be made.
    int Fd() const { return epollFd_; }
    void AskStop();
    // For a worker started again.
    void ClearStop();
    // Waits at most timeoutMs (no limit when negative) for Fd to become readable; true when it
    // did.
    bool Wait(int timeoutMs) const;

private:
    int stopFd_ = -1;
    int epollFd_ = -1;
};
