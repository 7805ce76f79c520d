// The macro page on the headless platform, over a store of its own: the naming rules of new,
// copy and rename, a press deleted with its release, the step editor's limits, a bound macro's
// delete, recording through the window's input, and macro files through the headless file
// answer.
#include "app/mainwnd/pages/MacroPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/buttonfunctions/ButtonFunctionTables.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/lang/TextFormat.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/MainWindowTestSupport.h"
#include "app/mainwnd/pages/MacroPageIds.h"
#include "app/operations/ButtonSettings.h"
#include "app/operations/MacroEdits.h"
#include "app/operations/MacroRecords.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/button/CRadioButton.h"
#include "quorl/controls/edit/MEdit.h"
#include "quorl/controls/text/MText.h"
#include "quorl/core/Utf8.h"
#include "quorl/device/CRecordList.h"
#include "quorl/device/MacroList.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/platform/HeadlessPlatform.h"
#include "quorl/platform/Messages.h"
#include "quorl/platform/VirtualKeys.h"

using namespace Quorl;
using namespace MainWindow;
using namespace MacroPageIds;

namespace {

// The names the macro list shows, top to bottom.
std::vector<std::wstring> RowNames(Quorl::MacroList& list) {
    std::vector<std::wstring> names;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        names.push_back(list.GetItemText(row).GetString());
    }
    return names;
}

class MacroPageTest : public HeadlessMainWindowTest {
protected:
    // The page on its own in a spare container, so what it queues and says can be seen.
    void SetUp() override {
        HeadlessMainWindowTest::SetUp();
        page_.Build(Own());
    }
    MControl& Own() { return *window.GetControl(kLightingPageId); }
    DeviceDataDB& Store() { return DeviceDataDB::Instance(); }
    Quorl::MacroList& Macros() {
        return *static_cast<Quorl::MacroList*>(Own().GetControl(kMacros));
    }
    CRecordList& Items() { return *static_cast<CRecordList*>(Own().GetControl(kItems)); }
    void Click(UINT id) { page_.OnNotify(id, 2, 0, 0); }
    void Menu(UINT message, int item) { page_.OnNotify(message, 0, 0, item); }
    void SelectMacro(int row) {
        Macros().SetCurSel(row);
        page_.OnNotify(kMacros, 2, 0, 0);
    }
    void SelectItem(int index) {
        Items().SetCurSel(index);
        page_.OnNotify(kItems, 2, 0, 0);
    }
    std::vector<std::wstring> Names() { return RowNames(Macros()); }
    std::wstring StoredName(int macroId) {
        MacroInfo macro;
        Store().GetMacro(macroId, macro);
        return macro.name;
    }
    std::vector<int> StoredTypes(int macroId) {
        MacroValues macro;
        ReadMacro(Store(), macroId, macro);
        std::vector<int> types;
        for (const auto& e : macro.items) {
            types.push_back(e->type);
        }
        return types;
    }
    void Rename(int row, const wchar_t* typed) {
        Macros().ModifyItemString(row, typed);
        page_.OnNotify(kMacros, 29, 0, row);
    }
    void Input(UINT msg, WPARAM code) {
        now_ += 40;
        page_.ObserveInput(msg, code, 0);
    }
    std::vector<std::pair<int, std::wstring>> TakeTold() { return std::exchange(told_, {}); }

    std::vector<PageTask> queued_;
    std::vector<std::pair<int, std::wstring>> told_;
    int64_t now_ = 5000;
    int changes_ = 0;
    KeyCapture capture_;
    MacroPage page_{
        {DeviceDataDB::Instance(), [] { return 1; },
         [this](const std::vector<PageTask>& tasks) {
             queued_.insert(queued_.end(), tasks.begin(), tasks.end());
         },
         [](int, int) { return true; }},
        capture_,
        {[] { return HWND(); },
         [this](int title, const std::wstring& message) { told_.emplace_back(title, message); },
         [this] { return now_; }, [this] { ++changes_; }}};
};

