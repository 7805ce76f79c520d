// The main window on a virtual X display against the virtual mouse: the connection plate, the
// tab strip and the window message follow what the mouse does, without a reconnect where the
// mouse only reports; the close button hides the window and the tray brings it back. The test
// runs from the program folder, where the skins, the language files and config.xml lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/device/DeviceReports.h"
#include "app/device/DeviceSession.h"
#include "app/device/VirtualMouseProcess_test.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/mainwnd/DeviceMainDlg.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/WindowTextsTestSupport.h"
#include "app/mainwnd/pages/DpiPage.h"
#include "app/mainwnd/pages/SystemPage.h"
#include "app/runtime/DeviceRuntime.h"
#include "app/settings/Settings.h"
#include "app/startup/Paths.h"
#include "app/startup/Startup.h"
#include "app/store/DeviceDataDB.h"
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
        // The desktop's pointer settings stay in this process.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        SettleLanguage();  // as the program starts: settings.ini exists from here on
        SetCurrentLanguageId(kLanguageEnglish);
        Manager::InitGdiplus();
    }
    void TearDown() override {
        SetCurrentLanguageId(kLanguageEnglish);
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
    void Click(UINT id) { ClickAt(window->GetControl(id)->GetRect()); }
    // A pop-up of the program's that is on the screen, by its title; null when none is.
    static MWindow* ShownWindow(const wchar_t* title) {
        for (MWindow* w : Manager::GetWindows()) {
            if (w->GetWindowTextW() == title && w->IsWindowVisible()) {
                return w;
            }
        }
        return nullptr;
    }
    // The middle of a rect of the window's client area.
    void ClickAt(CRect r) {
        POINT pt{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        window->ClientToScreen(pt);
        ClickScreen(pt);
    }
    void ClickScreen(POINT pt) {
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
    ASSERT_TRUE(RunUntil([&] { return (menu = ShownWindow(L"Menu Window")) != nullptr; }));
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

// A person switches the language on the system page: the tab strip, the language box and its
// Russian row, clicked; every text of the window is then the Russian one of its id.
TEST_F(MainWindowGtkTest, TheSystemPageSwitchesTheWholeWindowToRussian) {
    std::filesystem::create_directories(home / "data/Talvane/db");
    Start("receiver");
    ASSERT_TRUE(ShowsState(52, true)) << window->StatusTextId();
    MControl& page = *window->GetControl(kSystemPageId);
    auto deviceFirmware = [&] {
        return std::wstring(
            static_cast<MControlFont*>(page.GetControl(266))->GetTitle().GetString());
    };
    // After the first read, so that only the language changes what is shown.
    ASSERT_TRUE(RunUntil([&] { return deviceFirmware() != L"0.0"; }, 15000))
        << WideToUtf8(deviceFirmware());
    const std::vector<WindowText> english = WindowTexts(*window);

    Platform::Current().SetForegroundWindow(window->GetSafeHwnd());
    RunUntil([] { return false; }, 150);
    ClickAt(Tabs().GetItemInfo(6)->rect);
    ASSERT_TRUE(RunUntil([&] { return window->CurrentTab() == kSystemTab; }, 15000));
    ClickAt(page.GetControl(274)->GetRect());
    MWindow* list = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (list = ShownWindow(L"ComboWnd")) != nullptr; }));
    // Two rows, Russian first.
    const CRect r = list->GetWindowRect();
    ClickScreen(POINT{(r.left + r.right) / 2, r.top + r.Height() / 4});
    ASSERT_TRUE(RunUntil([] { return CurrentLanguageId() == kLanguageRussian; }, 15000));
    EXPECT_EQ(ReadLanguageCode(), kLanguageRussian);
    EXPECT_GT(ExpectRussianOf(english, WindowTexts(*window)), 50);
}

