/*
 * Finds a per-user folder for the program's instance files and takes an exclusive, non-blocking
 * flock on a lock file there. FindInstanceFilePlace uses XDG_RUNTIME_DIR when it is an absolute
 * path to a folder owned by this user; otherwise it uses /tmp/Talvane-<uid>, created with mode
 * 0700 or accepted only if it is already private. TryTake opens the file refusing links, checks
 * that it is a regular file of this user, then locks it. The descriptor kept in fd_ is the lock,
 * dropped by Release or the destructor.
 */
#include "app/platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kLockName = "Talvane.lock";

// A folder we made ourselves, or one that is ours alone: never a link, never shared.
bool PrivateFolder(const std::string& path) {
    // On EEXIST, whatever already stands at the path is judged by the checks below.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat st;
    // lstat does not follow a symbolic link, so a link to a folder fails S_ISDIR; the 0077 mask
    // lets 0700 pass and rejects 0755.
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 0077) == 0;
}

}  // namespace

InstanceLockPlace FindInstanceFilePlace(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative or empty value is ignored and the fallback is used.
    if (runtime != nullptr && runtime[0] == '/') {
        struct stat st;
        // stat follows links, so a link is judged by the folder it points to.
        if (stat(runtime, &st) == 0) {
            // Another user's folder could hold a lock file of theirs that no window holds.
            if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
                return {{},
                        "XDG_RUNTIME_DIR (" + std::string(runtime) +
                            ") is not a folder owned by this user"};
            }
            return {std::string(runtime) + "/" + name, {}};
        }
        // No such folder: the fallback below serves, as without the variable.
    }
    // For example, uid 1000 gives /tmp/Talvane-1000.
    const std::string folder = "/tmp/Talvane-" + std::to_string(getuid());
    if (!PrivateFolder(folder)) {
        return {{}, folder + " is not a folder of this user's own with mode 0700"};
    }
    return {folder + "/" + name, {}};
}

InstanceLockPlace FindInstanceLockPlace() {
    return FindInstanceFilePlace(kLockName);
}

std::string InstanceLockPath() {
    return FindInstanceLockPlace().path;
}

InstanceLock::~InstanceLock() {
    Release();
}

InstanceLockState InstanceLock::TryTake() {
    if (fd_ >= 0) {
        // Already held: returns without touching the file again.
        return InstanceLockState::kTaken;
    }
    problem_.clear();
    const InstanceLockPlace place = FindInstanceLockPlace();
    if (place.path.empty()) {
        problem_ = place.problem;
        return InstanceLockState::kUnavailable;
    }
    auto unavailable = [&](const std::string& why) {
        problem_ = "the lock file " + place.path + " " + why;
        return InstanceLockState::kUnavailable;
    };
    // O_NONBLOCK keeps a FIFO put in its place from blocking the open.
    const int fd =
        open(place.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP) {
            return unavailable("is a symbolic link");
        }
        if (error == EISDIR) {
            return unavailable("is a folder");
        }
        return unavailable("cannot be opened (" + std::string(std::strerror(error)) + ")");
    }
    struct stat st;
    // fstat checks the file actually opened, whatever the path may name afterwards.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
        close(fd);
        return unavailable("is not a plain file owned by this user");
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        // LOCK_NB makes a lock held on another descriptor fail at once with EWOULDBLOCK instead of
        // waiting.
        if (error == EWOULDBLOCK) {
            return InstanceLockState::kHeldElsewhere;
        }
        return unavailable("cannot be locked (" + std::string(std::strerror(error)) + ")");
    }
    // The descriptor stays open for as long as the lock is held.
    fd_ = fd;
    return InstanceLockState::kTaken;
}

void InstanceLock::Release() {
    if (fd_ >= 0) {
        close(fd_);  // closing the last descriptor drops the flock
        fd_ = -1;
    }
}

InstanceLockState ProbeInstanceLock(std::string& problem) {
    InstanceLock probe;
    const InstanceLockState state = probe.TryTake();
    // Read before probe's destructor releases the lock.
    problem = probe.Problem();
    return state;
}
