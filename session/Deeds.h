// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/CombatAccount.h"
#include "session/DeedWords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

namespace orvanel {

struct Combatant;
struct Counter;
struct CounterChange;
struct Note;
class Session;
class Tracker;

// What a cell of a phase left shows of an action not taken there, and what
// it is read as: "○ missed", "missed".
QString missedText();
QString missedWord();
// The same of an action in a phase before the combat began: "◌ unplayed",
// read "not played".
QString notPlayedText();
QString notPlayedWord();
// Every pending deed where it falls: "aborts in phase 6, recovers in phase 9".
QString pendingTexts(const std::vector<CombatAccount::Upcoming>& pending);
// A character's notes as the board shows them: "Entangled (2), Flash (ended)".
QString notesText(const Combatant& combatant);
// Where a pending deed falls: "aborts in phase 6".
QString pendingText(const CombatAccount::Upcoming& upcoming);

// The mark of a counter at or below zero, glyph and word: "⚠ down".
QString downMark();
// A number as spoken, with a true minus sign: "−3".
QString spokenNumber(int value);
// A counter as a screen reader says it: "24 of 30", "−3 of 30, down".
QString counterSpoken(const Counter& counter);
// A character's counters as said: "STUN 30 of 30, END 40 of 40"; only
// those named, when names are given, in the character's order.
QString countersSpoken(const Combatant& combatant, const std::vector<std::string>& only = {});
// Names in a sentence: "STUN", "STUN and END", "STUN, BODY and END".
QString joinedNames(const QStringList& names);
// What a damage did, said once: "Cy's STUN is at −3. Cy is out. Bea is
// next." for one character; "Eve: STUN 22 of 30, END 35 of 40. Bea: STUN 22
// of 30, END 35 of 40." for more, the first five by name.
QString damageSentence(const Session& session, const std::vector<CounterChange>& changes);
// What the recovery after phase 12 did, who recovered and to what: "Recovery:
// Eve to STUN 30 of 30; Bea to STUN 25 of 30, END 40 of 40. Cy is back in."
QString recoverySentence(const Session& session, const QList<int>& recovered, const QList<int>& backIn);
// Who is next in the current phase: "Bea is next.", "All have acted in
// phase 4.", "Nobody is due in phase 4."
QString nextSentence(const Session& session);

} // namespace orvanel
