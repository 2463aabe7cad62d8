// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/CombatRules.h"

#include "core/Carried.h"

#include <algorithm>

namespace orvanel {

std::vector<std::string> copyNames(
    std::string_view name, int copies, const std::function<bool(const std::string&)>& taken)
{
    const CopyNumbering numbering = copyNumbering(name);
    // A negative number of copies becomes 0 here, so the cast below cannot turn it into a huge
    // size.
    const int wanted = std::clamp(copies, 0, kMaxCopies);
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(wanted));
    // Counts the names kept, not the numbers tried: from 2 with "Goblin 3" taken, two copies are
    // "Goblin 2" and "Goblin 4". The loop ends only once taken has let enough names through.
    for (int number = numbering.next; static_cast<int>(names.size()) < wanted; ++number) {
        std::string numbered = numbering.base + ' ' + std::to_string(number);
        if (!taken(numbered))
            names.push_back(std::move(numbered));
    }
    return names;
}

DamageTargets damageTargets(
    const Combat& combat, const std::vector<int>& lines, const std::function<bool(std::size_t)>& hasAmounts)
{
    DamageTargets targets;
    std::vector<bool> named(static_cast<std::size_t>(combat.count()), false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int line = lines[i];
        // The range is tested first, since at() and named are both indexed by line. hasAmounts
        // gets the place in lines, not the line, and a mention it turns down is not marked, so a
        // later one of the same line can still count.
        if (line < 0 || line >= combat.count() || combat.at(line).counters.empty()
            || named[static_cast<std::size_t>(line)] || !hasAmounts(i))
            continue;
        named[static_cast<std::size_t>(line)] = true;
        targets.lines.push_back(line);
        targets.given.push_back(i);
    }
    return targets;
}

std::vector<Counter> countersForCharacter(const std::vector<Counter>& given, const Combatant& character)
{
    std::vector<Counter> set = given;
    // Only the value is carried over; the rest of each counter comes from the set given, and one
    // the character has outside that set is left out.
    for (Counter& counter : set)
        if (const Counter* had = character.counterNamed(counter.name))
            counter.value = had->value;
    return set;
}

bool takesBackPending(const Combatant& character, Deed deed)
{
    return (deed == Deed::Aborted || deed == Deed::Recovers) && character.isPending(deed);
}

bool givePending(Tracker& tracker, int line, Deed deed)
{
    if (line < 0 || line >= tracker.combat().count())
        return false;
    // Tested before abort() and stun(), so that a second press undoes the first.
    if (takesBackPending(tracker.combat().at(line), deed))
        return tracker.takeBack(line, deed);
    if (deed == Deed::Aborted)
        return tracker.abort(line);
    if (deed == Deed::Recovers)
        return tracker.stun(line);
    return false;
}

bool takesNote(const Combatant& character, std::string_view text, int phases)
{
    return !text.empty() && phases >= 0 && phases <= kMaxNotePhases && character.notes.size() < kMaxNotes;
}

} // namespace orvanel