TEST_F(MacroPageTest, NewCopyAndRenameFollowTheNamingRules) {
    Click(kNew);
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Custom 1"});
    // With two macros the next is number 3, which is taken: it becomes 4.
    Store().AddMacro(L"Custom 3");
    page_.Fill();
    Click(kNew);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Custom 1", L"Custom 3", L"Custom 4"}));

    // "M" copied twice, steps and modes with it.
    const int m = Store().AddMacro(L"M");
    ASSERT_TRUE(SetMacroModes(Store(), m, 0, 7, 2, 300).ok);
    MacroEvent delay;
    delay.type = 1;
    delay.value = 20;
    delay.desc = L" -   20 ms";
    ASSERT_TRUE(SetMacroItems(Store(), m, {delay}).ok);
    page_.Fill();
    const int mRow = Macros().FindItemData(m);
    for (const wchar_t* expected : {L"M Copy", L"M Copy 2"}) {
        SelectMacro(mRow);
        Menu(kMsgMacroMenu, kMenuCopy);
        const int copy = page_.SelectedMacro();
        EXPECT_NE(copy, m);
        EXPECT_EQ(StoredName(copy), expected);
        MacroValues values;
        ASSERT_TRUE(ReadMacro(Store(), copy, values));
        EXPECT_EQ(values.info.play_times, 7);
        EXPECT_EQ(values.info.delay_time, 300);
        EXPECT_EQ(StoredTypes(copy), std::vector<int>{1});
    }

    // Renames: empty and taken names show the stored one again; a taken one says so.
    ASSERT_TRUE(SetButtonFunction(Store(), 1, 3, MacroFunction(m), [](int) { return L""; }).ok);
    struct Case {
        const wchar_t* typed;
        const wchar_t* stored;
        int told;
    };
    const Case cases[] = {{L"", L"M", 0}, {L"Custom 1", L"M", 576}, {L"Fresh", L"Fresh", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.typed));
        Rename(mRow, c.typed);
        EXPECT_EQ(StoredName(m), c.stored);
        EXPECT_EQ(Macros().GetItemText(mRow).GetString(), std::wstring(c.stored));
        const auto told = TakeTold();
        EXPECT_EQ(told.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(told[0].first, c.told);
        }
    }
    // The bound button's text follows the new name.
    ButtonAssignment bound;
    ASSERT_TRUE(Store().GetButtonAssignment(1, 3, bound));
    EXPECT_EQ(bound.macro_desc, L"Fresh");
    EXPECT_TRUE(queued_.empty());

    // In Russian the default names show its words; the store keeps its own.
    SetCurrentLanguageId(kLanguageRussian);
    page_.ApplyTexts();
    EXPECT_EQ(Names()[0], L"Пользовательский 1");
    EXPECT_EQ(StoredName(static_cast<int>(Macros().GetItemData(0))), L"Custom 1");
    SetCurrentLanguageId(kLanguageEnglish);
}

TEST_F(MacroPageTest, StepsAreInsertedMovedEditedAndDeletedWithTheirPartner) {
    Click(kNew);
    const int macro = page_.SelectedMacro();
    Menu(kMsgMacroInsertMenu, kInsertKeyPair);  // 0 ↓A, 1 ↑A
    SelectItem(0);
    Menu(kMsgMacroInsertMenu, kInsertDelay);  // after the selected: ↓A, delay, ↑A
    SelectItem(2);
    Menu(kMsgMacroInsertMenu, kInsertMousePair);  // ↓A, delay, ↑A, ↓LB, ↑LB
    EXPECT_EQ(StoredTypes(macro), (std::vector<int>{2, 1, 3, 4, 5}));
    // Each pair has a stamp of its own.
    EXPECT_NE(Items().GetRecrodTimeStamp(0), Items().GetRecrodTimeStamp(3));

    SelectItem(1);
    Menu(kMsgMacroItemMenu, kItemBottom);
    EXPECT_EQ(StoredTypes(macro), (std::vector<int>{2, 3, 4, 5, 1}));
    Click(kMoveUp);
    EXPECT_EQ(StoredTypes(macro), (std::vector<int>{2, 3, 4, 1, 5}));

    // The delay editor keeps 1-10000.
    auto& field = *static_cast<MEdit*>(Own().GetControl(kEditorField));
    for (const auto& [typed, stored] : {std::pair{L"0", 1}, {L"20000", 10000}, {L"250", 250}}) {
        SelectItem(3);
        field.SetTitle(typed);
        page_.OnNotify(kEditorField, 29, 0, 0);
        MacroValues values;
        ReadMacro(Store(), macro, values);
        EXPECT_EQ(values.items[3]->value, stored);
    }

    // The key field, once it has the focus, takes a key for the press and its release.
    SelectItem(0);
    page_.OnNotify(kEditorField, 30, 0, 0);
    capture_.TakeMessage(WM_KEYDOWN, 'Q', 0);
    MacroValues keyed;
    ReadMacro(Store(), macro, keyed);
    EXPECT_EQ(keyed.items[0]->value, 'Q');
    EXPECT_EQ(keyed.items[1]->value, 'Q');
    EXPECT_EQ(keyed.items[1]->desc, L"\u2191  Q");

    // The release of A goes with its press.
    SelectItem(1);
    Click(kDeleteItem);
    EXPECT_EQ(StoredTypes(macro), (std::vector<int>{4, 1, 5}));
    EXPECT_TRUE(queued_.empty());
}

