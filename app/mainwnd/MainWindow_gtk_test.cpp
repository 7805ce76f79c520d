// The main window on a virtual X display against the virtual mouse: the connection plate, the
// tab strip and the window message follow what the mouse does, without a reconnect where the
// mouse only reports; the close button hides the window and the tray brings it back. The test
// runs from the program folder, where the skins, the language files and config.xml lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/device/DeviceReports.h"
#include "app/device/DeviceSession.h"
#include "app/device/MacroTransfer.h"
#include "app/device/VirtualMouseProcess_test.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/mainwnd/DeviceMainDlg.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/pages/DpiPage.h"
#include "app/mainwnd/pages/MacroPage.h"
#include "app/operations/MacroRecords.h"
#include "app/runtime/DeviceRuntime.h"
#include "app/settings/Settings.h"
#include "app/startup/Paths.h"
#include "app/startup/Startup.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/button/CCheckButton.h"
#include "quorl/controls/button/CSwitchButton.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/tab/MTabCtrl.h"
#include "quorl/core/Utf8.h"
#include "quorl/device/ColorButtonEx.h"
#include "quorl/platform/PlatformTestFixture.h"
#include "quorl/render/Manager.h"
#include "tests/support/TempFolder.h"

// X11 last: its macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using namespace Quorl;
using namespace MainWindow;

namespace {

class MainWindowGtkTest : public Testing::GtkFixture {
protected:
    void SetUp() override {
        GtkFixture::SetUp();
        for (const char* name : {"config", "data", "runtime", "mouse"}) {
            std::filesystem::create_directories(home / name);
        }
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        SettleLanguage();  // as the program starts: settings.ini exists from here on
        SetCurrentLanguageId(kLanguageEnglish);
        Manager::InitGdiplus();
    }
    void TearDown() override {
        window.reset();
        runtime.reset();
        mouse.reset();
        Manager::UnInitGdiplus();
    }

