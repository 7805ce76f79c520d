// Button assignments, lighting modes and macros of the per-model store.
#include <sqlite3.h>

#include "app/store/DeviceDataDB.h"
#include "app/store/StatementArgs.h"
#include "quorl/core/Utf8.h"

using Quorl::WideToUtf8;
using store_detail::ColumnWide;
using store_detail::PrepareAndBind;
using store_detail::RunOnce;

namespace {

// Column indexes follow the column order of t_key_macro_data's CREATE TABLE, which SELECT *
// returns; adding or reordering columns in the schema shifts every read after the change.
void ReadButtonAssignment(const SQLiteStatement& row, ButtonAssignment& out) {
    out.key_id = row.ColumnInt(0);
    out.profile = row.ColumnInt(1);
    out.fn_layer = row.ColumnInt(2);
    out.key_code = row.ColumnInt(3);
    out.layout_value = row.ColumnInt(4);
    out.layout_desc = ColumnWide(row, 5);
    out.macro_type = row.ColumnInt(6);
    out.macro_value = row.ColumnInt(7);
    out.macro_value2 = row.ColumnInt(8);
    out.macro_value3 = row.ColumnInt(9);
    out.macro_desc = ColumnWide(row, 10);
}

// Reads the 13 columns of t_light_data in their schema order, light_id at 0 through status at 12.
void ReadLightMode(const SQLiteStatement& row, LightModeSettings& out) {
    out.light_id = row.ColumnInt(0);
    out.profile = row.ColumnInt(1);
    out.name = ColumnWide(row, 2);
    out.mode = row.ColumnInt(3);
    out.brightness = row.ColumnInt(4);
    out.speed = row.ColumnInt(5);
    out.direction = row.ColumnInt(6);
    out.colorful = row.ColumnInt(7);
    out.colorindex = row.ColumnInt(8);
    out.color_value = row.ColumnInt(9);
    out.config_func = row.ColumnInt(10);
    out.reserved = row.ColumnInt(11);
    out.status = row.ColumnInt(12);
}

// Reads t_macro_data's six columns in their schema order; the name comes back as UTF-8 and is
// widened.
void ReadMacro(const SQLiteStatement& row, MacroInfo& out) {
    out.macro_id = row.ColumnInt(0);
    out.name = ColumnWide(row, 1);
    out.play_type = row.ColumnInt(2);
    out.play_times = row.ColumnInt(3);
    out.delay_type = row.ColumnInt(4);
    out.delay_time = row.ColumnInt(5);
}

// Reads t_macrorecord's seven columns in their schema order; desc at 4 is the only text column.
void ReadMacroEvent(const SQLiteStatement& row, MacroEvent& out) {
    out.record_id = row.ColumnInt(0);
    out.macro_id = row.ColumnInt(1);
    out.type = row.ColumnInt(2);
    out.record_index = row.ColumnInt(3);
    out.desc = ColumnWide(row, 4);
    out.value = row.ColumnInt(5);
    out.delay_time = row.ColumnInt(6);
}

// Reads the first row of a prepared query into out; false when there is none.
template <typename Record, typename Reader>
bool ReadFirst(SQLiteStatement& statement, int prepareResult, Record& out, Reader read) {
    // A failed prepare and an empty result both give false, and in either case out is left as it
    // was.
    if (prepareResult != SQLITE_OK || statement.Step() != SQLITE_ROW) {
        return false;
    }
    read(statement, out);
    return true;
}

// Reads every row of a prepared query into a freshly cleared list.
template <typename Record, typename Reader>
int ReadAll(SQLiteStatement& statement, int prepareResult,
            std::vector<std::unique_ptr<Record>>& list, Reader read) {
    // The list is cleared before anything else, so a failed prepare leaves it empty and returns 0.
    list.clear();
    if (prepareResult != SQLITE_OK) {
        return 0;
    }
    // Stops at the first step that does not return a row, whether the rows ran out or a read
    // failed, so the count is the rows read so far, as with a truncated file.
    while (statement.Step() == SQLITE_ROW) {
        auto record = std::make_unique<Record>();
        read(statement, *record);
        list.push_back(std::move(record));
    }
    return static_cast<int>(list.size());
}

// Shared by AddMacroEvent and AddMacroEvents so both bind the same six values in the same order.
constexpr const char* kInsertMacroEvent =
    "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) "
    "VALUES (?, ?, ?, ?, ?, ?);";

// Names the target row for Updated's report; for example LightWhat(2, 5) gives "lighting mode 5 of
// profile 2".
std::string LightWhat(int profile, int mode) {
    return "lighting mode " + std::to_string(mode) + " of profile " + std::to_string(profile);
}

}  // namespace

