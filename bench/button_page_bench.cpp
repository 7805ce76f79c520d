// From a choice in one of the button page's function combos to the 0x52 0x52 report reaching
// the virtual mouse: the window's page stores the choice through the settings operation and
// queues task 6, and the worker sends it, as in the program (a headless window over a virtual
// mouse of its own on its cable). The protocol's floor is the 66 ms pause before every feature
// report. Runs from the program folder, whose model descriptions and virtual mouse it uses.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "app/device/DeviceSession.h"
#include "app/devicedesc/DeviceList.h"
#include "app/mainwnd/DeviceMainDlg.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/pages/ButtonPageIds.h"
#include "app/runtime/DeviceRuntime.h"
#include "app/startup/Paths.h"
#include "bench/BenchHome.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/platform/HeadlessPlatform.h"

namespace {

using namespace Quorl;
using Clock = std::chrono::steady_clock;

constexpr UINT kClicked = 2;
constexpr int kRightItem = 1;

void Drain() {
    Platform& platform = Platform::Current();
    MSG msg;
    while (platform.PeekMessage(msg, true)) {
        platform.DispatchMessage(msg);
    }
}

bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// The reports the mouse's log names from this byte on.
bool LogHasFrom(const std::string& path, std::streamoff from, const std::string& what) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(from);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    return text.find(what) != std::string::npos;
}

std::streamoff LogSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<std::streamoff>(size);
}

class Rig {
    BenchHome home_;  // first: the folders exist before the rest is made

public:
    Rig() {
        Platform::Install(std::make_unique<HeadlessPlatform>());
        if (!runtime.OpenBackend({"cable", "", 101}, error)) {
            return;
        }
        DeviceList devices;
        LoadDeviceList(DeviceListPath(GetProgramDataFolder()), devices);
        window = std::make_unique<DeviceMainDlg>(runtime, std::move(devices));
        window->CreateMainWindow(true);
        if (!runtime.IsConnectedUp() || !WaitFor([&] { return runtime.Session().Synced(); })) {
            error = "the virtual mouse was not read";
            return;
        }
        Drain();
        log = runtime.VirtualFolder() + "/virtual-mouse.log";
        window->GetButtonPage();  // as its tab opens it
        window->OnMessage(ButtonPageIds::kButtonList, kClicked, kRightItem, 0);
    }
    ~Rig() {
        if (window) {
            window->DestroyWindow();
        }
        window.reset();
        Platform::Install(nullptr);
    }

    DeviceRuntime runtime;
    std::unique_ptr<DeviceMainDlg> window;
    std::string error, log;
};

void BM_ComboChoiceToReportAtTheMouse(benchmark::State& state) {
    Rig rig;
    if (!rig.error.empty()) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    auto& media = *static_cast<MComboBox*>(
        rig.window->GetControl(MainWindow::kButtonsPageId)->GetControl(ButtonPageIds::kMediaCombo));
    int row = 0;
    for (auto _ : state) {
        row = 1 - row;  // a change every time
        media.SetCurSel(row);
        const std::streamoff before = LogSize(rig.log);
        rig.window->OnMessage(ButtonPageIds::kMediaCombo, kClicked, static_cast<UINT>(row), 0);
        if (!WaitFor([&] { return LogHasFrom(rig.log, before, " set-feature 52 52 "); })) {
            state.SkipWithError("no 52 52 report reached the mouse");
            return;
        }
        state.PauseTiming();
        Drain();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ComboChoiceToReportAtTheMouse)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