TEST_F(MacroPageTest, DeletingABoundMacroResetsItsButton) {
    Click(kNew);
    Click(kNew);
    const int macro = page_.SelectedMacro();
    ASSERT_TRUE(page_.BindSelectedMacro(3));
    ASSERT_EQ(queued_.size(), 1u);
    EXPECT_EQ(queued_[0].code, PageTaskCode::kSendButton);
    queued_.clear();
    const int before = changes_;

    Menu(kMsgMacroMenu, kMenuDelete);
    MacroInfo gone;
    EXPECT_FALSE(Store().GetMacro(macro, gone));
    ButtonAssignment button;
    EXPECT_FALSE(Store().GetButtonAssignment(1, 3, button) && button.macro_type == kMacroFunction);
    ASSERT_EQ(queued_.size(), 1u);
    EXPECT_EQ(queued_[0].code, PageTaskCode::kResetButton);
    EXPECT_EQ(queued_[0].button, 3);
    EXPECT_GT(changes_, before);
    // The one before it is shown.
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Custom 1"});
    EXPECT_EQ(page_.SelectedMacro(), static_cast<int>(Macros().GetItemData(0)));
}

TEST_F(MacroPageTest, RecordingTakesTheWindowsInputUntilTheLimit) {
    // Nothing to record into.
    Click(kRecord);
    EXPECT_FALSE(page_.Recording());
    ASSERT_EQ(TakeTold().size(), 1u);

    Click(kNew);
    const int macro = page_.SelectedMacro();
    // A click checks the radio before it notifies.
    static_cast<CRadioButton*>(Own().GetControl(kNoDelays))->SetCheck(TRUE);
    Click(kNoDelays);
    MacroInfo info;
    ASSERT_TRUE(Store().GetMacro(macro, info));
    EXPECT_EQ(info.delay_type, 0);
    Click(kRecord);
    ASSERT_TRUE(page_.Recording());
    Input(WM_KEYDOWN, 'A');
    Input(WM_KEYUP, 'A');
    Input(WM_RBUTTONDOWN, 0);
    Input(WM_XBUTTONDOWN, XBUTTON1 << 16);
    Input(WM_XBUTTONUP, XBUTTON1 << 16);
    Input(WM_KEYDOWN, 'B');  // still held when recording stops
    Click(kRecord);
    EXPECT_FALSE(page_.Recording());
    EXPECT_EQ(StoredTypes(macro), (std::vector<int>{2, 3, 4, 4, 5, 2, 3, 5}));
    MacroValues recorded;
    ASSERT_TRUE(ReadMacro(Store(), macro, recorded));
    EXPECT_EQ(recorded.items[3]->value, 8);  // the back button
    EXPECT_EQ(recorded.items[7]->value, 2);  // the right button, released last

    // A new macro made while recording: the steps go to the one being recorded.
    Click(kRecord);
    Input(WM_KEYDOWN, 'D');
    Click(kNew);
    EXPECT_FALSE(page_.Recording());
    EXPECT_EQ(StoredTypes(macro).size(), 10u);
    EXPECT_NE(page_.SelectedMacro(), macro);
    EXPECT_TRUE(StoredTypes(page_.SelectedMacro()).empty());

    // 198 steps: one more press and its release fill it; recording stops and says so.
    std::vector<MacroEvent> many(198);
    for (size_t i = 0; i < many.size(); ++i) {
        many[i].type = 1;
        many[i].value = 5;
        many[i].delay_time = static_cast<int>(i + 1);
    }
    ASSERT_TRUE(SetMacroItems(Store(), macro, many).ok);
    page_.ShowMacro(macro);
    Click(kRecord);
    Input(WM_KEYDOWN, 'C');
    EXPECT_FALSE(page_.Recording());
    EXPECT_EQ(StoredTypes(macro).size(), 200u);
    const auto told = TakeTold();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, 358);
}

