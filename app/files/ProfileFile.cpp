/*
 * Moves one profile between the store and an XML file with root profile and a profileinfo element.
 * profileinfo holds the button assignments, optional lighting, the DPI levels and a fixed set of
 * mouse values. Import parses the whole file into ProfileFileData through four readers sharing one
 * AttributeReader. Only if no problem was found does it run StoreProfile inside a transaction.
 * After the commit it returns device tasks for the profile and appends a note for each button
 * whose macro could not be matched by name.
 */
#include "app/files/ProfileFile.h"

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/files/XmlFileFields.h"
#include "app/operations/ConfigValues.h"
#include "app/operations/LightingSettings.h"
#include "app/operations/NameText.h"
#include "app/operations/PerformanceSettings.h"
#include "app/store/DeviceDataDB.h"
#include "app/store/StoreTransaction.h"
#include "app/xml/XmlDocument.h"

namespace {

constexpr const wchar_t* kDeclaration = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// The children of "Mouse", in the order written, with the values the mouse reports can
// carry (wider than the pages offer: a value read back from the mouse must import again).
struct MouseValue {
    const wchar_t* key;
    int low;
    int high;
};
constexpr std::array<MouseValue, 7> kMouseValues = {{
    {L"button_respondtime", 0, 255},
    {L"report_rate", 0, 3},
    {L"sensor_flag", 0, 255},
    {L"liftoff_height", 0, 3},
    {L"scroll_flag", 1, 2},
    {L"e-sports_flag", 1, 2},
    {L"leftbtn_lock", 0, 1},
}};
// Largest 24-bit value, the upper bound for every colour attribute.
constexpr int kMaxColour = 0xFFFFFF;
// The button macro_type whose macro_value is a macro id; StoreProfile rebinds these by macro name.
constexpr int kMacroKind = 4;

// Level 0 is written and read as "DPI1", and kDpiLevels - 1 as "DPI" + kDpiLevels.
std::wstring DpiElement(int level) {
    return L"DPI" + std::to_wstring(level + 1);
}

// The lookup's result is not checked; the string starts empty and is written out as it is.
std::wstring Config(DeviceDataDB& db, int profile, std::wstring_view key) {
    std::wstring value;
    db.GetConfigValue(profile, key, value);
    return value;
}

void WriteNumber(XmlDocument& document, std::wstring_view name, int value) {
    document.WriteAttribute(name, std::to_wstring(value));
}

// A profile file checked whole, before anything is stored.
struct ProfileFileData {
    std::wstring name;
    std::vector<ButtonAssignment> keys;
    bool hasLighting = false;
    int lightMode = 0;
    std::vector<LightModeSettings> lights;
    bool hasDpi = false;
    int dpiFlag = 0;
    int dpiIndex = 0;
    int dpiCount = 0;
    // A level stays empty when the file has no element for it, and StoreProfile then leaves that
    // level's stored values alone.
    std::array<std::optional<std::pair<int, int>>, kDpiLevels> dpi;  // value, colour
    // Key and value pairs in kMouseValues order, only for elements the file has.
    std::vector<std::pair<std::wstring, int>> mouse;
};

void ReadKeys(XmlDocument& document, AttributeReader& read, ProfileFileData& data) {
    // No keyitems means no keys. StoreProfile still deletes the profile's buttons, so all of them
    // go back to defaults.
    if (!document.FindElement(L"keyitems") || !document.EnterElement()) {
        return;
    }
    while (read.Ok() && document.FindElement(L"item")) {
        read.SetContext(L"keyitems item " + std::to_wstring(data.keys.size() + 1));
        ButtonAssignment key;
        key.key_code = read.Number(L"key_code", 0, 255, 0);
        key.macro_type = read.Number(L"macro_type", 1, 9, 0);
        // Any non-negative value is allowed, since for the macro kind StoreProfile replaces it
        // with this store's id.
        key.macro_value = read.Number(L"macro_value", 0, INT_MAX, 0);
        key.macro_value2 = read.Number(L"macro_value2", 0, 65535, 0);
        key.macro_value3 = read.Number(L"macro_value3", 0, 65535, 0);
        key.macro_desc = read.Text(L"macro_desc", kMaxItemTextLength);
        data.keys.push_back(key);
    }
    // Returns to the level of profileinfo's children, where the next reader searches for its
    // element.
    document.LeaveElement();
}

void ReadLights(XmlDocument& document, AttributeReader& read, ProfileFileData& data) {
    if (!document.FindElement(L"Lightitems")) {
        return;
    }
    // Set before the items, so a Lightitems element without children still applies its active
    // mode.
    data.hasLighting = true;
    read.SetContext(L"Lightitems");
    data.lightMode = read.Number(L"lightmode", 0, kLightModeCount - 1, 0);
    if (!document.EnterElement()) {
        return;
    }
    while (read.Ok() && document.FindElement(L"item")) {
        read.SetContext(L"Lightitems item " + std::to_wstring(data.lights.size() + 1));
        LightModeSettings light;
        light.mode = read.Number(L"light_mode", 0, kLightModeCount - 1, 0);
        light.brightness = read.Number(L"brightness", 0, 255, 0);
        light.speed = read.Number(L"speed", 0, 255, 0);
        light.direction = read.Number(L"direction", 0, 255, 0);
        light.colorful = read.Number(L"colorful", 0, 255, 0);
        light.colorindex = read.Number(L"colorindex", 0, 255, 0);
        light.color_value = read.Number(L"color_value", 0, kMaxColour, 0);
        data.lights.push_back(light);
    }
    document.LeaveElement();
}

void ReadDpi(XmlDocument& document, AttributeReader& read, ProfileFileData& data) {
    if (!document.FindElement(L"Mouse_DPI")) {
        return;
    }
    data.hasDpi = true;
    read.SetContext(L"Mouse_DPI");
    // std::nullopt, where other reads pass 0, supplies no fallback value for these three
    // attributes.
    data.dpiFlag = read.Number(L"dpi_flag", 0, 255, std::nullopt);
    data.dpiIndex = read.Number(L"dpi_index", 0, kDpiLevels - 1, std::nullopt);
    data.dpiCount = read.Number(L"dpi_count", 1, kDpiLevels, std::nullopt);
    // As the DPI page: the active level is one of the levels in use.
    if (read.Ok() && data.dpiIndex >= data.dpiCount) {
        const std::wstring index = std::to_wstring(data.dpiIndex);
        const std::wstring count = std::to_wstring(data.dpiCount);
        read.Fail(FileWordId::kActiveLevel,
                  L"Mouse_DPI: \"dpi_index\" must be 0-" + std::to_wstring(data.dpiCount - 1) +
                      L" with " + count + L" levels in use (not " + index + L")",
                  {index, count});
    }
    if (!document.EnterElement()) {
        return;
    }
    // The loop stops once the reader has a problem; levels the file omits are skipped.
    for (int level = 0; level < kDpiLevels && read.Ok(); ++level) {
        if (document.FindElement(DpiElement(level))) {
            read.SetContext(DpiElement(level));
            // What the DPI settings report carries, as the page stores it.
            const int value = read.SteppedNumber(L"value", kMinDpi, kMaxDpi, kDpiStep);
            const int colour = read.Number(L"color", 0, kMaxColour, std::nullopt);
            data.dpi[level] = std::pair{value, colour};
        }
    }
    document.LeaveElement();
}

void ReadMouse(XmlDocument& document, AttributeReader& read, ProfileFileData& data) {
    if (!document.FindElement(L"Mouse") || !document.EnterElement()) {
        return;
    }
    for (const MouseValue& entry : kMouseValues) {
        // Only the known keys are looked for, in table order; other children of Mouse are ignored.
        // The ranges come from the table.
        if (read.Ok() && document.FindElement(entry.key)) {
            read.SetContext(entry.key);
            data.mouse.emplace_back(entry.key,
                                    read.Number(L"value", entry.low, entry.high, std::nullopt));
        }
    }
    document.LeaveElement();
}

// The store's macro of that name; 0 when it has none. Ids differ between stores, names are
// what a person chose.
int MacroNamed(DeviceDataDB& db, const std::wstring& name) {
    MacroList macros;
    db.ListMacros(macros);
    for (const auto& macro : macros) {
        // An empty name never matches, so a key with no macro_desc resolves to 0. When two macros
        // share a name, the first one listed wins.
        if (!name.empty() && macro->name == name) {
            return macro->macro_id;
        }
    }
    return 0;
}

// Stores the file's profile; notes gets a line for each button that could not be bound.
bool StoreProfile(DeviceDataDB& db, int profile, const ProfileFileData& data,
                  const ProfileFileOptions& options, std::vector<std::wstring>& notes) {
    // The name is applied only when asked for and non-empty; otherwise the profile keeps its own.
    if (options.applyName && !data.name.empty() && !db.RenameProfile(profile, data.name)) {
        return false;
    }
    // All existing buttons are cleared first, so buttons the file does not list end at their
    // defaults.
    if (!db.DeleteProfileButtons(profile)) {
        return false;
    }
    for (ButtonAssignment key : data.keys) {
        if (key.macro_type == kMacroKind) {
            // The file's macro id is replaced by this store's id for the same name. For example,
            // desc "Go" with value 12 becomes 5 if this store's "Go" is macro 5. With no such
            // macro, the button is skipped with a note.
            key.macro_value = MacroNamed(db, key.macro_desc);
            if (key.macro_value == 0) {
                notes.push_back(L"button " + std::to_wstring(key.key_code) +
                                L" keeps its default: this store has no macro named \"" +
                                key.macro_desc + L"\"");
                continue;
            }
        }
        key.profile = profile;
        // Every imported assignment goes to layer 0, whatever layer it came from.
        key.fn_layer = 0;
        // Zero values store nothing, which leaves the button at its default.
        if (db.SaveButtonAssignment(key) == 0 && (key.macro_value != 0 || key.macro_value2 != 0)) {
            return false;
        }
    }
    if (options.withLighting && data.hasLighting) {
        // The modes are ensured before the active mode and per-mode values are written.
        if (!EnsureLightModes(db, profile) || !db.SetActiveLightMode(profile, data.lightMode)) {
            return false;
        }
        for (const LightModeSettings& item : data.lights) {
            LightModeSettings light;
            if (!db.GetLightMode(profile, item.mode, light)) {
                continue;  // a mode this profile does not have
            }
            // Only these six fields come from the file; the stored mode row keeps its other
            // fields.
            light.brightness = item.brightness;
            light.speed = item.speed;
            light.direction = item.direction;
            light.colorful = item.colorful;
            light.colorindex = item.colorindex;
            light.color_value = item.color_value;
            if (!db.UpdateLightMode(profile, item.mode, light)) {
                return false;
            }
        }
    }
    // Each write runs before "&& stored" is tested, so one failed write does not skip the rest,
    // yet any failure makes the result false.
    bool stored = true;
    // DPI values are written only when the file had Mouse_DPI, and per level only for levels it
    // listed.
    if (data.hasDpi) {
        stored = WriteConfigInt(db, profile, L"dpi_flag", data.dpiFlag) && stored;
        stored = WriteConfigInt(db, profile, L"dpi_index", data.dpiIndex) && stored;
        stored = WriteConfigInt(db, profile, L"dpi_count", data.dpiCount) && stored;
        for (int level = 0; level < kDpiLevels; ++level) {
            if (data.dpi[level]) {
                stored = WriteConfigInt(db, profile, DpiValueKey(level), data.dpi[level]->first) &&
                         stored;
                stored =
                    WriteConfigInt(db, profile, DpiColourKey(level), data.dpi[level]->second) &&
                    stored;
            }
        }
    }
    for (const auto& [key, value] : data.mouse) {
        stored = WriteConfigInt(db, profile, key, value) && stored;
    }
    return stored;
}

}  // namespace

