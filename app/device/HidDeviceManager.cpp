/*
 * Keeps the accepted filters, the enumerated interface entries, the refused interfaces and a
 * cached command handle, all behind the state_ lock, and builds the feature-report exchanges on
 * top of them. An exchange first gets the command handle through ExchangeHandle, then holds that
 * handle's exchange lock while it pauses, sends and reads back or waits for input reports. Input
 * reports read while waiting for a reply that are not replies go into the handle's kept queue. The
 * poll's ReadInputReport hands those out before it reads the device again.
 */
#include "app/device/HidDeviceManager.h"

#include <algorithm>
#include <cstring>

#include "app/device/DeviceReports.h"

HidDeviceManager::HidDeviceManager(HidBackend* backend, Sleeper* sleeper)
    : backend_(backend), sleeper_(sleeper) {}

HidDeviceManager::~HidDeviceManager() {
    // The entries are released here, but an exchange that still holds a shared handle keeps that
    // interface open until it returns.
    CloseAllInterfaces();
}

HidDeviceManager& HidDeviceManager::Instance() {
    static SteadySleeper sleeper;
    // The sleeper is constructed first, so as a function-local static it is destroyed after the
    // manager. The manager starts without a back end.
    static HidDeviceManager manager(nullptr, &sleeper);
    return manager;
}

void HidDeviceManager::SetBackend(HidBackend* backend) {
    std::lock_guard guard(state_);
    backend_ = backend;
}

HidBackend* HidDeviceManager::Backend() const {
    std::lock_guard guard(state_);
    return backend_;
}

void HidDeviceManager::AddDeviceFilter(const DeviceFilter& filter) {
    std::lock_guard guard(state_);
    filters_.push_back(filter);
}

void HidDeviceManager::ClearDeviceFilters() {
    std::lock_guard guard(state_);
    filters_.clear();
}

std::vector<DeviceFilter> HidDeviceManager::Filters() const {
    std::lock_guard guard(state_);
    return filters_;
}

bool HidDeviceManager::FindFilter(uint16_t vendorId, uint16_t productId,
                                  DeviceFilter& filter) const {
    std::lock_guard guard(state_);
    for (const DeviceFilter& f : filters_) {
        if (f.vendor_id == vendorId && f.product_id == productId) {
            filter = f;
            return true;
        }
    }
    return false;
}

void HidDeviceManager::SetSelectedType(int32_t deviceType) {
    std::lock_guard guard(state_);
    selectedType_ = deviceType;
    // Dropping the cached handle makes the next GetCommandHandle pick again among entries of the
    // new type.
    commandHandle_.reset();
}

int32_t HidDeviceManager::SelectedType() const {
    std::lock_guard guard(state_);
    return selectedType_;
}

void HidDeviceManager::ClearCommandHandle() {
    std::lock_guard guard(state_);
    commandHandle_.reset();
}

void HidDeviceManager::SetOpened() {
    std::lock_guard guard(state_);
    opened_ = true;
}

bool HidDeviceManager::IsOpened() const {
    std::lock_guard guard(state_);
    return opened_;
}

void HidDeviceManager::AddEntry(HidInterfaceEntry entry) {
    std::lock_guard guard(state_);
    // The index is the entry's position at the time it is appended. A longer path is cut to
    // kMaxPathLength bytes.
    entry.index = static_cast<int32_t>(entries_.size());
    if (entry.path.size() > kMaxPathLength) {
        entry.path.resize(kMaxPathLength);
    }
    entries_.push_back(std::move(entry));
}

void HidDeviceManager::AddRefused(HidRefusedInterface refused) {
    std::lock_guard guard(state_);
    refused_.push_back(std::move(refused));
}

std::vector<HidRefusedInterface> HidDeviceManager::RefusedInterfaces() const {
    std::lock_guard guard(state_);
    std::vector<HidRefusedInterface> out;
    for (const HidRefusedInterface& r : refused_) {
        if (selectedType_ == 0 || r.device_type == selectedType_) {
            out.push_back(r);
        }
    }
    return out;
}