// The pointer rests on Record after the click that starts: the click that stops is no step,
// but the other buttons pressed there are, as is a left click elsewhere.
TEST_F(MacroPageTest, OnlyTheLeftClicksOnRecordAreLeftOutOfTheRecording) {
    Click(kNew);
    const int macro = page_.SelectedMacro();
    static_cast<CRadioButton*>(Own().GetControl(kNoDelays))->SetCheck(TRUE);
    Click(kNoDelays);
    page_.Layout(window.GetClientRect(), 1.0f);
    const CRect record = Own().GetControl(kRecord)->GetRect();
    ASSERT_FALSE(record.IsRectEmpty());
    const LPARAM onRecord = MAKELPARAM(record.CenterPoint().x, record.CenterPoint().y);
    const LPARAM elsewhere = MAKELPARAM(record.left - 5, record.top - 5);
    const struct {
        UINT msg;
        WPARAM wParam;
        LPARAM at;
    } inputs[] = {
        {WM_RBUTTONDOWN, 0, onRecord},
        {WM_RBUTTONUP, 0, onRecord},
        {WM_MBUTTONDOWN, 0, onRecord},
        {WM_MBUTTONUP, 0, onRecord},
        {WM_XBUTTONDOWN, XBUTTON1 << 16, onRecord},
        {WM_XBUTTONUP, XBUTTON1 << 16, onRecord},
        {WM_LBUTTONDOWN, 0, elsewhere},
        {WM_LBUTTONUP, 0, elsewhere},
        {WM_LBUTTONDOWN, 0, onRecord},  // the click on Stop
        {WM_LBUTTONUP, 0, onRecord},
    };
    Click(kRecord);
    ASSERT_TRUE(page_.Recording());
    for (const auto& input : inputs) {
        now_ += 40;
        page_.ObserveInput(input.msg, input.wParam, input.at);
    }
    Click(kRecord);
    MacroValues recorded;
    ASSERT_TRUE(ReadMacro(Store(), macro, recorded));
    std::vector<std::pair<int, int>> steps;  // type (4 press, 5 release), button bit
    for (const auto& e : recorded.items) {
        steps.emplace_back(e->type, e->value);
    }
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{
                         {4, 2}, {5, 2}, {4, 4}, {5, 4}, {4, 8}, {5, 8}, {4, 1}, {5, 1}}));
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(MacroPageTest, MacroFilesGoOutAndComeBackThroughTheFileDialog) {
    Click(kNew);
    Menu(kMsgMacroInsertMenu, kInsertKeyPair);
    const std::filesystem::path dir = folder_.Path();
    auto choose = [&](const std::filesystem::path& path) {
        platform->SetNextFileChoice(path.empty() ? std::wstring() : Utf8ToWide(path.string()));
    };
    // Cancelled dialogs change nothing and say nothing.
    choose({});
    Click(kExport);
    choose({});
    Click(kImport);
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Custom 1"});
    EXPECT_TRUE(TakeTold().empty());

    // ".xml" is appended; the file comes back as a new macro with a free name.
    choose(dir / "mine");
    Click(kExport);
    ASSERT_TRUE(std::filesystem::exists(dir / "mine.xml"));
    choose(dir / "mine.xml");
    Click(kImport);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Custom 1", L"Custom 1 2"}));
    EXPECT_EQ(StoredTypes(page_.SelectedMacro()), (std::vector<int>{2, 3}));
    EXPECT_TRUE(TakeTold().empty());

    // Files that cannot be a macro are refused whole, and the person is told why.
    std::string many =
        "<macro><macroinfo macro_name=\"Many\" macro_type=\"0\" play_times=\"1\" "
        "delay_type=\"1\" delay_time=\"0\"/><macroitems>";
    for (int i = 0; i < 10000; ++i) {
        many += "<item desc=\"d\" index=\"" + std::to_string(i) +
                "\" type=\"1\" value=\"5\" timestamp=\"" + std::to_string(i) + "\"/>";
    }
    many += "</macroitems></macro>";
    WriteFile(dir / "many.xml", many);
    WriteFile(dir / "binary.xml", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    WriteFile(dir / "huge.xml", std::string((32u << 20) + 1, ' '));
    for (const char* name : {"many.xml", "binary.xml", "huge.xml", "missing.xml"}) {
        SCOPED_TRACE(name);
        choose(dir / name);
        Click(kImport);
        const auto told = TakeTold();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].first, 26);
        EXPECT_NE(told[0].second.find(Utf8ToWide(name)), std::wstring::npos)
            << WideToUtf8(told[0].second);
        EXPECT_EQ(Macros().GetItemCount(), 2);
        ::MacroList stored;
        EXPECT_EQ(ReadMacros(Store(), stored), 2);
    }
}

