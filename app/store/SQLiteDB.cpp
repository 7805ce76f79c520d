/*
 * Wraps one SQLite connection, its prepared statements and nested transactions, turning a missing
 * handle into SQLITE_MISUSE, 0 or null. Failures of every connection are counted in process-wide
 * atomics and a per-thread counter, and traced with SQLite's message. SQLiteAutoTransaction reads
 * and updates the connection's transactionDepth_ to choose between BEGIN IMMEDIATE and a savepoint
 * named after its level. Open and Close reset that depth to 0, so a transaction still alive on an
 * old connection later finds its level gone and does nothing.
 */
#include "app/store/SQLiteDB.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <string>

#include "app/startup/Trace.h"

namespace {
// The no-connection paths of Prepare and Execute raise only failuresOnThisThread, not these two.
std::atomic<uint64_t> failures{0};
std::atomic<int> lastFailure{SQLITE_OK};
thread_local uint64_t failuresOnThisThread = 0;

// Row callback for sqlite3_exec that stores column 0 of each row in the std::string behind
// context; for several rows the last non-null one wins, and returning 0 lets exec go on.
int KeepFirstColumn(void* context, int columns, char** values, char**) {
    if (columns > 0 && values[0] != nullptr) {
        *static_cast<std::string*>(context) = values[0];
    }
    return 0;
}
}  // namespace

SQLiteDB::~SQLiteDB() {
    // Stops a statement still running on the connection, so that the close does not have to wait
    // for it.
    Interrupt();
    Close();
}

void SQLiteDB::Interrupt() {
    if (handle_ != nullptr) {
        sqlite3_interrupt(handle_);
    }
}

bool SQLiteDB::Open(const char* utf8Path, int flags) {
    Interrupt();
    Close();
    if (utf8Path == nullptr) {
        return false;
    }
    sqlite3* opened = nullptr;
    // sqlite3_open_v2 can hand back a handle even when it fails; it carries the error text and
    // must still be closed, while closing null does nothing.
    if (sqlite3_open_v2(utf8Path, &opened, flags, nullptr) != SQLITE_OK) {
        NoteFailure(SQLITE_CANTOPEN);
        TraceFailure(std::string("store: cannot open ") + utf8Path + ": " +
                     (opened != nullptr ? sqlite3_errmsg(opened) : "out of memory"));
        sqlite3_close(opened);
        return false;
    }
    handle_ = opened;
    // A new connection has no transaction open yet.
    transactionDepth_ = 0;
    sqlite3_busy_timeout(handle_, kBusyTimeoutMs);
    return true;
}

bool SQLiteDB::UseWriteAheadLog() {
    if (handle_ == nullptr || IsReadOnly()) {
        return false;
    }
    std::string mode;
    if (Execute("PRAGMA journal_mode = WAL", KeepFirstColumn, &mode) != SQLITE_OK) {
        return false;
    }
    if (mode != "wal") {
        TraceFailure("store: the file stays in journal mode " + mode);
    }
    return Execute("PRAGMA synchronous = NORMAL") == SQLITE_OK;
}

bool SQLiteDB::Close() {
    if (handle_ == nullptr) {
        return true;
    }
    // sqlite3_close fails, with SQLITE_BUSY, while statements on the connection are not yet
    // finalised; the handle is then kept.
    if (sqlite3_close(handle_) != SQLITE_OK) {
        Trace("cannot close", nullptr);
        return false;
    }
    handle_ = nullptr;
    transactionDepth_ = 0;
    return true;
}

uint64_t SQLiteDB::FailureCount() {
    return failures.load();
}

uint64_t SQLiteDB::FailureCountOnThisThread() {
    return failuresOnThisThread;
}

int SQLiteDB::LastFailureCode() {
    return lastFailure.load();
}

bool SQLiteDB::LastFailureWasBusy() {
    // Extended codes keep the primary code in the low 8 bits, for example SQLITE_BUSY_SNAPSHOT 517
    // & 0xFF = 5, SQLITE_BUSY.
    return (lastFailure.load() & 0xFF) == SQLITE_BUSY;
}

void SQLiteDB::NoteFailure(int code) {
    lastFailure = code;
    ++failures;
    ++failuresOnThisThread;
}

void SQLiteDB::Trace(const char* what, const char* sql) const {
    // Without a connection there is no code to read, so SQLITE_MISUSE is recorded.
    NoteFailure(handle_ == nullptr ? SQLITE_MISUSE : sqlite3_errcode(handle_));
    std::string text = std::string("store: ") + what;
    if (sql != nullptr) {
        text.append(" \"").append(sql).append("\"");
    }
    TraceFailure(text + ": " + ErrorMessage());
}

const char* SQLiteDB::ErrorMessage() const {
    return handle_ == nullptr ? "no database open" : sqlite3_errmsg(handle_);
}

int SQLiteDB::Changes() const {
    return handle_ == nullptr ? 0 : sqlite3_changes(handle_);
}

int64_t SQLiteDB::TotalChanges() const {
    return handle_ == nullptr ? 0 : sqlite3_total_changes64(handle_);
}

bool SQLiteDB::IsReadOnly() const {
    return handle_ != nullptr && sqlite3_db_readonly(handle_, "main") == 1;
}

int SQLiteDB::Prepare(SQLiteStatement& statement, const char* utf8Sql, int length) {
    // Any statement still held is finalised first, so one SQLiteStatement can be reused for the
    // next query.
    statement.Finalize();
    if (handle_ == nullptr || utf8Sql == nullptr) {
        ++failuresOnThisThread;
        return SQLITE_MISUSE;
    }
    if (length < 0) {
        // For example "SELECT 1" is passed with length 9. Only the first statement of the text is
        // compiled, as no tail pointer is taken.
        length = static_cast<int>(std::strlen(utf8Sql)) + 1;
    }
    const int code = sqlite3_prepare_v2(handle_, utf8Sql, length, &statement.handle_, nullptr);
    if (code != SQLITE_OK) {
        Trace("cannot prepare", utf8Sql);
    }
    return code;
}

