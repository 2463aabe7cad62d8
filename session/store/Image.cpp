// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/store/Image.h"

#include "files/SmallFile.h"
#include "files/SystemCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace orvanel::store {

// Vets a path, reads the file into memory and opens a database on those bytes. readImage has
// checkFile pass the database, and for a journal its log, before reading either, then replays the
// log into the image; openImage takes the finished bytes.
int checkFile(const FileName& path, bool mayBeMissing)
{
    struct stat named { };
    if (calls().lstat(path.c_str(), &named) != 0)
        return mayBeMissing && errno == ENOENT ? 0 : errno;
    if (!S_ISREG(named.st_mode))
        return S_ISDIR(named.st_mode) ? EISDIR : S_ISLNK(named.st_mode) ? ELOOP : EINVAL;
    if (named.st_size > kMaxStoreBytes)
        return EFBIG;
    // Another file may have taken the name since lstat, so the open neither follows a link nor
    // waits on a pipe, and fstat below must find the same inode and device.
    const int fd = calls().open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    struct stat opened { };
    int reason = 0;
    if (calls().fstat(fd, &opened) != 0)
        reason = errno;
    else if (!S_ISREG(opened.st_mode) || opened.st_ino != named.st_ino || opened.st_dev != named.st_dev)
        reason = EINVAL;
    else if (opened.st_size > kMaxStoreBytes)
        reason = EFBIG;
    // Reached on failure too, which is why the checks above set reason instead of returning.
    calls().close(fd);
    return reason;
}

int readImage(const FileName& path, SessionStore::Kind kind, std::string& image)
{
    const bool logged = kind == SessionStore::Kind::Journal;
    const FileName logName = path + "-wal";
    if (const int reason = checkFile(path, false); reason != 0)
        return reason;
    if (logged)
        if (const int reason = checkFile(logName, true); reason != 0)
            return reason;
    if (const int reason = readSmallFile(path, static_cast<std::size_t>(kMaxStoreBytes), image); reason != 0)
        return reason;
    if (!logged)
        return 0;
    std::string log;
    const int reason = readSmallFile(logName, static_cast<std::size_t>(kMaxStoreBytes), log);
    // A journal without a log is complete as it stands; checkFile let the missing name pass.
    if (reason == ENOENT)
        return 0;
    if (reason != 0)
        return reason;
    return replayLog(image, log, static_cast<std::size_t>(kMaxStoreBytes)) ? 0 : -1;
}

std::unique_ptr<Database> openImage(std::string image)
{
    auto db = std::make_unique<Database>(std::move(image));
    db->exec("PRAGMA query_only=1");
    db->exec("PRAGMA cell_size_check=ON");
    return db;
}

} // namespace orvanel::store
