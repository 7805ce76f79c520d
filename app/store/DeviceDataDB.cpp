/*
 * Keeps one SQLite file per device as the settings store, and refuses any file that is not its
 * own. Opening follows a fixed order: it picks open-only or create from the file's state, refuses
 * a read-only file or one with foreign tables, then turns on the log and completes the schema and
 * defaults in one transaction. The reason for a refused open is kept as a Problem, worked out from
 * the failures the base connection counted after the open began. The device and inode recorded
 * after a good open let KeepAtPath notice a file replaced under the connection. Methods that touch
 * the connection take the recursive store lock.
 */
#include "app/store/DeviceDataDB.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <set>

#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/startup/Paths.h"
#include "app/startup/Trace.h"
#include "app/store/StatementArgs.h"
#include "quorl/core/Utf8.h"

using Quorl::WideToUtf8;
using store_detail::ColumnWide;
using store_detail::PrepareAndBind;
using store_detail::RunOnce;

namespace {

// Every statement uses IF NOT EXISTS, so running the whole list on a store that already has some
// tables only adds what it lacks.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS t_configdata(config_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, key TEXT, value TEXT)",
    "CREATE TABLE IF NOT EXISTS t_profile_data(profile INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT, status INTEGER, app TEXT, type INTEGER)",
    "CREATE INDEX IF NOT EXISTS profileindex ON t_profile_data(profile)",
    "CREATE TABLE IF NOT EXISTS t_key_macro_data(key_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, fn_layer INTEGER, key_code INTEGER, layout_value INTEGER, layout_desc TEXT, "
    "macro_type INTEGER, macro_value INTEGER, macro_value2 INTEGER, macro_value3 INTEGER, "
    "macro_desc TEXT)",
    "CREATE INDEX IF NOT EXISTS keyindex ON t_key_macro_data(key_id)",
    "CREATE TABLE IF NOT EXISTS t_key_otherdata(macro_value INTEGER PRIMARY KEY AUTOINCREMENT, "
    "macro_desc TEXT, param TEXT, type INTEGER)",
    "CREATE INDEX IF NOT EXISTS otheridindex ON t_key_otherdata(macro_value)",
    "CREATE TABLE IF NOT EXISTS t_macro_data(macro_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT, play_type INTEGER, play_times INTEGER, delay_type INTEGER, delay_time INTEGER)",
    "CREATE INDEX IF NOT EXISTS macroidindex ON t_macro_data(macro_id)",
    "CREATE TABLE IF NOT EXISTS t_macrorecord(record_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "macro_id INTEGER, type INTEGER, record_index INTEGER, desc TEXT, value INTEGER, "
    "delay_time INTEGER)",
    "CREATE INDEX IF NOT EXISTS macrorecordindex ON t_macrorecord(record_id)",
    "CREATE TABLE IF NOT EXISTS t_light_data(light_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, name TEXT, mode INTEGER, brightness INTEGER, speed INTEGER, "
    "direction INTEGER, colorful INTEGER, colorindex INTEGER, color_value INTEGER, "
    "config_func INTEGER, reserved INTEGER, status INTEGER)",
    "CREATE INDEX IF NOT EXISTS lightindex ON t_light_data(light_id)",
    "CREATE TABLE IF NOT EXISTS t_key_light_data(keylight_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, light_id INTEGER, key_code INTEGER, key_rgb INTEGER)",
    "CREATE INDEX IF NOT EXISTS keylightindex ON t_key_light_data(keylight_id)",
};

// Our tables and the columns the store reads and writes; a file holding any other table, or
// one of these without its columns, is not a store of ours.
struct TableColumns {
    const char* table;
    // Columns that must be present; a file's table may have more columns than these and still
    // pass.
    std::set<std::string> columns;
};

const TableColumns kTables[] = {
    {"t_configdata", {"config_id", "profile", "key", "value"}},
    {"t_profile_data", {"profile", "name", "status", "app", "type"}},
    {"t_key_macro_data",
     {"key_id", "profile", "fn_layer", "key_code", "layout_value", "layout_desc", "macro_type",
      "macro_value", "macro_value2", "macro_value3", "macro_desc"}},
    {"t_key_otherdata", {"macro_value", "macro_desc", "param", "type"}},
    {"t_macro_data", {"macro_id", "name", "play_type", "play_times", "delay_type", "delay_time"}},
    {"t_macrorecord",
     {"record_id", "macro_id", "type", "record_index", "desc", "value", "delay_time"}},
    {"t_light_data",
     {"light_id", "profile", "name", "mode", "brightness", "speed", "direction", "colorful",
      "colorindex", "color_value", "config_func", "reserved", "status"}},
    {"t_key_light_data", {"keylight_id", "profile", "light_id", "key_code", "key_rgb"}},
};

