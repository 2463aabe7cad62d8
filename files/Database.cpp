// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/Database.h"

#include "files/SystemCalls.h"

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <string_view>
#include <unistd.h>

namespace orvanel {

namespace {

// Every byte written to any database of the program, for the bench: to
// the write-ahead logs, and to the rest (the databases themselves).
std::atomic<std::int64_t> written[2] = {0, 0};
// Which descriptors are logs', by their number.
constexpr int kTracked = 4096;
// Descriptors numbered 4096 or above have no entry here, and isLog answers false for them.
std::atomic<bool> logFd[kTracked];

int openCall(const char* path, int flags, int mode)
{
    const int fd = calls().open(path, flags, static_cast<mode_t>(mode));
    if (fd >= 0 && fd < kTracked) {
        const std::string_view name(path);
        // Set anew at each open, to false as well as true, because the system gives the number of
        // a closed descriptor out again. "a.journal-wal" is a log; a path of just "-wal" is not.
        logFd[fd] = name.size() > 4 && name.substr(name.size() - 4) == "-wal";
    }
    return fd;
}

std::atomic<DatabaseWriteWatch> watcher{nullptr};

bool isLog(int fd)
{
    return fd >= 0 && fd < kTracked && logFd[fd];
}

void watch(int fd)
{
    // Loaded once into a local, so that a change to null on another thread cannot come between the
    // test and the call.
    if (const DatabaseWriteWatch watch = watcher.load())
        watch(isLog(fd));
}

void count(int fd, ssize_t n)
{
    // A failed write returns -1 and adds nothing; a short one adds only the bytes that were
    // written.
    if (n > 0)
        written[isLog(fd) ? 0 : 1] += n;
}

ssize_t pwriteCall(int fd, const void* data, size_t size, off_t offset)
{
    watch(fd);
    const ssize_t n = calls().pwrite(fd, data, size, offset);
    count(fd, n);
    return n;
}

ssize_t writeCall(int fd, const void* data, size_t size)
{
    watch(fd);
    const ssize_t n = calls().write(fd, data, size);
    count(fd, n);
    return n;
}

int ftruncateCall(int fd, off_t size)
{
    // Cutting a file writes no bytes, so it is neither announced to the watcher nor counted.
    return calls().ftruncate(fd, size);
}

QString message(sqlite3* db, int code)
{
    // A failure of the system is said in the system's words ("No space
    // left on device").
    const int primary = code & 0xFF;
    // The low byte is the primary code, whatever the extended one adds: SQLITE_IOERR_WRITE is 778,
    // and 778 & 0xFF is 10, SQLITE_IOERR.
    if (db && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN)
        && sqlite3_system_errno(db) != 0)
        return QString::fromLocal8Bit(std::strerror(sqlite3_system_errno(db)));
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return QString::fromUtf8(text ? text : sqlite3_errstr(code));
}

} // namespace

DatabaseError::DatabaseError(const QString& text, int code)
    : FileError(text)
    , code_(code)
{ }

void watchDatabaseWrites(DatabaseWriteWatch watch)
{
    watcher = watch;
}

void routeDatabaseCalls()
{
    // Each Database constructor comes through here, so the calls are replaced only the first time,
    // and a thread arriving meanwhile waits until that is done.
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (!vfs || !vfs->xSetSystemCall)
            return;
        // A name the library does not know is left to it.
        (void)vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&openCall));
        (void)vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&pwriteCall));
        (void)vfs->xSetSystemCall(vfs, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&pwriteCall));
        (void)vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(&writeCall));
        (void)vfs->xSetSystemCall(vfs, "ftruncate", reinterpret_cast<sqlite3_syscall_ptr>(&ftruncateCall));
    });
}

Database::Database(const FileName& path, Mode mode)
{
    routeDatabaseCalls();
    // NOMUTEX leaves out SQLite's lock on the connection, so one Database and its statements must
    // not be used by two threads at once.
    int flags = SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_NOMUTEX;
    flags |= mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (mode == Mode::Create)
        flags |= SQLITE_OPEN_CREATE;
    const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message: the text is taken
        // before the close. The close must be made here, as the destructor does not run when the
        // constructor throws.
        const QString text = message(db_, code);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(text, code);
    }
    sqlite3_extended_result_codes(db_, 1);
    check(sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr));
    check(sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr));
    check(sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr));
    check(sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr));
    check(sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr));
    exec("PRAGMA trusted_schema=OFF");
}

