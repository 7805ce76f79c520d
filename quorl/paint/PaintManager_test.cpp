/*
 * Drives a PaintManager through a test HostWindow whose platform injects wheel, key, mouse and
 * pointer-leave input, then drains the queued messages so the manager routes them to ProbeControl
 * children that record what they receive. Other cases call OnWindowMessage directly with WM_TIMER,
 * WM_NCACTIVATE or WM_GETMINMAXINFO, or paint into an off-screen Bitmap through PaintSurface and
 * read pixels back. Each test builds its own host, so no state carries over between tests. Within
 * a test, injected input is checked only after Drain has run.
 */
#include "quorl/paint/PaintManager.h"

#include <gtest/gtest.h>

#include "quorl/paint/ControlTestSupport.h"
#include "quorl/paint/TooltipWnd.h"
#include "quorl/platform/VirtualKeys.h"

namespace Quorl {
namespace {

using Testing::HostWindow;
using Testing::ProbeControl;

// A wheel delta becomes whole steps of 120 and any remainder is dropped. 60 and -60 give no step,
// -240 gives two steps in direction 1 and 360 gives three in direction 0, so the sign picks the
// direction and every step reports bar 1.
TEST(PaintManagerTest, WheelStepsAreWholeMultiplesOf120) {
    HostWindow host;
    ProbeControl* c = host.Add(1, CRect(0, 0, 100, 100));
    c->handleScroll = TRUE;
    struct Case {
        int delta;
        size_t steps;
        UINT direction;
    };
    for (const Case& k : {Case{60, 0, 0}, Case{-60, 0, 0}, Case{-240, 2, 1}, Case{360, 3, 0}}) {
        // Cleared for each case so the size checked below counts only this delta's steps.
        c->scrolls.clear();
        host.platform->InjectWheel(host.hwnd, k.delta, {10, 10});
        host.Drain();
        ASSERT_EQ(c->scrolls.size(), k.steps) << k.delta;
        for (const auto& [bar, direction] : c->scrolls) {
            EXPECT_EQ(bar, 1u);
            EXPECT_EQ(direction, k.direction) << k.delta;
        }
    }
}

TEST(PaintManagerTest, ControlTimerIdsStartAt17SkipTheManagersOwnAndWrapAfter239) {
    HostWindow host;
    ProbeControl* c = host.Add(1, CRect());
    ASSERT_TRUE(host.manager.SetTimer(c, 0, 100));
    EXPECT_EQ(host.manager.GetTimerId(c, 0), 17u);
    EXPECT_FALSE(host.manager.SetTimer(c, 0, 100));  // already running
    std::vector<UINT> ids;
    // Key 0 already holds 17, so keys 1 to 225 get 18 up to 239 with the manager's three ids left
    // out. That is 219 ids in ids[0..218], and the next two keys wrap round to 0 and 1.
    for (UINT key = 1; key < 226; ++key) {
        ASSERT_TRUE(host.manager.SetTimer(c, key, 1000));
        ids.push_back(host.manager.GetTimerId(c, key));
    }
    // None of these three ids may ever be handed to a control.
    for (UINT own : {66u, 88u, 99u}) {
        EXPECT_EQ(std::count(ids.begin(), ids.end(), own), 0) << own;
    }
    EXPECT_EQ(ids[218], 239u);  // 18..239 less three is 219 ids
    EXPECT_EQ(ids[219], 0u);
    EXPECT_EQ(ids[220], 1u);

    // Kill twice: the second answers 0; re-arming keeps the id.
    EXPECT_TRUE(host.manager.KillTimer(c, 5));
    EXPECT_FALSE(host.manager.KillTimer(c, 5));
    const UINT id5 = host.manager.GetTimerId(c, 5);
    EXPECT_TRUE(host.manager.SetTimer(c, 5, 50));
    EXPECT_EQ(host.manager.GetTimerId(c, 5), id5);

    // WM_TIMER with a control id ticks the control; a manager id does not.
    c->timerTicks = 0;
    // 17 is the id that SetTimer gave key 0 above, so this tick reaches c.
    host.manager.OnWindowMessage(WM_TIMER, 17, 0);
    EXPECT_EQ(c->timerTicks, 1);
    host.manager.OnWindowMessage(WM_TIMER, TIMER_IDLE, 0);
    EXPECT_EQ(c->timerTicks, 1);
    // KillTimer without a key answers FALSE once nothing of c's is left running.
    EXPECT_TRUE(host.manager.KillTimer(c));
    EXPECT_FALSE(host.manager.KillTimer(c));
}

TEST(PaintManagerTest, TabMovesTheFocusThroughVisibleEnabledTabStops) {
    HostWindow host;
    // Placed one below the other: a control without a place takes no focus.
    ProbeControl* a = host.Add(1, CRect(10, 10, 50, 30));
    ProbeControl* hidden = host.Add(2, CRect(10, 40, 50, 60));
    ProbeControl* b = host.Add(3, CRect(10, 70, 50, 90));
    ProbeControl* disabled = host.Add(4, CRect(10, 100, 50, 120));
    ProbeControl* plain = host.Add(5, CRect(10, 130, 50, 150));
    // plain gets no tab stop, so it is never a Tab target even though it is visible and enabled.
    for (ProbeControl* c : {a, hidden, b, disabled}) {
        c->SetTabStop(TRUE);
    }
    hidden->SetVisible(FALSE);
    disabled->SetEnabled(FALSE);

    // Holds the given modifiers down around one Tab press, drains after the press and again after
    // the releases, and returns whatever holds the focus afterwards.
    auto press = [&](std::initializer_list<int> held) {
        for (int vk : held) {
            host.platform->InjectKey(host.hwnd, vk, true);
        }
        host.platform->InjectKey(host.hwnd, VK_TAB, true);
        host.Drain();
        host.platform->InjectKey(host.hwnd, VK_TAB, false);
        for (int vk : held) {
            host.platform->InjectKey(host.hwnd, vk, false);
        }
        host.Drain();
        return host.manager.GetFocusControl();
    };
    EXPECT_EQ(press({VK_CONTROL}), nullptr);  // Ctrl+Tab does nothing
    EXPECT_EQ(press({}), a);                  // no focus: the first
    EXPECT_TRUE(a->IsFocused());
    // hidden lies between a and b in order but is skipped.
    EXPECT_EQ(press({}), b);
    EXPECT_FALSE(a->IsFocused());
    EXPECT_EQ(press({}), a);  // wraps
    host.manager.SetFocusControl(nullptr);
    EXPECT_EQ(press({VK_SHIFT}), b);  // Shift+Tab with no focus: the last
    EXPECT_EQ(press({VK_SHIFT}), a);
    for (ProbeControl* skipped : {hidden, disabled, plain}) {
        EXPECT_FALSE(skipped->IsFocused());
    }
}

TEST(PaintManagerTest, ReleaseOutsideThePressedControlStillReachesItAndClearsTheHover) {
    HostWindow host;
    ProbeControl* c = host.Add(1, CRect(10, 10, 60, 60));
    host.platform->InjectMouseMove(host.hwnd, {20, 20});
    host.Drain();
    ASSERT_EQ(host.manager.GetHoverControl(), c);
    host.platform->InjectButton(host.hwnd, WM_LBUTTONDOWN, {20, 20}, MK_LBUTTON);
    host.Drain();
    EXPECT_TRUE(host.manager.IsCaptured());
    EXPECT_EQ(host.manager.GetFocusControl(), c);
    // With the button held, moving outside c leaves the hover on c because the press captured the
    // pointer.
    host.platform->InjectMouseMove(host.hwnd, {200, 200}, MK_LBUTTON);
    host.Drain();
    EXPECT_EQ(host.manager.GetHoverControl(), c);  // the pressed control keeps the hover
    // The release reaches c at window coordinates outside its rect. The hover is then dropped,
    // since no control lies under (200, 200), and the capture ends.
    host.platform->InjectButton(host.hwnd, WM_LBUTTONUP, {200, 200});
    host.Drain();
    EXPECT_EQ(c->Last("up"), CPoint(200, 200));
    EXPECT_EQ(host.manager.GetHoverControl(), nullptr);
    EXPECT_FALSE(host.manager.IsCaptured());
}

TEST(PaintManagerTest, DeactivationReleasesAHeldButtonAtMinusOne) {
    HostWindow host;
    ProbeControl* c = host.Add(1, CRect(10, 10, 60, 60));
    host.platform->InjectMouseMove(host.hwnd, {20, 20});
    host.platform->InjectButton(host.hwnd, WM_LBUTTONDOWN, {20, 20}, MK_LBUTTON);
    host.Drain();
    ASSERT_TRUE(host.manager.IsLeftPressed());
    // Losing activation while the left button is down sends the pressed control an up at (-1, -1)
    // and clears pressed state, capture and hover, so no press is left hanging.
    host.manager.OnWindowMessage(WM_NCACTIVATE, FALSE, 0);
    EXPECT_EQ(c->Last("up"), CPoint(-1, -1));
    EXPECT_FALSE(host.manager.IsLeftPressed());
    EXPECT_FALSE(host.manager.IsCaptured());
    EXPECT_EQ(host.manager.GetHoverControl(), nullptr);

    // Without a press the hover control gets a move to (-1, -1) instead.
    host.platform->InjectMouseMove(host.hwnd, {30, 30});
    host.Drain();
    // The ups are counted first so the second deactivation can be checked to add none.
    const size_t ups = c->Count("up");
    host.manager.OnWindowMessage(WM_NCACTIVATE, FALSE, 0);
    EXPECT_EQ(c->Count("up"), ups);
    EXPECT_EQ(c->Last("move"), CPoint(-1, -1));
}

TEST(PaintManagerTest, ControlsRemovedWhileHoveredFocusedOrCapturedLeaveNoPointers) {
    HostWindow host;
    ProbeControl* parent = host.Add(1, CRect(0, 0, 100, 100));
    ProbeControl* child = HostWindow::AddChild(parent, 2, CRect(10, 10, 50, 50));
    // The child gets timer id 17 here, which must not reach a later control once the child is
    // removed.
    host.manager.AddMTimer(child);
    host.manager.SetTimer(child, 1, 100);
    host.platform->InjectMouseMove(host.hwnd, {20, 20});
    host.platform->InjectButton(host.hwnd, WM_LBUTTONDOWN, {20, 20}, MK_LBUTTON);
    host.Drain();
    ASSERT_EQ(parent->GetMouseChild(), child);
    ASSERT_TRUE(host.manager.IsCaptured());

    // Taking the child out of its parent also clears the parent's mouse-child pointer.
    EXPECT_TRUE(parent->RemoveControl(child));
    EXPECT_EQ(parent->GetMouseChild(), nullptr);
    EXPECT_FALSE(parent->RemoveControl(child));  // already gone
    // Removing the parent that held the captured child drops the manager's hover, focus and
    // capture; a null argument answers FALSE.
    EXPECT_TRUE(host.manager.RemoveControl(parent));
    EXPECT_EQ(host.manager.GetHoverControl(), nullptr);
    EXPECT_EQ(host.manager.GetFocusControl(), nullptr);
    EXPECT_FALSE(host.manager.IsCaptured());
    EXPECT_FALSE(host.manager.RemoveControl(nullptr));
    // Input and timers after the removal reach nobody (and touch no freed memory).
    ProbeControl* after = host.Add(3, CRect(0, 0, 100, 100));
    host.manager.AddMTimer(after);
    after->SetRunTimer(TRUE);
    // The move still carries the left-button flag, but with the capture gone it and the following
    // up go to whichever control lies under the pointer.
    host.platform->InjectMouseMove(host.hwnd, {21, 21}, MK_LBUTTON);
    host.platform->InjectButton(host.hwnd, WM_LBUTTONUP, {21, 21});
    host.Drain();
    EXPECT_EQ(after->Count("move"), 1u);
    EXPECT_EQ(after->Count("up"), 1u);  // the control now under the pointer
    host.manager.OnWindowMessage(WM_TIMER, 17, 0);
    EXPECT_EQ(after->timerTicks, 0);  // 17 was the child's timer
}

// Destroys the host window from inside its own press handler.
class SelfDestroying : public ProbeControl {
public:
    using ProbeControl::ProbeControl;
    // The base handler runs first so the press is recorded, then the window is destroyed while the
    // manager is still dispatching this very message.
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override {
        ProbeControl::OnControlLButtonDown(flags, pt);
        Platform::Current().DestroyWindow(m_manager->GetPaintWnd());
        return 1;
    }
};

TEST(PaintManagerTest, AWindowDestroyedInsideItsOwnHandlerFreesItsControlsAfterwards) {
    HostWindow host;
    auto* parent = host.Add(1, CRect(0, 0, 100, 100));
    parent->AddControl(new SelfDestroying(parent, 2, CRect(10, 10, 50, 50)));
    host.platform->InjectMouseMove(host.hwnd, {20, 20});
    host.platform->InjectButton(host.hwnd, WM_LBUTTONDOWN, {20, 20}, MK_LBUTTON);
    host.Drain();
    // After the drain the window is gone, the manager holds no controls and is no longer
    // initialised, and posting to the old handle fails.
    EXPECT_FALSE(host.platform->IsWindow(host.hwnd));
    EXPECT_TRUE(host.manager.GetControls().empty());
    EXPECT_FALSE(host.manager.IsInitialised());
    EXPECT_FALSE(host.platform->PostMessage(host.hwnd, WM_USER, 0, 0));
}

// Colours read back through premultiplied alpha 254 may differ by one step per channel.
bool NearRgb(ARGB a, ARGB b) {
    // Compares the low three bytes, blue, green and red in ARGB order, and ignores alpha.
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > 1) {
            return false;
        }
    }
    return true;
}

