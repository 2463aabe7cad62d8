// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/DatabaseCalls.h"

#include <atomic>
#include <string_view>

namespace orvanel {

namespace {

// Every byte written to any database of the program, for the bench: to
// the write-ahead logs, and to the rest (the databases themselves).
std::atomic<std::int64_t> written[2] = {0, 0};
// Which descriptors are logs', by their number.
constexpr int kTracked = 4096;
std::atomic<bool> logFd[kTracked];

std::atomic<DatabaseWriteWatch> watcher{nullptr};

bool isLog(int fd)
{
    return fd >= 0 && fd < kTracked && logFd[fd];
}

void watch(int fd)
{
    if (const DatabaseWriteWatch watch = watcher.load())
        watch(isLog(fd));
}

void count(int fd, ssize_t n)
{
    if (n > 0)
        written[isLog(fd) ? 0 : 1] += n;
}

DatabaseCalls counting;
std::atomic<DatabaseCalls*> inUse{&counting};

} // namespace

int DatabaseCalls::open(const char* path, int flags, mode_t mode)
{
    const int fd = calls().open(path, flags, mode);
    if (fd >= 0 && fd < kTracked) {
        const std::string_view name(path);
        logFd[fd] = name.size() > 4 && name.substr(name.size() - 4) == "-wal";
    }
    return fd;
}

ssize_t DatabaseCalls::write(int fd, const void* data, std::size_t size)
{
    watch(fd);
    const ssize_t n = calls().write(fd, data, size);
    count(fd, n);
    return n;
}

ssize_t DatabaseCalls::pwrite(int fd, const void* data, std::size_t size, off_t offset)
{
    watch(fd);
    const ssize_t n = calls().pwrite(fd, data, size, offset);
    count(fd, n);
    return n;
}

int DatabaseCalls::ftruncate(int fd, off_t size)
{
    return calls().ftruncate(fd, size);
}

int DatabaseCalls::fstat(int fd, struct stat* info)
{
    return calls().fstat(fd, info);
}

int DatabaseCalls::close(int fd)
{
    return calls().close(fd);
}

DatabaseCalls& databaseCalls()
{
    return *inUse.load();
}

DatabaseCalls* setDatabaseCalls(DatabaseCalls* calls)
{
    return inUse.exchange(calls ? calls : &counting);
}

std::int64_t databaseBytesWritten(bool logs)
{
    return written[logs ? 0 : 1].load();
}

void watchDatabaseWrites(DatabaseWriteWatch watch)
{
    watcher = watch;
}

} // namespace orvanel
