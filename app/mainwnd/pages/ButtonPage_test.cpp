// The button page on the headless platform, over a store of its own and the buttons of the
// shipped Veyra description: what each choice stores and queues, the key and fire panels with
// keys fed through the key capture, the left-button guard, and the worker's refresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/buttonfunctions/ButtonFunctions.h"
#include "app/buttonfunctions/KeyCodes.h"
#include "app/device/DeviceSessionView.h"
#include "app/devicedesc/DeviceDescription.h"
#include "app/dialogs/DialogMessages.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/MainWindowTestSupport.h"
#include "app/mainwnd/pages/ButtonPage.h"
#include "app/mainwnd/pages/ButtonPageIds.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/button/MButton2.h"
#include "quorl/controls/combo/MComboBox2.h"
#include "quorl/controls/edit/MEdit.h"
#include "quorl/core/Utf8.h"
#include "quorl/device/MouseCtrl.h"
#include "quorl/device/MouseKeyCtrl.h"
#include "quorl/paint/FocusTraversal.h"
#include "quorl/platform/Messages.h"

using namespace Quorl;
using namespace ButtonPageIds;

namespace {

// Items of the Veyra list: the right button is the second, the left the first.
constexpr int kLeftItem = 0, kRightItem = 1;
constexpr int kRightButton = 2;
constexpr UINT kClicked = 2, kEditEnd = 29, kEditBegin = 30;

std::vector<DeviceButton> VeyraButtons() {
    DeviceDescription description;
    const char* source = std::getenv("TALVANE_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    const std::filesystem::path file = std::filesystem::path(source) / "data/device/Veyra.xml";
    EXPECT_TRUE(LoadDeviceDescription(Utf8ToWide(file.string()), description).buttonsFound);
    return description.buttons;
}

std::wstring Text(int id) {
    return GetLangText(L"LAN", id);
}

// A page of its own in a spare container: its questions answered and its tasks recorded here.
class ButtonPageTest : public HeadlessMainWindowTest {
protected:
    void SetUp() override {
        HeadlessMainWindowTest::SetUp();
        DeviceDataDB& store = DeviceDataDB::Instance();
        profile = store.GetActiveProfile();
        ASSERT_GT(profile, 0);
        page = std::make_unique<ButtonPage>(
            PageServices{store, [this] { return profile; },
                         [this](const std::vector<PageTask>& tasks) {
                             queued.insert(queued.end(), tasks.begin(), tasks.end());
                         },
                         [this](int title, int message) {
                             questions.push_back({title, message});
                             return answer;
                         }},
            capture, [this](int title, int message) {
                notices.push_back({title, message});
            });
        page->Build(Container());
        page->SetButtons(VeyraButtons());
        page->Layout(window.GetClientRect(), 1.0f);
    }
    void TearDown() override {
        page.reset();
        HeadlessMainWindowTest::TearDown();
    }

    MControl& Container() { return *window.GetControl(MainWindow::kLightingPageId); }
    template <typename T>
    T& Control(UINT id) {
        return *static_cast<T*>(Container().GetControl(id));
    }
    void Notify(UINT id, UINT code, UINT wParam = 0) { page->OnNotify(id, code, wParam, 0); }
    void Pick(int item) { Notify(kButtonList, kClicked, static_cast<UINT>(item)); }
    void Choose(UINT combo, int row) {
        Control<MComboBox2>(combo).SetCurSel(row);
        Notify(combo, kClicked, static_cast<UINT>(row));
    }
    // Keys as the window hands them over: down (true) or up, by virtual-key code.
    void Keys(const std::vector<std::pair<int, bool>>& keys) {
        for (const auto& [vk, down] : keys) {
            EXPECT_TRUE(capture.TakeMessage(down ? WM_KEYDOWN : WM_KEYUP, vk, 0));
        }
    }
    void Press(int vk) { Keys({{vk, true}, {vk, false}}); }
    std::optional<ButtonAssignment> Stored(int button) {
        ButtonAssignment record;
        if (!DeviceDataDB::Instance().GetButtonAssignment(profile, button, record)) {
            return std::nullopt;
        }
        return record;
    }
    std::wstring Description(int button) {
        auto& list = Control<MouseKeyCtrl>(kButtonList);
        for (int i = 0; i < list.GetItemCount(); ++i) {
            if (list.GetItemKeyValue(i) == button) {
                return list.GetItemKeyDesc(i).GetString();
            }
        }
        return L"?";
    }
    std::vector<int> QueuedCodes() {
        std::vector<int> codes;
        for (const PageTask& t : queued) {
            codes.push_back(t.code);
        }
        return codes;
    }
    void SetLock(bool locked) {
        DeviceDataDB::Instance().SetConfigValue(profile, L"leftbtn_lock", locked ? L"1" : L"0");
    }

    int profile = 0;
    KeyCapture capture;
    std::unique_ptr<ButtonPage> page;
    std::vector<PageTask> queued;
    std::vector<std::pair<int, int>> questions, notices;
    bool answer = true;
};

TEST_F(ButtonPageTest, PickingAButtonOnEitherWidgetSelectsItOnBoth) {
    EXPECT_EQ(page->SelectedButton(), 0);
    Notify(kButtonMap, kClicked, kRightItem);
    EXPECT_EQ(page->SelectedButton(), kRightButton);
    EXPECT_EQ(Control<MouseKeyCtrl>(kButtonList).GetSelectItem(), kRightItem);
    EXPECT_EQ(Control<MControlFont>(kButtonName).GetTitle(), CString(Text(181).c_str()));
    Pick(2);  // the wheel button, index 1
    EXPECT_EQ(page->SelectedButton(), 1);
    EXPECT_EQ(Control<MouseCtrl>(kButtonMap).GetSelectItem(), 2);
    // Its default shows: the mouse functions' middle click.
    EXPECT_TRUE(Control<MComboBox2>(kMouseCombo).GetCheck());
    EXPECT_EQ(Control<MComboBox2>(kMouseCombo).GetCurData(), 2);
}

TEST_F(ButtonPageTest, TheListAndTheMapLieWhereTheModelsCoordinatesExpectThem) {
    struct Case {
        CRect client;
        float scale;
        CRect list, map;
    };
    // Eight rows of 6 + 27s; the map from the client's right edge and middle.
    const Case cases[] = {
        {CRect(0, 0, 1221, 780), 1.0f, CRect(115, 161, 335, 425), CRect(641, 130, 1241, 490)},
        {CRect(0, 0, 1920, 1050), 1.35f, CRect(120, 190, 417, 526), CRect(1137, 174, 1947, 660)},
    };
    for (const Case& c : cases) {
        page->Layout(c.client, c.scale);
        EXPECT_EQ(Control<MouseKeyCtrl>(kButtonList).GetRect(), c.list);
        EXPECT_EQ(Control<MouseCtrl>(kButtonMap).GetRect(), c.map);
    }
}

// Tab reads the page by its columns: the button list before the chosen button's reset, the
// functions, then the panel under the map, whatever the window's size.
TEST_F(ButtonPageTest, TabReadsTheListThenTheFunctionsThenThePanel) {
    Container().SetVisible(TRUE);
    Pick(kRightItem);
    Notify(kOpenKeyPanel, kClicked);  // its rows line up with the functions' last ones
    MControl* own = &Container();
    for (float scale : {1.0f, 0.6f}) {
        SCOPED_TRACE(scale);
        page->Layout(window.GetClientRect(), scale);
        std::recursive_mutex lock;
        std::vector<UINT> order;
        for (MControl* c : FocusTraversal::Order(lock, {own})) {
            order.push_back(c->GetControlID());
        }
        const std::vector<UINT> expected = {
            kHelp,         kResetAll,      kButtonList,  kResetButton,     kMouseCombo,
            kMediaCombo,   kMacroCombo,    kSystemCombo, kThreeGroupCombo, kFiveGroupCombo,
            kOpenKeyPanel, kOpenFirePanel, kDisable,     kKeyField,        kCtrl,
            kWin,          kAlt,           kShift,       kApplyKey};
        EXPECT_EQ(order, expected);
    }
}

TEST_F(ButtonPageTest, EachKindsChoiceStoresItsRecordAndQueuesTheButton) {
    Pick(kRightItem);
    // A macro made on the macro page: offered at once, the selection kept.
    const int macro = DeviceDataDB::Instance().AddMacro(L"Custom 1");
    ASSERT_GT(macro, 0);
    page->RefreshMacros();
    EXPECT_EQ(page->SelectedButton(), kRightButton);
    struct Case {
        UINT control;
        int row;  // -1: the control is a button
        int32_t kind, value;
        std::wstring text;
    };
    const Case cases[] = {
        {kMouseCombo, 3, kMouseFunction, 5, Text(109)},
        {kMediaCombo, 2, kMediaFunction, 8, Text(119)},
        {kSystemCombo, 8, kSystemFunction, 9, Text(31)},
        {kThreeGroupCombo, 0, kThreeGroupFunction, 3, Text(141)},
        {kFiveGroupCombo, 2, kFiveGroupFunction, 3, Text(153)},
        {kMacroCombo, 0, kMacroFunction, macro, L"Custom 1"},
        {kDisable, -1, kButton85Function, 1, Text(139)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        queued.clear();
        if (c.row >= 0) {
            Choose(c.control, c.row);
        } else {
            Notify(c.control, kClicked);
        }
        const auto record = Stored(kRightButton);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->macro_type, c.kind);
        EXPECT_EQ(record->macro_value, c.value);
        EXPECT_EQ(record->macro_desc, c.text);
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued[0].code, kTaskSendButton);
        EXPECT_EQ(queued[0].button, kRightButton);
        EXPECT_EQ(Description(kRightButton), c.text);
        // The page shows what is stored: the kind's control checked with the value.
        if (c.row >= 0) {
            EXPECT_TRUE(Control<MComboBox2>(c.control).GetCheck());
            EXPECT_EQ(Control<MComboBox2>(c.control).GetCurData(), c.value);
        } else {
            EXPECT_TRUE(Control<MButton2>(c.control).GetCheck());
        }
    }
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(notices.empty());
}

TEST_F(ButtonPageTest, TheKeyPanelStoresTheCapturedKeyWithTheToggledModifiers) {
    struct Case {
        const char* what;
        std::vector<UINT> toggles;
        std::vector<std::pair<int, bool>> keys;
        std::optional<ButtonFunctionBytes> bytes;  // none: refused
        std::wstring text;
        int notice = 0;  // the refusal's message text
    };
    const Case cases[] = {
        // Held Ctrl is not the key: the toggle gives it.
        {"ctrl+c",
         {kCtrl},
         {{17, true}, {67, true}, {67, false}, {17, false}},
         ButtonFunctionBytes{2, 1, 6, 0, 0, 0, 0},
         L"Ctrl + C"},
        {"ctrl+shift+a",
         {kCtrl, kShift},
         {{65, true}, {65, false}},
         ButtonFunctionBytes{2, 3, 4, 0, 0, 0, 0},
         L"Shift+ Ctrl + A"},
        {"alt alone", {kAlt}, {}, ButtonFunctionBytes{2, 4, 0, 0, 0, 0, 0}, L"Alt"},
        {"win+f5", {kWin}, {{116, true}}, ButtonFunctionBytes{2, 8, 0x3E, 0, 0, 0, 0}, L"Win + F5"},
        {"tab", {}, {{9, true}, {9, false}}, ButtonFunctionBytes{2, 0, 0x2B, 0, 0, 0, 0}, L"Tab"},
        // Named as the field showed them, not by the key table's "Num" and "Menu": Num Lock is
        // usage 0x53, Application (the menu key) usage 0x65.
        {"num lock",
         {},
         {{144, true}, {144, false}},
         ButtonFunctionBytes{2, 0, 0x53, 0, 0, 0, 0},
         L"Num Lock"},
        {"ctrl+num lock",
         {kCtrl},
         {{144, true}, {144, false}},
         ButtonFunctionBytes{2, 1, 0x53, 0, 0, 0, 0},
         L"Ctrl + Num Lock"},
        {"application",
         {},
         {{93, true}, {93, false}},
         ButtonFunctionBytes{2, 0, 0x65, 0, 0, 0, 0},
         L"Application"},
        {"the later key wins",
         {},
         {{65, true}, {66, true}},
         ButtonFunctionBytes{2, 0, 5, 0, 0, 0, 0},
         L"B"},
        // Refused, and said so in the panel's title (160) with the reason.
        {"shift only, no toggle", {}, {{16, true}, {16, false}}, std::nullopt, L"", 617},
        {"a key without a usage", {}, {{166, true}, {166, false}}, std::nullopt, L"", 616},
        {"a key without a usage with Ctrl", {kCtrl}, {{166, true}}, std::nullopt, L"", 616},
    };
    Pick(kRightItem);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Notify(kResetButton, kClicked);  // from the button's default each time
        queued.clear();
        notices.clear();
        Notify(kOpenKeyPanel, kClicked);
        EXPECT_TRUE(Control<MControl>(kKeyPanel).IsVisible());
        EXPECT_FALSE(Control<MComboBox2>(kMouseCombo).GetCheck()) << "one function checked";
        EXPECT_FALSE(Control<MControl>(kFirePanel).IsVisible());
        Control<MEdit>(kKeyField).SetControlFocus(TRUE);  // the field's 30
        Notify(kKeyField, kEditBegin);
        EXPECT_EQ(capture.Target(), KeyCapture::kKeyPanelTarget);
        for (UINT t : c.toggles) {
            Control<MButton3>(t).SetCheck(TRUE);
        }
        Keys(c.keys);
        Notify(kKeyField, kEditEnd);
        EXPECT_FALSE(capture.Active());
        Notify(kApplyKey, kClicked);
        const auto record = Stored(kRightButton);
        if (!c.bytes) {
            EXPECT_FALSE(record) << "nothing stored";
            EXPECT_TRUE(queued.empty()) << "nothing queued";
            EXPECT_TRUE(Control<MControl>(kKeyPanel).IsVisible()) << "the panel stays";
            EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{160, c.notice}}));
            continue;
        }
        ASSERT_TRUE(record);
        EXPECT_EQ(record->macro_type, kKeyFunction);
        EXPECT_EQ(EncodeButtonFunction(*record), *c.bytes);
        EXPECT_EQ(record->macro_desc, c.text);
        EXPECT_EQ(Description(kRightButton), c.text);
        EXPECT_EQ(QueuedCodes(), std::vector<int>{kTaskSendButton});
        // Shown again from the store: the panel open with the key and the toggles.
        EXPECT_TRUE(Control<MButton2>(kOpenKeyPanel).GetCheck());
        EXPECT_TRUE(Control<MControl>(kKeyPanel).IsVisible());
        // The field names the key as the description does.
        const size_t joint = c.text.rfind(L" + ");
        const std::wstring keyPart = (*c.bytes)[2] == 0            ? L""
                                     : joint == std::wstring::npos ? c.text
                                                                   : c.text.substr(joint + 3);
        EXPECT_EQ(std::wstring(Control<MEdit>(kKeyField).GetTitle().GetString()), keyPart);
        EXPECT_EQ(Control<MButton3>(kCtrl).GetCheck() != 0, ((*c.bytes)[1] & 1) != 0);
    }
}

