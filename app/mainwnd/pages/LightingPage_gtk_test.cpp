// The lighting page in the real window on a virtual X display, against the virtual mouse behind
// its receiver: the lighting tab, the effect and a preset colour picked with clicks reach the
// mouse as the protocol's colour report, in the same bytes talvane-cli sends for the same change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/CliRun_test.h"
#include "app/device/DeviceSession.h"
#include "app/mainwnd/MainWindowGtkTestSupport.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/pages/LightingPage.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/slider/MSlider.h"

using namespace Quorl;
using namespace MainWindow;

namespace {

constexpr UINT kModeCombo = 179;
constexpr UINT kBrightness = 185;
constexpr UINT kThirdPreset = 191;  // (0, 12, 255)
constexpr int kTabPitch = 56;

class LightingPageGtkTest : public MainWindowGtkTest {
protected:
    size_t Sent(const std::string& command) { return ReportsSent(home / "mouse", command).size(); }
    bool WaitForReports(const std::string& command, size_t count) {
        return RunUntil([&] { return Sent(command) >= count; }, 15000);
    }
    // The window connected through the receiver, its lighting tab clicked in the strip.
    MControl* OpenLightingTab() {
        std::filesystem::create_directories(home / "data/Talvane/db");
        Start("receiver");
        if (!ShowsState(52, true) ||
            !RunUntil([&] { return runtime->Session().Synced(); }, 15000) ||
            !Tabs().GetItemVisible(kLightingTabIndex)) {
            ADD_FAILURE() << ReadFileText((home / "mouse/virtual-mouse.log").string());
            return nullptr;
        }
        const CRect strip = Tabs().GetRect();
        const int top = strip.top + kTabPitch * kLightingTabIndex;
        ClickAt(CRect(strip.left, top, strip.left + kTabPitch, top + kTabPitch));
        if (!RunUntil([&] { return window->CurrentTab() == 5; }, 15000)) {
            ADD_FAILURE() << window->CurrentTab();
            return nullptr;
        }
        return window->GetControl(kLightingPageId);
    }
};

// The brightness slider dragged from its middle past its left end and out of the window, and
// let go there: the mouse gets brightness 0.
TEST_F(LightingPageGtkTest, BrightnessDraggedPastTheEndAndOutOfTheWindowReachesTheMouse) {
    MControl* page = OpenLightingTab();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->GetControl(kBrightness)->IsVisible());
    const CRect slider = page->GetControl(kBrightness)->GetRect();
    POINT from{(slider.left + slider.right) / 2, (slider.top + slider.bottom) / 2};
    window->ClientToScreen(from);
    POINT corner{0, 0};
    window->ClientToScreen(corner);
    const int outside = std::max(corner.x - 40, 0);
    const size_t before = Sent("51 23");
    XTestFakeMotionEvent(display, -1, from.x, from.y, CurrentTime);
    RunUntil([] { return false; }, 150);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    for (int x = from.x - 10; x > outside; x -= 10) {
        RunUntil([] { return false; }, 20);
        XTestFakeMotionEvent(display, -1, x, from.y, CurrentTime);
        XFlush(display);
    }
    XTestFakeMotionEvent(display, -1, outside, from.y, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    std::vector<uint8_t> expected = {
        0x51, 0x23,  // settings report, lighting brightness
        0x01,        // always 1
        0x01,        // mode 1, steady, the mouse's own effect
        0x00,        // brightness 0, the slider's left end
    };
    expected.resize(21, 0x00);  // the rest of the report is zeros
    EXPECT_TRUE(RunUntil(
        [&] {
            const auto sent = ReportsSent(home / "mouse", "51 23");
            return sent.size() > before && sent.back() == expected;
        },
        15000))
        << ReadFileText((home / "mouse/virtual-mouse.log").string());
    LightModeSettings steady;
    ASSERT_TRUE(DeviceDataDB::Instance().GetLightMode(window->CurrentProfile(), 1, steady));
    EXPECT_EQ(steady.brightness, 0);
    EXPECT_EQ(static_cast<MSlider*>(page->GetControl(kBrightness))->GetProgress(), 0);
}

TEST_F(LightingPageGtkTest, APickedColourReachesTheMouseAsTalvaneCliSendsIt) {
    std::filesystem::create_directories(home / "data/Talvane/db");
    Start("receiver");
    ASSERT_TRUE(ShowsState(52, true)) << window->StatusTextId();
    ASSERT_TRUE(RunUntil([&] { return runtime->Session().Synced(); }, 15000))
        << ReadFileText((home / "mouse/virtual-mouse.log").string());
    ASSERT_TRUE(Tabs().GetItemVisible(kLightingTabIndex));

    // The lighting tab, clicked in the strip.
    const CRect strip = Tabs().GetRect();
    const int top = strip.top + kTabPitch * kLightingTabIndex;
    ClickAt(CRect(strip.left, top, strip.left + kTabPitch, top + kTabPitch));
    ASSERT_TRUE(RunUntil([&] { return window->CurrentTab() == 5; }, 15000)) << window->CurrentTab();
    MControl& page = *window->GetControl(kLightingPageId);
    ASSERT_TRUE(page.IsVisible());

    // Steady light (the second of the seven effects in the drop-down list), which has a colour;
    // its mode change sends its colour too.
    const size_t colours = Sent("51 28");
    ClickAt(page.GetControl(kModeCombo)->GetRect());
    MWindow* list = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (list = ShownWindow(L"ComboWnd")) != nullptr; }));
    const CRect rows = list->GetWindowRect();
    ClickScreen(POINT{(rows.left + rows.right) / 2, rows.top + rows.Height() * 3 / 14});
    ASSERT_TRUE(WaitForReports("51 28", colours + 1));
    EXPECT_EQ(static_cast<MComboBox*>(page.GetControl(kModeCombo))->GetCurData(), 1);
    ASSERT_TRUE(page.GetControl(kThirdPreset)->IsVisible());

    ClickAt(page.GetControl(kThirdPreset)->GetRect());
    ASSERT_TRUE(WaitForReports("51 28", colours + 2))
        << ReadFileText((home / "mouse/virtual-mouse.log").string());
    DeviceDataDB& store = DeviceDataDB::Instance();
    LightModeSettings steady;
    ASSERT_TRUE(store.GetLightMode(window->CurrentProfile(), 1, steady));
    EXPECT_EQ(steady.color_value, 0xFF0C00);
    const std::vector<uint8_t> fromWindow = ReportsSent(home / "mouse", "51 28").back();
    std::vector<uint8_t> expected = {
        0x51, 0x28,  // settings report, lighting colour
        0x01,        // always 1
        0x01,        // mode 1, steady
        0x00,        // red
        0x0c,        // green 12
        0xff,        // blue 255
    };
    expected.resize(21, 0x00);  // the rest of the report is zeros
    EXPECT_EQ(fromWindow, expected);

    // The same change through talvane-cli, with a store of its own, once the window is gone.
    window.reset();
    runtime.reset();
    CliRunner cli((home / "cli").string(), (home / "mouse").string());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"lighting", "mode", "1"},
          std::vector<std::string>{"lighting", "colour", "000cff"}}) {
        const CliResult r = cli.Run(args);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    }
    ASSERT_GE(Sent("51 28"), colours + 4);
    EXPECT_EQ(ReportsSent(home / "mouse", "51 28").back(), fromWindow);
}

}  // namespace
