// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/RosterFile.h"

#include <cstdint>
#include <vector>

namespace orvanel {

// The journals in a folder, one per running program, each with a lock the
// system lets go of when its program ends, however it ends. A journal is a
// database: beside it may lie its write-ahead log ("-wal") and the log's
// index ("-shm"), which go where it goes.
class JournalShelf {
public:
    // The user's folder: $XDG_STATE_HOME/orvanel, or ~/.local/state/orvanel.
    static FileName userFolder();

    explicit JournalShelf(FileName folder);
    ~JournalShelf();
    JournalShelf(const JournalShelf&) = delete;
    JournalShelf& operator=(const JournalShelf&) = delete;

    const FileName& folder() const { return folder_; }

    // A journal left by a program that is gone, newest first, locked now by
    // this one.
    struct Left {
        FileName journal;
        int lock = -1;
        std::int64_t modified = 0;
    };
    // Those left behind; the journals of programs still running are not
    // among them. The locks of programs gone that left no journal are
    // removed on the way.
    std::vector<Left> leftBehind();
    // This program's own journal: a new one, or one left behind, taken over.
    // Throws FileError when the folder cannot hold one.
    FileName own();
    // A journal with what is no file by a name SQLite writes beside it
    // (a pipe as its rollback journal) is moved to a name of its own first.
    void adopt(Left left);
    // Let go of one left behind: removed, or kept aside under a new name
    // (returned) when it could not be read: ".damaged", or ".unreadable"
    // for one the program may not open.
    void remove(Left& left);
    FileName setAside(Left& left);
    void release(Left& left);
    // Removes this program's own journal.
    void removeOwn();

private:
    FileName newName() const;

    FileName folder_;
    Left own_;
};

} // namespace orvanel
