/*
 * Converts one stored macro to and from an XML file. Export reads the macro with ReadMacro and
 * writes macroinfo and each item as decimal or text attributes. Import checks every attribute
 * through one AttributeReader and stops reading items at its first problem. Only a file that
 * passes whole reaches the store. There the items are sorted by index, renumbered from 0 and added
 * under the new macro's id, all inside one transaction, so a refused or failed import leaves
 * nothing behind.
 */
#include "app/files/MacroFile.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "app/buttonfunctions/KeyCodes.h"
#include "app/files/XmlFileFields.h"
#include "app/operations/MacroRecords.h"
#include "app/operations/NameText.h"
#include "app/store/DeviceDataDB.h"
#include "app/store/StoreTransaction.h"
#include "app/xml/XmlDocument.h"

namespace {

constexpr const wchar_t* kDeclaration = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
// Item types run 0 to 11. Any type without its own case in ItemValueRange, such as 7, gets the
// signed range -255..255.
constexpr int kMaxItemType = 11;

void WriteNumber(XmlDocument& document, std::wstring_view name, int value) {
    document.WriteAttribute(name, std::to_wstring(value));
}

// The item types whose values are key codes; both get ReadKeyValue's check after the range check.
constexpr int kKeyDown = 2;
constexpr int kKeyUp = 3;

// The value range of an item by its type: delays are 16 bits on the mouse, keys are virtual-key
// codes (checked further by ReadKeyValue), buttons and wheel amounts one byte (wheel amounts
// signed).
std::pair<int, int> ItemValueRange(int type) {
    switch (type) {
        case 0:
        case kKeyDown:
        case kKeyUp:
            // No range limit here: key items are checked by ReadKeyValue instead. For example, 300
            // passes this range but fails the key check.
            return {INT_MIN, INT_MAX};
        case 1:
            // A delay item with value 70000 is refused as outside 0-65535.
            return {0, 65535};
        case 4:
        case 5:
            return {0, 255};
        default:
            return {-255, 255};
    }
}

// A key item's virtual-key code: any byte, as the window stores them, or a wider code that the
// key conversion maps (the mouse gets its usage).
int ReadKeyValue(AttributeReader& read, int value) {
    // Checks only while the reader has no problem yet, so the first failure stays the one
    // reported. The value comes back unchanged either way; the failure is held in the reader.
    if (read.Ok() && !IsStorableVirtualKey(value)) {
        read.Fail(FileWordId::kNotKeyCode,
                  read.Where() + L"\"value\" must be a virtual-key code: 0-255, 301, 302 or 666",
                  {std::to_wstring(value)});
    }
    return value;
}

}  // namespace

PageResult ExportMacroFile(DeviceDataDB& db, int macroId, const std::filesystem::path& path,
                           const MacroNameLocaliser& localiseName) {
    MacroValues macro;
    // Tested before the lookup, so a closed store is reported as a store failure rather than as a
    // refused, unknown macro.
    if (!db.IsOpened()) {
        return PageResult::StoreFailed(L"the settings store is not open");
    }
    // An unknown id, such as 999 in the tests, is refused rather than reported as a store failure.
    if (!ReadMacro(db, macroId, macro)) {
        return PageResult::Refused(L"macro " + std::to_wstring(macroId) + L" does not exist");
    }
    XmlDocument document;
    // The declaration is set as raw text first, so the file starts with it, followed by CRLF.
    document.SetDocumentText(kDeclaration);
    document.AppendElement(L"macro");
    // After entering macro, each appended element is its child. macroinfo is not entered, so its
    // attributes land on it and macroitems becomes its sibling.
    document.EnterElement();
    document.AppendElement(L"macroinfo");
    document.WriteAttribute(L"macro_name",
                            localiseName ? localiseName(macro.info.name) : macro.info.name);
    WriteNumber(document, L"macro_type", macro.info.play_type);
    WriteNumber(document, L"play_times", macro.info.play_times);
    WriteNumber(document, L"delay_type", macro.info.delay_type);
    WriteNumber(document, L"delay_time", macro.info.delay_time);
    document.AppendElement(L"macroitems");
    document.EnterElement();
    for (const auto& item : macro.items) {
        document.AppendElement(L"item");
        document.WriteAttribute(L"desc", item->desc);
        WriteNumber(document, L"index", item->record_index);
        WriteNumber(document, L"type", item->type);
        WriteNumber(document, L"value", item->value);
        // The item's delay_time goes out as "timestamp", the same name the import reads it back
        // from.
        WriteNumber(document, L"timestamp", item->delay_time);
    }
    const std::filesystem::path target = WithXmlExtension(path);
    // A write failure, such as a missing folder, is a store failure, not a refusal.
    if (!document.SaveFile(target)) {
        return PageResult::StoreFailed(L"could not write " + QuotedPath(target));
    }
    PageResult result = PageResult::Done({}, macroId);
    result.path = target;
    return result;
}

