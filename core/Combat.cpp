// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Combat.h"

#include "core/Failure.h"

#include <algorithm>
#include <utility>

namespace orvanel {

bool Combatant::Marked() const
{
    // Field by field: asked of every line of a full roster at once.
    return acted || holding || aborted || recovering || out || hidden || !notes.empty() || !counters.empty()
        || pending[0] != Deed::None || past != decltype(past){};
}

const Counter* Combatant::CounterNamed(std::string_view name) const
{
    const auto found = std::find_if(counters.begin(), counters.end(), [&](const Counter& c) { return c.name == name; });
    return found == counters.end() ? nullptr : &*found;
}

bool CounterNameReads(std::string_view name)
{
    if (name.empty() || name.size() > kMaxCounterName)
        return false;
    return std::none_of(name.begin(), name.end(), [](char ch) {
        const auto byte = static_cast<unsigned char>(ch);
        // The C0 and C1 controls, and the five bytes Windows-1252 leaves
        // without a character.
        return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90
            || byte == 0x9D;
    });
}

bool Combatant::DownAtZero() const
{
    return std::any_of(counters.begin(), counters.end(), [](const Counter& c) { return c.outAtZero && c.Down(); });
}

bool Combatant::Pending(Deed deed) const
{
    return std::find(pending.begin(), pending.end(), deed) != pending.end();
}

int Combatant::PendingCount() const
{
    return static_cast<int>(std::count_if(pending.begin(), pending.end(), [](Deed d) { return d != Deed::None; }));
}

namespace {

int WithinLimit(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, -kCounterLimit, kCounterLimit));
}

// Queues a deed for the next free action; one of each kind at most.
bool Queue(Combatant& c, Deed deed)
{
    if (c.Pending(deed))
        return false;
    *std::find(c.pending.begin(), c.pending.end(), Deed::None) = deed;
    return true;
}

} // namespace

bool Combat::ActsNow(int line) const
{
    return line >= 0 && static_cast<std::size_t>(line) < actsNow_.size() && actsNow_[static_cast<std::size_t>(line)];
}

bool Combat::Due(int line) const
{
    const Combatant& c = At(line);
    return ActsNow(line) && !c.out && !c.acted && !c.holding && !c.aborted && !c.recovering;
}

Deed Combat::Now(int line) const
{
    const Combatant& c = At(line);
    if (c.out)
        return Deed::Out;
    if (c.acted)
        return Deed::Acted;
    if (c.aborted)
        return Deed::Aborted;
    if (c.recovering)
        return Deed::Recovers;
    if (c.holding)
        return Deed::Holds;
    return ActsNow(line) ? Deed::Acts : Deed::None;
}

bool Combat::State::InProgress() const
{
    return turn > 1 || std::any_of(combatants.begin(), combatants.end(), [](const Combatant& c) { return c.Marked(); });
}

bool Combat::MarkActed(int line)
{
    Combatant& c = Mutable(line);
    if (!Due(line) && !(c.holding && !c.out))
        return false;
    c.acted = true;
    c.holding = false;
    return true;
}

bool Combat::Hold(int line)
{
    if (!Due(line))
        return false;
    Mutable(line).holding = true;
    return true;
}

bool Combat::Abort(int line, bool actsLater)
{
    Combatant& c = Mutable(line);
    if (c.out)
        return false;
    if (Due(line) || c.holding) {
        c.holding = false;
        c.aborted = true;
        return true;
    }
    return actsLater && Queue(c, Deed::Aborted);
}

bool Combat::Stun(int line, bool actsLater)
{
    Combatant& c = Mutable(line);
    if (c.out || c.recovering || c.Pending(Deed::Recovers))
        return false;
    c.holding = false;
    if (Due(line)) {
        c.recovering = true;
        return true;
    }
    return actsLater && Queue(c, Deed::Recovers);
}

bool Combat::TakeBack(int line, Deed deed)
{
    Combatant& c = Mutable(line);
    const auto found = std::find(c.pending.begin(), c.pending.end(), deed);
    if (deed == Deed::None || found == c.pending.end())
        return false;
    std::rotate(found, found + 1, c.pending.end());
    c.pending.back() = Deed::None;
    return true;
}

bool Combat::SetOut(int line, bool out)
{
    Combatant& c = Mutable(line);
    if (c.out == out)
        return false;
    c.out = out;
    if (out)
        c.holding = false;
    return true;
}

