// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/CombatFile.h"

#include "files/LineSplitter.h"
#include "files/SmallFile.h"
#include "files/SystemCalls.h"
#include "session/Journal.h"
#include "session/Session.h"

#include <QDateTime>
#include <QObject>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orvanel {

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

FileError saveFailure(const FileName& name, const QString& reason)
{
    return FileError(QObject::tr("Unable to save the combat file \"%1\": %2").arg(displayName(name), reason));
}

// The reason of a FileError, without the file's name put first.
QString reasonOf(const FileError& error)
{
    const QString& text = error.text();
    const qsizetype colon = text.lastIndexOf(QStringLiteral(": "));
    return colon < 0 ? text : text.mid(colon + 2);
}

} // namespace

bool isCombatFileName(const FileName& name)
{
    return name.size() > kCombatSuffix.size() && name.substr(name.size() - kCombatSuffix.size()) == kCombatSuffix;
}

FileName combatFileName(const FileName& chosen)
{
    return isCombatFileName(chosen) ? chosen : chosen + std::string(kCombatSuffix);
}

FileName saveCombatFile(Session& session, const FileName& chosen)
{
    FileName target = combatFileName(chosen);
    struct stat old { };
    if (calls().lstat(target.c_str(), &old) == 0 && !S_ISREG(old.st_mode))
        throw saveFailure(target, S_ISDIR(old.st_mode) ? reason(EISDIR) : QObject::tr("It is not a regular file"));
    const auto slash = target.rfind('/');
    const FileName folder = slash == FileName::npos ? FileName(".") : target.substr(0, slash + 1);
    const FileName temporary = target + ".new-" + std::to_string(::getpid());
    calls().unlink(temporary.c_str());
    try {
        // Synced at its commit, then closed before it takes the old one's place.
        SessionStore store(temporary, SessionStore::Kind::CombatFile);
        StoreChange change = wholeSession(session, QDateTime::currentSecsSinceEpoch(), false);
        // Where it lies is no part of what it holds.
        change.head.combat.clear();
        store.apply(change);
    } catch (const FileError& error) {
        calls().unlink(temporary.c_str());
        calls().unlink((temporary + "-journal").c_str());
        throw saveFailure(target, reasonOf(error));
    }
    if (calls().rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        calls().unlink(temporary.c_str());
        throw saveFailure(target, reason(error));
    }
    // The rename is on the disk once the folder is; a file system that
    // cannot sync a folder is no failure.
    const int fd = calls().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd >= 0) {
        (void)calls().fsync(fd);
        calls().close(fd);
    }
    session.keepCombatFile(target);
    return target;
}

JournalRecord readCombatFile(const FileName& path)
{
    QString why;
    auto record = readStore(path, &why);
    if (!record)
        throw FileError(QObject::tr("Unable to open the combat file \"%1\": %2").arg(displayName(path), why));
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
