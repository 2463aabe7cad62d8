// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/Database.h"

#include "files/SystemCalls.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orvanel {

namespace {

// Statements prepared, for the tests that one kept is not made again.
std::atomic<std::int64_t> prepared{0};

// The system's reason for the last call of a database that failed on this
// thread, for its message: SQLite's own words ("disk I/O error") say less,
// and the errno it keeps may be a later call's.
thread_local int lastFailure = 0;

int failed(int error)
{
    lastFailure = error;
    errno = error;
    return -1;
}

// Every file a database opens: the file itself never a link (a folder on
// the way may be), never a pipe or a device, never waited on. A folder is
// opened only to be synced.
int openCall(const char* path, int flags, int mode)
{
    int fd = databaseCalls().open(path, flags | O_NOFOLLOW | O_NONBLOCK, static_cast<mode_t>(mode));
    if (fd < 0 && errno == ELOOP && (flags & (O_ACCMODE | O_CREAT)) == O_RDONLY) {
        // A folder on a link, opened to be synced.
        fd = databaseCalls().open(path, flags | O_DIRECTORY | O_NONBLOCK, static_cast<mode_t>(mode));
        if (fd < 0)
            return failed(ELOOP);
    }
    if (fd < 0)
        return failed(errno);
    struct stat info { };
    const int error = databaseCalls().fstat(fd, &info) != 0 ? errno
        : S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)    ? 0
                                                            : EINVAL;
    if (error != 0) {
        databaseCalls().close(fd);
        return failed(error);
    }
    return fd;
}

ssize_t pwriteCall(int fd, const void* data, size_t size, off_t offset)
{
    const ssize_t n = databaseCalls().pwrite(fd, data, size, offset);
    if (n < 0)
        lastFailure = errno;
    return n;
}

ssize_t writeCall(int fd, const void* data, size_t size)
{
    const ssize_t n = databaseCalls().write(fd, data, size);
    if (n < 0)
        lastFailure = errno;
    return n;
}

int ftruncateCall(int fd, off_t size)
{
    const int result = databaseCalls().ftruncate(fd, size);
    if (result != 0)
        lastFailure = errno;
    return result;
}

QString message(sqlite3* db, int code)
{
    // A failure of the system is said in the system's words ("No space
    // left on device", "Disk quota exceeded"), as a roster's Save says it.
    const int primary = code & 0xFF;
    const int system = std::exchange(lastFailure, 0);
    if (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN) {
        if (system != 0)
            return QString::fromLocal8Bit(std::strerror(system));
        if (primary == SQLITE_FULL)
            return QString::fromLocal8Bit(std::strerror(ENOSPC));
        if (db && sqlite3_system_errno(db) != 0)
            return QString::fromLocal8Bit(std::strerror(sqlite3_system_errno(db)));
    }
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return QString::fromUtf8(text ? text : sqlite3_errstr(code));
}

DatabaseError::Kind kindOf(int code)
{
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
        return DatabaseError::Kind::NotADatabase;
    case SQLITE_CORRUPT:
        return DatabaseError::Kind::Damaged;
    default:
        return DatabaseError::Kind::Other;
    }
}

} // namespace

DatabaseError::DatabaseError(const QString& text, Kind kind)
    : FileError(text)
    , kind_(kind)
{ }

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
    lastFailure = 0;
    // The file itself is never a link; a folder on the way to it may be, as
    // for a roster file. SQLite's own rule (SQLITE_OPEN_NOFOLLOW) would
    // refuse a link anywhere on the path, and every name it opens beside
    // the file is kept from links by openCall.
    struct stat named { };
    if (path != ":memory:" && calls().lstat(path.c_str(), &named) == 0 && S_ISLNK(named.st_mode))
        throw DatabaseError(QString::fromLocal8Bit(std::strerror(ELOOP)), DatabaseError::Kind::Other);
    int flags = SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_NOMUTEX;
    flags |= mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (mode == Mode::Create)
        flags |= SQLITE_OPEN_CREATE;
    open(path.c_str(), flags);
}

Database::Database(std::string image)
    : image_(std::move(image))
{
    routeDatabaseCalls();
    lastFailure = 0;
    // Bytes 18 and 19 say whether the file keeps a write-ahead log; the
    // image holds whatever its log held, so it is read as a file without.
    constexpr std::size_t kHeader = 100;
    if (image_.size() >= kHeader && image_[18] == 2 && image_[19] == 2) {
        image_[18] = 1;
        image_[19] = 1;
    }
    open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_NOMUTEX);
    if (!image_.empty()) {
        const auto size = static_cast<sqlite3_int64>(image_.size());
        check(sqlite3_deserialize(
            db_, "main", reinterpret_cast<unsigned char*>(image_.data()), size, size, SQLITE_DESERIALIZE_READONLY));
    }
}

