/*
 * Runs a helper program that plays a virtual mouse inside a fresh private folder, and stops it
 * again. Start makes the folder and, in Bluetooth mode, starts bus_ first. It then spawns the
 * program with its standard input on a pipe whose write end is kept in input_, and polls the
 * folder until the ready file appears. The destructor sends "quit" on that pipe and closes it,
 * waits about two seconds before falling back to SIGTERM, then stops bus_ and deletes the folder.
 * folder_, input_, pid_ and bus_ are the state that Start leaves for the destructor.
 */
#include "app/console/VirtualMouseProcess.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/device/VirtualHidProtocol.h"
#include "app/startup/Paths.h"
#include "quorl/core/Utf8.h"

extern char** environ;

namespace {

// The mouse says when the interfaces of its mode are all there; one of them alone may not be
// the one the connection looks for.
bool HasInterfaces(const std::string& folder) {
    std::error_code error;
    // The error_code overload makes a failed lookup read as "not there yet" instead of throwing
    // inside the polling loop.
    return std::filesystem::exists(folder + "/" + VirtualHid::kReadyFile, error);
}

}  // namespace

bool VirtualMouseProcess::Start(const std::string& mode, int deviceType) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // The folder goes under XDG_RUNTIME_DIR only when that is set and absolute, otherwise under
    // /tmp; mkdtemp rewrites the six X's in place, so pattern holds the real path afterwards.
    std::string pattern = std::string(runtime && runtime[0] == '/' ? runtime : "/tmp") +
                          "/talvane-virtual-mouse-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("talvane: virtual mouse folder");
        return false;
    }
    folder_ = pattern;
    const std::string program = Quorl::WideToUtf8(GetModuleFolder()) + "talvane-virtual-mouse";
    const std::string state = Quorl::WideToUtf8(GetDataFolder()) + "virtual-mouse.state";
    const std::string model = std::to_string(deviceType);
    std::vector<const char*> argv = {program.c_str(), "--dir",      folder_.c_str(),
                                     "--mode",        mode.c_str(), "--model",
                                     model.c_str(),   "--state",    state.c_str()};
    // Started before the mouse, so that it does not inherit the pipe to the mouse's input.
    if (mode == "bluetooth") {
        if (bus_.Start(folder_)) {
            argv.push_back("--bluez-bus");
            argv.push_back(bus_.Address().c_str());
        } else {
            std::fprintf(stderr,
                         "talvane: the virtual mouse's battery is not shown over "
                         "Bluetooth LE\n");
        }
    }
    // posix_spawn needs argv to end in a null pointer, so it is pushed after the optional bus
    // arguments; every c_str() in argv must stay valid until the spawn call.
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard input becomes the pipe's read end, and its copy of the write end is
    // closed, so closing input_ here gives the child end of input.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr,
                                    const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes the read end and keeps the write end even when the spawn failed, so the
    // destructor still closes it.
    close(pipeFds[0]);
    input_ = pipeFds[1];
    if (spawned != 0) {
        pid_ = -1;
        std::fprintf(stderr, "talvane: cannot start %s\n", program.c_str());
        return false;
    }
    // Up to 100 checks, 50 ms apart, which is about five seconds; a false return leaves the child
    // running for the destructor to stop.
    for (int i = 0; i < 100 && !HasInterfaces(folder_); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!HasInterfaces(folder_)) {
        std::fprintf(stderr, "talvane: the virtual mouse did not appear in %s\n", folder_.c_str());
        return false;
    }
    return true;
}

VirtualMouseProcess::~VirtualMouseProcess() {
    if (input_ >= 0) {
        const char quit[] = "quit\n";
        [[maybe_unused]] ssize_t written = write(input_, quit, sizeof quit - 1);
        close(input_);
    }
    if (pid_ > 0) {
        // It quits on "quit" or end of input; give it a moment, then make sure.
        int status;
        // waitpid with WNOHANG returns 0 while the child still runs; 40 × 50 ms gives it about two
        // seconds to leave on its own.
        for (int i = 0; i < 40 && waitpid(pid_, &status, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Still running after the grace period: SIGTERM, then a blocking wait so no zombie is
        // left.
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, &status, 0);
        }
    }
    bus_.Stop();
    if (!folder_.empty()) {
        std::error_code ignored;
        // Uses the error_code form so that a failed removal cannot throw out of the destructor.
        std::filesystem::remove_all(folder_, ignored);
    }
}
