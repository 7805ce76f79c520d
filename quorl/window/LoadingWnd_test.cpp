/*
 * Checks the splash window against a temporary skin. The fixture writes a four-frame close strip,
 * a logo and a two-frame busy GIF, and each case creates a LoadingWnd and drives it with injected
 * mouse, key and timer messages. Results are read back as pixels of the platform's window surface,
 * as state getters, or from the accessible tree. PixelAt drains pending messages and forces a
 * paint before sampling, so every pixel check sees the window after the preceding input was
 * handled. Tick sends the animation timer's message by hand, so frame times can be counted in 18
 * ms steps.
 */
#include "quorl/window/LoadingWnd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "quorl/paint/KeyPopups.h"
#include "quorl/platform/TestProc.h"
#include "quorl/platform/VirtualKeys.h"
#include "quorl/window/SkinTestSupport.h"

namespace Quorl {
namespace {

// One solid colour per frame of the close strip, in the strip's order, so a sampled pixel tells
// which frame was drawn.
constexpr ARGB kCloseFrames[4] = {0xFF400000, 0xFF800000, 0xFFC00000, 0xFF404040};

// Two frames of 1 x 1 pixel, black then white, each shown for 50 ms.
// clang-format off
const unsigned char kTwoFrameGif[] = {
    'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,   // screen, 2-colour table
    0, 0, 0, 0xFF, 0xFF, 0xFF,                               // black, white
    0x21, 0xF9, 4, 0, 5, 0, 0, 0,                            // 5 hundredths
    0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,    // pixel index 0
    0x21, 0xF9, 4, 0, 5, 0, 0, 0,
    0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0,    // pixel index 1
    0x3B};
// clang-format on

class SplashSkin : public Testing::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        // 80 x 20 is four 20 x 20 frames side by side; frame f covers x from f * 20 to f * 20 +
        // 19, so frame 2 spans 40 to 59.
        Bitmap close(80, 20);
        for (int f = 0; f < 4; ++f) {
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 20; ++x) {
                    close.SetPixel(f * 20 + x, y, kCloseFrames[f]);
                }
            }
        }
        WriteImage("img_sys_close.png", close);
        WriteSolid("logo/logo_loading.png", 40, 10, 0xFF00FF00);
        std::filesystem::create_directories(skins + "/loading");
        // Binary mode, so the GIF bytes reach the disk unaltered.
        std::ofstream(skins + "/loading/loading.gif", std::ios::binary)
            .write(reinterpret_cast<const char*>(kTwoFrameGif), sizeof kTwoFrameGif);
    }
    // The window's pixel after it painted what is pending.
    ARGB PixelAt(LoadingWnd& w, CPoint pt) {
        // Drained first so injected input and the invalidations it caused are handled before the
        // forced update; otherwise the surface could still show the previous state.
        Drain();
        platform->UpdateWindow(w.GetSafeHwnd());
        const Bitmap* surface = platform->GetSurface(w.GetSafeHwnd());
        // 0 when the window has no surface, for example once it is destroyed; no colour expected
        // here is 0.
        return surface ? surface->GetPixel(pt.x, pt.y) : 0;
    }
    void Tick(LoadingWnd& w, int ticks) {
        for (int i = 0; i < ticks; ++i) {
            // Sent synchronously with the animation timer's id, as the window's own timer would
            // deliver it, so each call is one tick.
            w.SendMessageW(WM_TIMER, LoadingWnd::kAnimationTimer, 0);
        }
    }
};

TEST_F(SplashSkin, TheCloseButtonClosesOnlyOnAReleaseOverIt) {
    LoadingWnd w;
    ASSERT_NE(w.CreateDlg(nullptr, CRect(100, 100, 400, 300)), nullptr);
    // Created 300 wide: the button is 20 wide and kCloseMargin in from the right and top, so x 300
    // - 8 - 20 = 272 to 292 and y 8 to 28.
    ASSERT_EQ(w.GetCloseRect(), CRect(272, 8, 292, 28));
    const POINT on{282, 18}, off{100, 150};
    HWND hwnd = w.GetSafeHwnd();
    EXPECT_EQ(PixelAt(w, on), kCloseFrames[0]);
    platform->InjectMouseMove(hwnd, on);
    EXPECT_EQ(PixelAt(w, on), kCloseFrames[1]);
    platform->InjectButton(hwnd, WM_LBUTTONDOWN, on, MK_LBUTTON);
    EXPECT_EQ(PixelAt(w, on), kCloseFrames[2]);
    // Dragging off with the button held keeps the pressed state until the release.
    platform->InjectMouseMove(hwnd, off, MK_LBUTTON);
    EXPECT_EQ(w.GetCloseState(), 2);  // still held
    // A release off the button does not close; the button falls back to its normal frame.
    platform->InjectButton(hwnd, WM_LBUTTONUP, off);
    Drain();
    EXPECT_TRUE(w.IsWindow());
    EXPECT_EQ(PixelAt(w, on), kCloseFrames[0]);

    // Hover, press and release all on the button: only this closes the window.
    platform->InjectMouseMove(hwnd, on);
    platform->InjectButton(hwnd, WM_LBUTTONDOWN, on, MK_LBUTTON);
    platform->InjectButton(hwnd, WM_LBUTTONUP, on);
    Drain();
    EXPECT_FALSE(w.IsWindow());
    // Checked on the saved handle too, because the object's own handle is cleared on WM_NCDESTROY.
    EXPECT_FALSE(platform->IsWindow(hwnd));
}

