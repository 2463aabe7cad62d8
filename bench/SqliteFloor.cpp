// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "bench/SqliteFloor.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace orvanel::bench {

namespace {

// Writes the rows to a fresh database beside the target and renames it into place once it is
// synced, and reads them back by position. Every failure that is checked ends in one place, which
// prints the step and SQLite's own message and exits, so callers get no error to handle. The two
// directions share only the table's layout, and so must change together.
[[noreturn]] void fail(sqlite3* db, const char* what)
{
    std::fprintf(stderr, "The plain SQLite floor failed at %s: %s\n", what, db ? sqlite3_errmsg(db) : "no handle");
    std::exit(1);
}

void exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db, sql);
}

} // namespace

void writePlainCombat(const std::string& path, const std::string& folder, const std::vector<PlainRow>& rows)
{
    const std::string fresh = path + ".new";
    ::unlink(fresh.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail(db, "open");
    // The combat file's own settings: its page size, its journal in memory,
    // a sync at the commit.
    exec(db, "PRAGMA page_size=16384");
    exec(db, "PRAGMA journal_mode=MEMORY");
    exec(db, "PRAGMA synchronous=NORMAL");
    // The page size has to be set before this first table is made, since a database that already
    // has pages keeps its size.
    exec(db,
        "CREATE TABLE character(pos INTEGER PRIMARY KEY, line BLOB NOT NULL, marks INTEGER NOT NULL, "
        "deeds BLOB NOT NULL, rest BLOB)");
    exec(db, "BEGIN");
    sqlite3_stmt* put = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO character VALUES(?, ?, ?, ?, ?)", -1, &put, nullptr) != SQLITE_OK)
        fail(db, "prepare");
    std::int64_t pos = 0;
    for (const PlainRow& row : rows) {
        sqlite3_bind_int64(put, 1, ++pos);
        // The statement borrows the row's bytes without a copy, so the rows must stay unchanged
        // until it has stepped. An empty string still has a non-null pointer and binds as an empty
        // blob, which NOT NULL accepts.
        sqlite3_bind_blob(put, 2, row.line.data(), static_cast<int>(row.line.size()), SQLITE_STATIC);
        sqlite3_bind_int64(put, 3, row.marks);
        sqlite3_bind_blob(put, 4, row.deeds.data(), static_cast<int>(row.deeds.size()), SQLITE_STATIC);
        if (row.rest.empty())
            sqlite3_bind_null(put, 5);
        else
            sqlite3_bind_blob(put, 5, row.rest.data(), static_cast<int>(row.rest.size()), SQLITE_STATIC);
        if (sqlite3_step(put) != SQLITE_DONE)
            fail(db, "insert");
        // A stepped statement refuses new bindings until it is reset.
        sqlite3_reset(put);
    }
    // An unfinalized statement would make the close below report busy.
    sqlite3_finalize(put);
    exec(db, "COMMIT");
    if (sqlite3_close(db) != SQLITE_OK)
        fail(db, "close");
    // Synced again before it takes the old one's place, as a save does.
    const int fd = ::open(fresh.c_str(), O_RDONLY | O_CLOEXEC);
    // The checks stop at the first failure, so the rename happens only after a good sync and the
    // old file otherwise stays.
    if (fd < 0 || ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(fresh.c_str(), path.c_str()) != 0)
        fail(nullptr, "sync and rename");
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
}

std::vector<PlainRow> readPlainCombat(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail(db, "open to read");
    sqlite3_stmt* get = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT line, marks, deeds, rest FROM character ORDER BY pos", -1, &get, nullptr)
        != SQLITE_OK)
        fail(db, "prepare to read");
    std::vector<PlainRow> rows;
    const auto bytes = [&](int column) {
        // Null comes back both for NULL and for an empty blob, so either one reads as an empty
        // string.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(get, column));
        return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(get, column))) : std::string();
    };
    int step = 0;
    while ((step = sqlite3_step(get)) == SQLITE_ROW)
        rows.push_back({bytes(0), sqlite3_column_int64(get, 1), bytes(2), bytes(3)});
    // The loop also ends on an error, which would otherwise pass for a shorter table.
    if (step != SQLITE_DONE)
        fail(db, "read");
    sqlite3_finalize(get);
    sqlite3_close(db);
    return rows;
}

} // namespace orvanel::bench
