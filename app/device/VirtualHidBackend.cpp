/*
 * Presents HID interfaces served over Unix sequenced-packet sockets in a folder, each announced by
 * a descriptor file beside its socket. VirtualHidBackend lists and describes interfaces by reading
 * those files. Its Open connects to the socket and wraps it in a VirtualHidDevice, which sends
 * tagged requests, waits for the tagged reply and queues unasked input reports met meanwhile for
 * ReadInputReport. VirtualHidWatcher records what is already present, then on its own thread turns
 * inotify events on descriptor files into arrival and removal notices. It keeps each socket's
 * identity text so a removal can still report it after the file is gone.
 */
#include "app/device/VirtualHidBackend.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/device/HidIdentity.h"
#include "app/device/VirtualHidProtocol.h"

namespace fs = std::filesystem;

namespace {

// Steady clock, so deadlines are unaffected by wall-clock changes.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Reads the whole descriptor file beside the socket; a missing file gives nullopt, and
// ParseDescriptor gets the socket path along with the text.
std::optional<VirtualHid::Descriptor> ReadDescriptor(const std::string& socketPath) {
    std::ifstream in(VirtualHid::DescriptorPathFor(socketPath));
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return VirtualHid::ParseDescriptor(text.str(), socketPath);
}

// One connection to an interface of the virtual mouse. Input reports that arrive while a
// request waits for its reply are kept for the next input read, as the kernel keeps them.
class VirtualHidDevice : public HidDevice {
public:
    // Beyond this many queued reports the oldest is dropped, so a caller that never reads input
    // cannot grow the queue without bound.
    static constexpr size_t kMaxQueuedInputs = 64;

    VirtualHidDevice(int fd, VirtualHid::Descriptor d) : fd_(fd), descriptor_(std::move(d)) {}
    ~VirtualHidDevice() override { close(fd_); }

    int SendFeatureReport(const uint8_t* data, size_t length) override {
        auto reply = Request(VirtualHid::kSetFeature, data, length);
        // Byte 1 of the reply is the status; on success the full length sent is reported.
        return reply && (*reply)[1] == 1 ? static_cast<int>(length) : -1;
    }

    int GetFeatureReport(uint8_t* data, size_t length) override {
        auto reply = Request(VirtualHid::kGetFeature, data, length);
        if (!reply || (*reply)[1] != 1) {
            return -1;
        }
        // The answer starts after the tag and status bytes; a 10-byte reply into a 64-byte buffer
        // copies 8 bytes and returns 8. Request only returns replies of at least 2 bytes, so
        // size() - 2 cannot wrap.
        size_t n = std::min(length, reply->size() - 2);
        std::copy(reply->begin() + 2, reply->begin() + 2 + n, data);
        return static_cast<int>(n);
    }

    int ReadInputReport(uint8_t* data, size_t length, int timeoutMs, int wakeFd) override {
        // A negative timeout waits without limit; zero still polls once.
        const bool endless = timeoutMs < 0;
        int64_t deadline = NowMs() + std::max(timeoutMs, 0);
        while (inputs_.empty()) {
            // Recomputed each round because messages that are not input reports can arrive and be
            // dropped by Keep before the deadline.
            int wait = endless ? -1 : static_cast<int>(std::max<int64_t>(0, deadline - NowMs()));
            std::vector<uint8_t> message;
            int got = Receive(message, wait, wakeFd);
            if (got < 0) {
                return -1;
            }
            if (got == 0) {
                return 0;
            }
            Keep(message);
            // A message that was not an input leaves the queue empty; past the deadline this gives
            // 0 instead of polling again.
            if (!endless && NowMs() >= deadline && inputs_.empty()) {
                return 0;
            }
        }
        std::vector<uint8_t> report = std::move(inputs_.front());
        inputs_.pop_front();
        // A report longer than the buffer is cut to length and the rest is lost.
        size_t n = std::min(length, report.size());
        std::copy(report.begin(), report.begin() + n, data);
        return static_cast<int>(n);
    }