PageResult ExportProfileFile(DeviceDataDB& db, int profile, const std::filesystem::path& path,
                             const ProfileFileOptions& options) {
    // The store's lock is held for the whole export, so all reads see one state.
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    std::wstring name;
    db.GetProfileName(profile, name);

    XmlDocument document;
    document.SetDocumentText(kDeclaration);
    document.AppendElement(L"profile");
    document.EnterElement();
    document.AppendElement(L"profileinfo");
    document.WriteAttribute(L"name", name);
    // Entering profileinfo makes keyitems and the later sections its children, unlike the macro
    // file, where items sit beside macroinfo.
    document.EnterElement();

    document.AppendElement(L"keyitems");
    document.EnterElement();
    ButtonAssignmentList keys;
    db.ListButtonAssignments(profile, keys);
    for (const auto& key : keys) {
        document.AppendElement(L"item");
        WriteNumber(document, L"key_code", key->key_code);
        WriteNumber(document, L"macro_type", key->macro_type);
        WriteNumber(document, L"macro_value", key->macro_value);
        WriteNumber(document, L"macro_value2", key->macro_value2);
        WriteNumber(document, L"macro_value3", key->macro_value3);
        document.WriteAttribute(L"macro_desc", key->macro_desc);
    }
    document.LeaveElement();

    if (options.withLighting) {
        LightingValues lighting = ReadLighting(db, profile);
        document.AppendElement(L"Lightitems");
        // The active mode is an attribute of Lightitems; ReadLights reads it back as lightmode.
        WriteNumber(document, L"lightmode", db.GetActiveLightMode(profile));
        document.EnterElement();
        for (const auto& light : lighting.modes) {
            document.AppendElement(L"item");
            WriteNumber(document, L"light_mode", light->mode);
            WriteNumber(document, L"brightness", light->brightness);
            WriteNumber(document, L"speed", light->speed);
            WriteNumber(document, L"direction", light->direction);
            WriteNumber(document, L"colorful", light->colorful);
            WriteNumber(document, L"colorindex", light->colorindex);
            WriteNumber(document, L"color_value", light->color_value);
        }
        document.LeaveElement();
    }

    // Always written, with every level from 1 to kDpiLevels. Values go out as the stored text.
    document.AppendElement(L"Mouse_DPI");
    for (const wchar_t* key : {L"dpi_flag", L"dpi_index", L"dpi_count"}) {
        document.WriteAttribute(key, Config(db, profile, key));
    }
    document.EnterElement();
    for (int level = 0; level < kDpiLevels; ++level) {
        document.AppendElement(DpiElement(level));
        document.WriteAttribute(L"value", Config(db, profile, DpiValueKey(level)));
        document.WriteAttribute(L"color", Config(db, profile, DpiColourKey(level)));
    }
    document.LeaveElement();

    document.AppendElement(L"Mouse");
    document.EnterElement();
    // Nothing follows Mouse, so the document is saved without leaving its elements.
    for (const MouseValue& entry : kMouseValues) {
        document.AppendElement(entry.key);
        document.WriteAttribute(L"value", Config(db, profile, entry.key));
    }

    const std::filesystem::path target = WithXmlExtension(path);
    if (!document.SaveFile(target)) {
        return PageResult::StoreFailed(L"could not write " + QuotedPath(target));
    }
    PageResult result = PageResult::Done({}, profile);
    result.path = target;
    return result;
}

