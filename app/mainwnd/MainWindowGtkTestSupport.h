#pragma once

// The main window on a virtual X display against a virtual mouse of its own, for the window's
// Xvfb tests: they run from the program folder, where the skins, the language files and
// config.xml lie.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/device/VirtualMouseProcess_test.h"
#include "app/devicedesc/DeviceList.h"
#include "app/lang/LanguageId.h"
#include "app/mainwnd/DeviceMainDlg.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/runtime/DeviceRuntime.h"
#include "app/settings/Settings.h"
#include "app/startup/Paths.h"
#include "app/startup/Startup.h"
#include "quorl/controls/tab/MTabCtrl.h"
#include "quorl/core/Utf8.h"
#include "quorl/platform/NativeEdit.h"
#include "quorl/platform/PlatformTestFixture.h"
#include "quorl/render/Manager.h"
#include "quorl/window/MWindow.h"
#include "tests/support/TempFolder.h"

// X11 last: its macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

class MainWindowGtkTest : public Quorl::Testing::GtkFixture {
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
        Quorl::Manager::InitGdiplus();
    }
    void TearDown() override {
        SetCurrentLanguageId(kLanguageEnglish);
        window.reset();
        runtime.reset();
        mouse.reset();
        Quorl::Manager::UnInitGdiplus();
    }

    // `dead`: the mouse's interfaces are there, but nobody answers behind them. `options` go
    // to the virtual mouse after its mode (its state file, say).
    void Start(const std::string& mode, bool dead = false,
               const std::vector<std::string>& options = {}) {
        Open(mode, dead, options);
        ASSERT_TRUE(RunUntil([&] { return window->IsWindowVisible() != 0; }, 15000));
    }
    // As Start, returning as soon as the window is created, before its first frame.
    void Open(const std::string& mode, bool dead = false,
              const std::vector<std::string>& options = {}) {
        std::vector<std::string> arguments{"--mode", mode};
        arguments.insert(arguments.end(), options.begin(), options.end());
        mouse = std::make_unique<VirtualMouseRun>(home / "mouse", arguments);
        ASSERT_TRUE(WaitUntil([&] { return ShowsInterfaces(home / "mouse"); }));
        if (dead) {
            mouse->Kill();
        }
        runtime = std::make_unique<DeviceRuntime>();
        std::string problem;
        ASSERT_TRUE(runtime->OpenBackend({"", home / "mouse", 101}, problem)) << problem;
        DeviceList devices;
        ASSERT_TRUE(LoadDeviceList(DeviceListPath(GetProgramDataFolder()), devices));
        window = std::make_unique<DeviceMainDlg>(*runtime, std::move(devices));
        ASSERT_TRUE(window->CreateMainWindow(true));
    }
    bool ShowsState(int text, bool tabsEnabled, int limitMs = 15000) {
        return RunUntil(
            [&] {
                return window->StatusTextId() == text &&
                       Tabs().IsEnabled() == (tabsEnabled ? TRUE : FALSE);
            },
            limitMs);
    }
    Quorl::MTabCtrl& Tabs() {
        return *static_cast<Quorl::MTabCtrl*>(window->GetControl(MainWindow::kTabStripId));
    }
    void Click(Quorl::UINT id) { ClickAt(window->GetControl(id)->GetRect()); }
    // A pop-up of the program's that is on the screen, by its title; null when none is.
    static Quorl::MWindow* ShownWindow(const wchar_t* title) {
        for (Quorl::MWindow* w : Quorl::Manager::GetWindows()) {
            if (w->GetWindowTextW() == title && w->IsWindowVisible()) {
                return w;
            }
        }
        return nullptr;
    }
    // A left click in the middle of a rectangle of the window's client area.
    void ClickAt(const Quorl::CRect& r) {
        Quorl::POINT pt{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        window->ClientToScreen(pt);
        ClickScreen(pt);
    }
    void ClickScreen(Quorl::POINT pt) {
        XTestFakeMotionEvent(display, -1, pt.x, pt.y, CurrentTime);
        RunUntil([] { return false; }, 150);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        RunUntil([] { return false; }, 100);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        // Faked input waits in the server's queue: the click is over once the pointer no longer
        // holds the button, so that a grab taken next cannot get this release.
        RunUntil([&] {
            Window root = 0, child = 0;
            int rootX = 0, rootY = 0, x = 0, y = 0;
            unsigned int mask = 0;
            XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x,
                          &y, &mask);
            return (mask & Button1Mask) == 0;
        });
        // A condition met by the press alone (an entry that opens on it) must not let the
        // next step run before the release is handled.
        Settle();
    }

    // Types the text into the native entry, one key at a time, each once the entry shows the
    // text so far (a key that comes while the entry is still opening is lost); false when a
    // character never arrived.
    testing::AssertionResult TypeInto(const Quorl::NativeEdit& entry, const std::string& text) {
        if (!RunUntil([&] { return entry.HasFocus(); })) {
            return testing::AssertionFailure() << "the entry never had the keyboard";
        }
        std::wstring typed;
        for (char c : text) {
            const char name[2] = {c, 0};
            const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            XTestFakeKeyEvent(display, code, False, CurrentTime);
            XFlush(display);
            typed += static_cast<wchar_t>(c);
            if (!RunUntil([&] { return entry.GetText() == typed; })) {
                return testing::AssertionFailure()
                       << "typed \"" << Quorl::WideToUtf8(typed) << "\", the entry holds \""
                       << Quorl::WideToUtf8(entry.GetText()) << "\"";
            }
        }
        return testing::AssertionSuccess();
    }

    // The report with this command that the virtual mouse gets after `action`; empty (and a
    // failure) when none comes.
    std::vector<uint8_t> NextReportAfter(const std::string& command,
                                         const std::function<void()>& action);

    TempFolder folder;
    std::filesystem::path home{folder.Path()};
    std::unique_ptr<VirtualMouseRun> mouse;
    std::unique_ptr<DeviceRuntime> runtime;
    std::unique_ptr<DeviceMainDlg> window;
};

// The reports with this command ("51 40") the virtual mouse was given, in order, as bytes.
inline std::vector<std::vector<uint8_t>> ReportsSent(const std::filesystem::path& mouseDir,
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

inline std::vector<uint8_t> MainWindowGtkTest::NextReportAfter(
    const std::string& command, const std::function<void()>& action) {
    const size_t before = ReportsSent(home / "mouse", command).size();
    action();
    if (!RunUntil([&] { return ReportsSent(home / "mouse", command).size() > before; }, 15000)) {
        ADD_FAILURE() << "no " << command << " report\n"
                      << ReadFileText((home / "mouse/virtual-mouse.log").string());
        return {};
    }
    return ReportsSent(home / "mouse", command).back();
}
