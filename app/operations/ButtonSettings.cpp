/*
 * Checks and stores the function a button page picks for one button of a profile, removes such
 * records again, and lists each button with its stored or default function. Each public operation
 * holds the store's recursive lock for its whole run and refuses an unknown profile or button
 * before it touches anything. SetButtonFunction goes through BuildRecord, which picks a table
 * check, a key check, a macro lookup or the fire-key check by the choice's kind, then fills the
 * record's values and text. A successful change returns a device task naming the button, passed
 * through IfActive with the profile.
 */
#include "app/operations/ButtonSettings.h"

#include <algorithm>
#include <set>

#include "app/buttonfunctions/KeyCodes.h"
#include "app/operations/ConfigValues.h"
#include "app/store/DeviceDataDB.h"

namespace {

// Highest index accepted when the model gives no button list; the refusal text prints it too.
constexpr int kMaxButtonIndex = 255;
constexpr int kLeftButton = 0;
constexpr int kAllButtonsResetMask = 1;

// Linear scan that returns the first entry whose value matches, or nullptr; with duplicate values
// the earlier entry wins, and callers read its textId.
template <typename Table>
const typename Table::value_type* FindValue(const Table& table, int32_t value) {
    for (const auto& entry : table) {
        if (entry.value == value) {
            return &entry;
        }
    }
    return nullptr;
}

// Joins the table's values in ascending order, whatever order the table keeps, for refusal texts;
// e.g. values 3, 1, 2 give "1, 2, 3", and an empty table gives an empty string.
template <typename Table>
std::wstring ValueList(const Table& table) {
    std::vector<int32_t> values;
    for (const auto& entry : table) {
        values.push_back(entry.value);
    }
    std::sort(values.begin(), values.end());
    std::wstring list;
    for (int32_t value : values) {
        list += (list.empty() ? L"" : L", ") + std::to_wstring(value);
    }
    return list;
}

// An empty lookup gives empty text instead of a call, so a record can still be built without
// language texts.
std::wstring Text(const LangTextLookup& text, int id) {
    return text ? text(id) : std::wstring();
}

// Gives nullopt when the button is accepted: with an empty list, any index 0-255; otherwise only
// listed indices. The refusal lists the indices in the given order, e.g. list {0, 1, 2, 3, 4} and
// button 9 give "button must be one of 0, 1, 2, 3, 4".
std::optional<PageResult> CheckButton(int button, const ButtonIndexList& buttons) {
    const bool known = buttons.empty()
                           ? button >= 0 && button <= kMaxButtonIndex
                           : std::find(buttons.begin(), buttons.end(), button) != buttons.end();
    if (known) {
        return std::nullopt;
    }
    std::wstring list;
    for (int index : buttons) {
        list += (list.empty() ? L"" : L", ") + std::to_wstring(index);
    }
    return PageResult::Refused(buttons.empty()
                                   ? L"button must be 0-" + std::to_wstring(kMaxButtonIndex)
                                   : L"button must be one of " + list);
}

// Fills macro_value... and macro_desc of the record, or gives the refusal.
template <typename Table>
std::optional<PageResult> FromTable(const Table& table, std::wstring_view what,
                                    const ButtonFunctionChoice& choice, const LangTextLookup& text,
                                    ButtonAssignment& record) {
    // An unmatched value leaves the record's values untouched and names every valid value; the
    // text comes from the matched entry's textId, not from the value itself.
    const auto* entry = FindValue(table, choice.value);
    if (entry == nullptr) {
        return PageResult::Refused(std::wstring(what) + L" must be one of " + ValueList(table));
    }
    record.macro_value = choice.value;
    record.macro_desc = Text(text, entry->textId);
    return std::nullopt;
}

// Splits the packed value from FireMouseFunction or FireVirtualKeyFunction into source (quotient
// by kFireSourceFactor) and code (remainder). A mouse code needs a MouseButtonName, and a key code
// must be 1-255 and map to a HID usage. Any other source is refused as a key. The code is checked
// first, so a bad code is reported before a bad interval or count. Both ranges are inclusive.
std::optional<PageResult> FireKey(const ButtonFunctionChoice& choice, const LangTextLookup& text,
                                  ButtonAssignment& record) {
    const int source = choice.value / kFireSourceFactor;
    const int code = choice.value % kFireSourceFactor;
    if (source == kFireSourceMouse) {
        if (MouseButtonName(code).empty()) {
            return PageResult::Refused(L"fire button must be 1, 2, 4, 8 or 16");
        }
    } else if (source != kFireSourceKey || code <= 0 || code > 255 ||
               VirtualKeyToUsage(code) == 0) {
        return PageResult::Refused(L"fire key must be a named key");
    }
    if (choice.value2 < kFireMinInterval || choice.value2 > kFireMaxInterval) {
        return PageResult::Refused(L"fire interval must be " + std::to_wstring(kFireMinInterval) +
                                   L"-" + std::to_wstring(kFireMaxInterval) + L" ms");
    }
    if (choice.value3 < kFireMinCount || choice.value3 > kFireMaxCount) {
        return PageResult::Refused(L"fire count must be " + std::to_wstring(kFireMinCount) + L"-" +
                                   std::to_wstring(kFireMaxCount));
    }
    // The three values are written only after every check passes.
    record.macro_value = choice.value;
    record.macro_value2 = choice.value2;
    record.macro_value3 = choice.value3;
    record.macro_desc = Text(text, kFireKeyTextId);
    return std::nullopt;
}

// Sets macro_type first and then dispatches on the kind. Each branch either fills macro_value
// (plus value2/value3 for keys and fire keys) and macro_desc and returns nullopt, or returns a
// refusal. The caller drops a refused record, so the early macro_type write then has no effect.
std::optional<PageResult> BuildRecord(DeviceDataDB& db, const ButtonFunctionChoice& choice,
                                      const LangTextLookup& text, ButtonAssignment& record) {
    record.macro_type = choice.kind;
    switch (choice.kind) {
        case kMouseFunction:
            return FromTable(kMouseCodes, L"mouse function", choice, text, record);
        case kMediaFunction:
            return FromTable(kMediaCodes, L"media function", choice, text, record);
        case kThreeGroupFunction:
            return FromTable(kThreeGroupCodes, L"group function", choice, text, record);
        case kFiveGroupFunction:
            return FromTable(kFiveGroupCodes, L"group function", choice, text, record);
        case kSystemFunction:
            return FromTable(kSystemCodes, L"system function", choice, text, record);
        // Kind 9 has no table: only value 1 is accepted.
        case kButton85Function:
            if (choice.value != 1) {
                return PageResult::Refused(L"function 9 takes the value 1");
            }
            record.macro_value = 1;
            record.macro_desc = Text(text, kButton85TextId);
            return std::nullopt;
        case kKeyFunction: {
            // Value 0 means modifiers only and skips the name check, while any other value needs a
            // KeyName. Both values zero is checked after the ranges, so KeyFunction(0, 0) reports
            // the missing key.
            if (choice.value < 0 || choice.value > 255 ||
                (choice.value != 0 && KeyName(choice.value).empty())) {
                return PageResult::Refused(L"key must be a named key");
            }
            if (choice.value2 < 0 || choice.value2 > 15) {
                return PageResult::Refused(
                    L"modifiers must be 0-15 (1 Ctrl, 2 Shift, 4 Alt, 8 Win)");
            }
            if (choice.value == 0 && choice.value2 == 0) {
                return PageResult::Refused(L"give a key, a modifier or both");
            }
            record.macro_value = choice.value;
            record.macro_value2 = choice.value2;
            // The name the person saw for the key, when the page gives it.
            const std::wstring key = choice.value == 0        ? std::wstring()
                                     : choice.keyName.empty() ? KeyName(choice.value)
                                                              : choice.keyName;
            // Joins modifiers and key name; with key 0 only the modifier names remain, as in "Alt"
            // for modifier 4 alone.
            record.macro_desc = KeyCombinationText(choice.value2, key);
            return std::nullopt;
        }
        case kMacroFunction: {
            MacroInfo macro;
            // Ids of 0 or below are refused without asking the store; the macro's stored name
            // becomes the record's text.
            if (choice.value <= 0 || !db.GetMacro(choice.value, macro)) {
                return PageResult::Refused(L"macro " + std::to_wstring(choice.value) +
                                           L" does not exist");
            }
            record.macro_value = choice.value;
            record.macro_desc = macro.name;
            return std::nullopt;
        }
        case kFireKeyFunction:
            return FireKey(choice, text, record);
        // Any kind outside the cases, e.g. 10, is refused here.
        default:
            return PageResult::Refused(L"function kind must be 1-9");
    }
}

// Device task of the given code that names the affected button.
PageTask ButtonTask(int code, int button) {
    PageTask task = MakeTask(code);
    task.button = button;
    return task;
}

}  // namespace

