// The main window on a virtual X display against the virtual mouse: the connection plate, the
// tab strip and the window message follow what the mouse does, without a reconnect where the
// mouse only reports; the close button hides the window and the tray brings it back. The test
// runs from the program folder, where the skins, the language files and config.xml lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/device/DeviceSession.h"
#include "app/device/VirtualMouseProcess_test.h"
#include "app/dialogs/ProfileDlg.h"
#include "app/files/MacroFile.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/lang/Languages.h"
#include "app/mainwnd/DeviceMainDlg.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/WindowTextsTestSupport.h"
#include "app/mainwnd/pages/ButtonPage.h"
#include "app/mainwnd/pages/ButtonPageIds.h"
#include "app/mainwnd/pages/DpiPage.h"
#include "app/mainwnd/pages/MacroPage.h"
#include "app/mainwnd/pages/MacroPageIds.h"
#include "app/mainwnd/pages/SystemPage.h"
#include "app/operations/MacroRecords.h"
#include "app/runtime/DeviceRuntime.h"
#include "app/settings/Settings.h"
#include "app/startup/Paths.h"
#include "app/startup/Startup.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/button/CCheckButton.h"
#include "quorl/controls/button/CSwitchButton.h"
#include "quorl/controls/combo/CComboBoxList.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/edit/NumberEdit.h"
#include "quorl/core/Utf8.h"
#include "quorl/device/CRecordList.h"
#include "quorl/device/ColorButtonEx.h"
#include "quorl/device/MouseKeyCtrl.h"
#include "quorl/platform/Platform.h"
#include "quorl/platform/PlatformTestFixture.h"
#include "quorl/window/CComboBoxWnd.h"

// GTK, then the window fixture last: it brings X11, whose macros clash with names in the
// headers above.
#include <gtk/gtk.h>

#include "app/mainwnd/MainWindowGtkTestSupport.h"

#include "quorl/platform/FileChooserPerson_test.h"

using namespace Quorl;
using namespace MainWindow;

namespace {

TEST_F(MainWindowGtkTest, TheFrameFollowsTheMouseBehindItsReceiver) {
    Start("receiver");
    EXPECT_EQ(window->GetWindowTextW(), L"Talvane");
    ASSERT_TRUE(ShowsState(52, true)) << window->StatusTextId();
    EXPECT_TRUE(window->SettingsAvailable());
    EXPECT_TRUE(Tabs().GetItemVisible(kLightingTabIndex));

    // Asleep and awake again: the mouse only reports, nothing reconnects.
    Platform::Current().SetForegroundWindow(window->GetSafeHwnd());
    ClickAt(Tabs().GetItemInfo(2)->rect);  // the DPI tab
    ASSERT_TRUE(RunUntil([&] { return window->CurrentTab() == 3; }, 15000)) << window->CurrentTab();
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

// The display has no tray, so the close button minimises rather than hides (tray_absent.py
// has the window under a window manager with and without a tray).
TEST_F(MainWindowGtkTest, TheCloseButtonWithoutATrayMinimisesAndTheWindowComesBack) {
    Start("cable");
    ASSERT_TRUE(ShowsState(51, true)) << window->StatusTextId();
    Click(kCloseId);
    ASSERT_TRUE(RunUntil([&] { return window->IsIconic() != 0; }, 15000));
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_FALSE(window->QuitRequested());
    // The tray's activation arrives as a left press on its icon.
    window->PostMessageW(kMsgTray, 0, kTrayLeftDown);
    EXPECT_TRUE(RunUntil([&] { return window->IsIconic() == 0; }, 15000));
}

// The tray icon waits for the window's first frame, and then comes without being asked for.
TEST_F(MainWindowGtkTest, TheTrayIconComesAfterTheFirstFrame) {
    Open("cable");
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_FALSE(window->HasTrayIcon());
    EXPECT_TRUE(RunUntil([&] { return window->HasTrayIcon(); }, 15000));
    EXPECT_TRUE(window->IsWindowVisible());
}

// The tray's GTK menu on the screen; null when none is shown.
GtkMenu* ShownTrayMenu() {
    GtkMenu* shown = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* w = toplevels; w != nullptr; w = w->next) {
        GtkWidget* child = GTK_IS_BIN(w->data) ? gtk_bin_get_child(GTK_BIN(w->data)) : nullptr;
        if (child != nullptr && GTK_IS_MENU(child) && gtk_widget_get_mapped(child)) {
            shown = GTK_MENU(child);
        }
    }
    g_list_free(toplevels);
    return shown;
}

std::vector<std::string> MenuLabels(GtkMenu* menu) {
    std::vector<std::string> labels;
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* i = items; i != nullptr; i = i->next) {
        labels.emplace_back(gtk_menu_item_get_label(GTK_MENU_ITEM(i->data)));
    }
    g_list_free(items);
    return labels;
}