bool Combat::SetHidden(int line, bool hidden)
{
    Combatant& c = Mutable(line);
    if (c.hidden == hidden)
        return false;
    c.hidden = hidden;
    return true;
}

void Combat::AddNote(int line, Note note)
{
    note.ended = false;
    Mutable(line).notes.push_back(std::move(note));
}

bool Combat::RemoveNote(int line, int index)
{
    auto& notes = Mutable(line).notes;
    if (index < 0 || static_cast<std::size_t>(index) >= notes.size())
        return false;
    notes.erase(notes.begin() + index);
    return true;
}

void CheckCounters(const std::vector<Counter>& counters)
{
    if (counters.size() > kMaxCounters)
        throw Failure("A character carries at most 16 counters");
    for (std::size_t i = 0; i < counters.size(); ++i) {
        if (!CounterNameReads(counters[i].name))
            throw Failure("A counter's name is 1 to 12 characters, none of them a control character");
        for (std::size_t j = 0; j < i; ++j)
            if (counters[j].name == counters[i].name)
                throw Failure("Two counters are named " + counters[i].name);
    }
}

bool Combat::SetCounters(int line, std::vector<Counter> counters)
{
    CheckCounters(counters);
    for (Counter& c : counters) {
        c.maximum = WithinLimit(c.maximum);
        c.value = WithinLimit(c.value);
        c.recovery = WithinLimit(c.recovery);
    }
    Combatant& target = Mutable(line);
    if (target.counters == counters)
        return false;
    const std::vector<Counter> before = std::exchange(target.counters, std::move(counters));
    CounterChange change;
    FollowOutAtZero(line, DownMask(target.counters, before), change);
    return true;
}

CounterChange Combat::Damage(int line, const std::vector<CounterAmount>& amounts)
{
    Combatant& target = Mutable(line);
    std::uint32_t downBefore = 0;
    for (std::size_t i = 0; i < target.counters.size(); ++i)
        if (target.counters[i].outAtZero && target.counters[i].Down())
            downBefore |= std::uint32_t{1} << i;
    CounterChange change;
    for (const CounterAmount& amount : amounts) {
        for (Counter& c : target.counters) {
            if (c.name != amount.name || amount.amount == 0)
                continue;
            long long value = static_cast<long long>(c.value) - amount.amount;
            // Healing fills a counter up to its maximum, and takes nothing
            // off one already above it.
            if (amount.amount < 0)
                value = std::min<long long>(value, std::max(c.value, c.maximum));
            if (WithinLimit(value) != c.value) {
                c.value = WithinLimit(value);
                if (std::find(change.changed.begin(), change.changed.end(), c.name) == change.changed.end())
                    change.changed.push_back(c.name);
            }
        }
    }
    if (change.changed.empty())
        return {};
    change.line = line;
    FollowOutAtZero(line, downBefore, change);
    return change;
}

std::uint32_t Combat::DownMask(const std::vector<Counter>& counters, const std::vector<Counter>& before)
{
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < counters.size(); ++i) {
        const auto old = std::find_if(
            before.begin(), before.end(), [&](const Counter& b) { return b.name == counters[i].name && b.outAtZero; });
        if (counters[i].outAtZero && old != before.end() && old->Down())
            mask |= std::uint32_t{1} << i;
    }
    return mask;
}

void Combat::FollowOutAtZero(int line, std::uint32_t downBefore, CounterChange& change)
{
    const Combatant& c = At(line);
    bool fell = false;
    bool downNow = false;
    for (std::size_t i = 0; i < c.counters.size(); ++i) {
        const Counter& counter = c.counters[i];
        if (!counter.outAtZero)
            continue;
        fell = fell || (counter.Down() && (downBefore & (std::uint32_t{1} << i)) == 0);
        downNow = downNow || counter.Down();
    }
    // Only a counter's own move takes a character out or back in: one put
    // out by hand stays out while its counters are up.
    if (fell && !c.out)
        change.wentOut = SetOut(line, true);
    else if (downBefore != 0 && !downNow && c.out)
        change.cameBack = SetOut(line, false);
}

void Combat::Put(int line, Combatant combatant)
{
    Mutable(line) = std::move(combatant);
}

Combatant Combat::Exchange(int line, Combatant combatant)
{
    return std::exchange(Mutable(line), std::move(combatant));
}