// Fixed kinds use only value; value2 and value3 stay zero and keyName stays empty.
ButtonFunctionChoice FixedFunction(int32_t kind, int32_t value) {
    return {kind, value, 0, 0};
}

ButtonFunctionChoice KeyFunction(int32_t usage, int32_t modifiers, const std::wstring& keyName) {
    return {kKeyFunction, usage, modifiers, 0, keyName};
}

ButtonFunctionChoice MacroFunction(int32_t macroId) {
    return {kMacroFunction, macroId, 0, 0};
}

// Packs source and button bit into one value, kFireSourceMouse * kFireSourceFactor + bit, which
// FireKey splits again.
ButtonFunctionChoice FireMouseFunction(int32_t buttonBit, int32_t intervalMs, int32_t count) {
    return {kFireKeyFunction, kFireSourceMouse * kFireSourceFactor + buttonBit, intervalMs, count};
}

ButtonFunctionChoice FireKeyFunction(int32_t usage, int32_t intervalMs, int32_t count) {
    // A usage without a virtual key gives code 0, which SetButtonFunction refuses.
    return FireVirtualKeyFunction(UsageToVirtualKey(usage), intervalMs, count);
}

// The virtual key is packed unchecked; FireKey later refuses it unless it is 1-255 and has a HID
// usage.
ButtonFunctionChoice FireVirtualKeyFunction(int32_t virtualKey, int32_t intervalMs, int32_t count) {
    return {kFireKeyFunction, kFireSourceKey * kFireSourceFactor + virtualKey, intervalMs, count};
}