    std::wstring Manufacturer() override { return descriptor_.manufacturer; }
    std::wstring Product() override { return descriptor_.product; }

private:
    // 1 message received, 0 time-out or woken (wakeFd readable), -1 the device is gone. Woken,
    // nothing is taken from the socket.
    int Receive(std::vector<uint8_t>& message, int timeoutMs, int wakeFd = -1) {
        if (closed_) {
            return -1;
        }
        // Without a wake descriptor only the first entry is passed to poll, so the -1 entry is
        // never examined.
        pollfd p[2] = {{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        int ready = poll(p, wakeFd >= 0 ? 2 : 1, timeoutMs);
        if (ready <= 0) {
            // EINTR is reported as a time-out, 0, not as a lost device.
            return ready == 0 || errno == EINTR ? 0 : -1;
        }
        // The wake descriptor is checked first; a message that is also waiting stays in the socket
        // for a later read.
        if ((p[1].revents & POLLIN) != 0) {
            return 0;
        }
        // With SOCK_SEQPACKET one recv takes exactly one message, up to kMaxMessage bytes.
        message.resize(VirtualHid::kMaxMessage);
        ssize_t n = recv(fd_, message.data(), message.size(), 0);
        // 0 means the peer closed; after that every call fails at once through closed_.
        if (n <= 0) {
            closed_ = true;
            return -1;
        }
        message.resize(static_cast<size_t>(n));
        return 1;
    }

    void Keep(const std::vector<uint8_t>& message) {
        // Only input messages with at least one report byte are kept, with the tag stripped;
        // anything else, such as a late reply, is dropped.
        if (message.size() > 1 && message[0] == VirtualHid::kInput) {
            if (inputs_.size() == kMaxQueuedInputs) {
                inputs_.pop_front();
            }
            inputs_.emplace_back(message.begin() + 1, message.end());
        }
    }

    std::optional<std::vector<uint8_t>> Request(uint8_t kind, const uint8_t* data, size_t length) {
        // One byte goes to the tag, so length may be at most kMaxMessage - 1.
        if (closed_ || length + 1 > VirtualHid::kMaxMessage) {
            return std::nullopt;
        }
        std::vector<uint8_t> message(length + 1);
        message[0] = kind;
        std::copy(data, data + length, message.begin() + 1);
        // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE.
        if (send(fd_, message.data(), message.size(), MSG_NOSIGNAL) < 0) {
            closed_ = true;
            return std::nullopt;
        }
        // One deadline covers the whole wait, so input reports arriving meanwhile cannot stretch
        // it past kReplyTimeoutMs.
        int64_t deadline = NowMs() + VirtualHidBackend::kReplyTimeoutMs;
        while (true) {
            int wait = static_cast<int>(std::max<int64_t>(0, deadline - NowMs()));
            std::vector<uint8_t> reply;
            // A time-out gives nullopt but leaves closed_ unset, so the connection stays usable.
            if (Receive(reply, wait) <= 0) {
                return std::nullopt;
            }
            // The first reply message is taken as this request's answer; input reports before it
            // are queued.
            if (reply.size() >= 2 && reply[0] == VirtualHid::kReply) {
                return reply;
            }
            Keep(reply);
        }
    }

    int fd_;
    VirtualHid::Descriptor descriptor_;
    std::deque<std::vector<uint8_t>> inputs_;
    bool closed_ = false;
};

}  // namespace

VirtualHidBackend::VirtualHidBackend(std::string folder) : folder_(std::move(folder)) {}

std::string VirtualHidBackend::FolderFromEnvironment() {
    const char* dir = std::getenv("TALVANE_VIRTUAL_HID_DIR");
    return dir != nullptr ? dir : "";
}

std::vector<HidInterfaceInfo> VirtualHidBackend::Enumerate() {
    std::vector<std::string> sockets;
    // With an error_code the iterator does not throw; a missing folder gives an empty list.
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder_, error)) {
        std::string path = item.path().string();
        std::string name = item.path().filename().string();
        // Hidden names are skipped; each descriptor file is turned into its socket path.
        if (!name.empty() && name[0] != '.' &&
            item.path().extension() == VirtualHid::kDescriptorSuffix) {
            sockets.push_back(VirtualHid::SocketPathFor(path));
        }
    }
    // Sorted so the result does not depend on directory order.
    std::sort(sockets.begin(), sockets.end());
    std::vector<HidInterfaceInfo> found;
    for (const std::string& socketPath : sockets) {
        // A descriptor that vanished or failed to parse after listing is left out.
        if (auto d = ReadDescriptor(socketPath)) {
            found.push_back(d->info);
        }
    }
    return found;
}

bool VirtualHidBackend::Describe(const std::string& path, HidInterfaceInfo& info) {
    auto d = ReadDescriptor(path);
    if (!d) {
        return false;
    }
    info = d->info;
    return true;
}

