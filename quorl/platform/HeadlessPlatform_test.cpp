/*
 * Tests HeadlessPlatform by injecting mouse, key, activation, paint and geometry requests, then
 * draining the queue and checking what the window's TestProc recorded. Most tests make their
 * calls, run Drain or the message loop so queued messages reach the procedure, and only then read
 * proc's records. The fixture window sits at screen (100,50) with a 200x150 client area, so client
 * point (x,y) is screen point (x+100, y+50), which several expected numbers depend on.
 */
#include "quorl/platform/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include "quorl/platform/MessageLoop.h"
#include "quorl/platform/PlatformTestFixture.h"
#include "quorl/platform/TestProc.h"
#include "quorl/platform/VirtualKeys.h"
#include "quorl/render/Bitmap.h"
#include "quorl/render/Canvas.h"

namespace Quorl {
namespace {

using Testing::TestProc;

class HeadlessPlatformTest : public Testing::HeadlessWindowFixture {
protected:
    // The 200x150 size is why surfaces and full-window update rects below measure 200x150, and the
    // (100,50) origin sets the screen offsets.
    HeadlessPlatformTest() : HeadlessWindowFixture(CRect(100, 50, 300, 200)) {}
};

TEST_F(HeadlessPlatformTest, InjectedMouseInputArrivesWithClientPointsAndWheelInScreenPoints) {
    platform->InjectMouseMove(hwnd, {10, 20});
    platform->InjectButton(hwnd, WM_LBUTTONDOWN, {11, 21}, MK_LBUTTON);
    platform->InjectButton(hwnd, WM_LBUTTONUP, {12, 22});
    // A negative client x is passed through unchanged: the double click arrives at x -5, left of
    // the client area.
    platform->InjectButton(hwnd, WM_RBUTTONDBLCLK, {-5, 30});
    // Only the wheel is reported in screen points: client (5,6) arrives as (105,56) because the
    // window's origin is (100,50).
    platform->InjectWheel(hwnd, -240, {5, 6});
    Drain();

    struct Case {
        UINT msg;
        WPARAM wParam;
        int x, y;
    };
    const Case cases[] = {
        {WM_MOUSEMOVE, 0, 10, 20},
        {WM_LBUTTONDOWN, MK_LBUTTON, 11, 21},
        {WM_LBUTTONUP, 0, 12, 22},
        {WM_RBUTTONDBLCLK, 0, -5, 30},
    };
    for (const auto& c : cases) {
        // Each case's message was injected exactly once, so exactly one record of that kind is
        // expected.
        auto got = proc.Only(c.msg);
        ASSERT_EQ(got.size(), 1u) << c.msg;
        EXPECT_EQ(got[0].wParam, c.wParam) << c.msg;
        EXPECT_EQ(GET_X_LPARAM(got[0].lParam), c.x) << c.msg;
        EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), c.y) << c.msg;
    }
    auto wheel = proc.Only(WM_MOUSEWHEEL);
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), -240);
    EXPECT_EQ(GET_X_LPARAM(wheel[0].lParam), 105);
    EXPECT_EQ(GET_Y_LPARAM(wheel[0].lParam), 56);
}

// While hwnd holds capture, a click aimed at other at client (10,10), which is screen (410,60), is
// delivered to hwnd instead; after ReleaseCapture the same click reaches other.
TEST_F(HeadlessPlatformTest, CaptureTakesInputAimedAtAnotherWindow) {
    TestProc otherProc;
    WindowDesc desc;
    desc.rect = CRect(400, 50, 500, 150);
    desc.visible = true;
    HWND other = platform->CreateWindow(desc, &otherProc);
    platform->SetCapture(hwnd);
    platform->InjectButton(other, WM_LBUTTONUP, {10, 10});
    EXPECT_EQ(platform->GetCapture(), hwnd);
    platform->ReleaseCapture();
    platform->InjectButton(other, WM_LBUTTONUP, {10, 10});
    Drain();
    auto ups = proc.Only(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(ups[0].lParam), 310);  // (400 + 10) - 100
    EXPECT_EQ(otherProc.Only(WM_LBUTTONUP).size(), 1u);
    // The single WM_CAPTURECHANGED comes from ReleaseCapture; SetCapture on a window with no
    // previous capture adds none.
    EXPECT_EQ(proc.Only(WM_CAPTURECHANGED).size(), 1u);
    platform->DestroyWindow(other);
}

