/*
 * Serves one client of the instance socket. Any thread appends answer lines to queued_ under
 * lock_, and the serving thread moves them into sending_ and writes them with non-blocking sends.
 * Queue and Wake write to an eventfd (wakeFd_) so that a serving thread blocked in poll returns at
 * once to send new lines or to stop. ReadLine collects the client's next line while flushing, and
 * ServeUntilGone streams until the client hangs up. Once gone_ is set, Queue drops new lines and
 * the serving loops stop; woken_ only ends the waits.
 */
#include "app/platform/InstanceConnection.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "app/platform/InstanceProtocol.h"
#include "app/startup/Trace.h"

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    // Clamped at zero, so zero always means the deadline has passed.
    return static_cast<int>(std::max<long long>(left.count(), 0));
}

}  // namespace

InstanceConnection::InstanceConnection(int fd, std::string input)
    : fd_(fd), wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), input_(std::move(input)) {}

InstanceConnection::~InstanceConnection() {
    close(fd_);
    if (wakeFd_ >= 0) {
        close(wakeFd_);
    }
}

void InstanceConnection::Queue(const InstanceMessage& message) {
    if (gone_) {
        return;
    }
    const std::string line = message.Line();
    {
        std::lock_guard guard(lock_);
        // For example, with 4 MiB minus 10 bytes queued, a 20-byte line crosses kMaxQueued: the
        // client is given up and the whole queue is dropped, not just that line.
        if (queued_.size() + line.size() > kMaxQueued) {
            TraceFailure("instance socket: a client does not read its answer; given up");
            gone_ = true;
            queued_.clear();
        } else {
            queued_ += line;
        }
    }
    // The write happens even after giving up, so a serving thread in poll wakes and sees gone_.
    const uint64_t one = 1;
    (void)!write(wakeFd_, &one, sizeof one);
}

void InstanceConnection::Wake() {
    // Set before the eventfd write, so a thread woken by it finds woken_ already true when it
    // rechecks.
    woken_ = true;
    const uint64_t one = 1;
    (void)!write(wakeFd_, &one, sizeof one);
}

void InstanceConnection::GiveUp() {
    gone_ = true;
    // Runs only on the serving thread, so sending_ needs no lock; whatever is still in queued_ is
    // no longer taken, because the loops check gone_.
    sending_.clear();
}

bool InstanceConnection::TakeQueued() {
    std::lock_guard guard(lock_);
    // Appends rather than replaces, so bytes left over from a partial send stay ahead of newer
    // lines and the order holds.
    sending_ += queued_;
    queued_.clear();
    return !sending_.empty();
}

bool InstanceConnection::SendSome() {
    while (!sending_.empty()) {
        const ssize_t sent =
            send(fd_, sending_.data(), sending_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            // A partial send erases only the sent prefix; the rest waits for the next call.
            sending_.erase(0, static_cast<size_t>(sent));
        } else if (sent < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The socket buffer is full; the bytes stay pending and the caller polls for POLLOUT.
            return true;
        } else {
            GiveUp();  // the client went away in the middle of its answer
            return false;
        }
    }
    return true;
}

bool InstanceConnection::Flush(int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // One deadline for the whole flush, so a client that keeps its receive buffer full is given up
    // after timeoutMs, even while lines keep arriving.
    while (!gone_ && TakeQueued()) {
        if (!SendSome()) {
            return false;
        }
        if (sending_.empty()) {
            continue;
        }
        pollfd p = {fd_, POLLOUT, 0};
        const int left = MillisecondsLeft(deadline);
        // A poll that times out loops back; the next pass then finds no time left and gives up.
        if (left == 0 || (poll(&p, 1, left) < 0 && errno != EINTR)) {
            TraceFailure("instance socket: a client does not take its answer; given up");
            GiveUp();
            return false;
        }
    }
    return !gone_;
}

std::optional<std::string> InstanceConnection::ReadLine(int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (const size_t end = input_.find('\n'); end != std::string::npos) {
            std::string line = input_.substr(0, end);
            input_.erase(0, end + 1);
            return line;
        }
        // The room limit on recv below keeps input_ at kMaxInstanceRequest bytes at most, so a
        // line without '\n' that long is caught here.
        if (input_.size() >= kMaxInstanceRequest) {
            TraceFailure("instance socket: a client's line is too long; given up");
            GiveUp();
            return std::nullopt;
        }
        // Flushing before each wait lets answers queued while the client is being asked something
        // go out before its reply is awaited.
        if (gone_ || woken_ || !Flush(timeoutMs)) {
            return std::nullopt;
        }
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int left = MillisecondsLeft(deadline);
        if (left == 0) {
            return std::nullopt;
        }
        if (poll(fds, 2, left) < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (fds[1].revents != 0) {
            uint64_t count;
            (void)!read(wakeFd_, &count, sizeof count);
        }
        if (fds[0].revents != 0) {
            char buffer[4096];
            // Greater than zero, since the check above returned once input_ reached
            // kMaxInstanceRequest.
            const size_t room = kMaxInstanceRequest - input_.size();
            const ssize_t got = recv(fd_, buffer, std::min(room, sizeof buffer), MSG_DONTWAIT);
            // Zero bytes means the client closed its end.
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                GiveUp();
                return std::nullopt;
            }
            if (got > 0) {
                input_.append(buffer, static_cast<size_t>(got));
            }
        }
    }
}

void InstanceConnection::ServeUntilGone() {
    while (!gone_ && !woken_) {
        TakeQueued();
        if (!SendSome()) {
            return;
        }
        // POLLOUT is asked for only while bytes are pending; otherwise a writable socket would
        // make poll return at once every time.
        pollfd fds[2] = {{fd_, static_cast<short>(POLLIN | (sending_.empty() ? 0 : POLLOUT)), 0},
                         {wakeFd_, POLLIN, 0}};
        // Waits without a limit: only client traffic or a hangup, a Queue, or a Wake ends it.
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        if (fds[1].revents != 0) {
            uint64_t count;
            (void)!read(wakeFd_, &count, sizeof count);
        }
        // POLLHUP and POLLERR are included so that a hangup reaches recv, which then returns zero
        // or an error and ends the serving.
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            // Nothing is asked during a stream; what comes is read and dropped, the end ends it.
            char buffer[512];
            const ssize_t got = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                GiveUp();
                return;
            }
        }
    }
}