// Any stored value other than 1 leaves the left button unlocked.
bool IsLeftButtonLocked(DeviceDataDB& db, int profile) {
    return ReadConfigInt(db, profile, L"leftbtn_lock") == 1;
}

// Checks the profile, the button, the left-button lock and then the choice, all before writing, so
// every refusal stores nothing. The recursive mutex covers both checks and save, so no other
// holder of the lock changes the store in between. The record is stored on function layer 0.
PageResult SetButtonFunction(DeviceDataDB& db, int profile, int button,
                             const ButtonFunctionChoice& choice, const LangTextLookup& text,
                             const ButtonIndexList& buttons) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    if (auto refused = CheckButton(button, buttons)) {
        return *refused;
    }
    if (button == kLeftButton && IsLeftButtonLocked(db, profile)) {
        return PageResult::Refused(L"the left button is locked; unlock it first");
    }
    ButtonAssignment record;
    record.profile = profile;
    record.fn_layer = 0;
    record.key_code = button;
    if (auto refused = BuildRecord(db, choice, text, record)) {
        return *refused;
    }
    // A returned id of 0 means the store failed; any other id is handed back with the result.
    const int keyId = db.SaveButtonAssignment(record);
    if (keyId == 0) {
        return PageResult::StoreFailed();
    }
    return PageResult::Done(IfActive(db, profile, {ButtonTask(PageTaskCode::kSendButton, button)}),
                            keyId);
}

