// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/CombatAccount.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace orvanel {

struct Combatant;
struct Counter;
struct CounterChange;
struct Note;
class Session;
class Tracker;

// The one word a deed is shown and read as ("acted"); empty for none.
QString deedWord(Deed deed);
// The glyph shown before it.
QString deedGlyph(Deed deed);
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
// A note as a screen reader says it: "Entangled, 2 phases left".
QString noteSpoken(const Note& note);
// Where a pending deed falls: "aborts in phase 6".
QString pendingText(const CombatAccount::Upcoming& upcoming);

// The mark of a counter at or below zero, glyph and word: "⚠ down".
QString downMark();
// A number as spoken, with a true minus sign: "−3".
QString spokenNumber(int value);
// A counter as a screen reader says it: "24 of 30", "−3 of 30, down".
QString counterSpoken(const Counter& counter);
// Names in a sentence: "STUN", "STUN and END", "STUN, BODY and END".
QString joinedNames(const QStringList& names);
// What a damage did, said once: "Cy's STUN is at −3. Cy is out." for one
// character, "Damage to 3 characters: STUN and BODY. Cy is out." for more.
QString damageSentence(const Session& session, const std::vector<CounterChange>& changes);
// What the recovery after phase 12 did: "Recovery: STUN and END for 7
// characters. Cy is back in."
QString recoverySentence(const Session& session, const QStringList& counters, int characters, const QList<int>& backIn);

} // namespace orvanel
