/*
 * Client side of a Unix-domain stream socket used to reach a copy of the program that is already
 * running. ConnectInstanceSocket opens a non-blocking connection and keeps it only when the peer
 * runs under this process's uid. ExchangeInstanceLine builds on it to send one line and read one
 * newline-ended answer within a single deadline, and SendInstanceRequest compares that answer with
 * kInstanceAnswerOk. Every wait goes through WaitFor, which polls against a steady-clock deadline
 * and retries after EINTR.
 */
#include "app/platform/InstanceClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// Closes its descriptor on scope exit, so each early return of -1 or nullopt also closes the
// socket; release hands the descriptor out unclosed.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Waits for events on fd until the deadline; false on timeout or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // Rounding up means 0.4 ms left still polls for 1 ms; false comes only once the deadline
        // has passed.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd p = {fd, events, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready > 0) {
            return true;
        }
        // A signal (EINTR) loops round with the time then left; a timeout or any other error ends
        // the wait.
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

}  // namespace

int ConnectInstanceSocket(const std::string& path, int timeoutMs) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The memcpy below copies the terminating NUL as well, so the path must be strictly shorter
    // than sun_path.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0) {
        return -1;
    }
    if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A full backlog: the connection completes once the server accepts.
        if ((errno != EAGAIN && errno != EINPROGRESS) || !WaitFor(fd.get(), POLLOUT, deadline)) {
            return -1;
        }
    }
    // Only a copy of this user's own is asked anything.
    ucred peer{};
    socklen_t size = sizeof peer;
    // On a connected Unix stream socket, SO_PEERCRED gives the credentials of the process behind
    // the listening end.
    if (getsockopt(fd.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid()) {
        return -1;
    }
    return fd.release();
}

std::optional<std::string> ExchangeInstanceLine(const std::string& path, std::string_view line,
                                                int timeoutMs) {
    // Set before connecting, so time spent connecting comes out of what is left for sending and
    // reading.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Fd fd(ConnectInstanceSocket(path, timeoutMs));
    if (fd.get() < 0) {
        return std::nullopt;
    }
    std::size_t sent = 0;
    while (sent < line.size()) {
        const ssize_t n =
            send(fd.get(), line.data() + sent, line.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if ((n < 0 && errno != EAGAIN && errno != EINTR) ||
                   !WaitFor(fd.get(), POLLOUT, deadline)) {
            return std::nullopt;
        }
    }
    std::string answer;
    while (answer.find('\n') == std::string::npos) {
        if (!WaitFor(fd.get(), POLLIN, deadline)) {
            return std::nullopt;
        }
        char buffer[kMaxInstanceLine];
        const ssize_t got = recv(fd.get(), buffer, sizeof buffer, MSG_DONTWAIT);
        // Zero means the peer closed before a newline arrived.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
            return std::nullopt;
        }
        if (got > 0) {
            answer.append(buffer, static_cast<std::size_t>(got));
        }
        // This is checked after each append, even when the newline has already arrived, so more
        // than kMaxInstanceLine bytes in all fail the exchange.
        if (answer.size() > kMaxInstanceLine) {
            return std::nullopt;
        }
    }
    // Keeps the text before the first newline; anything read after it is dropped.
    answer.resize(answer.find('\n'));
    return answer;
}

bool SendInstanceRequest(InstanceRequest request, int timeoutMs) {
    const std::optional<std::string> answer =
        ExchangeInstanceLine(InstanceSocketPath(), InstanceRequestLine(request), timeoutMs);
    // No answer, or any answer other than kInstanceAnswerOk, counts as refused.
    return answer && *answer == kInstanceAnswerOk;
}
