/*
 * Runs the listening end of the instance socket on a thread of its own. Start creates the socket
 * file, a wake-up pipe and then the thread; Run polls the pipe, the listener and each pending
 * connection, collects each connection's bytes until a newline or its length limit, then answers a
 * word request after calling handler_ or passes a JSON request through TakeJsonRequest to
 * commands_. Stop writes to the pipe and joins the thread before closing the descriptors and
 * removing the file, since the thread polls them until it returns. handler_ and commands_ are set
 * before the thread starts.
 */
#include "app/platform/InstanceServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "app/startup/Trace.h"

namespace {

using Clock = std::chrono::steady_clock;

// Connections read at once; a flood of silent ones drops the oldest.
constexpr std::size_t kMaxPending = 16;

struct Pending {
    int fd;
    std::string line;
    Clock::time_point deadline;
};

// Must be called straight after the failing call, since it reads errno then.
std::string Errno(const char* what) {
    return std::string(what) + " (" + std::strerror(errno) + ")";
}

// Adds the '\n' a word answer lacks; a message Line already ends with one, so it is not doubled.
void Answer(int fd, std::string_view answer) {
    std::string text(answer);
    if (text.empty() || text.back() != '\n') {
        text += '\n';
    }
    // Non-blocking and short: a peer that does not read loses its answer, not our time.
    (void)!send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// A getsockopt failure counts as another user, so such a connection is refused.
bool SameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

// A JSON request may be longer than a word's line.
std::size_t LineLimit(const std::string& line) {
    // The first byte decides: a line still empty gets the word limit, and once a '{' arrives the
    // limit grows to kMaxInstanceRequest.
    return !line.empty() && line[0] == '{' ? kMaxInstanceRequest : kMaxInstanceLine;
}

}  // namespace

// Checks in order: parse, version, then a "request" member whose text is "cli" with a command
// handler set. Any failure is traced and answered with an error, and true tells Run to close the
// fd. On hand-over, rest, the bytes already read after the newline, goes with the fd into the
// InstanceConnection, so none are lost.
bool InstanceServer::TakeJsonRequest(int fd, std::string_view line, std::string rest) {
    std::string problem;
    std::optional<InstanceMessage> request = InstanceMessage::Parse(line, &problem);
    if (!request) {
        TraceFailure("instance socket: a request that is not understood: " + problem);
        Answer(fd, InstanceErrorAnswer("the request is not understood (" + problem + ")").Line());
        return true;
    }
    if (std::string version = InstanceVersionProblem(*request, "the request"); !version.empty()) {
        TraceFailure("instance socket: " + version);
        Answer(fd, InstanceErrorAnswer(version).Line());
        return true;
    }
    const std::string* kind = request->Text("request");
    // commands_ is empty when Start was called without a command handler.
    if (kind == nullptr || *kind != "cli" || !commands_) {
        TraceFailure("instance socket: an unknown JSON request refused");
        Answer(fd, InstanceErrorAnswer("this Talvane takes no such request").Line());
        return true;
    }
    commands_(std::move(*request), std::make_unique<InstanceConnection>(fd, std::move(rest)));
    return false;
}

InstanceServer::~InstanceServer() {
    Stop();
}

// Stop first, so a second Start replaces a running listener.
bool InstanceServer::Start(Handler handler, CommandHandler commands, int idleMs) {
    Stop();
    problem_.clear();
    path_ = InstanceSocketPath(&problem_);
    if (path_.empty()) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating NUL, which the memcpy copies with size() + 1.
    if (path_.size() >= sizeof address.sun_path) {
        problem_ = "the socket path " + path_ + " is too long";
        path_.clear();
        return false;
    }
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    // Every failure after this point goes through Stop, which closes what was opened and, once
    // listenFd_ is set, removes the file.
    auto fail = [&](const std::string& why) {
        problem_ = "the instance socket " + path_ + ": " + why;
        Stop();
        return false;
    };
    listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0) {
        return fail(Errno("cannot be created"));
    }
    // The socket file takes this mode at bind (less the umask), so it is never open wider.
    if (fchmod(listenFd_, 0600) != 0) {
        return fail(Errno("cannot be made private"));
    }
    // Whatever lies at the path was left by a copy that no longer holds the lock.
    if (unlink(path_.c_str()) != 0 && errno != ENOENT) {
        return fail(Errno("stale file cannot be removed"));
    }
    if (bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return fail(Errno("cannot be bound"));
    }
    if (chmod(path_.c_str(), 0600) != 0 || listen(listenFd_, SOMAXCONN) != 0) {
        return fail(Errno("cannot listen"));
    }
    // The pipe only serves to wake poll in Run when Stop writes to it.
    if (pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) {
        return fail(Errno("has no wake-up pipe"));
    }
    // Set before the thread starts, so the thread sees them without locking.
    handler_ = std::move(handler);
    commands_ = std::move(commands);
    thread_ = std::thread([this, idleMs] { Run(idleMs); });
    return true;
}