// The first button of the message box that opens from now on, pressed with XTest from a thread
// and an X connection of its own: the box runs its loop inside the click that opened it.
class MessageBoxAnswer {
public:
    bool Answered() const { return answered_; }

private:
    static Window Find(Display* d, Window w, const char* title) {
        char* name = nullptr;
        if (XFetchName(d, w, &name) && name) {
            const bool found = std::string(name) == title;
            XFree(name);
            XWindowAttributes a{};
            if (found && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
                return w;
            }
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(d, w, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                found = Find(d, children[i], title);
            }
            XFree(children);
        }
        return found;
    }
    void Run(std::stop_token stop) {
        Display* d = XOpenDisplay(nullptr);
        while (d && !stop.stop_requested() && !answered_) {
            const Window box = Find(d, DefaultRootWindow(d), "MessageBox");
            if (!box) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));  // drawn by then
            XWindowAttributes a{};
            XGetWindowAttributes(d, box, &a);
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(d, box, DefaultRootWindow(d), 0, 0, &x, &y, &child);
            // The first of two buttons: left of the middle, 32 above the bottom.
            XTestFakeMotionEvent(d, -1, x + a.width / 2 - 70, y + a.height - 32, CurrentTime);
            XFlush(d);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            for (Bool down : {True, False}) {
                XTestFakeButtonEvent(d, 1, down, CurrentTime);
                XFlush(d);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            answered_ = true;
        }
        if (d) {
            XCloseDisplay(d);
        }
    }

    std::atomic<bool> answered_{false};
    std::jthread thread_{[this](std::stop_token stop) { Run(stop); }};
};

// The factory reset from the system page, confirmed in its message box: the mouse gets the
// reset command, and the store and what the window shows are the factory state at once.
TEST_F(MainWindowGtkTest, TheFactoryResetReachesTheMouseAndRefillsTheWindow) {
    std::filesystem::create_directories(home / "data/Talvane/db");
    Start("cable");
    ASSERT_TRUE(ShowsState(51, true)) << window->StatusTextId();
    ASSERT_TRUE(RunUntil([&] { return runtime->Session().Synced(); }, 15000));
    DeviceDataDB& store = DeviceDataDB::Instance();
    store.SetConfigValue(window->CurrentProfile(), L"leftbtn_lock", L"0");
    store.RenameProfile(2, L"Work");
    window->GetSystemPage()->Fill();
    MControl& page = *window->GetControl(kSystemPageId);
    auto& lock = *static_cast<CSwitchButton*>(page.GetControl(280));
    ASSERT_FALSE(lock.GetCheck());

    Platform::Current().SetForegroundWindow(window->GetSafeHwnd());
    RunUntil([] { return false; }, 150);
    ClickAt(Tabs().GetItemInfo(6)->rect);
    ASSERT_TRUE(RunUntil([&] { return window->CurrentTab() == kSystemTab; }, 15000));
    const DeviceReports::Report reset = DeviceReports::BuildFactoryReset();
    char command[8];
    std::snprintf(command, sizeof command, "%02x %02x", reset[0], reset[1]);
    ASSERT_TRUE(ReportsSent(home / "mouse", command).empty());
    {
        MessageBoxAnswer answer;
        ClickAt(page.GetControl(277)->GetRect());
        ASSERT_TRUE(RunUntil([&] { return answer.Answered(); }, 15000));
    }
    ASSERT_TRUE(RunUntil([&] { return !ReportsSent(home / "mouse", command).empty(); }, 15000))
        << ReadFileText((home / "mouse/virtual-mouse.log").string());
    EXPECT_EQ(ReportsSent(home / "mouse", command).front()[2], reset[2]);
    std::wstring value;
    store.GetConfigValue(1, L"leftbtn_lock", value);
    EXPECT_EQ(value, L"1");
    ASSERT_TRUE(store.GetProfileName(2, value));
    EXPECT_EQ(value, L"Profile 2");
    EXPECT_EQ(window->CurrentProfile(), 1);
    EXPECT_TRUE(lock.GetCheck());
}

}  // namespace
