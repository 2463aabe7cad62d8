// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Combat.h"

#include "core/Failure.h"
#include "core/RosterText.h"

#include <algorithm>
#include <utility>

namespace orvanel {

// Keeps a fight's state line by line: what each combatant did, the deeds queued for its next
// actions, its counters and its notes. Commands such as markActed, hold, abort and stun test that
// state before changing it. A phase change has a fixed order: leavePhase records the old phase
// while its acting lines are still set, setActing names the new ones, and enterPhase then hands
// those their queued deeds. Counters that take a character out at zero act through
// followOutAtZero. The tally of due and holding lines is brought up to date only when asked for.
bool Combatant::marked() const
{
    return markedBesidesPast() || past != decltype(past){};
}

// The first pending slot answers for the whole queue: deeds are queued from the front, and
// takeBack and enterPhase close the gap they leave.
bool Combatant::markedBesidesPast() const
{
    // Field by field: asked of every line of a full roster at once.
    return acted || holding || aborted || recovering || out || hidden || countersShown != CountersShown::None
        || notesShown || !notes.empty() || !counters.empty() || pending[0] != Deed::None;
}

// The pointer leads into the counters themselves, so it holds only until that list is changed.
// Null when no name matches exactly.
const Counter* Combatant::counterNamed(std::string_view name) const
{
    const auto found = std::find_if(counters.begin(), counters.end(), [&](const Counter& c) { return c.name == name; });
    return found == counters.end() ? nullptr : &*found;
}

bool counterNameReads(std::string_view name)
{
    if (name.empty() || name.size() > kMaxCounterName)
        return false;
    return firstUntyped(name) == std::string_view::npos;
}

// A counter that is down without outAtZero does not count here, and a character with no counters
// is not down.
bool Combatant::downAtZero() const
{
    return std::any_of(counters.begin(), counters.end(), [](const Counter& c) { return c.outAtZero && c.down(); });
}

bool Combatant::isPending(Deed deed) const
{
    return std::find(pending.begin(), pending.end(), deed) != pending.end();
}

bool Combatant::possible() const
{
    // Acting, holding, aborting and recovering each use up the same action, so at most one can be
    // set.
    const int now = int{acted} + int{holding} + int{aborted} + int{recovering};
    // The queue is empty, or filled from the front with different deeds: Aborted then Recovers
    // passes, while None then Aborted, or Aborted twice, does not.
    const bool queue = (pending[0] == Deed::None && pending[1] == Deed::None)
        || (pending[0] != pending[1] && (pending[0] == Deed::Aborted || pending[0] == Deed::Recovers)
            && (pending[1] == Deed::None || pending[1] == Deed::Aborted || pending[1] == Deed::Recovers));
    // setOut drops a hold, and stun refuses a second recovery while one is running or queued, so
    // neither pair comes from the commands.
    return now <= 1 && !(holding && out) && queue && !(recovering && isPending(Deed::Recovers));
}

int Combatant::pendingCount() const
{
    return static_cast<int>(std::count_if(pending.begin(), pending.end(), [](Deed d) { return d != Deed::None; }));
}

namespace {

int withinLimit(long long value)
{
    // Callers add and subtract in long long, so a sum beyond an int is cut to the limit here
    // instead of overflowing.
    return static_cast<int>(std::clamp<long long>(value, -kCounterLimit, kCounterLimit));
}

// Queues a deed for the next free action; one of each kind at most.
bool queue(Combatant& c, Deed deed)
{
    // This also keeps a slot free for the search below: only Aborted and Recovers are queued, once
    // each, and there are two slots to take them.
    if (c.isPending(deed))
        return false;
    *std::find(c.pending.begin(), c.pending.end(), Deed::None) = deed;
    return true;
}

} // namespace

bool Combat::actsNow(int line) const
{
    // A line outside the list, negative or past the end, reads as not acting.
    return line >= 0 && static_cast<std::size_t>(line) < actsNow_.size() && actsNow_[static_cast<std::size_t>(line)];
}

bool Combat::due(int line) const
{
    const Combatant& c = at(line);
    return actsNow(line) && !c.out && !c.acted && !c.holding && !c.aborted && !c.recovering;
}

Deed Combat::now(int line) const
{
    // The order decides where several apply. Out comes first, so a character that acted and was
    // then put out is recorded as Out. A hold outlasts its phase, so it is reported in phases
    // where the line does not act too.
    const Combatant& c = at(line);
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
    return actsNow(line) ? Deed::Acts : Deed::None;
}

bool Combat::State::inProgress() const
{
    // A combat in its first turn with nobody marked has not started yet.
    return turn > 1 || std::any_of(combatants.begin(), combatants.end(), [](const Combatant& c) { return c.marked(); });
}

bool Combat::markActed(int line)
{
    Combatant& c = writable(line);
    // A holder may act in any phase, not only its own, as long as it is not out.
    if (!due(line) && !(c.holding && !c.out))
        return false;
    c.acted = true;
    c.holding = false;
    return true;
}

bool Combat::hold(int line)
{
    if (!due(line))
        return false;
    writable(line).holding = true;
    return true;
}

bool Combat::abort(int line, bool actsLater)
{
    Combatant& c = writable(line);
    if (c.out)
        return false;
    // The abort costs the action at hand, be it due or held from an earlier phase. Without one it
    // is queued against the next action, provided actsLater says there will be one.
    if (due(line) || c.holding) {
        c.holding = false;
        c.aborted = true;
        return true;
    }
    return actsLater && queue(c, Deed::Aborted);
}

bool Combat::stun(int line, bool actsLater)
{
    Combatant& c = writable(line);
    if (c.out || c.recovering || c.isPending(Deed::Recovers))
        return false;
    // Cleared before due is asked, because due is false for a holder. One stunned while holding in
    // its own phase thus recovers with this action, not a later one.
    c.holding = false;
    if (due(line)) {
        c.recovering = true;
        return true;
    }
    return actsLater && queue(c, Deed::Recovers);
}

bool Combat::takeBack(int line, Deed deed)
{
    Combatant& c = writable(line);
    const auto found = std::find(c.pending.begin(), c.pending.end(), deed);
    // None is refused by name, as the search would find it in a free slot.
    if (deed == Deed::None || found == c.pending.end())
        return false;
    // Moves the later deeds up before the last slot is emptied: taking Aborted out of {Aborted,
    // Recovers} leaves {Recovers, None}.
    std::rotate(found, found + 1, c.pending.end());
    c.pending.back() = Deed::None;
    return true;
}

bool Combat::setOut(int line, bool out)
{
    Combatant& c = writable(line);
    if (c.out == out)
        return false;
    c.out = out;
    // A held action does not survive going out, and coming back does not restore it. An action
    // already taken stays marked.
    if (out)
        c.holding = false;
    return true;
}

bool Combat::setHidden(int line, bool hidden)
{
    Combatant& c = writable(line);
    if (c.hidden == hidden)
        return false;
    c.hidden = hidden;
    return true;
}

bool Combat::setCountersShown(int line, CountersShown shown)
{
    Combatant& c = writable(line);
    if (c.countersShown == shown)
        return false;
    c.countersShown = shown;
    return true;
}

bool Combat::setNotesShown(int line, bool shown)
{
    Combatant& c = writable(line);
    if (c.notesShown == shown)
        return false;
    c.notesShown = shown;
    return true;
}

void Combat::addNote(int line, Note note)
{
    // A note handed in as ended would be erased by the next leavePhase.
    note.ended = false;
    writable(line).notes.push_back(std::move(note));
}

bool Combat::removeNote(int line, int index)
{
    auto& notes = writable(line).notes;
    if (index < 0 || static_cast<std::size_t>(index) >= notes.size())
        return false;
    notes.erase(notes.begin() + index);
    return true;
}

void checkCounters(const std::vector<Counter>& counters)
{
    // A counter's place in the list is also its bit in the 32-bit masks of damage and downMask, so
    // kMaxCounters must not exceed 32.
    if (counters.size() > kMaxCounters)
        throw Failure(FailureCode::TooManyCounters, {}, static_cast<int>(kMaxCounters));
    for (std::size_t i = 0; i < counters.size(); ++i) {
        if (!counterNameReads(counters[i].name))
            throw Failure(FailureCode::CounterNameUnread, {}, static_cast<int>(kMaxCounterName));
        // Names are the keys by which damage and downMask find a counter, so two alike would both
        // answer to one amount. The comparison is exact: case counts.
        for (std::size_t j = 0; j < i; ++j)
            if (counters[j].name == counters[i].name)
                throw Failure(FailureCode::CounterNamedTwice, {counters[i].name});
    }
}

bool Combat::setCounters(int line, std::vector<Counter> counters)
{
    // Throws before the line is touched, so a refused list leaves the old counters in place.
    checkCounters(counters);
    for (Counter& c : counters) {
        // Cut to the limits before the comparison below, so a list that differs only beyond them
        // counts as unchanged.
        c.maximum = withinLimit(c.maximum);
        c.value = withinLimit(c.value);
        c.recovery = withinLimit(c.recovery);
    }
    Combatant& target = writable(line);
    if (target.counters == counters)
        return false;
    // The old list is kept for downMask, which needs both to tell a counter that was down already
    // from one that falls with this change.
    const std::vector<Counter> before = std::exchange(target.counters, std::move(counters));
    CounterChange change;
    followOutAtZero(line, downMask(target.counters, before), change);
    return true;
}

CounterChange Combat::damage(int line, const std::vector<CounterAmount>& amounts)
{
    Combatant& target = writable(line);
    // Noted before the first amount, and compared only after the last: a counter that falls and is
    // healed again within one call puts nobody out.
    std::uint32_t downBefore = 0;
    for (std::size_t i = 0; i < target.counters.size(); ++i)
        if (target.counters[i].outAtZero && target.counters[i].down())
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
            // With a maximum of 10, healing 5 takes 7 to 10, not 12; a counter at 12 stays at 12
            // and is not reported.
            if (withinLimit(value) != c.value) {
                c.value = withinLimit(value);
                // Several amounts may hit one counter; its name is listed once.
                if (std::find(change.changed.begin(), change.changed.end(), c.name) == change.changed.end())
                    change.changed.push_back(c.name);
            }
        }
    }
    if (change.changed.empty())
        return {};
    change.line = line;
    followOutAtZero(line, downBefore, change);
    return change;
}

