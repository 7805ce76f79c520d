/*
 * Exercises DeviceDataDB's record methods against a fresh store in a temporary folder: button
 * assignments, light modes, macros and their events. It also covers an insert batch that must be
 * stored whole, and writes on a closed store. Each test gets its own fixture, so every test opens
 * an empty database and sees only the rows it writes itself. The tests check results only through
 * the store's own getters and lists, plus raw SQL through Execute where a failure has to be
 * forced.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "app/store/DeviceDataDB.h"
#include "quorl/core/Utf8.h"
#include "tests/support/TempFolder.h"

namespace {

class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The db subfolder is created before the store is opened from the folder path with a
        // trailing slash; an ASSERT failing in SetUp skips the test body.
        std::filesystem::create_directory(folder_ / "db");
        ASSERT_TRUE(db_.OpenDeviceDatabase(Quorl::Utf8ToWide(folder_.Path() + "/"), L"M7"));
    }
    TempFolder folder_;
    DeviceDataDB db_;
};

// An assignment whose macro_value and macro_value2 are both 0 counts as empty here: saving it
// returns 0 and removes the stored row instead of writing one.
TEST_F(RecordsTest, ButtonAssignmentsRoundTripAndAnEmptyOneRestoresTheDefault) {
    const ButtonAssignment fire{
        0, 2, 0, 4, 7, L"layout \u00e9", 5, 0x04, 3, 40, L"Fire A \u00d7 3"};
    const int id = db_.SaveButtonAssignment(fire);
    ASSERT_GT(id, 0);
    ButtonAssignment read;
    ASSERT_TRUE(db_.GetButtonAssignment(2, 4, read));
    EXPECT_EQ(read.key_id, id);
    EXPECT_EQ(read.profile, 2);
    EXPECT_EQ(read.key_code, 4);
    EXPECT_EQ(read.layout_value, 7);
    EXPECT_EQ(read.layout_desc, fire.layout_desc);
    EXPECT_EQ(read.macro_type, 5);
    EXPECT_EQ(read.macro_value, 4);
    EXPECT_EQ(read.macro_value2, 3);
    EXPECT_EQ(read.macro_value3, 40);
    EXPECT_EQ(read.macro_desc, fire.macro_desc);

    // Saving again replaces the row.
    ButtonAssignment key = fire;
    key.macro_value = 0;
    key.macro_value2 = 0x29;
    // Replacing yields a larger id than the first save, yet the profile still lists one row, so
    // the old row is gone rather than updated in place.
    ASSERT_GT(db_.SaveButtonAssignment(key), id);
    ButtonAssignmentList list;
    ASSERT_EQ(db_.ListButtonAssignments(2, list), 1);
    EXPECT_EQ(list[0]->macro_value2, 0x29);

    // SetButtonDescription changes only macro_desc of the row found by profile 2, key 4.
    ASSERT_TRUE(db_.SetButtonDescription(2, 4, L"Escape"));
    ASSERT_TRUE(db_.GetButtonAssignment(2, 4, read));
    EXPECT_EQ(read.macro_desc, L"Escape");

    key.macro_value2 = 0;
    EXPECT_EQ(db_.SaveButtonAssignment(key), 0);
    EXPECT_FALSE(db_.GetButtonAssignment(2, 4, read));
}

// The third initialiser is fn_layer: a layer 1 row is saved (positive id) but neither
// GetButtonAssignment nor ListButtonAssignments returns it until the same key is saved on layer 0.
TEST_F(RecordsTest, ButtonLookupsSeeLayerZeroOnly) {
    ButtonAssignment layered{0, 1, 1, 2, 0, L"", 1, 9, 0, 0, L"fn"};
    ASSERT_GT(db_.SaveButtonAssignment(layered), 0);
    ButtonAssignment read;
    EXPECT_FALSE(db_.GetButtonAssignment(1, 2, read));
    ButtonAssignmentList list;
    EXPECT_EQ(db_.ListButtonAssignments(1, list), 0);
    layered.fn_layer = 0;
    ASSERT_GT(db_.SaveButtonAssignment(layered), 0);
    EXPECT_TRUE(db_.GetButtonAssignment(1, 2, read));
    ASSERT_TRUE(db_.DeleteProfileButtons(1));
    EXPECT_FALSE(db_.GetButtonAssignment(1, 2, read));
}

// Three modes go to profile 1, with only mode 1 created active, and one mode goes to profile 2, so
// counts and the active mode are checked per profile.
TEST_F(RecordsTest, LightModesOfAProfile) {
    for (int mode = 1; mode <= 3; ++mode) {
        LightModeSettings light{
            0, 1,        L"Mode " + std::to_wstring(mode), mode, 3, 2, 0, 1, 0, 0x00FF8800, 0x10,
            0, mode == 1};
        ASSERT_GT(db_.AddLightMode(light), 0);
    }
    db_.AddLightMode(LightModeSettings{0, 2, L"Other", 1});
    EXPECT_EQ(db_.CountLightModes(1), 3);
    EXPECT_EQ(db_.CountLightModes(9), 0);
    EXPECT_EQ(db_.GetActiveLightMode(1), 1);

    ASSERT_TRUE(db_.SetLightBrightness(1, 2, 5));
    ASSERT_TRUE(db_.SetLightSpeed(1, 2, 4));
    ASSERT_TRUE(db_.SetLightColor(1, 2, 0x123456));
    LightModeSettings read;
    ASSERT_TRUE(db_.GetLightMode(1, 2, read));
    EXPECT_EQ(read.name, L"Mode 2");
    EXPECT_EQ(read.brightness, 5);
    EXPECT_EQ(read.speed, 4);
    EXPECT_EQ(read.color_value, 0x123456);
    EXPECT_EQ(read.config_func, 0x10);

    LightModeSettings update = read;
    // The comma operator chains the assignments; name and status are changed too, to prove that
    // UpdateLightMode ignores them.
    update.brightness = 1, update.direction = 1, update.colorful = 0, update.colorindex = 6;
    update.reserved = 9, update.name = L"ignored", update.status = 1;
    ASSERT_TRUE(db_.UpdateLightMode(1, 2, update));
    ASSERT_TRUE(db_.GetLightMode(1, 2, read));
    EXPECT_EQ(read.name, L"Mode 2") << "an update leaves name and status";
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(read.brightness, 1);
    EXPECT_EQ(read.direction, 1);
    EXPECT_EQ(read.colorindex, 6);
    EXPECT_EQ(read.reserved, 9);

    ASSERT_TRUE(db_.SetActiveLightMode(1, 3));
    EXPECT_EQ(db_.GetActiveLightMode(1), 3);
    EXPECT_EQ(db_.GetActiveLightMode(2), 0) << "other profiles are not touched";
    // Asking for an unknown mode fails yet still clears the active one: GetActiveLightMode then
    // returns 0, not the previous 3.
    EXPECT_FALSE(db_.SetActiveLightMode(1, 42)) << "an update of no row fails";
    EXPECT_EQ(db_.GetActiveLightMode(1), 0) << "no mode is active after an unknown one";
    EXPECT_FALSE(db_.SetLightBrightness(1, 42, 5));
    EXPECT_FALSE(db_.UpdateLightMode(1, 42, update));
    LightModeList lights;
    EXPECT_EQ(db_.ListLightModes(1, lights), 3);
    EXPECT_FALSE(db_.GetLightMode(1, 42, read));
}

// AddMacro fills in play_type 0, play_times 1, delay_type 1 and delay_time 0, while
// AddMacroWithSettings stores the given values.
TEST_F(RecordsTest, MacrosAndTheirNames) {
    const int first = db_.AddMacro(L"Burst");
    ASSERT_GT(first, 0);
    MacroInfo read;
    ASSERT_TRUE(db_.GetMacro(first, read));
    EXPECT_EQ(read.name, L"Burst");
    EXPECT_EQ(read.play_type, 0);
    EXPECT_EQ(read.play_times, 1);
    EXPECT_EQ(read.delay_type, 1);
    EXPECT_EQ(read.delay_time, 0);

    const int second =
        db_.AddMacroWithSettings(MacroInfo{0, L"\u041C\u0430\u043A\u0440\u043E", 2, 5, 0, 30});
    ASSERT_GT(second, first);
    // The second argument is a macro id excluded from the check; -1 excludes none. The comparison
    // is case-sensitive, so "burst" is not found.
    EXPECT_TRUE(db_.MacroNameExists(L"Burst", -1));
    EXPECT_FALSE(db_.MacroNameExists(L"Burst", first)) << "its own name does not count";
    EXPECT_TRUE(db_.MacroNameExists(L"Burst", second));
    EXPECT_FALSE(db_.MacroNameExists(L"burst", -1));

    ASSERT_TRUE(db_.RenameMacro(first, L"Burst 2"));
    MacroInfo changed{second, L"Spray", 1, 3, 2, 15};
    ASSERT_TRUE(db_.UpdateMacro(changed));
    MacroList macros;
    // The macros come back in the order they were added, so the renamed first one is at index 0.
    ASSERT_EQ(db_.ListMacros(macros), 2);
    EXPECT_EQ(macros[0]->name, L"Burst 2");
    EXPECT_EQ(macros[1]->name, L"Spray");
    EXPECT_EQ(macros[1]->play_type, 1);
    EXPECT_EQ(macros[1]->play_times, 3);
    EXPECT_EQ(macros[1]->delay_type, 2);
    EXPECT_EQ(macros[1]->delay_time, 15);
}

TEST_F(RecordsTest, MacroEventsComeBackInStepOrderAndGoWithTheirMacro) {
    const int macro = db_.AddMacro(L"Steps");
    const int other = db_.AddMacro(L"Other");
    std::vector<MacroEvent> events;
    // Events are added out of order (2, 0, 3, 1); the list must still come back sorted by
    // record_index 0 to 3, with type, value and delay derived from that index.
    for (int index : {2, 0, 3, 1}) {
        events.push_back(MacroEvent{0, macro, index % 2, index, 0x41 + index, 10 * index,
                                    L"step " + std::to_wstring(index)});
    }
    db_.AddMacroEvents(events);
    // An event of another macro must not show up in the first macro's list.
    ASSERT_GT(db_.AddMacroEvent(MacroEvent{0, other, 1, 0, 5, 5, L"x"}), 0);

    MacroEventList read;
    ASSERT_EQ(db_.ListMacroEvents(macro, read), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(read[i]->record_index, i);
        EXPECT_EQ(read[i]->macro_id, macro);
        EXPECT_EQ(read[i]->type, i % 2);
        EXPECT_EQ(read[i]->value, 0x41 + i);
        EXPECT_EQ(read[i]->delay_time, 10 * i);
        EXPECT_EQ(read[i]->desc, L"step " + std::to_wstring(i));
    }
    // Adding does not replace: the caller deletes first.
    db_.AddMacroEvents({MacroEvent{0, macro, 0, 4, 1, 1, L""}});
    EXPECT_EQ(db_.ListMacroEvents(macro, read), 5);
    ASSERT_TRUE(db_.DeleteMacroEvents(macro));
    EXPECT_EQ(db_.ListMacroEvents(macro, read), 0);

    // Deleting a macro removes its events as well, so the list for it is empty afterwards.
    ASSERT_TRUE(db_.DeleteMacro(other));
    EXPECT_EQ(db_.ListMacroEvents(other, read), 0);
    MacroInfo gone;
    EXPECT_FALSE(db_.GetMacro(other, gone));
    // Deleting an unknown id succeeds, while renaming one fails.
    EXPECT_TRUE(db_.DeleteMacro(12345)) << "deleting nothing still succeeds";
    EXPECT_FALSE(db_.RenameMacro(12345, L"x")) << "renaming nothing does not";
}

// A trigger refuses one event of the batch, as a full disk or a damaged page would.
TEST_F(RecordsTest, AMacroIsStoredWithAllItsEventsOrNone) {
    const int macro = db_.AddMacro(L"Half");
    // The trigger aborts the insert of record_index 2, the third of four events, so the first two
    // have already gone in when the batch fails.
    ASSERT_EQ(db_.Execute("CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord "
                          "WHEN NEW.record_index = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              SQLITE_OK);
    std::vector<MacroEvent> events;
    for (int index = 0; index < 4; ++index) {
        events.push_back(MacroEvent{0, macro, 1, index, 0x41, 10, L"step"});
    }
    const bool stored = db_.AddMacroEvents(events);
    MacroEventList read;
    // None of the four events remain, so the two written before the refusal were rolled back with
    // the rest.
    EXPECT_EQ(db_.ListMacroEvents(macro, read), 0) << "no half macro is kept";
    EXPECT_FALSE(stored);

    // Once the trigger is dropped, the same batch is stored in full, so the earlier failure left
    // nothing behind that blocks it.
    ASSERT_EQ(db_.Execute("DROP TRIGGER refuse"), SQLITE_OK);
    EXPECT_TRUE(db_.AddMacroEvents(events));
    EXPECT_EQ(db_.ListMacroEvents(macro, read), 4);
}

// After CloseDeviceDatabase, every write reports failure (0 or false), and MacroNameExists and
// ListMacroEvents report nothing found instead of failing in another way.
TEST_F(RecordsTest, WritesFailCleanlyOnAClosedStore) {
    db_.CloseDeviceDatabase();
    EXPECT_EQ(db_.SaveButtonAssignment(ButtonAssignment{0, 1, 0, 1, 0, L"", 1, 1}), 0);
    EXPECT_FALSE(db_.SetButtonDescription(1, 1, L"x"));
    EXPECT_FALSE(db_.DeleteProfileButtons(1));
    EXPECT_EQ(db_.AddLightMode(LightModeSettings{}), 0);
    EXPECT_FALSE(db_.SetActiveLightMode(1, 1));
    EXPECT_FALSE(db_.DeleteMacro(1));
    EXPECT_FALSE(db_.MacroNameExists(L"x", -1));
    EXPECT_FALSE(db_.AddMacroEvents({MacroEvent{}}));
    MacroEventList events;
    EXPECT_EQ(db_.ListMacroEvents(0, events), 0);
}

}  // namespace
