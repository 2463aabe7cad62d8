// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/JournalShelf.h"

#include "files/FileError.h"
#include "files/SystemCalls.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanel {

namespace {

constexpr std::string_view kJournal = ".journal";
constexpr std::string_view kLock = ".lock";

bool endsWith(std::string_view name, std::string_view end)
{
    return name.size() > end.size() && name.substr(name.size() - end.size()) == end;
}

FileName lockOf(const FileName& journal)
{
    return journal.substr(0, journal.size() - kJournal.size()) + std::string(kLock);
}

FileError systemError(int error)
{
    return FileError(QString::fromLocal8Bit(std::strerror(error)));
}

// The lock of a journal, taken without waiting: -1 while its program runs.
// A lock file removed by another program between its opening and its
// taking is no lock: the one the name now holds is tried again.
int takeLock(const FileName& lockFile)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = calls().open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        if (calls().flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            calls().close(fd);
            errno = error;
            return -1;
        }
        struct stat held { };
        struct stat named { };
        if (calls().fstat(fd, &held) == 0 && calls().lstat(lockFile.c_str(), &named) == 0 && held.st_ino == named.st_ino
            && held.st_dev == named.st_dev)
            return fd;
        calls().close(fd);
    }
    errno = EAGAIN;
    return -1;
}

void removeDatabase(const FileName& journal)
{
    calls().unlink(journal.c_str());
    calls().unlink((journal + "-wal").c_str());
    calls().unlink((journal + "-shm").c_str());
}

} // namespace

FileName JournalShelf::userFolder()
{
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    // Only an absolute path counts, as the base directory rules say.
    if (!state.isEmpty() && state.startsWith('/'))
        return state.toStdString() + "/orvanel";
    return QFile::encodeName(QDir::homePath()).toStdString() + "/.local/state/orvanel";
}

JournalShelf::JournalShelf(FileName folder)
    : folder_(std::move(folder))
{ }

JournalShelf::~JournalShelf()
{
    release(own_);
}

std::vector<JournalShelf::Left> JournalShelf::leftBehind()
{
    std::vector<Left> left;
    std::vector<std::string> names;
    if (calls().listFolder(folder_.c_str(), names) != 0)
        return left;
    for (const std::string& name : names) {
        const FileName path = folder_ + "/" + name;
        if (endsWith(name, kLock)) {
            // A lock whose program ended with its journal gone: nobody needs it.
            const FileName journal = path.substr(0, path.size() - kLock.size()) + std::string(kJournal);
            struct stat info { };
            if (path == lockOf(own_.journal) || calls().lstat(journal.c_str(), &info) == 0)
                continue;
            const int lock = takeLock(path);
            if (lock >= 0) {
                calls().unlink(path.c_str());
                calls().close(lock);
            }
            continue;
        }
        if (!endsWith(name, kJournal) || path == own_.journal)
            continue;
        struct stat info { };
        // Anything that is no regular file is taken too: reading it says
        // what it is, and it is set aside.
        if (calls().lstat(path.c_str(), &info) != 0)
            continue;
        const int lock = takeLock(lockOf(path));
        if (lock < 0)
            continue;
        left.push_back({path, lock,
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000
                + static_cast<std::int64_t>(info.st_mtim.tv_nsec)});
    }
    std::sort(left.begin(), left.end(), [](const Left& a, const Left& b) { return a.modified > b.modified; });
    return left;
}

FileName JournalShelf::own()
{
    if (!own_.journal.empty())
        return own_.journal;
    // The folder and those above it, made as the bytes name them; the
    // journal's own folder is the user's alone.
    for (std::size_t slash = folder_.find('/', 1);; slash = folder_.find('/', slash + 1)) {
        const FileName part = folder_.substr(0, slash);
        if (calls().mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throw systemError(errno);
        if (slash == FileName::npos)
            break;
    }
    struct stat info { };
    if (calls().stat(folder_.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw systemError(ENOTDIR);
    FileName journal = newName();
    const int lock = takeLock(lockOf(journal));
    if (lock < 0)
        throw systemError(errno);
    own_ = {journal, lock, 0};
    return journal;
}

FileName JournalShelf::newName() const
{
    return folder_ + "/" + std::to_string(::getpid()) + "-" + std::to_string(QDateTime::currentMSecsSinceEpoch())
        + std::string(kJournal);
}

void JournalShelf::adopt(Left left)
{
    release(own_);
    // Where a name SQLite writes beside the journal (its rollback journal,
    // its log's index) holds what is no file (a pipe, a folder, a link),
    // every write of it would fail: the journal and its log move to a name
    // of their own, and what lay beside is left where it was, not ours.
    const auto notAFile = [](const FileName& name) {
        struct stat info { };
        return calls().lstat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
    };
    if (notAFile(left.journal + "-journal") || notAFile(left.journal + "-shm")) {
        const FileName moved = newName();
        const int lock = takeLock(lockOf(moved));
        if (lock >= 0 && calls().rename(left.journal.c_str(), moved.c_str()) == 0) {
            (void)calls().rename((left.journal + "-wal").c_str(), (moved + "-wal").c_str());
            calls().unlink(lockOf(left.journal).c_str());
            release(left);
            left.journal = moved;
            left.lock = lock;
        } else if (lock >= 0) {
            calls().unlink(lockOf(moved).c_str());
            calls().close(lock);
        }
    }
    own_ = std::move(left);
}

void JournalShelf::remove(Left& left)
{
    if (left.journal.empty())
        return;
    removeDatabase(left.journal);
    calls().unlink(lockOf(left.journal).c_str());
    release(left);
}

FileName JournalShelf::setAside(Left& left)
{
    // One the program may not read is not called damaged: it may be whole.
    const int fd = calls().open(left.journal.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0);
    const bool unreadable = fd < 0 && (errno == EACCES || errno == EPERM);
    if (fd >= 0)
        calls().close(fd);
    FileName aside = left.journal + (unreadable ? ".unreadable" : ".damaged");
    // Where it could not be moved aside, it is kept where it is; its log
    // goes with it, under the name the database's reader looks for.
    if (calls().rename(left.journal.c_str(), aside.c_str()) != 0) {
        aside = left.journal;
    } else {
        (void)calls().rename((left.journal + "-wal").c_str(), (aside + "-wal").c_str());
        calls().unlink((left.journal + "-shm").c_str());
        calls().unlink(lockOf(left.journal).c_str());
    }
    release(left);
    return aside;
}

void JournalShelf::release(Left& left)
{
    if (left.lock >= 0)
        calls().close(left.lock);
    left.lock = -1;
}

void JournalShelf::removeOwn()
{
    remove(own_);
    own_ = {};
}

} // namespace orvanel