// What the person gets wrong is said in the window's language: a name too long, a file with a
// value outside the rules.
TEST_F(MacroPageTest, RenameAndImportRefusalsAreToldInTheWindowsLanguage) {
    Click(kNew);
    const int macro = page_.SelectedMacro();
    const std::filesystem::path file = std::filesystem::path(folder_.Path()) / "bad.xml";
    WriteFile(file,
              "<macro><macroinfo macro_name=\"Bad\" macro_type=\"0\" play_times=\"1\" "
              "delay_type=\"7\" delay_time=\"0\"/></macro>");
    for (int language : {kLanguageEnglish, kLanguageRussian}) {
        SCOPED_TRACE(language);
        SetCurrentLanguageId(language);
        Rename(0, std::wstring(40, L'x').c_str());
        EXPECT_EQ(StoredName(macro), L"Custom 1");
        EXPECT_EQ(TakeTold(), (std::vector<std::pair<int, std::wstring>>{
                                  {576, FormatText(GetLangText(L"LAN", 619), {L"39"})}}));

        platform->SetNextFileChoice(Utf8ToWide(file.string()));
        Click(kImport);
        const std::wstring problem =
            FormatText(GetLangText(L"LAN", 612), {L"macroinfo: ", L"delay_type", L"7", L"0", L"2"});
        EXPECT_EQ(TakeTold(),
                  (std::vector<std::pair<int, std::wstring>>{
                      {26, FormatText(GetLangText(L"LAN", 603),
                                      {L"\"" + Utf8ToWide(file.string()) + L"\": " + problem})}}));
        EXPECT_EQ(Macros().GetItemCount(), 1);
    }
    // More steps than a macro holds, in Russian.
    std::string many = "<macro><macroinfo macro_name=\"Many\" play_times=\"1\"/><macroitems>";
    for (int i = 0; i <= 200; ++i) {
        many += "<item index=\"" + std::to_string(i) + "\" type=\"1\" value=\"5\"/>";
    }
    WriteFile(file, many + "</macroitems></macro>");
    platform->SetNextFileChoice(Utf8ToWide(file.string()));
    Click(kImport);
    const auto told = TakeTold();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].second.find(L"макрос может содержать не более 200 шагов"), std::wstring::npos)
        << WideToUtf8(told[0].second);
    SetCurrentLanguageId(kLanguageEnglish);
}

}  // namespace

// The window's own macro page, as a person reaches it.
class WindowMacroPageTest : public HeadlessMainWindowTest {
protected:
    void SetUp() override {
        HeadlessMainWindowTest::SetUp();
        ASSERT_NE(window.GetMacroPage(), nullptr);  // as its tab opens it
    }
    MacroPage& Page() { return *window.GetMacroPage(); }
    MControl& Own() { return *window.GetControl(kMacroPageId); }
    Quorl::MacroList& Macros() {
        return *static_cast<Quorl::MacroList*>(Own().GetControl(kMacros));
    }
    CRecordList& Items() { return *static_cast<CRecordList*>(Own().GetControl(kItems)); }
    MEdit& Field() { return *static_cast<MEdit*>(Own().GetControl(kEditorField)); }
    DeviceDataDB& Store() { return DeviceDataDB::Instance(); }
    void Click(UINT id) { window.OnMessage(id, 2, 0, 0); }
    void Menu(UINT message, int item) { window.OnWindowMessage(message, 0, item); }
    // A release on the row's "more" button: the list selects the row and tells 9.
    void More(int row) {
        Macros().SetCurSel(row);
        window.OnMessage(kMacros, 9, 0, 0);
    }
    void SelectItem(int index) {
        Items().SetCurSel(index);
        window.OnMessage(kItems, 2, 0, 0);
    }
    // The typed delay, committed as the field's editor closes.
    void TypeDelay(const wchar_t* typed) {
        Field().SetTitle(typed);
        window.OnMessage(kEditorField, 29, 0, 0);
    }
    std::vector<std::wstring> Names() { return RowNames(Macros()); }
    // The store's macros, in the list's order: what the list must show.
    std::vector<std::wstring> StoredNames() {
        ::MacroList macros;
        ReadMacros(Store(), macros);
        std::vector<std::wstring> names;
        for (const auto& m : macros) {
            names.push_back(m->name);
        }
        return names;
    }
    std::vector<std::pair<int, int>> Steps(int macroId) {
        MacroValues macro;
        ReadMacro(Store(), macroId, macro);
        std::vector<std::pair<int, int>> steps;  // type, value
        for (const auto& e : macro.items) {
            steps.emplace_back(e->type, e->value);
        }
        return steps;
    }
};

