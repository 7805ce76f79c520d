// The macro page on a virtual X display against the virtual mouse, driven with the pointer and
// the keyboard through XTest: the "more" menu acts on its own row, and the step editor's key
// field captures only while the person is in it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/buttonfunctions/ButtonFunctionTables.h"
#include "app/device/DeviceSession.h"
#include "app/mainwnd/pages/ButtonPage.h"
#include "app/mainwnd/pages/ButtonPageIds.h"
#include "app/mainwnd/pages/MacroPage.h"
#include "app/mainwnd/pages/MacroPageIds.h"
#include "app/operations/ButtonSettings.h"
#include "app/operations/MacroRecords.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/edit/MEdit.h"
#include "quorl/controls/list/CEditWindow.h"
#include "quorl/core/Utf8.h"
#include "quorl/device/CRecordList.h"
#include "quorl/device/MacroList.h"
#include "quorl/device/MouseCtrl.h"
#include "quorl/platform/NativeEdit.h"
#include "quorl/platform/Platform.h"
#include "quorl/window/MenuWnd.h"
// Last: it brings X11, whose macros clash with names in the headers above.
#include "app/mainwnd/MainWindowGtkTestSupport.h"

#include <X11/keysym.h>

using namespace Quorl;

namespace {

constexpr int kButtonsTab = 1, kMacroTab = 3;
constexpr int kRightItem = 1, kRightButton = 2;
using StepList = std::vector<std::pair<int, int>>;  // type, value

class MacroPageGtkTest : public MainWindowGtkTest {
protected:
    void StartOnTab(int tab) {
        std::filesystem::create_directories(home / "data/Talvane/db");
        Start("cable");
        ASSERT_TRUE(ShowsState(51, true)) << window->StatusTextId();
        ASSERT_TRUE(RunUntil([&] { return runtime->Session().Synced(); }, 15000));
        ShowTab(tab);
        // Without a window manager the window takes the keyboard only when given it.
        Platform::Current().SetForegroundWindow(window->GetSafeHwnd());
        window->SetFocus();
    }
    void ShowTab(int tab) {
        Tabs().SetSelectItem(tab);
        window->OnMessage(MainWindow::kTabStripId, 13, tab, 0);
    }
    MControl& Page(UINT page) { return *window->GetControl(page); }
    MControl& Macro(UINT id) { return *Page(MainWindow::kMacroPageId).GetControl(id); }
    Quorl::MacroList& Macros() {
        return static_cast<Quorl::MacroList&>(Macro(MacroPageIds::kMacros));
    }
    CRecordList& Items() { return static_cast<CRecordList&>(Macro(MacroPageIds::kItems)); }
    void ClickMacroControl(UINT id) { ClickAt(Macro(id).GetRect()); }
    // The item of the program's open pop-up menu, clicked.
    void ChooseMenuItem(UINT item) {
        MenuWnd* menu = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            for (MWindow* w : Manager::GetWindows()) {
                auto* m = dynamic_cast<MenuWnd*>(w);
                if (m && m->IsWindowVisible()) {
                    menu = m;
                    return true;
                }
            }
            return false;
        }));
        MControl* control = menu->GetPaintManager().GetControl(item);
        ASSERT_NE(control, nullptr);
        const CRect r = control->GetRect();
        POINT pt{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        menu->ClientToScreen(pt);
        XTestFakeMotionEvent(display, -1, pt.x, pt.y, CurrentTime);
        XFlush(display);
        RunUntil([&] { return menu->GetPaintManager().GetHoverControl() == control; });
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }
    // A press and its release at once: a key held while the test waits would repeat.
    void Key(unsigned long keysym) {
        const KeyCode code = XKeysymToKeycode(display, keysym);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        RunUntil([] { return false; }, 60);
    }
    StepList Steps(int macroId) {
        MacroValues macro;
        ReadMacro(DeviceDataDB::Instance(), macroId, macro);
        StepList steps;
        for (const auto& e : macro.items) {
            steps.emplace_back(e->type, e->value);
        }
        return steps;
    }
};

