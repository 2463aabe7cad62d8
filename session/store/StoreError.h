// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/Database.h"
#include "files/FileError.h"

namespace orvanel::store {

// Why the store could not read or write a session, with the sentence the
// user is told: each reason is worded in one place, as it is thrown.
class StoreError : public FileError {
public:
    enum class Reason {
        Damaged,
        CutShort,
        CutShortOrDamaged,
        NotAJournal,
        OtherVersion,
        LogDamaged,
        NotARegularFile,
        BlockDamaged, // a block of lines found damaged while it is changed
        LineIdTaken, // a change adds a line under an id in use
        System, // the system's reason, in its words
        Database, // the database's reason, in its words
    };
    explicit StoreError(Reason reason);
    // The system's reason for errno error.
    static StoreError ofSystem(int error);
    // A failure of the database, as the store says it.
    static StoreError of(const DatabaseError& error);
    Reason why() const { return why_; }

private:
    StoreError(Reason reason, const QString& text);
    Reason why_;
};

} // namespace orvanel::store
