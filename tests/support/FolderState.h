// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "session/Session.h"
#include "tests/support/SessionProbe.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QString>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// The reading faults' suites share a watch on a read that would hang, a
// look at what a folder holds, and a session to keep.
namespace orvanel::testing {

// A read that waits for good fails the run instead of holding it: the
// alarm's signal ends the process.
class Watchdog {
public:
    Watchdog() { ::alarm(30); }
    ~Watchdog() { ::alarm(0); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
};

// What a folder holds: each name with its kind, and a regular file's bytes.
inline std::map<std::string, std::string> folderState(const FileName& folder)
{
    std::map<std::string, std::string> state;
    const QDir dir(QString::fromStdString(folder));
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const std::string path = folder + "/" + name.toStdString();
        struct stat info { };
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        std::string& entry = state[name.toStdString()];
        if (S_ISREG(info.st_mode))
            entry = "file " + readAll(path);
        else if (S_ISLNK(info.st_mode))
            entry = "link";
        else if (S_ISFIFO(info.st_mode))
            entry = "pipe";
        else
            entry = "other";
    }
    return state;
}

// A session with marks, a turn past the first and a note.
inline void fill(Session& session, int extra)
{
    mutableTracker(session).addLines({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"});
    mutableTracker(session).recompute();
    SessionProbe::setFileName(session, "/nowhere/r.orv");
    // Unsaved, as a session read back from a file is.
    session.addCharacter("Eve", 4, 11);
    for (int i = 0; i < 13 + extra; ++i)
        session.nextPhase();
    session.markActed(session.firstDue());
    session.hold(session.firstDue());
    session.addNote(1, "Blessed", 0);
}

} // namespace orvanel::testing