TEST_F(WindowMacroPageTest, TheMoreMenuCopiesAndDeletesTheMacroOfItsOwnRow) {
    Click(kNew);
    Click(kNew);
    const int first = static_cast<int>(Macros().GetItemData(0));
    const int second = static_cast<int>(Macros().GetItemData(1));
    ASSERT_EQ(Page().SelectedMacro(), second);  // "Custom 2" is shown
    MacroEvent delay;
    delay.type = 1;
    delay.value = 20;
    delay.desc = L" -   20 ms";
    ASSERT_TRUE(SetMacroItems(Store(), first, {delay}).ok);
    ASSERT_TRUE(
        SetButtonFunction(Store(), window.CurrentProfile(), 3, MacroFunction(first), [](int) {
            return L"";
        }).ok);

    // Copy from the "Custom 1" row while "Custom 2" is shown.
    More(0);
    Menu(kMsgMacroMenu, kMenuCopy);
    EXPECT_EQ(StoredNames(),
              (std::vector<std::wstring>{L"Custom 1", L"Custom 2", L"Custom 1 Copy"}));
    EXPECT_EQ(Names(), StoredNames());
    const int copy = static_cast<int>(Macros().GetItemData(2));
    EXPECT_EQ(Page().SelectedMacro(), copy);
    EXPECT_EQ(Steps(copy), (std::vector<std::pair<int, int>>{{1, 20}}));

    // Delete from the "Custom 1" row while the copy is shown.
    More(0);
    Menu(kMsgMacroMenu, kMenuDelete);
    MacroInfo gone;
    EXPECT_FALSE(Store().GetMacro(first, gone));
    EXPECT_TRUE(Store().GetMacro(second, gone));
    EXPECT_EQ(StoredNames(), (std::vector<std::wstring>{L"Custom 2", L"Custom 1 Copy"}));
    EXPECT_EQ(Names(), StoredNames());
    // Its button is no longer bound to it.
    ButtonAssignment button;
    EXPECT_FALSE(Store().GetButtonAssignment(window.CurrentProfile(), 3, button) &&
                 button.macro_type == kMacroFunction);
    // Every row names a macro the store holds; the next new one has a name of its own.
    Click(kNew);
    EXPECT_EQ(StoredNames(),
              (std::vector<std::wstring>{L"Custom 2", L"Custom 1 Copy", L"Custom 3"}));
    EXPECT_EQ(Names(), StoredNames());
    for (int row = 0; row < Macros().GetItemCount(); ++row) {
        MacroInfo info;
        EXPECT_TRUE(Store().GetMacro(static_cast<int>(Macros().GetItemData(row)), info));
        EXPECT_EQ(info.name, Names()[row]);
    }
}

