// macro: the macros of the model's store, their files, and binding one to a button.
#include <cstdint>
#include <filesystem>

#include "app/cli/CliButtons.h"
#include "app/cli/CliCommands.h"
#include "app/cli/CliSession.h"
#include "app/files/MacroFile.h"
#include "app/lang/LangText.h"
#include "app/lang/MacroNames.h"
#include "app/operations/MacroRecords.h"
#include "app/operations/NameText.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/core/Utf8.h"

namespace {

std::string Utf8(const std::wstring& text) {
    return Quorl::WideToUtf8(text);
}

// An id is a whole number from 1 to INT32_MAX; zero, negatives and text fail, and the verb then
// falls through to the usage error.
bool Id(const std::string& text, int& id) {
    long long n = 0;
    if (!CliNumberArg(text, 1, INT32_MAX, n)) {
        return false;
    }
    id = static_cast<int>(n);
    return true;
}

// Lists the store's macros with their localised names; an empty store prints "none" as text and an
// empty array as JSON.
int List(CliSession& s) {
    MacroList macros;
    ReadMacros(s.Store(), macros);
    JsonValue list = JsonValue::MakeArray();
    std::vector<std::string> text = {"Macros:"};
    for (const auto& m : macros) {
        const std::wstring name = LocaliseMacroListName(m->name);
        list.Append(JsonValue::MakeObject().Set("id", m->macro_id).Set("name", name));
        text.push_back("  " + std::to_string(m->macro_id) + "  " + Utf8(name));
    }
    if (macros.empty()) {
        text.push_back("  none");
    }
    s.Out().Result(JsonValue::MakeObject().Set("macros", list), text);
    return kExitDone;
}

// An id that is not in the store is a usage error rather than a failure, so it exits with
// kExitUsage.
int Show(CliSession& s, int id) {
    MacroValues macro;
    if (!ReadMacro(s.Store(), id, macro)) {
        s.Out().Error("no macro " + std::to_string(id));
        return kExitUsage;
    }
    const MacroInfo& info = macro.info;
    JsonValue items = JsonValue::MakeArray();
    std::vector<std::string> text = {
        "Macro " + std::to_string(id) + ": " + Utf8(LocaliseMacroListName(info.name)),
        "  play type " + std::to_string(info.play_type) + ", " + std::to_string(info.play_times) +
            " times, delay type " + std::to_string(info.delay_type) + ", delay " +
            std::to_string(info.delay_time) + " ms"};
    for (const auto& e : macro.items) {
        items.Append(JsonValue::MakeObject()
                         .Set("type", e->type)
                         .Set("value", e->value)
                         .Set("delay", e->delay_time)
                         .Set("text", e->desc));
        // The text line shows each item's record_index; the JSON items carry no index, and their
        // order in the array stands for it.
        text.push_back("  " + std::to_string(e->record_index) + "  type " +
                       std::to_string(e->type) + "  value " + std::to_string(e->value) +
                       "  delay " + std::to_string(e->delay_time) + " ms  " + Utf8(e->desc));
    }
    s.Out().Result(JsonValue::MakeObject()
                       .Set("id", id)
                       .Set("name", LocaliseMacroListName(info.name))
                       .Set("play_type", info.play_type)
                       .Set("play_times", info.play_times)
                       .Set("delay_type", info.delay_type)
                       .Set("delay_time", info.delay_time)
                       .Set("items", items),
                   text);
    return kExitDone;
}

// A change of the store's macros alone.
int StoreChange(CliSession& s, const PageResult& result, const std::string& done, JsonValue json) {
    if (int prepared = CliPrepareChange(s, CliChangeKind::kStoreOnly); prepared != kExitDone) {
        return prepared;
    }
    return CliFinishChange(s, result, done, std::move(json), CliChangeKind::kStoreOnly);
}

}  // namespace

// Reading verbs (list, show, export) come before the window check; every verb after it changes the
// store.
int CliMacro(CliSession& s, const CliArgs& args) {
    if (args.empty() || (args.size() == 1 && args[0] == "list")) {
        return List(s);
    }
    const std::string& verb = args[0];
    int id = 0;
    if (verb == "show" && args.size() == 2 && Id(args[1], id)) {
        return Show(s, id);
    }
    if (verb == "export" && args.size() == 3 && Id(args[1], id)) {
        // Reads the store and writes a file: allowed while the window runs.
        PageResult result =
            ExportMacroFile(s.Store(), id, s.FilePath(args[2]),
                            [](const std::wstring& n) { return LocaliseMacroListName(n); });
        // A store failure exits as failed; any other export error, such as a bad path or an
        // unknown id, is a usage error.
        if (!result.ok) {
            s.Out().Error(Utf8(result.message));
            return result.storeFailed ? kExitFailed : kExitUsage;
        }
        // The path shown is the one the export reports, passed through ShownPath.
        const std::string file = s.ShownPath(result.path);
        s.Out().Result(JsonValue::MakeObject().Set("id", id).Set("file", file),
                       {"Macro " + std::to_string(id) + " written to " + file});
        return kExitDone;
    }
    // The store changes from here on; none is allowed while the window runs.
    if (int refused = s.RefuseWhileWindowRuns(); refused != kExitDone) {
        return refused;
    }
    if (verb == "new" && args.size() == 1) {
        // The new macro is named from a language text, and its id comes back in result.value for
        // both the message and the JSON.
        PageResult result = NewMacro(s.Store(), GetLangText(L"LAN", 351));
        return StoreChange(s, result, "New macro " + std::to_string(result.value),
                           JsonValue::MakeObject().Set("id", result.value));
    }
    if (verb == "rename" && args.size() == 3 && Id(args[1], id)) {
        const int profile = s.Profile();
        // The store gets the name as typed, while the message and the JSON show it with its
        // control characters removed.
        const std::wstring typed = Quorl::Utf8ToWide(args[2]);
        const std::string name = Utf8(WithoutControlCharacters(typed));
        return StoreChange(s, RenameMacroRecord(s.Store(), profile, id, typed),
                           "Macro " + args[1] + " renamed to " + name,
                           JsonValue::MakeObject().Set("id", id).Set("name", name));
    }
    if (verb == "import" && args.size() == 2) {
        const std::filesystem::path file = s.FilePath(args[1]);
        // The imported file's path is taken from the client's folder through FilePath, and
        // result.value carries the id of the new macro.
        PageResult result = ImportMacroFile(s.Store(), file);
        return StoreChange(
            s, result,
            "Imported " + s.ShownPath(file) + " as macro " + std::to_string(result.value),
            JsonValue::MakeObject().Set("id", result.value));
    }
    if (verb == "delete" && args.size() == 2 && Id(args[1], id)) {
        // Buttons bound to it fall back to their defaults, and the mouse is told.
        return StoreChange(s, DeleteMacroRecord(s.Store(), s.Profile(), id),
                           "Macro " + args[1] + " deleted", JsonValue::MakeObject().Set("id", id));
    }
    long long button = 0;
    // The button number is parsed as a long long before any range check, so very large values do
    // not wrap.
    if (verb == "bind" && args.size() == 3 && Id(args[1], id) &&
        ParseWholeNumber(args[2], button)) {
        // Out-of-int numbers stay out of every button range.
        const int index = button < 0 || button > INT32_MAX ? -1 : static_cast<int>(button);
        return CliSetButton(s, index, MacroFunction(id), "macro " + args[1]);
    }
    return CliUsageError(s,
                         "macro takes list, show ID, new, rename ID NAME, delete ID, import "
                         "FILE, export ID FILE or bind ID BUTTON");
}