// Every key is capturable, Tab too; once a combination is taken and released the field lets
// the keyboard go (the next Tab is the window's), and Enter on the field captures again.
TEST_F(ButtonPageTest, ACaptureEndsAfterOneCombinationAndEnterStartsTheNext) {
    Pick(kRightItem);
    Notify(kOpenKeyPanel, kClicked);
    auto& field = Control<MEdit>(kKeyField);
    field.SetControlFocus(TRUE);
    Notify(kKeyField, kEditBegin);
    Keys({{17, true}, {9, true}, {9, false}});  // Ctrl, Tab
    EXPECT_TRUE(capture.Active()) << "Ctrl still held: the combination goes on";
    Keys({{17, false}});
    EXPECT_FALSE(capture.Active());
    EXPECT_EQ(page->CapturedKey(), 9);
    EXPECT_FALSE(capture.TakeMessage(WM_KEYDOWN, 9, 0)) << "the next Tab moves on";
    EXPECT_TRUE(field.OnKeyDown(13, 1, 0));  // Enter is the field's: it asks for a capture
    EXPECT_FALSE(field.OnKeyDown('A', 1, 0)) << "other keys are not the idle field's";
    Notify(kKeyField, kEditBegin);  // the request, as the window hands it to the page
    EXPECT_EQ(capture.Target(), KeyCapture::kKeyPanelTarget);
    Press('A');
    EXPECT_EQ(page->CapturedKey(), 'A');
    EXPECT_FALSE(capture.Active());
}

