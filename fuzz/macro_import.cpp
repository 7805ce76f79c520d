// Macro file import into a temporary store: a file that is refused stores nothing; a file that
// imports stores one macro whose own export imports again to the same items.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "app/files/MacroFile.h"
#include "app/store/DeviceDataDB.h"
#include "fuzz/FuzzStore.h"
#include "quorl/core/Utf8.h"

namespace {

// Builds one text from each stored event's type, value, delay and description, separated by commas
// and semicolons, so two macros compare equal only when their items match field by field and in
// the same order.
std::wstring Items(DeviceDataDB& db, int macroId) {
    MacroEventList events;
    db.ListMacroEvents(macroId, events);
    std::wstring items;
    for (const auto& e : events) {
        items += std::to_wstring(e->type) + L"," + std::to_wstring(e->value) + L"," +
                 std::to_wstring(e->delay_time) + L"," + e->desc + L";";
    }
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DeviceDataDB& db = fuzz::TemporaryStore();
    // The whole store is captured before the import so that a refused file can be checked to have
    // left every row as it was.
    const std::string before = fuzz::StoreSnapshot(db);
    const std::filesystem::path path = fuzz::WriteInput("macro.xml", data, size);
    const PageResult imported = ImportMacroFile(db, path);
    if (!imported.ok) {
        if (fuzz::StoreSnapshot(db) != before) {
            fuzz::Fail("a refused macro file stored something");
        }
        return 0;
    }
    const std::filesystem::path exported = fuzz::TemporaryFolder() + "exported.xml";
    const PageResult written = ExportMacroFile(db, imported.value, exported);
    // When the export fails, its failed result stands in for the second import, so a failed export
    // is reported as the program refusing its own file.
    const PageResult again = written.ok ? ImportMacroFile(db, written.path) : written;
    if (!again.ok) {
        fuzz::Fail("the program refuses a macro file it wrote itself");
    }
    if (Items(db, again.value) != Items(db, imported.value)) {
        fuzz::Fail("a macro's own export imports with other items");
    }
    // Both copies are deleted so the store, shared by every input of the process, does not grow
    // from one input to the next.
    db.DeleteMacro(again.value);
    db.DeleteMacro(imported.value);
    return 0;
}