int DeviceDataDB::SaveButtonAssignment(const ButtonAssignment& a) {
    std::lock_guard guard(lock_);
    // Every method takes lock_ first so calls from several threads run one at a time. Deleting the
    // button's row first leaves at most one row per profile, layer and key code; the delete's own
    // result is not checked.
    RunOnce(*this,
            "DELETE FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?",
            a.profile, a.fn_layer, a.key_code);
    // A button without a row has its built-in function: an empty assignment only deletes.
    if (a.macro_value == 0 && a.macro_value2 == 0) {
        // With both macro values zero the method returns 0 after the delete and inserts no row.
        return 0;
    }
    // Both texts are converted to UTF-8 before binding, since the file stores text as UTF-8.
    const std::string layoutDesc = WideToUtf8(a.layout_desc);
    const std::string macroDesc = WideToUtf8(a.macro_desc);
    // Returns the id of the new row, taken from InsertedId.
    return InsertedId(RunOnce(
        *this,
        "INSERT INTO t_key_macro_data(profile, fn_layer, key_code, layout_value, layout_desc, "
        "macro_type, macro_value, macro_value2, macro_value3, macro_desc) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
        a.profile, a.fn_layer, a.key_code, a.layout_value, layoutDesc, a.macro_type, a.macro_value,
        a.macro_value2, a.macro_value3, macroDesc));
}

bool DeviceDataDB::GetButtonAssignment(int profile, int keyCode, ButtonAssignment& assignment) {
    std::lock_guard guard(lock_);
    SQLiteStatement statement;
    // Binds fn_layer 0, so only first-layer assignments are read here even though
    // SaveButtonAssignment stores any layer.
    const int prepared = PrepareAndBind(
        *this, statement,
        "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?",
        profile, 0, keyCode);
    return ReadFirst(statement, prepared, assignment, ReadButtonAssignment);
}

bool DeviceDataDB::SetButtonDescription(int profile, int keyCode, std::wstring_view text) {
    std::lock_guard guard(lock_);
    const std::string utf8 = WideToUtf8(text);
    // Updates only the first-layer row of the button; the last argument names that row for
    // Updated.
    return Updated(RunOnce(*this,
                           "UPDATE t_key_macro_data SET macro_desc = ? WHERE profile = ? and "
                           "fn_layer = ? and key_code = ?",
                           utf8, profile, 0, keyCode),
                   "description of button " + std::to_string(keyCode) + " of profile " +
                       std::to_string(profile));
}

int DeviceDataDB::ListButtonAssignments(int profile, ButtonAssignmentList& assignments) {
    std::lock_guard guard(lock_);
    SQLiteStatement statement;
    // Like GetButtonAssignment, lists first-layer rows only, in whatever order SQLite returns
    // them.
    const int prepared = PrepareAndBind(
        *this, statement, "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ?",
        profile, 0);
    return ReadAll(statement, prepared, assignments, ReadButtonAssignment);
}

bool DeviceDataDB::DeleteProfileButtons(int profile) {
    std::lock_guard guard(lock_);
    // Removes every layer's rows for the profile, not only layer 0.
    return StepSucceeded(RunOnce(*this, "DELETE FROM t_key_macro_data WHERE profile = ?", profile));
}

int DeviceDataDB::CountLightModes(int profile) {
    std::lock_guard guard(lock_);
    SQLiteStatement statement;
    // A failed prepare or step gives 0, the same value as a profile without lighting modes.
    if (PrepareAndBind(*this, statement, "select count(*) FROM t_light_data WHERE profile = ?",
                       profile) != SQLITE_OK ||
        statement.Step() != SQLITE_ROW) {
        return 0;
    }
    return statement.ColumnInt(0);
}

int DeviceDataDB::AddLightMode(const LightModeSettings& l) {
    std::lock_guard guard(lock_);
    const std::string name = WideToUtf8(l.name);
    // Inserts the light row with all twelve fields and returns its new id; light_id itself comes
    // from AUTOINCREMENT.
    return InsertedId(RunOnce(
        *this,
        "INSERT INTO t_light_data(profile, name, mode, brightness, speed, direction, colorful, "
        "colorindex, color_value, config_func, reserved, status) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
        l.profile, name, l.mode, l.brightness, l.speed, l.direction, l.colorful, l.colorindex,
        l.color_value, l.config_func, l.reserved, l.status));
}

bool DeviceDataDB::UpdateLightMode(int profile, int mode, const LightModeSettings& l) {
    std::lock_guard guard(lock_);
    // Leaves name, mode and status untouched; the row is found by profile and mode, not by
    // light_id.
    return Updated(
        RunOnce(*this,
                "UPDATE t_light_data SET brightness = ?, speed = ?, direction = ?, colorful = ?, "
                "colorindex = ?, color_value = ?, config_func = ?, reserved = ? "
                "WHERE profile = ? and mode = ?",
                l.brightness, l.speed, l.direction, l.colorful, l.colorindex, l.color_value,
                l.config_func, l.reserved, profile, mode),
        LightWhat(profile, mode));
}