TEST_F(SplashSkin, TheAnimationKeepsItsFrameTimesAndImagesReplaceTheGif) {
    LoadingWnd w;
    ASSERT_NE(w.CreateDlg(nullptr, CRect(0, 0, 300, 200)), nullptr);
    // The window runs its own 18 ms timer; the test stops it and gives the ticks itself.
    ASSERT_TRUE(w.KillTimer(LoadingWnd::kAnimationTimer));
    // The busy GIF's two frames, before any animation image is added.
    ASSERT_EQ(w.GetFrameCount(), 2);
    const CPoint centre = w.GetAnimationRect().CenterPoint();
    EXPECT_EQ(PixelAt(w, centre), 0xFF000000u);
    // Two ticks make 36 ms, short of the first frame's 50 ms, so frame 0 stays; a third makes 54
    // ms and moves to frame 1.
    Tick(w, 2);  // 36 of 50 ms
    EXPECT_EQ(w.GetCurrentFrame(), 0);
    Tick(w, 1);
    EXPECT_EQ(w.GetCurrentFrame(), 1);
    EXPECT_EQ(PixelAt(w, centre), 0xFFFFFFFFu);

    // A file that cannot be loaded is refused with -1, and the image indices below still start at
    // 0.
    EXPECT_EQ(w.AddAnimationImage(L"missing.png"), -1);
    for (int i = 0; i < LoadingWnd::kMaxAnimationImages; ++i) {
        const std::string name = "busy_" + std::to_string(i) + ".png";
        // Each image gets its own colour, one step apart, so the shown image can be read from one
        // pixel.
        WriteSolid(name, 30, 30, 0xFF000010u + static_cast<ARGB>(i));
        ASSERT_EQ(w.AddAnimationImage(CString::FromUtf8(name)), i);
    }
    // One past kMaxAnimationImages is refused even for a file that loads.
    EXPECT_EQ(w.AddAnimationImage(L"busy_0.png"), -1);
    EXPECT_EQ(w.GetFrameCount(), LoadingWnd::kMaxAnimationImages);
    // Adding images restarts the animation at frame 0, and the animation area takes the images' 30
    // x 30 size.
    EXPECT_EQ(w.GetCurrentFrame(), 0);
    const CPoint middle = w.GetAnimationRect().CenterPoint();
    EXPECT_EQ(w.GetAnimationRect().Size(), CSize(30, 30));
    EXPECT_EQ(PixelAt(w, middle), 0xFF000010u);
    // Images last kImageFrameMs each: three ticks are 54 of 72 ms, and the fourth reaches 72 and
    // shows the second image.
    Tick(w, 3);  // 54 of 72 ms
    EXPECT_EQ(PixelAt(w, middle), 0xFF000010u);
    Tick(w, 1);
    EXPECT_EQ(PixelAt(w, middle), 0xFF000011u);

    // With the images gone, the GIF's two frames are the animation again.
    w.ClearAnimationImages();
    EXPECT_EQ(w.GetFrameCount(), 2);
}

TEST_F(SplashSkin, AssistiveTechnologyReadsItsLineAndABusyIndicator) {
    LoadingWnd w;
    ASSERT_NE(w.CreateDlg(nullptr, CRect(100, 100, 400, 300)), nullptr);
    w.SetText(L"Connecting");
    // Set before describing, so both the window's name and its label child carry the line.
    const auto tree = platform->DescribeAccessible(w.GetSafeHwnd());
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(tree->info.role, AccessibleRole::Window);
    EXPECT_EQ(tree->info.name, L"Connecting");
    // In order: the animation, the label with the line, then the close button.
    ASSERT_EQ(tree->children.size(), 3u);
    EXPECT_EQ(tree->children[0].info.role, AccessibleRole::ProgressBar);
    EXPECT_FALSE(tree->children[0].info.value.has_value()) << "busy, with no share done";
    EXPECT_EQ(tree->children[1].info.role, AccessibleRole::Label);
    EXPECT_EQ(tree->children[1].info.name, L"Connecting");
    EXPECT_EQ(tree->children[2].info.role, AccessibleRole::PushButton);
}

