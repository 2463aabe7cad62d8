// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The SQLite wrapper on its own: opening, statements prepared once and
// used again, values in and out, failures, transactions, and databases
// read from bytes.

#include "files/Database.h"
#include "files/DatabaseCalls.h"

#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace orvanel {
namespace {

using testing::bytesOf;
using testing::readAll;

// Exercises Database, Statement and Transaction on a file in a temporary folder that is new for
// each test, and on the bytes of such a file held in memory. imageOfRows() fills a table at path_
// and returns the file's bytes, which the image tests open whole or with parts overwritten; other
// tests call it just for the file or the writes it causes. Rows go in through a prepared insert
// whose bind calls chain into run(), and failures are expected as DatabaseError. The last test
// swaps the calls the databases write through, and has to put the former ones back before it ends.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = bytesOf(dir_.filePath("test.db"));
    }
    // A database of a table of many rows, as bytes.
    std::string imageOfRows(int rows)
    {
        {
            // The inner block destroys the statement, the transaction and the database, in that
            // order, before readAll() takes the bytes, so the file is read with nothing still open
            // on it.
            Database db(path_, Database::Mode::Create);
            db.exec("CREATE TABLE t(n INTEGER PRIMARY KEY, b BLOB NOT NULL) STRICT");
            // One transaction around all the inserts; without it SQLite would commit each row by
            // itself, which is far slower.
            Transaction transaction(db);
            Statement put(db, "INSERT INTO t(n, b) VALUES(?, ?)");
            // With 200 bytes a row, 200 rows come to at least 40000 bytes, well past the 8192 that
            // the test of damaged images needs.
            const std::string filler(200, 'x');
            for (int n = 0; n < rows; ++n)
                put.bind(1, std::int64_t{n}).bind(2, std::string_view(filler)).run();
            transaction.commit();
        }
        return readAll(path_);
    }

    QTemporaryDir dir_;
    std::string path_;
};

TEST_F(DatabaseTest, AStatementKeptIsPreparedOnceAndUsedAgain)
{
    Database db(path_, Database::Mode::Create);
    db.exec("CREATE TABLE t(n INTEGER NOT NULL, b BLOB, s TEXT) STRICT");
    const std::int64_t before = statementsPrepared();
    Statement put(db, "INSERT INTO t(n, b, s) VALUES(?, ?, ?)");
    const std::string kept = "kept";
    for (std::int64_t n = 0; n < 100; ++n)
        put.bind(1, n).bindKept(2, kept).bindText(3, "s").run();
    // Checked before the queries below, so that only the insert falls between the two readings of
    // the counter.
    EXPECT_EQ(statementsPrepared() - before, 1);
    EXPECT_EQ(db.number("SELECT count(*) FROM t"), 100);
    // The sum 0 + 1 + ... + 99 is 99 * 100 / 2 = 4950, so it also shows that each round bound its
    // own n.
    EXPECT_EQ(db.number("SELECT sum(n) FROM t"), 4950);
}

TEST_F(DatabaseTest, ValuesComeBackWithTheirTypes)
{
    Database db(path_, Database::Mode::Create);
    db.exec("CREATE TABLE t(i INTEGER, b BLOB, s TEXT, r REAL, z BLOB) STRICT");
    // The real value is written into the SQL, so five columns take only four parameters.
    // Parameters are numbered from 1, the columns read below from 0.
    Statement put(db, "INSERT INTO t VALUES(?, ?, ?, 1.5, ?)");
    // The length is given because a string made from the literal alone would end at the zero byte,
    // after "a".
    const std::string bytes("a\0b", 3);
    put.bind(1, INT64_MIN).bind(2, std::string_view(bytes)).bindText(3, "text").bindNull(4).run();
    // A default string_view has a null data pointer, and SQLite binds a null blob pointer as NULL,
    // so this is the case where an empty blob could get lost.
    put.bind(1, 7).bind(2, std::string_view()).bindText(3, "").bind(4, std::string_view("z")).run();
    // The order makes the row with INT64_MIN come first and the row with 7 second.
    Statement get(db, "SELECT i, b, s, r, z FROM t ORDER BY i");
    ASSERT_EQ(get.columns(), 5);
    ASSERT_TRUE(get.step());
    EXPECT_EQ(get.type(0), ValueType::Integer);
    EXPECT_EQ(get.integer(0), INT64_MIN);
    EXPECT_EQ(get.type(1), ValueType::Blob);
    EXPECT_EQ(get.bytes(1), bytes);
    EXPECT_EQ(get.type(2), ValueType::Text);
    EXPECT_EQ(get.view(2), "text");
    EXPECT_EQ(get.type(3), ValueType::Real);
    EXPECT_TRUE(get.isNull(4));
    EXPECT_EQ(get.type(4), ValueType::Null);
    ASSERT_TRUE(get.step());
    // An empty blob is a blob, not a null.
    EXPECT_EQ(get.type(1), ValueType::Blob);
    EXPECT_TRUE(get.view(1).empty());
    EXPECT_FALSE(get.step());
}

