// The single-instance lock, in the runtime folder and in the fallback folder under /tmp.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/platform/InstanceLock.h"
#include "tests/support/TempFolder.h"

namespace {

// Whether a child process could take the lock: flock conflicts between processes as well as
// between two descriptors of one.
bool HeldElsewhere() {
    std::string problem;
    return ProbeInstanceLock(problem) == InstanceLockState::kHeldElsewhere;
}

// Forks a child that tries its own InstanceLock and exits with status 0 only when it took the
// lock; the lock goes with the child when it exits.
bool ChildCanTake() {
    pid_t pid = fork();
    if (pid == 0) {
        InstanceLock lock;
        // _exit skips the atexit handlers and test teardown that the child inherited from the
        // parent.
        _exit(lock.TryTake() == InstanceLockState::kTaken ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(InstanceLockTest, OneHolderAtATimeAndTheLockGoesWithItsHolder) {
    TempFolder runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path());
    EXPECT_EQ(InstanceLockPath(), runtime / "Talvane.lock");
    // Probing with nobody holding the lock also shows that the probe leaves nothing held behind.
    EXPECT_FALSE(HeldElsewhere());
    {
        InstanceLock lock;
        ASSERT_EQ(lock.TryTake(), InstanceLockState::kTaken);
        EXPECT_TRUE(HeldElsewhere());
        EXPECT_FALSE(ChildCanTake());
        InstanceLock second;
        EXPECT_EQ(second.TryTake(), InstanceLockState::kHeldElsewhere);
        EXPECT_FALSE(second.Held());
    }
    // The holder's destructor has run at the end of the block, so the lock is free for both the
    // probe and a child.
    EXPECT_FALSE(HeldElsewhere());
    EXPECT_TRUE(ChildCanTake());
}

TEST(InstanceLockTest, WithoutARuntimeFolderAPrivateFolderUnderTmpServes) {
    // With the variable unset, the real per-user folder under /tmp is used and may already exist
    // from earlier runs.
    ScopedEnv env("XDG_RUNTIME_DIR", std::nullopt);
    const std::string folder = "/tmp/Talvane-" + std::to_string(getuid());
    const std::string path = InstanceLockPath();
    ASSERT_EQ(path, folder + "/Talvane.lock");
    struct stat st;
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    // PrivateFolder accepts no group or other bits, so the folder it created must be exactly 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    InstanceLock lock;
    EXPECT_EQ(lock.TryTake(), InstanceLockState::kTaken);
    lock.Release();
    // A folder others may write to is not used.
    struct Restore {
        std::string folder;
        // The destructor puts the mode back even when an ASSERT returns early, so later runs can
        // use the folder.
        ~Restore() { chmod(folder.c_str(), 0700); }
    } restore{folder};
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    // 0777 fails the 0077 mask, so no place is found and the path comes back empty.
    EXPECT_EQ(InstanceLockPath(), "");
    EXPECT_EQ(lock.TryTake(), InstanceLockState::kUnavailable);
    EXPECT_NE(lock.Problem().find("mode 0700"), std::string::npos) << lock.Problem();
}

// Whatever stands where the lock should be, the lock is not taken and the problem is named.
TEST(InstanceLockTest, ALockThatCannotBeTakenSaysWhy) {
    TempFolder runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path());
    const std::string path = runtime / "Talvane.lock";
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* problem;
    };
    const Case cases[] = {
        {"folder", [&] { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }, "is a folder"},
        {"link to a file",
         [&] {
             WriteFileText(runtime / "other", "");
             ASSERT_EQ(symlink((runtime / "other").c_str(), path.c_str()), 0);
         },
         "symbolic link"},
        {"dangling link",
         [&] { ASSERT_EQ(symlink((runtime / "nowhere").c_str(), path.c_str()), 0); },
         "symbolic link"},
        {"fifo", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears whatever the previous case left, a folder or a link, before the next case sets up
        // its own.
        std::filesystem::remove_all(path);
        std::filesystem::remove(runtime / "other");
        c.set();
        InstanceLock lock;
        EXPECT_EQ(lock.TryTake(), InstanceLockState::kUnavailable);
        EXPECT_FALSE(lock.Held());
        EXPECT_NE(lock.Problem().find(c.problem), std::string::npos) << lock.Problem();
        // The dangling-link case must not have created the link's target through O_CREAT.
        EXPECT_FALSE(std::filesystem::exists(runtime / "nowhere"));
    }
    std::filesystem::remove_all(path);
    if (getuid() == 0) {  // only root can hand a folder to another user
        // Hands the runtime folder to another uid, so FindInstanceFilePlace rejects it as not
        // owned by this user.
        ASSERT_EQ(chown(runtime.Path().c_str(), 4242, -1), 0);
        std::string problem;
        EXPECT_EQ(ProbeInstanceLock(problem), InstanceLockState::kUnavailable);
        EXPECT_NE(problem.find("owned by this user"), std::string::npos) << problem;
        // The ownership check comes before any open, so no lock file is made in the foreign
        // folder.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

}  // namespace