void HidDeviceManager::CloseAllInterfaces() {
    std::vector<HidInterfaceEntry> closing;
    {
        std::lock_guard guard(state_);
        // Refused interfaces are cleared even when nothing was opened.
        refused_.clear();
        if (!opened_) {
            return;
        }
        opened_ = false;
        commandHandle_.reset();
        // The entries leave the list under the lock, but their handles are released only when
        // `closing` goes out of scope, after the lock is dropped.
        closing.swap(entries_);
    }
    // An exchange still running keeps its handle alive until it ends.
}

bool HidDeviceManager::ListInterfaces(std::vector<HidInterfaceEntry>& out) const {
    std::lock_guard guard(state_);
    if (entries_.empty()) {
        // This is false only when there are no entries at all. Entries that exist but are none of
        // the selected type give true with nothing added, and `out` is appended to, not cleared.
        return false;
    }
    for (const HidInterfaceEntry& e : entries_) {
        if (selectedType_ == 0 || e.device_type == selectedType_) {
            out.push_back(e);
        }
    }
    return true;
}

int HidDeviceManager::PickCommandEntry() const {
    // Callers must hold state_. Modes are tried in the order cable, Bluetooth, receiver, second
    // receiver. For example, entries [receiver, cable] of the selected type give index 1. A
    // selected type of 0 matches only entries whose type is 0.
    for (int mode : {kModeCable, kModeBluetooth, kModeReceiver, kModeReceiver2}) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].device_type == selectedType_ && entries_[i].connection_mode == mode) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

int HidDeviceManager::GetConnectionMode() const {
    std::lock_guard guard(state_);
    int i = PickCommandEntry();
    return i < 0 ? -1 : entries_[i].connection_mode;
}

HidHandlePtr HidDeviceManager::GetCommandHandle() {
    std::lock_guard guard(state_);
    if (commandHandle_) {
        return commandHandle_;
    }
    int i = PickCommandEntry();
    if (i >= 0) {
        // An entry without a handle leaves the cache empty, so the next call searches again.
        commandHandle_ = entries_[i].handle;
    }
    return commandHandle_;
}

