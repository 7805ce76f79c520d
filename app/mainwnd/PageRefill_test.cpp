// The main window without a mouse: a change of the store that no worker answers still reaches
// every page, as the store holds it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/device/DeviceSession.h"
#include "app/device/VirtualMouseProcess_test.h"
#include "app/devicedesc/DeviceDescription.h"
#include "app/devicedesc/DeviceList.h"
#include "app/dialogs/CUIMessageBox.h"
#include "app/dialogs/DialogMessages.h"
#include "app/dialogs/MessageBoxWatcher_test.h"
#include "app/lang/LangText.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/MainWindowTestSupport.h"
#include "app/mainwnd/pages/ButtonPage.h"
#include "app/mainwnd/pages/ButtonPageIds.h"
#include "app/mainwnd/pages/DpiPage.h"
#include "app/mainwnd/pages/LightingPage.h"
#include "app/mainwnd/pages/MacroPageIds.h"
#include "app/operations/ButtonSettings.h"
#include "app/operations/LightingSettings.h"
#include "app/runtime/DeviceRuntime.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/list/TextListBox.h"
#include "quorl/core/MControlFont.h"
#include "quorl/core/Utf8.h"
#include "quorl/device/MouseKeyCtrl.h"
#include "quorl/render/Manager.h"

using namespace Quorl;

namespace {

std::wstring ButtonDescription(DeviceMainDlg& window, int button) {
    auto& list = *static_cast<MouseKeyCtrl*>(
        window.GetControl(MainWindow::kButtonsPageId)->GetControl(ButtonPageIds::kButtonList));
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (list.GetItemKeyValue(i) == button) {
            return list.GetItemKeyDesc(i).GetString();
        }
    }
    return {};
}

