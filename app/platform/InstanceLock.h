#pragma once

#include <string>

// The single-instance lock of the program: an flock on "$XDG_RUNTIME_DIR/Talvane.lock". Without
// a runtime folder the file lies in a folder of this user's own, mode 0700, under /tmp. The lock
// goes with the process, however it ends. A lock that cannot be taken (a foreign or shared
// folder, a link or a folder in place of the file) may hide a running copy, so it is never
// taken for a free one: callers refuse to go on and say why.

// Where the lock file lies, or why no safe place can be had (path empty then).
struct InstanceLockPlace {
    std::string path;
    std::string problem;
};
InstanceLockPlace FindInstanceLockPlace();
// A file of the given name in the lock's folder; the instance socket lies beside the lock.
InstanceLockPlace FindInstanceFilePlace(const std::string& name);

// The path alone; empty when no safe folder can be had.
std::string InstanceLockPath();

enum class InstanceLockState { kTaken, kHeldElsewhere, kUnavailable };

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock without waiting.
    InstanceLockState TryTake();
    void Release();
    bool Held() const { return fd_ >= 0; }
    // Why the last TryTake gave kUnavailable, as a sentence to show.
    const std::string& Problem() const { return problem_; }

private:
    int fd_ = -1;
    std::string problem_;
};

// Tests the lock and lets it go again: kTaken when nobody holds it, kHeldElsewhere, or
// kUnavailable with problem saying why.
InstanceLockState ProbeInstanceLock(std::string& problem);
