// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Tracker.h"

#include "core/Failure.h"
#include "core/Random.h"
#include "core/RosterLine.h"
#include "core/SpeedChart.h"

#include <algorithm>

namespace orvanel {

namespace {

// Keeps the roster, the combat state of its lines and the phase orders in step, and reports
// changes to an observer and a listener. Inserts, removals and resets call the observer before and
// after, with the roster change, rosterChanged and the matching combat_ update in between, in that
// order. Phase steps go through buildOrder, which moves the current order into the previous slot
// and builds a new one from the roster. Whole turns can be taken out and put back through
// TurnState.
std::string cut(std::string line)
{
    if (line.size() > kMaxTextLength)
        line.resize(kMaxTextLength);
    return line;
}

// Runs the change listener when a recompute ends, whether it built an order
// or failed part way, so the window always shows the state that is left.
class NotifyOnExit {
public:
    explicit NotifyOnExit(std::function<void()> notify)
        : notify_(std::move(notify))
    { }
    ~NotifyOnExit()
    {
        // Destructors are noexcept by default, so a listener that throws here ends the program.
        if (notify_)
            notify_();
    }
    // A copy would run the listener a second time.
    NotifyOnExit(const NotifyOnExit&) = delete;
    NotifyOnExit& operator=(const NotifyOnExit&) = delete;

private:
    // Held by value: the call at scope end uses the listener set at the start, even if listener_
    // is replaced meanwhile.
    std::function<void()> notify_;
};

} // namespace

Tracker::Tracker()
    : Tracker(nullptr)
{ }

// A null source falls back to ClockRandom, so random_ can be dereferenced without a check.
Tracker::Tracker(std::unique_ptr<RandomSource> random)
    : random_(random ? std::move(random) : std::make_unique<ClockRandom>())
{ }

Tracker::~Tracker() = default;

int Tracker::addLine(std::string line)
{
    // Checked before anything is touched, so a refused line changes nothing and the observer hears
    // nothing.
    if (roster_.count() >= kMaxLines)
        throw InsertError();
    // Cut first, because the sorted place must be that of the text actually stored.
    line = cut(std::move(line));
    // The place is looked up apart from the insertion because the observer needs the index
    // beforehand.
    const int index = roster_.sortedPlace(line);
    if (observer_)
        observer_->onLinesAboutToBeInserted(index, index);
    roster_.insert(index, std::move(line));
    rosterChanged();
    combat_.inserted(index);
    if (observer_)
        observer_->onLinesInserted(index, index);
    return index;
}

// On overflow both paths keep the lines that fit and then throw InsertError.
void Tracker::addLines(std::vector<std::string> lines)
{
    if (!roster_.empty()) {
        for (auto& line : lines)
            addLine(std::move(line));
        return;
    }
    // Into an empty roster, adding one by one after the equal lines is a
    // stable sort of the lines that fit.
    const bool overflow = lines.size() > static_cast<std::size_t>(kMaxLines);
    // The lines dropped are the last ones given, not the last in sorted order, as when adding one
    // by one.
    if (overflow)
        lines.resize(kMaxLines);
    // Cutting precedes the sort: long lines that differ only past the limit become equal and must
    // keep their given order.
    for (auto& line : lines)
        line = cut(std::move(line));
    sortRosterLines(lines);
    if (observer_)
        observer_->onRosterAboutToBeReset();
    roster_.assign(std::move(lines));
    rosterChanged();
    combat_.begin(roster_.count());
    if (observer_)
        observer_->onRosterReset();
    // Thrown last, when roster, combat and observer already agree on the lines kept.
    if (overflow)
        throw InsertError();
}

void Tracker::insertLine(int index, std::string line)
{
    insertLine(index, std::move(line), Combatant{});
}

// The caller's index is used as it is, without sorting; an index equal to the count appends.
void Tracker::insertLine(int index, std::string line, Combatant combatant)
{
    if (index < 0 || index > roster_.count())
        throw IndexError();
    if (roster_.count() >= kMaxLines)
        throw InsertError();
    if (observer_)
        observer_->onLinesAboutToBeInserted(index, index);
    roster_.insert(index, cut(std::move(line)));
    rosterChanged();
    combat_.inserted(index, std::move(combatant));
    if (observer_)
        observer_->onLinesInserted(index, index);
}

void Tracker::assignLines(std::vector<std::string> lines)
{
    (void)swapLines(std::move(lines));
}

std::vector<std::string> Tracker::swapLines(std::vector<std::string> lines)
{
    return swapLines(std::move(lines), {});
}

// Returns the former lines. The readings are used only when there is one for each line; otherwise
// the roster reads the lines itself.
std::vector<std::string> Tracker::swapLines(std::vector<std::string> lines, const std::vector<LineReading>& readings)
{
    if (lines.size() > static_cast<std::size_t>(kMaxLines))
        throw InsertError();
    const bool read = readings.size() == lines.size();
    // A line cut short may read otherwise: those alone are read again.
    std::vector<LineReading> reread;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].size() > kMaxTextLength) {
            lines[i] = cut(std::move(lines[i]));
            // The given readings are const, so they are copied once, at the first cut line, and
            // patched from there on.
            if (read && reread.empty())
                reread = readings;
            if (read)
                reread[i] = readLine(lines[i]);
        }
    if (observer_)
        observer_->onRosterAboutToBeReset();
    std::vector<std::string> old = roster_.take();
    if (!read)
        roster_.assign(std::move(lines));
    else
        roster_.assign(std::move(lines), reread.empty() ? readings : reread);
    rosterChanged();
    combat_.begin(roster_.count());
    if (observer_)
        observer_->onRosterReset();
    return old;
}