// The default model's buttons, from the source tree (the test does not run from the program
// folder).
std::vector<DeviceButton> ShippedButtons() {
    const char* source = std::getenv("TALVANE_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    DeviceDescription description;
    EXPECT_TRUE(
        LoadDeviceDescription(
            Utf8ToWide(
                (std::filesystem::path(source ? source : ".") / "data/device/Veyra.xml").string()),
            description)
            .buttonsFound);
    return description.buttons;
}

class PageRefillTest : public HeadlessMainWindowTest {
protected:
    void SetUp() override {
        HeadlessMainWindowTest::SetUp();
        window.GetButtonPage()->SetButtons(ShippedButtons());
    }
    std::wstring Description(int button) { return ButtonDescription(window, button); }
};

// A profile file imported while no mouse is connected: no task runs, yet the button page shows
// the imported functions.
TEST_F(PageRefillTest, AnImportWithoutAMouseShowsTheImportedButtons) {
    DeviceDataDB& store = DeviceDataDB::Instance();
    const std::filesystem::path file = std::filesystem::path(folder_.Path()) / "left.xml";
    // Profile 2's right button (2) types Ctrl+A; the profile goes to a file.
    const PageResult set = SetButtonFunction(store, 2, 2, KeyFunction(0x04, 0x01),
                                             [](int id) { return GetLangText(L"LAN", id); });
    ASSERT_TRUE(set.ok) << WideToUtf8(set.message);
    platform->SetNextFileChoice(file.wstring());
    window.OnWindowMessage(kMsgProfileChoice, kProfileExport, 2);
    ASSERT_TRUE(std::filesystem::exists(file));

    // Into profile 1, with no mouse to take the tasks.
    const std::wstring before = Description(2);
    platform->SetNextFileChoice(file.wstring());
    window.OnWindowMessage(kMsgProfileChoice, kProfileImport, 1);
    ButtonAssignment imported;
    ASSERT_TRUE(store.GetButtonAssignment(1, 2, imported));
    ButtonAssignment exported;
    ASSERT_TRUE(store.GetButtonAssignment(2, 2, exported));
    EXPECT_EQ(imported.macro_type, exported.macro_type);
    EXPECT_EQ(imported.macro_value, exported.macro_value);
    const std::wstring shown = Description(2);
    EXPECT_NE(shown, before);
    window.GetButtonPage()->Fill();
    EXPECT_EQ(shown, Description(2)) << "the page shows what the store holds";
}

// Pages not opened yet when the profile changes under them: each reads the store when it is
// first opened. The DPI page's active level tells the profiles apart.
class UnopenedPagesTest : public HeadlessMainWindowTest {
protected:
    void SetUp() override {
        HeadlessMainWindowTest::SetUp();
        for (int profile : {1, 2}) {
            DeviceDataDB::Instance().SetConfigValue(profile, L"dpi_count", L"5");
        }
    }
    void StoreLevel(int profile, int level) {
        ASSERT_TRUE(DeviceDataDB::Instance().SetConfigValue(profile, L"dpi_index",
                                                            std::to_wstring(level - 1)));
    }
};

TEST_F(UnopenedPagesTest, AProfileSwitchBeforeThePageIsOpenedIsWhatItShows) {
    StoreLevel(1, 2);
    StoreLevel(2, 4);
    window.OnWindowMessage(kMsgProfileChoice, kProfileSwitch, 2);
    ASSERT_EQ(window.CurrentProfile(), 2);
    ASSERT_FALSE(window.PageBuilt(3));
    EXPECT_EQ(window.GetDpiPage()->CurrentLevel(), 4);
}

TEST_F(UnopenedPagesTest, AnImportBeforeThePageIsOpenedIsWhatItShows) {
    const std::filesystem::path file = std::filesystem::path(folder_.Path()) / "level2.xml";
    StoreLevel(1, 2);
    platform->SetNextFileChoice(file.wstring());
    window.OnWindowMessage(kMsgProfileChoice, kProfileExport, 1);
    ASSERT_TRUE(std::filesystem::exists(file));
    StoreLevel(1, 5);
    platform->SetNextFileChoice(file.wstring());
    window.OnWindowMessage(kMsgProfileChoice, kProfileImport, 1);
    ASSERT_FALSE(window.PageBuilt(3));
    EXPECT_EQ(window.GetDpiPage()->CurrentLevel(), 2);
}

// The window over a virtual mouse of its own, with the shipped model list.
class ConnectedWindowTest : public HeadlessWindowPlace {
protected:
    void SetUp() override {
        HeadlessWindowPlace::SetUp();
        const std::filesystem::path dir = folder_ / "mouse";
        std::filesystem::create_directories(dir);
        mouse = std::make_unique<VirtualMouseRun>(dir.string(),
                                                  std::vector<std::string>{"--mode", "cable"});
        ASSERT_TRUE(WaitUntil([&] { return ShowsInterfaces(dir); }));
        std::string problem;
        ASSERT_TRUE(runtime.OpenBackend({"", dir.string(), 0}, problem)) << problem;
        const char* source = std::getenv("TALVANE_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        DeviceList devices;
        ASSERT_TRUE(LoadDeviceList(
            DeviceListPath(Utf8ToWide((std::filesystem::path(source) / "data/").string())),
            devices));
        window = std::make_unique<DeviceMainDlg>(runtime, std::move(devices));
        ASSERT_TRUE(window->CreateMainWindow(true));
        window->GetButtonPage()->SetButtons(ShippedButtons());
    }
    void TearDown() override {
        if (window) {
            window->DestroyWindow();
        }
        window.reset();
        mouse.reset();
        HeadlessWindowPlace::TearDown();
    }
    // Runs what the worker hands the UI thread until the condition holds (15 s at most).
    bool RunUiUntil(const std::function<bool()>& condition) {
        return WaitUntil([&] {
            window->RunUiCalls();
            return condition();
        });
    }

    std::unique_ptr<VirtualMouseRun> mouse;
    DeviceRuntime runtime;
    std::unique_ptr<DeviceMainDlg> window;
};

// Presses a button on the next message box to open, whichever modal loop, or the test's own
// pumping, dispatches its message first; the message comes back until a box is there.
class MessageBoxAnswerer : public Quorl::MDialog {
public:
    MessageBoxAnswerer() { Create(nullptr, L"MessageBoxAnswerer", 0, 0, CRect(0, 0, 10, 10)); }
    ~MessageBoxAnswerer() override { DestroyWindow(); }
    void Answer(UINT button) {
        button_ = button;
        PostMessageW(kLook, 0, 0);
    }
    // Dispatches what is queued, a bounded number, since the look comes back.
    static void Pump() {
        auto& platform = Platform::Current();
        MSG msg;
        for (int i = 0; i < 50 && platform.PeekMessage(msg, true); ++i) {
            platform.DispatchMessage(msg);
        }
    }
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg != kLook) {
            return MDialog::OnWindowMessage(msg, wParam, lParam);
        }
        const MessageBoxWatcher::Texts open = OpenMessageBoxTexts();
        if (open.empty()) {
            PostMessageW(kLook, 0, 0);
            return 0;
        }
        answered.insert(answered.end(), open.begin(), open.end());
        for (MWindow* w : Manager::GetWindows()) {
            if (auto* box = dynamic_cast<CUIMessageBox*>(w)) {
                box->OnMessage(button_, 2, 0, 0);
            }
        }
        return 0;
    }

    MessageBoxWatcher::Texts answered;

private:
    static constexpr UINT kLook = WM_USER + 78;
    UINT button_ = CUIMessageBox::kOkId;
};