    // `dead`: the mouse's interfaces are there, but nobody answers behind them.
    void Start(const std::string& mode, bool dead = false) {
        mouse = std::make_unique<VirtualMouseRun>(home / "mouse",
                                                  std::vector<std::string>{"--mode", mode});
        ASSERT_TRUE(WaitUntil([&] {
            for (const auto& entry : std::filesystem::directory_iterator(home / "mouse")) {
                if (entry.path().extension() == ".hid") {
                    return true;
                }
            }
            return false;
        }));
        if (dead) {
            mouse->Kill();
        }
        runtime = std::make_unique<DeviceRuntime>();
        std::string problem;
        ASSERT_TRUE(runtime->OpenBackend({"", home / "mouse", 101}, problem)) << problem;
        DeviceList devices;
        ASSERT_TRUE(LoadDeviceList(DeviceListPath(GetModuleFolder()), devices));
        window = std::make_unique<DeviceMainDlg>(*runtime, std::move(devices));
        ASSERT_TRUE(window->CreateMainWindow(true));
        ASSERT_TRUE(RunUntil([&] { return window->IsWindowVisible() != 0; }, 15000));
    }
    bool ShowsState(int text, bool tabsEnabled, int limitMs = 15000) {
        return RunUntil(
            [&] {
                return window->StatusTextId() == text &&
                       Tabs().IsEnabled() == (tabsEnabled ? TRUE : FALSE);
            },
            limitMs);
    }
    MTabCtrl& Tabs() { return *static_cast<MTabCtrl*>(window->GetControl(kTabStripId)); }
    void Click(UINT id) {
        const CRect r = window->GetControl(id)->GetRect();
        POINT pt{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        window->ClientToScreen(pt);
        XTestFakeMotionEvent(display, -1, pt.x, pt.y, CurrentTime);
        RunUntil([] { return false; }, 150);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        RunUntil([] { return false; }, 100);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }

    TempFolder folder;
    std::filesystem::path home{folder.Path()};
    std::unique_ptr<VirtualMouseRun> mouse;
    std::unique_ptr<DeviceRuntime> runtime;
    std::unique_ptr<DeviceMainDlg> window;
};

TEST_F(MainWindowGtkTest, TheFrameFollowsTheMouseBehindItsReceiver) {
    Start("receiver");
    EXPECT_EQ(window->GetWindowTextW(), L"Talvane");
    ASSERT_TRUE(ShowsState(52, true)) << window->StatusTextId();
    EXPECT_TRUE(window->SettingsAvailable());
    EXPECT_TRUE(Tabs().GetItemVisible(kLightingTabIndex));

    // Asleep and awake again: the mouse only reports, nothing reconnects.
    Tabs().SetSelectItem(2);
    window->OnMessage(kTabStripId, 13, 2, 0);
    mouse->Send("sleep");
    ASSERT_TRUE(ShowsState(53, false)) << window->StatusTextId();
    EXPECT_EQ(Tabs().GetSelectItem(), 0);
    EXPECT_EQ(window->CurrentTab(), kHomeTab);
    EXPECT_FALSE(window->SettingsAvailable());
    mouse->Send("wake");
    ASSERT_TRUE(ShowsState(52, true)) << window->StatusTextId();

    mouse->Send("unplug receiver");
    ASSERT_TRUE(ShowsState(50, false)) << window->StatusTextId();
    mouse->Send("mode bluetooth");
    mouse->Send("plug bluetooth");
    ASSERT_TRUE(RunUntil([&] { return window->StatusTextId() == 54; }, 15000))
        << window->StatusTextId();
    EXPECT_TRUE(RunUntil([&] { return !window->MessageText().empty(); }, 15000));
    EXPECT_EQ(window->MessageText(), GetLangText(L"LAN", kTextBluetoothMessage));
    EXPECT_FALSE(Tabs().GetItemVisible(kLightingTabIndex));
}

TEST_F(MainWindowGtkTest, TheCloseButtonHidesToTheTrayWhichBringsItBack) {
    Start("cable");
    ASSERT_TRUE(ShowsState(51, true)) << window->StatusTextId();
    Click(kCloseId);
    ASSERT_TRUE(RunUntil([&] { return window->IsWindowVisible() == 0; }, 15000));
    EXPECT_FALSE(window->QuitRequested());
    // The tray's activation arrives as a left press on its icon.
    window->PostMessageW(kMsgTray, 0, kTrayLeftDown);
    EXPECT_TRUE(RunUntil([&] { return window->IsWindowVisible() != 0; }, 15000));
}

TEST_F(MainWindowGtkTest, TheTrayMenusOneItemEndsTheProgram) {
    Start("cable");
    ASSERT_TRUE(ShowsState(51, true)) << window->StatusTextId();
    // A right click on the tray icon: the menu opens at the pointer with the exit item first.
    XTestFakeMotionEvent(display, -1, 300, 300, CurrentTime);
    XFlush(display);
    RunUntil([] { return false; }, 150);
    // Without a window manager the focus follows the pointer unless a window holds it; a
    // pop-up menu ends when its owner loses the focus.
    Platform::Current().SetForegroundWindow(window->GetSafeHwnd());
    RunUntil([] { return false; }, 150);
    window->PostMessageW(kMsgTray, 0, kTrayRightUp);
    MWindow* menu = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (MWindow* w : Manager::GetWindows()) {
            if (w->GetWindowTextW() == L"Menu Window" && w->IsWindowVisible()) {
                menu = w;
            }
        }
        return menu != nullptr;
    }));
    const CRect r = menu->GetWindowRect();
    EXPECT_EQ(r.TopLeft(), CPoint(300, 300));
    // Its one item fills it.
    XTestFakeMotionEvent(display, -1, (r.left + r.right) / 2, (r.top + r.bottom) / 2, CurrentTime);
    RunUntil([] { return false; }, 150);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    RunUntil([] { return false; }, 100);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    EXPECT_TRUE(RunUntil([&] { return window->QuitRequested(); }, 15000));
}

TEST_F(MainWindowGtkTest, AMouseThatCannotBeOpenedSaysWhyInTheWindow) {
    Start("cable", true);
    ASSERT_TRUE(ShowsState(50, false)) << window->StatusTextId();
    ASSERT_TRUE(RunUntil([&] { return !window->MessageText().empty(); }, 15000));
    EXPECT_NE(window->MessageText().find(L"cannot open it"), std::wstring::npos)
        << Quorl::WideToUtf8(window->MessageText());
}

TEST_F(MainWindowGtkTest, ChoosingAnotherModelReconnectsBehindTheBusyIndicator) {
    Start("cable");
    ASSERT_TRUE(ShowsState(51, true)) << window->StatusTextId();
    auto* models = static_cast<MComboBox*>(window->GetControl(kModelComboId));
    ASSERT_EQ(models->GetItemCount(), 2);
    models->SetCurSel(1);
    // The busy indicator runs until the worker has looked for the new model: the virtual mouse
    // plays the first one, so the second is not found.
    window->OnMessage(kModelComboId, 2, 0, 0);
    EXPECT_TRUE(ShowsState(50, false)) << window->StatusTextId();
    EXPECT_EQ(ReadDeviceType(), 102);
    EXPECT_NE(DeviceDataDB::Instance().Path().find("VeyraLite_data.db"), std::string::npos)
        << DeviceDataDB::Instance().Path();
    EXPECT_EQ(window->Description().pictures.homeImage, L"veyralite_home.png");
}