std::unique_ptr<HidDevice> VirtualHidBackend::Open(const std::string& path,
                                                   HidOpenFailure* failure) {
    auto refuse = [failure](std::string reason, int error) -> std::unique_ptr<HidDevice> {
        if (failure != nullptr) {
            failure->reason = std::move(reason);
            // accessDenied is set only for EACCES and EPERM, so the code 0 used for an unreadable
            // description never marks a denial.
            failure->accessDenied = error == EACCES || error == EPERM;
        }
        return nullptr;
    };
    auto systemError = [&refuse](int error) {
        return refuse(std::error_code(error, std::generic_category()).message(), error);
    };
    auto d = ReadDescriptor(path);
    sockaddr_un address{};
    if (!d) {
        return refuse("its description cannot be read", 0);
    }
    // sun_path also needs room for the terminating NUL, so a path exactly its size is refused too.
    if (path.size() >= sizeof address.sun_path) {
        return systemError(ENAMETOOLONG);
    }
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return systemError(errno);
    }
    address.sun_family = AF_UNIX;
    // Copies the NUL as well; the size check above guarantees it fits.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // errno is saved before close can change it.
        const int error = errno;
        close(fd);
        return systemError(error);
    }
    return std::make_unique<VirtualHidDevice>(fd, std::move(*d));
}

VirtualHidWatcher::VirtualHidWatcher(std::string folder) : folder_(std::move(folder)) {}

VirtualHidWatcher::~VirtualHidWatcher() {
    Stop();
}

bool VirtualHidWatcher::Start(DeviceChangeHandler handler) {
    if (thread_.joinable()) {
        return false;
    }
    std::error_code error;
    // Made first so the watch can be added before the virtual mouse creates the folder; a failure
    // here shows up as inotify_add_watch failing.
    fs::create_directories(folder_, error);
    int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    if (inotify_add_watch(fd, folder_.c_str(),
                          IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM) < 0 ||
        pipe2(stopPipe_, O_CLOEXEC) != 0) {
        close(fd);
        return false;
    }
    // What is there already is known, so that its removal can be told.
    VirtualHidBackend backend(folder_);
    for (const HidInterfaceInfo& info : backend.Enumerate()) {
        identities_[info.path] = BuildIdentityText(info);
    }
    // From here identities_ is used only by the thread until Stop joins it.
    thread_ = std::thread([this, fd, handler = std::move(handler)] { Run(fd, handler); });
    return true;
}

void VirtualHidWatcher::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    char stop = 1;
    (void)!write(stopPipe_[1], &stop, 1);
    thread_.join();
    close(stopPipe_[0]);
    close(stopPipe_[1]);
    // Marked closed; a later Start makes a new pipe.
    stopPipe_[0] = stopPipe_[1] = -1;
}

void VirtualHidWatcher::Run(int fd, DeviceChangeHandler handler) {
    VirtualHidBackend backend(folder_);
    // Aligned so the record casts below are properly aligned; one read can hold several events.
    alignas(inotify_event) char buffer[4096];
    while (true) {
        pollfd p[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        // A poll error or a stop byte ends the loop, even with events still pending.
        if (poll(p, 2, -1) < 0 || (p[1].revents & POLLIN)) {
            break;
        }
        // The descriptor is non-blocking, so with nothing left read returns -1 and the loop below
        // is skipped.
        ssize_t n = read(fd, buffer, sizeof buffer);
        for (ssize_t at = 0; n > 0 && at < n;) {
            auto* event = reinterpret_cast<inotify_event*>(buffer + at);
            // Each record is the fixed header plus len bytes of padded name; with a 16-byte header
            // and len 16, the next record starts 32 bytes on.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            std::string name = event->len > 0 ? event->name : "";
            if (name.empty() || name[0] == '.' ||
                fs::path(name).extension() != VirtualHid::kDescriptorSuffix) {
                continue;
            }
            // Events name the descriptor file; the notice carries the matching socket path
            // instead.
            std::string socketPath = VirtualHid::SocketPathFor(folder_ + "/" + name);
            if (event->mask & (IN_MOVED_TO | IN_CLOSE_WRITE)) {
                HidInterfaceInfo info;
                // A descriptor that cannot be read or parsed is not announced.
                if (backend.Describe(socketPath, info)) {
                    std::string identity = BuildIdentityText(info);
                    identities_[socketPath] = identity;
                    handler({DeviceChange::Arrival, socketPath, identity});
                }
            } else if (event->mask & (IN_DELETE | IN_MOVED_FROM)) {
                auto known = identities_.find(socketPath);
                // A file never seen is still reported as removed, with an empty identity.
                std::string identity = known != identities_.end() ? known->second : "";
                if (known != identities_.end()) {
                    identities_.erase(known);
                }
                handler({DeviceChange::Removal, socketPath, identity});
            }
        }
    }
    // The inotify descriptor belongs to the thread and is closed here; Stop closes the pipe after
    // the join.
    close(fd);
}