// The close button is a named push button, reached by Tab with its focus mark and pressed by
// Enter or Space, by the splash's own keys or by its owner's, which the desktop gives it, or
// by assistive technology's default action.
TEST_F(SplashSkin, TheCloseButtonIsAPushButtonReachedByTabAndPressedByKeysOrItsAction) {
    constexpr ARGB kMark = 0xFF88A9BC;  // the skin's chosen-border colour
    enum class Press { Enter, Space, Action };
    // Each case chooses whether the splash has an owner, whether Tab goes with Shift, and how the
    // button is pressed. Together they cover both key routes, both Tab directions and the
    // accessible action.
    const struct Case {
        bool owned;
        bool shiftTab;
        Press press;
    } cases[] = {
        {false, false, Press::Enter}, {false, true, Press::Space},   {true, false, Press::Space},
        {true, true, Press::Enter},   {false, false, Press::Action},
    };
    Testing::TestProc ownerProc;
    // One owner serves every owned case; each splash it owns must give its keys back when
    // destroyed, as the loop's last check shows.
    const HWND owner = platform->CreateWindow(WindowDesc{}, &ownerProc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned ? "owned" : "top-level");
        LoadingWnd w;
        ASSERT_NE(w.CreateDlg(c.owned ? owner : nullptr, CRect(100, 100, 400, 300)), nullptr);
        w.SetCloseName(L"Close");
        const HWND hwnd = w.GetSafeHwnd();
        // For an owned splash the key is offered through the owner, and Offer's answer says
        // whether the splash used it. For a top-level splash the key is injected as a press and a
        // release, with Shift held around them when asked, and counted as used.
        const auto key = [&](int vk, bool shift = false) {
            if (c.owned) {
                return KeyPopups::Offer(owner, static_cast<UINT>(vk), shift ? 16u : 0u);
            }
            if (shift) {
                platform->InjectKey(hwnd, VK_SHIFT, true);
            }
            platform->InjectKey(hwnd, vk, true);
            platform->InjectKey(hwnd, vk, false);
            if (shift) {
                platform->InjectKey(hwnd, VK_SHIFT, false);
            }
            Drain();
            return true;
        };
        // Two pixels left of the button at its vertical centre, outside the button's own frame,
        // where the test expects the focus mark.
        const CPoint markAt(w.GetCloseRect().left - 2, w.GetCloseRect().CenterPoint().y);

        const auto tree = platform->DescribeAccessible(hwnd);
        ASSERT_TRUE(tree.has_value());
        ASSERT_EQ(tree->children.size(), 2u);  // no line of text: animation and button
        const AccessibleInfo& close = tree->children[1].info;
        EXPECT_EQ(close.role, AccessibleRole::PushButton);
        EXPECT_EQ(close.name, L"Close");
        EXPECT_EQ(close.action, L"click");
        EXPECT_EQ(close.rect, w.GetCloseRect());
        // Focusable, but not yet focused.
        EXPECT_EQ(close.states & (kAccessibleFocusable | kAccessibleFocused), kAccessibleFocusable);

        // Before the focus reaches it, Enter presses nothing and no mark is drawn.
        key(VK_RETURN);
        Drain();
        EXPECT_TRUE(w.IsWindow());
        EXPECT_NE(PixelAt(w, markAt), kMark);

        if (c.press == Press::Action) {
            // The default action presses the button at once, with no Tab before it.
            ASSERT_TRUE(platform->DoAccessibleAction(hwnd, tree->children[1].key));
        } else {
            EXPECT_TRUE(key(VK_TAB, c.shiftTab));
            EXPECT_TRUE(w.IsCloseFocused());
            // The accessible focus follows the Tab to the button's key.
            EXPECT_EQ(platform->GetAccessibleFocus().back(), tree->children[1].key);
            EXPECT_EQ(PixelAt(w, markAt), kMark);
            const auto focused = platform->DescribeAccessible(hwnd);
            ASSERT_TRUE(focused.has_value());
            EXPECT_TRUE(focused->children[1].info.states & kAccessibleFocused);
            EXPECT_TRUE(key(c.press == Press::Enter ? VK_RETURN : VK_SPACE));
        }
        Drain();
        EXPECT_FALSE(platform->IsWindow(hwnd));
        EXPECT_FALSE(KeyPopups::Offer(owner, VK_TAB, 0)) << "the owner has its keys again";
    }
    // Destroyed only after every case, since all owned splashes share it.
    platform->DestroyWindow(owner);
}

}  // namespace
}  // namespace Quorl