TEST_F(ButtonPageTest, TheFirePanelClampsItsFieldsAndStoresTheFireKey) {
    Pick(kRightItem);
    Notify(kOpenFirePanel, kClicked);
    ASSERT_TRUE(Control<MControl>(kFirePanel).IsVisible());
    EXPECT_FALSE(Control<MControl>(kKeyPanel).IsVisible());
    struct Clamp {
        UINT field;
        const wchar_t* typed;
        const wchar_t* shown;
    };
    const Clamp clamps[] = {{kCount, L"0", L"1"},      {kCount, L"5000", L"4000"},
                            {kCount, L"", L"1"},       {kCount, L"4000", L"4000"},
                            {kInterval, L"5", L"10"},  {kInterval, L"300", L"255"},
                            {kInterval, L"30", L"30"}, {kCount, L"5", L"5"}};
    for (const Clamp& c : clamps) {
        SCOPED_TRACE(WideToUtf8(c.typed));
        Control<MEdit>(c.field).SetTitle(c.typed);
        Notify(c.field, kEditEnd);
        EXPECT_EQ(std::wstring(Control<MEdit>(c.field).GetTitle().GetString()), c.shown);
    }
    // The right mouse button, every 30 ms, five times.
    Control<MComboBox>(kFireButton).SetCurSel(1);
    Notify(kApplyFire, kClicked);
    auto record = Stored(kRightButton);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->macro_value, 1026);
    EXPECT_EQ(EncodeButtonFunction(*record), (ButtonFunctionBytes{7, 1, 2, 0x1E, 0, 5, 0}));
    EXPECT_EQ(Description(kRightButton), Text(161));
    EXPECT_EQ(QueuedCodes(), std::vector<int>{kTaskSendButton});

    // From the keyboard: switching the source empties the key field, which then captures.
    struct KeyCase {
        int vk;
        std::optional<int> usage;  // none: refused
    };
    // No key pressed (0), or one without a usage: refused, and said so (texts 618, 616).
    for (const KeyCase& k :
         {KeyCase{65, 4}, KeyCase{17, 224}, KeyCase{166, std::nullopt}, KeyCase{0, std::nullopt}}) {
        SCOPED_TRACE(k.vk);
        queued.clear();
        notices.clear();
        Control<MComboBox>(kFireSource).SetCurSel(1);
        Notify(kFireSource, kClicked, 1);
        EXPECT_TRUE(Control<MControl>(kFireKeyField).IsVisible());
        EXPECT_FALSE(Control<MControl>(kFireButton).IsVisible());
        EXPECT_TRUE(Control<MEdit>(kFireKeyField).GetTitle().IsEmpty());
        Notify(kFireKeyField, kEditBegin);
        if (k.vk != 0) {
            Press(k.vk);
        }
        Notify(kFireKeyField, kEditEnd);
        const auto before = Stored(kRightButton);
        Notify(kApplyFire, kClicked);
        record = Stored(kRightButton);
        ASSERT_TRUE(record);
        if (!k.usage) {
            EXPECT_EQ(record->macro_value, before->macro_value) << "the last fire key stays";
            EXPECT_TRUE(queued.empty());
            EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{161, k.vk == 0 ? 618 : 616}}));
            continue;
        }
        EXPECT_EQ(record->macro_value / 1024, 2);
        EXPECT_EQ(EncodeButtonFunction(*record)[2], *k.usage);
        EXPECT_EQ(EncodeButtonFunction(*record)[3], 30);
        EXPECT_EQ(QueuedCodes(), std::vector<int>{kTaskSendButton});
        // Shown again from the store with the key's name.
        EXPECT_EQ(std::wstring(Control<MEdit>(kFireKeyField).GetTitle().GetString()),
                  KeyName(*k.usage));
    }
}