PageResult ImportProfileFile(DeviceDataDB& db, const std::filesystem::path& path, int profile,
                             const ProfileFileOptions& options) {
    // Checked before the file is touched, so a bad profile is reported even when the file is also
    // bad.
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    const std::wstring quoted = QuotedPath(path);
    const FileWords words(options.text);
    if (!XmlFileExists(path)) {
        return PageResult::Refused(words.Refusal(words.Missing(path)));
    }
    XmlDocument document;
    if (!document.LoadFile(path)) {
        return PageResult::Refused(words.Refusal(words.NotLoaded(path, document)));
    }
    if (!document.FindElement(L"profile") || !document.EnterElement()) {
        return PageResult::Refused(
            words.Refusal(words.WrongRoot(path, L"profile", FileWordId::kNotProfile)));
    }
    if (!document.FindElement(L"profileinfo")) {
        return PageResult::Refused(words.Refusal(
            words.Say(FileWordId::kNotProfile, quoted + L" has no \"profileinfo\"", {quoted})));
    }
    ProfileFileData data;
    AttributeReader read(document, words);
    read.SetContext(L"profileinfo");
    // Only a name that is applied must fit.
    data.name = read.Text(L"name", options.applyName ? kMaxNameLength : SIZE_MAX);
    // The readers run only when profileinfo has children, in file-section order. Each returns
    // early when its element is absent, and once the reader has a problem the later loops read
    // nothing.
    if (document.EnterElement()) {
        ReadKeys(document, read, data);
        ReadLights(document, read, data);
        ReadDpi(document, read, data);
        ReadMouse(document, read, data);
    }
    if (!read.Ok()) {
        return PageResult::Refused(words.Refusal(quoted + L": " + read.Problem()));
    }

    // One transaction covers the rename, buttons, lighting and config. Any false result drops all
    // of it, and the notes are reported only after a commit.
    StoreTransaction transaction(db);
    std::vector<std::wstring> notes;
    if (!transaction.Active() || !StoreProfile(db, profile, data, options, notes) ||
        !transaction.Commit()) {
        return PageResult::StoreFailed();
    }
    // Task 5 writes the profile without its DPI level count; task 9 sends the DPI settings
    // with it.
    PageTask task = MakeTask(PageTaskCode::kProfileSwitch);
    task.profile = profile;
    PageResult result =
        PageResult::Done(IfActive(db, profile, {task, MakeTask(PageTaskCode::kSendDpi)}), profile);
    for (const std::wstring& note : notes) {
        // Notes are joined with "; ". Two notes give "first; second", appended after any existing
        // message.
        result.message += (result.message.empty() ? L"" : L"; ") + note;
    }
    return result;
}
