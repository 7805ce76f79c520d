// The containers page: a panel scrolled both ways over 40 rows, one whose content fits (no
// bars), and a disabled one already scrolled.
#include <string>

#include "quorl/controls/container/CScrollVertical.h"
#include "quorl/controls/container/MPanel.h"
#include "quorl/gallery/GalleryPage.h"
#include "quorl/gallery/GalleryRow.h"

namespace Quorl::Gallery {
namespace {

// Rows are 30 pixels tall and stacked from rect.top, each width pixels wide, with colours
// alternating by i % 2. The title gets its suffix only when width exceeds the panel's width. The
// panel's rect is set again after every row has been added.
MPanel* AddRows(PaintManager& manager, MDialog& dialog, UINT id, CRect rect, int rows, int width,
                UINT firstRowId) {
    auto* panel = static_cast<MPanel*>(manager.AddControl(new MPanel(&dialog, id, rect, TRUE)));
    panel->SetScrollBarWidth(10);
    for (int i = 0; i < rows; ++i) {
        const std::wstring title =
            L"Row " + std::to_wstring(i + 1) +
            (width > rect.Width() ? L": wide content, scroll to the right" : L"");
        const CRect row(rect.left, rect.top + 30 * i, rect.left + width, rect.top + 30 * (i + 1));
        panel->AddControl(new GalleryRow(panel, firstRowId + UINT(i), row, title.c_str(),
                                         i % 2 ? 0xFF1D3650 : 0xFF24435F));
    }
    panel->SetRect(rect);
    return panel;
}

class ContainersPage : public GalleryPage {
public:
    // The first panel has 40 rows of 620 in 400 x 380, so 1200 tall and 620 wide scroll both ways.
    // The second has 3 rows, 90 tall in 180, so it fits. The third has 12 rows, 360 tall in 180.
    void Build(MDialog& dialog, PaintManager& manager, CRect) override {
        AddRows(manager, dialog, 10, CRect(20, 20, 420, 400), 40, 620, 100);
        AddRows(manager, dialog, 11, CRect(440, 20, 620, 200), 3, 180, 200);
        MPanel* disabled = AddRows(manager, dialog, 12, CRect(440, 220, 620, 400), 12, 180, 300);
        // The third panel is scrolled to 120 before it is disabled.
        disabled->GetScrollVertical()->SetScrollCurrentPos(120);
        disabled->SetEnabled(FALSE);
    }
};

const GalleryPageEntry kContainers("containers", L"Containers", {640, 420},
                                   [] { return std::unique_ptr<GalleryPage>(new ContainersPage); });

}  // namespace
}  // namespace Quorl::Gallery