int SQLiteDB::Execute(const char* utf8Sql, RowCallback callback, void* context) {
    if (handle_ == nullptr || utf8Sql == nullptr) {
        ++failuresOnThisThread;
        return SQLITE_MISUSE;
    }
    // sqlite3_exec runs each semicolon-separated statement in turn, which Rollback relies on to
    // send two statements in one call.
    const int code = sqlite3_exec(handle_, utf8Sql, callback, context, nullptr);
    if (code != SQLITE_OK) {
        Trace("failed", utf8Sql);
    }
    return code;
}

int64_t SQLiteDB::LastInsertRowId() const {
    return handle_ == nullptr ? -1 : sqlite3_last_insert_rowid(handle_);
}

SQLiteStatement::~SQLiteStatement() {
    Finalize();
}

int SQLiteStatement::Finalize() {
    if (handle_ == nullptr) {
        return SQLITE_OK;
    }
    const int code = sqlite3_finalize(handle_);
    if (code == SQLITE_OK) {
        handle_ = nullptr;
    }
    return code;
}

int SQLiteStatement::BindInt(int index, int32_t value) {
    return handle_ == nullptr ? SQLITE_MISUSE : sqlite3_bind_int(handle_, index, value);
}

int SQLiteStatement::BindText(int index, const char* utf8, int byteLength) {
    return handle_ == nullptr ? SQLITE_MISUSE
                              : sqlite3_bind_text(handle_, index, utf8, byteLength, SQLITE_STATIC);
}

int SQLiteStatement::Step() {
    if (handle_ == nullptr) {
        return SQLITE_MISUSE;
    }
    const int code = sqlite3_step(handle_);
    // SQLITE_ROW and SQLITE_DONE are the normal results; any other code is counted with the
    // connection's error code and traced with the statement's SQL.
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        SQLiteDB::NoteFailure(sqlite3_errcode(sqlite3_db_handle(handle_)));
        TraceFailure(std::string("store: failed \"") + sqlite3_sql(handle_) +
                     "\": " + sqlite3_errmsg(sqlite3_db_handle(handle_)));
    }
    return code;
}

int32_t SQLiteStatement::ColumnInt(int index) const {
    return handle_ == nullptr ? 0 : sqlite3_column_int(handle_, index);
}

const char* SQLiteStatement::ColumnText(int index) const {
    return handle_ == nullptr ? nullptr
                              : reinterpret_cast<const char*>(sqlite3_column_text(handle_, index));
}

SQLiteAutoTransaction::SQLiteAutoTransaction(SQLiteDB* database) : database_(database) {
    // Begins at once; a caller checks IsActive to learn whether the begin succeeded.
    Begin();
}

SQLiteAutoTransaction::~SQLiteAutoTransaction() {
    // Does nothing after a Commit, which clears active_.
    Rollback();
}

namespace {
std::string SavepointName(int depth) {
    return "level" + std::to_string(depth);
}
}  // namespace

bool SQLiteAutoTransaction::Begin() {
    if (database_ == nullptr || active_ || !database_->IsOpen()) {
        return false;
    }
    // With no transaction open, depth is 1 and the SQL is BEGIN IMMEDIATE; with one already open,
    // it is 2 and the SQL is SAVEPOINT level2. On failure the depth stays unchanged.
    const int depth = database_->transactionDepth_ + 1;
    const std::string sql =
        depth == 1 ? std::string("BEGIN IMMEDIATE") : "SAVEPOINT " + SavepointName(depth);
    if (database_->Execute(sql.c_str()) != SQLITE_OK) {
        return false;
    }
    database_->transactionDepth_ = depth;
    depth_ = depth;
    active_ = true;
    return true;
}

bool SQLiteAutoTransaction::Commit() {
    if (!active_) {
        return false;
    }
    // Only the innermost transaction may commit. For example, when an outer depth 1 commits while
    // depth 2 is still open, it rolls back everything and sets the depth to 0; the inner one's
    // later Rollback then sees 0 < 2 and returns.
    if (!database_->IsOpen() || database_->transactionDepth_ != depth_) {
        Rollback();  // an inner one still open, or the connection gone: nothing to keep
        return false;
    }
    const std::string sql =
        depth_ == 1 ? std::string("COMMIT") : "RELEASE " + SavepointName(depth_);
    if (database_->Execute(sql.c_str()) != SQLITE_OK) {
        Rollback();
        return false;
    }
    active_ = false;
    // Hands the level back to the enclosing transaction, if any.
    database_->transactionDepth_ = depth_ - 1;
    return true;
}

void SQLiteAutoTransaction::Rollback() {
    if (!active_) {
        return;
    }
    active_ = false;
    // Closed, reopened or unwound by an outer one already.
    if (!database_->IsOpen() || database_->transactionDepth_ < depth_) {
        return;
    }
    if (depth_ == 1) {
        // SQLite may have rolled back already (a full disk does); then there is nothing left.
        if (!sqlite3_get_autocommit(database_->handle_)) {
            database_->Execute("ROLLBACK");
        }
    } else {
        const std::string name = SavepointName(depth_);
        // ROLLBACK TO undoes the savepoint's changes but keeps it open, so RELEASE is needed to
        // remove it; the outer transaction goes on.
        database_->Execute(("ROLLBACK TO " + name + "; RELEASE " + name).c_str());
    }
    database_->transactionDepth_ = depth_ - 1;
}
