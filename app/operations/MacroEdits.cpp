/*
 * Validates and stores edits to one macro: a copy with its steps, a new step list, and its play
 * and delay modes. Step writes go through StoreItems inside a StoreTransaction, so a copy or a
 * replacement either commits whole or fails. The mode edit is a single update under the store
 * lock. None of these calls queue device tasks.
 */
#include "app/operations/MacroEdits.h"

#include "app/buttonfunctions/KeyCodes.h"
#include "app/operations/MacroRecords.h"
#include "app/operations/NameText.h"
#include "app/store/DeviceDataDB.h"
#include "app/store/StoreTransaction.h"

namespace {

constexpr int kMaxItemType = 11;

// Why the step cannot be stored; empty when it can.
std::wstring ItemProblem(const MacroEvent& item) {
    if (item.type < 0 || item.type > kMaxItemType) {
        return L"a step's type must be 0-11";
    }
    switch (item.type) {
        case 1:
            return item.value >= 0 && item.value <= 65535 ? L"" : L"a delay must be 0-65535 ms";
        case 2:
        case 3:
            return IsStorableVirtualKey(item.value) ? L"" : L"a key step needs a virtual-key code";
        case 4:
        case 5:
            return item.value >= 0 && item.value <= 255 ? L"" : L"a button step needs a button bit";
        default:
            return L"";
    }
}

// Replaces the macro's steps inside the caller's transaction.
bool StoreItems(DeviceDataDB& db, int macroId, std::vector<MacroEvent>& items) {
    // Indices are rewritten from vector order, so incoming record_index values are ignored. Each
    // description loses its control characters and is cut to kMaxItemTextLength.
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].macro_id = macroId;
        items[i].record_index = static_cast<int32_t>(i);
        items[i].desc = WithoutControlCharacters(items[i].desc).substr(0, kMaxItemTextLength);
    }
    MacroEventList old;
    // The delete runs only when old steps exist, so a macro with no steps is not treated as a
    // delete failure.
    if (db.ListMacroEvents(macroId, old) > 0 && !db.DeleteMacroEvents(macroId)) {
        return false;
    }
    return items.empty() || db.AddMacroEvents(items);
}

}  // namespace

PageResult CopyMacroRecord(DeviceDataDB& db, int macroId, std::wstring_view name) {
    StoreTransaction transaction(db);
    MacroInfo macro;
    if (auto refused = CheckMacro(db, macroId, macro)) {
        return *refused;
    }
    // The name is cleaned and cut before the check, so a name made only of control characters ends
    // up empty and is refused.
    std::wstring base = WithoutControlCharacters(name).substr(0, kMaxNameLength);
    if (auto problem = NameProblem(base, L"a macro name")) {
        return PageResult::Refused(*problem);
    }
    MacroEventList source;
    db.ListMacroEvents(macroId, source);
    if (!transaction.Active()) {
        return PageResult::StoreFailed();
    }
    // FreeMacroName appends a number when the name is taken; "Custom" becomes "Custom 2".
    macro.name = FreeMacroName(db, base);
    const int id = db.AddMacroWithSettings(macro);
    if (id == 0) {
        return PageResult::StoreFailed();
    }
    std::vector<MacroEvent> items;
    for (const auto& e : source) {
        // Copies the source steps; StoreItems then assigns them to the new id and renumbers them.
        items.push_back(*e);
    }
    if (!StoreItems(db, id, items) || !transaction.Commit()) {
        return PageResult::StoreFailed();
    }
    return PageResult::Done({}, id);
}

PageResult SetMacroItems(DeviceDataDB& db, int macroId, std::vector<MacroEvent> items) {
    StoreTransaction transaction(db);
    MacroInfo macro;
    if (auto refused = CheckMacro(db, macroId, macro)) {
        return *refused;
    }
    // The count is checked before any step, so an oversized list is refused whatever its content.
    if (items.size() > static_cast<size_t>(kMaxMacroItems)) {
        return PageResult::Refused(L"a macro holds at most " + std::to_wstring(kMaxMacroItems) +
                                   L" steps");
    }
    for (const MacroEvent& item : items) {
        if (std::wstring problem = ItemProblem(item); !problem.empty()) {
            return PageResult::Refused(problem);
        }
    }
    if (!transaction.Active() || !StoreItems(db, macroId, items) || !transaction.Commit()) {
        return PageResult::StoreFailed();
    }
    return PageResult::Done({}, macroId);
}

PageResult SetMacroModes(DeviceDataDB& db, int macroId, int playType, int playTimes, int delayType,
                         int delayMs) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    MacroInfo macro;
    if (auto refused = CheckMacro(db, macroId, macro)) {
        return *refused;
    }
    if (playType < 0 || playType > 2 || delayType < 0 || delayType > 2) {
        return PageResult::Refused(L"play and delay modes are 0, 1 or 2");
    }
    if (playType == 0 && (playTimes < 1 || playTimes > kMaxPlayTimes)) {
        return PageResult::Refused(L"a repeat count must be 1-255");
    }
    if (delayType == 2 && (delayMs < 1 || delayMs > kMaxFixedDelayMs)) {
        return PageResult::Refused(L"a fixed delay must be 1-10000 ms");
    }
    macro.play_type = playType;
    // Values the chosen mode does not use are normalised: play times becomes 1 unless play mode is
    // 0, and the delay becomes 0 unless delay mode is 2.
    macro.play_times = playType == 0 ? playTimes : 1;
    macro.delay_type = delayType;
    macro.delay_time = delayType == 2 ? delayMs : 0;
    if (!db.UpdateMacro(macro)) {
        return PageResult::StoreFailed();
    }
    return PageResult::Done({}, macroId);
}
