/*
 * Exercises the SQLite wrapper: opening and closing SQLiteDB, preparing, binding and stepping
 * SQLiteStatement, and nesting SQLiteAutoTransaction. Each test that touches disk opens its
 * database inside its own TempFolder, so no test sees another's files. The tests pin down an order
 * of calls: a connection closes only once every statement on it has been finalised. A connection
 * that is not open answers SQLITE_MISUSE instead of failing silently. A transaction rolls back
 * unless committed, and an inner level's work goes with its outer one.
 */
#include "app/store/SQLiteDB.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "tests/support/TempFolder.h"

namespace {

// Read-write, create the file if it is missing, and use SQLite's serialized threading mode for the
// connection.
constexpr int kCreate = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;

// A default-built SQLiteDB and statement hold no handle: calls that return codes give
// SQLITE_MISUSE, column reads give 0 and nullptr, the row id is -1, and closing nothing counts as
// success.
TEST(SQLiteDB, ClosedDatabaseGivesMisuseEverywhere) {
    SQLiteDB db;
    SQLiteStatement statement;
    EXPECT_EQ(db.Prepare(statement, "SELECT 1"), SQLITE_MISUSE);
    EXPECT_EQ(statement.BindInt(1, 5), SQLITE_MISUSE);
    EXPECT_EQ(statement.BindText(1, "x", 1), SQLITE_MISUSE);
    EXPECT_EQ(statement.Step(), SQLITE_MISUSE);
    EXPECT_EQ(statement.ColumnInt(0), 0);
    EXPECT_EQ(statement.ColumnText(0), nullptr);
    EXPECT_EQ(db.Execute("SELECT 1"), SQLITE_MISUSE);
    EXPECT_EQ(db.LastInsertRowId(), -1);
    EXPECT_TRUE(db.Close());
}

// SQLite creates the file but not missing folders, so the first path fails even with
// SQLITE_OPEN_CREATE. The failure leaves no handle behind, and the same object can still open a
// good path afterwards.
TEST(SQLiteDB, FailedOpenLeavesNoConnectionAndAGoodOneFollows) {
    TempFolder folder;
    SQLiteDB db;
    EXPECT_FALSE(db.Open((folder / "missing/dir/x.db").c_str(), kCreate));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.Open(nullptr, kCreate));
    ASSERT_TRUE(db.Open((folder / "good.db").c_str(), kCreate));
    EXPECT_TRUE(db.IsOpen());
}

int PragmaInt(SQLiteDB& db, const char* sql) {
    SQLiteStatement statement;
    return db.Prepare(statement, sql) == SQLITE_OK && statement.Step() == SQLITE_ROW
               ? statement.ColumnInt(0)
               : -1;
}

// The busy timeout is already set by Open, before any call to UseWriteAheadLog. A synchronous
// value of 1 is SQLite's NORMAL level.
TEST(SQLiteDB, WritingConnectionsUseTheWriteAheadLogAndWaitForOtherWriters) {
    TempFolder folder;
    SQLiteDB db;
    ASSERT_TRUE(db.Open((folder / "a.db").c_str(), kCreate));
    EXPECT_EQ(PragmaInt(db, "PRAGMA busy_timeout"), SQLiteDB::kBusyTimeoutMs);
    ASSERT_TRUE(db.UseWriteAheadLog());
    SQLiteStatement mode;
    ASSERT_EQ(db.Prepare(mode, "PRAGMA journal_mode"), SQLITE_OK);
    ASSERT_EQ(mode.Step(), SQLITE_ROW);
    EXPECT_STREQ(mode.ColumnText(0), "wal");
    EXPECT_EQ(PragmaInt(db, "PRAGMA synchronous"), 1) << "NORMAL";

    SQLiteDB reader;
    ASSERT_TRUE(reader.Open((folder / "a.db").c_str(), SQLITE_OPEN_READONLY));
    EXPECT_FALSE(reader.UseWriteAheadLog()) << "a read-only connection changes nothing";
}

TEST(SQLiteDB, SecondPrepareFinalisesTheFirstAndCloseSucceedsAfterwards) {
    TempFolder folder;
    SQLiteDB db;
    ASSERT_TRUE(db.Open((folder / "a.db").c_str(), kCreate));
    ASSERT_EQ(db.Execute("CREATE TABLE t(v INTEGER); INSERT INTO t VALUES (7);"), SQLITE_OK);
    {
        SQLiteStatement statement;
        ASSERT_EQ(db.Prepare(statement, "SELECT v FROM t"), SQLITE_OK);
        ASSERT_EQ(statement.Step(), SQLITE_ROW);
        ASSERT_EQ(db.Prepare(statement, "SELECT v + 1 FROM t"), SQLITE_OK);
        ASSERT_EQ(statement.Step(), SQLITE_ROW);
        EXPECT_EQ(statement.ColumnInt(0), 8);
        // A statement is still open, so a close fails and keeps the handle.
        EXPECT_FALSE(db.Close());
        EXPECT_TRUE(db.IsOpen());
    }
    // Had the first handle leaked, the close would still fail here.
    EXPECT_TRUE(db.Close());
    EXPECT_FALSE(db.IsOpen());
}

