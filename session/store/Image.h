// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/Database.h"
#include "session/SessionStore.h"

#include <memory>
#include <string>

namespace orvanel::store {

// What a path holds before any of it is opened as a database: a regular
// file within the bound, reached without following a link and without
// waiting on a device or a pipe. 0, or the reason as an errno.
int checkFile(const FileName& path, bool mayBeMissing);

// A database is read from its bytes in memory, never opened as a file:
// read so, nothing can be written in it or beside it (no index of its log
// made, no rollback journal beside it played back into it, no lock taken,
// nothing left behind), and no name beside it that SQLite would look at (a
// pipe named as its rollback journal) can hold the program. A journal's
// log is checked as the journal is and its commits put in; a combat file
// keeps no log, so one beside it is another database's and is not read.
// 0 and the bytes, or the system's reason; -1 for a log of another
// database.
int readImage(const FileName& path, SessionStore::Kind kind, std::string& image);

// Read only, its pages' cells checked as they are read.
std::unique_ptr<Database> openImage(std::string image);

} // namespace orvanel::store