// The line stays at its index even if its new text would sort elsewhere, and combat_ is not
// updated here.
void Tracker::replaceLine(int index, std::string line)
{
    if (index < 0 || index >= roster_.count())
        throw IndexError();
    roster_.replace(index, cut(std::move(line)));
    rosterChanged();
    if (observer_)
        observer_->onLineReplaced(index);
}

// An index out of range removes nothing and gives a default Combatant, where replaceLine would
// throw. The combatant returned can go back in through insertLine.
Combatant Tracker::deleteLine(int index)
{
    Combatant gone;
    if (index >= 0 && index < roster_.count()) {
        if (observer_)
            observer_->onLinesAboutToBeRemoved(index, index);
        roster_.erase(index);
        rosterChanged();
        gone = combat_.erased(index);
        if (observer_)
            observer_->onLinesRemoved(index, index);
    }
    return gone;
}

void Tracker::clearLines()
{
    if (observer_)
        observer_->onRosterAboutToBeReset();
    roster_.clear();
    rosterChanged();
    combat_.begin(0);
    if (observer_)
        observer_->onRosterReset();
}

// Built on first need and cached in facts_. For the lines "5 10 A", "20 14 B", "3 18 C" and "x 9
// D", byDexterity becomes 2, 0, 1, 3: the two on the chart by falling Dexterity, then the one off
// the chart, then the unread Speed; sorted is 2.
const Tracker::RosterFacts& Tracker::facts() const
{
    if (facts_)
        return *facts_;
    RosterFacts facts;
    // -1 stands for no such line, which lets the walk below record only the first one it meets.
    facts.unreadDexterity.fill(-1);
    std::vector<int> later[3];
    std::vector<std::int32_t> dexterity(static_cast<std::size_t>(roster_.count()));
    // One walk over the roster in order: a line found by its index walks
    // the roster's blocks.
    int line = 0;
    roster_.forEachRead([&](const std::string&, const LineReading& r) {
        if (!r.speedReads && facts.unreadSpeed < 0)
            facts.unreadSpeed = line;
        const bool onChart = r.onChart();
        // A Speed of 1 acts only in phase 7, so such a line with an unread Dexterity can mark
        // entry 6 alone.
        if (onChart && !r.dexterityReads)
            for (int phase = 1; phase <= kPhases; ++phase)
                if (r.actsIn(phase) && facts.unreadDexterity[static_cast<std::size_t>(phase - 1)] < 0)
                    facts.unreadDexterity[static_cast<std::size_t>(phase - 1)] = line;
        if (onChart && r.dexterityReads) {
            facts.byDexterity.push_back(line);
            dexterity[static_cast<std::size_t>(line)] = r.dexterity;
        } else {
            // The groups are: on the chart with an unread Dexterity, off the chart, and Speed
            // unread.
            later[onChart ? 0 : r.speedReads ? 1 : 2].push_back(line);
        }
        ++line;
    });
    // Stable, so lines of equal Dexterity keep their roster order.
    std::stable_sort(facts.byDexterity.begin(), facts.byDexterity.end(),
        [&](int a, int b) { return dexterity[static_cast<std::size_t>(a)] > dexterity[static_cast<std::size_t>(b)]; });
    facts.sorted = facts.byDexterity.size();
    // Counts just the chart lines left out of the sort; they follow directly after the first
    // sorted entries.
    facts.onChart = later[0].size();
    for (const auto& lines : later)
        facts.byDexterity.insert(facts.byDexterity.end(), lines.begin(), lines.end());
    facts_ = std::move(facts);
    return *facts_;
}