TEST_F(MacroPageGtkTest, TheMoreMenuDeletesTheMacroOfItsRowAndFreesItsButtonOnTheMouse) {
    StartOnTab(kMacroTab);
    MacroPage& page = *window->GetMacroPage();
    ClickMacroControl(MacroPageIds::kNew);
    ASSERT_TRUE(RunUntil([&] { return Macros().GetItemCount() == 1; }));
    ClickMacroControl(MacroPageIds::kNew);
    ASSERT_TRUE(RunUntil([&] { return Macros().GetItemCount() == 2; }));
    const int first = static_cast<int>(Macros().GetItemData(0));
    const int second = static_cast<int>(Macros().GetItemData(1));
    ASSERT_EQ(page.SelectedMacro(), second);  // "Custom 2" is shown
    DeviceDataDB& store = DeviceDataDB::Instance();
    ASSERT_TRUE(
        SetButtonFunction(store, window->CurrentProfile(), 3, MacroFunction(first), [](int) {
            return L"";
        }).ok);

    // "more" on the "Custom 1" row, then Delete.
    ASSERT_TRUE(RunUntil([&] { return !Macros().GetMoreRect(0).IsRectEmpty(); }));
    const std::vector<uint8_t> sent = NextReportAfter("52 52", [&] {
        ClickAt(Macros().GetMoreRect(0));
        ChooseMenuItem(MacroPageIds::kMenuDelete);
    });
    // Button 3 back to its default: index 3, byte 3 zero, the ten function bytes zero.
    ASSERT_GE(sent.size(), 14u);
    EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.begin() + 14),
              (std::vector<uint8_t>{0x52, 0x52, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    MacroInfo info;
    EXPECT_FALSE(store.GetMacro(first, info));
    ASSERT_TRUE(store.GetMacro(second, info));
    EXPECT_EQ(info.name, L"Custom 2");
    ASSERT_EQ(Macros().GetItemCount(), 1);
    EXPECT_EQ(Macros().GetItemData(0), second);
    EXPECT_EQ(Macros().GetItemText(0), CString(L"Custom 2"));
    EXPECT_EQ(page.SelectedMacro(), second);
}

TEST_F(MacroPageGtkTest, AKeyTypedOnTheButtonPageLeavesTheMacrosKeyStepAlone) {
    StartOnTab(kMacroTab);
    MacroPage& page = *window->GetMacroPage();
    ClickMacroControl(MacroPageIds::kNew);
    ASSERT_TRUE(RunUntil([&] { return page.SelectedMacro() != 0; }));
    const int macro = page.SelectedMacro();
    ClickMacroControl(MacroPageIds::kInsert);
    ChooseMenuItem(MacroPageIds::kInsertKeyPair);
    ASSERT_TRUE(RunUntil([&] { return Steps(macro) == StepList{{2, 'A'}, {3, 'A'}}; }));

    // The press's row, then the key field, then B.
    ASSERT_TRUE(RunUntil([&] { return !Items().GetRecordItems()[0].rect.IsRectEmpty(); }));
    ClickAt(Items().GetRecordItems()[0].rect);
    auto& field = static_cast<MEdit&>(Macro(MacroPageIds::kEditorField));
    ASSERT_TRUE(RunUntil([&] { return field.IsVisible() != 0; }));
    ClickAt(field.GetRect());
    ASSERT_TRUE(RunUntil([&] { return field.GetTitle().IsEmpty(); }));
    Key(XK_b);
    ASSERT_TRUE(RunUntil([&] {
        return Steps(macro) == StepList{{2, 'B'}, {3, 'B'}};
    })) << Steps(macro).size();
    // Clicked again, the field waits for the next key; the person goes elsewhere instead.
    ClickAt(field.GetRect());
    ASSERT_TRUE(
        RunUntil([&] { return window->GetKeyCapture().Active() || field.GetTitle().IsEmpty(); }));

    // On the button page: the right button, the key panel, its field, then X.
    ShowTab(kButtonsTab);
    MControl& buttons = Page(MainWindow::kButtonsPageId);
    auto& map = *static_cast<MouseCtrl*>(buttons.GetControl(ButtonPageIds::kButtonMap));
    ASSERT_TRUE(RunUntil([&] { return !map.GetItemLabelRect(kRightItem).IsRectEmpty(); }));
    CRect label = map.GetItemLabelRect(kRightItem);
    label.OffsetRect(map.GetRect().left, map.GetRect().top);
    ClickAt(label);
    ASSERT_TRUE(
        RunUntil([&] { return window->GetButtonPage()->SelectedButton() == kRightButton; }));
    ClickAt(buttons.GetControl(ButtonPageIds::kOpenKeyPanel)->GetRect());
    ASSERT_TRUE(
        RunUntil([&] { return buttons.GetControl(ButtonPageIds::kKeyPanel)->IsVisible() != 0; }));
    ClickAt(buttons.GetControl(ButtonPageIds::kKeyField)->GetRect());
    ASSERT_TRUE(
        RunUntil([&] { return window->GetKeyCapture().Target() == KeyCapture::kKeyPanelTarget; }));
    Key(XK_x);
    auto& keyField = *static_cast<MEdit*>(buttons.GetControl(ButtonPageIds::kKeyField));
    ASSERT_TRUE(RunUntil([&] { return keyField.GetTitle() == CString(L"X"); }))
        << WideToUtf8(keyField.GetTitle().GetString());
    // The macro keeps the key its own field took.
    EXPECT_EQ(Steps(macro), (StepList{{2, 'B'}, {3, 'B'}}));

    // X goes to the right button alone.
    const std::vector<uint8_t> sent = NextReportAfter(
        "52 52", [&] { ClickAt(buttons.GetControl(ButtonPageIds::kApplyKey)->GetRect()); });
    // Button 2; kind 2 with no modifier and the usage of X (0x1B).
    ASSERT_GE(sent.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.begin() + 8),
              (std::vector<uint8_t>{0x52, 0x52, 2, 0, 2, 0, 0x1B, 0}));
    EXPECT_EQ(Steps(macro), (StepList{{2, 'B'}, {3, 'B'}}));
}