TEST(PaintManagerTest, BackgroundUsesAlpha254AndABorder) {
    HostWindow host(CRect(0, 0, 40, 30));
    host.manager.SetBackColor(RGB(10, 20, 30), RGB(200, 100, 50));
    Bitmap surface(40, 30);
    Canvas canvas(surface);
    host.manager.PaintSurface(canvas, surface.Bounds());
    // The border colour (200, 100, 50) shows at both corners and the back colour (10, 20, 30)
    // inside, both at alpha 254.
    EXPECT_EQ(surface.GetPixel(0, 0) >> 24, 254u);
    EXPECT_TRUE(NearRgb(surface.GetPixel(0, 0), 0xC86432u));
    EXPECT_TRUE(NearRgb(surface.GetPixel(39, 29), 0xC86432u));
    EXPECT_EQ(surface.GetPixel(5, 5) >> 24, 254u);
    EXPECT_TRUE(NearRgb(surface.GetPixel(5, 5), 0x0A141Eu));
}

// Writes pixels as an alpha-unaware text renderer would: colour with alpha 0.
class AlphaUnaware : public ProbeControl {
public:
    using ProbeControl::ProbeControl;
    void DrawControl(Canvas& target, CRect) override {
        Bitmap* b = target.GetBitmap();
        std::uint32_t* bits = b->Bits();
        // Stride is in bytes, so dividing by 4 gives pixels per row, and top times that plus left
        // indexes the control's top-left pixel.
        const int stride = b->Stride() / 4;
        bits[m_rect.top * stride + m_rect.left] = 0x00FF0000;      // red, alpha 0
        bits[m_rect.top * stride + m_rect.left + 1] = 0x00000000;  // black, alpha 0
        b->MarkDirty();
    }
};

