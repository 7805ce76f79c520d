#pragma once

// The program's window, hidden in the tray on the test's display, over the same folders and
// virtual mouse as a CliRunner: talvane-cli then hands its commands to it.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/cli/CliRun_test.h"
#include "app/device/VirtualMouseProcess_test.h"

// Whether this run of the tests has talvane-cli work through a running window.
inline bool ThroughWindow() {
    const char* value = std::getenv("TALVANE_CLI_TEST_WINDOW");
    return value != nullptr && std::string(value) == "1";
}

class WindowRun {
public:
    explicit WindowRun(const CliRunner& cli) : cli_(cli) {
        std::filesystem::create_directories(cli.RuntimeDir());
        std::filesystem::permissions(cli.RuntimeDir(), std::filesystem::perms::owner_all);
        log_ = cli.RuntimeDir() + "/../talvane.log";
        pid_ = fork();
        if (pid_ == 0) {
            cli.SetChildEnvironment();
            const int log = open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            const std::string program = cli.ProgramDir() + "/talvane";
            execl(program.c_str(), program.c_str(), "-hide", static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::string socket = cli.RuntimeDir() + "/Talvane.sock";
        listening_ = WaitUntil([&] { return Running() && std::filesystem::exists(socket); }, 60);
    }
    ~WindowRun() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Listening() const { return listening_; }
    bool Running() {
        if (pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) {
            pid_ = -1;
        }
        return pid_ > 0;
    }
    std::string Log() const { return ReadFileText(log_); }
    // talvane --quit, as a person ends it; the window's exit code, -1 when it did not end.
    int Quit() {
        if (pid_ <= 0) {
            return -1;
        }
        const pid_t asker = fork();
        if (asker == 0) {
            cli_.SetChildEnvironment();
            const std::string program = cli_.ProgramDir() + "/talvane";
            execl(program.c_str(), program.c_str(), "--quit", static_cast<char*>(nullptr));
            _exit(127);
        }
        waitpid(asker, nullptr, 0);
        int status = 0;
        const bool ended = WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 60);
        if (!ended) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    const CliRunner& cli_;
    std::string log_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool listening_ = false;
};