struct DefaultConfigRow {
    const char* key;
    const char* value;
};

// The rows every new profile receives, in this order.
constexpr DefaultConfigRow kDefaultConfig[] = {
    {"version", "1.0.1"},
    {"lightmode", "3"},
    {"sleep_light", "3"},
    {"wakeup_mode", "4"},
    {"report_rate", "3"},
    {"button_respondtime", "8"},
    {"sensor_flag", "53"},
    {"liftoff_height", "1"},
    {"scroll_flag", "1"},
    {"e-sports_flag", "1"},
    {"leftbtn_lock", "1"},
    {"dpi_flag", "4"},
    {"dpi_index", "1"},
    {"dpi_count", "4"},
    {"dpi_group0_value", "1000"},
    {"dpi_group1_value", "1600"},
    {"dpi_group2_value", "3200"},
    {"dpi_group3_value", "5000"},
    {"dpi_group4_value", "12000"},
    {"dpi_group5_value", "16000"},
    {"dpi_group0_rgb", "255"},
    {"dpi_group1_rgb", "65280"},
    {"dpi_group2_rgb", "16711680"},
    {"dpi_group3_rgb", "8388736"},
    {"dpi_group4_rgb", "16777215"},
    {"dpi_group5_rgb", "16711935"},
};

// Deleting from sqlite_sequence resets the AUTOINCREMENT counters, so rows added after a clear get
// ids from 1 again.
constexpr const char* kClearStatements[] = {
    "DELETE FROM t_configdata",    "DELETE FROM t_profile_data",   "DELETE FROM t_key_macro_data",
    "DELETE FROM t_key_otherdata", "DELETE FROM t_macro_data",     "DELETE FROM t_macrorecord",
    "DELETE FROM t_light_data",    "DELETE FROM t_key_light_data", "DELETE FROM sqlite_sequence",
};

// FULLMUTEX opens the connection in SQLite's serialized mode, so SQLite itself serialises calls
// made from several threads.
constexpr int kOpenExisting = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
constexpr int kOpenCreate = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;

constexpr int kDefaultProfiles = 5;
// Text number passed to GetLangText for the word that begins default profile names.
constexpr int kProfileWordText = 61;

// Decides the open flags in OpenAndComplete: only Present is opened without the create flag.
enum class FileState { Missing, Empty, Present };

// Each phrase follows the store's path in a trace line, e.g. "store: <path> is damaged"; kNone, or
// a value outside the enum, gives an empty phrase.
const char* ProblemPhrase(DeviceDataDB::Problem problem) {
    using P = DeviceDataDB::Problem;
    switch (problem) {
        case P::kNone:
            return "";
        case P::kCannotOpen:
            return "cannot be opened or created";
        case P::kReadOnly:
            return "cannot be written (read-only)";
        case P::kNotDatabase:
            return "is not an SQLite database";
        case P::kDamaged:
            return "is damaged";
        case P::kForeignTables:
            return "holds tables that are not the store's";
        case P::kBusy:
            return "is busy: another program is writing to it";
        case P::kDiskFull:
            return "could not be completed: the disk is full";
        case P::kIncomplete:
            return "could not be completed";
    }
    return "";
}

// Any stat failure counts as Missing, not only an absent entry, and only a regular file can be
// Empty, so a zero-length entry of another kind is Present.
FileState StateOf(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return FileState::Missing;
    }
    return S_ISREG(info.st_mode) && info.st_size == 0 ? FileState::Empty : FileState::Present;
}

// Less room than a new store takes: its file, its log and its index together.
constexpr uint64_t kRoomForAStore = 512 * 1024;

