/*
 * Hands a command to an already running Talvane window over its instance socket instead of running
 * it here, and relays the window's answer. ForwardToWindow decides whether to forward; Exchange
 * sends one request line, then reads newline-ended messages until one carries an exit code,
 * printing out and err text, answering questions from standard input and failing on errors,
 * refusal or long silence. For watch, stop signals reach the poll loop through a self-pipe, and
 * the end of standard input ends it too.
 */
#include "app/cli/CliForward.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/cli/CliOptions.h"
#include "app/cli/CliOutput.h"
#include "app/cli/CliRequest.h"
#include "app/platform/InstanceClient.h"
#include "app/platform/InstanceLock.h"
#include "app/platform/InstanceProtocol.h"

namespace {

// A window that says nothing this long has hung; a command's own waits are far shorter.
constexpr int kSilenceMs = 15 * 60 * 1000;

// Self-pipe: the signal handler writes into [1] and the poll loop watches [0]; both stay -1 when
// never set up, and poll ignores negative descriptors.
int g_stopPipe[2] = {-1, -1};

void OnStopSignal(int) {
    const char byte = 1;
    // Only write(), which is allowed inside a signal handler; its result is ignored because the
    // handler could do nothing about a failure.
    [[maybe_unused]] ssize_t written = write(g_stopPipe[1], &byte, 1);
}

void CatchStopSignals() {
    // If pipe() fails, no handler is installed, so these signals keep their default action and end
    // the process.
    if (pipe(g_stopPipe) != 0) {
        return;
    }
    struct sigaction action = {};
    // sa_flags stays 0, so there is no SA_RESTART: a poll blocked in NextLine returns EINTR, and
    // the loop then polls again and sees the pipe byte.
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

int Fail(const std::string& message) {
    // The message may contain text sent by the window, so it passes through TerminalSafe before it
    // reaches the terminal.
    std::fprintf(stderr, "talvane-cli: %s\n", TerminalSafe(message).c_str());
    return kExitFailed;
}

bool SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE; on EAGAIN
        // or EINTR it waits up to kInstanceClientTimeoutMs for the socket to become writable, and
        // a timeout, any other error or a zero return gives false.
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p = {fd, POLLOUT, 0};
            if (poll(&p, 1, kInstanceClientTimeoutMs) > 0) {
                continue;
            }
        }
        return false;
    }
    return true;
}

// Owns the connected socket and closes it in its destructor; input_ keeps received bytes that do
// not yet form a whole line from one NextLine call to the next.
class Exchange {
public:
    Exchange(int fd, bool streaming) : fd_(fd), streaming_(streaming) {}
    ~Exchange() { close(fd_); }

    // NextLine and Take both return -1 for "keep reading"; the first non-negative code from either
    // one is the run's exit code.
    int Run(const std::string& request) {
        if (!SendAll(fd_, request)) {
            return Fail("Talvane is running but did not take the command; nothing was done");
        }
        for (;;) {
            std::optional<std::string> line;
            if (int ended = NextLine(line); ended >= 0) {
                return ended;
            }
            if (int done = Take(*line); done >= 0) {
                return done;
            }
        }
    }

private:
    // A line from the window into `line`; otherwise the exit code that ends the run.
    int NextLine(std::optional<std::string>& line) {
        for (;;) {
            // Whole lines already buffered are handed out before polling again, so several
            // messages arriving in one recv are each taken.
            if (const size_t end = input_.find('\n'); end != std::string::npos) {
                line = input_.substr(0, end);
                input_.erase(0, end + 1);
                return -1;
            }
            // Checked only when no newline is buffered, so it is a line still without its end that
            // grows past kMaxInstanceAnswer and ends the run.
            if (input_.size() > kMaxInstanceAnswer) {
                return Fail("Talvane answered a line longer than " +
                            std::to_string(kMaxInstanceAnswer) + " bytes");
            }
            pollfd fds[3] = {
                {fd_, POLLIN, 0}, {g_stopPipe[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
            // watch ends with a stop signal or the end of standard input, as it does alone.
            const nfds_t count = streaming_ ? 3 : 1;
            // Other commands wait at most kSilenceMs, 15 minutes, for any data; watch waits
            // without limit and also watches the stop pipe and standard input.
            const int ready = poll(fds, count, streaming_ ? -1 : kSilenceMs);
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready <= 0) {
                return Fail("Talvane did not answer in " + std::to_string(kSilenceMs / 60000) +
                            " minutes; the command may have been done in part");
            }
            // A stop signal ends watch with success; nothing is sent to the window, and the
            // destructor then closes the socket.
            if (count > 1 && fds[1].revents != 0) {
                return kExitDone;
            }
            if (count > 2 && fds[2].revents != 0) {
                // Input is read and thrown away; only the end of input or a hard read error
                // matters.
                char buffer[256];
                const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
                if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
                    return kExitDone;
                }
            }
            if (fds[0].revents != 0) {
                char buffer[8192];
                const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
                // EINTR and EAGAIN simply loop again; a zero return means the window closed its
                // end.
                if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
                    return Fail(
                        "Talvane ended the connection before the command had ended (did it "
                        "quit?); the command may have been done in part");
                }
                if (got > 0) {
                    input_.append(buffer, static_cast<size_t>(got));
                }
            }
        }
    }

