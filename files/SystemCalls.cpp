// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/SystemCalls.h"

#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace orvanel {

// Forwards file operations to the system, mostly one call each, leaving results and errno for the
// caller to interpret, so retries on EINTR and short writes are the caller's work. Code that goes
// through calls() reaches either the built-in object or one installed in its place. The choice is
// made anew at each calls(), so a swap takes effect from the next one.
int SystemCalls::open(const char* path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

ssize_t SystemCalls::read(int fd, void* buffer, std::size_t size)
{
    return ::read(fd, buffer, size);
}

ssize_t SystemCalls::write(int fd, const void* data, std::size_t size)
{
    return ::write(fd, data, size);
}

ssize_t SystemCalls::pwrite(int fd, const void* data, std::size_t size, off_t offset)
{
    return ::pwrite(fd, data, size, offset);
}

int SystemCalls::ftruncate(int fd, off_t size)
{
    return ::ftruncate(fd, size);
}

int SystemCalls::fstat(int fd, struct stat* info)
{
    return ::fstat(fd, info);
}

int SystemCalls::stat(const char* path, struct stat* info)
{
    return ::stat(path, info);
}

int SystemCalls::lstat(const char* path, struct stat* info)
{
    return ::lstat(path, info);
}

int SystemCalls::fsync(int fd)
{
    return ::fsync(fd);
}

int SystemCalls::fchmod(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

int SystemCalls::fchown(int fd, uid_t owner, gid_t group)
{
    return ::fchown(fd, owner, group);
}

int SystemCalls::close(int fd)
{
    return ::close(fd);
}

int SystemCalls::rename(const char* from, const char* to)
{
    return ::rename(from, to);
}

int SystemCalls::unlink(const char* path)
{
    return ::unlink(path);
}

int SystemCalls::mkdir(const char* path, mode_t mode)
{
    return ::mkdir(path, mode);
}

int SystemCalls::flock(int fd, int operation)
{
    return ::flock(fd, operation);
}

// Names come in the order readdir gives them, unsorted. When the folder cannot be opened, names is
// left empty and errno holds opendir's reason.
int SystemCalls::listFolder(const char* path, std::vector<std::string>& names)
{
    names.clear();
    DIR* dir = ::opendir(path);
    if (!dir)
        return -1;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return 0;
}

ssize_t SystemCalls::readlink(const char* path, char* buffer, std::size_t size)
{
    return ::readlink(path, buffer, size);
}

int SystemCalls::accessWrite(const char* path)
{
    // AT_EACCESS asks with the effective user and group, the ones a real open is judged by; plain
    // access() would use the real ones.
    return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS);
}

void ignoreFileSizeSignal()
{
    // By default this signal ends the process when a write passes the file size limit. Ignored,
    // the write fails with EFBIG instead, which a save can report after removing its temporary
    // file.
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace {
// Not owned: whoever installs an object keeps it alive while it is set.
SystemCalls* installed = nullptr;
} // namespace

SystemCalls& calls()
{
    static SystemCalls own;
    return installed ? *installed : own;
}

SystemCalls* setSystemCalls(SystemCalls* calls)
{
    // Handing back the previous pointer lets a caller restore it later; null brings back the
    // built-in object.
    return std::exchange(installed, calls);
}

} // namespace orvanel
