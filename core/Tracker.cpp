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

std::string Cut(std::string line)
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
        if (notify_)
            notify_();
    }
    NotifyOnExit(const NotifyOnExit&) = delete;
    NotifyOnExit& operator=(const NotifyOnExit&) = delete;

private:
    std::function<void()> notify_;
};

} // namespace

Tracker::Tracker()
    : Tracker(nullptr)
{ }

Tracker::Tracker(std::unique_ptr<RandomSource> random)
    : random_(random ? std::move(random) : std::make_unique<ClockRandom>())
{ }

Tracker::~Tracker() = default;

int Tracker::AddLine(std::string line)
{
    if (roster_.Count() >= kMaxLines)
        throw InsertError();
    line = Cut(std::move(line));
    const int index = roster_.SortedPlace(line);
    if (observer_)
        observer_->LinesAboutToBeInserted(index, index);
    roster_.Insert(index, std::move(line));
    RosterChanged();
    combat_.Inserted(index);
    if (observer_)
        observer_->LinesInserted(index, index);
    return index;
}

void Tracker::AddLines(std::vector<std::string> lines)
{
    if (!roster_.Empty()) {
        for (auto& line : lines)
            AddLine(std::move(line));
        return;
    }
    // Into an empty roster, adding one by one after the equal lines is a
    // stable sort of the lines that fit.
    const bool overflow = lines.size() > static_cast<std::size_t>(kMaxLines);
    if (overflow)
        lines.resize(kMaxLines);
    for (auto& line : lines)
        line = Cut(std::move(line));
    SortRosterLines(lines);
    if (observer_)
        observer_->RosterAboutToBeReset();
    roster_.Assign(std::move(lines));
    RosterChanged();
    combat_.Begin(roster_.Count());
    if (observer_)
        observer_->RosterReset();
    if (overflow)
        throw InsertError();
}

void Tracker::InsertLine(int index, std::string line)
{
    InsertLine(index, std::move(line), Combatant{});
}

void Tracker::InsertLine(int index, std::string line, Combatant combatant)
{
    if (index < 0 || index > roster_.Count())
        throw IndexError();
    if (roster_.Count() >= kMaxLines)
        throw InsertError();
    if (observer_)
        observer_->LinesAboutToBeInserted(index, index);
    roster_.Insert(index, Cut(std::move(line)));
    RosterChanged();
    combat_.Inserted(index, std::move(combatant));
    if (observer_)
        observer_->LinesInserted(index, index);
}

void Tracker::AssignLines(std::vector<std::string> lines)
{
    (void)SwapLines(std::move(lines));
}

std::vector<std::string> Tracker::SwapLines(std::vector<std::string> lines)
{
    if (lines.size() > static_cast<std::size_t>(kMaxLines))
        throw InsertError();
    for (auto& line : lines)
        line = Cut(std::move(line));
    if (observer_)
        observer_->RosterAboutToBeReset();
    std::vector<std::string> old = roster_.Take();
    roster_.Assign(std::move(lines));
    RosterChanged();
    combat_.Begin(roster_.Count());
    if (observer_)
        observer_->RosterReset();
    return old;
}

void Tracker::ReplaceLine(int index, std::string line)
{
    if (index < 0 || index >= roster_.Count())
        throw IndexError();
    roster_.Replace(index, Cut(std::move(line)));
    RosterChanged();
    if (observer_)
        observer_->LineReplaced(index);
}

Combatant Tracker::DeleteLine(int index)
{
    Combatant gone;
    if (index >= 0 && index < roster_.Count()) {
        if (observer_)
            observer_->LinesAboutToBeRemoved(index, index);
        roster_.Erase(index);
        RosterChanged();
        gone = combat_.Erased(index);
        if (observer_)
            observer_->LinesRemoved(index, index);
    }
    return gone;
}

void Tracker::ClearLines()
{
    if (observer_)
        observer_->RosterAboutToBeReset();
    roster_.Clear();
    RosterChanged();
    combat_.Begin(0);
    if (observer_)
        observer_->RosterReset();
}

const Tracker::RosterFacts& Tracker::Facts() const
{
    if (facts_)
        return *facts_;
    RosterFacts facts;
    facts.unreadDexterity.fill(-1);
    std::vector<int> later[3];
    for (int line = 0; line < roster_.Count(); ++line) {
        const LineReading& r = roster_.ReadingAt(line);
        if (!r.speedReads && facts.unreadSpeed < 0)
            facts.unreadSpeed = line;
        const bool onChart = r.OnChart();
        if (onChart && !r.dexterityReads)
            for (int phase = 1; phase <= kPhases; ++phase)
                if (r.ActsIn(phase) && facts.unreadDexterity[static_cast<std::size_t>(phase - 1)] < 0)
                    facts.unreadDexterity[static_cast<std::size_t>(phase - 1)] = line;
        if (onChart && r.dexterityReads)
            facts.byDexterity.push_back(line);
        else
            later[onChart ? 0 : r.speedReads ? 1 : 2].push_back(line);
    }
    std::vector<std::int32_t> dexterity(static_cast<std::size_t>(roster_.Count()));
    for (const int line : facts.byDexterity)
        dexterity[static_cast<std::size_t>(line)] = roster_.ReadingAt(line).dexterity;
    std::stable_sort(facts.byDexterity.begin(), facts.byDexterity.end(),
        [&](int a, int b) { return dexterity[static_cast<std::size_t>(a)] > dexterity[static_cast<std::size_t>(b)]; });
    facts.sorted = facts.byDexterity.size();
    facts.onChart = later[0].size();
    for (const auto& lines : later)
        facts.byDexterity.insert(facts.byDexterity.end(), lines.begin(), lines.end());
    facts_ = std::move(facts);
    return *facts_;
}