// A side-specific key reaches the window as its generic code (VK_LSHIFT as VK_SHIFT) while
// IsKeyHeld answers for both codes; with Alt held, F4 and Alt itself arrive as WM_SYSKEY messages.
TEST_F(HeadlessPlatformTest, KeysCarryGenericCodesCharactersAndTheAltRule) {
    platform->InjectKey(hwnd, VK_LSHIFT, true);
    platform->InjectKey(hwnd, 'A', true, U'A');
    EXPECT_TRUE(platform->IsKeyHeld(VK_SHIFT));
    EXPECT_TRUE(platform->IsKeyHeld(VK_LSHIFT));
    EXPECT_FALSE(platform->IsKeyHeld(VK_RSHIFT));
    platform->InjectKey(hwnd, 'A', true, U'A');  // auto-repeat
    platform->InjectKey(hwnd, 'A', false);
    platform->InjectKey(hwnd, VK_LSHIFT, false);
    platform->InjectKey(hwnd, VK_RMENU, true);
    platform->InjectKey(hwnd, VK_F4, true);
    EXPECT_TRUE(platform->IsKeyHeld(VK_MENU));
    EXPECT_TRUE(platform->IsKeyHeld(VK_F4));
    platform->InjectKey(hwnd, VK_F4, false);
    platform->InjectKey(hwnd, VK_RMENU, false);
    EXPECT_FALSE(platform->IsKeyHeld(VK_MENU));
    Drain();

    std::vector<std::pair<UINT, WPARAM>> keys;
    for (const auto& e : proc.received) {
        // WM_KEYDOWN through WM_SYSCHAR spans the key, character and system key messages, so one
        // range test keeps their relative order.
        if ((e.msg >= WM_KEYDOWN && e.msg <= WM_SYSCHAR)) {
            keys.emplace_back(e.msg, e.wParam);
        }
    }
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'},        {WM_CHAR, 'A'},
        {WM_KEYDOWN, 'A'},      {WM_CHAR, 'A'},           {WM_KEYUP, 'A'},
        {WM_KEYUP, VK_SHIFT},   {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_F4},
        {WM_SYSKEYUP, VK_F4},   {WM_SYSKEYUP, VK_MENU},
    };
    EXPECT_EQ(keys, expected);
    auto downs = proc.Only(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 3u);
    // downs[0] is Shift, downs[1] the first 'A' (bit 30 clear: the key was up) and downs[2] the
    // repeat.
    EXPECT_FALSE(downs[1].lParam & (1 << 30));
    EXPECT_TRUE(downs[2].lParam & (1 << 30));  // the key was already down
    // Bit 31 marks a release, so every WM_KEYUP carries it.
    EXPECT_TRUE(proc.Only(WM_KEYUP)[0].lParam & (LPARAM(1) << 31));
}

TEST_F(HeadlessPlatformTest, DeactivationForgetsHeldKeys) {
    platform->InjectKey(hwnd, VK_LCONTROL, true);
    EXPECT_TRUE(platform->IsKeyHeld(VK_CONTROL));
    // Held keys are forgotten as soon as deactivation is injected, before any message is
    // dispatched, so a key released while inactive cannot stay stuck.
    platform->InjectActivation(hwnd, false);
    EXPECT_FALSE(platform->IsKeyHeld(VK_CONTROL));
    Drain();
    auto activations = proc.Only(WM_NCACTIVATE);
    ASSERT_FALSE(activations.empty());
    EXPECT_EQ(activations.back().wParam, static_cast<WPARAM>(FALSE));
}

