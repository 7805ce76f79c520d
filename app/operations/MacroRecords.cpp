/*
 * Manages macro records as a whole: checking that one exists, creating one under a free numbered
 * name, renaming, deleting and reading back. Rename and delete walk every profile's button
 * assignments so that buttons bound to the macro follow the change. Delete also returns
 * reset-button tasks for the given profile when that profile is active on the mouse. Creation,
 * rename, delete, ReadMacro and FreeMacroName hold the store's recursive lock for the whole call.
 */
#include "app/operations/MacroRecords.h"

#include "app/buttonfunctions/ButtonFunctionTables.h"
#include "app/operations/ConfigValues.h"
#include "app/operations/NameText.h"
#include "app/store/DeviceDataDB.h"

// Ids of zero or below are refused without a lookup; on success, macro holds the stored record for
// the caller to edit.
std::optional<PageResult> CheckMacro(DeviceDataDB& db, int macroId, MacroInfo& macro) {
    if (!db.IsOpened()) {
        return PageResult::StoreFailed(L"the settings store is not open");
    }
    if (macroId <= 0 || !db.GetMacro(macroId, macro)) {
        return PageResult::Refused(L"macro " + std::to_wstring(macroId) + L" does not exist");
    }
    return std::nullopt;
}

namespace {

// A button counts as bound only when its function type is kMacroFunction and its value is this
// macro's id.
bool BoundTo(const ButtonAssignment& assignment, int macroId) {
    return assignment.macro_type == kMacroFunction && assignment.macro_value == macroId;
}

}  // namespace

PageResult NewMacro(DeviceDataDB& db, std::wstring_view customWord) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (!db.IsOpened()) {
        return PageResult::StoreFailed(L"the settings store is not open");
    }
    MacroList macros;
    // Numbering starts one past the current macro count and climbs past taken names; with two
    // macros and "Custom 3" already taken, the new macro is "Custom 4".
    int n = db.ListMacros(macros) + 1;
    auto nameFor = [&](int number) {
        return std::wstring(customWord) + L" " + std::to_wstring(number);
    };
    while (db.MacroNameExists(nameFor(n), -1)) {
        ++n;
    }
    const int id = db.AddMacro(nameFor(n));
    if (id == 0) {
        return PageResult::StoreFailed();
    }
    return PageResult::Done({}, id);
}

PageResult RenameMacroRecord(DeviceDataDB& db, int /*profile*/, int macroId,
                             std::wstring_view typed) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    MacroInfo macro;
    if (auto refused = CheckMacro(db, macroId, macro)) {
        return *refused;
    }
    // Unlike the copy's name, a typed name is not shortened here.
    const std::wstring name = WithoutControlCharacters(typed);
    if (auto problem = NameProblem(name, L"a macro name")) {
        return PageResult::Refused(*problem);
    }
    if (db.MacroNameExists(name, macroId)) {
        return PageResult::Refused(L"another macro is already named \"" + std::wstring(name) +
                                   L"\"");
    }
    // Every profile's buttons, not only the current one's, so no profile keeps showing (and
    // exporting) the old name.
    ProfileList profiles;
    db.ListProfiles(profiles);
    for (const auto& owner : profiles) {
        ButtonAssignmentList buttons;
        db.ListButtonAssignments(owner->profile, buttons);
        for (const auto& button : buttons) {
            if (BoundTo(*button, macroId)) {
                // Button descriptions are rewritten before the macro record itself is renamed.
                db.SetButtonDescription(owner->profile, button->key_code, name);
            }
        }
    }
    if (!db.RenameMacro(macroId, name)) {
        return PageResult::StoreFailed();
    }
    return PageResult::Done({}, macroId);
}

PageResult DeleteMacroRecord(DeviceDataDB& db, int profile, int macroId) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    MacroInfo macro;
    if (auto refused = CheckMacro(db, macroId, macro)) {
        return *refused;
    }
    std::vector<PageTask> tasks;
    ProfileList profiles;
    db.ListProfiles(profiles);
    for (const auto& owner : profiles) {
        ButtonAssignmentList buttons;
        db.ListButtonAssignments(owner->profile, buttons);
        for (const auto& button : buttons) {
            if (!BoundTo(*button, macroId)) {
                continue;
            }
            // A fresh assignment that carries only the profile, the key and kMouseFunction
            // replaces the binding, so the button reverts to a mouse function.
            ButtonAssignment cleared;
            cleared.profile = owner->profile;
            cleared.key_code = button->key_code;
            cleared.macro_type = kMouseFunction;
            db.SaveButtonAssignment(cleared);
            // Only the page's profile gets device tasks; other profiles are changed in the store
            // alone and reach the mouse when switched to.
            if (owner->profile == profile) {
                PageTask task = MakeTask(PageTaskCode::kResetButton);
                task.button = button->key_code;
                tasks.push_back(task);
            }
        }
    }
    if (!db.DeleteMacro(macroId)) {
        return PageResult::StoreFailed();
    }
    return PageResult::Done(IfActive(db, profile, std::move(tasks)), macroId);
}

bool ReadMacro(DeviceDataDB& db, int macroId, MacroValues& macro) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    // Steps are cleared first, so a failed lookup leaves no stale items.
    macro.items.clear();
    if (!db.GetMacro(macroId, macro.info)) {
        return false;
    }
    db.ListMacroEvents(macroId, macro.items);
    return true;
}

int ReadMacros(DeviceDataDB& db, MacroList& macros) {
    return db.ListMacros(macros);
}

std::wstring FreeMacroName(DeviceDataDB& db, std::wstring_view name) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    std::wstring candidate(name);
    // Tries the name as given, then with " 2", " 3" and so on until a name is free.
    for (int n = 2; db.MacroNameExists(candidate, -1); ++n) {
        // The number goes on a shortened name rather than past the length limit.
        const std::wstring number = L" " + std::to_wstring(n);
        // With the suffix " 12", the base is cut to kMaxNameLength - 3 characters, so the whole
        // name stays within the limit.
        const size_t room = kMaxNameLength > number.size() ? kMaxNameLength - number.size() : 0;
        candidate = std::wstring(name.substr(0, room)) + number;
    }
    return candidate;
}
