// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The session's commands on counters: a character's set, the set for all,
// and damage on many characters at once, each one entry of the history.

#include "session/Session.h"

#include "core/CombatRules.h"
#include "session/RosterEdits.h"

#include <QStringList>
#include <numeric>

namespace orvanel {

bool Session::setCounters(int line, std::vector<Counter> counters)
{
    checkCounters(counters);
    if (line < 0 || line >= tracker_->lineCount())
        return false;
    lastCounters_ = counters;
    const Combatant before = tracker_->combat().at(line);
    return applyToLines(
        tr("Counters %1").arg(nameAt(line)), {line},
        [counters = std::move(counters)](Tracker& t, int at) { return t.setCounters(at, counters); },
        [&] { return ruleEntries(*tracker_, LogRule::Counters, line, before); });
}

bool Session::setCountersForAll(const std::vector<Counter>& counters)
{
    checkCounters(counters);
    lastCounters_ = counters;
    std::vector<int> lines(static_cast<std::size_t>(tracker_->lineCount()));
    std::iota(lines.begin(), lines.end(), 0);
    return applyToLines(
        tr("Set Counters for All"), lines,
        [&counters](
            Tracker& t, int line) { return t.setCounters(line, countersForCharacter(counters, t.combat().at(line))); },
        [&] { return countersForAllEntries(*tracker_, counters); });
}

std::vector<CounterChange> Session::damage(const std::vector<int>& lines, const std::vector<CounterAmount>& amounts)
{
    return damageLines(lines, [&amounts](std::size_t) -> const std::vector<CounterAmount>& { return amounts; });
}

std::vector<CounterChange> Session::damageEach(
    const std::vector<int>& lines, const std::vector<std::vector<CounterAmount>>& amounts)
{
    static const std::vector<CounterAmount> none;
    return damageLines(lines, [&amounts](std::size_t i) -> const std::vector<CounterAmount>& {
        return i < amounts.size() ? amounts[i] : none;
    });
}

std::vector<CounterChange> Session::damageLines(const std::vector<int>& lines, const DamageEntry::AmountsOf& amountsOf)
{
    // Each character hit once, however often it is named; each keeps the
    // amounts given with it.
    const DamageTargets targets
        = damageTargets(tracker_->combat(), lines, [&amountsOf](std::size_t i) { return !amountsOf(i).empty(); });
    const std::vector<int>& kept = targets.lines;
    const std::vector<std::size_t>& given = targets.given;
    if (kept.empty())
        return {};
    // "Damage Cy, Dov", and past three names how many more.
    QStringList names;
    for (std::size_t i = 0; i < kept.size() && i < 3; ++i)
        names << nameAt(kept[i]);
    QString who = names.join(QStringLiteral(", "));
    if (kept.size() > 3)
        who = tr("%1 and %2 more").arg(who).arg(kept.size() - 3);
    // The values before, for the log to tell what each counter moved by:
    // those of every line kept, one after another.
    std::vector<int> valuesBefore;
    std::vector<std::size_t> startsBefore;
    for (const int line : kept) {
        startsBefore.push_back(valuesBefore.size());
        for (const Counter& counter : tracker_->combat().at(line).counters)
            valuesBefore.push_back(counter.value);
    }
    startsBefore.push_back(valuesBefore.size());
    std::vector<CounterChange> changes;
    auto entry = std::make_unique<DamageEntry>(
        target(), tr("Damage %1").arg(who), kept,
        [&](std::size_t i) -> const std::vector<CounterAmount>& { return amountsOf(given[i]); }, changes);
    const bool applied = entry->applied();
    keepApplied(std::move(entry), applied, [&] {
        // Changes come in the order of the lines kept, each line once.
        std::vector<int> changedBefore;
        std::size_t at = 0;
        for (const CounterChange& change : changes) {
            while (at < kept.size() && kept[at] != change.line)
                ++at;
            if (at < kept.size())
                changedBefore.insert(changedBefore.end(),
                    valuesBefore.begin() + static_cast<std::ptrdiff_t>(startsBefore[at]),
                    valuesBefore.begin() + static_cast<std::ptrdiff_t>(startsBefore[at + 1]));
        }
        return damageEntries(*tracker_, changes, changedBefore);
    });
    return changes;
}

} // namespace orvanel