const LineReading& Tracker::ReadingAt(int index) const
{
    if (index < 0 || index >= roster_.Count())
        throw IndexError();
    return roster_.ReadingAt(index);
}

const std::string& Tracker::LineAt(int index) const
{
    if (index < 0 || index >= roster_.Count())
        throw IndexError();
    return roster_.At(index);
}

void Tracker::StartTracker()
{
    turn_.showingPrevious = false;
    turn_.phase = kPhases;
    random_->SeedFromClock();
    Changed();
}

void Tracker::Recompute()
{
    NotifyOnExit notify(listener_);
    BuildOrder();
}

void Tracker::BuildOrder(Order* dropped)
{
    turn_.showingPrevious = false;
    if (dropped)
        *dropped = std::move(turn_.previousOrder);
    turn_.previousOrder = std::move(turn_.phaseOrder);
    turn_.previousOrderId = turn_.phaseOrderId;
    turn_.phaseOrderId = ++orderIds_;
    turn_.phaseOrder.clear();
    turn_.phaseLines.clear();
    combat_.SetActing(turn_.phaseLines);
    turn_.phaseOrder = BuildPhaseOrder(roster_, turn_.phase, *random_, &turn_.phaseLines);
    combat_.SetActing(turn_.phaseLines);
}

PhaseStep Tracker::NextPhase(Order* dropped)
{
    PhaseStep step{combat_.LeavePhase(turn_.phase), {}};
    const bool newTurn = turn_.phase == kPhases;
    turn_.phase = newTurn ? 1 : turn_.phase + 1;
    // The phase entered follows the rules also when its order fails (no one
    // acts then), and the change is told once it has.
    NotifyOnExit notify(listener_);
    try {
        BuildOrder(dropped);
    } catch (...) {
        combat_.EnterPhase(newTurn);
        throw;
    }
    step.recovered = combat_.EnterPhase(newTurn);
    return step;
}

void Tracker::ResetPhase(Order* dropped)
{
    combat_.Restart();
    turn_.phase = kPhases;
    NotifyOnExit notify(listener_);
    BuildOrder(dropped);
}

Tracker::TurnState Tracker::TakeTurn()
{
    TurnState state{std::move(turn_), combat_.Swap({})};
    // The phase and which order is shown stay; the orders went with the
    // state, and what comes in their place is a build of its own.
    turn_.phaseOrder.clear();
    turn_.phaseLines.clear();
    turn_.previousOrder.clear();
    turn_.phaseOrderId = turn_.previousOrderId = ++orderIds_;
    return state;
}

void Tracker::PutTurn(TurnState state)
{
    combat_.Swap(std::move(state.combat));
    turn_ = std::move(static_cast<TurnOrders&>(state));
    if (turn_.phaseOrderId == 0)
        turn_.phaseOrderId = ++orderIds_;
    if (turn_.previousOrderId == 0)
        turn_.previousOrderId = ++orderIds_;
    combat_.SetActing(turn_.phaseLines);
    Changed();
}

bool Tracker::ActsInTurn(int line) const
{
    return ReadingAt(line).OnChart();
}

bool Tracker::Abort(int line)
{
    const bool later = line >= 0 && line < LineCount() && ActsInTurn(line);
    return combat_.Abort(line, later);
}

bool Tracker::Stun(int line)
{
    const bool later = line >= 0 && line < LineCount() && ActsInTurn(line);
    return combat_.Stun(line, later);
}

bool Tracker::SetCounters(int line, std::vector<Counter> counters)
{
    return combat_.SetCounters(line, std::move(counters));
}

CounterChange Tracker::Damage(int line, const std::vector<CounterAmount>& amounts)
{
    return combat_.Damage(line, amounts);
}

Combatant Tracker::ExchangeCombatant(int line, Combatant combatant)
{
    return combat_.Exchange(line, std::move(combatant));
}

void Tracker::ExchangeValues(int line, std::span<int> values, bool& out, bool& holding)
{
    combat_.ExchangeValues(line, values, out, holding);
}

orvanel::Combat::State Tracker::SwapCombat(orvanel::Combat::State state)
{
    orvanel::Combat::State old = combat_.Swap(std::move(state));
    combat_.SetActing(turn_.phaseLines);
    return old;
}

bool Tracker::TogglePrevious()
{
    const Order& hidden = turn_.showingPrevious ? turn_.phaseOrder : turn_.previousOrder;
    if (hidden.empty())
        return false;
    turn_.showingPrevious = !turn_.showingPrevious;
    Changed();
    return true;
}

std::string Tracker::PhaseCaption() const
{
    if (!turn_.showingPrevious)
        return DecimalText(turn_.phase);
    return "Previous: " + DecimalText(turn_.phase == 1 ? kPhases : turn_.phase - 1);
}

const Order& Tracker::ShownOrder() const
{
    return turn_.showingPrevious ? turn_.previousOrder : turn_.phaseOrder;
}

void Tracker::Changed() const
{
    if (listener_)
        listener_();
}

} // namespace orvanel
