// What a scrolling panel costs to paint: 40 cached rows in a 400 x 380 panel, unscrolled
// (drawn in place) and scrolled (drawn through the panel's scratch surface), and a wheel step,
// after which every row redraws.
#include <benchmark/benchmark.h>

#include <memory>

#include "quorl/controls/container/CScrollVertical.h"
#include "quorl/controls/container/MPanel.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/platform/HeadlessPlatform.h"
#include "quorl/render/Canvas.h"

namespace {

using namespace Quorl;

// The window is 640 x 420, with the panel at (20,20) to (420,400). Forty 30 px rows make 1200 px
// of content against 380 px shown.
constexpr int kWidth = 640;
constexpr int kHeight = 420;
const CRect kPanel(20, 20, 420, 400);

// A row that captures its background and draws a gradient with text, as list items do.
class BenchRow : public MControl {
public:
    BenchRow(MObject* parent, UINT id, CRect rect) : MControl(parent, id, rect, TRUE, TRUE, TRUE) {}
    // While the cache is stale, it sizes the row's memory bitmap, copies the pixels beneath the
    // row from the target, and draws the translucent gradient and the text over them. Each call
    // then copies the cache to the target.
    void DrawControl(Canvas& target, CRect) override {
        if (!GetUpdate()) {
            UpdateMemDC(target, m_rect.Width(), m_rect.Height());
            // When the target has no bitmap, the copy is skipped and the gradient is drawn over
            // the memory bitmap as UpdateMemDC left it.
            if (Bitmap* below = target.GetBitmap()) {
                m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
            }
            Canvas c(m_memBitmap);
            c.FillGradient(m_memBitmap.Bounds(), Color(0xC02A3440), Color(0xC03E556D), true);
            c.DrawText(L"A row of the list", m_memBitmap.Bounds(), Font(L"Open Sans", 13),
                       Color(0xFFB8D3EF), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
        target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
    }
};

class Host : public WindowProc, public MObject {
public:
    // Installs a headless platform, creates a window the size of the bitmap below, and puts into
    // the paint manager one panel holding forty BenchRows.
    Host() {
        Platform::Install(std::make_unique<HeadlessPlatform>());
        WindowDesc desc;
        desc.rect = CRect(0, 0, kWidth, kHeight);
        desc.visible = true;
        hwnd = Platform::Current().CreateWindow(desc, this);
        manager.Init(hwnd, nullptr);
        manager.SetPaintPause(0);
        panel = static_cast<MPanel*>(manager.AddControl(new MPanel(this, 10, kPanel, TRUE)));
        for (int i = 0; i < 40; ++i) {
            // Row i spans y = 20 + 30i to 50 + 30i, so row 0 covers 20 to 50 and row 39 covers
            // 1190 to 1220. Each row is 390 px wide, from x = 20 to x = 410, inside the panel.
            const int y = kPanel.top + 30 * i;
            panel->AddControl(new BenchRow(panel, 100 + i, CRect(kPanel.left, y, 410, y + 30)));
        }
        panel->SetRect(kPanel);
    }
    ~Host() override { Platform::Current().DestroyWindow(hwnd); }
    LONG OnControlUpdate(CRect rect, BOOL update, MControl* control) override {
        return static_cast<LONG>(manager.OnControlUpdate(rect, update, control));
    }
    LRESULT HandleMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) override {
        if (manager.OnWindowMessage(msg, wp, lp)) {
            return 0;
        }
        return Platform::Current().DefWindowProc(h, msg, wp, lp);
    }
    void Paint() {
        Canvas target(window);
        // Only the panel's rectangle is painted.
        PaintContext context{kPanel, &target};
        manager.OnPaint(&context);
    }
    HWND hwnd = nullptr;
    PaintManager manager;
    MPanel* panel = nullptr;
    Bitmap window{kWidth, kHeight};
};

// Arg 0: unscrolled; 1: scrolled to the middle.
void BM_RepaintCachedPanel(benchmark::State& state) {
    Host host;
    // 600 px down, which is half of the 1200 px of content, puts row 20 at the panel's top.
    host.panel->GetScrollVertical()->SetScrollCurrentPos(state.range(0) ? 600 : 0);
    host.panel->UpdateControl(TRUE);
    // This untimed paint fills the rows' caches.
    host.Paint();
    for (auto _ : state) {
        host.panel->UpdateControl(FALSE);
        host.Paint();
    }
}
BENCHMARK(BM_RepaintCachedPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WheelStepAndRepaint(benchmark::State& state) {
    Host host;
    host.panel->GetScrollVertical()->SetScrollCurrentPos(600);
    host.Paint();
    UINT direction = 0;
    for (auto _ : state) {
        // Alternating 1, 0, 1, 0 keeps the position swinging around 600, so no step runs into an
        // end of the scroll range.
        direction ^= 1;
        host.panel->OnControlScroll(1, direction, CPoint(100, 100));
        host.Paint();
    }
}
BENCHMARK(BM_WheelStepAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
