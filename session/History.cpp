// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/History.h"

#include "files/Text.h"

#include <QAction>
#include <QScopeGuard>
#include <QStringList>
#include <algorithm>
#include <malloc.h>
#include <span>
#include <utility>

namespace orvanel {

History::History(int entryLimit, std::size_t lineBudget, QObject* parent)
    : QObject(parent)
    , entryLimit_(entryLimit)
    , lineBudget_(lineBudget)
{ }

History::~History() = default;

std::size_t History::lines() const
{
    std::size_t total = 0;
    for (const auto& entry : entries_)
        total += entry->weight();
    return total;
}

History::Told History::told() const
{
    return {index_, isClean(), undoText(), redoText()};
}

// Compares the present state with a snapshot the caller took before its change. Callers change
// everything first and call this last, so a slot that reads the history finds index, texts and
// clean state in agreement.
void History::tell(const Told& before)
{
    const Told now = told();
    if (now.index != before.index) {
        emit indexChanged(now.index);
        emit canUndoChanged(canUndo());
        emit canRedoChanged(canRedo());
    }
    if (now.undoText != before.undoText)
        emit undoTextChanged(now.undoText);
    if (now.redoText != before.redoText)
        emit redoTextChanged(now.redoText);
    if (now.clean != before.clean)
        emit cleanChanged(now.clean);
}

void History::push(std::unique_ptr<HistoryEntry> entry, Clean clean)
{
    const Told before = told();
    entries_.resize(static_cast<std::size_t>(index_));
    if (clean_ > index_)
        clean_ = -1; // the saved state was undone and is gone
    if (combatMark_ > index_)
        combatMark_ = -1;
    if (entry) {
        entries_.push_back(std::move(entry));
        ++index_;
        keepWithinLimits();
    }
    if (clean == Clean::Here)
        clean_ = index_;
    else if (clean == Clean::Lost)
        clean_ = -1;
    tell(before);
}

namespace {

// The lines an entry keeps beyond which its memory is worth handing back.
constexpr std::size_t kTrimmedLines = 4096;

} // namespace

void History::keepWithinLimits()
{
    // The oldest go first; the newest always stays. A push leaves nothing
    // to redo, so every entry kept is done.
    std::size_t total = lines();
    int dropped = 0;
    std::size_t droppedLines = 0;
    while (entries_.size() > 1 && (std::cmp_greater(entries_.size(), entryLimit_) || total > lineBudget_)) {
        total -= entries_.front()->weight();
        droppedLines += entries_.front()->weight();
        entries_.pop_front();
        ++dropped;
    }
    index_ -= dropped;
    // What the dropped entries kept, where it was much (a replaced roster),
    // goes back to the system, not only to the allocator's free lists.
    if (droppedLines >= kTrimmedLines)
        malloc_trim(0);
    if (clean_ >= 0)
        clean_ = clean_ < dropped ? -1 : clean_ - dropped;
    if (combatMark_ >= 0)
        combatMark_ = combatMark_ < dropped ? -1 : combatMark_ - dropped;
}

void History::step(bool undone)
{
    if (undone ? !canUndo() : !canRedo())
        return;
    const Told before = told();
    // index_ counts the done entries. At index 3, undo works on entry 2 and leaves the index at 2;
    // redo works on entry 3 and leaves it at 4.
    const int at = undone ? index_ - 1 : index_;
    HistoryEntry& entry = *entries_[static_cast<std::size_t>(at)];
    std::exception_ptr failure;
    try {
        if (undone)
            entry.undo();
        else
            entry.redo();
    } catch (...) {
        // Held back until the index has moved and the signals are out, so that listeners hear of a
        // step that failed part way like any other.
        failure = std::current_exception();
    }
    index_ = undone ? at : at + 1;
    tell(before);
    emit stepped(undone, entry);
    if (failure)
        std::rethrow_exception(failure);
}

void History::undo()
{
    step(true);
}

void History::redo()
{
    step(false);
}

void History::setClean()
{
    const Told before = told();
    clean_ = index_;
    tell(before);
}

void History::resetClean()
{
    const Told before = told();
    clean_ = -1;
    tell(before);
}

void History::clear()
{
    const Told before = told();
    entries_.clear();
    index_ = 0;
    clean_ = 0;
    combatMark_ = -1;
    tell(before);
}

namespace {

// The action's text: "Undo Delete Bea", or "Undo" alone with nothing to take back.
void setStepText(QAction* action, const QString& named, const QString& bare, const QString& text)
{
    action->setText(text.isEmpty() ? bare : named.arg(text));
}

} // namespace

QAction* History::createUndoAction(QObject* parent)
{
    return createStepAction(parent, true, tr("Undo %1"), tr("Undo"));
}

QAction* History::createRedoAction(QObject* parent)
{
    return createStepAction(parent, false, tr("Redo %1"), tr("Redo"));
}

QAction* History::createStepAction(QObject* parent, bool back, const QString& named, const QString& bare)
{
    auto* action = new QAction(parent);
    // The signals connected below tell of later changes only, so the action first takes the state
    // and text of this moment.
    action->setEnabled(back ? canUndo() : canRedo());
    setStepText(action, named, bare, back ? undoText() : redoText());
    connect(this, back ? &History::canUndoChanged : &History::canRedoChanged, action, &QAction::setEnabled);
    // The action is the context object, so the connection ends with it and the lambda cannot run
    // on a deleted action.
    connect(this, back ? &History::undoTextChanged : &History::redoTextChanged, action,
        [action, named, bare](const QString& text) { setStepText(action, named, bare, text); });
    // Qt does not support exceptions leaving a slot, so a failed step is passed on through the
    // failed signal. Callers of undo() and redo() themselves get the exception.
    connect(action, &QAction::triggered, this, [this, back] {
        try {
            if (back)
                undo();
            else
                redo();
        } catch (...) {
            emit failed(std::current_exception());
        }
    });
    return action;
}

RosterEntry::RosterEntry(HistoryTarget& target, QString text, RosterChange change)
    : SessionEntry(target, std::move(text))
    , change_(std::move(change))
{ }

void RosterEntry::undo()
{
    undoChange(tracker(), change_);
}

void RosterEntry::redo()
{
    redoChange(tracker(), change_);
}

namespace {

// Whether no character of the combat has any state at all: a Load entry
// keeps such a combat as none, to be made again for the lines when it
// comes back; a full roster's are megabytes the history would hold for
// nothing.
bool allFresh(const Combat::State& state)
{
    return std::none_of(
        state.combatants.begin(), state.combatants.end(), [](const Combatant& c) { return c.marked(); });
}

} // namespace

// A combat in which no character is marked is kept as its turn alone, with no combatants; swap()
// reads an empty list as that case. The tracker must still hold the old roster here.
LoadEntry::LoadEntry(HistoryTarget& target, QString text)
    : SessionEntry(target, std::move(text))
    , otherCombat_(allFresh(target.changedTracker().combat().current())
              ? Combat::State{{}, target.changedTracker().combat().current().turn}
              : target.changedTracker().combat().current())
    , before_(target.rosterName())
{ }

void LoadEntry::swap(const FileName& name)
{
    // The other roster in, with its combat and its name; the recompute
    // last, so that one failing on a line that does not read still leaves
    // the roster and its name together, and the windows told.
    Tracker& tracker = this->tracker();
    // Takes the combat out, leaving an empty one, before the lines it belongs to are exchanged.
    Combat::State combat = tracker.swapCombat({});
    other_ = tracker.swapLines(std::move(other_));
    // Kept as none: one character with no state for each line.
    if (otherCombat_.combatants.empty())
        otherCombat_.combatants.resize(static_cast<std::size_t>(tracker.lineCount()));
    // Must follow swapLines(): the fresh combatants above were counted from the lines now in the
    // tracker.
    tracker.swapCombat(std::move(otherCombat_));
    otherCombat_ = std::move(combat);
    // The combat just taken out is shortened in the same way as in the constructor, ready for the
    // next swap.
    if (allFresh(otherCombat_))
        otherCombat_.combatants = {};
    target_.nameRoster(name);
    // The guard runs as the function is left, by return or by exception, so the change is told
    // even when recompute() throws.
    const auto told = qScopeGuard([this] { tellCombat(-1); });
    tracker.recompute();
}

namespace {

// Whether a Next Phase may change more of the character than its deeds of
// the phases left and its counters: leaving a phase clears its marks and
// counts its notes down, entering one takes a pending deed and ends a hold.
bool stepMayChange(const Combatant& c)
{
    return c.acted || c.aborted || c.recovering || c.holding || c.pending[0] != Deed::None || c.pending[1] != Deed::None
        || !c.notes.empty();
}

// Whether a new turn may change its counters' values (and bring it back
// in): those below their most recover.
bool mayRecover(const Combatant& c)
{
    return std::any_of(c.counters.begin(), c.counters.end(),
        [](const Counter& counter) { return counter.recovery > 0 && counter.value < counter.maximum; });
}

// Whether a Reset changes the character: everything goes but whether it
// is hidden, what the players see of it and its counters, made full.
bool resetChanges(const Combatant& c)
{
    if (c.acted || c.holding || c.aborted || c.recovering || c.out || c.pending[0] != Deed::None
        || c.pending[1] != Deed::None || !c.notes.empty() || c.past != decltype(c.past){})
        return true;
    return std::any_of(
        c.counters.begin(), c.counters.end(), [](const Counter& counter) { return counter.value != counter.maximum; });
}

} // namespace

TurnEntry::TurnEntry(HistoryTarget& target, QString text, bool reset)
    : SessionEntry(target, std::move(text))
{
    const Tracker& tracker = target.changedTracker();
    const Combat::State& before = tracker.combat().current();
    const bool newTurn = tracker.phase() == kPhases;
    turn_ = before.turn;
    pastPhase_ = reset || newTurn ? 0 : tracker.phase();
    const std::size_t count = before.combatants.size();
    if (!reset)
        pasts_.reserve(pastPhase_ == 0 ? count * kPhases : count);
    for (std::size_t i = 0; i < count; ++i) {
        const Combatant& c = before.combatants[i];
        if (reset ? resetChanges(c) : stepMayChange(c)) {
            lines_.push_back(static_cast<int>(i));
            kept_.push_back(c);
            continue;
        }
        if (reset)
            continue;
        if (newTurn && mayRecover(c)) {
            valueLines_.push_back(static_cast<int>(i));
            outs_.push_back(c.out);
            for (const Counter& counter : c.counters)
                values_.push_back(counter.value);
        }
        if (pastPhase_ == 0) {
            pasts_.insert(pasts_.end(), c.past.begin(), c.past.end());
        } else {
            pasts_.push_back(c.past[static_cast<std::size_t>(pastPhase_ - 1)]);
        }
    }
    orders_.phase = tracker.phase();
    orders_.showingPrevious = tracker.showingPrevious();
    orders_.phaseLines = tracker.phaseOrderLines();
    shownId_ = tracker.phaseOrderId();
    if (!tracker.phaseLinesNamed())
        shownNames_ = tracker.phaseOrder();
}

Order TurnEntry::shownOrder(const Tracker::TurnState& now) const
{
    if (now.previousOrderId == shownId_)
        return now.previousOrder;
    if (!shownNames_.empty() || orders_.phaseLines.empty())
        return shownNames_;
    // A roster change after the step built the orders anew, and its undo
    // put back the very roster the order was built from: its lines name
    // it, as the build named them.
    const Tracker& tracker = target_.changedTracker();
    Order order;
    for (const int line : orders_.phaseLines)
        order.push_back(nameOf(tracker.lineAt(line), tracker.readingAt(line)));
    return order;
}

void TurnEntry::tell()
{
    tellCombat(-1);
    for (const RanOut& note : told_.ranOut)
        target_.tellRanOut(note.line, toQString(note.note));
    if (told_.recovered.empty())
        return;
    QStringList counters;
    QList<int> backIn;
    QList<int> recovered;
    for (const CounterChange& change : told_.recovered) {
        recovered << change.line;
        for (const std::string& name : change.changed)
            if (!counters.contains(toQString(name)))
                counters << toQString(name);
        if (change.cameBack)
            backIn << change.line;
    }
    target_.tellRecovered(counters, static_cast<int>(told_.recovered.size()), backIn, recovered);
}

void TurnEntry::swap(bool back)
{
    Tracker& tracker = this->tracker();
    Tracker::TurnState now = tracker.takeTurn();
    // Going back, the order shown before is the one shown as previous now,
    // unless a build since has let it go.
    if (back)
        orders_.phaseOrder = shownOrder(now);
    Combat::State& combat = now.combat;
    std::swap(combat.turn, turn_);
    swapPasts(combat);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        std::swap(combat.combatants[static_cast<std::size_t>(lines_[i])], kept_[i]);
    std::size_t value = 0;
    for (std::size_t i = 0; i < valueLines_.size(); ++i) {
        Combatant& c = combat.combatants[static_cast<std::size_t>(valueLines_[i])];
        for (Counter& counter : c.counters)
            std::swap(counter.value, values_[value++]);
        bool out = outs_[i];
        std::swap(c.out, out);
        outs_[i] = out;
    }
    Tracker::TurnState next{std::move(orders_), std::move(combat)};
    orders_ = std::move(static_cast<Tracker::TurnOrders&>(now));
    tracker.putTurn(std::move(next));
}

void TurnEntry::swapPasts(Combat::State& combat)
{
    if (pasts_.empty())
        return;
    // The lines kept whole are passed over: their deeds go with them.
    auto kept = lines_.begin();
    std::size_t at = 0;
    for (std::size_t line = 0; line < combat.combatants.size(); ++line) {
        if (kept != lines_.end() && static_cast<std::size_t>(*kept) == line) {
            ++kept;
            continue;
        }
        auto& past = combat.combatants[line].past;
        if (pastPhase_ == 0) {
            std::swap_ranges(past.begin(), past.end(), pasts_.begin() + static_cast<std::ptrdiff_t>(at));
            at += kPhases;
        } else {
            std::swap(past[static_cast<std::size_t>(pastPhase_ - 1)], pasts_[at++]);
        }
    }
}

CombatEntry::CombatEntry(HistoryTarget& target, QString text, int line, const std::function<bool(Tracker&)>& rule)
    : SessionEntry(target, std::move(text))
    , line_(line)
{
    Tracker& changed = tracker();
    // Copied before the rule runs, since the rule changes this character in the tracker.
    before_ = changed.combat().at(line_);
    // The state after is kept and the line told whatever the rule returns; applied() lets the
    // caller tell whether the entry is worth pushing.
    applied_ = rule(changed);
    after_ = changed.combat().at(line_);
    tellCombat(line_);
}

void CombatEntry::put(const Combatant& state)
{
    tracker().putCombatant(line_, state);
    tellCombat(line_);
}

namespace {

// What a change of these lines tells: the one line, or any number.
int told(const std::vector<int>& lines)
{
    return lines.size() == 1 ? lines.front() : -1;
}

} // namespace

ManyCombatEntry::ManyCombatEntry(HistoryTarget& target, QString text, const std::vector<int>& lines, const Rule& rule)
    : SessionEntry(target, std::move(text))
{
    Tracker& changed = tracker();
    for (const int line : lines) {
        // Kept only if the rule reports a change, so lines_ and other_ stay the same length and
        // index i means the same character in both.
        Combatant before = changed.combat().at(line);
        if (!rule(changed, line))
            continue;
        lines_.push_back(line);
        other_.push_back(std::move(before));
    }
    if (applied())
        tellCombat(told(lines_));
}

void ManyCombatEntry::exchange()
{
    Tracker& changed = tracker();
    // Each call leaves in other_ what it took from the tracker, so undo and redo are the same
    // operation and must alternate, as the history makes them do.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        other_[i] = changed.exchangeCombatant(lines_[i], std::move(other_[i]));
    tellCombat(told(lines_));
}

DamageEntry::DamageEntry(HistoryTarget& target, QString text, const std::vector<int>& lines,
    const std::vector<CounterAmount>& amounts, std::vector<CounterChange>& changes)
    : DamageEntry(
        target, std::move(text), lines,
        [&amounts](std::size_t) -> const std::vector<CounterAmount>& { return amounts; }, changes)
{ }

DamageEntry::DamageEntry(HistoryTarget& target, QString text, const std::vector<int>& lines, const AmountsOf& amountsOf,
    std::vector<CounterChange>& changes)
    : SessionEntry(target, std::move(text))
{
    Tracker& changed = tracker();
    starts_.push_back(0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int line = lines[i];
        const std::vector<CounterAmount>& amounts = amountsOf(i);
        const Combatant& c = changed.combat().at(line);
        for (const Counter& counter : c.counters)
            values_.push_back(counter.value);
        flags_.push_back({c.out, c.holding});
        CounterChange change = changed.damage(line, amounts);
        if (change.line < 0) {
            values_.resize(starts_.back());
            flags_.pop_back();
            continue;
        }
        lines_.push_back(line);
        starts_.push_back(values_.size());
        changes.push_back(std::move(change));
    }
    if (applied())
        tellCombat(told(lines_));
}

void DamageEntry::exchange()
{
    Tracker& changed = tracker();
    // The span points into values_ itself, so the exchange needs no further storage. Its length
    // was fixed when the damage was dealt, so the line must have as many counters now as it had
    // then.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        changed.exchangeValues(lines_[i], std::span<int>(values_).subspan(starts_[i], starts_[i + 1] - starts_[i]),
            flags_[i].out, flags_[i].holding);
    tellCombat(told(lines_));
}

} // namespace orvanel