// The bits follow the places in the new list, matched by name. If HP was down and now stands
// second, behind Armor, the mask is 2. A counter that is new, or was not out-at-zero before, has
// no bit, so being down counts as a fall.
std::uint32_t Combat::downMask(const std::vector<Counter>& counters, const std::vector<Counter>& before)
{
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < counters.size(); ++i) {
        const auto old = std::find_if(
            before.begin(), before.end(), [&](const Counter& b) { return b.name == counters[i].name && b.outAtZero; });
        if (counters[i].outAtZero && old != before.end() && old->down())
            mask |= std::uint32_t{1} << i;
    }
    return mask;
}

void Combat::followOutAtZero(int line, std::uint32_t downBefore, CounterChange& change)
{
    const Combatant& c = at(line);
    // fell asks for a counter that is down now and was not before; downNow for one still down.
    // With two down, the mask is 3, and healing one brings nobody back until the other is up too.
    bool fell = false;
    bool downNow = false;
    for (std::size_t i = 0; i < c.counters.size(); ++i) {
        const Counter& counter = c.counters[i];
        if (!counter.outAtZero)
            continue;
        fell = fell || (counter.down() && (downBefore & (std::uint32_t{1} << i)) == 0);
        downNow = downNow || counter.down();
    }
    // Only a counter's own move takes a character out or back in: one put
    // out by hand stays out while its counters are up.
    if (fell && !c.out)
        change.wentOut = setOut(line, true);
    else if (downBefore != 0 && !downNow && c.out)
        change.cameBack = setOut(line, false);
}