TEST_F(MainWindowGtkTest, TheTrayMenuClosesOnAClickElsewhereAndItsExitEndsTheProgram) {
    Start("cable");
    ASSERT_TRUE(ShowsState(51, true)) << window->StatusTextId();
    // A right click on the status icon: the menu opens at the pointer.
    XTestFakeMotionEvent(display, -1, 300, 300, CurrentTime);
    XFlush(display);
    // The mouse's battery report reaches the menu's line.
    mouse->Send("battery 40");
    window->PostMessageW(kMsgTray, 0, kTrayRightUp);
    GtkMenu* menu = nullptr;
    std::vector<std::string> labels;
    ASSERT_TRUE(RunUntil(
        [&] {
            menu = ShownTrayMenu();
            labels = menu != nullptr ? MenuLabels(menu) : std::vector<std::string>{};
            return labels.size() == 4 && labels[1].rfind("Wired — 40 %", 0) == 0;
        },
        15000))
        << (labels.size() > 1 ? labels[1] : "no menu");
    EXPECT_EQ(labels[0], "Open Talvane");
    EXPECT_EQ(labels[3], "Exit");

    // A click elsewhere on the desktop, outside the window and the menu, closes it.
    const CRect own = window->GetWindowRect();
    ASSERT_GT(own.left, 20);
    ClickScreen(POINT{own.left - 10, own.bottom - 10});
    ASSERT_TRUE(RunUntil([&] { return ShownTrayMenu() == nullptr; }));
    EXPECT_FALSE(window->QuitRequested());
    // The menu closed on the click's press; its release may still wait in GTK's queue, and the
    // next menu would take it for a release outside itself and close. Let GTK have it first.
    gdk_display_sync(gdk_display_get_default());
    while (gtk_events_pending()) {
        gtk_main_iteration();
    }

    // Again, and a click on its last item: the program ends.
    window->PostMessageW(kMsgTray, 0, kTrayRightUp);
    ASSERT_TRUE(RunUntil([&] { return (menu = ShownTrayMenu()) != nullptr; }));
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    GtkWidget* exit = GTK_WIDGET(g_list_last(items)->data);
    g_list_free(items);
    GtkAllocation box;
    gtk_widget_get_allocation(exit, &box);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(exit), &x, &y);
    // A menu activates only the item the pointer is over: a person's pointer moves onto it first.
    // The menu may not take pointer events yet when it first shows, so the pointer keeps moving
    // within the item until the menu has selected it.
    const POINT target{x + box.x + box.width / 2, y + box.y + box.height / 2};
    int turn = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (turn++ % 25 == 0) {  // about every 50 ms, a pixel to and fro
                XTestFakeMotionEvent(display, -1, target.x + (turn / 25) % 2, target.y,
                                     CurrentTime);
                XFlush(display);
            }
            return gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu)) == exit;
        },
        15000));
    ClickScreen(target);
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
    // The second model, clicked in the box's list (two rows).
    Platform::Current().SetForegroundWindow(window->GetSafeHwnd());
    Click(kModelComboId);
    MWindow* list = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (list = ShownWindow(L"ComboWnd")) != nullptr; }));
    const CRect rows = list->GetWindowRect();
    ClickScreen(POINT{(rows.left + rows.right) / 2, rows.top + rows.Height() * 3 / 4});
    // The busy indicator runs until the worker has looked for the new model: the virtual mouse
    // plays the first one, so the second is not found.
    EXPECT_TRUE(ShowsState(50, false)) << window->StatusTextId();
    EXPECT_EQ(ReadDeviceType(), 102);
    EXPECT_NE(DeviceDataDB::Instance().Path().find("VeyraLite_data.db"), std::string::npos)
        << DeviceDataDB::Instance().Path();
    EXPECT_EQ(window->Description().pictures.homeImage, L"veyralite_home.png");
}

TEST_F(MainWindowGtkTest, TheOnlyModelAttachedAtStartIsChosenAndStored) {
    WriteDeviceType(101);
    // The other model's receiver, with its mouse behind it (52: connected through it).
    Start("receiver", false, {"--model", "102"});
    EXPECT_TRUE(ShowsState(52, true)) << window->StatusTextId();
    EXPECT_EQ(ReadDeviceType(), 102);
    EXPECT_EQ(static_cast<MComboBox*>(window->GetControl(kModelComboId))->GetCurData(), 102);
    EXPECT_NE(DeviceDataDB::Instance().Path().find("VeyraLite_data.db"), std::string::npos)
        << DeviceDataDB::Instance().Path();
}

