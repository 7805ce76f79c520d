// A tab strip in a real window on the virtual X display: a click by the XTest pointer selects
// a tab, which notifies the dialog and shows its page on the screen.
#include <gtest/gtest.h>

#include <vector>

#include "quorl/controls/tab/MTabCtrl.h"
#include "quorl/paint/ControlTestSupport.h"
#include "quorl/platform/PlatformTestFixture.h"
#include "quorl/window/MDialog.h"

// X11 last: its macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace Quorl {
namespace {

using Testing::ProbeControl;

class NoteDialog : public MDialog {
public:
    struct Note {
        UINT id, code, wParam;
    };
    std::vector<Note> notes;
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG) override {
        notes.push_back({id, code, wParam});
        return 1;
    }
};

using TabGtkTest = Testing::GtkFixture;

TEST_F(TabGtkTest, AClickOnATabShowsItsPage) {
    NoteDialog dialog;
    ASSERT_NE(dialog.Create(nullptr, L"Tabs", WS_VISIBLE, 0, CRect(150, 150, 500, 350)), nullptr);
    PaintManager& manager = dialog.GetPaintManager();
    auto* tabs = static_cast<MTabCtrl*>(
        manager.AddControl(new MTabCtrl(&dialog, 40, CRect(10, 10, 310, 40), TRUE, TRUE)));
    tabs->SetTabCtrlHeight(30);
    const ARGB colours[] = {0xFFCC2020, 0xFF20CC20, 0xFF2020CC};
    std::vector<MControl*> pages;
    for (UINT i = 0; i < 3; ++i) {
        pages.push_back(manager.AddControl(
            new ProbeControl(&dialog, 60 + i, CRect(10, 50, 310, 150), colours[i])));
        tabs->InsertItem(i + 1, L"Tab", nullptr, pages.back(), 3, 100);
    }
    tabs->SetSelectItem(0);
    ASSERT_TRUE(RunUntil([&] { return dialog.IsWindowVisible() != 0; }));
    auto screenPixel = [&](int x, int y) {
        POINT p{x, y};
        dialog.ClientToScreen(p);
        XImage* image =
            XGetImage(display, DefaultRootWindow(display), p.x, p.y, 1, 1, AllPlanes, ZPixmap);
        if (!image) {
            return ARGB(0);
        }
        const ARGB v = 0xFF000000u | static_cast<ARGB>(XGetPixel(image, 0, 0) & 0xFFFFFF);
        XDestroyImage(image);
        return v;
    };
    EXPECT_TRUE(RunUntil([&] { return screenPixel(100, 100) == colours[0]; }));

    POINT at{250, 25};
    dialog.ClientToScreen(at);
    XTestFakeMotionEvent(display, -1, at.x - 5, at.y, CurrentTime);
    XFlush(display);
    RunUntil([] { return false; }, 100);
    XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
    XFlush(display);
    RunUntil([&] { return manager.GetHoverControl() == tabs; });
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    ASSERT_TRUE(RunUntil([&] { return tabs->GetSelectItem() == 2; }));
    ASSERT_FALSE(dialog.notes.empty());
    EXPECT_EQ(dialog.notes.back().id, 40u);
    EXPECT_EQ(dialog.notes.back().code, NOTIFY_LBUTTONDOWN);
    EXPECT_EQ(dialog.notes.back().wParam, 2u);
    EXPECT_FALSE(pages[0]->IsVisible());
    EXPECT_TRUE(pages[2]->IsVisible());
    EXPECT_TRUE(RunUntil([&] { return screenPixel(100, 100) == colours[2]; }))
        << std::hex << screenPixel(100, 100);
    dialog.DestroyWindow();
}

}  // namespace
}  // namespace Quorl