int HidDeviceManager::FindInterface(int vendorId, int productId, int connectionMode) const {
    std::lock_guard guard(state_);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const HidInterfaceEntry& e = entries_[i];
        if (e.vendor_id == vendorId && e.product_id == productId &&
            e.connection_mode == connectionMode) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool HidDeviceManager::GetWiredReleaseNumber(int32_t& releaseNumber) const {
    std::lock_guard guard(state_);
    for (const HidInterfaceEntry& e : entries_) {
        // The first cable entry in list order wins, whatever the selected type.
        if (e.connection_mode == kModeCable) {
            releaseNumber = e.release_number;
            return true;
        }
    }
    return false;
}

namespace {
// A get's result as a byte count within the buffer; 0 for nothing or an error.
size_t Delivered(int result, size_t length) {
    // For example, a result of 70 with length 65 gives 65, and -1 gives 0.
    return result > 0 ? std::min(static_cast<size_t>(result), length) : 0;
}
}  // namespace

HidHandlePtr HidDeviceManager::ExchangeHandle(size_t length) {
    // Even for a zero length the command handle is looked up and may be cached; only the returned
    // pointer is dropped.
    HidHandlePtr handle = IsOpened() ? GetCommandHandle() : nullptr;
    return length == 0 ? nullptr : handle;
}

bool HidDeviceManager::SendFeatureReport(uint8_t* buffer, size_t length, bool readBack,
                                         size_t* received) {
    if (received != nullptr) {
        *received = 0;
    }
    HidHandlePtr handle = ExchangeHandle(length);
    if (!handle) {
        return false;
    }
    std::lock_guard exchange(handle->exchange);
    // The pause is taken inside the exchange lock, so it also separates back-to-back exchanges on
    // the same interface.
    sleeper_->SleepMs(kFeaturePauseMs);
    std::vector<uint8_t> scratch(buffer, buffer + length);
    int result = handle->device->SendFeatureReport(scratch.data(), length);
    if (result > 0 && readBack) {
        // There are up to 10 gets, with a 10 ms pause between failures and none after the last, so
        // at most 90 ms of pauses. With read back, the result is the last get's and `received` is
        // set.
        for (int attempt = 0; attempt < kReadBackAttempts; ++attempt) {
            // Each get starts again from the request bytes, so the buffer begins with the report
            // id.
            std::memcpy(scratch.data(), buffer, length);
            result = handle->device->GetFeatureReport(scratch.data(), length);
            if (result > 0) {
                break;
            }
            if (attempt + 1 < kReadBackAttempts) {
                sleeper_->SleepMs(kReadBackPauseMs);
            }
        }
        std::memcpy(buffer, scratch.data(), length);
        if (received != nullptr) {
            *received = Delivered(result, length);
        }
    }
    return result > 0;
}

bool HidDeviceManager::SendAndWaitAck(uint8_t* buffer, size_t length, size_t* received) {
    if (received != nullptr) {
        *received = 0;
    }
    HidHandlePtr handle = ExchangeHandle(length);
    if (!handle) {
        return false;
    }
    std::lock_guard exchange(handle->exchange);
    // Replies already waiting are dropped before the send, so they cannot pass for this command's
    // acknowledgement.
    DropStaleReplies(*handle);
    std::vector<uint8_t> scratch(buffer, buffer + length);
    if (handle->device->SendFeatureReport(scratch.data(), length) <= 0) {
        return false;
    }
    size_t got = 0;
    for (int read = 0; read < kAckReads; ++read) {
        int input = ReadReplyLocked(*handle, scratch.data(), length);
        // An acknowledgement is an input report starting 0x54 0xE4 0x01; the answer itself is then
        // fetched with one feature get. The worst case is 5 reads of up to 100 ms plus 4 pauses of
        // 200 ms, which is 1300 ms.
        if (input >= 3 && scratch[0] == 0x54 && scratch[1] == 0xE4 && scratch[2] == 0x01) {
            std::memcpy(scratch.data(), buffer, length);
            got = Delivered(handle->device->GetFeatureReport(scratch.data(), length), length);
            break;
        }
        if (read + 1 < kAckReads) {
            sleeper_->SleepMs(kAckPauseMs);
        }
    }
    std::memcpy(buffer, scratch.data(), length);
    if (received != nullptr) {
        *received = got;
    }
    return got > 0;
}

namespace {
constexpr size_t kMaxKeptReports = 64;
constexpr size_t kReportBuffer = 65;

bool IsReply(const uint8_t* report, int size) {
    // A reply starts with 0x54 followed by 0xE3 or 0xE4. Any other report belongs to the poll.
    return size >= 2 && report[0] == 0x54 && (report[1] == 0xE3 || report[1] == 0xE4);
}

void Keep(HidHandle& handle, const uint8_t* report, int size) {
    // At 64 kept reports the oldest is dropped to make room.
    if (handle.kept.size() == kMaxKeptReports) {
        handle.kept.pop_front();
    }
    handle.kept.emplace_back(report, report + size);
}
}  // namespace

int HidDeviceManager::ReadInputLocked(HidHandle& handle, uint8_t* buffer, size_t length, int wakeFd,
                                      int timeoutMs) {
    // Kept reports are served first, in arrival order, without touching the device; the wake
    // descriptor and time-out play no part then.
    if (!handle.kept.empty()) {
        std::vector<uint8_t> report = std::move(handle.kept.front());
        handle.kept.pop_front();
        size_t n = std::min(length, report.size());
        std::copy(report.begin(), report.begin() + n, buffer);
        return static_cast<int>(n);
    }
    int got = handle.device->ReadInputReport(buffer, length, timeoutMs, wakeFd);
    // The count is clamped to the buffer and any error becomes -1.
    return got < 0 ? -1 : std::min<int>(got, static_cast<int>(length));
}

int HidDeviceManager::ReadReplyLocked(HidHandle& handle, uint8_t* buffer, size_t length) {
    int got = handle.device->ReadInputReport(buffer, length, kInputTimeoutMs, -1);
    got = got < 0 ? -1 : std::min<int>(got, static_cast<int>(length));
    // The caller still gets the non-reply in its buffer; keeping a copy only makes sure the poll
    // sees it too.
    if (got > 0 && !IsReply(buffer, got)) {
        Keep(handle, buffer, got);  // a device report the poll still has to see
    }
    return got;
}

void HidDeviceManager::DropStaleReplies(HidHandle& handle) {
    uint8_t report[kReportBuffer];
    // Reads with a zero time-out take only what is already waiting, at most 64 reports, and stop
    // at the first empty or failed read.
    for (size_t i = 0; i < kMaxKeptReports; ++i) {
        int got = handle.device->ReadInputReport(report, sizeof report, 0, -1);
        if (got <= 0) {
            return;
        }
        if (!IsReply(report, got)) {
            Keep(handle, report, got);
        }
    }
}

bool HidDeviceManager::SendAndAwaitReply(uint8_t* buffer, size_t length, int reads, int pauseMs,
                                         const ReplyJudge& judge) {
    HidHandlePtr handle = ExchangeHandle(length);
    if (!handle) {
        return false;
    }
    std::lock_guard exchange(handle->exchange);
    // Unlike SendAndWaitAck, this pauses before draining, as SendFeatureReport does.
    sleeper_->SleepMs(kFeaturePauseMs);
    DropStaleReplies(*handle);
    std::vector<uint8_t> scratch(buffer, buffer + length);
    if (handle->device->SendFeatureReport(scratch.data(), length) <= 0) {
        return false;
    }
    for (int read = 0; read < reads; ++read) {
        uint8_t report[kReportBuffer] = {};
        int got = ReadReplyLocked(*handle, report, sizeof report);
        // A time-out counts as undecided. Every undecided read is followed by a pause, the last
        // one included, so the worst case is reads × (100 ms + pauseMs).
        int verdict = got > 0 ? judge(report, got) : 0;
        if (verdict != 0) {
            return verdict > 0;
        }
        sleeper_->SleepMs(pauseMs);
    }
    return false;
}

int HidDeviceManager::ReadInputReport(const HidHandlePtr& handle, uint8_t* buffer, size_t length,
                                      int wakeFd, int timeoutMs) {
    // This returns without taking any lock.
    if (!handle || length == 0) {
        return -1;
    }
    // Holding the exchange lock keeps this read from interleaving with a command exchange on the
    // same handle.
    std::lock_guard exchange(handle->exchange);
    return ReadInputLocked(*handle, buffer, length, wakeFd, timeoutMs);
}

void HidDeviceManager::QueryPairedIds(HidDevice& device, uint16_t& vendorId, uint16_t& productId) {
    const DeviceReports::Report query = DeviceReports::BuildPairedIdsQuery();
    vendorId = 0;
    productId = 0;
    // The query goes straight to the device, with no exchange lock and no leading pause.
    if (device.SendFeatureReport(query.data(), query.size()) > 0) {
        for (int attempt = 0; attempt < kReadBackAttempts; ++attempt) {
            DeviceReports::Report answer = query;
            if (device.GetFeatureReport(answer.data(), answer.size()) > 0) {
                // The ids are little-endian at bytes 3–4 and 5–6; for example answer[3] = 0x34 and
                // answer[4] = 0x12 give 0x1234. A pause follows every failed get, the last one
                // included.
                vendorId = static_cast<uint16_t>(answer[3] | (answer[4] << 8));
                productId = static_cast<uint16_t>(answer[5] | (answer[6] << 8));
                break;
            }
            sleeper_->SleepMs(kReadBackPauseMs);
        }
    }
    // The fixed pair is used both when no get succeeded and when the device answered with two zero
    // ids.
    if (vendorId == 0 && productId == 0) {
        vendorId = 0x3434;
        productId = 0xD032;
    }
}