TEST_F(HeadlessPlatformTest, DisabledWindowGetsNoInput) {
    // Input injected while disabled is dropped, not queued: only the click at (2,2) arrives, 'B'
    // produces no WM_KEYDOWN, and WM_ENABLE comes once for each change.
    platform->EnableWindow(hwnd, FALSE);
    platform->InjectButton(hwnd, WM_LBUTTONDOWN, {1, 1});
    platform->InjectKey(hwnd, 'B', true, U'b');
    platform->EnableWindow(hwnd, TRUE);
    platform->InjectButton(hwnd, WM_LBUTTONDOWN, {2, 2});
    Drain();
    EXPECT_EQ(proc.Only(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_TRUE(proc.Only(WM_KEYDOWN).empty());
    EXPECT_EQ(proc.Only(WM_ENABLE).size(), 2u);
}

// Pop-ups get no keyboard from the desktop: while a modal one has disabled its owner, the
// keys sent to the owner are the pop-up's; a pop-up that is not shown takes none.
TEST_F(HeadlessPlatformTest, KeysOfAWindowDisabledByAModalPopUpGoToThePopUp) {
    TestProc popupProc;
    WindowDesc desc;
    desc.rect = CRect(120, 60, 220, 160);
    desc.kind = WindowKind::Popup;
    desc.owner = hwnd;
    desc.visible = false;
    HWND popup = platform->CreateWindow(desc, &popupProc);
    platform->EnableWindow(hwnd, FALSE);
    platform->InjectKey(hwnd, 'A', true, U'a');  // the pop-up is not shown yet
    platform->ShowWindow(popup, SW_SHOW);
    platform->InjectKey(hwnd, 'B', true, U'b');
    platform->EnableWindow(hwnd, TRUE);
    // 'A' reached nobody (owner disabled, pop-up hidden), 'B' went to the shown pop-up, and 'C'
    // reached the re-enabled owner.
    platform->InjectKey(hwnd, 'C', true, U'c');
    Drain();
    const auto popupKeys = popupProc.Only(WM_KEYDOWN);
    ASSERT_EQ(popupKeys.size(), 1u);
    EXPECT_EQ(popupKeys[0].wParam, static_cast<WPARAM>('B'));
    const auto ownerKeys = proc.Only(WM_KEYDOWN);
    ASSERT_EQ(ownerKeys.size(), 1u);
    EXPECT_EQ(ownerKeys[0].wParam, static_cast<WPARAM>('C'));
    platform->DestroyWindow(popup);
}

TEST_F(HeadlessPlatformTest, HoverFiresOnceAfterThePointerRestsAndLeaveOnceWhenItGoes) {
    // The pointer enters before tracking is armed, so the later move starts the resting period
    // from (31,40).
    platform->InjectMouseMove(hwnd, {30, 40});
    Drain();
    ASSERT_TRUE(platform->TrackMouseEvent(hwnd, TME_HOVER | TME_LEAVE, 50));
    platform->InjectMouseMove(hwnd, {31, 40});  // within the slack: keeps resting
    proc.react = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_MOUSEHOVER) {
            platform->InjectPointerLeave(h);
            platform->InjectPointerLeave(h);  // tracking is spent after one leave
            platform->PostQuitMessage(0);
        }
        return false;
    };
    // The loop runs until the hover handler posts quit, so the test waits for the real hover delay
    // instead of draining once.
    RunMessageLoop();
    auto hovers = proc.Only(WM_MOUSEHOVER);
    ASSERT_EQ(hovers.size(), 1u);
    // The hover reports the last pointer position, not the one where resting began.
    EXPECT_EQ(GET_X_LPARAM(hovers[0].lParam), 31);
    EXPECT_EQ(GET_Y_LPARAM(hovers[0].lParam), 40);
    EXPECT_EQ(proc.Only(WM_MOUSELEAVE).size(), 1u);

    // Arming leave tracking while the pointer is outside reports the leave at once.
    platform->TrackMouseEvent(hwnd, TME_LEAVE, 0);
    Drain();
    // The immediate leave makes the total two: one from the hover handler, one from this arming.
    EXPECT_EQ(proc.Only(WM_MOUSELEAVE).size(), 2u);
}

