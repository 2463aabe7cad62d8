// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/Carry.h"

#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "files/Text.h"
#include "session/CombatFile.h"

#include <QCoreApplication>
#include <QLocale>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(Carry)
};

// The character of a roster line with its combat state, or why it cannot
// be carried.
void offerLine(CharacterOffer& offer, const std::string& line, const Combatant* state)
{
    const LineReading reading = readLine(line);
    // Taken before the reading is judged, so that a refused line can still be named in its
    // problem.
    const QString name = toQString(nameOf(line, reading));
    if (!reading.reads()) {
        offer.problems.append(Words::tr("\"%1\": its Speed or Dexterity does not read.").arg(name));
        return;
    }
    Carried character{std::string(nameOf(line, reading)), reading.speed, reading.dexterity, {}, {}};
    if (state) {
        character.counters = state->counters;
        // Notes that have ended stay behind; those still running go along.
        for (const Note& note : state->notes)
            if (!note.ended)
                character.notes.push_back(note);
    }
    // One reason at most is reported per line: the name is checked only when nothing else refused
    // the character.
    QString refused = carryRefusalText(character);
    if (refused.isEmpty()) {
        try {
            // No held name is passed, so a control character in the name is refused here even if
            // the source file held it. The exception is caught per line, and the lines after it
            // are still offered.
            checkRosterName(character.name);
        } catch (const NameError& e) {
            refused = e.text();
        }
    }
    if (!refused.isEmpty()) {
        // Both texts go in with one arg call, so a "%2" inside a name is not taken for a place
        // marker.
        offer.problems.append(Words::tr("\"%1\": %2.").arg(name, refused));
        return;
    }
    offer.characters.push_back(std::move(character));
}

} // namespace

CharacterOffer readCharacterSource(const FileName& path)
{
    CharacterOffer offer;
    if (isCombatFileName(path)) {
        const JournalRecord record = readCombatFile(path);
        const auto& combatants = record.turn.combat.combatants;
        // Line i belongs to combatant i; a line past the last combatant is offered without
        // counters or notes.
        for (std::size_t i = 0; i < record.lines.size(); ++i)
            offerLine(offer, record.lines[i], i < combatants.size() ? &combatants[i] : nullptr);
        return offer;
    }
    // A roster file read as Load reads it, into a roster of its own.
    Tracker scratch;
    // A file that cannot be opened throws from here. One that breaks off part way returns its
    // error instead, and the lines read until then are still offered, with the error as the last
    // problem.
    const auto broken = loadRosterFile(scratch, path);
    scratch.roster().forEach([&](const std::string& line) { offerLine(offer, line, nullptr); });
    if (broken)
        offer.problems.append(broken->text() + u'.');
    return offer;
}

std::vector<Carried> carriedCharacters(const Tracker& tracker, int* skipped)
{
    std::vector<Carried> characters;
    int left = 0;
    // The same index serves the roster and the combat, so skipped lines must still advance it. A
    // line at or past the combat's count goes out with no counters or notes.
    for (int line = 0; line < tracker.lineCount(); ++line) {
        const LineReading& reading = tracker.readingAt(line);
        if (!reading.reads()) {
            ++left;
            continue;
        }
        const std::string& text = tracker.lineAt(line);
        Carried character{std::string(nameOf(text, reading)), reading.speed, reading.dexterity, {}, {}};
        if (line < tracker.combat().count()) {
            character.counters = tracker.combat().at(line).counters;
            character.notes = tracker.combat().at(line).notes;
        }
        characters.push_back(std::move(character));
    }
    // Written only when the caller asked, and set to 0 when every line read.
    if (skipped)
        *skipped = left;
    return characters;
}

void keepRoom(CharacterOffer& offer, int room)
{
    // A negative room counts as none. With 5 characters and room for 3, kept is 3 and left is 2:
    // the first three stay, in order.
    const auto kept = static_cast<std::size_t>(std::max(room, 0));
    if (offer.characters.size() <= kept)
        return;
    const QLocale grouped(QLocale::English);
    const auto left = static_cast<int>(offer.characters.size() - kept);
    const QString roomText = grouped.toString(static_cast<int>(kept));
    // left is passed to tr as a number to choose the plural form, and again as grouped text for
    // display.
    offer.problems.append(
        Words::tr("The roster has room for %1 more; %2 characters after them left out.", nullptr, left)
            .arg(roomText, grouped.toString(left)));
    offer.characters.resize(kept);
}

} // namespace orvanel