TEST_F(ButtonPageTest, TheLeftButtonIsGuarded) {
    Pick(kLeftItem);
    struct Case {
        const char* what;
        bool locked, answer;
        bool stored;
        size_t questions, notices;
    };
    const Case cases[] = {{"locked", true, true, false, 0, 1},
                          {"unlocked, cancelled", false, false, false, 1, 0},
                          {"unlocked, confirmed", false, true, true, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLock(c.locked);
        answer = c.answer;
        questions.clear();
        notices.clear();
        queued.clear();
        // Each assigning control: the combos, Disable, and both panels' buttons.
        Choose(kMouseCombo, 1);
        Choose(kMediaCombo, 2);
        Notify(kDisable, kClicked);
        Notify(kOpenKeyPanel, kClicked);
        EXPECT_EQ(Control<MControl>(kKeyPanel).IsVisible() != 0, c.answer && !c.locked);
        EXPECT_EQ(questions.size(), 4 * c.questions);
        EXPECT_EQ(notices.size(), 4 * c.notices);
        for (const auto& n : notices) {
            EXPECT_EQ(n, std::make_pair(177, 175));
        }
        for (const auto& q : questions) {
            EXPECT_EQ(q, std::make_pair(177, 176));
        }
        const auto record = Stored(0);
        EXPECT_EQ(record.has_value(), c.stored);
        EXPECT_EQ(queued.empty(), !c.stored);
        if (!c.stored) {
            // The combo the person changed shows the stored function again.
            EXPECT_TRUE(Control<MComboBox2>(kMouseCombo).GetCheck());
            EXPECT_EQ(Control<MComboBox2>(kMouseCombo).GetCurData(), 1);
            EXPECT_EQ(Control<MComboBox2>(kMediaCombo).GetCurSel(), 3);
            EXPECT_FALSE(Control<MButton2>(kDisable).GetCheck());
        }
    }
}

TEST_F(ButtonPageTest, ResetsAskFirstAndBringBackTheDefaults) {
    Pick(kRightItem);
    Choose(kMouseCombo, 3);
    Pick(3);  // the back button, index 3
    Choose(kMediaCombo, 0);
    ASSERT_TRUE(Stored(3));
    answer = false;
    queued.clear();
    Notify(kResetButton, kClicked);
    Notify(kResetAll, kClicked);
    EXPECT_TRUE(Stored(3));
    EXPECT_TRUE(queued.empty());
    EXPECT_EQ(questions, (std::vector<std::pair<int, int>>{{171, 170}, {171, 170}}));

    answer = true;
    Notify(kResetButton, kClicked);
    EXPECT_FALSE(Stored(3));
    EXPECT_TRUE(Stored(kRightButton));
    EXPECT_EQ(Description(3), Text(109));
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].code, kTaskResetButton);
    EXPECT_EQ(queued[0].button, 3);

    queued.clear();
    Notify(kResetAll, kClicked);
    EXPECT_FALSE(Stored(kRightButton));
    EXPECT_EQ(Description(kRightButton), Text(107));
    EXPECT_EQ(page->SelectedButton(), 0);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].code, kTaskRestoreButtons);
    EXPECT_EQ(queued[0].resetMask, 1);
}