bool DeviceDataDB::SetLightBrightness(int profile, int mode, int value) {
    std::lock_guard guard(lock_);
    // Sets one field of the mode's row; the result says whether Updated accepted the step.
    return Updated(
        RunOnce(*this, "UPDATE t_light_data SET brightness = ? WHERE profile = ? and mode = ?",
                value, profile, mode),
        LightWhat(profile, mode));
}

bool DeviceDataDB::SetLightSpeed(int profile, int mode, int value) {
    std::lock_guard guard(lock_);
    // Same pattern as SetLightBrightness, for the speed column.
    return Updated(
        RunOnce(*this, "UPDATE t_light_data SET speed = ? WHERE profile = ? and mode = ?", value,
                profile, mode),
        LightWhat(profile, mode));
}

bool DeviceDataDB::SetLightColor(int profile, int mode, int value) {
    std::lock_guard guard(lock_);
    // Same pattern as SetLightBrightness, for color_value.
    return Updated(
        RunOnce(*this, "UPDATE t_light_data SET color_value = ? WHERE profile = ? and mode = ?",
                value, profile, mode),
        LightWhat(profile, mode));
}

bool DeviceDataDB::SetActiveLightMode(int profile, int mode) {
    std::lock_guard guard(lock_);
    // Clears status on every mode of the profile before marking the chosen one, so these two
    // statements leave at most that one mode with status 1; the clear's result is not checked.
    RunOnce(*this, "UPDATE t_light_data SET status = ? WHERE profile = ?", 0, profile);
    return Updated(
        RunOnce(*this, "UPDATE t_light_data SET status = ? WHERE profile = ? and mode = ?", 1,
                profile, mode),
        LightWhat(profile, mode));
}

int DeviceDataDB::GetActiveLightMode(int profile) {
    std::lock_guard guard(lock_);
    SQLiteStatement statement;
    // Returns the mode of the first row with status 1, or 0 when none matches or the query fails,
    // so 0 also reads as no active mode.
    if (PrepareAndBind(*this, statement,
                       "SELECT mode FROM t_light_data WHERE profile = ? and status = ?", profile,
                       1) != SQLITE_OK ||
        statement.Step() != SQLITE_ROW) {
        return 0;
    }
    return statement.ColumnInt(0);
}

bool DeviceDataDB::GetLightMode(int profile, int mode, LightModeSettings& light) {
    std::lock_guard guard(lock_);
    SQLiteStatement statement;
    const int prepared =
        PrepareAndBind(*this, statement,
                       "SELECT * FROM t_light_data WHERE profile = ? AND mode = ?", profile, mode);
    // Fills light only when a row for that profile and mode exists.
    return ReadFirst(statement, prepared, light, ReadLightMode);
}

int DeviceDataDB::ListLightModes(int profile, LightModeList& lights) {
    std::lock_guard guard(lock_);
    SQLiteStatement statement;
    const int prepared =
        PrepareAndBind(*this, statement, "SELECT * FROM t_light_data WHERE profile = ?", profile);
    // Every lighting mode of the profile, read into a list cleared first.
    return ReadAll(statement, prepared, lights, ReadLightMode);
}

// Takes no lock itself; AddMacro and AddMacroWithSettings take lock_ before calling it, and any
// new caller must do the same.
int DeviceDataDB::InsertMacro(std::string_view name, int playType, int playTimes, int delayType,
                              int delayTime) {
    const std::string utf8Name(name);
    return InsertedId(RunOnce(*this,
                              "INSERT INTO t_macro_data(name, play_type, play_times, delay_type, "
                              "delay_time) VALUES (?, ?, ?, ?, ?);",
                              utf8Name, playType, playTimes, delayType, delayTime));
}

int DeviceDataDB::AddMacro(std::wstring_view name) {
    std::lock_guard guard(lock_);
    // A new macro starts with play_type 0, play_times 1, delay_type 1 and delay_time 0.
    return InsertMacro(WideToUtf8(name), 0, 1, 1, 0);
}

int DeviceDataDB::AddMacroWithSettings(const MacroInfo& m) {
    std::lock_guard guard(lock_);
    // Same insert as AddMacro, with the caller's own play and delay settings.
    return InsertMacro(WideToUtf8(m.name), m.play_type, m.play_times, m.delay_type, m.delay_time);
}