TEST_F(HeadlessPlatformTest, PaintDeliversTheUpdateRectAndACanvasOnTheWindowSurface) {
    Drain();  // the first paint after showing
    proc.received.clear();
    std::vector<CRect> updates;
    proc.react = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT&) {
        if (m == WM_PAINT) {
            auto* context = reinterpret_cast<PaintContext*>(l);
            updates.push_back(context->update);
            // Paints the whole client area; only the update rect may change.
            context->canvas->FillRect(CRect(0, 0, 200, 150), Color(0xFF, 0xFF, 0, 0));
            return true;
        }
        return false;
    };
    CRect a(10, 10, 20, 20);
    CRect b(15, 30, 40, 35);
    platform->InvalidateRect(hwnd, &a, FALSE);
    platform->InvalidateRect(hwnd, &b, FALSE);
    Drain();
    ASSERT_EQ(updates.size(), 1u);  // both requests served by one paint
    // The two requests merge into their bounding rect: (10,10,20,20) and (15,30,40,35) give
    // (10,10,40,35).
    EXPECT_TRUE(updates[0].EqualRect(CRect(10, 10, 40, 35)));
    const Bitmap* surface = platform->GetSurface(hwnd);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Width(), 200);
    EXPECT_EQ(surface->Height(), 150);
    EXPECT_EQ(surface->GetPixel(12, 12), 0xFFFF0000u);
    EXPECT_EQ(surface->GetPixel(39, 34), 0xFFFF0000u);
    // (50,50) lies outside (10,10,40,35), so its alpha stays zero from the untouched surface.
    EXPECT_EQ(surface->GetPixel(50, 50) & 0xFF000000u, 0u) << "outside the update rect";

    // A hidden window is not painted until shown again.
    platform->ShowWindow(hwnd, SW_HIDE);
    // Invalidating the whole window while hidden queues no paint; showing it again paints the full
    // 200x150 client rect at once.
    platform->InvalidateRect(hwnd, nullptr, FALSE);
    Drain();
    EXPECT_EQ(updates.size(), 1u);
    platform->ShowWindow(hwnd, SW_SHOW);
    Drain();
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_TRUE(updates[1].EqualRect(CRect(0, 0, 200, 150)));
}

TEST_F(HeadlessPlatformTest, GeometryShowStatesAndTheirMessages) {
    Drain();
    proc.received.clear();
    // The new rect is 300x200 at (120,60); the client rect has no frame, so client (5,5) maps to
    // (125,65).
    EXPECT_TRUE(platform->MoveWindow(hwnd, CRect(120, 60, 420, 260), TRUE));
    POINT pt{5, 5};
    platform->ClientToScreen(hwnd, pt);
    EXPECT_EQ(pt.x, 125);
    EXPECT_EQ(pt.y, 65);
    platform->ScreenToClient(hwnd, pt);
    EXPECT_EQ(pt.x, 5);
    CRect client;
    platform->GetClientRect(hwnd, client);
    EXPECT_TRUE(client.EqualRect(CRect(0, 0, 300, 200)));

    platform->SetWorkArea(CRect(0, 0, 1000, 700));
    platform->ShowWindow(hwnd, SW_MAXIMIZE);
    EXPECT_TRUE(platform->IsZoomed(hwnd));
    CRect rect;
    platform->GetWindowRect(hwnd, rect);
    // Maximising fills the work area set just before it, (0,0,1000,700).
    EXPECT_TRUE(rect.EqualRect(CRect(0, 0, 1000, 700)));
    platform->ShowWindow(hwnd, SW_RESTORE);
    platform->GetWindowRect(hwnd, rect);
    // Restore brings back the rect from before maximising.
    EXPECT_TRUE(rect.EqualRect(CRect(120, 60, 420, 260)));
    platform->ShowWindow(hwnd, SW_MINIMIZE);
    EXPECT_TRUE(platform->IsIconic(hwnd));
    Drain();

    std::vector<WPARAM> sizeKinds;
    for (const auto& e : proc.Only(WM_SIZE)) {
        sizeKinds.push_back(e.wParam);
    }
    const std::vector<WPARAM> expected = {SIZE_RESTORED, SIZE_MAXIMIZED, SIZE_MAXIMIZED,
                                          SIZE_RESTORED, SIZE_RESTORED,  SIZE_MINIMIZED};
    // move, maximise (state, then size), restore (state, then size), minimise
    EXPECT_EQ(sizeKinds, expected);
    // The low word of WM_SIZE's lParam is the client width, 300 after the move.
    EXPECT_EQ(LOWORD(proc.Only(WM_SIZE)[0].lParam), 300);
    EXPECT_FALSE(proc.Only(WM_MOVE).empty());
}

