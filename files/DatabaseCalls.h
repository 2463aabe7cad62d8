// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/SystemCalls.h"

#include <cstdint>

namespace orvanel {

// The calls through which the program's databases open, write and cut
// their files: a seam beside SystemCalls. The one in place forwards each to
// calls() (so that the tests that make calls fail reach the databases too),
// counting the bytes written for the bench and telling the write watch
// first. A test may put in its own.
class DatabaseCalls : public SystemCalls {
public:
    int open(const char* path, int flags, mode_t mode) override;
    ssize_t write(int fd, const void* data, std::size_t size) override;
    ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset) override;
    int ftruncate(int fd, off_t size) override;
    int fstat(int fd, struct stat* info) override;
    int close(int fd) override;
};

// The database's calls in use.
DatabaseCalls& databaseCalls();
// Puts calls in place (nullptr: the counting ones); returns the ones before.
DatabaseCalls* setDatabaseCalls(DatabaseCalls* calls);

// Every byte written to the write-ahead logs of the program's databases,
// or to the rest of their files, for the bench.
std::int64_t databaseBytesWritten(bool logs);

// Told of every write to a database of the program before it is made, on
// the thread that makes it: whether it goes to a write-ahead log. The kill
// tests aim at checkpoints and saves with it; null (as it starts) tells
// nobody.
using DatabaseWriteWatch = void (*)(bool log);
void watchDatabaseWrites(DatabaseWriteWatch watch);

} // namespace orvanel
