// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/DatabaseCalls.h"
#include "files/FileError.h"
#include "files/RosterFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace orvanel {

// A database that failed: carries SQLite's own message, or the system's,
// and what kind of failure it was, as far as a caller tells them apart.
class DatabaseError : public FileError {
public:
    enum class Kind {
        NotADatabase, // the bytes are no database at all
        Damaged, // a database, damaged
        Other, // the system failed, or the statement did
    };
    DatabaseError(const QString& text, Kind kind);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// A column's value as SQLite keeps it.
enum class ValueType { Integer, Real, Text, Blob, Null };

// One SQLite database, open while this lives. Opened as outside input: the
// file itself no link, nothing beside it a pipe or a device, no extensions,
// the defensive mode on, the schema not trusted. Every failure is a
// DatabaseError, said in the system's words where the system failed.
class Database {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };
    Database(const FileName& path, Mode mode);
    // A database read from these bytes, a file's as it was read: nothing
    // on the disk is opened, locked or written, and no file beside it (a
    // rollback journal, a log, its index) is looked at. Read only.
    explicit Database(std::string image);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs statements that give no rows.
    void exec(const char* sql);
    // The first column of the first row of a statement, as a number.
    std::int64_t number(const char* sql);

private:
    friend class Statement;
    friend class Transaction;
    void open(const char* name, int flags);
    // Throws for a result code that is no success.
    void check(int code) const;

    // Before the handle: it lives while the handle reads it.
    std::string image_;
    sqlite3* db_ = nullptr;
};

// Puts the frames of a write-ahead log that its commits hold into the
// bytes of its database, as SQLite reads them back after a crash: up to
// the last whole commit, each frame checked by the log's salts and sums.
// A log whose header does not check holds nothing. False for a log that
// cannot be this database's (its pages of another size) or that would make
// it larger than most bytes.
bool replayLog(std::string& image, std::string_view log, std::size_t most);

// A prepared statement, reset after every use. Kept and used again, it is
// prepared once.
class Statement {
public:
    Statement(Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::string_view bytes); // as a blob
    // As a blob not copied: the bytes must outlive the statement's next run.
    Statement& bindKept(int index, std::string_view bytes);
    Statement& bindText(int index, std::string_view text);
    Statement& bindNull(int index);
    // The next row: false when there is none.
    bool step();
    // Runs a statement that gives no rows, and resets it.
    void run();
    void reset();

    int columns() const;
    bool isNull(int column) const;
    // The column's type, as SQLite stores it.
    ValueType type(int column) const;
    std::int64_t integer(int column) const;
    std::string bytes(int column) const;
    // The column's bytes, valid until the next step.
    std::string_view view(int column) const;

private:
    Database& db_;
    sqlite3_stmt* statement_ = nullptr;
};

// A write transaction: committed by commit(), rolled back when left without.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool open_ = true;
};

// How many statements were prepared so far, by every database of the
// program: for the tests that a statement kept is not prepared again.
std::int64_t statementsPrepared();

// The database's writes go through databaseCalls(), so that the tests that
// make calls fail reach them too. Called once, before any database is
// opened.
void routeDatabaseCalls();

} // namespace orvanel