void Combat::put(int line, Combatant combatant)
{
    writable(line) = std::move(combatant);
}

Combatant Combat::exchange(int line, Combatant combatant)
{
    return std::exchange(writable(line), std::move(combatant));
}

void Combat::exchangeValues(int line, std::span<int> values, bool& out, bool& holding)
{
    Combatant& c = writable(line);
    // Swapping makes the call its own reverse: the same arguments passed again restore the line,
    // provided its counter list kept its order. Places beyond the shorter of the two lists are
    // left alone.
    for (std::size_t i = 0; i < values.size() && i < c.counters.size(); ++i)
        std::swap(values[i], c.counters[i].value);
    std::swap(out, c.out);
    std::swap(holding, c.holding);
}

void Combat::inserted(int line, Combatant combatant)
{
    // Lines from here on change their numbers, and the tally's parts are kept by line number, so
    // it has to be counted anew.
    retally();
    state_.combatants.insert(static_cast<std::size_t>(std::clamp(line, 0, count())), std::move(combatant));
    // The newcomer is not acting until setActing names it; the flags behind it move along with
    // their lines.
    if (line >= 0 && static_cast<std::size_t>(line) <= actsNow_.size())
        actsNow_.insert(static_cast<std::size_t>(line), false);
}

Combatant Combat::erased(int line)
{
    retally();
    // A line outside the roster throws std::out_of_range here, before the acting flags are
    // touched.
    Combatant gone = state_.combatants.erase(static_cast<std::size_t>(line));
    if (static_cast<std::size_t>(line) < actsNow_.size())
        actsNow_.erase(static_cast<std::size_t>(line));
    return gone;
}