void Combat::ExchangeValues(int line, std::span<int> values, bool& out, bool& holding)
{
    Combatant& c = Mutable(line);
    for (std::size_t i = 0; i < values.size() && i < c.counters.size(); ++i)
        std::swap(values[i], c.counters[i].value);
    std::swap(out, c.out);
    std::swap(holding, c.holding);
}

void Combat::Inserted(int line, Combatant combatant)
{
    auto& all = state_.combatants;
    all.insert(all.begin() + std::clamp(line, 0, Count()), std::move(combatant));
    if (static_cast<std::size_t>(line) <= actsNow_.size())
        actsNow_.insert(actsNow_.begin() + line, false);
}

Combatant Combat::Erased(int line)
{
    auto& all = state_.combatants;
    Combatant gone = std::move(all.at(static_cast<std::size_t>(line)));
    all.erase(all.begin() + line);
    if (static_cast<std::size_t>(line) < actsNow_.size())
        actsNow_.erase(actsNow_.begin() + line);
    return gone;
}

void Combat::Begin(int lines)
{
    state_ = State{std::vector<Combatant>(static_cast<std::size_t>(lines)), 1};
    actsNow_.assign(static_cast<std::size_t>(lines), false);
}

Combat::State Combat::Swap(State state)
{
    std::swap(state_, state);
    actsNow_.assign(state_.combatants.size(), false);
    return state;
}

void Combat::SetActing(const std::vector<int>& lines)
{
    actsNow_.assign(state_.combatants.size(), false);
    for (const int line : lines)
        if (line >= 0 && static_cast<std::size_t>(line) < actsNow_.size())
            actsNow_[static_cast<std::size_t>(line)] = true;
}

std::vector<RanOut> Combat::LeavePhase(int phase)
{
    std::vector<RanOut> ranOut;
    for (int line = 0; line < Count(); ++line) {
        const Deed deed = Now(line);
        Combatant& c = Mutable(line);
        if (phase >= 1 && phase <= kPhases)
            c.past[static_cast<std::size_t>(phase - 1)] = deed;
        c.acted = false;
        c.aborted = false;
        c.recovering = false;
        // What ran out last time is shown until now; now it goes.
        std::erase_if(c.notes, [](const Note& note) { return note.ended; });
        for (Note& note : c.notes) {
            if (note.phasesLeft > 0 && --note.phasesLeft == 0) {
                note.ended = true;
                ranOut.push_back({line, note.text});
            }
        }
    }
    return ranOut;
}

std::vector<CounterChange> Combat::EnterPhase(bool newTurn)
{
    std::vector<CounterChange> recovered;
    if (newTurn) {
        ++state_.turn;
        for (int line = 0; line < Count(); ++line) {
            Combatant& c = Mutable(line);
            c.past = {};
            if (c.counters.empty())
                continue;
            bool down = false;
            CounterChange change;
            for (Counter& counter : c.counters) {
                down = down || (counter.outAtZero && counter.Down());
                if (counter.recovery <= 0 || counter.value >= counter.maximum)
                    continue;
                counter.value = WithinLimit(
                    std::min<long long>(static_cast<long long>(counter.value) + counter.recovery, counter.maximum));
                change.changed.push_back(counter.name);
            }
            if (change.changed.empty())
                continue;
            change.line = line;
            // Down before, up again on every out-at-zero counter: back in.
            const bool up = !c.DownAtZero();
            if (down && up && c.out)
                change.cameBack = SetOut(line, false);
            recovered.push_back(std::move(change));
        }
    }
    for (int line = 0; line < Count(); ++line) {
        if (!ActsNow(line))
            continue;
        Combatant& c = Mutable(line);
        if (c.out)
            continue;
        // The held action is lost where the next one comes.
        c.holding = false;
        const Deed taken = c.pending[0];
        std::rotate(c.pending.begin(), c.pending.begin() + 1, c.pending.end());
        c.pending.back() = Deed::None;
        c.aborted = taken == Deed::Aborted;
        c.recovering = taken == Deed::Recovers;
    }
    return recovered;
}

void Combat::Restart()
{
    // A new combat; who is hidden from the players stays hidden, and each
    // keeps its counters, full.
    std::vector<Combatant> kept(state_.combatants.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        kept[i].hidden = state_.combatants[i].hidden;
        kept[i].counters = std::move(state_.combatants[i].counters);
        for (Counter& counter : kept[i].counters)
            counter.value = counter.maximum;
    }
    Begin(Count());
    state_.combatants = std::move(kept);
}

} // namespace orvanel
