// The wall time of whole talvane-cli runs against a running virtual mouse, as a script sees
// them: start, store, connection, the exchanges and the end of the process. "info" asks the
// mouse five things; "dpi set" stores a value and waits until the worker has sent it, alone
// and through a running window (which needs a display: run under xvfb-run), where the window's
// process does the work and the run only hands it over.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/CliRun_test.h"

namespace {

const std::string kProgramDir = TALVANE_BENCH_PROGRAM_DIR;

bool HasInterface(const std::string& dir) {
    std::error_code e;
    for (const auto& entry : std::filesystem::directory_iterator(dir, e)) {
        if (entry.path().extension() == ".hid") {
            return true;
        }
    }
    return false;
}

// A virtual mouse and a home of settings, data and runtime folders for the runs.
struct Rig {
    explicit Rig(const char* mode) {
        char pattern[] = "/tmp/talvane-cli-bench-XXXXXX";
        folder = mkdtemp(pattern);
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        mouse = fork();
        if (mouse == 0) {
            dup2(fds[0], STDIN_FILENO);
            close(fds[1]);
            dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
            const std::string program = kProgramDir + "/talvane-virtual-mouse";
            const std::string dir = folder + "/hid";
            execl(program.c_str(), program.c_str(), "--dir", dir.c_str(), "--mode", mode,
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[0]);
        input = fds[1];
        for (int i = 0; i < 200 && !HasInterface(folder + "/hid"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ready = HasInterface(folder + "/hid") && Run({"profile"}) == 0;
    }
    ~Rig() {
        if (mouse > 0) {
            close(input);
            waitpid(mouse, nullptr, 0);
        }
        std::filesystem::remove_all(folder);
    }
    int Run(const std::vector<std::string>& args) const { return Runner().Run(args).exitCode; }
    CliRunner Runner() const { return CliRunner(folder, folder + "/hid", kProgramDir); }

    std::string folder;
    pid_t mouse = -1;
    int input = -1;
    bool ready = false;
};

// The program's window, hidden in the tray, over the rig's folders and mouse.
struct Window {
    explicit Window(const Rig& rig) {
        const CliRunner cli = rig.Runner();
        std::filesystem::create_directories(cli.RuntimeDir());
        std::filesystem::permissions(cli.RuntimeDir(), std::filesystem::perms::owner_all);
        pid = fork();
        if (pid == 0) {
            cli.SetChildEnvironment();
            dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
            dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
            const std::string program = kProgramDir + "/talvane";
            execl(program.c_str(), program.c_str(), "-hide", static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::string socket = cli.RuntimeDir() + "/Talvane.sock";
        for (int i = 0; i < 1500 && !std::filesystem::exists(socket); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Returns once the window has read the mouse.
        listening = std::filesystem::exists(socket) && rig.Run({"info"}) == 0;
    }
    ~Window() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = -1;
    bool listening = false;
};

const char* const kModes[] = {"cable", "receiver"};

void BM_CliJsonInfo(benchmark::State& state) {
    Rig rig(kModes[state.range(0)]);
    if (!rig.ready) {
        state.SkipWithError("the virtual mouse did not come up");
        return;
    }
    for (auto _ : state) {
        if (rig.Run({"--json", "info"}) != 0) {
            state.SkipWithError("talvane-cli --json info failed");
            return;
        }
    }
    state.SetLabel(kModes[state.range(0)]);
}
BENCHMARK(BM_CliJsonInfo)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// range(1): 0 alone, 1 through a running window.
void BM_CliDpiSet(benchmark::State& state) {
    Rig rig(kModes[state.range(0)]);
    if (!rig.ready) {
        state.SkipWithError("the virtual mouse did not come up");
        return;
    }
    std::unique_ptr<Window> window;
    if (state.range(1) == 1) {
        if (std::getenv("DISPLAY") == nullptr) {
            state.SkipWithError("the window needs a display (run under xvfb-run)");
            return;
        }
        window = std::make_unique<Window>(rig);
        if (!window->listening) {
            state.SkipWithError("the window did not come up");
            return;
        }
    }
    int value = 400;
    for (auto _ : state) {
        value = value >= 11000 ? 400 : value + 50;
        if (rig.Run({"dpi", "set", "1", std::to_string(value)}) != 0) {
            state.SkipWithError("talvane-cli dpi set failed");
            return;
        }
    }
    state.SetLabel(std::string(kModes[state.range(0)]) +
                   (state.range(1) == 1 ? ", through the window" : ", alone"));
}
BENCHMARK(BM_CliDpiSet)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