TEST_F(MacroPageGtkTest, ARenameTypesAfterTheNameInAnEditorOverItsText) {
    StartOnTab(kMacroTab);
    MacroPage& page = *window->GetMacroPage();
    ClickMacroControl(MacroPageIds::kNew);
    ASSERT_TRUE(RunUntil([&] { return page.SelectedMacro() != 0; }));
    const int macro = page.SelectedMacro();
    ASSERT_TRUE(RunUntil([&] { return !Macros().GetItemRect(0).IsRectEmpty(); }));
    const CRect row = Macros().GetItemRect(0);

    // A double click on the name, then x and Enter.
    POINT pt{row.left + 40, (row.top + row.bottom) / 2};
    window->ClientToScreen(pt);
    XTestFakeMotionEvent(display, -1, pt.x, pt.y, CurrentTime);
    RunUntil([] { return false; }, 150);
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        RunUntil([] { return false; }, 60);
    }
    ASSERT_TRUE(RunUntil([&] { return Macros().GetEditRow() == 0; }));
    // The editor lies over the name's text, clear of the "more" button.
    const CRect edit = Macros().GetEditWindow()->GetNativeEdit()->GetRect();
    EXPECT_EQ(edit.left, row.left + 15);
    EXPECT_EQ(edit.right, row.right - 50);
    Key(XK_x);
    Key(XK_Return);
    MacroInfo info;
    ASSERT_TRUE(RunUntil([&] {
        return DeviceDataDB::Instance().GetMacro(macro, info) && info.name != L"Custom 1";
    }));
    EXPECT_EQ(info.name, L"Custom 1x");
    EXPECT_EQ(Macros().GetItemText(0), CString(L"Custom 1x"));
}

TEST_F(MacroPageGtkTest, AFieldOpensWithTheCaretAfterItsText) {
    StartOnTab(kMacroTab);
    MacroPage& page = *window->GetMacroPage();
    ClickMacroControl(MacroPageIds::kNew);
    ASSERT_TRUE(RunUntil([&] { return page.SelectedMacro() != 0; }));
    const int macro = page.SelectedMacro();
    // A new macro plays a set number of times: once, in a field that is open to typing.
    auto& repeat = static_cast<MEdit&>(Macro(MacroPageIds::kRepeatField));
    ASSERT_TRUE(
        RunUntil([&] { return repeat.IsEnabled() && repeat.GetTitleEx() == CString(L"1"); }));
    ClickMacroControl(MacroPageIds::kRepeatField);
    ASSERT_TRUE(RunUntil([&] { return repeat.IsFocused(); }));
    Key(XK_2);
    Key(XK_Return);
    MacroInfo info;
    ASSERT_TRUE(RunUntil(
        [&] { return DeviceDataDB::Instance().GetMacro(macro, info) && info.play_times != 1; }));
    EXPECT_EQ(info.play_times, 12) << "the typed 2 went after the 1, not over it";
}

}  // namespace