const LineReading& Tracker::readingAt(int index) const
{
    if (index < 0 || index >= roster_.count())
        throw IndexError();
    return roster_.readingAt(index);
}

const std::string& Tracker::lineAt(int index) const
{
    if (index < 0 || index >= roster_.count())
        throw IndexError();
    return roster_.at(index);
}

void Tracker::startTracker()
{
    turn_.showingPrevious = false;
    // Standing at the last phase makes the next nextPhase wrap to phase 1 and count as a new turn.
    turn_.phase = kPhases;
    random_->seedFromClock();
    changed();
}

void Tracker::recompute()
{
    NotifyOnExit notify(listener_);
    buildOrder();
}

// The older previous order goes to dropped when given, and is overwritten otherwise. If
// buildPhaseOrder throws, the shift has already happened and phaseLinesNamed stays false.
void Tracker::buildOrder(Order* dropped)
{
    turn_.showingPrevious = false;
    if (dropped)
        *dropped = std::move(turn_.previousOrder);
    turn_.previousOrder = std::move(turn_.phaseOrder);
    // While linesStale_ is set the line list is discarded; the order itself is still kept as the
    // previous one.
    if (linesStale_)
        turn_.previousLines.clear();
    else
        turn_.previousLines = std::move(turn_.phaseLines);
    turn_.previousOrderId = turn_.phaseOrderId;
    turn_.phaseOrderId = ++orderIds_;
    // A moved-from container has no specified contents, so both are emptied explicitly.
    turn_.phaseOrder.clear();
    turn_.phaseLines.clear();
    turn_.phaseLinesNamed = false;
    // Emptied before the build, so that a build that throws leaves no line acting.
    combat_.setActing(turn_.phaseLines);
    linesStale_ = false;
    turn_.phaseOrder = buildPhaseOrder(roster_, turn_.phase, *random_, &turn_.phaseLines);
    turn_.phaseLinesNamed = true;
    combat_.setActing(turn_.phaseLines);
}

PhaseStep Tracker::nextPhase(Order* dropped)
{
    // leavePhase needs the phase being left, so it runs before turn_.phase moves on.
    PhaseStep step{combat_.leavePhase(turn_.phase), {}};
    const bool newTurn = turn_.phase == kPhases;
    turn_.phase = newTurn ? 1 : turn_.phase + 1;
    // The phase entered follows the rules also when its order fails (no one
    // acts then), and the change is told once it has.
    NotifyOnExit notify(listener_);
    try {
        buildOrder(dropped);
    } catch (...) {
        combat_.enterPhase(newTurn);
        throw;
    }
    // Runs after buildOrder, which has handed the new acting lines to combat_.
    step.recovered = combat_.enterPhase(newTurn);
    return step;
}

// Unlike startTracker, this builds the order of the last phase at once and does not seed random_
// again.
void Tracker::resetPhase(Order* dropped)
{
    combat_.restart();
    turn_.phase = kPhases;
    NotifyOnExit notify(listener_);
    buildOrder(dropped);
}

Tracker::TurnState Tracker::takeTurn()
{
    TurnState state{std::move(turn_), combat_.swap({})};
    // The phase and which order is shown stay; the orders went with the
    // state, and what comes in their place is a build of its own.
    turn_.phaseOrder.clear();
    turn_.phaseLines.clear();
    turn_.previousOrder.clear();
    turn_.previousLines.clear();
    turn_.phaseLinesNamed = false;
    turn_.phaseOrderId = turn_.previousOrderId = ++orderIds_;
    return state;
}

