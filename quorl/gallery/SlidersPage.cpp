// The gallery's page of track bars: sliders at several positions, one disabled, one with its
// value as text, a running progress bar and a level control.
#include "quorl/controls/slider/MLevelCtrl.h"
#include "quorl/controls/slider/MProgress.h"
#include "quorl/controls/slider/MSlider.h"
#include "quorl/controls/text/MText.h"
#include "quorl/gallery/GalleryPage.h"

namespace Quorl::Gallery {
namespace {

// The period given to manager.SetMTimer after the progress bar and the level control are added.
constexpr UINT kAnimationMs = 10;

class SlidersPage : public GalleryPage {
public:
    void Build(MDialog& dialog, PaintManager& manager, CRect) override {
        struct Row {
            UINT id;
            const wchar_t* label;
            int minimum, maximum, value;
            BOOL enabled;
            BOOL text;
        };
        // Each row gives a slider id, the caption's text, the range, the starting value, whether
        // the slider is enabled, and whether it shows its value as text.
        const Row rows[] = {
            {20, L"0 … 10 at 0", 0, 10, 0, TRUE, FALSE},
            {21, L"0 … 255 at 128", 0, 255, 128, TRUE, FALSE},
            {22, L"0 … 100 at 100, with text", 0, 100, 100, TRUE, TRUE},
            {23, L"disabled, 0 … 200 at 60", 0, 200, 60, FALSE, FALSE},
        };
        // Rows advance 50 pixels, or 70 when they show text, and their slider is 20 pixels taller.
        // Traced: y = 20, 70, 120 (text), 190, then the progress bar at 240 and the level control
        // at 280.
        int y = 20;
        for (const Row& r : rows) {
            // Caption ids are the slider id plus 100, so 120 to 123, and the later captions use
            // 130 and 131.
            Label(dialog, manager, r.id + 100, CRect(20, y, 250, y + 30), r.label);
            // The row's enabled flag is the last constructor argument, and only the "disabled" row
            // passes FALSE.
            auto* slider = static_cast<MSlider*>(manager.AddControl(new MSlider(
                &dialog, r.id, CRect(260, y, 560, y + 30 + (r.text ? 20 : 0)), TRUE, r.enabled)));
            // The thumb and the track use the same image, and the track gets 4 as its count.
            slider->SetThumbImage(L"img_slider_bar.png");
            slider->SetImage(L"img_slider_bar.png", 4);
            // The range is set before the value, so each value, such as 128 in 0 … 255, is given
            // after its own bounds are in place.
            slider->SetMinProgress(r.minimum);
            slider->SetMaxProgress(r.maximum);
            slider->SetProgress(r.value);
            if (r.text) {
                slider->SetTextColor(Color(0xFFB8D3EF));
                slider->SetShowText(TRUE);
            }
            y += r.text ? 70 : 50;
        }
        Label(dialog, manager, 130, CRect(20, y, 250, y + 20), L"progress, running");
        auto* progress = static_cast<MProgress*>(
            manager.AddControl(new MProgress(&dialog, 30, CRect(260, y, 560, y + 20), TRUE, TRUE)));
        progress->EnableShowText(TRUE);
        progress->SetTextColor(Color(0xFFFFFFFF));
        progress->SetRun(TRUE, 30);
        y += 40;
        Label(dialog, manager, 131, CRect(20, y, 250, y + 30), L"level 0 … 15 at 9");
        auto* level = static_cast<MLevelCtrl*>(manager.AddControl(
            new MLevelCtrl(&dialog, 31, CRect(260, y, 560, y + 30), TRUE, TRUE)));
        level->SetLevelValue(9);
        manager.SetMTimer(kAnimationMs);
    }

private:
    // Unlike the captions on the other pages, these keep their default alignment.
    static void Label(MDialog& dialog, PaintManager& manager, UINT id, CRect rect,
                      const wchar_t* text) {
        auto* label =
            static_cast<MText*>(manager.AddControl(new MText(&dialog, id, rect, text, TRUE)));
        label->SetTextColor(Color(0xFFE0E8F0));
    }
};

// The factory builds a new SlidersPage on each call, under the key "sliders".
const GalleryPageEntry kSliders("sliders", L"Sliders", {600, 400},
                                [] { return std::unique_ptr<GalleryPage>(new SlidersPage()); });

}  // namespace
}  // namespace Quorl::Gallery
