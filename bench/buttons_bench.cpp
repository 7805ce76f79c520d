// What painting the gallery's buttons page costs: the whole page with every button's frame
// cache rebuilt (its first paint), the whole page from the caches, and the repaint after one
// button's hover state changed (only its rectangle, its cached frames kept).
#include <benchmark/benchmark.h>

#include <memory>

#include "quorl/controls/button/MButton.h"
#include "quorl/gallery/ButtonsPageLayout.h"
#include "quorl/gallery/GalleryPage.h"
#include "quorl/platform/HeadlessPlatform.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/Manager.h"

namespace {

using namespace Quorl;

// Each benchmark makes its own Page: it installs a headless platform, creates the gallery's
// buttons page at the size its page entry gives, and makes an off-screen bitmap the size of the
// client rectangle for the paints to draw into.
class Page {
public:
    Page() {
        // Comes first so that a platform is installed while the dialog is created.
        Platform::Install(std::make_unique<HeadlessPlatform>());
        Manager::SetProgramFolder(CString::FromUtf8(TALVANE_BENCH_PROGRAM_DIR));
        const Gallery::GalleryPageInfo* info = Gallery::FindGalleryPage("buttons");
        dialog = std::make_unique<Gallery::GalleryPageDialog>(*info);
        dialog->Create(nullptr, info->title, WS_VISIBLE, 0,
                       CRect(0, 0, info->size.cx, info->size.cy));
        // A pause of 0 means no pause follows each paint, so the timings hold only the drawing.
        manager().SetPaintPause(0);
        client = manager().GetClientRect();
        surface.Create(client.Width(), client.Height());
    }
    ~Page() {
        // The dialog is released before the platform is uninstalled, so it is torn down while its
        // platform still exists.
        dialog.reset();
        Platform::Install(nullptr);
    }
    PaintManager& manager() { return dialog->GetPaintManager(); }
    // Only controls within update get drawn, so passing the apply button's rectangle limits the
    // work to that area.
    void Paint(const CRect& update) {
        Canvas target(surface);
        PaintContext context{update, &target};
        manager().OnPaint(&context);
    }

    std::unique_ptr<Gallery::GalleryPageDialog> dialog;
    CRect client;
    Bitmap surface;
};

// The figures mean nothing when the skin is not found.
bool SkinLoaded(Page& page, benchmark::State& state) {
    // The cast assumes the control with this id is an MButton. A missing control or missing image
    // info both count as an unloaded skin.
    auto* apply =
        static_cast<MButton*>(page.manager().GetControl(Gallery::ButtonsLayout::kApplyId));
    if (!apply || !apply->GetImageInfo()) {
        state.SkipWithError("the skin images were not found");
        return false;
    }
    return true;
}

void BM_ButtonsPageFirstPaint(benchmark::State& state) {
    Page page;
    if (!SkinLoaded(page, state)) {
        return;
    }
    for (auto _ : state) {
        // SetUpdate(FALSE, 0) marks every control's cache as stale, so each iteration's paint
        // rebuilds all frames, as the first paint does.
        for (MControl* c : page.manager().GetControls()) {
            c->SetUpdate(FALSE, 0);
        }
        page.Paint(page.client);
    }
    // The control count lets the per-control cost be read from the time.
    state.counters["controls"] = static_cast<double>(page.manager().GetControls().size());
}
BENCHMARK(BM_ButtonsPageFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ButtonsPageWholePaintFromCaches(benchmark::State& state) {
    Page page;
    // This untimed paint fills every cache, so the loop's paints only copy them.
    page.Paint(page.client);
    for (auto _ : state) {
        page.Paint(page.client);
    }
}
BENCHMARK(BM_ButtonsPageWholePaintFromCaches)->Unit(benchmark::kMillisecond);

void BM_ButtonsPageRepaintAfterHover(benchmark::State& state) {
    Page page;
    page.Paint(page.client);
    MControl* apply = page.manager().GetControl(Gallery::ButtonsLayout::kApplyId);
    const CRect r = apply->GetRect();
    // The outside point sits 5 px past the bottom-right corner. For r = (10,10,110,40), inside is
    // (60,25) and outside is (115,45).
    const CPoint inside = r.CenterPoint(), outside(r.right + 5, r.bottom + 5);
    bool in = false;
    for (auto _ : state) {
        in = !in;
        apply->OnMouseMove(0, in ? inside : outside);
        page.Paint(r);
    }
    // If the cache is stale after the loop, the measured repaints included rebuilds, so the result
    // is reported as an error.
    if (static_cast<MButton*>(apply)->GetUpdate() == FALSE) {
        state.SkipWithError("the hover change redrew the button's cache");
    }
}
BENCHMARK(BM_ButtonsPageRepaintAfterHover)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