void Tracker::putTurn(TurnState state)
{
    takeTurnIn(std::move(state));
    changed();
}

// Does not notify, so that restore can finish the observer's reset before calling the listener.
void Tracker::takeTurnIn(TurnState&& state)
{
    combat_.swap(std::move(state.combat));
    turn_ = std::move(static_cast<TurnOrders&>(state));
    // An id of 0 means the state brought none, so a fresh one is drawn.
    if (turn_.phaseOrderId == 0)
        turn_.phaseOrderId = ++orderIds_;
    if (turn_.previousOrderId == 0)
        turn_.previousOrderId = ++orderIds_;
    // The acting lines come from the orders just moved in, so this must follow the assignment to
    // turn_.
    combat_.setActing(turn_.phaseLines);
}

void Tracker::restore(std::vector<std::string> lines, TurnState state)
{
    restore(std::move(lines), {}, std::move(state));
}

void Tracker::restore(std::vector<std::string> lines, const std::vector<LineReading>& readings, TurnState state)
{
    if (lines.size() > static_cast<std::size_t>(kMaxLines))
        throw InsertError();
    const bool read = readings.size() == lines.size();
    // One cut line makes the roster read them all again, where swapLines rereads only those cut.
    bool cutAny = false;
    for (auto& line : lines)
        if (line.size() > kMaxTextLength) {
            line = cut(std::move(line));
            cutAny = true;
        }
    // A combat for each line, none lost and none left over.
    state.combat.combatants.resize(lines.size());
    if (observer_)
        observer_->onRosterAboutToBeReset();
    // A line cut short reads anew.
    if (read && !cutAny)
        roster_.assign(std::move(lines), readings);
    else
        roster_.assign(std::move(lines));
    rosterChanged();
    takeTurnIn(std::move(state));
    // The restored phaseLines belong to the restored lines, so the next build may carry them over.
    linesStale_ = false;
    if (observer_)
        observer_->onRosterReset();
    changed();
}

bool Tracker::actsInTurn(int line) const
{
    return readingAt(line).onChart();
}

bool Tracker::abort(int line)
{
    // The range test comes first because actsInTurn throws IndexError; an index out of range
    // reaches combat_ with later false.
    const bool later = line >= 0 && line < lineCount() && actsInTurn(line);
    return combat_.abort(line, later);
}

bool Tracker::stun(int line)
{
    const bool later = line >= 0 && line < lineCount() && actsInTurn(line);
    return combat_.stun(line, later);
}

bool Tracker::setCounters(int line, std::vector<Counter> counters)
{
    return combat_.setCounters(line, std::move(counters));
}

CounterChange Tracker::damage(int line, const std::vector<CounterAmount>& amounts)
{
    return combat_.damage(line, amounts);
}

Combatant Tracker::exchangeCombatant(int line, Combatant combatant)
{
    return combat_.exchange(line, std::move(combatant));
}

void Tracker::exchangeValues(int line, std::span<int> values, bool& out, bool& holding)
{
    combat_.exchangeValues(line, values, out, holding);
}

Combat::State Tracker::swapCombat(Combat::State state)
{
    Combat::State old = combat_.swap(std::move(state));
    // The acting lines follow the current turn, not the state swapped in.
    combat_.setActing(turn_.phaseLines);
    return old;
}

bool Tracker::togglePrevious()
{
    const Order& hidden = turn_.showingPrevious ? turn_.phaseOrder : turn_.previousOrder;
    // An empty hidden order is not shown: the view stays and the listener is not called.
    if (hidden.empty())
        return false;
    turn_.showingPrevious = !turn_.showingPrevious;
    changed();
    return true;
}

int Tracker::shownPhase() const
{
    if (!turn_.showingPrevious)
        return turn_.phase;
    // The phase before 1 is 12, and the one before 5 is 4.
    return turn_.phase == 1 ? kPhases : turn_.phase - 1;
}

const Order& Tracker::shownOrder() const
{
    return turn_.showingPrevious ? turn_.previousOrder : turn_.phaseOrder;
}

// Serves changes that build no order; those that build one notify through NotifyOnExit.
void Tracker::changed() const
{
    if (listener_)
        listener_();
}

} // namespace orvanel