// Where the disk is full, SQLite may only say "disk I/O error" or "unable to open": its
// shared-memory index cannot grow. The folder's free space tells the cause.
bool FolderOnFullDisk(const std::string& path) {
    struct statvfs info;
    // The folder of "/data/db/M1_data.db" is "/data/db/"; a bare name has no slash, so rfind gives
    // npos, npos + 1 wraps to 0, and the current folder is checked.
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    // Blocks free to unprivileged users times the fragment size, compared with 512 KiB.
    return statvfs(folder.empty() ? "." : folder.c_str(), &info) == 0 &&
           static_cast<uint64_t>(info.f_bavail) * info.f_frsize < kRoomForAStore;
}

}  // namespace

namespace store_detail {

std::wstring ColumnWide(const SQLiteStatement& statement, int index) {
    const char* text = statement.ColumnText(index);
    // A NULL column gives an empty string, so callers cannot tell NULL apart from empty text.
    return text == nullptr ? std::wstring() : Quorl::Utf8ToWide(text);
}

}  // namespace store_detail

DeviceDataDB::~DeviceDataDB() {
    // Taking the lock makes teardown wait for any operation in progress.
    std::lock_guard guard(lock_);
    if (opened_) {
        Close();
    }
}

DeviceDataDB& DeviceDataDB::Instance() {
    // Function-local static: it is built on the first call, initialised only once even when
    // threads call together, and destroyed at process exit.
    static DeviceDataDB instance;
    return instance;
}

bool DeviceDataDB::OpenDeviceDatabase(std::wstring_view dataFolder, std::wstring_view deviceName) {
    std::lock_guard guard(lock_);
    std::wstring relative = L"db/";
    relative.append(deviceName).append(L"_data.db");
    // With dataFolder "/data/" and deviceName "M1" the path is "/data/db/M1_data.db" in UTF-8; no
    // separator is added, so dataFolder must end in one. path_ changes even while a connection
    // stays open, so Path() and KeepAtPath then use the new name.
    path_ = WideToUtf8(std::wstring(dataFolder) + relative);
    if (!IsOpen()) {
        opened_ = OpenAndCompleteAtPath();
    } else {
        opened_ = true;  // the connection in use stays
    }
    return opened_;
}

bool DeviceDataDB::OpenAndCompleteAtPath() {
    // Without a language file the profiles still get a name.
    std::wstring word = GetLangText(L"LAN", kProfileWordText);
    return OpenAndComplete(word.empty() ? L"Profile" : word);
}

bool DeviceDataDB::OpenAndComplete(std::wstring_view profileWord) {
    // A file of no bytes holds no database: it is what an interrupted first creation leaves,
    // and giving it the schema loses nothing.
    const bool present = StateOf(path_) == FileState::Present;
    if (!Open(path_.c_str(), present ? kOpenExisting : kOpenCreate)) {
        // On this path a full disk shows as kDiskFull and anything else as kCannotOpen; nothing is
        // traced.
        openProblem_ = FolderOnFullDisk(path_) ? Problem::kDiskFull : Problem::kCannotOpen;
        return false;
    }
    // Nothing is written before the file is known to be ours and writable.
    Problem refusal = Problem::kNone;
    // Only failures counted after this snapshot explain a refusal; any earlier failure on the
    // connection is ignored.
    const uint64_t failuresBefore = FailureCount();
    auto failedWith = [&](int code) {
        // Extended result codes keep the primary code in the low byte, so SQLITE_IOERR_WRITE (778)
        // masks to SQLITE_IOERR (10); it matches only when a failure came after the snapshot.
        return FailureCount() != failuresBefore && (LastFailureCode() & 0xFF) == code;
    };
    // Why SQLite failed, where it did; `otherwise` when it did not or said nothing we name.
    auto failure = [&](Problem otherwise) {
        if (FailureCount() == failuresBefore) {
            return otherwise;
        }
        // Only the last failure code is looked at; a full disk covers SQLITE_FULL, and also IOERR
        // or CANTOPEN when the folder has under 512 KiB free.
        const bool full =
            failedWith(SQLITE_FULL) ||
            ((failedWith(SQLITE_IOERR) || failedWith(SQLITE_CANTOPEN)) && FolderOnFullDisk(path_));
        return failedWith(SQLITE_NOTADB)     ? Problem::kNotDatabase
               : failedWith(SQLITE_CORRUPT)  ? Problem::kDamaged
               : full                        ? Problem::kDiskFull
               : failedWith(SQLITE_BUSY)     ? Problem::kBusy
               : failedWith(SQLITE_READONLY) ? Problem::kReadOnly
                                             : otherwise;
    };
    // A read-only file is refused before the table scan, so nothing is tried on a file that cannot
    // be written.
    if (IsReadOnly()) {
        refusal = Problem::kReadOnly;
    } else if (!HoldsOnlyOurTables()) {
        // Only a file that could be read whole and holds another schema is someone else's: one
        // that could not be read (a full disk, a lock) is said as such and tried again later.
        refusal = FailureCount() == failuresBefore ? Problem::kForeignTables
                                                   : failure(Problem::kCannotOpen);
    } else if (!UseWriteAheadLog() || !CompleteDefaults(profileWord)) {
        // UseWriteAheadLog runs first; if it fails, CompleteDefaults is skipped and the same
        // classification applies.
        refusal = failure(Problem::kIncomplete);
    }
    openProblem_ = refusal;
    if (refusal != Problem::kNone) {
        TraceFailure("store: " + path_ + " " + ProblemPhrase(refusal));
        // The connection is closed on every refusal, so a refused store leaves no open connection
        // behind.
        Close();
        return false;
    }
    struct stat info;
    // Identity of the file just opened, used by IsFileAtPath; if stat fails here the earlier
    // values stay.
    if (stat(path_.c_str(), &info) == 0) {
        fileDevice_ = info.st_dev;
        fileInode_ = info.st_ino;
    }
    return true;
}

