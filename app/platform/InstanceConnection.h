#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

#include "app/platform/InstanceMessage.h"

// The running copy's end of one client after its JSON request was read: what is answered goes
// out as queued lines, and the client may send lines back (the answer to a question). Queue
// never blocks, so the device worker may print to it; the thread that serves the request sends
// the queue (Flush, ServeUntilGone). A client that goes away, or lets too much pile up unread,
// is given up, and nothing more reaches it.
class InstanceConnection {
public:
    // Unread bytes past this give the client up: it does not read what it asked for.
    static constexpr std::size_t kMaxQueued = 4 * 1024 * 1024;

    // Takes the socket; `input` is what the client sent after its request line.
    InstanceConnection(int fd, std::string input);
    ~InstanceConnection();
    InstanceConnection(const InstanceConnection&) = delete;
    InstanceConnection& operator=(const InstanceConnection&) = delete;

    // From any thread.
    void Queue(const InstanceMessage& message);
    // Ends ReadLine and ServeUntilGone at once, from any thread; for good.
    void Wake();
    bool Gone() const { return gone_; }

    // The serving thread: sends what is queued, waiting at most timeoutMs for a slow reader.
    // False once the client is gone.
    bool Flush(int timeoutMs);
    // The next line the client sends (without '\n'), sending the queue meanwhile; nothing when
    // the time ran out, the line grew too long, the client went or Wake was called.
    std::optional<std::string> ReadLine(int timeoutMs);
    // Sends what is queued as it comes until the client closes its end or Wake is called.
    void ServeUntilGone();

private:
    // Moves the queue to the bytes being sent; false when nothing is left to send.
    bool TakeQueued();
    // One non-blocking send of what is pending; false once the client is gone.
    bool SendSome();
    void GiveUp();

    int fd_;
    int wakeFd_;
    std::string input_;    // serving thread only
    std::string sending_;  // serving thread only
    std::mutex lock_;
    std::string queued_;
    std::atomic<bool> gone_{false};
    std::atomic<bool> woken_{false};
};