TEST(SQLiteDB, BoundTextAndLengths) {
    TempFolder folder;
    SQLiteDB db;
    ASSERT_TRUE(db.Open((folder / "a.db").c_str(), kCreate));
    SQLiteStatement statement;
    const char sql[] = "SELECT ?1 || '!'; this part is ignored";
    // A length of 16 covers exactly "SELECT ?1 || '!'", so SQLite never parses the text after it.
    ASSERT_EQ(db.Prepare(statement, sql, 16), SQLITE_OK);
    // The text is 6 bytes long but shows 5 characters, so the length passed to BindText is counted
    // in bytes.
    const std::string text = "h\xC3\xA9llo";
    ASSERT_EQ(statement.BindText(1, text.data(), static_cast<int>(text.size())), SQLITE_OK);
    ASSERT_EQ(statement.Step(), SQLITE_ROW);
    EXPECT_STREQ(statement.ColumnText(0), "h\xC3\xA9llo!");
    EXPECT_EQ(statement.Step(), SQLITE_DONE);
    // Passing null SQL gives SQLITE_MISUSE even on an open connection.
    EXPECT_EQ(db.Prepare(statement, nullptr), SQLITE_MISUSE);
}

// Whether the connection is closed or null, the constructor begins nothing, and both Begin and
// Commit report false.
TEST(SQLiteAutoTransaction, OnClosedDatabaseDoesNothing) {
    SQLiteDB db;
    SQLiteAutoTransaction transaction(&db);
    EXPECT_FALSE(transaction.IsActive());
    EXPECT_FALSE(transaction.Commit());

    SQLiteAutoTransaction none(nullptr);
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.Begin());
    EXPECT_FALSE(none.Commit());
}

// Counts the rows of t, or gives -1 if the query fails.
int Count(SQLiteDB& db) {
    SQLiteStatement count;
    return db.Prepare(count, "SELECT count(*) FROM t") == SQLITE_OK && count.Step() == SQLITE_ROW
               ? count.ColumnInt(0)
               : -1;
}

// Each case writes 1 in an outer transaction and 2 in an inner one, committing or not.
TEST(SQLiteAutoTransaction, RollsBackUnlessCommittedAndNests) {
    struct Case {
        const char* name;
        bool commitInner;
        bool commitOuter;
        int rows;
    };
    // In the third case, committing the inner level only hands its row to the outer level, so
    // rolling back the outer level removes both rows.
    const Case cases[] = {
        {"both committed", true, true, 2},
        {"inner rolled back", false, true, 1},
        {"outer rolled back takes the committed inner with it", true, false, 0},
        {"neither", false, false, 0},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        SQLiteDB db;
        ASSERT_TRUE(db.Open((folder / "a.db").c_str(), kCreate));
        ASSERT_EQ(db.Execute("CREATE TABLE t(v INTEGER)"), SQLITE_OK);
        {
            SQLiteAutoTransaction outer(&db);
            ASSERT_TRUE(outer.IsActive()) << c.name;
            // Begin on a transaction that is already active refuses rather than opening a second
            // level.
            EXPECT_FALSE(outer.Begin()) << "already active";
            ASSERT_EQ(db.Execute("INSERT INTO t VALUES (1)"), SQLITE_OK);
            {
                SQLiteAutoTransaction inner(&db);
                ASSERT_TRUE(inner.IsActive()) << c.name;
                ASSERT_EQ(db.Execute("INSERT INTO t VALUES (2)"), SQLITE_OK);
                if (c.commitInner) {
                    EXPECT_TRUE(inner.Commit()) << c.name;
                }
            }
            if (c.commitOuter) {
                EXPECT_TRUE(outer.Commit()) << c.name;
            }
        }
        EXPECT_EQ(Count(db), c.rows) << c.name;
        // Every level has ended: a plain BEGIN works again.
        EXPECT_EQ(db.Execute("BEGIN"), SQLITE_OK) << c.name;
        // Closes the plain BEGIN again before the connection goes out of scope.
        EXPECT_EQ(db.Execute("END"), SQLITE_OK);
    }
}

// The row is inserted while the inner level is the newest one. So the outer Commit fails, and
// resetting the inner level rolls the row back, leaving 0 rows while outer is still in scope.
TEST(SQLiteAutoTransaction, AnOuterCommitWithAnInnerOneOpenKeepsNothing) {
    TempFolder folder;
    SQLiteDB db;
    ASSERT_TRUE(db.Open((folder / "a.db").c_str(), kCreate));
    ASSERT_EQ(db.Execute("CREATE TABLE t(v INTEGER)"), SQLITE_OK);
    SQLiteAutoTransaction outer(&db);
    // Held through unique_ptr so that the inner level can end at a chosen point while outer stays
    // alive.
    auto inner = std::make_unique<SQLiteAutoTransaction>(&db);
    ASSERT_EQ(db.Execute("INSERT INTO t VALUES (1)"), SQLITE_OK);
    EXPECT_FALSE(outer.Commit());
    inner.reset();
    EXPECT_EQ(Count(db), 0);
}

}  // namespace
