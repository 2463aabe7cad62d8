// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"
#include "core/RosterText.h"
#include "session/Session.h"
#include "session/SessionDigest.h"
#include "session/SessionStore.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The journal's suites share a session with all of it in use, and the
// ways to read one back.
namespace orvanel::testing {

inline std::optional<JournalRecord> readBack(const FileName& path, QString* why = nullptr)
{
    return readStore(path, why);
}

// What a session read back gives, restored in a session of its own.
inline std::string restored(JournalRecord record)
{
    Session back(std::make_unique<ScriptedRandom>());
    back.start(std::nullopt);
    const bool saved = record.saved;
    back.restore(std::move(record), saved);
    return sessionDigest(back);
}

// A session with all of it in use: lines with every byte a line can hold
// (a file ends a line at CR, and its data at Ctrl-Z; an LF stays in its
// line), a file name that is no UTF-8, a turn past the first with marks,
// holds, a stun, someone out and hidden, notes with every byte typing lets
// in, counters, the order before.
inline void fillSession(Session& session, const FileName& file)
{
    std::vector<std::string> lines;
    std::string odd;
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\r' && byte != 0x1A)
            odd += static_cast<char>(byte);
    lines.push_back("12 14 Bea " + odd.substr(0, 120));
    lines.push_back("2 20 Dov " + odd.substr(120));
    lines.push_back("5 10 \xC9lise");
    lines.push_back("7 10 Cy");
    lines.push_back("0 5 Nobody");
    mutableTracker(session).addLines(lines);
    mutableTracker(session).recompute();
    SessionProbe::setFileName(session, file);
    session.addCharacter("Zed", 3, 9);
    session.nextPhase();
    session.nextPhase();
    session.nextPhase();
    session.markActed(session.firstDue());
    session.hold(session.firstDue());
    session.stun(2);
    session.setOut(3, true);
    session.setHidden(0, true);
    std::string typed;
    for (int byte = 0x20; byte < 256; ++byte)
        if (firstUntyped(std::string(1, static_cast<char>(byte))) == std::string::npos)
            typed += static_cast<char>(byte);
    session.addNote(1, "Ent\xE2ngled " + typed.substr(0, 200), 3);
    session.addNote(1, typed.substr(200), 0);
    session.setCounters(4, {{"ST\xDCN", -3, 30, 5, true}, {"END", 40, 40, 4, false}});
    // What the players see: each choice, one of them a character's only
    // state.
    session.setCountersShown(4, CountersShown::Exact);
    session.setNotesShown(1, true);
    for (int line = 0; line < session.tracker().lineCount(); ++line)
        if (!hasMarks(session.tracker().combat().at(line))) {
            session.setCountersShown(line, CountersShown::Words);
            break;
        }
}

} // namespace orvanel::testing