TEST_F(MainWindowGtkTest, TheDpiPageSendsWhatItStoresAndFollowsTheMousesDpiButton) {
    // The store's folder, as the program's start makes it.
    std::filesystem::create_directories(home / "data/Talvane/db");
    Start("cable");
    ASSERT_TRUE(ShowsState(51, true)) << window->StatusTextId();
    ASSERT_TRUE(RunUntil([&] { return runtime->Session().Synced(); }, 15000))
        << ReadFileText((home / "mouse/virtual-mouse.log").string());
    // The DPI tab (the third), clicked in the strip.
    Platform::Current().SetForegroundWindow(window->GetSafeHwnd());
    ClickAt(Tabs().GetItemInfo(2)->rect);
    ASSERT_TRUE(RunUntil([&] { return window->CurrentTab() == 3; }, 15000)) << window->CurrentTab();
    DpiPage& page = *window->GetDpiPage();
    MControl& levels = *window->GetControl(kDpiPageId);
    const size_t before = ReportsSent(home / "mouse", "51 40").size();

    // Level 3 typed as 4475 and applied: the page stores 4450 (0x1162) and makes it active,
    // as `talvane-cli dpi set 3 4475` does. A click on the level's number opens it for typing
    // with its text selected; Enter ends the typing.
    auto* level3 = static_cast<ColorButtonEx*>(levels.GetControl(117));
    ClickAt(level3->GetRect());
    auto editing = [&] {
        return level3->GetEditWindow() != nullptr && level3->GetEditWindow()->IsVisible();
    };
    ASSERT_TRUE(RunUntil(editing));
    ASSERT_TRUE(TypeInto(*level3->GetEditWindow()->GetNativeEdit(), "4475"));
    const KeyCode enter = XKeysymToKeycode(display, XK_Return);
    XTestFakeKeyEvent(display, enter, True, CurrentTime);
    XTestFakeKeyEvent(display, enter, False, CurrentTime);
    XFlush(display);
    ASSERT_TRUE(RunUntil([&] { return !editing(); }));
    Click(121);  // apply
    DeviceDataDB& store = DeviceDataDB::Instance();
    std::wstring stored;
    ASSERT_TRUE(
        RunUntil([&] { return ReportsSent(home / "mouse", "51 40").size() > before; }, 15000));
    store.GetConfigValue(window->CurrentProfile(), L"dpi_group2_value", stored);
    EXPECT_EQ(stored, L"4450");
    // The virtual mouse's levels are 1000, 1600, 3200, 5000 and 12000, four in use, level 1
    // active; the store's level count is its own, 4.
    std::vector<uint8_t> expected = {
        0x51, 0x40,        // settings report, DPI settings
        0x02, 0xff, 0xff,  // active level 3 (index 2) in the cable byte; receiver, Bluetooth unset
        0xe8, 0x03,        // level 1: 1000, low byte first
        0x40, 0x06,        // level 2: 1600
        0x62, 0x11,        // level 3: 4450, the typed 4475 down to a step of 50
        0x88, 0x13,        // level 4: 5000
        0xe0, 0x2e,        // level 5: 12000
        0x04,              // four levels in use
    };
    expected.resize(21, 0x00);  // the rest of the report is zeros
    EXPECT_EQ(ReportsSent(home / "mouse", "51 40").back(), expected);

    // The mouse's DPI button steps to level 4: shown without a reconnect.
    mouse->Send("dpi-button");
    EXPECT_TRUE(RunUntil([&] { return page.CurrentLevel() == 4; }, 15000)) << page.CurrentLevel();
    store.GetConfigValue(window->CurrentProfile(), L"dpi_index", stored);
    EXPECT_EQ(stored, L"3");
    EXPECT_EQ(window->StatusTextId(), 51);
}

// The performance page's e-sports switch clicked and its debounce field typed into reach the
// mouse as the protocol's reports, and the store holds what was chosen.
TEST_F(MainWindowGtkTest, ThePerformancePageSendsWhatItStores) {
    std::filesystem::create_directories(home / "data/Talvane/db");
    Start("cable");
    ASSERT_TRUE(ShowsState(51, true)) << window->StatusTextId();
    ASSERT_TRUE(RunUntil([&] { return runtime->Session().Synced(); }, 15000))
        << ReadFileText((home / "mouse/virtual-mouse.log").string());
    Platform::Current().SetForegroundWindow(window->GetSafeHwnd());
    ClickAt(Tabs().GetItemInfo(kPerformanceTab - 1)->rect);
    ASSERT_TRUE(RunUntil([&] { return window->CurrentTab() == kPerformanceTab; }, 15000))
        << window->CurrentTab();
    MControl& page = *window->GetControl(kPerformancePageId);
    auto key = [&](const char* name) {
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        RunUntil([] { return false; }, 60);
    };
    // The virtual mouse's sensor byte before any change is 0x35: lift-off 1, the first and
    // third sensor switches on (0x04, 0x10), the second (0x08) off, scroll 1, e-sports off.
    struct Change {
        const char* command;
        std::function<void()> make;
        std::vector<uint8_t> expected;
    };
    const Change changes[] = {
        {"51 42",
         [&] { ClickAt(page.GetControl(228)->GetRect()); },
         {
             0x51, 0x42,  // settings report, sensor settings
             0x01,        // lift-off height 1
             0x01,        // switch 0x04 on: 1
             0x02,        // switch 0x08 off: 2
             0x01,        // switch 0x10 on: 1
             0x00,        // always 0
             0x01,        // scroll 1
             0x02,        // e-sports, switched on: 2
         }},
        {"51 43",
         [&] {
             // The field opens with its text selected: the typing replaces it.
             ClickAt(page.GetControl(231)->GetRect());
             auto* debounce = static_cast<NumberEdit*>(page.GetControl(231));
             ASSERT_TRUE(RunUntil([&] { return debounce->GetEditWindow() != nullptr; }));
             ASSERT_TRUE(TypeInto(*debounce->GetEditWindow()->GetNative(), "13"));
             key("Return");
         },
         {
             0x51, 0x43,  // settings report, debounce time
             0x0d,        // 13 ms
         }},
    };
    DeviceDataDB& store = DeviceDataDB::Instance();
    const int profile = window->CurrentProfile();
    for (const Change& c : changes) {
        SCOPED_TRACE(c.command);
        const size_t before = ReportsSent(home / "mouse", c.command).size();
        c.make();
        ASSERT_TRUE(RunUntil([&] { return ReportsSent(home / "mouse", c.command).size() > before; },
                             15000));
        std::vector<uint8_t> expected = c.expected;
        expected.resize(21, 0x00);  // the rest of the report is zeros
        EXPECT_EQ(ReportsSent(home / "mouse", c.command).back(), expected);
    }
    std::wstring stored;
    store.GetConfigValue(profile, L"e-sports_flag", stored);
    EXPECT_EQ(stored, L"2");
    store.GetConfigValue(profile, L"button_respondtime", stored);
    EXPECT_EQ(stored, L"13");
}

