/*
 * Merges a task queue's eventfd and its own stop eventfd into one epoll descriptor, so a single
 * poll on it wakes for either. AskStop adds to the stop counter, ClearStop drains it, and Wait
 * polls the epoll descriptor. If any descriptor cannot be made or registered, the epoll descriptor
 * is closed and left at -1, and Wait then returns false at once.
 */
#include "app/device/WorkerWake.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <initializer_list>

WorkerWake::WorkerWake(int queueFd)
    : stopFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), epollFd_(epoll_create1(EPOLL_CLOEXEC)) {
    // An epoll descriptor is itself readable while one of those it watches is.
    for (int fd : {queueFd, stopFd_}) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        // Either descriptor negative or a failed registration leaves Fd() at -1; stopFd_ stays
        // open for the destructor to close.
        if (fd < 0 || epollFd_ < 0 || epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event) != 0) {
            if (epollFd_ >= 0) {
                close(epollFd_);
            }
            epollFd_ = -1;
            return;
        }
    }
}

WorkerWake::~WorkerWake() {
    if (epollFd_ >= 0) {
        close(epollFd_);
    }
    if (stopFd_ >= 0) {
        close(stopFd_);
    }
}

void WorkerWake::AskStop() {
    const uint64_t one = 1;
    if (stopFd_ >= 0) {
        (void)!write(stopFd_, &one, sizeof one);
    }
}

void WorkerWake::ClearStop() {
    uint64_t count = 0;
    if (stopFd_ >= 0) {
        (void)!read(stopFd_, &count, sizeof count);
    }
}

bool WorkerWake::Wait(int timeoutMs) const {
    if (epollFd_ < 0) {
        return false;
    }
    pollfd p{epollFd_, POLLIN, 0};
    int ready;
    do {
        ready = poll(&p, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    // Nothing is consumed here; the descriptor stays readable until the queue or the stop counter
    // is drained.
    return ready > 0;
}
