// The button page on a virtual X display against the virtual mouse: the right button picked on
// the mouse's picture, Ctrl + C chosen in the key panel with the keys pressed through XTest,
// and the 52 52 report the mouse gets is the one talvane-cli sends for the same change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli/CliRun_test.h"
#include "app/device/DeviceSession.h"
#include "app/mainwnd/pages/ButtonPage.h"
#include "app/mainwnd/pages/ButtonPageIds.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/edit/MEdit.h"
#include "quorl/core/Utf8.h"
#include "quorl/device/MouseCtrl.h"
#include "quorl/platform/Platform.h"
// Last: it brings X11, whose macros clash with names in the headers above.
#include "app/mainwnd/MainWindowGtkTestSupport.h"

#include <X11/keysym.h>

using namespace Quorl;
using namespace ButtonPageIds;

namespace {

constexpr int kButtonsTab = 1;
constexpr int kRightItem = 1, kRightButton = 2;

class ButtonPageGtkTest : public MainWindowGtkTest {
protected:
    MControl& Page() { return *window->GetControl(MainWindow::kButtonsPageId); }
    void ClickControl(UINT id) { ClickAt(Page().GetControl(id)->GetRect()); }
    void Key(unsigned long keysym, bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False,
                          CurrentTime);
        XFlush(display);
        RunUntil([] { return false; }, 60);
    }
};

TEST_F(ButtonPageGtkTest, CtrlCChosenWithTheKeysReachesTheMouseAsTalvaneCliSendsIt) {
    std::filesystem::create_directories(home / "data/Talvane/db");
    Start("cable");
    ASSERT_TRUE(ShowsState(51, true)) << window->StatusTextId();
    ASSERT_TRUE(RunUntil([&] { return runtime->Session().Synced(); }, 15000));
    DeviceDataDB::Instance().SetConfigValue(window->CurrentProfile(), L"leftbtn_lock", L"1");
    Tabs().SetSelectItem(kButtonsTab);
    window->OnMessage(MainWindow::kTabStripId, 13, kButtonsTab, 0);
    // Without a window manager the window takes the keyboard only when given it.
    Platform::Current().SetForegroundWindow(window->GetSafeHwnd());
    window->SetFocus();

    // The right button's label on the picture, once the map has drawn it.
    auto& map = *static_cast<MouseCtrl*>(Page().GetControl(kButtonMap));
    ASSERT_TRUE(RunUntil([&] { return !map.GetItemLabelRect(kRightItem).IsRectEmpty(); }));
    CRect label = map.GetItemLabelRect(kRightItem);
    label.OffsetRect(map.GetRect().left, map.GetRect().top);
    ClickAt(label);
    ButtonPage& page = *window->GetButtonPage();
    ASSERT_TRUE(RunUntil([&] { return page.SelectedButton() == kRightButton; }));

    ClickControl(kOpenKeyPanel);
    ASSERT_TRUE(RunUntil([&] { return Page().GetControl(kKeyPanel)->IsVisible() != 0; }));
    ClickControl(kCtrl);
    ClickControl(kKeyField);
    ASSERT_TRUE(RunUntil([&] { return window->GetKeyCapture().Active(); }));
    // Ctrl held with C: the field takes C, the toggle gives Ctrl.
    Key(XK_Control_L, true);
    Key(XK_c, true);
    Key(XK_c, false);
    Key(XK_Control_L, false);
    auto& field = *static_cast<MEdit*>(Page().GetControl(kKeyField));
    ASSERT_TRUE(RunUntil([&] { return field.GetTitle() == CString(L"C"); }))
        << WideToUtf8(field.GetTitle().GetString());
    const size_t before = ReportsSent(home / "mouse", "52 52").size();
    ClickControl(kApplyKey);
    ASSERT_TRUE(
        RunUntil([&] { return ReportsSent(home / "mouse", "52 52").size() > before; }, 15000))
        << ReadFileText((home / "mouse/virtual-mouse.log").string());
    const std::vector<uint8_t> sent = ReportsSent(home / "mouse", "52 52").back();
    // Button 2; kind 2 with Ctrl (1) and the usage of C (6).
    ASSERT_GE(sent.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.begin() + 8),
              (std::vector<uint8_t>{0x52, 0x52, 2, 0, 2, 1, 6, 0}));
    ButtonAssignment record;
    ASSERT_TRUE(DeviceDataDB::Instance().GetButtonAssignment(window->CurrentProfile(), kRightButton,
                                                             record));
    EXPECT_EQ(record.macro_desc, L"Ctrl + C");

    // The same change through talvane-cli, against a mouse and a store of its own.
    const std::filesystem::path cliHome = home / "cli";
    std::filesystem::create_directories(cliHome / "mouse");
    VirtualMouseRun cliMouse(cliHome / "mouse", {"--mode", "cable"});
    ASSERT_TRUE(WaitUntil([&] { return ShowsInterfaces(cliHome / "mouse"); }));
    const CliRunner cli(cliHome.string(), (cliHome / "mouse").string());
    const CliResult result = cli.Run({"button", "set", "2", "key", "ctrl+c"});
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    const auto cliSent = ReportsSent(cliHome / "mouse", "52 52");
    ASSERT_FALSE(cliSent.empty()) << ReadFileText((cliHome / "mouse/virtual-mouse.log").string());
    EXPECT_EQ(cliSent.back(), sent);
}

}  // namespace