// Runs steps of a script on the UI thread's GLib loop, one per tick, also while a modal loop
// (a pop-up's) runs; a step that returns false is tried again at the next tick.
class TickScript {
public:
    explicit TickScript(std::vector<std::function<bool()>> steps) : steps_(std::move(steps)) {
        source_ = g_timeout_add(60, &TickScript::Tick, this);
    }
    ~TickScript() {
        if (source_) {
            g_source_remove(source_);
        }
    }
    bool Done() const { return next_ == steps_.size(); }

private:
    static gboolean Tick(gpointer data) {
        auto* self = static_cast<TickScript*>(data);
        if (self->next_ < self->steps_.size() && self->steps_[self->next_]()) {
            ++self->next_;
        }
        if (self->Done()) {
            self->source_ = 0;
            return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
    }

    std::vector<std::function<bool()>> steps_;
    size_t next_ = 0;
    guint source_ = 0;
};

// A mapped pop-up window of the process with this screen rectangle (the profile pop-up).
bool PopupShownAt(const CRect& place) {
    GList* windows = gtk_window_list_toplevels();
    bool shown = false;
    for (GList* item = windows; item; item = item->next) {
        GtkWindow* w = GTK_WINDOW(item->data);
        if (gtk_window_get_window_type(w) != GTK_WINDOW_POPUP ||
            !gtk_widget_get_mapped(GTK_WIDGET(w))) {
            continue;
        }
        int x = 0, y = 0;
        gtk_window_get_position(w, &x, &y);
        shown = shown || (x == place.left && y == place.top);
    }
    g_list_free(windows);
    return shown;
}

// What a person does on the DPI page and in the profile pop-up, with the pointer: drag the
// slider and apply, click 1000 Hz, pick profile 2. Each reaches the mouse as the store holds it.
TEST_F(MainWindowGtkTest, APersonsDragsAndClicksReachTheMouse) {
    std::filesystem::create_directories(home / "data/Talvane/db");
    Start("receiver");
    ASSERT_TRUE(ShowsState(52, true)) << window->StatusTextId();
    ASSERT_TRUE(RunUntil([&] { return runtime->Session().Synced(); }, 15000))
        << ReadFileText((home / "mouse/virtual-mouse.log").string());
    Platform::Current().SetForegroundWindow(window->GetSafeHwnd());
    ClickAt(Tabs().GetItemInfo(2)->rect);  // the DPI tab
    ASSERT_TRUE(RunUntil([&] { return window->CurrentTab() == 3; }, 15000)) << window->CurrentTab();
    DeviceDataDB& store = DeviceDataDB::Instance();
    const int profile = window->CurrentProfile();
    MControl& page = *window->GetControl(kDpiPageId);
    auto sentSince = [&](const char* command, size_t before) {
        return RunUntil([&] { return ReportsSent(home / "mouse", command).size() > before; },
                        15000);
    };
    // The last report with this command, the rest of the report after `start` zeros.
    auto lastIs = [&](const char* command, std::vector<uint8_t> start) {
        start.resize(21, 0x00);
        EXPECT_EQ(ReportsSent(home / "mouse", command).back(), start) << command;
    };
    auto screenPoint = [&](const CRect& r, int x, int y) {
        POINT pt{r.left + x, r.top + y};
        window->ClientToScreen(pt);
        return pt;
    };

    // Drag the slider from its left end three quarters along, then Apply: the level being
    // edited takes the value.
    ASSERT_EQ(window->GetDpiPage()->CurrentLevel(), 2);  // the virtual mouse's active level
    const std::wstring key = L"dpi_group1_value";
    std::wstring before;
    store.GetConfigValue(profile, key, before);
    const CRect track = page.GetControl(120)->GetRect();
    size_t sent = ReportsSent(home / "mouse", "51 40").size();
    const POINT from = screenPoint(track, 4, track.Height() / 2);
    const POINT to = screenPoint(track, track.Width() * 3 / 4, track.Height() / 2);
    XTestFakeMotionEvent(display, -1, from.x, from.y, CurrentTime);
    RunUntil([] { return false; }, 150);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    for (int step = 1; step <= 10; ++step) {
        RunUntil([] { return false; }, 40);
        XTestFakeMotionEvent(display, -1, from.x + (to.x - from.x) * step / 10, to.y, CurrentTime);
    }
    RunUntil([] { return false; }, 100);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    RunUntil([] { return false; }, 200);
    Click(121);
    ASSERT_TRUE(sentSince("51 40", sent));
    std::wstring dragged;
    store.GetConfigValue(profile, key, dragged);
    EXPECT_NE(dragged, before);
    const int value = std::stoi(dragged);
    EXPECT_EQ(value % 50, 0);
    // The virtual mouse's levels are 1000, 1600, 3200, 5000 and 12000; the dragged one is the
    // second, whatever the drag made of it.
    lastIs("51 40", {
                        0x51, 0x40,        // settings report, DPI settings
                        0xff, 0x01, 0xff,  // active level 2 (index 1) in the receiver's byte
                        0xe8, 0x03,        // level 1: 1000, low byte first
                        static_cast<uint8_t>(value & 0xff),
                        static_cast<uint8_t>(value >> 8),  // level 2: as dragged
                        0x80, 0x0c,                        // level 3: 3200
                        0x88, 0x13,                        // level 4: 5000
                        0xe0, 0x2e,                        // level 5: 12000
                        0x04,                              // four levels in use
                    });

    // 1000 Hz.
    sent = ReportsSent(home / "mouse", "51 41").size();
    Click(131);
    ASSERT_TRUE(sentSince("51 41", sent));
    std::wstring rate;
    store.GetConfigValue(profile, L"report_rate", rate);
    EXPECT_EQ(rate, L"3");
    lastIs("51 41", {
                        0x51, 0x41,        // settings report, report rate
                        0xff, 0x03, 0xff,  // rate code 3, 1000 Hz, in the receiver's byte
                        0x7d, 0x00,        // 125, low byte first
                        0xf4, 0x01,        // 500
                        0xe8, 0x03,        // 1000
                    });

    // Profile 2 from the pop-up above the profile button: its second row of 36 pixels, from 10
    // below the pop-up's top.
    sent = ReportsSent(home / "mouse", "52 57").size();
    const CRect place = ProfileDlg::RectAboveButton(
        window->GetSafeHwnd(), window->GetControl(kProfileButtonId)->GetRect());
    const int rowX = place.left + 90, rowY = place.top + 10 + 36 + 18;
    TickScript person({[&] { return PopupShownAt(place); },
                       [&] {
                           XTestFakeMotionEvent(display, -1, rowX, rowY, CurrentTime);
                           XFlush(display);
                           return true;
                       },
                       [] { return true; },
                       [&] {
                           XTestFakeButtonEvent(display, 1, True, CurrentTime);
                           XFlush(display);
                           return true;
                       },
                       [&] {
                           XTestFakeButtonEvent(display, 1, False, CurrentTime);
                           XFlush(display);
                           return true;
                       }});
    Click(kProfileButtonId);
    ASSERT_TRUE(RunUntil([&] { return window->CurrentProfile() == 2; }, 15000));
    EXPECT_TRUE(person.Done());
    EXPECT_EQ(store.GetActiveProfile(), 2);
    ASSERT_TRUE(sentSince("52 57", sent));
}

// A person switches the language on the system page to each language the box offers in turn:
// the box opened with a click, the language's row reached with the arrows and taken with Enter;
// every text of the window is then that language's text of its id. English comes last.
TEST_F(MainWindowGtkTest, TheSystemPageSwitchesTheWholeWindowToEachLanguage) {
    std::filesystem::create_directories(home / "data/Talvane/db");
    Start("receiver");
    ASSERT_TRUE(ShowsState(52, true)) << window->StatusTextId();
    OpenEveryPage(*window);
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
    const std::vector<LanguageInfo> offered = OfferedLanguages();
    ASSERT_GE(offered.size(), 13u);
    auto row = [&](int languageId) {
        int i = 0;
        while (i < static_cast<int>(offered.size()) && offered[i].id != languageId) {
            ++i;
        }
        return i;
    };
    auto key = [&](const char* name) {
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
    };
    std::vector<int> order;
    for (const LanguageInfo& language : offered) {
        if (language.id != kLanguageEnglish) {
            order.push_back(language.id);
        }
    }
    order.push_back(kLanguageEnglish);
    for (int languageId : order) {
        SCOPED_TRACE(languageId);
        const int from = row(CurrentLanguageId()), to = row(languageId);
        ClickAt(page.GetControl(274)->GetRect());
        ASSERT_TRUE(RunUntil([&] { return ShownWindow(L"ComboWnd") != nullptr; }));
        for (int i = from; i != to; i += to > from ? 1 : -1) {
            key(to > from ? "Down" : "Up");
        }
        key("Return");
        ASSERT_TRUE(RunUntil([&] { return CurrentLanguageId() == languageId; }, 15000))
            << CurrentLanguageId();
        ASSERT_TRUE(RunUntil([&] { return ShownWindow(L"ComboWnd") == nullptr; }));
        EXPECT_EQ(ReadLanguageCode(), languageId);
        if (languageId != kLanguageEnglish) {
            EXPECT_GT(ExpectLanguageOf(languageId, english, WindowTexts(*window)), 50);
        }
    }
    EXPECT_EQ(WindowTexts(*window), english);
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
    // Clicks the box's first button until the box is gone: a click that came before the box
    // was drawn, or missed, is made again, and the box counts as answered only once it closed.
    void Run(std::stop_token stop) {
        Display* d = XOpenDisplay(nullptr);
        bool clicked = false;
        int attempts = 0;
        while (d && !stop.stop_requested() && !answered_) {
            const Window box = Find(d, DefaultRootWindow(d), "MessageBox");
            if (!box) {
                answered_ = clicked;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            XWindowAttributes a{};
            XGetWindowAttributes(d, box, &a);
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(d, box, DefaultRootWindow(d), 0, 0, &x, &y, &child);
            // The first of two buttons: left of the middle, 32 above the bottom; a point a
            // little apart each time, since the button takes a press only after a move onto it.
            const int apart = attempts++ % 2 * 4;
            XTestFakeMotionEvent(d, -1, x + a.width / 2 - 70 + apart, y + a.height - 32,
                                 CurrentTime);
            XFlush(d);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            for (Bool down : {True, False}) {
                XTestFakeButtonEvent(d, 1, down, CurrentTime);
                XFlush(d);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            clicked = true;
            // Give the box a moment to close before it is clicked again.
            for (int i = 0; i < 20 && Find(d, DefaultRootWindow(d), "MessageBox"); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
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
    const char* command = "51 0b";  // settings report, restore
    ASSERT_TRUE(ReportsSent(home / "mouse", command).empty());
    {
        MessageBoxAnswer answer;
        ClickAt(page.GetControl(277)->GetRect());
        ASSERT_TRUE(RunUntil([&] { return answer.Answered(); }, 15000));
    }
    ASSERT_TRUE(RunUntil([&] { return !ReportsSent(home / "mouse", command).empty(); }, 15000))
        << ReadFileText((home / "mouse/virtual-mouse.log").string());
    EXPECT_EQ(ReportsSent(home / "mouse", command).front()[2], 0xAA);  // all: the factory's
    std::wstring value;
    store.GetConfigValue(1, L"leftbtn_lock", value);
    EXPECT_EQ(value, L"1");
    ASSERT_TRUE(store.GetProfileName(2, value));
    EXPECT_EQ(value, L"Profile 2");
    EXPECT_EQ(window->CurrentProfile(), 1);
    EXPECT_TRUE(lock.GetCheck());
}

// A person types a new value into level 1 and, before applying it, presses the mouse's DPI
// button: the entry ends with its value dropped, one level is checked, the mouse's, and Apply
// sends the mouse's level.
TEST_F(MainWindowGtkTest, TheMousesDpiButtonDuringATypedLevelLeavesOneCheckedLevel) {
    std::filesystem::create_directories(home / "data/Talvane/db");
    Start("cable");
    ASSERT_TRUE(ShowsState(51, true)) << window->StatusTextId();
    ASSERT_TRUE(RunUntil([&] { return runtime->Session().Synced(); }, 15000));
    Platform::Current().SetForegroundWindow(window->GetSafeHwnd());
    ClickAt(Tabs().GetItemInfo(2)->rect);  // the DPI tab
    ASSERT_TRUE(RunUntil([&] { return window->CurrentTab() == 3; }, 15000)) << window->CurrentTab();
    DpiPage& page = *window->GetDpiPage();
    MControl& container = *window->GetControl(kDpiPageId);
    auto level = [&](int n) {
        return static_cast<ColorButtonEx*>(container.GetControl(114 + static_cast<UINT>(n)));
    };
    ASSERT_TRUE(RunUntil([&] { return page.CurrentLevel() == 2; }, 15000));

    // The number of level 1 (right of its colour strip) opens its entry.
    ClickAt(level(1)->GetRect());
    ASSERT_TRUE(RunUntil(
        [&] { return level(1)->GetEditWindow() && level(1)->GetEditWindow()->IsVisible(); },
        15000));
    ASSERT_TRUE(TypeInto(*level(1)->GetEditWindow()->GetNativeEdit(), "2345"));
    ASSERT_TRUE(RunUntil(
        [&] { return std::wstring(level(1)->GetEditText().GetString()) == L"2345"; }, 15000));

    // From level 2 (index 1) the mouse's button steps to level 3.
    mouse->Send("dpi-button");
    ASSERT_TRUE(RunUntil([&] { return page.CurrentLevel() == 3; }, 15000)) << page.CurrentLevel();
    EXPECT_FALSE(level(1)->GetEditWindow()->IsVisible());
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(level(n)->GetCheck() != 0, n == 3) << n;
    }
    EXPECT_EQ(level(1)->GetValue(), 1000);

    const size_t before = ReportsSent(home / "mouse", "51 40").size();
    ClickAt(container.GetControl(121)->GetRect());  // Apply
    ASSERT_TRUE(
        RunUntil([&] { return ReportsSent(home / "mouse", "51 40").size() > before; }, 15000));
    const std::vector<uint8_t> expected = {
        0x51, 0x40,              // settings, DPI
        0x02, 0xFF, 0xFF,        // active level 3 (0-based 2) in the cable byte, no others
        0xE8, 0x03, 0x40, 0x06,  // levels 1 and 2: 1000, 1600 (low byte first)
        0x80, 0x0C, 0x88, 0x13,  // levels 3 and 4: 3200, 5000
        0xE0, 0x2E,              // level 5: 12000
        0x04,                    // four levels in use
    };
    const std::vector<uint8_t> sent = ReportsSent(home / "mouse", "51 40").back();
    ASSERT_GE(sent.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), sent.begin()));
    std::wstring stored;
    DeviceDataDB::Instance().GetConfigValue(window->CurrentProfile(), L"dpi_index", stored);
    EXPECT_EQ(stored, L"2");
}

// A new store (another computer) while the mouse is on its profile 3: the read-back goes into
// profile 3, which becomes the store's active profile and the window's, and Apply sends it.
TEST_F(MainWindowGtkTest, AFreshStoreTakesTheMousesProfileForTheWholeWindow) {
    std::filesystem::create_directories(home / "data/Talvane/db");
    const std::filesystem::path state = home / "mouse-state";
    {
        std::ofstream out(state);
        out << "talvane-virtual-mouse-state=1\n"
               "active_profile=2\n"
               "profile.2.dpi=800,1600,2400,3200,4000\n"
               "profile.2.level=0,0,0\n";
    }
    Start("cable", false, {"--state", state.string()});
    ASSERT_TRUE(ShowsState(51, true)) << window->StatusTextId();
    ASSERT_TRUE(RunUntil([&] { return runtime->Session().Synced(); }, 15000));
    ASSERT_TRUE(RunUntil([&] { return window->CurrentProfile() == 3; }, 15000))
        << window->CurrentProfile();
    EXPECT_EQ(DeviceDataDB::Instance().GetActiveProfile(), 3);
    auto* profileButton = static_cast<MControlFont*>(window->GetControl(kProfileButtonId));
    EXPECT_EQ(std::wstring(profileButton->GetTitle().GetString()), L"Profile 3");
    Platform::Current().SetForegroundWindow(window->GetSafeHwnd());
    ClickAt(Tabs().GetItemInfo(2)->rect);  // the DPI tab
    ASSERT_TRUE(RunUntil([&] { return window->CurrentTab() == 3; }, 15000)) << window->CurrentTab();
    MControl& container = *window->GetControl(kDpiPageId);
    auto level = [&](int n) {
        return static_cast<ColorButtonEx*>(container.GetControl(114 + static_cast<UINT>(n)));
    };
    ASSERT_TRUE(RunUntil([&] { return level(1)->GetValue() == 800; }, 15000));
    EXPECT_EQ(window->GetDpiPage()->CurrentLevel(), 1);

    const size_t before = ReportsSent(home / "mouse", "51 40").size();
    Click(121);  // Apply
    ASSERT_TRUE(
        RunUntil([&] { return ReportsSent(home / "mouse", "51 40").size() > before; }, 15000));
    const std::vector<uint8_t> expected = {
        0x51, 0x40,              // settings, DPI
        0x00, 0xFF, 0xFF,        // active level 1 (0-based 0) in the cable byte, no others
        0x20, 0x03, 0x40, 0x06,  // profile 3's levels 1 and 2: 800, 1600 (low byte first)
        0x60, 0x09, 0x80, 0x0C,  // levels 3 and 4: 2400, 3200
        0xA0, 0x0F,              // level 5: 4000
        0x04,                    // four levels in use: the read-back carries no count
    };
    const std::vector<uint8_t> sent = ReportsSent(home / "mouse", "51 40").back();
    ASSERT_GE(sent.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), sent.begin()))
        << ReadFileText((home / "mouse/virtual-mouse.log").string());
}

// A macro recorded from typed keys and a side button reaches the mouse, with its name, once it is
// bound to the back button; its file goes out and comes back through the desktop's dialog.
TEST_F(MainWindowGtkTest, AMacroRecordedFromTheKeyboardReachesTheMouseWhenBound) {
    std::filesystem::create_directories(home / "data/Talvane/db");
    Start("cable");
    ASSERT_TRUE(ShowsState(51, true)) << window->StatusTextId();
    ASSERT_TRUE(RunUntil([&] { return runtime->Session().Synced(); }, 15000))
        << ReadFileText((home / "mouse/virtual-mouse.log").string());
    // Without a window manager the window takes the keyboard only when given it.
    Platform::Current().SetForegroundWindow(window->GetSafeHwnd());
    window->SetFocus();
    // The tab strip's items in order: home, buttons, DPI, macro; the window's tabs count from 1.
    auto showTab = [&](int item) {
        ClickAt(Tabs().GetItemInfo(item)->rect);
        return RunUntil([&] { return window->CurrentTab() == item + 1; });
    };
    ASSERT_TRUE(showTab(3));
    MacroPage& page = *window->GetMacroPage();
    MControl& macroPage = *window->GetControl(kMacroPageId);
    auto macroControl = [&](UINT id) -> MControl& { return *macroPage.GetControl(id); };
    auto& rows = static_cast<CRecordList&>(macroControl(MacroPageIds::kItems));
    ClickAt(macroControl(MacroPageIds::kNew).GetRect());
    ASSERT_TRUE(RunUntil([&] { return page.SelectedMacro() != 0; }));
    const int macro = page.SelectedMacro();

    // No delays: the macro fits one report.
    auto& noDelays = static_cast<CCheckButton&>(macroControl(MacroPageIds::kNoDelays));
    ClickAt(noDelays.GetRect());
    ASSERT_TRUE(RunUntil([&] { return noDelays.GetCheck() != FALSE; }));
    const CRect record = macroControl(MacroPageIds::kRecord).GetRect();
    ClickAt(record);
    ASSERT_TRUE(RunUntil([&] { return page.Recording(); }));
    // Each press and release together (a key held while the test waits would repeat), the
    // next once the list shows the pair. The pointer stays over Stop, as a person's does.
    auto shown = [&](const std::function<void()>& input) {
        const size_t before = rows.GetRecordItems().size();
        input();
        XFlush(display);
        return RunUntil([&] { return rows.GetRecordItems().size() == before + 2; }, 15000);
    };
    for (const char* key : {"a", "b", "c"}) {
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(key));
        ASSERT_TRUE(shown([&] {
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            XTestFakeKeyEvent(display, code, False, CurrentTime);
        })) << key;
    }
    // The back side button too.
    ASSERT_TRUE(shown([&] {
        XTestFakeButtonEvent(display, 8, True, CurrentTime);
        XTestFakeButtonEvent(display, 8, False, CurrentTime);
    }));
    ClickAt(record);
    ASSERT_TRUE(RunUntil([&] { return !page.Recording(); }));
    DeviceDataDB& store = DeviceDataDB::Instance();
    MacroValues stored;
    ASSERT_TRUE(ReadMacro(store, macro, stored));
    std::vector<std::pair<int, int>> keys;  // type, key or button
    for (const auto& e : stored.items) {
        keys.emplace_back(e->type, e->value);
    }
    // Neither the click that started nor the one that stopped is a step.
    EXPECT_EQ(keys,
              (std::vector<std::pair<int, int>>{
                  {2, 'A'}, {3, 'A'}, {2, 'B'}, {3, 'B'}, {2, 'C'}, {3, 'C'}, {4, 8}, {5, 8}}));

