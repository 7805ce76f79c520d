/*
 * Exercises the macro operations against a fresh store from PagesStoreTest: the numbering of new
 * macros, renaming with its refusals and the bound button texts that follow it, deletion with the
 * reset of bound buttons, and free-name numbering. Refusal cases compare a Snapshot of every table
 * taken before and after, so a refused call is shown to have written nothing.
 */
#include "app/operations/MacroRecords.h"

#include "app/operations/ButtonSettings.h"
#include "app/operations/NameText.h"
#include "app/operations/OperationsStore_test.h"

namespace {

using MacroRecordsTest = PagesStoreTest;

// Text callback for SetButtonFunction that yields an empty text for any id.
std::wstring NoText(int) {
    return {};
}

// Reads a macro's name straight from the store, without going through the operations under test.
std::wstring NameOf(DeviceDataDB& db, int id) {
    MacroInfo macro;
    db.GetMacro(id, macro);
    return macro.name;
}

TEST_F(MacroRecordsTest, NewMacrosTakeTheFirstFreeNumber) {
    PageResult first = NewMacro(db_, L"Custom");
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(NameOf(db_, first.value), L"Custom 1");
    ASSERT_TRUE(NewMacro(db_, L"Custom").ok);
    // With two macros the count gives 2 + 1 = 3, which no macro has, so the third new macro is
    // "Custom 3".
    EXPECT_EQ(NameOf(db_, NewMacro(db_, L"Custom").value), L"Custom 3");

    // Two macros, one of them already "Custom 3": the count gives 3, which is taken.
    ASSERT_TRUE(db_.DeleteMacro(first.value));
    EXPECT_EQ(NameOf(db_, NewMacro(db_, L"Custom").value), L"Custom 4");

    MacroInfo created;
    // The test takes first.value + 1 as the id of the macro made by the second call, and checks
    // the default settings NewMacro stored for it.
    ASSERT_TRUE(db_.GetMacro(first.value + 1, created));
    EXPECT_EQ(created.play_type, 0);
    EXPECT_EQ(created.play_times, 1);
    EXPECT_EQ(created.delay_type, 1);
    EXPECT_EQ(created.delay_time, 0);
}

TEST_F(MacroRecordsTest, RenameKeepsNamesUniqueAndUpdatesBoundButtonsOfEveryProfile) {
    const int a = db_.AddMacro(L"A");
    const int b = db_.AddMacro(L"B");
    ASSERT_TRUE(SetButtonFunction(db_, 1, 3, MacroFunction(a), NoText).ok);
    ASSERT_TRUE(SetButtonFunction(db_, 1, 4, MacroFunction(b), NoText).ok);
    ASSERT_TRUE(SetButtonFunction(db_, 2, 1, MacroFunction(a), NoText).ok);

    const std::string before = Snapshot();
    // Both an empty name and the other macro's name must be refused with a message.
    for (const wchar_t* refused : {L"", L"B"}) {
        const PageResult result = RenameMacroRecord(db_, 1, a, refused);
        EXPECT_FALSE(result.ok) << Quorl::WideToUtf8(refused);
        EXPECT_FALSE(result.message.empty());
    }
    // An id with no macro is refused too, and none of the three refusals changes any row.
    EXPECT_FALSE(RenameMacroRecord(db_, 1, 999, L"C").ok);
    EXPECT_EQ(Snapshot(), before);

    // Renaming a macro to its current name does not count as a clash with itself.
    EXPECT_TRUE(RenameMacroRecord(db_, 1, a, L"A").ok);  // its own name is not a clash
    const PageResult result = RenameMacroRecord(db_, 1, a, L"Sprint");
    ASSERT_TRUE(result.ok);
    // A rename queues no task; the name reaches the mouse only when a bound button is sent.
    EXPECT_TRUE(result.tasks.empty());
    EXPECT_EQ(NameOf(db_, a), L"Sprint");
    ButtonAssignment button;
    ASSERT_TRUE(db_.GetButtonAssignment(1, 3, button));
    EXPECT_EQ(button.macro_desc, L"Sprint");
    ASSERT_TRUE(db_.GetButtonAssignment(1, 4, button));
    // The button bound to B keeps its text; only a's bindings follow the rename, in profile 2 as
    // well as in profile 1.
    EXPECT_EQ(button.macro_desc, L"B");
    ASSERT_TRUE(db_.GetButtonAssignment(2, 1, button));
    EXPECT_EQ(button.macro_desc, L"Sprint");
}

TEST_F(MacroRecordsTest, RenameDropsControlCharactersAndBoundsTheLength) {
    const int a = db_.AddMacro(L"A");
    const std::string before = Snapshot();
    // Refused: one character over the limit, and a name of control characters only, which is empty
    // once they are dropped.
    for (const std::wstring& refused :
         {std::wstring(kMaxNameLength + 1, L'x'), std::wstring(L"\x1b\n")}) {
        const PageResult result = RenameMacroRecord(db_, 1, a, refused);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.message.empty());
    }
    // The too-long refusal names the limit, 39.
    EXPECT_NE(
        RenameMacroRecord(db_, 1, a, std::wstring(kMaxNameLength + 1, L'x')).message.find(L"39"),
        std::wstring::npos);
    EXPECT_EQ(Snapshot(), before);
    // ESC, the line break and U+009B are dropped while the printable "[31m" stays, so the stored
    // name is "a[31mbc".
    ASSERT_TRUE(RenameMacroRecord(db_, 1, a, L"a\x1b[31mb\nc\u009b").ok);
    EXPECT_EQ(NameOf(db_, a), L"a[31mbc");
    // The limit counts characters, so 39 non-ASCII characters are still accepted.
    ASSERT_TRUE(RenameMacroRecord(db_, 1, a, std::wstring(kMaxNameLength, L'\u0416')).ok);
}

