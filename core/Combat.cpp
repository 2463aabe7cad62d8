// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Combat.h"

#include <algorithm>

namespace orvanel {

bool Combatant::Marked() const
{
    // Field by field: asked of every line of a full roster at once.
    return acted || holding || aborted || recovering || out || hidden || !notes.empty() || pending[0] != Deed::None
        || past != decltype(past){};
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

void Combat::Put(int line, Combatant combatant)
{
    Mutable(line) = std::move(combatant);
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

void Combat::EnterPhase(bool newTurn)
{
    if (newTurn) {
        ++state_.turn;
        for (Combatant& c : state_.combatants)
            c.past = {};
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
}

void Combat::Restart()
{
    // A new combat; who is hidden from the players stays hidden.
    std::vector<bool> hidden;
    for (const Combatant& c : state_.combatants)
        hidden.push_back(c.hidden);
    Begin(Count());
    for (std::size_t i = 0; i < hidden.size(); ++i)
        state_.combatants[i].hidden = hidden[i];
}

} // namespace orvanel
