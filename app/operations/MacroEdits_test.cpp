/*
 * Checks that every refused macro edit leaves the store exactly as it was, and that values an
 * unused mode ignores are normalised.
 */
#include "app/operations/MacroEdits.h"

#include "app/operations/MacroRecords.h"
#include "app/operations/OperationsStore_test.h"

namespace {

using MacroEditsTest = PagesStoreTest;

// Every step gets the same description, so only type and value vary between cases.
MacroEvent Step(int type, int value) {
    MacroEvent e;
    e.type = type;
    e.value = value;
    e.desc = L"step";
    return e;
}

TEST_F(MacroEditsTest, RefusedStepsAndModesStoreNothing) {
    const int id = NewMacro(db_, L"Custom").value;
    // Two valid key steps (types 2 and 3, code 65) give the snapshot real content to compare.
    ASSERT_TRUE(SetMacroItems(db_, id, {Step(2, 65), Step(3, 65)}).ok);
    const std::string before = Snapshot();
    struct Case {
        const char* name;
        PageResult result;
    };
    const Case cases[] = {
        {"201 steps", SetMacroItems(db_, id, std::vector<MacroEvent>(201, Step(1, 10)))},
        {"unknown type", SetMacroItems(db_, id, {Step(12, 0)})},
        {"key code", SetMacroItems(db_, id, {Step(2, 4000)})},
        {"delay", SetMacroItems(db_, id, {Step(1, 70000)})},
        {"no macro", SetMacroItems(db_, id + 1, {Step(1, 10)})},
        {"repeat 0", SetMacroModes(db_, id, 0, 0, 1, 0)},
        {"repeat 256", SetMacroModes(db_, id, 0, 256, 1, 0)},
        {"fixed 0", SetMacroModes(db_, id, 1, 1, 2, 0)},
        {"fixed 10001", SetMacroModes(db_, id, 1, 1, 2, 10001)},
        {"play mode 3", SetMacroModes(db_, id, 3, 1, 1, 0)},
        {"empty copy name", CopyMacroRecord(db_, id, L"\x01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.result.ok);
        EXPECT_FALSE(c.result.message.empty());
    }
    EXPECT_EQ(Snapshot(), before);

    // Values that other modes do not use are stored as the mouse reads them.
    ASSERT_TRUE(SetMacroModes(db_, id, 2, 9, 1, 500).ok);
    MacroInfo info;
    ASSERT_TRUE(db_.GetMacro(id, info));
    EXPECT_EQ(info.play_times, 1);
    EXPECT_EQ(info.delay_time, 0);
}

}  // namespace