// The reports with this command ("51 40") the virtual mouse was given, in order, as bytes.
std::vector<std::vector<uint8_t>> ReportsSent(const std::filesystem::path& mouseDir,
                                              const std::string& command) {
    std::vector<std::vector<uint8_t>> out;
    std::istringstream lines(ReadFileText((mouseDir / "virtual-mouse.log").string()));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t at = line.find(" set-feature " + command + " ");
        if (at == std::string::npos || line.find('>') > at) {
            continue;
        }
        std::istringstream hex(line.substr(at + 13));
        std::vector<uint8_t> report;
        for (unsigned byte = 0; hex >> std::hex >> byte;) {
            report.push_back(static_cast<uint8_t>(byte));
        }
        out.push_back(report);
    }
    return out;
}

TEST_F(MainWindowGtkTest, TheDpiPageSendsWhatItStoresAndFollowsTheMousesDpiButton) {
    // The store's folder, as the program's start makes it.
    std::filesystem::create_directories(home / "data/Talvane/db");
    Start("cable");
    ASSERT_TRUE(ShowsState(51, true)) << window->StatusTextId();
    ASSERT_TRUE(RunUntil([&] { return runtime->Session().Synced(); }, 15000))
        << ReadFileText((home / "mouse/virtual-mouse.log").string());
    DpiPage& page = *window->GetDpiPage();
    const size_t before = ReportsSent(home / "mouse", "51 40").size();

    // Level 3 typed as 4475 and applied: the page stores 4450 (0x1162) and makes it active,
    // as `talvane-cli dpi set 3 4475` does.
    auto* level3 = static_cast<ColorButtonEx*>(window->GetControl(kDpiPageId)->GetControl(117));
    window->OnMessage(117, 2, 0, 0);
    level3->SetEditText(CString(L"4475"));
    window->OnMessage(117, 29, 0, 0);
    window->OnMessage(121, 2, 0, 0);
    DeviceDataDB& store = DeviceDataDB::Instance();
    std::wstring stored;
    store.GetConfigValue(window->CurrentProfile(), L"dpi_group2_value", stored);
    EXPECT_EQ(stored, L"4450");
    ASSERT_TRUE(
        RunUntil([&] { return ReportsSent(home / "mouse", "51 40").size() > before; }, 15000));
    const std::vector<uint8_t> sent = ReportsSent(home / "mouse", "51 40").back();
    const DeviceReports::Report expected =
        DeviceReports::BuildDpiSettings(store, window->CurrentProfile(), runtime->ConnectionMode());
    ASSERT_GE(sent.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), sent.begin()));
    // Active level 3 in the cable byte; level 3 at bytes 9-10.
    EXPECT_EQ(sent[2], 2);
    EXPECT_EQ(sent[9] | sent[10] << 8, 4450);

    // The mouse's DPI button steps to level 4: shown without a reconnect.
    mouse->Send("dpi-button");
    EXPECT_TRUE(RunUntil([&] { return page.CurrentLevel() == 4; }, 15000)) << page.CurrentLevel();
    store.GetConfigValue(window->CurrentProfile(), L"dpi_index", stored);
    EXPECT_EQ(stored, L"3");
    EXPECT_EQ(window->StatusTextId(), 51);
}

// The performance page's switch and debounce field reach the mouse as the store holds them.
TEST_F(MainWindowGtkTest, ThePerformancePageSendsWhatItStores) {
    std::filesystem::create_directories(home / "data/Talvane/db");
    Start("cable");
    ASSERT_TRUE(ShowsState(51, true)) << window->StatusTextId();
    ASSERT_TRUE(RunUntil([&] { return runtime->Session().Synced(); }, 15000))
        << ReadFileText((home / "mouse/virtual-mouse.log").string());
    DeviceDataDB& store = DeviceDataDB::Instance();
    const int profile = window->CurrentProfile();
    MControl& page = *window->GetControl(kPerformancePageId);
    struct Change {
        const char* command;
        std::function<void()> make;
        DeviceReports::Report (*build)(DeviceDataDB&, int);
    };
    const Change changes[] = {
        {"51 42",
         [&] {
             static_cast<CSwitchButton*>(page.GetControl(228))->SetCheck(TRUE);
             window->OnMessage(228, 2, 0, 0);
         },
         DeviceReports::BuildSensorSettings},
        {"51 43",
         [&] {
             static_cast<MControlFont*>(page.GetControl(231))->SetTitle(L"13");
             window->OnMessage(231, 29, 0, 0);
         },
         DeviceReports::BuildDebounceTime},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.command);
        const DeviceReports::Report old = c.build(store, profile);
        const size_t before = ReportsSent(home / "mouse", c.command).size();
        c.make();
        ASSERT_TRUE(RunUntil([&] { return ReportsSent(home / "mouse", c.command).size() > before; },
                             15000));
        const std::vector<uint8_t> sent = ReportsSent(home / "mouse", c.command).back();
        const DeviceReports::Report expected = c.build(store, profile);
        EXPECT_NE(expected, old);
        ASSERT_GE(sent.size(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), sent.begin()));
    }
    std::wstring stored;
    store.GetConfigValue(profile, L"e-sports_flag", stored);
    EXPECT_EQ(stored, L"2");
    store.GetConfigValue(profile, L"button_respondtime", stored);
    EXPECT_EQ(stored, L"13");
}