TEST(PaintManagerTest, LayeredPaintRepairsAlphaOfColouredPixelsOnly) {
    HostWindow host(CRect(0, 0, 40, 30), true);
    host.manager.AddControl(new AlphaUnaware(&host, 1, CRect(5, 5, 10, 10)));
    Bitmap surface(40, 30);
    Canvas canvas(surface);
    host.manager.PaintSurface(canvas, surface.Bounds());
    // The red pixel written with alpha 0 comes back opaque, while the black one stays all zero, so
    // alpha is raised only where there is colour.
    EXPECT_EQ(surface.GetRawPixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(surface.GetRawPixel(6, 5), 0u);

    // A layered window gets its surface pushed without WM_PAINT.
    host.manager.Invalidate();
    host.Drain();
    // The platform keeps the last surface pushed for the window; it must exist and carry the same
    // repaired pixel.
    const Bitmap* pushed = host.platform->GetSurface(host.hwnd);
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->GetRawPixel(5, 5), 0xFFFF0000u);
}

TEST(PaintManagerTest, RepaintRedrawsTheChangedControlAndLaterOverlappingOnesOnly) {
    HostWindow host(CRect(0, 0, 200, 100));
    ProbeControl* under = host.Add(1, CRect(0, 0, 100, 100), 0xFF0000FF);
    ProbeControl* changed = host.Add(2, CRect(20, 20, 60, 60), 0xFF00FF00);
    ProbeControl* over = host.Add(3, CRect(50, 50, 90, 90), 0xFFFF0000);
    ProbeControl* apart = host.Add(4, CRect(150, 0, 190, 40), 0xFFFFFFFF);
    // The first full paint draws each control once.
    host.platform->UpdateWindow(host.hwnd);
    for (ProbeControl* c : {under, changed, over, apart}) {
        EXPECT_EQ(c->redraws, 1);
    }
    changed->colour = 0xFF123456;
    // Changed and over, which comes later and overlaps it, are drawn again. Under overlaps as well
    // but is not redrawn, and apart lies outside the changed rect.
    changed->UpdateControl(TRUE);
    host.Drain();
    EXPECT_EQ(under->redraws, 1);
    EXPECT_EQ(changed->redraws, 2);
    EXPECT_EQ(over->redraws, 2);
    EXPECT_EQ(apart->redraws, 1);
    const Bitmap* shown = host.platform->GetSurface(host.hwnd);
    ASSERT_NE(shown, nullptr);
    // (30, 30) lies in changed but not in over, so it shows the new colour, while (55, 55) lies in
    // both.
    EXPECT_EQ(shown->GetPixel(30, 30), 0xFF123456u);
    EXPECT_EQ(shown->GetPixel(55, 55), 0xFFFF0000u);  // still on top
}