// Uses the same lock and the same button-list rules as SetButtonFunction, but has no left-button
// lock check, so a locked left button can still be reset.
PageResult ResetButton(DeviceDataDB& db, int profile, int button, const ButtonIndexList& buttons) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    if (auto refused = CheckButton(button, buttons)) {
        return *refused;
    }
    ButtonAssignment record;
    record.profile = profile;
    record.key_code = button;
    record.macro_type = kMouseFunction;
    db.SaveButtonAssignment(record);  // zero values: only removes the row
    // The save's result is not used: success is judged by the row being gone, and a row that
    // remains reports a store failure.
    ButtonAssignment left;
    if (db.GetButtonAssignment(profile, button, left)) {
        return PageResult::StoreFailed();
    }
    return PageResult::Done(
        IfActive(db, profile, {ButtonTask(PageTaskCode::kResetButton, button)}));
}

// No button check here: every record of the profile is deleted, and a failed delete returns a
// store failure before any task is made.
PageResult ResetAllButtons(DeviceDataDB& db, int profile) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    if (!db.DeleteProfileButtons(profile)) {
        return PageResult::StoreFailed();
    }
    PageTask task = MakeTask(PageTaskCode::kRestoreButtons);
    task.resetMask = kAllButtonsResetMask;
    return PageResult::Done(IfActive(db, profile, {task}));
}

// Builds one entry per default in the given order, then lays stored records over them. A record
// whose button matches a default replaces that entry's function and text and marks it stored. A
// record for any other button becomes an extra entry; extras are sorted by index and appended.
std::vector<ButtonValue> ReadButtonValues(DeviceDataDB& db, int profile,
                                          const std::vector<ButtonDefault>& defaults,
                                          const LangTextLookup& text,
                                          const MacroNameLocaliser& localiseMacroName) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    ButtonAssignmentList stored;
    db.ListButtonAssignments(profile, stored);
    std::vector<ButtonValue> values;
    // Indices that already have an entry; a second stored record for a button outside the defaults
    // finds its index here and is dropped.
    std::set<int> shown;
    for (const ButtonDefault& entry : defaults) {
        ButtonValue value;
        value.index = entry.index;
        value.function.profile = profile;
        value.function.key_code = entry.index;
        value.function.macro_type = entry.kind;
        value.function.macro_value = entry.value;
        value.text = entry.text;
        values.push_back(value);
        shown.insert(entry.index);
    }
    std::vector<ButtonValue> extra;
    for (const auto& record : stored) {
        // Described before matching, so the text is built even for a record that ends up dropped.
        const std::wstring description = DescribeButtonFunction(*record, text, localiseMacroName);
        // Searches only the defaults' entries, since extras live in their own vector; with
        // duplicate default indices, only the first is updated.
        auto it = std::find_if(values.begin(), values.end(),
                               [&](const ButtonValue& v) { return v.index == record->key_code; });
        ButtonValue* target = nullptr;
        if (it != values.end()) {
            target = &*it;
        } else if (shown.insert(record->key_code).second) {
            extra.emplace_back();
            // The pointer is used before the next emplace_back, so a reallocation of extra cannot
            // leave it dangling.
            target = &extra.back();
            target->index = record->key_code;
        }
        if (target != nullptr) {
            target->stored = true;
            target->function = *record;
            target->text = description;
        }
    }
    // Sorting makes the extras' order independent of the store's listing order, while the defaults
    // keep the caller's order.
    std::sort(extra.begin(), extra.end(),
              [](const ButtonValue& a, const ButtonValue& b) { return a.index < b.index; });
    values.insert(values.end(), extra.begin(), extra.end());
    return values;
}
