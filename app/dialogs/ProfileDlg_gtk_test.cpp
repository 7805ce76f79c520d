// The profile pop-up on a virtual X display, driven through XTest: a profile renamed by
// typing into the list's editor, then a click outside the pop-up. The store holds the new
// name and the main window is told to switch to that profile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/DialogMessages.h"
#include "app/dialogs/DialogsTestSupport.h"
#include "app/dialogs/ProfileDlg.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/operations/ProfileSettings.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/core/Utf8.h"
#include "quorl/platform/PlatformTestFixture.h"
#include "quorl/render/Manager.h"
#include "tests/support/TempFolder.h"

// X11 last: its macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace Quorl;

namespace {

using Posts = std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>>;

// The main window's stand-in: runs one step of its script per tick of its timer while the
// pop-up's modal loop runs, and records what the pop-up posts to it.
class MainStandIn : public MDialog {
public:
    static constexpr UINT kTimer = 7;
    std::vector<std::function<void()>> script;
    size_t step = 0;
    Posts posted;
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == kMsgProfileChoice || msg == kMsgProfileRenameRefused) {
            posted.push_back({msg, {wParam, lParam}});
            return 0;
        }
        if (msg == WM_TIMER && wParam == kTimer) {
            if (step < script.size() && script[step]) {
                script[step]();
            }
            ++step;
            return 0;
        }
        return MDialog::OnWindowMessage(msg, wParam, lParam);
    }
};

class ProfileDlgGtkTest : public Testing::GtkFixture {
protected:
    void SetUp() override {
        GtkFixture::SetUp();
        UseShippedLanguageFiles();
        SetCurrentLanguageId(kLanguageEnglish);
        std::filesystem::create_directory(std::filesystem::path(folder.Path()) / "db");
        ASSERT_TRUE(db.OpenDeviceDatabase(Utf8ToWide(folder.Path() + "/"), L"Veyra"));
        ASSERT_EQ(EnsureProfiles(db, L"Profile"), 1);
    }
    void TearDown() override {
        db.CloseDeviceDatabase();
        SetLanguageFolder({});
    }

    void Move(int x, int y) {
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XFlush(display);
    }
    void Button(unsigned button, bool down) {
        XTestFakeButtonEvent(display, button, down, CurrentTime);
        XFlush(display);
    }
    void Key(KeySym sym, bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down, CurrentTime);
        XFlush(display);
    }
    // Script steps that type lower-case letters and digits, one key a tick.
    void AddTyping(std::vector<std::function<void()>>& script, const std::string& text) {
        for (char c : text) {
            const KeySym sym = XStringToKeysym(std::string(1, c).c_str());
            script.push_back([this, sym] {
                Key(sym, true);
                Key(sym, false);
            });
        }
    }

    TempFolder folder;
    DeviceDataDB db;
};

TEST_F(ProfileDlgGtkTest, ARenameTypedAndAClickOutsideSwitchesToTheRenamedProfile) {
    // No Enter: the rename is stored when the click outside takes the focus from the list
    // (the rename ended with Enter is tested on the headless back end). One opening only: a
    // second pop-up opened in the same process was found stacked below the main window under
    // Xvfb (no window manager), so its clicks reach the main window.
    MainStandIn main;
    ASSERT_NE(main.Create(nullptr, L"Main", WS_VISIBLE, 0, CRect(0, 0, 1000, 700)), nullptr);
    ASSERT_TRUE(RunUntil([&] { return main.IsWindowVisible() != 0; }));
    // The main window has the keyboard, as it has on a desktop. Without a window manager the
    // focus would otherwise follow the pointer, and moving into the pop-up would take it from
    // the main window, which ends the pop-up.
    for (bool enter : {false}) {
        SCOPED_TRACE(enter ? "with Enter" : "without Enter");
        Platform::Current().SetForegroundWindow(main.GetSafeHwnd());
        RunUntil([] { return false; }, 300);
        const std::string name = enter ? "sniper" : "travel2";
        db.RenameProfile(3, L"Profile 3");
        main.posted.clear();
        main.step = 0;
        const CRect button(20, 640, 200, 666);  // the profile button, client coordinates
        const CRect place = ProfileDlg::RectAboveButton(main.GetSafeHwnd(), button);
        const CRect origin = main.GetWindowRect();
        EXPECT_EQ(place,
                  CRect(origin.left + 20, origin.top + 400, origin.left + 200, origin.top + 635));
        // Profile 3 is the list's third row of 36 pixels, from 10 below the pop-up's top.
        const int rowX = place.left + 90, rowY = place.top + 10 + 2 * 36 + 18;
        std::wstring shownWhileOpen;
        auto& s = main.script;
        s = {nullptr, nullptr, [&] { Move(rowX, rowY); }, nullptr, [&] { Button(3, true); },
             [&] { Button(3, false); }, nullptr, nullptr,
             // Everything typed replaces the old name.
             [&] { Key(XK_Control_L, true); },
             [&] {
                 Key(XK_a, true);
                 Key(XK_a, false);
             },
             [&] { Key(XK_Control_L, false); }};
        AddTyping(s, name);
        s.push_back(nullptr);
        if (enter) {
            s.push_back([&] {
                Key(XK_Return, true);
                Key(XK_Return, false);
            });
            s.push_back(nullptr);
            s.push_back(nullptr);
            s.push_back([&] {
                std::wstring stored;
                db.GetProfileName(3, stored);
                shownWhileOpen = stored;
            });
        }
        // The click outside: on the main window, well away from the pop-up.
        s.push_back([&] { Move(origin.left + 700, origin.top + 200); });
        s.push_back(nullptr);
        s.push_back([&] { Button(1, true); });
        s.push_back([&] { Button(1, false); });
        const size_t clicked = s.size();
        main.SetTimer(MainStandIn::kTimer, 50);
        // A fallback, long after the script, so that a lost click cannot hang the test.
        const size_t fallback = clicked + 60;
        s.resize(fallback + 1);
        s[fallback] = [] {
            for (MWindow* window : Manager::GetWindows()) {
                if (auto* dialog = dynamic_cast<ProfileDlg*>(window)) {
                    dialog->DoCancel();
                }
            }
        };
        EXPECT_EQ(ProfileDlg::Open(main.GetSafeHwnd(), 1, place, db), IDOK);
        EXPECT_LT(main.step, fallback) << "closed by the fallback, not by the click";
        EXPECT_GE(main.step, clicked - 1);
        main.KillTimer(MainStandIn::kTimer);
        ASSERT_TRUE(RunUntil([&] { return !main.posted.empty(); }, 1000));
        std::wstring stored;
        db.GetProfileName(3, stored);
        EXPECT_EQ(stored, Utf8ToWide(name));
        if (enter) {
            EXPECT_EQ(shownWhileOpen, Utf8ToWide(name)) << "stored when Enter ended the edit";
        }
        EXPECT_EQ(main.posted, (Posts{{kMsgProfileChoice, {kProfileSwitch, 3}}}));
        RunUntil([] { return false; }, 200);
    }
    main.DestroyWindow();
}

}  // namespace