TEST_F(HeadlessPlatformTest, DeadWindowsRefuseMessagesAndCallsWithoutHarm) {
    TestProc otherProc;
    WindowDesc desc;
    HWND other = platform->CreateWindow(desc, &otherProc);
    platform->PostMessage(other, WM_USER, 0, 0);
    EXPECT_TRUE(platform->DestroyWindow(other));
    // A second destroy finds no window and returns FALSE; posting, sending, reading geometry and
    // showing likewise fail, and SendMessage answers 0.
    EXPECT_FALSE(platform->DestroyWindow(other));
    EXPECT_FALSE(platform->PostMessage(other, WM_USER, 0, 0));
    EXPECT_EQ(platform->SendMessage(other, WM_USER, 0, 0), 0);
    CRect rect;
    EXPECT_FALSE(platform->GetWindowRect(other, rect));
    EXPECT_FALSE(platform->ShowWindow(other, SW_SHOW));
    Drain();  // the message posted before the end is dropped
    EXPECT_TRUE(otherProc.Only(WM_USER).empty());
    ASSERT_GE(otherProc.received.size(), 2u);
    // The last two messages a dying window receives are WM_DESTROY then WM_NCDESTROY; the WM_USER
    // posted before destruction is never delivered.
    EXPECT_EQ(otherProc.received[otherProc.received.size() - 2].msg, WM_DESTROY);
    EXPECT_EQ(otherProc.received.back().msg, WM_NCDESTROY);
}

TEST_F(HeadlessPlatformTest, LayeredWindowTakesItsSurfaceAndSize) {
    TestProc layeredProc;
    WindowDesc desc;
    desc.layered = true;
    desc.rect = CRect(10, 10, 20, 20);
    HWND layered = platform->CreateWindow(desc, &layeredProc);
    Bitmap picture(40, 30);
    picture.SetPixel(3, 4, 0x80FF0000);
    POINT at{200, 100};
    // The update moves the window to the given point and sizes it to the bitmap: (200,100) plus
    // 40x30 gives (200,100,240,130), replacing the creation rect.
    EXPECT_TRUE(platform->UpdateLayeredWindow(layered, picture, &at));
    CRect rect;
    platform->GetWindowRect(layered, rect);
    EXPECT_TRUE(rect.EqualRect(CRect(200, 100, 240, 130)));
    // The surface keeps the bitmap's per-pixel alpha, here 0x80.
    EXPECT_EQ(platform->GetSurface(layered)->GetPixel(3, 4) >> 24, 0x80u);
    EXPECT_FALSE(platform->UpdateLayeredWindow(hwnd, picture, &at)) << "not a layered window";
    platform->DestroyWindow(layered);
}

}  // namespace
}  // namespace Quorl