bool DeviceDataDB::IsFileAtPath() const {
    struct stat info;
    // False when the path names no file, or names a different one (another device or inode), e.g.
    // after the folder was removed and made again.
    return stat(path_.c_str(), &info) == 0 && info.st_dev == fileDevice_ &&
           info.st_ino == fileInode_;
}

DeviceDataDB::AtPath DeviceDataDB::KeepAtPath() {
    std::lock_guard guard(lock_);
    if (path_.empty()) {
        // An empty path means no open was ever asked for, so there is nothing to reopen.
        return AtPath::kLost;
    }
    // A store closed by CloseDeviceDatabase still has its path, so it falls through and is
    // reopened here.
    if (opened_ && IsOpen() && IsFileAtPath()) {
        return AtPath::kSame;
    }
    // What went into a file that no longer has a name is lost either way; the connection to
    // it goes before the path is opened again.
    if (IsOpen()) {
        TraceFailure("store: " + path_ + " is no longer the file that was opened");
        Close();
    }
    // The folder part keeps its trailing slash, e.g. "/data/db/" for "/data/db/M1_data.db"; a path
    // without a slash skips making folders.
    const size_t slash = path_.rfind('/');
    if (slash != std::string::npos) {
        CreateFolderPath(Quorl::Utf8ToWide(path_.substr(0, slash + 1)));
    }
    // Reopening goes through the same checks as the first open, so openProblem_ and the file
    // identity are refreshed.
    opened_ = OpenAndCompleteAtPath();
    return opened_ ? AtPath::kReopened : AtPath::kLost;
}

bool DeviceDataDB::HoldsOnlyOurTables() {
    SQLiteStatement tables;
    // The escaped underscore makes LIKE match a literal "sqlite_" prefix, so internal tables such
    // as sqlite_sequence do not count as foreign.
    if (Prepare(tables,
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                "'sqlite\\_%' ESCAPE '\\'") != SQLITE_OK) {
        return false;
    }
    int step;
    while ((step = tables.Step()) == SQLITE_ROW) {
        const std::string name = tables.ColumnText(0);
        const TableColumns* ours = nullptr;
        // Linear search over the eight known tables; a name with no match means the file holds
        // something foreign.
        for (const TableColumns& table : kTables) {
            if (name == table.table) {
                ours = &table;
            }
        }
        if (ours == nullptr) {
            return false;
        }
        std::set<std::string> columns;
        SQLiteStatement info;
        if (Prepare(info, ("PRAGMA table_info(" + name + ")").c_str()) != SQLITE_OK) {
            return false;
        }
        while (info.Step() == SQLITE_ROW) {
            // Column 1 of each table_info row is the column's name.
            columns.insert(info.ColumnText(1));
        }
        // Every listed column must exist; columns beyond the list are accepted.
        for (const std::string& column : ours->columns) {
            if (columns.count(column) == 0) {
                return false;
            }
        }
    }
    // A file with no tables reaches SQLITE_DONE at once and counts as ours; a step error partway
    // returns false, which the caller tells apart from foreign tables by the failure count.
    return step == SQLITE_DONE;
}