TEST(PaintManagerTest, MessageBoxDrawsOnlyWithText) {
    HostWindow host(CRect(0, 0, 200, 100));
    Bitmap surface(200, 100);
    Canvas canvas(surface);
    // plain is a reference paint with no message set, used to compare pixels against.
    Bitmap plain(200, 100);
    {
        Canvas plainCanvas(plain);
        host.manager.PaintSurface(plainCanvas, plain.Bounds());
    }
    // An empty text with a box set changes none of the sampled pixels.
    host.manager.SetMessage(L"", CRect(10, 10, 190, 90), 14);
    host.manager.PaintSurface(canvas, surface.Bounds());
    for (const CPoint pt : {CPoint(12, 12), CPoint(10, 50), CPoint(100, 50)}) {
        EXPECT_EQ(surface.GetPixel(pt.x, pt.y), plain.GetPixel(pt.x, pt.y)) << pt.x;
    }
    host.manager.SetMessage(L"Saving", CRect(10, 10, 190, 90), 14);
    host.manager.PaintSurface(canvas, surface.Bounds());
    // With text the box is drawn: a point inside it takes the fill colour and one on its left edge
    // takes the frame colour.
    EXPECT_EQ(surface.GetPixel(40, 15), 0xFF141414u);
    EXPECT_EQ(surface.GetPixel(10, 50), 0xFF6D6D6Du);

    // Lines that fill the box wrap short of its frame: the columns next to it stay bare.
    host.manager.SetMessage(L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
                            CRect(10, 10, 190, 90), 14);
    host.manager.PaintSurface(canvas, surface.Bounds());
    int inked = 0;
    // Rows 14 to 85 in columns 12 to 16 and 184 to 187 sit just inside the frame, and any pixel
    // there not in the fill colour counts as ink.
    for (int y = 14; y < 86; ++y) {
        for (int x : {12, 13, 14, 15, 16, 184, 185, 186, 187}) {
            inked += surface.GetPixel(x, y) != 0xFF141414u;
        }
    }
    EXPECT_EQ(inked, 0);
}

