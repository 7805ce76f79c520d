// Profile file import into a temporary store: a file that is refused stores nothing; a file that
// imports stores what its own export says again (exporting and importing that export changes
// nothing).
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "app/files/ProfileFile.h"
#include "app/store/DeviceDataDB.h"
#include "fuzz/FuzzStore.h"
#include "quorl/core/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DeviceDataDB& db = fuzz::TemporaryStore();
    const std::string before = fuzz::StoreSnapshot(db);
    const std::filesystem::path path = fuzz::WriteInput("profile.xml", data, size);
    ProfileFileOptions options;
    options.applyName = size > 0 && (data[0] & 1) != 0;
    const int profile = 2;  // not the active one: no tasks, the same rules
    const PageResult imported = ImportProfileFile(db, path, profile, options);
    if (!imported.ok) {
        if (fuzz::StoreSnapshot(db) != before) {
            fuzz::Fail("a refused profile file stored something");
        }
        return 0;
    }
    const std::string afterImport = fuzz::StoreContents(db);
    const std::filesystem::path exported = fuzz::TemporaryFolder() + "exported.xml";
    const PageResult written = ExportProfileFile(db, profile, exported, options);
    if (!written.ok) {
        fuzz::Fail("an imported profile cannot be exported");
    }
    if (!ImportProfileFile(db, written.path, profile, options).ok) {
        fuzz::Fail("the program refuses a profile file it wrote itself");
    }
    if (const std::string now = fuzz::StoreContents(db); now != afterImport) {
        std::fprintf(stderr, "%s\n", fuzz::FirstDifference(afterImport, now).c_str());
        fuzz::Fail("importing the export of an imported profile changes the store");
    }
    return 0;
}
