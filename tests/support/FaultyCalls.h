// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/SystemCalls.h"

#include <cerrno>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace orvanel::testing {

// The system's calls, failing where a test says: call number failAt fails
// with failError, and writes stop with ENOSPC once writeBudget bytes are
// written (a write may be cut short first, as on a filling disk). Syncing is
// only counted, unless it is the call to fail: a sweep of thousands of saves
// need not wait for the disk. Puts itself in place while it lives.
class FaultyCalls : public SystemCalls {
public:
    FaultyCalls() { previous_ = setSystemCalls(this); }
    ~FaultyCalls() override { setSystemCalls(previous_); }
    FaultyCalls(const FaultyCalls&) = delete;
    FaultyCalls& operator=(const FaultyCalls&) = delete;

    void reset()
    {
        calls.clear();
        failAt = -1;
        writeBudget = std::numeric_limits<std::size_t>::max();
        fired = false;
    }

    int failAt = -1;
    int failError = EIO;
    std::size_t writeBudget = std::numeric_limits<std::size_t>::max();
    bool fired = false; // whether a fault was injected
    std::vector<std::string> calls; // the calls made, by name

    int open(const char* path, int flags, mode_t mode) override
    {
        return hit("open") ? -1 : SystemCalls::open(path, flags, mode);
    }
    ssize_t read(int fd, void* buffer, std::size_t size) override
    {
        return hit("read") ? -1 : SystemCalls::read(fd, buffer, size);
    }
    ssize_t write(int fd, const void* data, std::size_t size) override
    {
        return hit("write") ? -1 : withinBudget(size, [&](std::size_t n) { return SystemCalls::write(fd, data, n); });
    }
    ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset) override
    {
        return hit("pwrite")
            ? -1
            : withinBudget(size, [&](std::size_t n) { return SystemCalls::pwrite(fd, data, n, offset); });
    }
    int ftruncate(int fd, off_t size) override { return hit("ftruncate") ? -1 : SystemCalls::ftruncate(fd, size); }
    int fstat(int fd, struct stat* info) override { return hit("fstat") ? -1 : SystemCalls::fstat(fd, info); }
    int stat(const char* path, struct stat* info) override { return hit("stat") ? -1 : SystemCalls::stat(path, info); }
    int lstat(const char* path, struct stat* info) override
    {
        return hit("lstat") ? -1 : SystemCalls::lstat(path, info);
    }
    int fsync(int) override { return hit("fsync") ? -1 : 0; }
    int fchmod(int fd, mode_t mode) override { return hit("fchmod") ? -1 : SystemCalls::fchmod(fd, mode); }
    int fchown(int fd, uid_t owner, gid_t group) override
    {
        return hit("fchown") ? -1 : SystemCalls::fchown(fd, owner, group);
    }
    int close(int fd) override
    {
        // A failed close has still closed the descriptor.
        const bool fail = hit("close");
        const int result = SystemCalls::close(fd);
        return fail ? -1 : result;
    }
    int rename(const char* from, const char* to) override { return hit("rename") ? -1 : SystemCalls::rename(from, to); }
    int unlink(const char* path) override { return hit("unlink") ? -1 : SystemCalls::unlink(path); }
    int mkdir(const char* path, mode_t mode) override { return hit("mkdir") ? -1 : SystemCalls::mkdir(path, mode); }
    int flock(int fd, int operation) override { return hit("flock") ? -1 : SystemCalls::flock(fd, operation); }
    int listFolder(const char* path, std::vector<std::string>& names) override
    {
        return hit("listfolder") ? -1 : SystemCalls::listFolder(path, names);
    }
    ssize_t readlink(const char* path, char* buffer, std::size_t size) override
    {
        return hit("readlink") ? -1 : SystemCalls::readlink(path, buffer, size);
    }
    int accessWrite(const char* path) override { return hit("access") ? -1 : SystemCalls::accessWrite(path); }

private:
    bool hit(const char* name)
    {
        calls.emplace_back(name);
        if (static_cast<int>(calls.size()) - 1 != failAt)
            return false;
        fired = true;
        errno = failError;
        return true;
    }

    // A disk that fills up takes part of a write first, then nothing.
    template <class Write> ssize_t withinBudget(std::size_t size, Write write)
    {
        if (writeBudget == 0) {
            fired = true;
            errno = ENOSPC;
            return -1;
        }
        const ssize_t wrote = write(size > writeBudget ? writeBudget : size);
        if (wrote > 0)
            writeBudget -= static_cast<std::size_t>(wrote);
        return wrote;
    }

    SystemCalls* previous_ = nullptr;
};

} // namespace orvanel::testing