// A macro recorded from typed keys and a side button reaches the mouse, with its name, once it is
// bound to the back button.
TEST_F(MainWindowGtkTest, AMacroRecordedFromTheKeyboardReachesTheMouseWhenBound) {
    std::filesystem::create_directories(home / "data/Talvane/db");
    Start("cable");
    ASSERT_TRUE(ShowsState(51, true)) << window->StatusTextId();
    ASSERT_TRUE(RunUntil([&] { return runtime->Session().Synced(); }, 15000))
        << ReadFileText((home / "mouse/virtual-mouse.log").string());
    MacroPage& page = *window->GetMacroPage();
    window->OnMessage(139, 2, 0, 0);  // new macro
    const int macro = page.SelectedMacro();
    ASSERT_NE(macro, 0);

    // No delays: the macro fits one report.
    static_cast<CCheckButton*>(window->GetControl(kMacroPageId)->GetControl(156))->SetCheck(TRUE);
    window->OnMessage(156, 2, 0, 0);
    // The keys go to the window under the pointer (there is no window manager).
    Click(kModelCaptionId);
    RunUntil([] { return false; }, 300);
    window->OnMessage(154, 2, 0, 0);
    ASSERT_TRUE(page.Recording());
    for (const char* key : {"a", "b", "c"}) {
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(key));
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XFlush(display);
        RunUntil([] { return false; }, 60);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        RunUntil([] { return false; }, 60);
    }
    // The back side button too.
    XTestFakeButtonEvent(display, 8, True, CurrentTime);
    XFlush(display);
    RunUntil([] { return false; }, 60);
    XTestFakeButtonEvent(display, 8, False, CurrentTime);
    XFlush(display);
    RunUntil([] { return false; }, 60);
    window->OnMessage(154, 2, 0, 0);
    ASSERT_FALSE(page.Recording());
    DeviceDataDB& store = DeviceDataDB::Instance();
    MacroValues stored;
    ASSERT_TRUE(ReadMacro(store, macro, stored));
    std::vector<std::pair<int, int>> keys;  // type, key or button
    for (const auto& e : stored.items) {
        keys.emplace_back(e->type, e->value);
    }
    EXPECT_EQ(keys,
              (std::vector<std::pair<int, int>>{
                  {2, 'A'}, {3, 'A'}, {2, 'B'}, {3, 'B'}, {2, 'C'}, {3, 'C'}, {4, 8}, {5, 8}}));

    // Back is button 3: the macro's bytes and its name go to it.
    const size_t before = ReportsSent(home / "mouse", "52 54").size();
    ASSERT_TRUE(page.BindSelectedMacro(3));
    ASSERT_TRUE(
        RunUntil([&] { return ReportsSent(home / "mouse", "52 54").size() > before; }, 15000));
    const std::vector<uint8_t> sent = ReportsSent(home / "mouse", "52 54").back();
    MacroEventList events;
    store.ListMacroEvents(macro, events);
    const std::vector<uint8_t> form = EncodeMacro(stored.info, events);
    ASSERT_GE(sent.size(), 5 + form.size());
    EXPECT_EQ(sent[2], 3);
    EXPECT_TRUE(std::equal(form.begin(), form.end(), sent.begin() + 5));
    EXPECT_EQ(sent[5 + 6 + 1], 0x81);  // the first step: A (usage 4) pressed
    EXPECT_EQ(sent[5 + 6 + 2], 4);
    ASSERT_TRUE(RunUntil([&] { return !ReportsSent(home / "mouse", "52 53").empty(); }, 15000));
    const std::vector<uint8_t> name = ReportsSent(home / "mouse", "52 53").back();
    ASSERT_GE(name.size(), 12u);
    EXPECT_EQ(name[2], 3);
    EXPECT_EQ(std::string(name.begin() + 4, name.begin() + 4 + name[3]), "Custom 1");
}

}  // namespace