void InstanceServer::Stop() {
    if (thread_.joinable()) {
        (void)!write(wakeFds_[1], "x", 1);
        thread_.join();
    }
    for (int& fd : wakeFds_) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
    // Only when the listener was made, so a Start that failed at socket() removes no file.
    if (listenFd_ >= 0) {
        close(listenFd_);
        listenFd_ = -1;
        unlink(path_.c_str());
    }
}

// fds holds the pipe at 0, the listener at 1 and pending[i] at i + 2, rebuilt each round.
void InstanceServer::Run(int idleMs) {
    std::vector<Pending> pending;
    auto finish = [&](std::size_t index) {
        close(pending[index].fd);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
    };
    for (;;) {
        std::vector<pollfd> fds = {{wakeFds_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        // poll waits without end when nothing is pending, else until the nearest deadline; ceil
        // rounds up, so a deadline 2.3 ms away waits 3 ms and is past on waking rather than not
        // yet reached.
        int timeoutMs = -1;
        const Clock::time_point now = Clock::now();
        for (const Pending& p : pending) {
            fds.push_back({p.fd, POLLIN, 0});
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(p.deadline - now).count();
            const int wait = static_cast<int>(std::max<long long>(left, 0));
            timeoutMs = timeoutMs < 0 ? wait : std::min(timeoutMs, wait);
        }
        // An interrupted poll just goes round again.
        if (poll(fds.data(), fds.size(), timeoutMs) < 0 && errno != EINTR) {
            TraceFailure(Errno("instance socket: poll failed"));
            break;
        }
        if (fds[0].revents != 0) {
            break;
        }
        // Connections first, from the newest down, so that erasing keeps the indices right.
        for (std::size_t i = pending.size(); i-- > 0;) {
            const short events = fds[i + 2].revents;
            Pending& p = pending[i];
            if (events == 0) {
                if (Clock::now() >= p.deadline) {
                    TraceFailure("instance socket: no request within the time; closed");
                    finish(i);
                }
                continue;
            }
            // Never more than the longest line: the line cannot outgrow the limit.
            char buffer[4096];
            const std::size_t limit = LineLimit(p.line);
            // Reading at most the room left keeps the line within its limit. Example: a word line
            // of 250 bytes may take 6 more, reaching 256 exactly.
            const std::size_t room = std::max<std::size_t>(limit - p.line.size(), 1);
            const ssize_t got = recv(p.fd, buffer, std::min(room, sizeof buffer), MSG_DONTWAIT);
            // Nothing to read despite the event; try again next round.
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
                continue;
            }
            if (got <= 0) {
                TraceFailure("instance socket: a connection closed without a request");
                finish(i);
                continue;
            }
            p.line.append(buffer, static_cast<std::size_t>(got));
            const std::size_t end = p.line.find('\n');
            // No newline yet and still under the limit: wait for more bytes or the deadline.
            if (end == std::string::npos && p.line.size() < LineLimit(p.line)) {
                continue;
            }
            const bool json = p.line[0] == '{';
            if (end == std::string::npos || end >= LineLimit(p.line)) {
                TraceFailure("instance socket: request line too long; refused");
                Answer(p.fd,
                       json ? InstanceErrorAnswer("the request is longer than " +
                                                  std::to_string(kMaxInstanceRequest) + " bytes")
                                  .Line()
                            : std::string(kInstanceAnswerRefused));
            } else if (json) {
                const std::string_view line = std::string_view(p.line).substr(0, end);
                if (!TakeJsonRequest(p.fd, line, p.line.substr(end + 1))) {
                    // The fd now belongs to the connection object, so it leaves pending without
                    // being closed.
                    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
            } else if (const auto request =
                           ParseInstanceRequest(std::string_view(p.line).substr(0, end))) {
                // handler_ runs on this thread before ok is sent, so it holds up every other
                // connection while it runs.
                handler_(*request);
                Answer(p.fd, kInstanceAnswerOk);
            } else {
                TraceFailure("instance socket: unknown request refused");
                Answer(p.fd, kInstanceAnswerRefused);
            }
            finish(i);
        }
        // Accepted after the pending loop, so the new connection has no entry in this round's fds.
        // One connection is taken per round; the rest stay queued and keep the listener readable.
        if (fds[1].revents != 0) {
            const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd >= 0 && !SameUser(fd)) {
                TraceFailure("instance socket: a connection of another user refused");
                close(fd);
            } else if (fd >= 0) {
                if (pending.size() >= kMaxPending) {
                    TraceFailure("instance socket: too many connections; the oldest closed");
                    // Index 0 is the oldest, since new connections are pushed at the end.
                    finish(0);
                }
                pending.push_back({fd, {}, Clock::now() + std::chrono::milliseconds(idleMs)});
            }
        }
    }
    // Closes every connection still waiting; the listener and pipe are left for Stop.
    while (!pending.empty()) {
        finish(pending.size() - 1);
    }
}
