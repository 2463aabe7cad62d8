// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace orvanel {

// The system calls through which roster files are read and written. The
// program uses the system's own; tests put in one that fails where they say,
// to prove that no failure at any step can cost a roster. Each returns what
// the system call returns, with errno set on failure.
class SystemCalls {
public:
    virtual ~SystemCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* buffer, std::size_t size);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual ssize_t Pwrite(int fd, const void* data, std::size_t size, off_t offset);
    virtual int Ftruncate(int fd, off_t size);
    virtual int Fstat(int fd, struct stat* info);
    virtual int Stat(const char* path, struct stat* info);
    virtual int Lstat(const char* path, struct stat* info);
    virtual int Fsync(int fd);
    virtual int Fchmod(int fd, mode_t mode);
    virtual int Fchown(int fd, uid_t owner, gid_t group);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
    virtual int Mkdir(const char* path, mode_t mode);
    // flock(2): the lock the system lets go of when its holder ends.
    virtual int Flock(int fd, int operation);
    // The names in a folder, "." and ".." left out; -1 and errno when it
    // cannot be read.
    virtual int ListFolder(const char* path, std::vector<std::string>& names);
    virtual ssize_t Readlink(const char* path, char* buffer, std::size_t size);
    // Whether the program may write the file, by its effective ids.
    virtual int AccessWrite(const char* path);
};

// A write past the file-size limit then fails with EFBIG, which a save
// reports, instead of killing the program with its temporary file left.
void IgnoreFileSizeSignal();

// The calls in use.
SystemCalls& System();
// Puts calls in place (nullptr: the system's own); returns the ones before.
SystemCalls* SetSystemCalls(SystemCalls* calls);

} // namespace orvanel
