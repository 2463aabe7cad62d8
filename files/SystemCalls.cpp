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

int SystemCalls::Open(const char* path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

ssize_t SystemCalls::Read(int fd, void* buffer, std::size_t size)
{
    return ::read(fd, buffer, size);
}

ssize_t SystemCalls::Write(int fd, const void* data, std::size_t size)
{
    return ::write(fd, data, size);
}

ssize_t SystemCalls::Pwrite(int fd, const void* data, std::size_t size, off_t offset)
{
    return ::pwrite(fd, data, size, offset);
}

int SystemCalls::Ftruncate(int fd, off_t size)
{
    return ::ftruncate(fd, size);
}

int SystemCalls::Fstat(int fd, struct stat* info)
{
    return ::fstat(fd, info);
}

int SystemCalls::Stat(const char* path, struct stat* info)
{
    return ::stat(path, info);
}

int SystemCalls::Lstat(const char* path, struct stat* info)
{
    return ::lstat(path, info);
}

int SystemCalls::Fsync(int fd)
{
    return ::fsync(fd);
}

int SystemCalls::Fchmod(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

int SystemCalls::Fchown(int fd, uid_t owner, gid_t group)
{
    return ::fchown(fd, owner, group);
}

int SystemCalls::Close(int fd)
{
    return ::close(fd);
}

int SystemCalls::Rename(const char* from, const char* to)
{
    return ::rename(from, to);
}

int SystemCalls::Unlink(const char* path)
{
    return ::unlink(path);
}

int SystemCalls::Mkdir(const char* path, mode_t mode)
{
    return ::mkdir(path, mode);
}

int SystemCalls::Flock(int fd, int operation)
{
    return ::flock(fd, operation);
}

int SystemCalls::ListFolder(const char* path, std::vector<std::string>& names)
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

ssize_t SystemCalls::Readlink(const char* path, char* buffer, std::size_t size)
{
    return ::readlink(path, buffer, size);
}

int SystemCalls::AccessWrite(const char* path)
{
    return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS);
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace {
SystemCalls* installed = nullptr;
} // namespace

SystemCalls& System()
{
    static SystemCalls own;
    return installed ? *installed : own;
}

SystemCalls* SetSystemCalls(SystemCalls* calls)
{
    return std::exchange(installed, calls);
}

} // namespace orvanel