TEST(PaintManagerTest, ProgressShowsSmallStepsAtOnceAndAnimatesLargeOnes) {
    HostWindow host(CRect(0, 0, 200, 100));
    // Starting from 0, a step to 3 is small enough to show at once.
    host.manager.SetProgress(3, L"Working", CRect());
    EXPECT_EQ(host.manager.GetProgressShown(), 3);
    // A step to 50 leaves the shown value at 3 until TIMER_PROGRESS ticks move it, and 30 ticks
    // are enough to reach 50.
    host.manager.SetProgress(50, L"Working", CRect());
    EXPECT_EQ(host.manager.GetProgressShown(), 3);
    for (int i = 0; i < 30; ++i) {
        host.manager.OnWindowMessage(WM_TIMER, TIMER_PROGRESS, 0);
    }
    EXPECT_EQ(host.manager.GetProgressShown(), 50);
    host.manager.SetProgress(100, L"Done", CRect());
    for (int i = 0; i < 30; ++i) {
        host.manager.OnWindowMessage(WM_TIMER, TIMER_PROGRESS, 0);
    }
    EXPECT_EQ(host.manager.GetProgressShown(), 100);
    // After 100, TIMER_FADE ticks bring the message alpha to 0, and by then the shown progress is
    // 0 and the text is empty.
    for (int i = 0; i < 30; ++i) {
        host.manager.OnWindowMessage(WM_TIMER, TIMER_FADE, 0);
    }
    EXPECT_EQ(host.manager.GetMessageAlpha(), 0);
    EXPECT_EQ(host.manager.GetProgressShown(), 0);
    EXPECT_TRUE(host.manager.GetMessageText().IsEmpty());
}

