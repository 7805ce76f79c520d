// A scrolling panel in a real window on the virtual X display: the wheel and a thumb drag by
// the pointer, driven by XTest, with the pixels read back from the screen.
#include <gtest/gtest.h>

#include <vector>

#include "quorl/controls/container/CScrollVertical.h"
#include "quorl/controls/container/MPanel.h"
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

// Alternating row fills, so a single screen pixel tells which row parity is visible.
constexpr ARGB kEven = 0xFFCC2020, kOdd = 0xFF20CC20;

// Records every notification reaching the dialog, so a test can check what the bar sent and under
// which id.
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

class PanelGtkTest : public Testing::GtkFixture {
protected:
    // Builds a visible dialog on screen with the same panel and forty 20-pixel rows as the
    // in-memory tests: 800 pixels of content in a 100-pixel panel.
    void SetUp() override {
        GtkFixture::SetUp();
        ASSERT_NE(dialog.Create(nullptr, L"Panel", WS_VISIBLE, 0, CRect(200, 200, 600, 500)),
                  nullptr);
        PaintManager& manager = dialog.GetPaintManager();
        panel = static_cast<MPanel*>(
            manager.AddControl(new MPanel(&dialog, 50, CRect(20, 20, 220, 120), TRUE)));
        for (int i = 0; i < 40; ++i) {
            panel->AddControl(new ProbeControl(
                panel, 100 + i, CRect(20, 20 + 20 * i, 220, 40 + 20 * i), i % 2 ? kOdd : kEven));
        }
        // Re-applying the rect lays the content out, giving the bar its 800 range before the
        // window shows.
        panel->SetRect(panel->GetRect());
        ASSERT_TRUE(RunUntil([&] { return dialog.IsWindowVisible() != 0; }));
        // Forces a full repaint, then pumps the loop until the timeout because the predicate never
        // holds, so the screen is drawn before pixels are read.
        dialog.GetPaintManager().Invalidate();
        RunUntil([] { return false; }, 200);
    }
    void TearDown() override { dialog.DestroyWindow(); }
    // XTest and XGetImage work in root-window coordinates, so client points are converted first.
    POINT Screen(int x, int y) {
        POINT p{x, y};
        dialog.ClientToScreen(p);
        return p;
    }
    void MoveTo(int x, int y) {
        const POINT p = Screen(x, y);
        // Screen -1 means the current screen; the short pump afterwards lets the motion reach the
        // panel.
        XTestFakeMotionEvent(display, -1, p.x, p.y, CurrentTime);
        XFlush(display);
        RunUntil([] { return false; }, 60);
    }
    // X buttons 4 and 5 are the wheel's up and down notches; each notch needs a press and a
    // release.
    void Button(unsigned button, bool down) {
        XTestFakeButtonEvent(display, button, down, CurrentTime);
        XFlush(display);
        RunUntil([] { return false; }, 60);
    }
    // Reads one pixel from the root window, returning 0 when the capture fails; the low 24 bits
    // are taken as RGB and alpha is forced opaque to compare with the row colours.
    ARGB ScreenPixel(int x, int y) {
        const POINT p = Screen(x, y);
        XImage* image =
            XGetImage(display, DefaultRootWindow(display), p.x, p.y, 1, 1, AllPlanes, ZPixmap);
        if (!image) {
            return 0;
        }
        const unsigned long v = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return 0xFF000000u | static_cast<ARGB>(v & 0xFFFFFF);
    }
    int Position() { return panel->GetScrollVertical()->GetScrollCurrentPos(); }

    NoteDialog dialog;
    MPanel* panel = nullptr;
};

TEST_F(PanelGtkTest, TheRealWheelScrollsTheContent) {
    // The pointer must be over the panel for the wheel to reach it; row 0 is checked first so the
    // later change proves movement.
    MoveTo(100, 60);
    EXPECT_TRUE(RunUntil([&] { return ScreenPixel(100, 25) == kEven; }));
    for (int i = 0; i < 3; ++i) {
        Button(5, true);  // towards the user
        Button(5, false);
    }
    // Three notches of ten units each.
    EXPECT_TRUE(RunUntil([&] { return Position() == 30; })) << Position();
    Button(4, true);
    Button(4, false);
    EXPECT_TRUE(RunUntil([&] { return Position() == 20; })) << Position();
    // 700 hidden pixels × 20 / 800: the content moved up by 17 pixels, so the first row ends
    // at host y 23 and the second shows at 25.
    EXPECT_TRUE(RunUntil([&] { return ScreenPixel(100, 25) == kOdd; }))
        << std::hex << ScreenPixel(100, 25);
}

TEST_F(PanelGtkTest, TheRealPointerDragsTheThumb) {
    // A 50-pixel thumb in a 100-pixel track, as in the in-memory test; the grab point at y 30 lies
    // inside it.
    ASSERT_EQ(panel->GetScrollVertical()->GetThumbRect(), CRect(215, 20, 220, 70));
    MoveTo(217, 30);
    Button(1, true);
    // Small steps produce the real motion events a drag needs; the thumb ends 25 pixels below
    // where it started.
    for (int y = 32; y <= 55; y += 2) {
        MoveTo(217, y);
    }
    MoveTo(217, 55);
    Button(1, false);
    // 25 pixels over a free span of 50 maps to 400 of 800.
    ASSERT_TRUE(RunUntil([&] { return Position() == 400; })) << Position();
    ASSERT_FALSE(dialog.notes.empty());
    // The bar's own id reaches the dialog, since the panel forwards children's notifications
    // unchanged.
    EXPECT_EQ(dialog.notes.back().id, 1u);
    EXPECT_EQ(dialog.notes.back().code, NOTIFY_POSITION);
    EXPECT_EQ(dialog.notes.back().wParam, 400u);
    // Host y 55 shows content y 405: row 19.
    EXPECT_TRUE(RunUntil([&] { return ScreenPixel(100, 55) == kOdd; }))
        << std::hex << ScreenPixel(100, 55);
    // Host y 45 shows content y 395: row 18.
    EXPECT_TRUE(RunUntil([&] { return ScreenPixel(100, 45) == kEven; }));
}

}  // namespace
}  // namespace Quorl
