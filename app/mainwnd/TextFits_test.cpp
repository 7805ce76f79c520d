// Every text of every page in every shipped language, headless at the design size and on a
// 1366 x 768 screen: each must fit its place as drawn, or be drawn smaller, or end in an
// ellipsis at its smallest size with the whole text in its control's tooltip.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/devicedesc/DeviceList.h"
#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/CUIMessageBox.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/lang/TextIds.h"
#include "app/mainwnd/DeviceMainDlg.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/MainWindowTestSupport.h"
#include "app/mainwnd/pages/ButtonPageIds.h"
#include "app/mainwnd/pages/MacroPageIds.h"
#include "app/runtime/DeviceRuntime.h"
#include "quorl/controls/tab/MTabCtrl.h"
#include "quorl/core/MControl.h"
#include "quorl/core/MControlFont.h"
#include "quorl/core/Utf8.h"
#include "quorl/device/CRecordList.h"
#include "quorl/render/TextFit.h"
#include "quorl/render/TextFormat.h"
#include "tests/support/TempFolder.h"

using namespace Quorl;
using namespace MainWindow;

namespace {

std::string ProgramFolder() {
    const char* folder = std::getenv("TALVANE_PROGRAM_DIR");
    return folder ? folder : "";
}

// The language ids of the files shipped beside the program.
std::vector<int> ShippedLanguages() {
    std::vector<int> ids;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(ProgramFolder() + "/language", error)) {
        if (entry.path().extension() == ".lan") {
            ids.push_back(std::stoi(entry.path().stem().string()));
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Where a text lies inside its rectangle, by its alignment.
std::pair<int, int> Columns(const TextDraw& d) {
    const int width = std::min(d.laidOut.cx, d.rect.Width());
    if (d.fit.format & DT_CENTER) {
        const int left = d.rect.left + (d.rect.Width() - width) / 2;
        return {left, left + width};
    }
    if (d.fit.format & DT_RIGHT) {
        return {d.rect.right - width, d.rect.right};
    }
    return {d.rect.left, d.rect.left + width};
}

// What is wrong with one drawn text; empty when nothing is.
std::string Problem(const TextDraw& d) {
    CRect shown;
    if (d.rect.IsRectEmpty() || !shown.IntersectRect(d.rect, d.clip)) {
        return {};  // not on the screen
    }
    const bool wraps = !(d.fit.format & DT_SINGLELINE) && (d.fit.format & DT_WORDBREAK);
    if (d.laidOut.cx > d.rect.Width() || (wraps && d.laidOut.cy > d.rect.Height())) {
        return "is " + std::to_string(d.laidOut.cx) + " x " + std::to_string(d.laidOut.cy) +
               " in a place of " + std::to_string(d.rect.Width()) + " x " +
               std::to_string(d.rect.Height());
    }
    const auto [left, right] = Columns(d);
    if (left < d.clip.left || right > d.clip.right) {
        return "is cut by its control's edge";
    }
    if (d.fit.ellipsised) {
        if (d.fit.size > d.minSize) {
            return "is cut before it shrank to its smallest size";
        }
        // Only controls draw on the window, each as the texts' owner (MControl::Draw).
        const auto* control = static_cast<const MControl*>(d.owner);
        if (!control) {
            return "is cut outside a control";
        }
        if (TooltipWithCutTexts(control, control->GetTooltip()).Find(d.text) < 0) {
            return "is cut and its control's tooltip does not hold it";
        }
    }
    return {};
}

struct Screen {
    const char* name;
    CRect workArea;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

constexpr int kButtonsTabIndex = 1, kMacroTabIndex = 3;

class TextFitsTest : public HeadlessWindowPlace, public testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        HeadlessWindowPlace::SetUp();
        ASSERT_FALSE(ProgramFolder().empty()) << "TALVANE_PROGRAM_DIR";
        ASSERT_TRUE(LoadDeviceList(DeviceListPath(Utf8ToWide(ProgramFolder() + "/")), devices_));
        platform->SetWorkArea(GetParam().workArea);
        SetTextDrawObserver([this](const TextDraw& d) { draws_.push_back(d); });
    }
    void TearDown() override {
        SetTextDrawObserver({});
        SetCurrentLanguageId(kLanguageEnglish);
        HeadlessWindowPlace::TearDown();
    }
    // Every problem of the texts drawn since the last call, each with where it was seen.
    void Check(const std::string& where, std::vector<std::string>& problems) {
        for (const TextDraw& d : std::exchange(draws_, {})) {
            const std::string problem = Problem(d);
            if (!problem.empty()) {
                problems.push_back(where + ": \"" + d.text.ToUtf8() + "\" " + problem);
            }
        }
    }

    ScopedEnv data_{"TALVANE_DATA_DIR", ProgramFolder()};
    DeviceList devices_;
    std::vector<TextDraw> draws_;
};

TEST_P(TextFitsTest, EveryPageInEveryLanguage) {
    const std::vector<int> languages = ShippedLanguages();
    ASSERT_GE(languages.size(), 6u);
    std::vector<std::string> problems;
    for (int language : languages) {
        SetCurrentLanguageId(language);
        DeviceRuntime runtime;
        DeviceMainDlg window{runtime, devices_};
        ASSERT_TRUE(window.CreateMainWindow(true));
        auto& tabs = *static_cast<MTabCtrl*>(window.GetControl(kTabStripId));
        const std::string where = std::to_string(language) + " " + GetParam().name + " ";
        // Paints what is pending, windows and pop-ups alike, and checks what was drawn.
        const auto look = [&](const std::string& what, std::initializer_list<int> shown = {}) {
            Drain();
            platform->UpdateWindow(window.GetSafeHwnd());
            EXPECT_FALSE(draws_.empty()) << where << what;
            for (int id : shown) {
                const std::wstring text = GetLangText(L"LAN", id);
                EXPECT_TRUE(std::any_of(draws_.begin(), draws_.end(),
                                        [&](const TextDraw& d) { return d.text == text.c_str(); }))
                    << where << what << " without text " << id;
            }
            Check(where + what, problems);
        };
        const auto click = [&](UINT id, UINT code = 2) { window.OnMessage(id, code, 0, 0); };
        for (int tab = 0; tab < tabs.GetItemCount(); ++tab) {
            tabs.SetSelectItem(tab);
            window.OnMessage(kTabStripId, 13, static_cast<UINT>(tab), 0);
            look("tab " + std::to_string(tab));
            if (tab == kButtonsTabIndex) {
                // The right button's: the left one is locked against a key or fire function.
                window.OnMessage(ButtonPageIds::kButtonList, 2, 1, 0);
                click(ButtonPageIds::kOpenKeyPanel);
                look("key combination panel", {160});
                click(ButtonPageIds::kOpenFirePanel);
                look("fire key panel", {166});
            } else if (tab == kMacroTabIndex) {
                // A macro with a key's press and release, then each of the page's menus.
                click(MacroPageIds::kNew);
                click(MacroPageIds::kInsert);
                look("insert menu", {396, 397, 398});
                window.OnWindowMessage(kMsgMacroInsertMenu, 0, MacroPageIds::kInsertKeyPair);
                look("macro steps");
                click(MacroPageIds::kMacros, NOTIFY_EDITICON);
                look("macro menu", {405, 30});
                static_cast<CRecordList*>(
                    window.GetControl(kMacroPageId)->GetControl(MacroPageIds::kItems))
                    ->SetCurSel(0);
                click(MacroPageIds::kItems, NOTIFY_EDITICON);
                look("step menu", {400, 401, 402, 403});
            }
        }
        window.DestroyWindow();
    }
    for (const std::string& problem : problems) {
        ADD_FAILURE() << problem;
    }
}

// The dialogs keep their size on every screen: each message a box can show, and the About
// window, in every language.
TEST_P(TextFitsTest, EveryMessageBoxAndTheAboutWindowInEveryLanguage) {
    if (std::string(GetParam().name) != "design") {
        GTEST_SKIP() << "the dialogs do not scale";
    }
    std::vector<std::string> problems;
    for (int language : ShippedLanguages()) {
        SetCurrentLanguageId(language);
        // One box, its message replaced by each in turn, as each box would show it.
        CUIMessageBox box;
        box.SetTexts(GetLangText(L"LAN", TextId::kMessageTitle), L"");
        box.SetButtonSet(CUIMessageBox::kTwoButtons);
        box.LoadBKImage(CString(L"bk_prompt.png"));
        ASSERT_TRUE(box.Create(nullptr, L"MessageBox", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW,
                               CRect(0, 0, 430, 230)));
        auto* text = static_cast<MControlFont*>(box.GetControl(CUIMessageBox::kMessageId));
        ASSERT_NE(text, nullptr);
        for (int id : TextIdsInUse()) {
            const std::wstring message = GetLangText(L"LAN", id);
            // Messages are sentences; the short texts are the controls' own, checked above.
            if (message.size() < 25) {
                continue;
            }
            text->SetTitle(message.c_str());
            Drain();
            platform->UpdateWindow(box.GetSafeHwnd());
            const bool drawn = std::any_of(draws_.begin(), draws_.end(), [&](const TextDraw& d) {
                return d.text.GetString() == message;
            });
            EXPECT_TRUE(drawn) << "text " << id << " in " << language;
            Check(std::to_string(language) + " message box " + std::to_string(id), problems);
        }
        box.DestroyWindow();
        AboutDlg about(0x105);
        ASSERT_TRUE(about.Create(nullptr, L"About Window", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW,
                                 CRect(0, 0, 500, 300)));
        Drain();
        platform->UpdateWindow(about.GetSafeHwnd());
        EXPECT_FALSE(draws_.empty());
        Check(std::to_string(language) + " About", problems);
        about.DestroyWindow();
    }
    for (const std::string& problem : problems) {
        ADD_FAILURE() << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFitsTest,
                         testing::Values(Screen{"design", CRect(0, 0, 1600, 1000)},
                                         Screen{"1366x768", CRect(0, 0, 1366, 768)}),
                         [](const testing::TestParamInfo<Screen>& info) {
                             return std::string(
                                 info.param.name == std::string("design") ? "Design" : "Laptop");
                         });

}  // namespace