// With keys alone: the macro list's Menu key opens its row's menu, Escape closes it with
// nothing done and the focus where it was, Down and Enter copy, End and Enter delete; Space
// on Insert opens its menu, whose second item inserts a key's press and release, read as two
// distinct names.
TEST_F(WindowMacroPageTest, KeysAloneCopyAndDeleteAMacroAndInsertAStep) {
    Click(kNew);
    const auto keys = [&](std::initializer_list<int> vks) {
        for (int vk : vks) {
            platform->InjectKey(window.GetSafeHwnd(), vk, true);
            platform->InjectKey(window.GetSafeHwnd(), vk, false);
        }
        Drain();
    };
    constexpr int kMacroTabIndex = 3, kMacroTabId = 4;
    window.SelectPageTab(kMacroTabIndex);
    Drain();
    ASSERT_EQ(window.CurrentTab(), kMacroTabId);
    PaintManager& manager = window.GetPaintManager();
    manager.SetFocusControl(&Macros());

    keys({VK_APPS, VK_DOWN, VK_ESCAPE});
    EXPECT_EQ(StoredNames(), (std::vector<std::wstring>{L"Custom 1"}));
    EXPECT_EQ(manager.GetFocusControl(), &Macros());

    keys({VK_APPS, VK_DOWN, VK_RETURN});  // Copy
    EXPECT_EQ(StoredNames(), (std::vector<std::wstring>{L"Custom 1", L"Custom 1 Copy"}));
    EXPECT_EQ(Names(), StoredNames());

    keys({VK_APPS, VK_END, VK_RETURN});  // Delete, of the copy's row the page now shows
    EXPECT_EQ(StoredNames(), (std::vector<std::wstring>{L"Custom 1"}));
    EXPECT_EQ(Names(), StoredNames());

    keys({VK_UP});  // the list's row again
    const int macroId = Page().SelectedMacro();
    ASSERT_NE(macroId, 0);
    manager.SetFocusControl(Own().GetControl(kInsert));
    keys({VK_SPACE, VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(Steps(macroId), (std::vector<std::pair<int, int>>{{2, 65}, {3, 65}}));
    std::vector<std::wstring> spoken;
    for (int row = 0; row < Items().GetItemCount(); ++row) {
        AccessibleInfo info;
        Items().DescribeAccessibleItem(row, info);
        spoken.push_back(info.name);
    }
    EXPECT_EQ(spoken, (std::vector<std::wstring>{L"A down", L"A up"}));
}

// With the keys alone: Space on Record starts, the typed key is the macro, Enter on Stop
// ends; the keys that work the button are no steps (they were: Enter's press and the
// release the end adds).
TEST_F(WindowMacroPageTest, TheKeysThatStartAndStopRecordingAreNoSteps) {
    Click(kNew);
    const int macroId = Page().SelectedMacro();
    ASSERT_NE(macroId, 0);
    static_cast<CRadioButton*>(Own().GetControl(kNoDelays))->SetCheck(TRUE);
    Click(kNoDelays);
    constexpr int kMacroTabIndex = 3;
    window.SelectPageTab(kMacroTabIndex);
    Drain();
    window.GetPaintManager().SetFocusControl(Own().GetControl(kRecord));
    const auto key = [&](int vk) {
        platform->InjectKey(window.GetSafeHwnd(), vk, true);
        platform->InjectKey(window.GetSafeHwnd(), vk, false);
        Drain();
    };
    key(VK_SPACE);
    ASSERT_TRUE(Page().Recording());
    key('A');
    key(VK_RETURN);
    ASSERT_FALSE(Page().Recording());
    EXPECT_EQ(Steps(macroId), (std::vector<std::pair<int, int>>{{2, 'A'}, {3, 'A'}}));
}

// Tab reads the page as a person does: the macro list's column, the steps' column, then
// the modes on the right.
TEST_F(WindowMacroPageTest, TabReadsThePageColumnByColumn) {
    Click(kNew);
    constexpr int kMacroTabIndex = 3;
    window.SelectPageTab(kMacroTabIndex);
    Drain();
    PaintManager& manager = window.GetPaintManager();
    manager.SetFocusControl(nullptr);
    std::vector<UINT> order;  // the page's controls the focus visits, once round
    for (int i = 0; i < 80; ++i) {
        platform->InjectKey(window.GetSafeHwnd(), VK_TAB, true);
        platform->InjectKey(window.GetSafeHwnd(), VK_TAB, false);
        MSG msg;  // through the window's own loop step, which walks the focus
        while (platform->PeekMessage(msg, true)) {
            if (!window.PreTranslateMessage(&msg)) {
                platform->DispatchMessage(msg);
            }
        }
        MControl* f = manager.GetFocusControl();
        ASSERT_NE(f, nullptr);
        if (f->GetParentControl() != &Own()) {
            continue;
        }
        if (!order.empty() && f->GetControlID() == order.front()) {
            break;
        }
        order.push_back(f->GetControlID());
    }
    EXPECT_EQ(order,
              (std::vector<UINT>{kMacros, kNew, kImport, kExport, kItems, kInsert, kDeleteItem,
                                 kRecord, kNoDelays, kRecordedDelays, kFixedDelay, kPlayWhileHeld,
                                 kPlayToggle, kPlayTimes, kRepeatField}));
}

TEST_F(WindowMacroPageTest, TheStepEditorFollowsTheStepItShows) {
    Click(kNew);
    const int macro = Page().SelectedMacro();
    Menu(kMsgMacroInsertMenu, kInsertDelay);
    SelectItem(0);
    TypeDelay(L"300");
    using Steps_ = std::vector<std::pair<int, int>>;
    ASSERT_EQ(Steps(macro), (Steps_{{1, 300}}));

    // Insert: the editor shows the inserted step, which the list selects.
    Menu(kMsgMacroInsertMenu, kInsertKeyPair);
    EXPECT_EQ(Items().GetCurSel(), 1);
    EXPECT_EQ(std::wstring(Field().GetTitle().GetString()), L"A");
    EXPECT_EQ(static_cast<MControlFont*>(Own().GetControl(kEditorTitle))->GetTitle(),
              CString(GetLangText(L"LAN", 394).c_str()));
    SelectItem(2);
    Menu(kMsgMacroInsertMenu, kInsertDelay);  // after ↑A
    EXPECT_EQ(std::wstring(Field().GetTitle().GetString()), L"10");
    ASSERT_EQ(Steps(macro), (Steps_{{1, 300}, {2, 'A'}, {3, 'A'}, {1, 10}}));

    // Moved, the "300 ms" step keeps its editor: the typed value is its own.
    SelectItem(0);
    Click(kMoveDown);
    TypeDelay(L"777");
    EXPECT_EQ(Steps(macro), (Steps_{{2, 'A'}, {1, 777}, {3, 'A'}, {1, 10}}));
    // Moved on past a key step, and other steps moved round it: the edit still lands on it.
    Menu(kMsgMacroItemMenu, kItemBottom);
    Items().SetCurSel(0);  // a press on another row's "more" button selects it only
    Menu(kMsgMacroItemMenu, kItemDown);
    TypeDelay(L"555");
    EXPECT_EQ(Steps(macro), (Steps_{{3, 'A'}, {2, 'A'}, {1, 10}, {1, 555}}));

    // Another step deleted: the editor stays with its own; its own deleted: it closes.
    Items().SetCurSel(2);
    Click(kDeleteItem);
    TypeDelay(L"42");
    EXPECT_EQ(Steps(macro), (Steps_{{3, 'A'}, {2, 'A'}, {1, 42}}));
    Items().SetCurSel(2);
    Click(kDeleteItem);
    EXPECT_FALSE(Own().GetControl(kEditorArea)->IsVisible());
    TypeDelay(L"9");
    EXPECT_EQ(Steps(macro), (Steps_{{3, 'A'}, {2, 'A'}}));
}

TEST_F(WindowMacroPageTest, TheKeyFieldCapturesOnlyWhileItHasTheFocusOnItsPage) {
    window.OnMessage(kTabStripId, 13, 3, 0);  // the macro page
    Click(kNew);
    const int macro = Page().SelectedMacro();
    Menu(kMsgMacroInsertMenu, kInsertKeyPair);
    PaintManager& manager = window.GetPaintManager();
    using Steps_ = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"focus lost", [&] { manager.SetFocusControl(nullptr); }},
        {"page left", [&] { window.OnMessage(kTabStripId, 13, 1, 0); }},
        {"window deactivated", [&] { window.OnWindowMessage(WM_ACTIVATE, WA_INACTIVE, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectItem(0);
        manager.SetFocusControl(&Field());
        ASSERT_EQ(window.GetKeyCapture().Target(), KeyCapture::kMacroStepTarget);
        window.OnWindowMessage(WM_KEYDOWN, 'Q', 0);
        window.OnWindowMessage(WM_KEYUP, 'Q', 0);
        EXPECT_EQ(Steps(macro), (Steps_{{2, 'Q'}, {3, 'Q'}}));
        c.leave();
        EXPECT_FALSE(window.GetKeyCapture().Active());
        window.OnWindowMessage(WM_KEYDOWN, 'X', 0);
        window.OnWindowMessage(WM_KEYUP, 'X', 0);
        EXPECT_EQ(Steps(macro), (Steps_{{2, 'Q'}, {3, 'Q'}}));
        // The field shows the step's key again, not its tip.
        EXPECT_EQ(std::wstring(Field().GetTitle().GetString()), L"Q");
        window.OnMessage(kTabStripId, 13, 3, 0);  // back on the macro page
    }
}

TEST_F(WindowMacroPageTest, ThePageShowsTheDefaultModesAndTheArrowsOnlyWithTheirStep) {
    auto checked = [&] {
        std::vector<UINT> ids;
        for (UINT id :
             {kNoDelays, kRecordedDelays, kFixedDelay, kPlayWhileHeld, kPlayToggle, kPlayTimes}) {
            if (static_cast<CRadioButton*>(Own().GetControl(id))->GetCheck()) {
                ids.push_back(id);
            }
        }
        return ids;
    };
    auto arrowsShown = [&] {
        return Own().GetControl(kMoveUp)->IsVisible() && Own().GetControl(kMoveDown)->IsVisible();
    };
    // The play modes' second title is there with its text, hidden behind the one shown.
    auto* twin = dynamic_cast<MText*>(Own().GetControl(kPlayTitleTwin));
    ASSERT_NE(twin, nullptr);
    EXPECT_FALSE(twin->IsVisible());
    EXPECT_TRUE(Own().GetControl(kPlayTitle)->IsVisible());
    EXPECT_EQ(twin->GetTitle(), CString(GetLangText(L"LAN", 364).c_str()));
    // No macro: the modes a new macro gets.
    EXPECT_EQ(checked(), (std::vector<UINT>{kRecordedDelays, kPlayTimes}));
    EXPECT_FALSE(Own().GetControl(kMoveUp)->IsVisible());
    EXPECT_FALSE(Own().GetControl(kMoveDown)->IsVisible());

    Click(kNew);
    const int macro = Page().SelectedMacro();
    ASSERT_TRUE(SetMacroModes(Store(), macro, 2, 1, 0, 0).ok);
    Page().ShowMacro(macro);
    EXPECT_EQ(checked(), (std::vector<UINT>{kNoDelays, kPlayToggle}));
    Menu(kMsgMacroInsertMenu, kInsertDelay);
    EXPECT_FALSE(Own().GetControl(kMoveUp)->IsVisible());
    SelectItem(0);
    EXPECT_TRUE(arrowsShown());
    // Another macro shown hides the editor and its arrows.
    Click(kNew);
    EXPECT_FALSE(Own().GetControl(kMoveUp)->IsVisible());
    EXPECT_FALSE(Own().GetControl(kMoveDown)->IsVisible());
    // The last macros deleted: the defaults again.
    Menu(kMsgMacroMenu, kMenuDelete);
    Page().ShowMacro(macro);
    Menu(kMsgMacroMenu, kMenuDelete);
    EXPECT_EQ(Page().SelectedMacro(), 0);
    EXPECT_EQ(checked(), (std::vector<UINT>{kRecordedDelays, kPlayTimes}));

    // The save dialog names one macro, the open dialog macros.
    Click(kNew);
    platform->SetNextFileChoice(L"");
    Click(kExport);
    platform->SetNextFileChoice(L"");
    Click(kImport);
    const auto& dialogs = platform->GetFileDialogs();
    ASSERT_GE(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[dialogs.size() - 2].filterName, L"Macro (*.xml)");
    EXPECT_EQ(dialogs.back().filterName, L"Macros (*.xml)");
}
