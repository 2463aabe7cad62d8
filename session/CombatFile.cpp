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

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

FileError SaveFailure(const FileName& name, const QString& reason)
{
    return FileError(QObject::tr("Unable to save the combat file \"%1\": %2").arg(DisplayName(name), reason));
}

// The reason of a FileError, without the file's name put first.
QString ReasonOf(const FileError& error)
{
    const QString& text = error.Text();
    const qsizetype colon = text.lastIndexOf(QStringLiteral(": "));
    return colon < 0 ? text : text.mid(colon + 2);
}

} // namespace

bool IsCombatFileName(const FileName& name)
{
    return name.size() > kCombatSuffix.size() && name.substr(name.size() - kCombatSuffix.size()) == kCombatSuffix;
}

FileName CombatFileName(const FileName& chosen)
{
    return IsCombatFileName(chosen) ? chosen : chosen + std::string(kCombatSuffix);
}

FileName SaveCombatFile(const Session& session, const FileName& chosen)
{
    FileName target = CombatFileName(chosen);
    struct stat old { };
    if (System().Lstat(target.c_str(), &old) == 0 && !S_ISREG(old.st_mode))
        throw SaveFailure(target, S_ISDIR(old.st_mode) ? Reason(EISDIR) : QObject::tr("It is not a regular file"));
    const auto slash = target.rfind('/');
    const FileName folder = slash == FileName::npos ? FileName(".") : target.substr(0, slash + 1);
    const FileName temporary = target + ".new-" + std::to_string(::getpid());
    System().Unlink(temporary.c_str());
    try {
        // Synced at its commit, then closed before it takes the old one's place.
        SessionStore store(temporary, SessionStore::Kind::CombatFile);
        store.apply(WholeSession(session, QDateTime::currentSecsSinceEpoch(), false));
    } catch (const FileError& error) {
        System().Unlink(temporary.c_str());
        System().Unlink((temporary + "-journal").c_str());
        throw SaveFailure(target, ReasonOf(error));
    }
    if (System().Rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        System().Unlink(temporary.c_str());
        throw SaveFailure(target, Reason(error));
    }
    // The rename is on the disk once the folder is; a file system that
    // cannot sync a folder is no failure.
    const int fd = System().Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd >= 0) {
        (void)System().Fsync(fd);
        System().Close(fd);
    }
    return target;
}

JournalRecord ReadCombatFile(const FileName& path)
{
    QString why;
    auto record = ReadStore(path, &why);
    if (!record)
        throw FileError(QObject::tr("Unable to open the combat file \"%1\": %2").arg(DisplayName(path), why));
    record->clean = false;
    return std::move(*record);
}

void OpenCombatFile(Session& session, const FileName& path)
{
    JournalRecord record = ReadCombatFile(path);
    const bool saved = RosterFileHolds(record);
    session.restore(std::move(record), saved);
}

} // namespace orvanel
