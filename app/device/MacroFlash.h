#pragma once

#include <cstdint>
#include <mutex>
#include <string>

// Where the next macro starts in the mouse's macro memory, and the macro sent last that is not
// counted yet. Both survive the process in "macro_flash.dat": "FFOT", the position as a 32-bit
// little-endian integer, then the pending macro's button (-1 for none) and length (32 bits
// each) and its time on the steady clock (64 bits), so the next process counts it by the same
// rule. A file of the position alone is still read. Used by the worker and by the system
// page's reset.
class MacroFlash {
public:
    static constexpr int64_t kPendingAgeMs = 3000;

    // The file in the per-user data folder.
    static std::string DefaultPath();

    explicit MacroFlash(std::string path);

    // 0 when the file is missing, short or of another kind; unchanged when it cannot be read.
    // The pending macro is taken from the file too (none in a file of the position alone).
    void Load();
    int32_t Position() const;
    // Operations that change the position save it at once and report (and trace) a save that
    // failed; the position in memory is changed either way.
    bool SetPosition(int32_t position);

    // Position 0, nothing pending, file rewritten.
    bool Reset();
    // A macro of this length went to button at time now (saved).
    void SetPending(int button, int length, int64_t now);
    int PendingButton() const;
    // Counting adds the pending length plus 4 and rewrites the file.
    bool CountPending();
    // Counted when it is kPendingAgeMs old; true when it was.
    bool CountPendingIfDue(int64_t now);
    // Milliseconds until the pending macro is due (0 when it is); -1 when none is pending.
    int64_t PendingDueInMs(int64_t now) const;
    // Before a macro goes to button: another button's pending macro is counted at once, the
    // same button's only once it is old enough (the mouse overwrites it in place before).
    void CountPendingBefore(int button, int64_t now);
    // A macro of this device length found in the mouse's memory.
    bool AdvanceOver(int length);

private:
    bool SaveLocked() const;
    bool IsOldEnough(int64_t now) const;
    bool CountPendingLocked();

    std::string path_;
    mutable std::mutex lock_;
    int32_t position_ = 0;
    int pendingButton_ = -1;
    int pendingLength_ = 0;
    int64_t pendingTime_ = 0;
};