void Combat::begin(int lines)
{
    retally();
    // Fresh combatants in turn 1, with nobody acting until setActing is called.
    state_ = State{BlockList<Combatant>(static_cast<std::size_t>(lines)), 1};
    actsNow_.assign(static_cast<std::size_t>(lines), false);
}

Combat::State Combat::swap(State state)
{
    retally();
    std::swap(state_, state);
    // Who acts is not part of State, so the flags of the state going out must not apply to the one
    // coming in. setActing has to follow.
    actsNow_.assign(state_.combatants.size(), false);
    return state;
}

void Combat::setActing(const std::vector<int>& lines)
{
    retally();
    // The list replaces the former one: a line it does not name stops acting, and numbers outside
    // the roster are passed over.
    actsNow_.assign(state_.combatants.size(), false);
    for (const int line : lines)
        if (line >= 0 && static_cast<std::size_t>(line) < actsNow_.size())
            actsNow_[static_cast<std::size_t>(line)] = true;
}

std::vector<RanOut> Combat::leavePhase(int phase)
{
    std::vector<RanOut> ranOut;
    for (int line = 0; line < count(); ++line) {
        // Read before the flags are cleared below, since it is made from them and from the acting
        // lines of the phase being left.
        const Deed deed = now(line);
        Combatant& c = writable(line);
        // Phases count from 1, so phase 1 goes to past[0]. Any other number still clears the
        // flags, but records nothing.
        if (phase >= 1 && phase <= kPhases)
            c.past[static_cast<std::size_t>(phase - 1)] = deed;
        // holding is not among the flags cleared: a held action is carried into the following
        // phases until it is used or lost.
        c.acted = false;
        c.aborted = false;
        c.recovering = false;
        // What ran out last time is shown until now; now it goes.
        std::erase_if(c.notes, [](const Note& note) { return note.ended; });
        for (Note& note : c.notes) {
            // A note with phasesLeft at 0 from the start does not run out. One with 2 reaches 1 at
            // the first phase left, ends at the second, and is erased at the third.
            if (note.phasesLeft > 0 && --note.phasesLeft == 0) {
                note.ended = true;
                ranOut.push_back({line, note.text});
            }
        }
    }
    return ranOut;
}

