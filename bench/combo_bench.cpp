// What opening a combo box costs: from the drop-down request for 12 items to the pop-up's
// first painted frame (window, list, items copied, rows drawn from the real skin). Argument 1
// keeps the paint manager's pause after each paint, 0 leaves it out so the work itself shows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "quorl/controls/combo/CComboBoxList.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/platform/HeadlessPlatform.h"
#include "quorl/render/Manager.h"
#include "quorl/window/CComboBoxWnd.h"

namespace {

using namespace Quorl;

// The parent object and window procedure for one combo box. It creates a 640 x 480 headless window
// at (100,100), a paint manager, and a combo holding twelve items, "Model 1" to "Model 12" with
// data 1 to 12, with the first one selected.
class Host : public WindowProc, public MObject {
public:
    Host() {
        // Set before SetImage, which names the skin picture by file name only.
        Manager::SetProgramFolder(CString::FromUtf8(TALVANE_BENCH_PROGRAM_DIR));
        auto headless = std::make_unique<HeadlessPlatform>();
        // The raw pointer is taken before ownership moves into Platform, and it stays usable while
        // that platform is installed.
        platform = headless.get();
        Platform::Install(std::move(headless));
        WindowDesc desc;
        desc.rect = CRect(100, 100, 740, 580);
        desc.visible = true;
        hwnd = platform->CreateWindow(desc, this);
        manager.Init(hwnd, nullptr);
        manager.SetPaintPause(0);
        combo = static_cast<MComboBox*>(
            manager.AddControl(new MComboBox(this, 50, CRect(20, 40, 240, 70), TRUE, TRUE)));
        combo->SetImage(L"img_combobox.png", 4);
        for (int i = 1; i <= 12; ++i) {
            combo->AddItem((L"Model " + std::to_wstring(i)).c_str(), i);
        }
        combo->SetCurSel(0);
    }
    ~Host() override { platform->DestroyWindow(hwnd); }
    // The combo's redraw requests go to the host's paint manager.
    LONG OnControlUpdate(CRect rect, BOOL update, MControl* control) override {
        return static_cast<LONG>(manager.OnControlUpdate(rect, update, control));
    }
    LRESULT HandleMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) override {
        // Messages the manager handles end here, and the rest go to the default procedure.
        if (manager.OnWindowMessage(msg, wParam, lParam)) {
            return 0;
        }
        return Platform::Current().DefWindowProc(h, msg, wParam, lParam);
    }
    // Dispatches queued messages until the queue is empty. Calling it after setup and after each
    // close means the next iteration starts with nothing pending.
    void Drain() {
        MSG msg;
        while (platform->PeekMessage(msg, true)) {
            platform->DispatchMessage(msg);
        }
    }

    HeadlessPlatform* platform = nullptr;
    HWND hwnd = nullptr;
    PaintManager manager;
    MComboBox* combo = nullptr;
};

void BM_ComboPopupToFirstFrame(benchmark::State& state) {
    Host host;
    host.Drain();
    for (auto _ : state) {
        // Manual time, so only the span from the drop-down request to the first frame counts.
        const auto start = std::chrono::steady_clock::now();
        if (!host.combo->ShowDropDown()) {
            state.SkipWithError("the pop-up did not open");
            return;
        }
        const HWND popup = host.combo->GetPopup()->GetSafeHwnd();
        // The pop-up has a paint manager of its own. Argument 0 clears that manager's pause, while
        // argument 1 keeps it.
        if (state.range(0) == 0) {
            host.combo->GetPopup()->GetPaintManager().SetPaintPause(0);
        }
        // Makes the pop-up paint now, which is the first frame being timed.
        host.platform->UpdateWindow(popup);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // The close and the drain fall after end, so SetIterationTime leaves them out.
        host.combo->CloseDropDown();
        host.Drain();
    }
}
BENCHMARK(BM_ComboPopupToFirstFrame)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