TEST_F(MacroRecordsTest, DeletingAMacroReturnsItsButtonsToTheirDefaults) {
    const int macro = db_.AddMacro(L"Gone");
    const int other = db_.AddMacro(L"Kept");
    MacroEvent event;
    event.macro_id = macro;
    event.type = 1;
    event.value = 10;
    // An item of the macro, so the test can check that deletion removes its items as well.
    ASSERT_GT(db_.AddMacroEvent(event), 0);
    ASSERT_TRUE(SetButtonFunction(db_, 1, 3, MacroFunction(macro), NoText).ok);
    ASSERT_TRUE(SetButtonFunction(db_, 1, 4, MacroFunction(other), NoText).ok);
    ASSERT_TRUE(SetButtonFunction(db_, 2, 5, MacroFunction(macro), NoText).ok);

    const PageResult result = DeleteMacroRecord(db_, 1, macro);
    ASSERT_TRUE(result.ok);
    // Both profile 1 button 3 and profile 2 button 5 are reset, but only the given profile's
    // button yields a task.
    ASSERT_EQ(Codes(result), std::vector<int>{7});  // only the active profile's button
    EXPECT_EQ(result.tasks[0].button, 3);

    ButtonAssignment button;
    // No assignment is left for either bound button, while the button bound to the other macro
    // keeps its own.
    EXPECT_FALSE(db_.GetButtonAssignment(1, 3, button));
    EXPECT_FALSE(db_.GetButtonAssignment(2, 5, button));
    EXPECT_TRUE(db_.GetButtonAssignment(1, 4, button));
    MacroValues values;
    EXPECT_FALSE(ReadMacro(db_, macro, values));
    MacroEventList events;
    EXPECT_EQ(db_.ListMacroEvents(macro, events), 0);
    // Deleting a macro that is already gone is refused.
    EXPECT_FALSE(DeleteMacroRecord(db_, 1, macro).ok);
}

TEST_F(MacroRecordsTest, FreeNameNumbersATakenName) {
    EXPECT_EQ(FreeMacroName(db_, L"M"), L"M");
    db_.AddMacro(L"M");
    db_.AddMacro(L"M 2");
    // "M" and "M 2" are taken, so the numbering reaches 3.
    EXPECT_EQ(FreeMacroName(db_, L"M"), L"M 3");

    // A name of the longest kind keeps its number within the limit.
    const std::wstring longest(kMaxNameLength, L'L');
    db_.AddMacro(longest);
    // " 2" adds two characters, so the 39-character name is cut to 37 before the number: 37 + 2 =
    // 39.
    EXPECT_EQ(FreeMacroName(db_, longest), std::wstring(kMaxNameLength - 2, L'L') + L" 2");
}

}  // namespace