namespace {

// Every default row that profiles 1 to 5 lack, in the order of the defaults, in one statement.
const std::string& InsertMissingDefaultsSql() {
    // Built once, on first use, from constant keys and values that hold no quotes, so they go into
    // the text as they are. The VALUES list reads (0, 'version', '1.0.1'), (1, 'lightmode', '3')
    // and so on up to order 25. Joined with profiles 1 to 5 it gives at most 130 rows, and a
    // profile that has every key except dpi_count gets only that one.
    static const std::string sql = [] {
        std::string values;
        for (size_t order = 0; order < std::size(kDefaultConfig); ++order) {
            const DefaultConfigRow& row = kDefaultConfig[order];
            values += std::string(order == 0 ? "(" : ", (") + std::to_string(order) + ", '" +
                      row.key + "', '" + row.value + "')";
        }
        return "WITH d(ord, key, value) AS (VALUES " + values +
               ") INSERT INTO t_configdata(profile, key, value) SELECT p.profile, d.key, d.value "
               "FROM t_profile_data AS p, d WHERE p.profile BETWEEN 1 AND " +
               std::to_string(kDefaultProfiles) +
               " AND NOT EXISTS (SELECT 1 FROM t_configdata AS c WHERE c.profile = p.profile AND "
               "c.key = d.key) ORDER BY p.profile, d.ord";
    }();
    return sql;
}

}  // namespace

bool DeviceDataDB::IsComplete() {
    SQLiteStatement objects;
    // Counts tables and indexes whose names start with a literal "t_" and compares that with the
    // number of schema statements.
    if (Prepare(objects,
                "SELECT count(*) FROM sqlite_master WHERE type IN ('table', 'index') AND name "
                "LIKE 't\\_%' ESCAPE '\\'") != SQLITE_OK ||
        objects.Step() != SQLITE_ROW ||
        objects.ColumnInt(0) != static_cast<int>(std::size(kSchema))) {
        return false;
    }
    std::string keys;
    for (const DefaultConfigRow& row : kDefaultConfig) {
        keys += (keys.empty() ? "'" : ", '") + std::string(row.key) + "'";
    }
    // In order: profiles numbered 1 to 5 (must be 5), distinct profile and key pairs among the
    // default keys (must be 5 × 26 = 130, so duplicate rows do not raise it), and profiles marked
    // active (at least one).
    const std::string sql =
        "SELECT (SELECT count(*) FROM t_profile_data WHERE profile BETWEEN 1 AND 5), (SELECT "
        "count(DISTINCT profile || ' ' || key) FROM t_configdata WHERE profile BETWEEN 1 AND 5 "
        "AND key IN (" +
        keys + ")), (SELECT count(*) FROM t_profile_data WHERE status = 1)";
    SQLiteStatement counts;
    return Prepare(counts, sql.c_str()) == SQLITE_OK && counts.Step() == SQLITE_ROW &&
           counts.ColumnInt(0) == kDefaultProfiles &&
           counts.ColumnInt(1) == kDefaultProfiles * static_cast<int>(std::size(kDefaultConfig)) &&
           counts.ColumnInt(2) > 0;
}

bool DeviceDataDB::CompleteDefaults(std::wstring_view profileWord) {
    // The lock is recursive because this is reached from OpenAndComplete while the lock is already
    // held.
    std::lock_guard guard(lock_);
    if (IsComplete()) {
        return true;  // nothing to write, so no write lock either
    }
    // Any failure below returns before Commit, so the transaction is not committed.
    SQLiteAutoTransaction transaction(this);
    if (!transaction.IsActive()) {
        return false;
    }
    for (const char* statement : kSchema) {
        if (!StepSucceeded(RunOnce(*this, statement))) {
            return false;
        }
    }
    for (int profile = 1; profile <= kDefaultProfiles; ++profile) {
        // With the word "Profile", profile 3 is named "Profile 3"; INSERT OR IGNORE keeps an
        // existing profile with that number and its own name.
        const std::string name =
            WideToUtf8(std::wstring(profileWord) + L" " + std::to_wstring(profile));
        if (!StepSucceeded(RunOnce(*this,
                                   "INSERT OR IGNORE INTO t_profile_data(profile, name, status, "
                                   "app, type) VALUES (?, ?, 0, '', 0)",
                                   profile, name))) {
            return false;
        }
    }
    // A store with no active profile starts on the first.
    return StepSucceeded(RunOnce(*this, InsertMissingDefaultsSql().c_str())) &&
           StepSucceeded(RunOnce(*this,
                                 "UPDATE t_profile_data SET status = 1 WHERE profile = 1 AND NOT "
                                 "EXISTS (SELECT 1 FROM t_profile_data WHERE status = 1)")) &&
           transaction.Commit();
}