    // Back is button 3, chosen in the button page's list, then the macro in its macro box:
    // the macro's bytes and its name go to it.
    ASSERT_TRUE(showTab(1));
    MControl& buttonPage = *window->GetControl(kButtonsPageId);
    auto& buttons = static_cast<MouseKeyCtrl&>(*buttonPage.GetControl(ButtonPageIds::kButtonList));
    int backItem = 0;
    while (backItem < buttons.GetItemCount() && buttons.GetItemKeyValue(backItem) != 3) {
        ++backItem;
    }
    ASSERT_LT(backItem, buttons.GetItemCount());
    ASSERT_TRUE(RunUntil([&] { return !buttons.GetItemRowRect(backItem).IsRectEmpty(); }));
    CRect backRow = buttons.GetItemRowRect(backItem);
    backRow.OffsetRect(buttons.GetRect().left, buttons.GetRect().top);
    ClickAt(backRow);
    ASSERT_TRUE(RunUntil([&] { return window->GetButtonPage()->SelectedButton() == 3; }));
    auto& macroBox = static_cast<MComboBox&>(*buttonPage.GetControl(ButtonPageIds::kMacroCombo));
    const size_t before = ReportsSent(home / "mouse", "52 54").size();
    ClickAt(macroBox.GetRect());
    ASSERT_TRUE(RunUntil([&] {
        return macroBox.IsDropDownOpen() && macroBox.GetPopup()->GetList() != nullptr &&
               macroBox.GetPopup()->IsWindowVisible();
    }));
    {
        CComboBoxWnd& popup = *macroBox.GetPopup();
        auto& list = static_cast<CComboBoxList&>(*popup.GetList());
        ASSERT_EQ(list.GetItemCount(), 1);  // "Custom 1"
        const CRect row = list.RowRect(0);
        POINT pt{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
        popup.ClientToScreen(pt);
        ClickScreen(pt);
    }
    ASSERT_TRUE(
        RunUntil([&] { return ReportsSent(home / "mouse", "52 54").size() > before; }, 15000));
    // A new macro plays once, with no delay between its steps; the keys' usages are the HID
    // keyboard's (A 4, B 5, C 6).
    std::vector<uint8_t> expected = {
        0x52, 0x54,              // macro report, a macro in one report
        0x03,                    // button 3, back
        0x00,                    // always 0
        0x26,                    // 38 bytes of macro: 6 of header, 8 steps of 4
        0x01,                    // header: always 1
        0x01, 0x00,              // played once (play type 0)
        0x00, 0x00,              // no delay
        0x08,                    // 8 steps
        0x00, 0x81, 0x04, 0x00,  // A pressed
        0x00, 0x01, 0x04, 0x00,  // A released
        0x00, 0x81, 0x05, 0x00,  // B pressed
        0x00, 0x01, 0x05, 0x00,  // B released
        0x00, 0x81, 0x06, 0x00,  // C pressed
        0x00, 0x01, 0x06, 0x00,  // C released
        0x00, 0x88, 0x08, 0x00,  // mouse button 8 (back) pressed
        0x00, 0x08, 0x08, 0x00,  // mouse button 8 released
    };
    expected.resize(65, 0x00);  // the rest of the report is zeros
    EXPECT_EQ(ReportsSent(home / "mouse", "52 54").back(), expected);
    ASSERT_TRUE(RunUntil([&] { return !ReportsSent(home / "mouse", "52 53").empty(); }, 15000));
    const std::vector<uint8_t> name = ReportsSent(home / "mouse", "52 53").back();
    ASSERT_GE(name.size(), 12u);
    EXPECT_EQ(name[2], 3);
    EXPECT_EQ(std::string(name.begin() + 4, name.begin() + 4 + name[3]), "Custom 1");

    // Out through the desktop's file dialog, typed without ".xml"; the file makes a new macro.
    const std::string dir = "/tmp/talvane_macro_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(showTab(3));
    {
        Testing::FileChooserPerson person(display, dir + "/mine", XK_Return);
        ClickAt(macroControl(MacroPageIds::kExport).GetRect());
        EXPECT_TRUE(RunUntil([&] { return std::filesystem::exists(dir + "/mine.xml"); }, 15000));
        EXPECT_TRUE(person.SawDialog());
        EXPECT_EQ(person.Filter(), "Macro (*.xml)");
    }
    // In again through the operation the page's import runs (the open dialog's own test is the
    // platform's).
    const PageResult in = ImportMacroFile(store, dir + "/mine.xml");
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(in.ok) << WideToUtf8(in.message);
    const int imported = in.value;
    EXPECT_NE(imported, macro);
    MacroValues back;
    ASSERT_TRUE(ReadMacro(store, imported, back));
    EXPECT_EQ(back.info.name, L"Custom 1 2");
    ASSERT_EQ(back.items.size(), stored.items.size());
    for (size_t i = 0; i < back.items.size(); ++i) {
        EXPECT_EQ(back.items[i]->type, stored.items[i]->type);
        EXPECT_EQ(back.items[i]->value, stored.items[i]->value);
    }
}

}  // namespace
