// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/CombatAccount.h"

#include "core/Failure.h"
#include "core/RosterLine.h"
#include "core/SpeedChart.h"
#include "core/Tracker.h"

#include <algorithm>
#include <array>

namespace orvanel {

CombatAccount::CombatAccount(const Tracker& tracker)
    : tracker_(tracker)
    , combat_(tracker.combat())
{ }

int CombatAccount::phaseAhead(int steps) const
{
    return (tracker_.phase() + steps - 1) % kPhases + 1;
}

bool CombatAccount::buildable(int phase) const
{
    return blockingLine(phase) < 0;
}

int CombatAccount::blockingLine(int phase) const
{
    const Tracker::RosterFacts& facts = tracker_.facts();
    if (facts.unreadSpeed >= 0)
        return facts.unreadSpeed;
    return phase >= 1 && phase <= kPhases ? facts.unreadDexterity[static_cast<std::size_t>(phase - 1)] : -1;
}

std::string CombatAccount::whyUnread(int line) const
{
    const std::optional<Failure> failure = unreadFailure(line);
    return failure ? failure->message() : std::string();
}

std::optional<Failure> CombatAccount::unreadFailure(int line) const
{
    // The order builder reads the Speed first, then the Dexterity.
    try {
        const std::string& text = tracker_.lineAt(line);
        const LineReading& r = tracker_.readingAt(line);
        (void)speedOf(text, r);
        (void)dexterityOf(text, r);
    } catch (const Failure& failure) {
        return failure;
    }
    return std::nullopt;
}

Deed CombatAccount::now(int line) const
{
    return line >= 0 && line < combat_.count() ? combat_.now(line) : Deed::None;
}

bool CombatAccount::due(int line) const
{
    return line >= 0 && line < combat_.count() && combat_.due(line);
}

Deed CombatAccount::ahead(int line, int steps) const
{
    if (line < 0 || line >= combat_.count() || steps < 1 || steps > kPhases)
        return Deed::None;
    const Combatant& c = combat_.at(line);
    if (c.out)
        return Deed::Out;
    const LineReading r = tracker_.readingAt(line);
    const int phase = phaseAhead(steps);
    if (!r.actsIn(phase) || !buildable(phase))
        return Deed::None;
    // Each phase of action before it takes one pending deed; a phase whose
    // order cannot be built takes none, as no one acts there.
    std::size_t taken = 0;
    for (int before = 1; before < steps; ++before) {
        const int p = phaseAhead(before);
        if (r.actsIn(p) && buildable(p))
            ++taken;
    }
    if (taken < c.pending.size() && c.pending[taken] != Deed::None)
        return c.pending[taken] == Deed::Aborted ? Deed::Aborts : Deed::Recovers;
    return Deed::Acts;
}

Deed CombatAccount::in(int line, int phase) const
{
    const int current = tracker_.phase();
    if (phase == current)
        return now(line);
    if (phase > current)
        return ahead(line, phase - current);
    // A phase left: what the character did there. The phases before a
    // combat's first were never played: they show the speed chart.
    if (line < 0 || line >= combat_.count() || phase < 1)
        return Deed::None;
    if (combat_.turn() > 1)
        return combat_.at(line).past[static_cast<std::size_t>(phase - 1)];
    if (combat_.at(line).out)
        return Deed::Out;
    const LineReading r = tracker_.readingAt(line);
    return r.actsIn(phase) && buildable(phase) ? Deed::Acts : Deed::None;
}

CombatAccount::Standing CombatAccount::standing(int phase) const
{
    const int current = tracker_.phase();
    if (phase == current)
        return Standing::Current;
    if (phase > current)
        return Standing::ToCome;
    // The first turn begins at its last phase: those before it were never
    // played.
    return combat_.turn() > 1 ? Standing::Past : Standing::NotPlayed;
}

bool CombatAccount::missed(int line, int phase) const
{
    // What a phase left kept of an action nobody marked is the action itself.
    return standing(phase) == Standing::Past && in(line, phase) == Deed::Acts;
}

std::vector<int> CombatAccount::dueLines(std::size_t most) const
{
    std::vector<int> dueLines;
    // No further than the last of those due.
    most = std::min(most, static_cast<std::size_t>(combat_.dueCount()));
    for (const int line : tracker_.phaseOrderLines()) {
        if (dueLines.size() >= most)
            break;
        if (due(line))
            dueLines.push_back(line);
    }
    return dueLines;
}

int CombatAccount::next() const
{
    const std::vector<int> first = dueLines(1);
    return first.empty() ? -1 : first.front();
}

bool CombatAccount::allActed() const
{
    const std::vector<int>& lines = tracker_.phaseOrderLines();
    return std::all_of(lines.begin(), lines.end(), [this](int line) { return now(line) == Deed::Acted; });
}

std::vector<int> CombatAccount::holders(std::size_t most) const
{
    std::vector<int> holders;
    most = std::min(most, static_cast<std::size_t>(combat_.holdingCount()));
    for (int line = 0; line < combat_.count() && holders.size() < most; ++line)
        if (combat_.at(line).holding && !combat_.at(line).out)
            holders.push_back(line);
    return holders;
}

CombatAccount::PhaseState CombatAccount::phaseState() const
{
    if (tracker_.phaseOrderLines().empty() || blockingLine(tracker_.phase()) >= 0)
        return PhaseState::NobodyActs;
    if (next() >= 0)
        return PhaseState::Due;
    return allActed() && holders(1).empty() ? PhaseState::AllActed : PhaseState::NobodyDue;
}

bool CombatAccount::takesPart(int line) const
{
    if (line < 0 || line >= tracker_.lineCount())
        return false;
    return tracker_.readingAt(line).reads();
}

std::optional<CombatAccount::Upcoming> CombatAccount::nextPending(int line) const
{
    if (line < 0 || line >= combat_.count() || combat_.at(line).pending[0] == Deed::None)
        return std::nullopt;
    for (int steps = 1; steps <= kPhases; ++steps) {
        const Deed deed = ahead(line, steps);
        if (deed == Deed::Aborts || deed == Deed::Recovers)
            return Upcoming{deed, phaseAhead(steps), tracker_.phase() + steps > kPhases};
        if (deed == Deed::Out)
            break;
    }
    return std::nullopt;
}

std::vector<CombatAccount::Upcoming> CombatAccount::pendingAhead(int line) const
{
    std::vector<Upcoming> pending;
    if (line < 0 || line >= combat_.count() || combat_.at(line).pending[0] == Deed::None)
        return pending;
    const std::size_t count = static_cast<std::size_t>(combat_.at(line).pendingCount());
    for (int steps = 1; steps <= kPhases && pending.size() < count; ++steps) {
        const Deed deed = ahead(line, steps);
        if (deed == Deed::Aborts || deed == Deed::Recovers)
            pending.push_back({deed, phaseAhead(steps), tracker_.phase() + steps > kPhases});
        if (deed == Deed::Out)
            break;
    }
    return pending;
}

std::vector<int> CombatAccount::tieOrder() const
{
    const Tracker::RosterFacts& facts = tracker_.facts();
    std::vector<int> rows = facts.byDexterity;
    // Within a tie, those of the current phase go as its order was drawn, so
    // that the board and the order list never disagree.
    const std::vector<int>& drawn = tracker_.phaseOrderLines();
    std::vector<int> rank(rows.size(), -1);
    for (std::size_t k = 0; k < drawn.size(); ++k)
        if (drawn[k] >= 0 && static_cast<std::size_t>(drawn[k]) < rank.size())
            rank[static_cast<std::size_t>(drawn[k])] = static_cast<int>(k);
    const auto rankOf = [&](int line) { return rank[static_cast<std::size_t>(line)]; };
    // Read in one pass in roster order: a line found by its index costs a
    // walk over the roster's blocks.
    std::vector<std::int32_t> dexterities;
    dexterities.reserve(rank.size());
    tracker_.roster().forEachRead(
        [&](const std::string&, const LineReading& reading) { dexterities.push_back(reading.dexterity); });
    const auto dexterity = [&](int line) { return dexterities[static_cast<std::size_t>(line)]; };
    // The phase's order is drawn from the same rows, highest Dexterity
    // first: its actors take the places of actors in turn, each of the same
    // Dexterity as the one it replaces, with no sort.
    std::vector<int> inTurn = rows;
    std::size_t taken = 0;
    bool alike = true;
    for (std::size_t i = 0; i < facts.sorted && alike; ++i) {
        if (rankOf(inTurn[i]) < 0)
            continue;
        alike = taken < drawn.size() && drawn[taken] >= 0 && static_cast<std::size_t>(drawn[taken]) < rank.size()
            && dexterity(drawn[taken]) == dexterity(inTurn[i]);
        if (alike)
            inTurn[i] = drawn[taken++];
    }
    if (alike && taken == drawn.size())
        return inTurn;
    // An order of another kind (never drawn so): each tie sorted by it.
    std::vector<std::size_t> places;
    std::vector<int> actors;
    for (std::size_t start = 0; start < facts.sorted;) {
        const std::int32_t tie = dexterity(rows[start]);
        std::size_t end = start + 1;
        while (end < facts.sorted && dexterity(rows[end]) == tie)
            ++end;
        if (end - start > 1) {
            places.clear();
            actors.clear();
            for (std::size_t i = start; i < end; ++i)
                if (rankOf(rows[i]) >= 0) {
                    places.push_back(i);
                    actors.push_back(rows[i]);
                }
            std::sort(actors.begin(), actors.end(), [&](int a, int b) { return rankOf(a) < rankOf(b); });
            for (std::size_t k = 0; k < places.size(); ++k)
                rows[places[k]] = actors[k];
        }
        start = end;
    }
    return rows;
}

std::vector<int> CombatAccount::boardOrder(std::vector<int> rows) const
{
    const Tracker::RosterFacts& facts = tracker_.facts();
    // Holders at the top while they hold; those out after all on the chart.
    const auto state
        = [&](int line) -> const Combatant* { return line < combat_.count() ? &combat_.at(line) : nullptr; };
    const auto acting = rows.begin() + static_cast<std::ptrdiff_t>(facts.sorted);
    const auto in = std::stable_partition(rows.begin(), acting, [&](int line) {
        const Combatant* c = state(line);
        return !c || !c->out;
    });
    std::rotate(in, acting, rows.begin() + static_cast<std::ptrdiff_t>(facts.sorted + facts.onChart));
    std::stable_partition(rows.begin(), in, [&](int line) {
        const Combatant* c = state(line);
        return c && c->holding;
    });
    return rows;
}

CombatAccount::TurnMove CombatAccount::turnMoved(int turnBefore, int phaseBefore, int turnNow, int phaseNow)
{
    TurnMove move;
    if (turnBefore == turnNow && phaseBefore == phaseNow)
        return move;
    move.current = true;
    const auto bit = [](int phase) { return static_cast<std::uint16_t>(1U << static_cast<unsigned>(phase - 1)); };
    constexpr std::uint16_t kEvery = (1U << kPhases) - 1;
    const bool inPhases = phaseBefore >= 1 && phaseBefore <= kPhases && phaseNow >= 1 && phaseNow <= kPhases;
    if (turnBefore != turnNow || !inPhases) {
        // Another turn: what was done in the phases left is forgotten, or
        // comes back.
        move.phases = kEvery;
        return move;
    }
    // Within the turn, every phase between the two goes from to come to
    // left, or back.
    for (int phase = std::min(phaseBefore, phaseNow); phase <= std::max(phaseBefore, phaseNow); ++phase)
        move.phases = static_cast<std::uint16_t>(move.phases | bit(phase));
    return move;
}

bool CombatAccount::notesMayMove(int line) const
{
    if (line < 0 || line >= combat_.count())
        return false;
    const Combatant& c = combat_.at(line);
    return !c.notes.empty() || c.pending[0] != Deed::None;
}

bool CombatAccount::countersMayMove(int line) const
{
    return line >= 0 && line < combat_.count() && !combat_.at(line).counters.empty();
}

std::pair<int, int> CombatAccount::nextActing(const std::function<bool(int)>& shown) const
{
    std::array<bool, kPhases + 1> open{};
    int firstOpen = 0;
    for (int steps = kPhases; steps >= 1; --steps)
        if ((open[static_cast<std::size_t>(steps)] = buildable(phaseAhead(steps))))
            firstOpen = steps;
    if (firstOpen == 0)
        return {0, -1};
    // Only those whose Dexterity reads act in a phase whose order can be
    // built; taken highest Dexterity first, ties in roster order, the first
    // found in a phase is the one who acts first there, and only a nearer
    // phase can do better. The players' view asks at every step: on a full
    // roster someone of the highest acts in the next phase, found at once.
    const Tracker::RosterFacts& facts = tracker_.facts();
    int bestSteps = kPhases + 1;
    int best = -1;
    // A line found by its index walks the roster's blocks: past the first
    // few hundred, one pass in roster order costs less.
    constexpr std::size_t kByIndex = 512;
    for (std::size_t i = 0; i < facts.sorted && bestSteps > firstOpen; ++i) {
        if (i == kByIndex)
            return nextActingInOrder(shown, open);
        const int at = facts.byDexterity[i];
        if (at >= combat_.count() || combat_.at(at).out)
            continue;
        const Combatant& c = combat_.at(at);
        const LineReading& r = tracker_.readingAt(at);
        std::size_t taken = 0;
        for (int steps = 1; steps < bestSteps; ++steps) {
            if (!r.actsIn(phaseAhead(steps)) || !open[static_cast<std::size_t>(steps)])
                continue;
            // Each phase of action takes one pending deed; the first one
            // that takes none is where it acts.
            if (taken < c.pending.size() && c.pending[taken++] != Deed::None)
                continue;
            if (shown(at)) {
                bestSteps = steps;
                best = at;
            }
            break;
        }
    }
    if (best < 0)
        return {0, -1};
    return {phaseAhead(bestSteps), best};
}

std::pair<int, int> CombatAccount::nextActingInOrder(
    const std::function<bool(int)>& shown, const std::array<bool, kPhases + 1>& open) const
{
    int bestSteps = kPhases + 1;
    int best = -1;
    std::int32_t bestDexterity = 0;
    int line = 0;
    tracker_.roster().forEachRead([&](const std::string&, const LineReading& r) {
        const int at = line++;
        if (at >= combat_.count() || combat_.at(at).out)
            return;
        const Combatant& c = combat_.at(at);
        std::size_t taken = 0;
        for (int steps = 1; steps <= bestSteps && steps <= kPhases; ++steps) {
            if (!r.actsIn(phaseAhead(steps)) || !open[static_cast<std::size_t>(steps)])
                continue;
            if (taken < c.pending.size() && c.pending[taken++] != Deed::None)
                continue;
            // Ties go to the first in roster order: the draw is made when
            // the phase comes.
            if (shown(at) && (steps < bestSteps || r.dexterity > bestDexterity)) {
                bestSteps = steps;
                best = at;
                bestDexterity = r.dexterity;
            }
            break;
        }
    });
    if (best < 0)
        return {0, -1};
    return {phaseAhead(bestSteps), best};
}

} // namespace orvanel