TEST_F(ButtonPageTest, ACaptureFieldLeftWhileAKeyIsHeldLeavesNoKeyHeld) {
    Pick(kRightItem);
    Notify(kOpenFirePanel, kClicked);
    Control<MComboBox>(kFireSource).SetCurSel(1);
    Notify(kFireSource, kClicked, 1);
    Notify(kFireKeyField, kEditBegin);
    Keys({{16, true}});
    EXPECT_EQ(page->CapturedKey(), 160);
    EXPECT_TRUE(capture.IsHeld(160));
    Notify(kFireKeyField, kEditEnd);  // left with Shift still down
    EXPECT_FALSE(capture.IsHeld(160));
    EXPECT_FALSE(capture.TakeMessage(WM_KEYUP, 16, 0)) << "no longer captured";
    Notify(kFireKeyField, kEditBegin);
    Keys({{65, true}});
    EXPECT_EQ(page->CapturedKey(), 65);
    Keys({{16, true}});  // a new press, not a repeat
    EXPECT_EQ(page->CapturedKey(), 160);
    Keys({{16, true}});  // now a repeat
    EXPECT_EQ(std::wstring(Control<MEdit>(kFireKeyField).GetTitle().GetString()), L"Shift");
    // Hiding the panel ends the capture as leaving the field does.
    Control<MEdit>(kFireKeyField).SetControlFocus(TRUE);
    Pick(kRightItem);
    EXPECT_FALSE(Control<MControl>(kFirePanel).IsVisible());
}

