// The tabs page: a horizontal strip whose three pages it owns, and a vertical strip of icons
// over window-level pages, its third item disabled, and a disabled strip.
#include <string>

#include "quorl/controls/container/MTabLayout.h"
#include "quorl/controls/tab/MTabCtrl.h"
#include "quorl/gallery/GalleryPage.h"
#include "quorl/gallery/GalleryRow.h"

namespace Quorl::Gallery {
namespace {

// Adds three GalleryRow children, each 34 pixels tall, 40 pixels apart and inset 10 from the area,
// with ids firstId to firstId+2. Example: an area with top 60 gets rows at y 70–104, 110–144 and
// 150–184.
void FillPage(MControl* page, CRect area, const std::wstring& name, ARGB fill, UINT firstId) {
    for (int i = 0; i < 3; ++i) {
        const std::wstring title = name + L", line " + std::to_wstring(i + 1);
        const CRect row(area.left + 10, area.top + 10 + 40 * i, area.right - 10,
                        area.top + 44 + 40 * i);
        page->AddControl(new GalleryRow(page, firstId + UINT(i), row, title.c_str(), fill));
    }
}

class TabsPage : public GalleryPage {
public:
    void Build(MDialog& dialog, PaintManager& manager, CRect) override {
        // The strip's rect covers its pages; the band of 36 pixels holds the items.
        auto* across = static_cast<MTabCtrl*>(
            manager.AddControl(new MTabCtrl(&dialog, 20, CRect(20, 20, 620, 220), TRUE, TRUE)));
        across->SetTabCtrlHeight(36);
        const wchar_t* names[] = {L"First", L"Second", L"Third"};
        const ARGB fills[] = {0xFF24435F, 0xFF3A2F5F, 0xFF2F5F3A};
        // The pages take ids 21 to 23 and their rows take 100–102, 110–112 and 120–122, so none of
        // the ids overlap.
        for (UINT i = 0; i < 3; ++i) {
            const CRect area(20, 60, 620, 220);
            // The page is made through the strip's CreatePanel, not by manager.AddControl, and all
            // three pages share the area below the 36-pixel band.
            MControl* page = across->CreatePanel(L"MTabLayout", 21 + i, area);
            FillPage(page, area, std::wstring(names[i]) + L" page", fills[i], 100 + 10 * i);
            // InsertItem is given positions 1 to n here, while SetSelectItem(0) and
            // SetItemEnabled(2, …) count from 0. Item 2 is therefore the third one, "Lighting
            // (disabled)".
            across->InsertItem(i + 1, names[i], nullptr, page, 3, 120);
        }
        across->SetSelectItem(0);

        // The strip's 56-pixel width (20 to 76) matches SetTabCtrlWidth(56).
        auto* down = static_cast<MTabCtrl*>(
            manager.AddControl(new MTabCtrl(&dialog, 30, CRect(20, 240, 76, 480), TRUE, TRUE)));
        down->SetTabType(TAB_TYPE_VERTICAL);
        down->SetTabCtrlWidth(56);
        down->SetTabCtrlHeight(56);
        const wchar_t* icons[] = {L"icon/tab_home.png", L"icon/tab_dpi.png", L"icon/tab_light.png",
                                  L"icon/tab_set.png"};
        const wchar_t* titles[] = {L"Home", L"DPI", L"Lighting (disabled)", L"Settings"};
        for (UINT i = 0; i < 4; ++i) {
            // These pages are window-level MTabLayout controls with ids 31 to 34, linked to their
            // items only through InsertItem. Their colours cycle through the three fills, so the
            // fourth page reuses the first.
            const CRect area(90, 240, 620, 480);
            auto* page = static_cast<MTabLayout*>(
                manager.AddControl(new MTabLayout(&dialog, 31 + i, area, FALSE)));
            FillPage(page, area, std::wstring(titles[i]) + L" page", fills[i % 3], 200 + 10 * i);
            // These items also carry an icon, and their last argument is 0 instead of the 120 the
            // horizontal strip uses.
            down->InsertItem(i + 1, titles[i], icons[i], page, 3, 0);
        }
        down->SetItemEnabled(2, FALSE);
        down->SetSelectItem(0);

        // The whole strip disabled: veiled, deaf to the pointer, its selection kept.
        auto* off = static_cast<MTabCtrl*>(
            manager.AddControl(new MTabCtrl(&dialog, 35, CRect(100, 430, 460, 462), TRUE, TRUE)));
        off->SetTabCtrlHeight(32);
        off->InsertItem(1, L"Disabled", nullptr, nullptr, 3, 120);
        off->InsertItem(2, L"Strip", nullptr, nullptr, 3, 120);
        off->SetSelectItem(1);
        off->SetEnabled(FALSE);
    }
};

// The factory builds a new TabsPage on each call.
const GalleryPageEntry kTabs("tabs", L"Tabs", {640, 500},
                             [] { return std::unique_ptr<GalleryPage>(new TabsPage); });

}  // namespace
}  // namespace Quorl::Gallery
