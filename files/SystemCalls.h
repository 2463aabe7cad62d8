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
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buffer, std::size_t size);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset);
    virtual int ftruncate(int fd, off_t size);
    virtual int fstat(int fd, struct stat* info);
    virtual int stat(const char* path, struct stat* info);
    virtual int lstat(const char* path, struct stat* info);
    virtual int fsync(int fd);
    virtual int fchmod(int fd, mode_t mode);
    virtual int fchown(int fd, uid_t owner, gid_t group);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int mkdir(const char* path, mode_t mode);
    // flock(2): the lock the system lets go of when its holder ends.
    virtual int flock(int fd, int operation);
    // The names in a folder, "." and ".." left out; -1 and errno when it
    // cannot be read.
    virtual int listFolder(const char* path, std::vector<std::string>& names);
    virtual ssize_t readlink(const char* path, char* buffer, std::size_t size);
    // Whether the program may write the file, by its effective ids.
    virtual int accessWrite(const char* path);
};

// A write past the file-size limit then fails with EFBIG, which a save
// reports, instead of killing the program with its temporary file left.
void ignoreFileSizeSignal();

// The calls in use.
SystemCalls& calls();
// Puts calls in place (nullptr: the system's own); returns the ones before.
SystemCalls* setSystemCalls(SystemCalls* calls);

} // namespace orvanel