PageResult ImportMacroFile(DeviceDataDB& db, const std::filesystem::path& path,
                           const LangTextLookup& text) {
    // Quoted once and reused in every refusal message that names the file.
    const std::wstring quoted = QuotedPath(path);
    const FileWords words(text);
    if (!XmlFileExists(path)) {
        return PageResult::Refused(words.Refusal(words.Missing(path)));
    }
    XmlDocument document;
    // Unreadable files are refused with a message built from the document's load error, such as
    // not well-formed XML or a file too large.
    if (!document.LoadFile(path)) {
        return PageResult::Refused(words.Refusal(words.NotLoaded(path, document)));
    }
    // Both a different root and a macro element that cannot be entered get the wrong-root refusal.
    if (!document.FindElement(L"macro") || !document.EnterElement()) {
        return PageResult::Refused(
            words.Refusal(words.WrongRoot(path, L"macro", FileWordId::kNotMacro)));
    }
    // macroinfo is required, but macroitems is optional: without it the macro is created with no
    // items.
    if (!document.FindElement(L"macroinfo")) {
        return PageResult::Refused(words.Refusal(
            words.Say(FileWordId::kNotMacro, quoted + L" has no \"macroinfo\"", {quoted})));
    }
    // One reader for the whole file. Its context prefixes each problem, giving messages such as
    // "item 1: ...".
    AttributeReader read(document, words);
    read.SetContext(L"macroinfo");
    MacroInfo info;
    info.name = read.Text(L"macro_name", kMaxNameLength);
    // Checked only while the reader is still clean, so a missing or empty name fails here and an
    // earlier problem is not overwritten.
    if (read.Ok() && info.name.empty()) {
        read.Fail(FileWordId::kMissing, L"macroinfo: \"macro_name\" is missing", {L"macro_name"});
    }
    // The last argument is used for an absent attribute; the tests import files that omit
    // macro_type, delay_type and delay_time.
    info.play_type = read.Number(L"macro_type", 0, 2, 0);
    info.play_times = read.Number(L"play_times", 1, kMaxPlayTimes, 0);
    info.delay_type = read.Number(L"delay_type", 0, 2, 0);
    info.delay_time = read.Number(L"delay_time", 0, kMaxFixedDelayMs, 0);

    std::vector<MacroEvent> items;
    if (document.FindElement(L"macroitems") && document.EnterElement()) {
        while (read.Ok() && document.FindElement(L"item")) {
            // Checked before reading, so kMaxMacroItems items pass and the next one fails. The
            // context is cleared so the message carries no "item N:" prefix.
            if (items.size() == static_cast<size_t>(kMaxMacroItems)) {
                read.SetContext({});
                read.Fail(FileWordId::kTooManySteps,
                          L"a macro holds at most " + std::to_wstring(kMaxMacroItems) + L" items",
                          {std::to_wstring(kMaxMacroItems)});
                break;
            }
            // Items are numbered from 1 in file order; this number is independent of their index
            // attribute.
            read.SetContext(L"item " + std::to_wstring(items.size() + 1));
            MacroEvent item;
            item.desc = read.Text(L"desc", kMaxItemTextLength);
            item.record_index = read.Number(L"index", 0, INT_MAX, 0);
            // The type is read first because it picks the value range on the next lines.
            item.type = read.Number(L"type", 0, kMaxItemType, 0);
            const auto [low, high] = ItemValueRange(item.type);
            item.value = read.Number(L"value", low, high, 0);
            if (item.type == kKeyDown || item.type == kKeyUp) {
                item.value = ReadKeyValue(read, item.value);
            }
            // Delays are taken at any int value.
            item.delay_time = read.Number(L"timestamp", INT_MIN, INT_MAX, 0);
            items.push_back(item);
        }
    }
    // The refusal reads as the quoted path, a colon, then the reader's first problem.
    if (!read.Ok()) {
        return PageResult::Refused(words.Refusal(quoted + L": " + read.Problem()));
    }
    // Items go in index order and are numbered from 0, so the order survives any gaps.
    std::stable_sort(items.begin(), items.end(), [](const MacroEvent& a, const MacroEvent& b) {
        // The sort is stable, so items with equal indexes, such as several that omit index and
        // default to 0, keep their file order. For example, indexes 7 and 3 are stored as 0 (the
        // 3) and 1 (the 7).
        return a.record_index < b.record_index;
    });

    // Every return before Commit leaves the store unchanged, as the half-way failure test checks
    // with a snapshot.
    StoreTransaction transaction(db);
    if (!transaction.Active()) {
        return PageResult::StoreFailed();
    }
    // Done inside the transaction, so the free-name check and the insert see the same store. A
    // second import of "Go" becomes "Go 2".
    info.name = FreeMacroName(db, info.name);
    const int id = db.AddMacroWithSettings(info);
    // An id of 0 means the insert failed.
    if (id == 0) {
        return PageResult::StoreFailed();
    }
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].macro_id = id;
        items[i].record_index = static_cast<int>(i);
        // A 0 result means the event was not stored; the whole macro is dropped with it.
        if (db.AddMacroEvent(items[i]) == 0) {
            return PageResult::StoreFailed();
        }
    }
    if (!transaction.Commit()) {
        return PageResult::StoreFailed();
    }
    return PageResult::Done({}, id);
}