TEST_F(DatabaseTest, FailuresThrowAndLeaveTheStatementFitForUse)
{
    Database db(path_, Database::Mode::Create);
    db.exec("CREATE TABLE t(n INTEGER PRIMARY KEY) STRICT");
    EXPECT_THROW(Statement(db, "SELECT nothing FROM nowhere"), DatabaseError);
    EXPECT_THROW(db.exec("CREATE TABLE t(n)"), DatabaseError);
    EXPECT_THROW(db.number("SELECT n FROM t"), DatabaseError); // no row
    Statement put(db, "INSERT INTO t(n) VALUES(?)");
    put.bind(1, 1).run();
    try {
        put.bind(1, 1).run();
        ADD_FAILURE() << "a key given twice was taken";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), DatabaseError::Kind::Other);
        EXPECT_FALSE(error.text().isEmpty());
    }
    // The same statement runs again after its failed step. SQLite refuses new values for a
    // statement that has not been reset, so this bind works only if the failure left it reset.
    put.bind(1, 2).run();
    EXPECT_EQ(db.number("SELECT count(*) FROM t"), 2);
}

TEST_F(DatabaseTest, ATransactionLeftWithoutCommitIsRolledBack)
{
    Database db(path_, Database::Mode::Create);
    db.exec("CREATE TABLE t(n INTEGER NOT NULL) STRICT");
    Statement put(db, "INSERT INTO t(n) VALUES(?)");
    {
        Transaction transaction(db);
        put.bind(1, 1).run();
        transaction.commit();
    }
    try {
        // The exception leaves this block before it is caught, so the transaction is destroyed
        // without a commit. Had rows 2 and 3 stayed, the count would be 3 and the sum 6.
        Transaction transaction(db);
        put.bind(1, 2).run();
        put.bind(1, 3).run();
        throw std::runtime_error("given up");
    } catch (const std::runtime_error&) { }
    EXPECT_EQ(db.number("SELECT count(*) FROM t"), 1);
    EXPECT_EQ(db.number("SELECT sum(n) FROM t"), 1);
}

TEST_F(DatabaseTest, AnImageIsReadAndNeverWritten)
{
    const std::string image = imageOfRows(50);
    ASSERT_FALSE(image.empty());
    ::unlink(path_.c_str());
    // The braces matter: with parentheses this line would declare a function with a parameter
    // called image, not open a database.
    Database db{std::string(image)};
    EXPECT_EQ(db.number("SELECT count(*) FROM t"), 50);
    EXPECT_THROW(db.exec("INSERT INTO t(n, b) VALUES(99, x'00')"), DatabaseError);
    EXPECT_EQ(db.number("SELECT count(*) FROM t"), 50);
    // Nothing was made on the disk for it.
    EXPECT_TRUE(readAll(path_).empty());
}

TEST_F(DatabaseTest, ADamagedImageIsRefused)
{
    const std::string image = imageOfRows(200);
    // The last case replaces bytes 4096 to 8191 and keeps the rest, so the image must reach past
    // 8192; substr() throws when asked to start beyond the end.
    ASSERT_GT(image.size(), 8192u);
    const struct {
        const char* what;
        std::string bytes;
        DatabaseError::Kind kind;
    } cases[] = {
        {"no database at all", std::string(4096, 'x'), DatabaseError::Kind::NotADatabase},
        {"its header overwritten", std::string(100, '\x7F') + image.substr(100), DatabaseError::Kind::NotADatabase},
        // The table's root page, its cells pointing past the page.
        {"a page of its table overwritten", image.substr(0, 4096) + std::string(4096, '\xFF') + image.substr(8192),
            DatabaseError::Kind::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Database db{std::string(c.bytes)};
            // Makes SQLite check the cells of a page as it loads it, so the overwritten page is
            // found out then and not by way of the values read from it.
            db.exec("PRAGMA cell_size_check=ON");
            Statement all(db, "SELECT n, b FROM t");
            // Reads every row, as damage may show only when its page is reached. Opening,
            // preparing and stepping share one try because the error may come from any of them.
            while (all.step()) { }
            ADD_FAILURE() << "it was read";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.kind(), c.kind) << error.text().toStdString();
        }
    }
}

TEST_F(DatabaseTest, AFileThatIsALinkIsNotOpened)
{
    // Called for the file it leaves at path_, not for the bytes. The link thus leads to a sound
    // database, and the refusal can only be about the link.
    imageOfRows(1);
    const std::string link = bytesOf(dir_.filePath("link.db"));
    ASSERT_EQ(::symlink(path_.c_str(), link.c_str()), 0);
    EXPECT_THROW(Database(link, Database::Mode::ReadWrite), DatabaseError);
}

// Counts what goes through the database's calls, and passes it on.
class SeenCalls : public DatabaseCalls {
public:
    ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset) override
    {
        ++writes;
        return DatabaseCalls::pwrite(fd, data, size, offset);
    }
    int writes = 0;
};

TEST_F(DatabaseTest, TheDatabasesWritesGoThroughItsCalls)
{
    SeenCalls seen;
    // seen lives on this test's stack, so the former calls are kept here and put back below, once
    // imageOfRows() has closed its database.
    DatabaseCalls* before = setDatabaseCalls(&seen);
    const std::int64_t counted = databaseBytesWritten(false);
    imageOfRows(10);
    setDatabaseCalls(before);
    EXPECT_GT(seen.writes, 0);
    EXPECT_GT(databaseBytesWritten(false), counted);
    EXPECT_EQ(&databaseCalls(), before);
}

} // namespace
} // namespace orvanel