TEST(PaintManagerTest, HoverShowsTheControlsTooltipOnceAndLeaveHidesIt) {
    HostWindow host;
    ProbeControl* c = host.Add(7, CRect(10, 10, 60, 60));
    c->SetTooltip(L"Battery level");
    host.platform->InjectMouseMove(host.hwnd, {20, 20});
    host.Drain();
    // The first move over c creates the tooltip window and shows c's text under its id 7.
    ASSERT_NE(host.manager.GetTooltipWnd(), nullptr);
    EXPECT_TRUE(host.manager.GetTooltipWnd()->IsActive());
    EXPECT_EQ(host.manager.GetTooltipWnd()->GetText(), L"Battery level");
    EXPECT_EQ(host.manager.GetTooltipCtrlID(), 7);
    // Leaving the window deactivates the tooltip but keeps its window, and the control id goes
    // back to 0.
    host.platform->InjectPointerLeave(host.hwnd);
    host.Drain();
    EXPECT_FALSE(host.manager.GetTooltipWnd()->IsActive());
    EXPECT_EQ(host.manager.GetTooltipCtrlID(), 0);
}

TEST(PaintManagerTest, SizeLimitsAndMaximisedRectComeFromTheWorkArea) {
    HostWindow host;
    host.platform->SetWorkArea(CRect(0, 30, 1600, 1000));
    host.manager.SetWindowMinSize(300, 200);
    EXPECT_EQ(host.manager.GetWindowMinSize(), CSize(300, 200));
    host.manager.SetWindowMixSize(320, 210);  // the old name does the same
    EXPECT_EQ(host.manager.GetWindowMinSize(), CSize(320, 210));
    MINMAXINFO info{};
    // The minimum comes from the set size and ptMaxTrackSize.x stays 0. The maximised top and
    // height come from the work area: 30, and 1000 - 30 = 970.
    host.manager.OnWindowMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 320);
    EXPECT_EQ(info.ptMinTrackSize.y, 210);
    EXPECT_EQ(info.ptMaxTrackSize.x, 0);
    EXPECT_EQ(info.ptMaxPosition.y, 30);
    EXPECT_EQ(info.ptMaxSize.y, 970);
}

}  // namespace
}  // namespace Quorl
