#include "app/device/MacroFlash.h"

#include <filesystem>

#include "app/startup/IniFile.h"
#include "app/startup/Paths.h"
#include "app/startup/Trace.h"
#include "quorl/core/Utf8.h"

namespace {
constexpr char kSignature[4] = {'F', 'F', 'O', 'T'};

// Unsigned arithmetic, so a huge stored position wraps instead of overflowing.
int32_t Add(int32_t position, int64_t amount) {
    return static_cast<int32_t>(static_cast<uint32_t>(position) + static_cast<uint32_t>(amount));
}

// Signature, position, then the pending macro's button (-1: none), length and time.
constexpr size_t kPendingFileSize = 24;
// Bounds of a pending macro read from the file: a button index is one byte, a macro's device
// form at most 6 + 4 * 255 bytes.
constexpr int32_t kMaxButton = 255;
constexpr int32_t kMaxMacroLength = 6 + 4 * 255;

uint64_t ReadLittleEndian(const std::string& bytes, size_t at, int count) {
    uint64_t v = 0;
    for (int i = 0; i < count; ++i) {
        v |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    }
    return v;
}

void AppendLittleEndian(std::string& bytes, uint64_t v, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}
}  // namespace

std::string MacroFlash::DefaultPath() {
    return Quorl::WideToUtf8(GetDataFolder()) + "macro_flash.dat";
}

MacroFlash::MacroFlash(std::string path) : path_(std::move(path)) {}

void MacroFlash::Load() {
    std::error_code ec;
    bool exists = std::filesystem::exists(path_, ec);
    std::lock_guard guard(lock_);
    if (!ec && !exists) {
        position_ = 0;
        pendingButton_ = -1;
        return;
    }
    std::string contents;
    if (!std::filesystem::is_regular_file(path_, ec) || !ReadWholeFile(path_, contents)) {
        return;
    }
    if (contents.size() < 8 || contents.compare(0, 4, kSignature, 4) != 0) {
        position_ = 0;
        pendingButton_ = -1;
        return;
    }
    position_ = static_cast<int32_t>(ReadLittleEndian(contents, 4, 4));
    pendingButton_ = -1;
    pendingLength_ = 0;
    // A newer file also holds the macro sent last that was not counted yet.
    if (contents.size() >= kPendingFileSize) {
        const auto button = static_cast<int32_t>(ReadLittleEndian(contents, 8, 4));
        const auto length = static_cast<int32_t>(ReadLittleEndian(contents, 12, 4));
        if (button >= 0 && button <= kMaxButton && length >= 0 && length <= kMaxMacroLength) {
            pendingButton_ = button;
            pendingLength_ = length;
            pendingTime_ = static_cast<int64_t>(ReadLittleEndian(contents, 16, 8));
        }
    }
}

int32_t MacroFlash::Position() const {
    std::lock_guard guard(lock_);
    return position_;
}

bool MacroFlash::SetPosition(int32_t position) {
    std::lock_guard guard(lock_);
    position_ = position;
    return SaveLocked();
}

bool MacroFlash::SaveLocked() const {
    std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
    std::string contents(kSignature, 4);
    AppendLittleEndian(contents, static_cast<uint32_t>(position_), 4);
    AppendLittleEndian(contents, static_cast<uint32_t>(pendingButton_), 4);
    AppendLittleEndian(contents, static_cast<uint32_t>(pendingLength_), 4);
    AppendLittleEndian(contents, static_cast<uint64_t>(pendingTime_), 8);
    if (!WriteFileAtomically(path_, contents)) {
        TraceFailure("macro memory position: cannot write " + path_);
        return false;
    }
    return true;
}

bool MacroFlash::Reset() {
    std::lock_guard guard(lock_);
    position_ = 0;
    pendingButton_ = -1;
    pendingLength_ = 0;
    return SaveLocked();
}

void MacroFlash::SetPending(int button, int length, int64_t now) {
    std::lock_guard guard(lock_);
    pendingButton_ = button;
    pendingLength_ = length;
    pendingTime_ = now;
    // Kept in the file, so a process that ends within the age still has it counted by the next.
    SaveLocked();
}

int MacroFlash::PendingButton() const {
    std::lock_guard guard(lock_);
    return pendingButton_;
}

bool MacroFlash::CountPendingLocked() {
    if (pendingButton_ < 0) {
        return true;
    }
    position_ = Add(position_, int64_t{pendingLength_} + 4);
    pendingButton_ = -1;
    pendingLength_ = 0;
    return SaveLocked();
}

bool MacroFlash::IsOldEnough(int64_t now) const {
    // A time ahead of the clock was taken before a restart of the machine: long since stored.
    return now - pendingTime_ >= kPendingAgeMs || now < pendingTime_;
}

bool MacroFlash::CountPending() {
    std::lock_guard guard(lock_);
    return CountPendingLocked();
}

bool MacroFlash::CountPendingIfDue(int64_t now) {
    std::lock_guard guard(lock_);
    if (pendingButton_ < 0 || !IsOldEnough(now)) {
        return false;
    }
    CountPendingLocked();
    return true;
}

int64_t MacroFlash::PendingDueInMs(int64_t now) const {
    std::lock_guard guard(lock_);
    if (pendingButton_ < 0) {
        return -1;
    }
    return IsOldEnough(now) ? 0 : pendingTime_ + kPendingAgeMs - now;
}

void MacroFlash::CountPendingBefore(int button, int64_t now) {
    std::lock_guard guard(lock_);
    if (pendingButton_ < 0) {
        return;
    }
    if (pendingButton_ != button || IsOldEnough(now)) {
        CountPendingLocked();
    }
}

bool MacroFlash::AdvanceOver(int length) {
    std::lock_guard guard(lock_);
    int32_t next = Add(position_, int64_t{length} + 4);
    if (((static_cast<uint32_t>(next)) & 0xFF) == 254) {
        next = Add(position_, int64_t{length} + 8);
    }
    position_ = next;
    // Kept at once, so a restart after reading the mouse knows where its macros end.
    return SaveLocked();
}