Database::~Database()
{
    // With a statement still unfinalized, close_v2 puts off the real closing until the last one is
    // gone.
    sqlite3_close_v2(db_);
}

void Database::check(int code) const
{
    // SQLITE_ROW and SQLITE_DONE are how a step reports success, so they pass along with
    // SQLITE_OK.
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw DatabaseError(message(db_, code), code);
}

void Database::exec(const char* sql)
{
    check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

std::int64_t Database::number(const char* sql)
{
    Statement statement(*this, sql);
    if (!statement.step())
        throw DatabaseError(QStringLiteral("no row"), SQLITE_ERROR);
    return statement.integer(0);
}

std::int64_t databaseBytesWritten(bool logs)
{
    return written[logs ? 0 : 1].load();
}

Statement::Statement(Database& db, const char* sql)
    : db_(db)
{
    // The -1 reads the text up to its terminating zero. Only the first statement in it is
    // compiled, since no pointer is given for the rest.
    db_.check(sqlite3_prepare_v3(db_.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr));
}

Statement::~Statement()
{
    sqlite3_finalize(statement_);
}

Statement& Statement::bind(int index, std::int64_t value)
{
    // Parameters are numbered from 1, while the columns read below start at 0. A statement that
    // has been stepped must be reset before it is bound again, or SQLite refuses with
    // SQLITE_MISUSE.
    db_.check(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

Statement& Statement::bind(int index, std::string_view bytes)
{
    // An empty blob is a blob, not a null.
    db_.check(
        sqlite3_bind_blob64(statement_, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindKept(int index, std::string_view bytes)
{
    // SQLITE_STATIC makes SQLite keep the pointer alone, where bind and bindText have it take a
    // copy.
    db_.check(sqlite3_bind_blob64(statement_, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_STATIC));
    return *this;
}

Statement& Statement::bindText(int index, std::string_view text)
{
    db_.check(sqlite3_bind_text64(
        statement_, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

Statement& Statement::bindNull(int index)
{
    db_.check(sqlite3_bind_null(statement_, index));
    return *this;
}

bool Statement::step()
{
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // Reset before the throw, so that the statement does not stay active after a failure; the
    // connection keeps the error's message for check to read.
    sqlite3_reset(statement_);
    db_.check(code);
    return false;
}

void Statement::run()
{
    // Any rows are stepped over. If a step throws, the reset below is skipped and the bindings
    // stay, though step has reset the statement itself.
    while (step()) { }
    reset();
}

void Statement::reset()
{
    // The result is not checked, because it only repeats a failure that step has already thrown.
    // Clearing the bindings makes a parameter that is not bound again null, instead of keeping its
    // last value.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

int Statement::columns() const
{
    return sqlite3_column_count(statement_);
}

bool Statement::isNull(int column) const
{
    // To be asked before the column is read as another type: after a conversion SQLite no longer
    // defines what the type is.
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

int Statement::type(int column) const
{
    return sqlite3_column_type(statement_, column);
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

std::string Statement::bytes(int column) const
{
    return std::string(view(column));
}

std::string_view Statement::view(int column) const
{
    // The blob is asked for before its size, so that the size is that of the form just fetched. An
    // empty blob comes back as a null pointer, so it gives the same empty view as a null; isNull
    // tells them apart.
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    if (!data || size <= 0)
        return {};
    return {static_cast<const char*>(data), static_cast<std::size_t>(size)};
}

Transaction::Transaction(Database& db)
    : db_(db)
{
    // IMMEDIATE takes the write lock at once, so another writer is met here and not halfway
    // through the changes. SQLite does not nest BEGIN, so a second Transaction on the same
    // Database throws.
    db_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    // SQLite is called directly, not through exec: this may run while another exception is
    // passing, and a throw from a destructor would end the program.
    if (open_)
        (void)sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    db_.exec("COMMIT");
    // Reached only if COMMIT succeeded; when it throws, open_ stays true and the destructor rolls
    // back.
    open_ = false;
}

} // namespace orvanel