void DeviceDataDB::ResetDeviceDatabase(std::wstring_view dataFolder, std::wstring_view deviceName) {
    std::lock_guard guard(lock_);
    // Opening and clearing happen under one hold of the lock, so no other operation sees the store
    // between them.
    OpenDeviceDatabase(dataFolder, deviceName);
    ClearAllTables();
}

void DeviceDataDB::CloseDeviceDatabase() {
    std::lock_guard guard(lock_);
    Close();
    // path_ stays, so KeepAtPath can later reopen the same file.
    opened_ = false;
}

void DeviceDataDB::ClearAllTables() {
    std::lock_guard guard(lock_);
    SQLiteAutoTransaction transaction(this);
    // Results are not checked; all the deletes and the sequence reset commit together.
    for (const char* statement : kClearStatements) {
        RunOnce(*this, statement);
    }
    transaction.Commit();
}

bool DeviceDataDB::IsOpened() const {
    std::lock_guard guard(lock_);
    return opened_;
}

std::string DeviceDataDB::OpenProblem() const {
    std::lock_guard guard(lock_);
    return ProblemPhrase(openProblem_);
}

DeviceDataDB::Problem DeviceDataDB::OpenProblemKind() const {
    std::lock_guard guard(lock_);
    return openProblem_;
}

std::string DeviceDataDB::Path() const {
    std::lock_guard guard(lock_);
    return path_;
}

bool DeviceDataDB::GetConfigValue(int profile, std::wstring_view key, std::wstring& value) {
    std::lock_guard guard(lock_);
    // Cleared first, so a missing row or a failed query leaves the output empty.
    value.clear();
    const std::string utf8Key = WideToUtf8(key);
    SQLiteStatement statement;
    if (PrepareAndBind(*this, statement,
                       "SELECT value FROM t_configdata WHERE profile = ? and key = ?", profile,
                       utf8Key) != SQLITE_OK ||
        statement.Step() != SQLITE_ROW) {
        return false;
    }
    value = ColumnWide(statement, 0);
    return true;
}

bool DeviceDataDB::SetConfigValue(int profile, std::wstring_view key, std::wstring_view value) {
    std::lock_guard guard(lock_);
    const std::string utf8Value = WideToUtf8(value);
    const std::string utf8Key = WideToUtf8(key);
    // This only updates: a key the profile lacks is not created, and Updated reports that as a
    // failure.
    return Updated(RunOnce(*this, "UPDATE t_configdata SET value = ? WHERE profile = ? and key = ?",
                           utf8Value, profile, utf8Key),
                   "setting " + utf8Key + " of profile " + std::to_string(profile));
}

bool DeviceDataDB::Updated(int stepResult, std::string_view what) {
    if (!StepSucceeded(stepResult)) {
        return false;
    }
    // Changes() counts the rows the last statement changed, so a WHERE that matched nothing, e.g.
    // an unknown profile, ends here; SQLITE_NOTFOUND becomes the last failure code for anyone
    // reading it.
    if (Changes() == 0) {
        NoteFailure(SQLITE_NOTFOUND);
        TraceFailure("store: no row to change for the " + std::string(what));
        return false;
    }
    return true;
}

bool DeviceDataDB::InsertDefaultConfig(int profile) {
    std::lock_guard guard(lock_);
    // A plain INSERT with no check for existing rows; AddProfile calls it only for a freshly made
    // id.
    for (const DefaultConfigRow& row : kDefaultConfig) {
        if (!StepSucceeded(
                RunOnce(*this, "INSERT INTO t_configdata(profile, key, value) VALUES (?, ?, ?);",
                        profile, std::string(row.key), std::string(row.value)))) {
            return false;
        }
    }
    return true;
}

