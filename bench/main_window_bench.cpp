// What painting the main window costs at the design size and maximised on a large screen: the
// whole window with every control redrawn (its first paint, or after the language changed)
// and the whole window from the controls' caches. Runs from the program folder, whose skins,
// texts and model descriptions it shows; the store goes to a folder of its own.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "app/devicedesc/DeviceList.h"
#include "app/mainwnd/DeviceMainDlg.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/runtime/DeviceRuntime.h"
#include "app/startup/Paths.h"
#include "bench/BenchHome.h"
#include "quorl/controls/tab/MTabCtrl.h"
#include "quorl/core/Utf8.h"
#include "quorl/platform/HeadlessPlatform.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/Manager.h"

namespace {

using namespace Quorl;

class Window {
    BenchHome home_;  // first: the folders exist before the rest is made

public:
    explicit Window(CSize size) {
        Platform::Install(std::make_unique<HeadlessPlatform>());
        DeviceList devices;
        LoadDeviceList(DeviceListPath(GetProgramDataFolder()), devices);
        window = std::make_unique<DeviceMainDlg>(runtime, std::move(devices));
        window->CreateMainWindow(true);
        window->MoveWindow(0, 0, size.cx, size.cy);
        // The size reaches the window as a message: its layout follows it.
        Platform& platform = Platform::Current();
        MSG msg;
        while (platform.PeekMessage(msg, true)) {
            platform.DispatchMessage(msg);
        }
        manager().SetPaintPause(0);
        client = manager().GetClientRect();
        surface.Create(client.Width(), client.Height());
    }
    ~Window() {
        window->DestroyWindow();
        window.reset();
        Platform::Install(nullptr);
    }
    PaintManager& manager() { return window->GetPaintManager(); }
    void Paint() {
        Canvas target(surface);
        PaintContext context{client, &target};
        manager().OnPaint(&context);
    }

    DeviceRuntime runtime;
    std::unique_ptr<DeviceMainDlg> window;
    CRect client;
    Bitmap surface;
};

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}

CSize SizeOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

void BM_MainWindowEveryControlRedrawn(benchmark::State& state) {
    Window w(SizeOf(state));
    if (w.window->Description().pictures.homeImage.empty()) {
        state.SkipWithError("run it from the program folder: no model description found");
        return;
    }
    for (auto _ : state) {
        for (MControl* c : w.manager().GetControls()) {
            c->SetUpdate(FALSE, 0);
        }
        w.Paint();
    }
    state.counters["scale"] = w.window->Scale();
}

void BM_MainWindowFromCaches(benchmark::State& state) {
    Window w(SizeOf(state));
    w.Paint();
    for (auto _ : state) {
        w.Paint();
    }
    state.counters["scale"] = w.window->Scale();
}

// A click on a tab of the strip (range 0: the tab's index) to the window's next full frame,
// from the home tab (to the home tab from the buttons tab); range 1 set: every control drawn
// afresh. The timed ones are the openings after the first; the first, which builds the page,
// is the counter first_open_ms, taken in the benchmark's first run in the process (pictures
// decoded by benchmarks that ran before stay decoded: tools/bench.sh runs each page's in a
// process of its own too).
void BM_MainWindowTabSwitch(benchmark::State& state) {
    Window w({1221, 780});
    auto* tabs = static_cast<MTabCtrl*>(w.window->GetControl(MainWindow::kTabStripId));
    const int tab = static_cast<int>(state.range(0));
    const bool cold = state.range(1) != 0;
    const int home = tab == 0 ? 1 : 0;
    tabs->SetSelectItem(home);
    w.Paint();
    const auto firstStart = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMs();
    tabs->SetSelectItem(tab);
    w.Paint();
    // Later runs (the library's own estimate of the iterations) find the window's pictures
    // decoded. Its processor time too, which a busy machine changes less.
    static std::map<std::pair<int, bool>, std::pair<double, double>> firstOpenings;
    const auto first = firstOpenings.try_emplace(
        {tab, cold},
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstStart)
            .count(),
        ThreadCpuMs() - cpuStart);
    state.counters["first_open_ms"] = first.first->second.first;
    state.counters["first_open_cpu_ms"] = first.first->second.second;
    tabs->SetSelectItem(home);
    w.Paint();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            for (MControl* c : w.manager().GetControls()) {
                c->SetUpdate(FALSE, 0);
            }
            state.ResumeTiming();
        }
        tabs->SetSelectItem(tab);
        w.Paint();
        state.PauseTiming();
        tabs->SetSelectItem(home);
        w.Paint();
        state.ResumeTiming();
    }
    state.SetLabel(WideToUtf8(tabs->GetItemInfo(tab)->text));
}

BENCHMARK(BM_MainWindowTabSwitch)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowEveryControlRedrawn)
    ->Args({1221, 780})
    ->Args({1920, 1050})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowFromCaches)
    ->Args({1221, 780})
    ->Args({1920, 1050})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
