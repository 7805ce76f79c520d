// The macro page on the headless platform, over a store of its own: the naming rules of new,
// copy and rename, a press deleted with its release, the step editor's limits, a bound macro's
// delete, recording through the window's input, and macro files through the headless file
// answer.
#include "app/mainwnd/pages/MacroPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
#include "quorl/core/Utf8.h"
#include "quorl/device/CRecordList.h"
#include "quorl/device/MacroList.h"
#include "quorl/platform/HeadlessPlatform.h"
#include "quorl/platform/Messages.h"

using namespace Quorl;
using namespace MainWindow;
using namespace MacroPageIds;

namespace {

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
    std::vector<std::wstring> Names() {
        std::vector<std::wstring> names;
        for (int row = 0; row < Macros().GetItemCount(); ++row) {
            names.push_back(Macros().GetItemText(row).GetString());
        }
        return names;
    }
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
    MacroPage page_{
        {DeviceDataDB::Instance(), [] { return 1; },
         [this](const std::vector<PageTask>& tasks) {
             queued_.insert(queued_.end(), tasks.begin(), tasks.end());
         },
         [](int, int) { return true; }},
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

    // The key field takes the next key for the press and its release.
    SelectItem(0);
    page_.OnNotify(kEditorField, 2, 0, 0);
    page_.ObserveInput(WM_KEYDOWN, 'Q', 0);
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