    // One line of the answer; the exit code once the answer is complete, else -1.
    int Take(const std::string& line) {
        // Checks run in order: refusal marker, parse, version, then error. A single message may
        // carry out, err, ask and exit together; out and err are written before the question is
        // asked, and exit is read last.
        if (line == kInstanceAnswerRefused) {
            return Fail(
                "the running Talvane does not take commands from this talvane-cli (an older "
                "release?); close it, or use the talvane-cli that came with it");
        }
        std::string problem;
        const std::optional<InstanceMessage> message = InstanceMessage::Parse(line, &problem);
        if (!message) {
            return Fail("the running Talvane answered something that is not understood (" +
                        problem + "); the command may have been done in part");
        }
        if (std::string version = InstanceVersionProblem(*message, "the running Talvane");
            !version.empty()) {
            return Fail(version);
        }
        if (const std::string* error = message->Text("error")) {
            return Fail(*error);
        }
        if (const std::string* out = message->Text("out")) {
            std::fwrite(out->data(), 1, out->size(), stdout);
            std::fflush(stdout);
        }
        if (const std::string* err = message->Text("err")) {
            std::fwrite(err->data(), 1, err->size(), stderr);
            std::fflush(stderr);
        }
        if (const std::string* question = message->Text("ask")) {
            // The question goes to stderr so that stdout carries only the command's output; at end
            // of input an empty answer is sent.
            std::fputs(TerminalSafe(*question).c_str(), stderr);
            std::fflush(stderr);
            std::string answer;
            if (!std::getline(std::cin, answer)) {
                answer.clear();
            }
            if (!SendAll(fd_, MakeInstanceMessage().Set("answer", answer).Line())) {
                return Fail("Talvane went away while asking; nothing was done");
            }
        }
        if (const std::optional<int64_t> code = message->Number("exit")) {
            // A code outside 0 to 255 cannot be a process status, so it becomes kExitFailed; 256,
            // for example, ends as a failure.
            return *code >= 0 && *code <= 255 ? static_cast<int>(*code) : kExitFailed;
        }
        return -1;
    }

    int fd_;
    bool streaming_;
    std::string input_;
};

}  // namespace

// nullopt means the command runs in this process; a value is the exit code the window's answer
// gave.
std::optional<int> ForwardToWindow(int argc, const char* const* argv, const CliOptions& options) {
    // A virtual mouse of its own is no mouse of the window's.
    if (!options.virtualMode.empty()) {
        return std::nullopt;
    }
    std::string problem;
    // Forwards only when another process holds the instance lock; a free lock, or any other state
    // from the probe, runs the command here.
    if (ProbeInstanceLock(problem) != InstanceLockState::kHeldElsewhere) {
        return std::nullopt;
    }
    // A window that holds the lock but does not listen: alone, changes are refused.
    const int fd = ConnectInstanceSocket(InstanceSocketPath());
    if (fd < 0) {
        return std::nullopt;
    }
    // Only watch streams, so only watch installs the stop handlers and listens to standard input.
    const bool streaming = !options.words.empty() && options.words.front() == "watch";
    if (streaming) {
        CatchStopSignals();
    }
    Exchange exchange(fd, streaming);
    return exchange.Run(CliRequest::ForThisProcess(argc, argv, options).Message().Line());
}