// The window's own page: keys reach the capture before any control, and the worker's refresh
// reaches the page only on the UI thread.
TEST_F(HeadlessMainWindowTest, TheWindowsButtonPageCapturesKeysAndFollowsTheWorker) {
    ButtonPage& own = *window.GetButtonPage();
    own.SetButtons(VeyraButtons());
    MControl& container = *window.GetControl(MainWindow::kButtonsPageId);
    window.OnMessage(kButtonList, kClicked, kRightItem, 0);
    window.OnMessage(kOpenKeyPanel, kClicked, 0, 0);
    auto& field = *static_cast<MEdit*>(container.GetControl(kKeyField));
    field.SetControlFocus(TRUE);
    EXPECT_EQ(window.GetKeyCapture().Target(), KeyCapture::kKeyPanelTarget);
    EXPECT_EQ(window.OnWindowMessage(WM_KEYDOWN, 9, 0), 0);  // Tab
    EXPECT_EQ(std::wstring(field.GetTitle().GetString()), L"Tab");
    // Keys held when the window loses the keyboard are released elsewhere.
    window.OnWindowMessage(WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(window.GetKeyCapture().IsHeld('A'));
    window.OnWindowMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(window.GetKeyCapture().IsHeld('A'));
    field.SetControlFocus(FALSE);
    EXPECT_FALSE(window.GetKeyCapture().Active());

    DeviceDataDB& store = DeviceDataDB::Instance();
    ButtonAssignment record;
    record.profile = window.CurrentProfile();
    record.key_code = kRightButton;
    record.macro_type = kMediaFunction;
    record.macro_value = 8;
    record.macro_desc = L"old text";
    ASSERT_GT(store.SaveButtonAssignment(record), 0);
    DeviceSessionView& view = window;
    view.RefreshButtonPage();
    auto& list = *static_cast<MouseKeyCtrl*>(container.GetControl(kButtonList));
    EXPECT_EQ(std::wstring(list.GetItemKeyDesc(kRightItem).GetString()), Text(107));
    window.RunUiCalls();
    EXPECT_EQ(std::wstring(list.GetItemKeyDesc(kRightItem).GetString()), Text(119));
    EXPECT_EQ(own.SelectedButton(), 0);

    // Another profile shows its own functions; another language its own texts.
    window.OnWindowMessage(kMsgProfileChoice, kProfileSwitch, 2);
    ASSERT_EQ(window.CurrentProfile(), 2);
    EXPECT_EQ(std::wstring(list.GetItemKeyDesc(kRightItem).GetString()), Text(107));
    SetCurrentLanguageId(kLanguageRussian);
    window.ApplyLanguageTexts();
    EXPECT_EQ(std::wstring(list.GetItemKeyName(kRightItem).GetString()), Text(181));
    EXPECT_EQ(std::wstring(list.GetItemKeyDesc(kRightItem).GetString()), Text(107));
    EXPECT_NE(Text(107), L"Right click");
    auto& mouse = *static_cast<MComboBox2*>(container.GetControl(kMouseCombo));
    EXPECT_EQ(std::wstring(mouse.GetItemText(0).GetString()), Text(106));
}

}  // namespace