bool DeviceDataDB::MacroNameExists(std::wstring_view name, int excludedId) {
    std::lock_guard guard(lock_);
    const std::string utf8Name = WideToUtf8(name);
    SQLiteStatement statement;
    // A negative excludedId checks every macro; otherwise that macro's own row is skipped, so
    // renaming macro 7 to its current name reports no clash.
    const int prepared =
        excludedId < 0
            ? PrepareAndBind(*this, statement, "SELECT COUNT(*) FROM t_macro_data WHERE name = ?",
                             utf8Name)
            : PrepareAndBind(*this, statement,
                             "SELECT COUNT(*) FROM t_macro_data WHERE name = ? AND macro_id != ?",
                             utf8Name, excludedId);
    // A failed prepare or step reads as "no such name".
    return prepared == SQLITE_OK && statement.Step() == SQLITE_ROW && statement.ColumnInt(0) > 0;
}

bool DeviceDataDB::RenameMacro(int macroId, std::wstring_view name) {
    std::lock_guard guard(lock_);
    const std::string utf8Name = WideToUtf8(name);
    // Renames by id only; whether the name is taken is left to MacroNameExists.
    return Updated(
        RunOnce(*this, "UPDATE t_macro_data SET name = ? WHERE macro_id = ?", utf8Name, macroId),
        "name of macro " + std::to_string(macroId));
}

bool DeviceDataDB::DeleteMacro(int macroId) {
    std::lock_guard guard(lock_);
    // The macro row is deleted first; when that fails its events are left in place.
    if (!StepSucceeded(RunOnce(*this, "DELETE FROM t_macro_data WHERE macro_id = ?", macroId))) {
        return false;
    }
    // Deletes the macro's events as a separate statement after the macro row.
    return StepSucceeded(RunOnce(*this, "DELETE FROM t_macrorecord WHERE macro_id = ?", macroId));
}

bool DeviceDataDB::GetMacro(int macroId, MacroInfo& macro) {
    std::lock_guard guard(lock_);
    SQLiteStatement statement;
    // Fills macro only when a row with that id exists.
    const int prepared =
        PrepareAndBind(*this, statement, "SELECT * FROM t_macro_data WHERE macro_id = ?", macroId);
    return ReadFirst(statement, prepared, macro, ReadMacro);
}

bool DeviceDataDB::UpdateMacro(const MacroInfo& m) {
    std::lock_guard guard(lock_);
    const std::string name = WideToUtf8(m.name);
    // Rewrites every field except the id, which selects the row.
    return Updated(RunOnce(*this,
                           "UPDATE t_macro_data SET name = ?, play_type = ?, play_times = ?, "
                           "delay_type = ?,delay_time = ? WHERE macro_id = ?",
                           name, m.play_type, m.play_times, m.delay_type, m.delay_time, m.macro_id),
                   "macro " + std::to_string(m.macro_id));
}

int DeviceDataDB::ListMacros(MacroList& macros) {
    std::lock_guard guard(lock_);
    SQLiteStatement statement;
    // Every macro, with no WHERE clause and no ORDER BY.
    const int prepared = Prepare(statement, "SELECT * FROM t_macro_data");
    return ReadAll(statement, prepared, macros, ReadMacro);
}

int DeviceDataDB::AddMacroEvent(const MacroEvent& e) {
    std::lock_guard guard(lock_);
    const std::string desc = WideToUtf8(e.desc);
    // Inserts a single event outside any transaction and returns its new id.
    return InsertedId(RunOnce(*this, kInsertMacroEvent, e.macro_id, e.type, e.record_index, desc,
                              e.value, e.delay_time));
}

bool DeviceDataDB::AddMacroEvents(const std::vector<MacroEvent>& events) {
    std::lock_guard guard(lock_);
    // Half a macro would play wrong on the mouse: every event or none.
    SQLiteAutoTransaction transaction(this);
    // Without an active transaction nothing is inserted and the call fails.
    if (!transaction.IsActive()) {
        return false;
    }
    for (const MacroEvent& e : events) {
        const std::string desc = WideToUtf8(e.desc);
        if (!StepSucceeded(RunOnce(*this, kInsertMacroEvent, e.macro_id, e.type, e.record_index,
                                   desc, e.value, e.delay_time))) {
            // Returns false without calling Commit, so none of this batch's inserts is committed.
            return false;
        }
    }
    // The batch is committed only here, once every event has been inserted.
    return transaction.Commit();
}

int DeviceDataDB::ListMacroEvents(int macroId, MacroEventList& events) {
    std::lock_guard guard(lock_);
    SQLiteStatement statement;
    // Ordered by record_index, so the events come back in playing order whatever order they were
    // inserted in.
    const int prepared = PrepareAndBind(
        *this, statement,
        "SELECT * FROM t_macrorecord WHERE macro_id = ? ORDER BY record_index ASC", macroId);
    return ReadAll(statement, prepared, events, ReadMacroEvent);
}

bool DeviceDataDB::DeleteMacroEvents(int macroId) {
    std::lock_guard guard(lock_);
    // Removes only the events; the macro row itself stays.
    return StepSucceeded(RunOnce(*this, "DELETE FROM t_macrorecord WHERE macro_id = ?", macroId));
}
