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
    FaultyCalls() { previous_ = SetSystemCalls(this); }
    ~FaultyCalls() override { SetSystemCalls(previous_); }
    FaultyCalls(const FaultyCalls&) = delete;
    FaultyCalls& operator=(const FaultyCalls&) = delete;

    void Reset()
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

    int Open(const char* path, int flags, mode_t mode) override
    {
        return Hit("open") ? -1 : SystemCalls::Open(path, flags, mode);
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override
    {
        return Hit("read") ? -1 : SystemCalls::Read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override
    {
        if (Hit("write"))
            return -1;
        if (writeBudget == 0) {
            fired = true;
            errno = ENOSPC;
            return -1;
        }
        // A disk that fills up takes part of a write first.
        const std::size_t n = size > writeBudget ? writeBudget : size;
        const ssize_t wrote = SystemCalls::Write(fd, data, n);
        if (wrote > 0)
            writeBudget -= static_cast<std::size_t>(wrote);
        return wrote;
    }
    ssize_t Pwrite(int fd, const void* data, std::size_t size, off_t offset) override
    {
        if (Hit("pwrite"))
            return -1;
        if (writeBudget == 0) {
            fired = true;
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = size > writeBudget ? writeBudget : size;
        const ssize_t wrote = SystemCalls::Pwrite(fd, data, n, offset);
        if (wrote > 0)
            writeBudget -= static_cast<std::size_t>(wrote);
        return wrote;
    }
    int Ftruncate(int fd, off_t size) override { return Hit("ftruncate") ? -1 : SystemCalls::Ftruncate(fd, size); }
    int Fstat(int fd, struct stat* info) override { return Hit("fstat") ? -1 : SystemCalls::Fstat(fd, info); }
    int Stat(const char* path, struct stat* info) override { return Hit("stat") ? -1 : SystemCalls::Stat(path, info); }
    int Lstat(const char* path, struct stat* info) override
    {
        return Hit("lstat") ? -1 : SystemCalls::Lstat(path, info);
    }
    int Fsync(int) override { return Hit("fsync") ? -1 : 0; }
    int Fchmod(int fd, mode_t mode) override { return Hit("fchmod") ? -1 : SystemCalls::Fchmod(fd, mode); }
    int Fchown(int fd, uid_t owner, gid_t group) override
    {
        return Hit("fchown") ? -1 : SystemCalls::Fchown(fd, owner, group);
    }
    int Close(int fd) override
    {
        // A failed close has still closed the descriptor.
        const bool fail = Hit("close");
        const int result = SystemCalls::Close(fd);
        return fail ? -1 : result;
    }
    int Rename(const char* from, const char* to) override { return Hit("rename") ? -1 : SystemCalls::Rename(from, to); }
    int Unlink(const char* path) override { return Hit("unlink") ? -1 : SystemCalls::Unlink(path); }
    int Mkdir(const char* path, mode_t mode) override { return Hit("mkdir") ? -1 : SystemCalls::Mkdir(path, mode); }
    int Flock(int fd, int operation) override { return Hit("flock") ? -1 : SystemCalls::Flock(fd, operation); }
    int ListFolder(const char* path, std::vector<std::string>& names) override
    {
        return Hit("listfolder") ? -1 : SystemCalls::ListFolder(path, names);
    }
    ssize_t Readlink(const char* path, char* buffer, std::size_t size) override
    {
        return Hit("readlink") ? -1 : SystemCalls::Readlink(path, buffer, size);
    }
    int AccessWrite(const char* path) override { return Hit("access") ? -1 : SystemCalls::AccessWrite(path); }

private:
    bool Hit(const char* name)
    {
        calls.emplace_back(name);
        if (static_cast<int>(calls.size()) - 1 != failAt)
            return false;
        fired = true;
        errno = failError;
        return true;
    }

    SystemCalls* previous_ = nullptr;
};

} // namespace orvanel::testing