int DeviceDataDB::InsertedId(int stepResult) {
    // AUTOINCREMENT ids start at 1, so 0 can stand for no row inserted.
    return StepSucceeded(stepResult) ? static_cast<int>(LastInsertRowId()) : 0;
}

int DeviceDataDB::AddProfile(const ProfileInfo& profile) {
    std::lock_guard guard(lock_);
    const std::string name = WideToUtf8(profile.name);
    const std::string app = WideToUtf8(profile.app);
    // The profile and its rows go in together, or a cut leaves a profile without settings.
    SQLiteAutoTransaction transaction(this);
    // Status and type are written as 0 whatever the ProfileInfo holds, so a new profile never
    // starts active.
    const int id = InsertedId(
        RunOnce(*this, "INSERT INTO t_profile_data(name, status, app, type) VALUES (?, ?, ?, ?);",
                name, 0, app, 0));
    // InsertDefaultConfig takes the recursive lock again inside this transaction; any failure
    // returns 0 without Commit.
    if (id == 0 || !InsertDefaultConfig(id) || !transaction.Commit()) {
        return 0;
    }
    return id;
}

bool DeviceDataDB::RenameProfile(int profile, std::wstring_view name) {
    std::lock_guard guard(lock_);
    const std::string utf8Name = WideToUtf8(name);
    return Updated(
        RunOnce(*this, "UPDATE t_profile_data SET name = ? WHERE profile = ?", utf8Name, profile),
        "name of profile " + std::to_string(profile));
}

bool DeviceDataDB::GetProfileName(int profile, std::wstring& name) {
    std::lock_guard guard(lock_);
    name.clear();
    SQLiteStatement statement;
    if (PrepareAndBind(*this, statement, "SELECT name FROM t_profile_data WHERE profile = ?",
                       profile) != SQLITE_OK ||
        statement.Step() != SQLITE_ROW) {
        return false;
    }
    // The stored text goes through LocaliseProfileName with the current language, so a default
    // name shows in that language.
    name = LocaliseProfileName(ColumnWide(statement, 0), CurrentLanguageId());
    return true;
}

int DeviceDataDB::ListProfiles(ProfileList& profiles) {
    std::lock_guard guard(lock_);
    profiles.clear();
    SQLiteStatement statement;
    // SELECT * is read by position, in the CREATE TABLE order: profile, name, status, app, type.
    if (Prepare(statement, "SELECT * FROM t_profile_data") != SQLITE_OK) {
        return 0;
    }
    // Read once, so every row is localised in the same language.
    const int languageId = CurrentLanguageId();
    while (statement.Step() == SQLITE_ROW) {
        auto profile = std::make_unique<ProfileInfo>();
        profile->profile = statement.ColumnInt(0);
        profile->name = LocaliseProfileName(ColumnWide(statement, 1), languageId);
        profile->status = statement.ColumnInt(2);
        profile->app = ColumnWide(statement, 3);
        profile->type = statement.ColumnInt(4);
        profiles.push_back(std::move(profile));
    }
    return static_cast<int>(profiles.size());
}

bool DeviceDataDB::SetActiveProfile(int profile) {
    std::lock_guard guard(lock_);
    // A profile that does not exist leaves the active one as it is.
    SQLiteAutoTransaction transaction(this);
    // Clearing every mark and then setting the one keyed row leaves exactly one active profile
    // once committed.
    return StepSucceeded(RunOnce(*this, "UPDATE t_profile_data SET status = ?", 0)) &&
           Updated(
               RunOnce(*this, "UPDATE t_profile_data SET status = ? WHERE profile = ?", 1, profile),
               "active mark of profile " + std::to_string(profile)) &&
           transaction.Commit();
}

int DeviceDataDB::GetActiveProfile() {
    std::lock_guard guard(lock_);
    SQLiteStatement statement;
    // If several rows are marked active, the first one returned wins; with none, the result is 0.
    if (PrepareAndBind(*this, statement, "SELECT profile FROM t_profile_data WHERE status = ?",
                       1) != SQLITE_OK ||
        statement.Step() != SQLITE_ROW) {
        return 0;
    }
    return statement.ColumnInt(0);
}