// A factory reset that the mouse does not take (it has gone silent): the store is the
// factory state all the same, and the button, macro and lighting pages show it.
TEST_F(ConnectedWindowTest, AFactoryResetTheMouseRefusesStillRefillsEveryPage) {
    ASSERT_TRUE(RunUiUntil([&] { return runtime.Session().Synced(); }));
    DeviceDataDB& store = DeviceDataDB::Instance();
    const int profile = window->CurrentProfile();
    // The pages a person opens on the way.
    window->GetMacroPage();
    window->GetSystemPage();
    // A macro, the right button (2) doing what the left one does, another lighting effect.
    window->OnMessage(MacroPageIds::kNew, 2, 0, 0);
    auto& macros = *static_cast<TextListBox*>(
        window->GetControl(MainWindow::kMacroPageId)->GetControl(MacroPageIds::kMacros));
    ASSERT_EQ(macros.GetItemCount(), 1);
    ButtonAssignment right;
    ASSERT_TRUE(store.GetButtonAssignment(profile, 0, right));
    right.key_code = 2;
    ASSERT_TRUE(store.SaveButtonAssignment(right));
    ASSERT_TRUE(SetLightingMode(store, profile, 5).ok);
    window->GetButtonPage()->Fill();
    window->GetLightingPage()->Fill();
    const std::wstring changed = ButtonDescription(*window, 2);
    ASSERT_FALSE(changed.empty());
    ASSERT_EQ(changed, ButtonDescription(*window, 0));
    ASSERT_EQ(window->GetLightingPage()->ShownMode(), 5);

    mouse->Kill();
    MessageBoxAnswerer boxes;
    boxes.Answer(CUIMessageBox::kOkId);
    window->OnMessage(277, 2, 0, 0);  // the system page's factory reset, confirmed
    ASSERT_EQ(boxes.answered.size(), 1u);
    // The worker's refusal is told in a message box: the pages are looked at from then on.
    boxes.Answer(CUIMessageBox::kOkId);
    ASSERT_TRUE(WaitUntil([&] {
        window->RunUiCalls();
        MessageBoxAnswerer::Pump();
        return boxes.answered.size() == 2;
    }));
    EXPECT_EQ(boxes.answered.back().second, GetLangText(L"LAN", 579));
    ::MacroList stored;
    EXPECT_EQ(store.ListMacros(stored), 0);
    EXPECT_EQ(macros.GetItemCount(), 0);
    EXPECT_NE(ButtonDescription(*window, 2), changed);
    EXPECT_EQ(window->GetLightingPage()->ShownMode(), kDefaultLightMode);
}

// What the worker reports while a page is not opened yet reaches the store, and the page shows
// it when it is first opened: the level chosen with the mouse's DPI button on the DPI page, the
// firmware on the system page.
TEST_F(ConnectedWindowTest, WhatTheWorkerReportedBeforeAPageWasOpenedIsShownOnIt) {
    ASSERT_TRUE(RunUiUntil([&] { return runtime.Session().Synced(); }));
    DeviceDataDB& store = DeviceDataDB::Instance();
    const int profile = window->CurrentProfile();
    auto storedLevel = [&] {
        std::wstring index;
        store.GetConfigValue(profile, L"dpi_index", index);
        return std::stoi(index) + 1;
    };
    const int before = storedLevel();
    mouse->Send("dpi-button");
    ASSERT_TRUE(RunUiUntil([&] { return storedLevel() != before; }));
    window->RunUiCalls();  // the worker's report to the view, after the store
    ASSERT_FALSE(window->PageBuilt(3));
    ASSERT_FALSE(window->PageBuilt(MainWindow::kSystemTab));

    EXPECT_EQ(window->GetDpiPage()->CurrentLevel(), storedLevel());
    window->GetSystemPage();
    auto& page = *window->GetControl(MainWindow::kSystemPageId);
    // Behind a cable the virtual mouse's own firmware is the device's.
    EXPECT_EQ(static_cast<MControlFont*>(page.GetControl(266))->GetTitle().GetString(),
              std::wstring(L"V1.08"));
}

}  // namespace
