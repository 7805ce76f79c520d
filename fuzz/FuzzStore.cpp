/*
 * Shared helpers for the fuzz targets: one temporary folder per process, a store opened in it once
 * with its profiles ensured, two ways of turning the store's tables into text, a way to find where
 * two such texts differ, and a way to write an input into the folder. TemporaryStore calls
 * TemporaryFolder, so the folder exists before the store opens. Both are function-local statics
 * that are made on their first call. The folder is removed at a normal exit. The store is created
 * with new and never deleted, so it lives until the process ends. StoreSnapshot keeps row order,
 * while StoreContents sorts its lines so that row order no longer matters.
 */
#include "fuzz/FuzzStore.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/lang/LanguageId.h"
#include "app/operations/ProfileSettings.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/core/Utf8.h"

namespace fuzz {
namespace {

// Removed when the process ends normally; a failing run leaves it for a look.
struct Folder {
    // mkdtemp fills in the X's of the path in place and the program aborts if that fails. The
    // trailing slash lets file names be appended directly.
    Folder() {
        path = std::filesystem::temp_directory_path() / "talvane-fuzz-XXXXXX";
        if (mkdtemp(path.data()) == nullptr) {
            std::abort();
        }
        std::filesystem::create_directories(path + "/db");
        path += "/";
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// A row callback: it appends each column's value, or "NULL" for a null, followed by '|', and ends
// the row with a newline. For example, the row (1, dpi, null) becomes "1|dpi|NULL|\n". Returning 0
// lets the query go on.
int AppendRow(void* context, int columns, char** values, char**) {
    std::string& rows = *static_cast<std::string*>(context);
    for (int i = 0; i < columns; ++i) {
        rows += values[i] != nullptr ? values[i] : "NULL";
        rows += '|';
    }
    rows += '\n';
    return 0;
}

}  // namespace

const std::string& TemporaryFolder() {
    // Created on the first call and destroyed at a normal exit, which removes the folder. An abort
    // skips the destructor and leaves the folder in place.
    static const Folder folder;
    return folder.path;
}

DeviceDataDB& TemporaryStore() {
    static DeviceDataDB* db = [] {
        // Set before the store is created.
        SetCurrentLanguageId(1033);
        auto* store = new DeviceDataDB();
        // Aborts unless the store opens and EnsureProfiles returns 1.
        if (!store->OpenDeviceDatabase(Quorl::Utf8ToWide(TemporaryFolder()), L"Veyra") ||
            EnsureProfiles(*store, L"Profile") != 1) {
            std::abort();
        }
        return store;
    }();
    return *db;
}

// Each table's name is followed by its rows in rowid order, so the same rows stored in another
// order compare different.
std::string StoreSnapshot(DeviceDataDB& db) {
    std::string rows;
    for (const char* table : {"t_configdata", "t_profile_data", "t_key_macro_data", "t_macro_data",
                              "t_macrorecord", "t_light_data"}) {
        rows += std::string(table) + ":\n";
        const std::string sql = std::string("SELECT * FROM ") + table + " ORDER BY rowid";
        db.Execute(sql.c_str(), &AppendRow, &rows);
    }
    return rows;
}

// Finds the first differing character, then returns the line containing it from both texts. For
// before "a\nbc\n" and after "a\nbd\n", at is 3, the newline is found at 1, and the result is was
// "bc", is "bd". The same start serves both texts because they agree up to at.
std::string FirstDifference(const std::string& before, const std::string& after) {
    size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at]) {
        ++at;
    }
    const size_t line = before.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = line == std::string::npos ? 0 : line + 1;
    auto lineAt = [from](const std::string& text) {
        return text.substr(from, text.find('\n', from) - from);
    };
    return "was \"" + lineAt(before) + "\", is \"" + lineAt(after) + "\"";
}

void Fail(const char* why) {
    std::fprintf(stderr, "fuzz: %s\n", why);
    std::abort();
}

// The first column tags each row with its table, and no rowid is selected. Sorting all lines
// together therefore makes two stores with the same rows compare equal whatever their insertion
// order.
std::string StoreContents(DeviceDataDB& db) {
    std::string contents;
    const char* queries[] = {
        "SELECT 'config', profile, key, value FROM t_configdata",
        "SELECT 'profile', profile, name, status, app, type FROM t_profile_data",
        "SELECT 'button', profile, fn_layer, key_code, layout_value, layout_desc, macro_type, "
        "macro_value, macro_value2, macro_value3, macro_desc FROM t_key_macro_data",
        "SELECT 'macro', macro_id, name, play_type, play_times, delay_type, delay_time "
        "FROM t_macro_data",
        "SELECT 'item', macro_id, type, record_index, desc, value, delay_time FROM t_macrorecord",
        "SELECT 'light', profile, name, mode, brightness, speed, direction, colorful, colorindex, "
        "color_value, config_func, reserved, status FROM t_light_data",
    };
    std::vector<std::string> lines;
    for (const char* sql : queries) {
        std::string rows;
        db.Execute(sql, &AppendRow, &rows);
        size_t from = 0;
        // Splits on '\n' and keeps each line's newline, so the joined result stays line by line.
        for (size_t end; (end = rows.find('\n', from)) != std::string::npos; from = end + 1) {
            lines.push_back(rows.substr(from, end - from + 1));
        }
    }
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines) {
        contents += line;
    }
    return contents;
}

// The folder path ends with '/', so name becomes a file inside it. An existing file is truncated,
// and the file's path is returned.
std::string WriteInput(const char* name, const uint8_t* data, size_t size) {
    const std::string path = TemporaryFolder() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace fuzz
