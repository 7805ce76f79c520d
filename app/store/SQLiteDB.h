#pragma once

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

// A thin layer over the SQLite C interface. It reports SQLite's result codes unchanged and
// never throws; a missing handle turns into SQLITE_MISUSE (21), 0 or null.

class SQLiteStatement;

class SQLiteDB {
public:
    using RowCallback = int (*)(void* context, int columns, char** values, char** names);

    SQLiteDB() = default;
    SQLiteDB(const SQLiteDB&) = delete;
    SQLiteDB& operator=(const SQLiteDB&) = delete;
    virtual ~SQLiteDB();

    // How long a connection waits for another writer before a statement fails as busy.
    static constexpr int kBusyTimeoutMs = 2000;

    // Closes the current connection first. Every connection waits kBusyTimeoutMs for
    // another writer.
    bool Open(const char* utf8Path, int flags);
    // WAL with synchronous = NORMAL: a power cut loses at most the last commits and never
    // leaves a torn database. The file stays a plain SQLite database. Called once the file is
    // known to be ours, as it rewrites the header; false on a file that is no database.
    bool UseWriteAheadLog();
    // True when nothing is open; a failed close keeps the handle so that it can be retried.
    bool Close();
    bool IsOpen() const { return handle_ != nullptr; }

    // A negative length takes the whole zero-terminated text, terminator included.
    int Prepare(SQLiteStatement& statement, const char* utf8Sql, int length = -1);
    int Execute(const char* utf8Sql, RowCallback callback = nullptr, void* context = nullptr);
    // -1 without a connection.
    int64_t LastInsertRowId() const;
    // Rows the last INSERT, UPDATE or DELETE changed; 0 without a connection.
    int Changes() const;
    // Rows changed through this connection since it was opened; 0 without one.
    int64_t TotalChanges() const;
    // Whether the open connection can only read (a read-only file or folder).
    bool IsReadOnly() const;
    // SQLite's text for the last failure, for the trace.
    const char* ErrorMessage() const;

    // Failures of every connection in the process, so a caller can tell whether an operation
    // that spans several layers failed in the store; and the SQLite code of the last one.
    static uint64_t FailureCount();
    // Those of the calling thread only (the window's own, whatever the worker meets meanwhile),
    // statements that found no connection included.
    static uint64_t FailureCountOnThisThread();
    static int LastFailureCode();
    static bool LastFailureWasBusy();
    static void NoteFailure(int code);

private:
    friend class SQLiteAutoTransaction;
    void Interrupt();
    void Trace(const char* what, const char* sql) const;

    sqlite3* handle_ = nullptr;
    int transactionDepth_ = 0;  // open SQLiteAutoTransactions, outermost first
};

class SQLiteStatement {
public:
    SQLiteStatement() = default;
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;
    virtual ~SQLiteStatement();

    int BindInt(int index, int32_t value);
    // The text is not copied: it must outlive the next Step.
    int BindText(int index, const char* utf8, int byteLength);
    // A failing step is traced with SQLite's message.
    int Step();
    int32_t ColumnInt(int index) const;
    // Valid until the next Step or finalisation; null without a handle.
    const char* ColumnText(int index) const;

    bool IsPrepared() const { return handle_ != nullptr; }

private:
    friend class SQLiteDB;
    int Finalize();

    sqlite3_stmt* handle_ = nullptr;
};

// All or nothing: begun on construction, rolled back when it goes out of scope uncommitted.
// Transactions nest: the outermost is a BEGIN IMMEDIATE ... COMMIT (so another writer is waited
// for at the start, not half-way), inner ones are savepoints that roll back only their own
// part. A failed inner part is the caller's to report, so the outer one can roll back too.
class SQLiteAutoTransaction {
public:
    explicit SQLiteAutoTransaction(SQLiteDB* database);
    SQLiteAutoTransaction(const SQLiteAutoTransaction&) = delete;
    SQLiteAutoTransaction& operator=(const SQLiteAutoTransaction&) = delete;
    virtual ~SQLiteAutoTransaction();

    // False when already active, without a database or when SQLite refuses.
    bool Begin();
    // False when not active or when the commit failed; either way the transaction has ended
    // (a failed commit rolls back).
    bool Commit();
    void Rollback();
    bool IsActive() const { return active_; }

private:
    SQLiteDB* database_;
    bool active_ = false;
    int depth_ = 0;  // this transaction's level, 1 for the outermost
};

// A step result that the store counts as success.
inline bool StepSucceeded(int code) {
    return code == 0 || code == 100 || code == 101;
}
