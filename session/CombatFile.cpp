// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/CombatFile.h"

#include "files/LineSplitter.h"
#include "files/SmallFile.h"
#include "files/SystemCalls.h"
#include "session/Journal.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(CombatFile)
};

FileError saveFailure(const FileName& name, const QString& reason)
{
    return FileError(Words::tr("Unable to save the combat file \"%1\": %2").arg(displayName(name), reason));
}

} // namespace

bool isCombatFileName(const FileName& name)
{
    // The size test comes first, so that the subtraction cannot wrap. A name that is nothing but
    // ".orvc" does not count, and combatFileName makes it ".orvc.orvc". The comparison heeds case,
    // so "a.ORVC" gains a suffix as well.
    return name.size() > kCombatSuffix.size() && name.substr(name.size() - kCombatSuffix.size()) == kCombatSuffix;
}

FileName combatFileName(const FileName& chosen)
{
    return isCombatFileName(chosen) ? chosen : chosen + std::string(kCombatSuffix);
}

FileName saveCombatFile(Session& session, const FileName& chosen, std::optional<FileError>* unsyncedFolder)
{
    FileName target = combatFileName(chosen);
    std::optional<FileError> unsynced;
    try {
        // Written as a roster is saved, by the one path that replaces a
        // file whole: a new file beside it, the user's alone, synced at its
        // commit and again before it takes the old one's place, then the
        // folder synced. A link in its place is refused, as on reading.
        unsynced = replaceFileWith(
            target, Links::Refuse,
            [&](int, const FileName& temporary) {
                // Closed before the new file is synced and renamed.
                SessionStore store(temporary, SessionStore::Kind::CombatFile);
                StoreChange change = wholeSession(session, QDateTime::currentSecsSinceEpoch(), false);
                // Where it lies is no part of what it holds.
                change.head.combat.clear();
                store.apply(change);
            },
            0600);
    } catch (const FileError& error) {
        throw saveFailure(target, error.reason());
    }
    // Saved, whether or not its folder could be synced.
    session.keepCombatFile(target);
    if (unsynced) {
        FileError warning(Words::tr("The combat file \"%1\" was saved, but its folder could not be synced: %2")
                              .arg(displayName(target), unsynced->reason()));
        if (!unsyncedFolder)
            throw warning;
        *unsyncedFolder = std::move(warning);
    }
    return target;
}

JournalRecord readCombatFile(const FileName& path)
{
    QString why;
    auto record = readStore(path, &why, SessionStore::Kind::CombatFile);
    if (!record)
        throw FileError(Words::tr("Unable to open the combat file \"%1\": %2").arg(displayName(path), why));
    record->clean = false;
    return std::move(*record);
}

void openCombatFile(Session& session, const FileName& path)
{
    JournalRecord record = readCombatFile(path);
    const bool saved = rosterFileHolds(record);
    session.restore(std::move(record), saved);
    session.keepCombatFile(path);
}

} // namespace orvanel
