#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/platform/InstanceConnection.h"
#include "app/platform/InstanceProtocol.h"

// The running copy's end of the instance socket. Start it only while holding the
// InstanceLock: a socket file left at the path is then stale and replaced. A listener thread
// takes connections from processes of this user only and answers each known request after
// handing it to the owner's handler; what it cannot read within the idle time, or cannot
// understand, is refused (traced) without holding up other connections. A JSON request of this
// protocol version goes with its connection to the command handler, which answers it on a
// thread of its own; one of another version, or that is not understood, is answered with an
// error and closed.
class InstanceServer {
public:
    // Called on the listener thread; the owner posts to its UI thread from there.
    using Handler = std::function<void(InstanceRequest)>;
    // Called on the listener thread with a JSON request of this version and the client's
    // connection; it must not wait for the request's work.
    using CommandHandler =
        std::function<void(InstanceMessage, std::unique_ptr<InstanceConnection>)>;

    static constexpr int kDefaultIdleMs = 1000;

    InstanceServer() = default;
    ~InstanceServer();
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    // Listens on InstanceSocketPath() (mode 0600). False, with Problem() saying why, when the
    // socket cannot be made. idleMs bounds how long a connection may take to send its line.
    bool Start(Handler handler, int idleMs = kDefaultIdleMs) {
        return Start(std::move(handler), {}, idleMs);
    }
    bool Start(Handler handler, CommandHandler commands, int idleMs = kDefaultIdleMs);
    // Ends the listener, closes every connection and removes the socket file.
    void Stop();
    bool Running() const { return thread_.joinable(); }
    const std::string& Path() const { return path_; }
    const std::string& Problem() const { return problem_; }

private:
    void Run(int idleMs);

    // A complete JSON request line: answered, or handed over with its connection (fd then
    // belongs to the handler; false).
    bool TakeJsonRequest(int fd, std::string_view line, std::string rest);

    Handler handler_;
    CommandHandler commands_;
    std::string path_;
    std::string problem_;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::thread thread_;
};
