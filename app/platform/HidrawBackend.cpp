#include "app/platform/HidrawBackend.h"

#include <fcntl.h>
#include <hidapi.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "quorl/core/Utf8.h"

namespace {

// Input reports are read from a descriptor of our own on the hidraw node (hidapi has no way to
// wait on anything else): poll() on it and on the wake descriptor lets a queued task end the
// wait at once, and a report that arrives later stays in the kernel for the next read. hidapi's
// own descriptor is left for the feature reports; the kernel drops what queues up on it.
class HidrawDevice : public HidDevice {
public:
    HidrawDevice(hid_device* device, int inputFd) : device_(device), inputFd_(inputFd) {}
    ~HidrawDevice() override {
        if (inputFd_ >= 0) {
            close(inputFd_);
        }
        hid_close(device_);
    }

    int SendFeatureReport(const uint8_t* data, size_t length) override {
        return hid_send_feature_report(device_, data, length);
    }
    int GetFeatureReport(uint8_t* data, size_t length) override {
        return hid_get_feature_report(device_, data, length);
    }
    int ReadInputReport(uint8_t* data, size_t length, int timeoutMs, int wakeFd) override {
        if (inputFd_ < 0) {
            return ReadInSlices(data, length, timeoutMs, wakeFd);
        }
        pollfd p[2] = {{inputFd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        int ready = poll(p, wakeFd >= 0 ? 2 : 1, timeoutMs);
        if (ready < 0) {
            return errno == EINTR ? 0 : -1;
        }
        if (ready == 0 || (p[1].revents & POLLIN) != 0) {
            return 0;
        }
        if ((p[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            return -1;  // unplugged
        }
        ssize_t n = read(inputFd_, data, length);
        if (n < 0) {
            return errno == EAGAIN || errno == EINTR ? 0 : -1;
        }
        return static_cast<int>(n);
    }
    std::wstring Manufacturer() override {
        wchar_t text[512] = {};
        return hid_get_manufacturer_string(device_, text, 512) == 0 ? std::wstring(text) : L"";
    }
    std::wstring Product() override {
        wchar_t text[512] = {};
        return hid_get_product_string(device_, text, 512) == 0 ? std::wstring(text) : L"";
    }

private:
    // Without a descriptor of our own (a node that is not /dev/hidraw*): hidapi's read in short
    // slices, looking at the wake descriptor between them.
    int ReadInSlices(uint8_t* data, size_t length, int timeoutMs, int wakeFd) {
        constexpr int kSliceMs = 10;
        for (int left = timeoutMs;; left -= timeoutMs < 0 ? 0 : kSliceMs) {
            int got = hid_read_timeout(device_, data, length,
                                       timeoutMs < 0 ? kSliceMs : std::min(left, kSliceMs));
            if (got != 0 || (timeoutMs >= 0 && left <= kSliceMs)) {
                return got;
            }
            pollfd wake{wakeFd, POLLIN, 0};
            if (wakeFd >= 0 && poll(&wake, 1, 0) > 0) {
                return 0;
            }
        }
    }

    hid_device* device_;
    int inputFd_;
};

HidInterfaceInfo InfoOf(const hid_device_info* d) {
    HidInterfaceInfo info;
    info.path = d->path != nullptr ? d->path : "";
    info.vendor_id = d->vendor_id;
    info.product_id = d->product_id;
    info.release_number = d->release_number;
    info.usage_page = d->usage_page;
    info.usage = d->usage;
    info.interface_number = d->interface_number;
    info.bus = d->bus_type == HID_API_BUS_BLUETOOTH ? HidBus::Bluetooth : HidBus::Usb;
    return info;
}

// hidapi keeps no errno; opening the node once more tells what the system refused.
HidOpenFailure WhyNotOpened(const std::string& path) {
    HidOpenFailure failure;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        failure.reason = std::error_code(error, std::generic_category()).message();
        failure.accessDenied = error == EACCES || error == EPERM;
        return failure;
    }
    ::close(fd);
    const wchar_t* said = hid_error(nullptr);
    failure.reason = said != nullptr && *said != 0 ? Quorl::WideToUtf8(said)
                                                   : "the HID library could not open it";
    return failure;
}

}  // namespace

HidrawBackend::HidrawBackend() {
    if (hid_init() != 0) {
        const wchar_t* said = hid_error(nullptr);
        unavailable_ = "the HID library did not start" +
                       (said != nullptr && *said != 0 ? ": " + Quorl::WideToUtf8(said) : "");
    }
}

HidrawBackend::~HidrawBackend() {
    hid_exit();
}

std::vector<HidInterfaceInfo> HidrawBackend::Enumerate() {
    std::vector<HidInterfaceInfo> found;
    if (!unavailable_.empty()) {
        return found;
    }
    hid_device_info* list = hid_enumerate(kFamilyVendorId, 0);
    for (const hid_device_info* d = list; d != nullptr; d = d->next) {
        found.push_back(InfoOf(d));
    }
    hid_free_enumeration(list);
    return found;
}

std::unique_ptr<HidDevice> HidrawBackend::Open(const std::string& path, HidOpenFailure* failure) {
    hid_device* device = unavailable_.empty() ? hid_open_path(path.c_str()) : nullptr;
    if (device == nullptr) {
        if (failure != nullptr) {
            *failure = unavailable_.empty() ? WhyNotOpened(path) : HidOpenFailure{unavailable_};
        }
        return nullptr;
    }
    const int inputFd = path.rfind("/dev/hidraw", 0) == 0
                            ? open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                            : -1;
    return std::make_unique<HidrawDevice>(device, inputFd);
}

bool HidrawBackend::Describe(const std::string& path, HidInterfaceInfo& info) {
    for (const HidInterfaceInfo& i : Enumerate()) {
        if (i.path == path) {
            info = i;
            return true;
        }
    }
    return false;
}
