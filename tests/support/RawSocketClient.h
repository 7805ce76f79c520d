#pragma once

// A Unix socket client for tests that sends what it is told, byte for byte.

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

class RawClient {
public:
    explicit RawClient(const std::string& path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    // A socket connected already (one end of a pair).
    explicit RawClient(int fd) : fd_(fd), connected_(fd >= 0) {}
    ~RawClient() { Close(); }
    bool Connected() const { return connected_; }
    bool Send(const std::string& bytes) {
        return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // Everything the server sends until it closes the connection; nullopt when it keeps it
    // open past a guard far beyond any timeout of the server's.
    std::optional<std::string> ReadToEnd() {
        std::string all = pendingLine_;
        pendingLine_.clear();
        for (;;) {
            pollfd p = {fd_, POLLIN, 0};
            if (poll(&p, 1, 20000) <= 0) {
                return std::nullopt;
            }
            char buffer[512];
            const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return all;
            }
            all.append(buffer, static_cast<std::size_t>(got));
        }
    }
    // The next line the server sends (without its end), waiting at most timeoutMs.
    std::optional<std::string> ReadLine(int timeoutMs = 20000) {
        while (pendingLine_.find('\n') == std::string::npos) {
            pollfd p = {fd_, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) {
                return std::nullopt;
            }
            char buffer[4096];
            const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return std::nullopt;
            }
            pendingLine_.append(buffer, static_cast<std::size_t>(got));
        }
        const std::size_t end = pendingLine_.find('\n');
        std::string line = pendingLine_.substr(0, end);
        pendingLine_.erase(0, end + 1);
        return line;
    }
    void Close() {
        if (fd_ >= 0) {
            close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    std::string pendingLine_;
};