void Database::open(const char* name, int flags)
{
    const int code = sqlite3_open_v2(name, &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        const QString text = message(db_, code);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(text, kindOf(code));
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
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw DatabaseError(message(db_, code), kindOf(code));
    lastFailure = 0;
}

void Database::exec(const char* sql)
{
    check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

std::int64_t Database::number(const char* sql)
{
    Statement statement(*this, sql);
    if (!statement.step())
        throw DatabaseError(QStringLiteral("no row"), DatabaseError::Kind::Other);
    return statement.integer(0);
}

std::int64_t statementsPrepared()
{
    return prepared.load();
}

Statement::Statement(Database& db, const char* sql)
    : db_(db)
{
    db_.check(sqlite3_prepare_v3(db_.db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr));
    ++prepared;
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

ValueType Statement::type(int column) const
{
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
        return ValueType::Integer;
    case SQLITE_FLOAT:
        return ValueType::Real;
    case SQLITE_TEXT:
        return ValueType::Text;
    case SQLITE_BLOB:
        return ValueType::Blob;
    default:
        return ValueType::Null;
    }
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
    if (open_)
        (void)sqlite3_exec(db_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    db_.exec("COMMIT");
    // Reached only if COMMIT succeeded; when it throws, open_ stays true and the destructor rolls
    // back.
    open_ = false;
}

namespace {

std::uint32_t bigEndian(std::string_view bytes, std::size_t at)
{
    const auto byte
        = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// The log's running sum: over pairs of 32-bit words, in the byte order
// its magic number names.
struct LogSum {
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    void add(std::string_view bytes, bool big)
    {
        for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
            std::uint32_t x0 = bigEndian(bytes, at);
            std::uint32_t x1 = bigEndian(bytes, at + 4);
            if (!big) {
                x0 = __builtin_bswap32(x0);
                x1 = __builtin_bswap32(x1);
            }
            s0 += x0 + s1;
            s1 += x1 + s0;
        }
    }
};

} // namespace

bool replayLog(std::string& image, std::string_view log, std::size_t most)
{
    constexpr std::size_t kLogHeader = 32;
    constexpr std::size_t kFrameHeader = 24;
    if (log.size() < kLogHeader)
        return true;
    const std::uint32_t magic = bigEndian(log, 0);
    if ((magic & 0xFFFFFFFEu) != 0x377F0682u || bigEndian(log, 4) != 3007000u)
        return true;
    const bool big = (magic & 1u) != 0;
    const std::uint32_t pageSize = bigEndian(log, 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return true;
    LogSum sum;
    sum.add(log.substr(0, 24), big);
    if (sum.s0 != bigEndian(log, 24) || sum.s1 != bigEndian(log, 28))
        return true;
    // A database of pages of another size is not the one this log was
    // written for.
    if (image.size() >= 100) {
        const std::uint32_t own = (static_cast<std::uint32_t>(static_cast<unsigned char>(image[16])) << 8)
            | static_cast<unsigned char>(image[17]);
        if ((own == 1 ? 65536u : own) != pageSize)
            return false;
    }
    const std::uint32_t salt1 = bigEndian(log, 16);
    const std::uint32_t salt2 = bigEndian(log, 20);
    // The pages of the commit under way, put in only once it is whole.
    std::vector<std::pair<std::uint32_t, std::string_view>> pending;
    for (std::size_t at = kLogHeader; at + kFrameHeader + pageSize <= log.size(); at += kFrameHeader + pageSize) {
        const std::string_view frame = log.substr(at, kFrameHeader);
        const std::string_view page = log.substr(at + kFrameHeader, pageSize);
        const std::uint32_t number = bigEndian(frame, 0);
        if (number == 0 || bigEndian(frame, 8) != salt1 || bigEndian(frame, 12) != salt2)
            break;
        LogSum next = sum;
        next.add(frame.substr(0, 8), big);
        next.add(page, big);
        if (next.s0 != bigEndian(frame, 16) || next.s1 != bigEndian(frame, 20))
            break;
        sum = next;
        pending.emplace_back(number, page);
        if (const std::uint32_t pages = bigEndian(frame, 4); pages != 0) {
            if (std::uint64_t{pages} * pageSize > most)
                return false;
            image.resize(std::size_t{pages} * pageSize);
            for (const auto& [n, bytes] : pending)
                if (n <= pages)
                    image.replace(std::size_t{n - 1} * pageSize, pageSize, bytes);
            pending.clear();
        }
    }
    return true;
}

} // namespace orvanel