std::vector<CounterChange> Combat::enterPhase(bool newTurn)
{
    std::vector<CounterChange> recovered;
    if (newTurn) {
        ++state_.turn;
        for (int line = 0; line < count(); ++line) {
            Combatant& c = writable(line);
            // The deeds of the past turn go, so past holds those of the current turn alone.
            c.past = {};
            if (c.counters.empty())
                continue;
            bool down = false;
            CounterChange change;
            for (Counter& counter : c.counters) {
                // Asked before the counter recovers, as the recovery may lift it off zero.
                down = down || (counter.outAtZero && counter.down());
                if (counter.recovery <= 0 || counter.value >= counter.maximum)
                    continue;
                // Recovery stops at the maximum: 8 of 10 recovering 5 gives 10, and -3 gives 2.
                counter.value = withinLimit(
                    std::min<long long>(static_cast<long long>(counter.value) + counter.recovery, counter.maximum));
                change.changed.push_back(counter.name);
            }
            if (change.changed.empty())
                continue;
            change.line = line;
            // Down before, up again on every out-at-zero counter: back in.
            const bool up = !c.downAtZero();
            if (down && up && c.out)
                change.cameBack = setOut(line, false);
            recovered.push_back(std::move(change));
        }
    }
    // Runs after the recoveries, so a character they brought back in can take its action in this
    // same phase.
    for (int line = 0; line < count(); ++line) {
        if (!actsNow(line))
            continue;
        Combatant& c = writable(line);
        // One who is out keeps its queued deeds for its first action after coming back.
        if (c.out)
            continue;
        // The held action is lost where the next one comes.
        c.holding = false;
        // The front of the queue is spent on this action: {Recovers, Aborted} sets recovering now
        // and leaves {Aborted, None}. An empty queue leaves both flags false, and the character is
        // due.
        const Deed taken = c.pending[0];
        std::rotate(c.pending.begin(), c.pending.begin() + 1, c.pending.end());
        c.pending.back() = Deed::None;
        c.aborted = taken == Deed::Aborted;
        c.recovering = taken == Deed::Recovers;
    }
    return recovered;
}

void Combat::restart()
{
    // A new combat; who is hidden from the players stays hidden, what they
    // are shown stays so, and each keeps its counters, full.
    BlockList<Combatant> kept(state_.combatants.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        kept[i].hidden = state_.combatants[i].hidden;
        kept[i].countersShown = state_.combatants[i].countersShown;
        kept[i].notesShown = state_.combatants[i].notesShown;
        // Taken from the old state while it still exists; begin replaces it below.
        kept[i].counters = std::move(state_.combatants[i].counters);
        // Full means exactly the maximum, so a value above it comes down as well.
        for (Counter& counter : kept[i].counters)
            counter.value = counter.maximum;
    }
    // begin sets the turn and clears the acting lines, but also the combatants, so the kept ones
    // go in after it.
    begin(count());
    state_.combatants = std::move(kept);
    retally();
}

std::uint8_t Combat::partOf(int line) const
{
    const Combatant& c = at(line);
    // Bit 0 is due, bit 1 is holding. due excludes a holder, so the result is 0, 1 or 2.
    return static_cast<std::uint8_t>((due(line) ? 1 : 0) | (c.holding && !c.out ? 2 : 0));
}

const Combat::Tally& Combat::tally() const
{
    // A full count also rebuilds parts_, the share of each line in the totals, from which later
    // calls work out differences.
    if (retallyAll_) {
        tally_ = {};
        parts_.assign(static_cast<std::size_t>(count()), 0);
        for (int line = 0; line < count(); ++line) {
            const std::uint8_t part = partOf(line);
            parts_[static_cast<std::size_t>(line)] = part;
            tally_.due += part & 1;
            tally_.holding += part >> 1;
        }
        retallyAll_ = false;
        untallied_.clear();
        return tally_;
    }
    for (const int line : untallied_) {
        std::uint8_t& was = parts_[static_cast<std::size_t>(line)];
        const std::uint8_t part = partOf(line);
        // Only the difference is added: a line that went from due (1) to holding (2) gives -1 and
        // +1. A line noted twice adds nothing the second time, because was already holds its new
        // part.
        tally_.due += (part & 1) - (was & 1);
        tally_.holding += (part >> 1) - (was >> 1);
        was = part;
    }
    untallied_.clear();
    return tally_;
}

void Combat::untallied(int line)
{
    // With a full count ahead, single lines need no noting. Otherwise, for 10 lines, six notes are
    // taken and the seventh call asks for the full count, as 6 * 2 exceeds 10.
    if (retallyAll_)
        return;
    // A change of most lines is counted anew, in one pass.
    if (untallied_.size() * 2 > parts_.size())
        retallyAll_ = true;
    else if (line >= 0 && static_cast<std::size_t>(line) < parts_.size())
        untallied_.push_back(line);
}

} // namespace orvanel
