// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/RosterFile.h"

#include "core/Tracker.h"
#include "files/LineSplitter.h"
#include "files/SystemCalls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <algorithm>
#include <csignal>
#include <limits>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(RosterFile)
};

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

FileError openError(const FileName& path, const QString& reason)
{
    return FileError(Words::tr("Unable to open the roster file \"%1\": %2").arg(displayName(path), reason));
}

FileError readError(const FileName& path, const QString& reason)
{
    return FileError(Words::tr("Unable to read all of the roster file \"%1\": %2").arg(displayName(path), reason));
}

FileError saveError(const FileName& path, const QString& reason)
{
    return FileError(Words::tr("Unable to save the roster file \"%1\": %2").arg(displayName(path), reason), reason);
}

QString notRegularReason(mode_t mode)
{
    return S_ISDIR(mode) ? reason(EISDIR) : Words::tr("It is not a regular file");
}

ssize_t readRetrying(int fd, char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = calls().read(fd, buffer, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

// Closes the descriptor when it goes out of scope, unless it was closed.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : fd_(fd)
    { }
    ~Descriptor()
    {
        if (fd_ >= 0) {
            const int saved = errno;
            calls().close(fd_);
            errno = saved;
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and says how it went; the descriptor is gone either way.
    int close() { return calls().close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

// Gives the pages that freed blocks leave back to the system.
void returnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

FileError::FileError(const QString& text)
    : Failure(text.toStdString())
    , text_(text)
{ }

FileError::FileError(const QString& text, const QString& reason)
    : Failure(text.toStdString())
    , text_(text)
    , reason_(reason)
{ }

FileError overfullError(const FileName& name, std::size_t lines)
{
    const QLocale grouped(QLocale::English);
    return FileError(Words::tr("Unable to insert a line. Only the first %1 of %2 lines of %3 were loaded")
                         .arg(grouped.toString(Tracker::kMaxLines), grouped.toString(static_cast<qulonglong>(lines)),
                             displayName(name.substr(name.rfind('/') + 1))));
}

namespace {

FileError shortReadError(const FileName& name, std::uint8_t what)
{
    const QString file = displayName(name.substr(name.rfind('/') + 1));
    // Whole sentences, each said once; the box ends the last.
    QStringList said;
    if ((what & CutLine) != 0)
        said << Words::tr("Lines of %1 longer than 255 characters were cut to their first 255").arg(file);
    if ((what & EndOfData) != 0)
        said << Words::tr("%1 holds bytes after a Ctrl-Z, which ends a roster's data: they were not read").arg(file);
    if ((what & MergedLines) != 0)
        said << Words::tr("Lines of %1 end in a line feed alone, which a roster keeps inside a line: lines were "
                          "run together")
                    .arg(file);
    said << Words::tr("It is loaded as a new roster, so that a Save does not write what was read over the file");
    return FileError(said.join(QStringLiteral(". ")));
}

} // namespace

std::optional<FileError> loadRosterFrom(
    Tracker& tracker, const ReadBytes& read, const FileName& name, std::vector<std::string>* previous)
{
    constexpr auto kFits = static_cast<std::size_t>(Tracker::kMaxLines);
    LineSplitter splitter;
    std::vector<std::string> lines;
    // Past what the roster takes, lines are only counted, so that the
    // message can say how many were left out.
    std::vector<std::string> beyond;
    std::size_t counted = 0;
    std::vector<char> buffer(std::size_t{64} * 1024);
    std::optional<FileError> failure;
    std::size_t total = 0;
    const auto keep = [&] {
        if (lines.size() > kFits) {
            counted += lines.size() - kFits;
            lines.resize(kFits);
        }
        counted += beyond.size();
        beyond.clear();
    };
    for (bool more = true; more;) {
        // A byte past the bound is asked for, so that a file of the bound
        // exactly reads whole and one larger is known by that byte.
        const ssize_t got = read(buffer.data(), std::min(buffer.size(), kMaxRosterFileBytes + 1 - total));
        if (got < 0) {
            failure.emplace(readError(name, reason(errno)));
            break;
        }
        if (got == 0)
            break;
        if (total + static_cast<std::size_t>(got) > kMaxRosterFileBytes) {
            failure.emplace(readError(name, Words::tr("It is too large to be a roster")));
            break;
        }
        total += static_cast<std::size_t>(got);
        splitter.feed(
            std::string_view(buffer.data(), static_cast<std::size_t>(got)), lines.size() < kFits ? lines : beyond);
        keep();
        // After a Ctrl-Z, reading goes on only until a byte after it is
        // seen: that one says the Load left something out.
        more = !splitter.ended() || (splitter.shortRead() & EndOfData) == 0;
    }
    splitter.finish(lines.size() < kFits ? lines : beyond);
    keep();
    if (counted > 0 && !failure)
        failure.emplace(overfullError(name, kFits + counted));
    // Read to its end, but not all of it kept: the roster is only part of
    // the file, as it is for a read that broke off.
    if (splitter.shortRead() != ReadWhole && !failure)
        failure.emplace(shortReadError(name, splitter.shortRead()));
    // Each line is read as the sort goes over it, while its bytes are at
    // hand; the roster takes the readings with the lines.
    std::vector<LineReading> readings;
    sortRosterLines(lines, &readings);
    if (previous)
        *previous = tracker.swapLines(std::move(lines), readings);
    else
        (void)tracker.swapLines(std::move(lines), readings);
    // A roster is tens of thousands of small blocks, and a Load frees as
    // many as it takes (the read's, the history's that drop out): without
    // being told, the allocator keeps the freed pages, and a session of
    // Loads grows by a roster's worth each time.
    returnFreedMemory();
    return failure;
}

std::optional<FileError> loadRosterFile(Tracker& tracker, const FileName& path, std::vector<std::string>* previous)
{
    // Open's own answer decides, so that only a name that is not there
    // starts a new roster. Not blocking: a pipe with no writer must not
    // hang the program.
    const int fd = path.empty() ? -1 : calls().open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) {
        if (path.empty() || errno == ENOENT) {
            if (previous)
                *previous = tracker.swapLines({});
            else
                tracker.clearLines();
            return std::nullopt;
        }
        throw openError(path, reason(errno));
    }
    Descriptor file(fd);
    struct stat info { };
    if (calls().fstat(fd, &info) != 0)
        throw openError(path, reason(errno));
    if (!S_ISREG(info.st_mode))
        throw openError(path, notRegularReason(info.st_mode));
    // Refused before a byte is read: the roster stays as it is.
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxRosterFileBytes)
        throw openError(path, Words::tr("It is too large to be a roster"));
    return loadRosterFrom(
        tracker, [fd](char* buffer, std::size_t size) { return readRetrying(fd, buffer, size); }, path, previous);
}

namespace {

// A write that failed, by the system's reason, for the save to name its file.
struct SystemFailure {
    int error;
};

void writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = calls().write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            throw SystemFailure{errno};
        }
        if (wrote == 0)
            throw SystemFailure{ENOSPC};
        done += static_cast<std::size_t>(wrote);
    }
}

// What a save puts in the target's place, as one file beside it.
class Replacement {
public:
    Replacement(FileName target, Links links, mode_t mode)
        : target_(std::move(target))
        , links_(links)
        , mode_(mode)
    { }

    ~Replacement()
    {
        // Anything but a completed save leaves nothing behind.
        if (!temporary_.empty()) {
            const int saved = errno;
            calls().unlink(temporary_.c_str());
            errno = saved;
        }
    }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // Returns what went wrong once the new file was in place: the save
    // stands, but the folder could not be synced.
    std::optional<FileError> save(const FillFile& fill)
    {
        struct stat old { };
        const bool replacing = inspect(old);
        removeStaleTemporaries(target_);
        Descriptor file(createTemporary());
        try {
            fill(file.get(), temporary_);
        } catch (const SystemFailure& failure) {
            fail(failure.error);
        }
        keepModeAndOwner(file.get(), replacing ? &old : nullptr);
        if (calls().fsync(file.get()) != 0)
            fail(errno);
        if (file.close() != 0)
            fail(errno);
        if (calls().rename(temporary_.c_str(), target_.c_str()) != 0)
            fail(errno);
        temporary_.clear();
        if (const int error = syncFolder())
            return FileError(Words::tr("The roster file \"%1\" was saved, but its folder could not be synced: %2")
                                 .arg(displayName(shown_), reason(error)),
                reason(error));
        return std::nullopt;
    }

private:
    [[noreturn]] void fail(int error) { throw saveError(shown_.empty() ? target_ : shown_, reason(error)); }

    // Whether there is a file to replace; refuses what is not a regular
    // file, or what the program may not write. A link is followed, also one
    // to nothing yet: the file it names gets the roster, the link stays.
    bool inspect(struct stat& old)
    {
        shown_ = target_;
        followLinks();
        const auto slash = target_.rfind('/');
        folder_ = slash == FileName::npos ? FileName() : target_.substr(0, slash + 1);
        base_ = slash == FileName::npos ? target_ : target_.substr(slash + 1);
        if (calls().stat(target_.c_str(), &old) != 0) {
            if (errno == ENOENT)
                return false;
            fail(errno);
        }
        if (!S_ISREG(old.st_mode))
            throw saveError(shown_, notRegularReason(old.st_mode));
        // Writing in place would be refused; so is replacing it.
        if (calls().accessWrite(target_.c_str()) != 0)
            fail(errno);
        return true;
    }

    void followLinks()
    {
        // As the system counts links in a row before it gives up.
        constexpr int kMaxLinks = 40;
        for (int followed = 0;; ++followed) {
            struct stat link { };
            if (calls().lstat(target_.c_str(), &link) != 0) {
                if (errno == ENOENT)
                    return;
                fail(errno);
            }
            if (!S_ISLNK(link.st_mode))
                return;
            if (links_ == Links::Refuse || followed == kMaxLinks)
                fail(ELOOP);
            std::array<char, PATH_MAX> pointed{};
            const ssize_t n = calls().readlink(target_.c_str(), pointed.data(), pointed.size());
            if (n < 0)
                fail(errno);
            if (static_cast<std::size_t>(n) == pointed.size())
                fail(ENAMETOOLONG);
            FileName next(pointed.data(), static_cast<std::size_t>(n));
            // A relative link is read from the link's own folder.
            const auto slash = target_.rfind('/');
            if (next.front() != '/' && slash != FileName::npos)
                next.insert(0, target_, 0, slash + 1);
            target_ = std::move(next);
        }
    }

    // The new file, locked while this program writes it: a later save
    // into the folder tells by the lock that its writer is gone.
    int createTemporary()
    {
        std::random_device seed;
        std::mt19937 draw(seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const FileName name = folder_ + temporaryName(base_, static_cast<unsigned>(draw() % 1000000));
            const int fd = calls().open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
            if (fd < 0) {
                if (errno != EEXIST)
                    fail(errno);
                continue;
            }
            temporary_ = name;
            switch (lockTemporary(fd, name)) {
            case Lock::Held:
            case Lock::Unsupported:
                return fd;
            case Lock::Lost:
                // Taken for a dead one's by another save before it was
                // locked; it is another's now, or gone.
                temporary_.clear();
                calls().close(fd);
                continue;
            case Lock::Failed: {
                const int error = errno;
                calls().close(fd);
                fail(error);
            }
            }
        }
        fail(EEXIST);
    }

    enum class Lock { Held, Unsupported, Lost, Failed };
    static Lock lockTemporary(int fd, const FileName& name)
    {
        if (calls().flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK)
                return Lock::Lost;
            // A file system without locks: saved all the same, its new
            // file only never taken for a dead one's while unlocked ones
            // are there to tell.
            return errno == ENOLCK || errno == ENOTSUP || errno == EINVAL || errno == ENOSYS ? Lock::Unsupported
                                                                                             : Lock::Failed;
        }
        struct stat held { };
        struct stat named { };
        if (calls().fstat(fd, &held) != 0)
            return Lock::Failed;
        if (calls().lstat(name.c_str(), &named) != 0)
            return errno == ENOENT ? Lock::Lost : Lock::Failed;
        if (held.st_ino != named.st_ino || held.st_dev != named.st_dev)
            return Lock::Lost;
        return Lock::Held;
    }

    // The new file gets the old one's permission bits, or those a new file
    // gets here; and, where the program may set them, its owner and group.
    void keepModeAndOwner(int fd, const struct stat* old)
    {
        mode_t mode = 0;
        if (mode_ != 0) {
            mode = mode_;
        } else if (old) {
            mode = old->st_mode & 07777;
        } else {
            const mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        if (old && geteuid() == 0 && calls().fchown(fd, old->st_uid, old->st_gid) != 0)
            fail(errno);
        // After the owner: changing it may clear the set-id bits.
        if (calls().fchmod(fd, mode) != 0)
            fail(errno);
    }

    // The rename itself is on the disk only once the folder is. Returns the
    // system's reason when that failed, 0 when it went through.
    int syncFolder()
    {
        const FileName name = folder_.empty() ? FileName(".") : folder_;
        const int fd = calls().open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (fd < 0)
            return errno;
        Descriptor folder(fd);
        // Some file systems cannot sync a folder; that is no failure.
        if (calls().fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
            return errno;
        if (folder.close() != 0)
            return errno;
        return 0;
    }

    FileName target_;
    Links links_;
    mode_t mode_; // 0: the old file's, or a new file's here
    FileName shown_;
    FileName folder_; // with its slash; empty for the working folder
    FileName base_;
    FileName temporary_;
};

} // namespace

std::optional<FileError> replaceFile(const FileName& path, const std::string& bytes, Links links)
{
    return replaceFileWith(path, links, [&](int fd, const FileName&) { writeAll(fd, bytes); });
}

std::optional<FileError> replaceFileWith(const FileName& path, Links links, const FillFile& fill, mode_t mode)
{
    return Replacement(path, links, mode).save(fill);
}

std::optional<FileError> saveRosterFile(const Tracker& tracker, const FileName& path)
{
    return replaceFile(path, joinRosterLines(tracker.roster()), Links::Follow);
}

FileName rosterFileName(const FileName& chosen)
{
    for (std::size_t i = chosen.size(); i-- > 0;) {
        const char c = chosen[i];
        if (c == '.')
            return chosen.substr(0, i) + ".orv";
        if (c == '/')
            break;
#ifdef Q_OS_WIN
        if (c == '\\' || c == ':')
            break;
#endif
    }
    return chosen + ".orv";
}

FileName absoluteFileName(const FileName& name)
{
    if (name.empty() || name.front() == '/')
        return name;
    std::string folder(PATH_MAX, '\0');
    while (::getcwd(folder.data(), folder.size()) == nullptr) {
        // No folder to name it by (the working folder was removed): the
        // name as given is all there is.
        if (errno != ERANGE)
            return name;
        folder.resize(folder.size() * 2);
    }
    folder.resize(std::strlen(folder.c_str()));
    if (folder.back() != '/')
        folder += '/';
    return folder + name;
}

QString displayName(const FileName& name)
{
    return QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(name)));
}

std::optional<FileName> fileNameOf(const QString& chosen)
{
    if (chosen.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    return QFile::encodeName(chosen).toStdString();
}

} // namespace orvanel
