// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/History.h"

#include "files/Text.h"

#include <QAction>
#include <QScopeGuard>
#include <QStringList>
#include <algorithm>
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

void History::keepWithinLimits()
{
    // The oldest go first; the newest always stays. A push leaves nothing
    // to redo, so every entry kept is done.
    std::size_t total = lines();
    int dropped = 0;
    while (entries_.size() > 1 && (std::cmp_greater(entries_.size(), entryLimit_) || total > lineBudget_)) {
        total -= entries_.front()->weight();
        entries_.pop_front();
        ++dropped;
    }
    index_ -= dropped;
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
    const int at = undone ? index_ - 1 : index_;
    HistoryEntry& entry = *entries_[static_cast<std::size_t>(at)];
    std::exception_ptr failure;
    try {
        if (undone)
            entry.undo();
        else
            entry.redo();
    } catch (...) {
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
    action->setEnabled(back ? canUndo() : canRedo());
    setStepText(action, named, bare, back ? undoText() : redoText());
    connect(this, back ? &History::canUndoChanged : &History::canRedoChanged, action, &QAction::setEnabled);
    connect(this, back ? &History::undoTextChanged : &History::redoTextChanged, action,
        [action, named, bare](const QString& text) { setStepText(action, named, bare, text); });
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
    Combat::State combat = tracker.swapCombat({});
    other_ = tracker.swapLines(std::move(other_));
    // Kept as none: one character with no state for each line.
    if (otherCombat_.combatants.empty())
        otherCombat_.combatants.resize(static_cast<std::size_t>(tracker.lineCount()));
    tracker.swapCombat(std::move(otherCombat_));
    otherCombat_ = std::move(combat);
    if (allFresh(otherCombat_))
        otherCombat_.combatants = {};
    target_.nameRoster(name);
    const auto told = qScopeGuard([this] { tellCombat(-1); });
    tracker.recompute();
}

TurnEntry::TurnEntry(HistoryTarget& target, QString text)
    : SessionEntry(target, std::move(text))
{
    const Tracker& tracker = target.changedTracker();
    const Combat::State& before = tracker.combat().current();
    other_.combat.turn = before.turn;
    other_.combat.combatants.reserve(before.combatants.size());
    valuesBefore_.reserve(3 * before.combatants.size());
    for (const Combatant& c : before.combatants) {
        for (const Counter& counter : c.counters)
            valuesBefore_.push_back(counter.value);
        if (c.counters.empty()) {
            other_.combat.combatants.push_back(c);
            continue;
        }
        Combatant without;
        without.acted = c.acted;
        without.holding = c.holding;
        without.aborted = c.aborted;
        without.recovering = c.recovering;
        without.out = c.out;
        without.hidden = c.hidden;
        without.countersShown = c.countersShown;
        without.notesShown = c.notesShown;
        without.pending = c.pending;
        without.past = c.past;
        without.notes = c.notes;
        other_.combat.combatants.push_back(std::move(without));
    }
    other_.phase = tracker.phase();
    other_.showingPrevious = tracker.showingPrevious();
    other_.phaseLines = tracker.phaseOrderLines();
    shownId_ = tracker.phaseOrderId();
    if (!tracker.phaseLinesNamed())
        shownNames_ = tracker.phaseOrder();
}

Order TurnEntry::shownOrder(const Tracker::TurnState& now)
{
    if (now.previousOrderId == shownId_)
        return now.previousOrder;
    if (!shownNames_.empty() || other_.phaseLines.empty())
        return shownNames_;
    // A roster change after the step built the orders anew, and its undo
    // put back the very roster the order was built from: its lines name
    // it, as the build named them.
    const Tracker& tracker = this->tracker();
    Order order;
    for (const int line : other_.phaseLines)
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
    // Going back, the order shown before is the one shown as previous now.
    if (back)
        other_.phaseOrder = shownOrder(now);
    if (std::exchange(countersLeftOut_, false)) {
        std::size_t next = 0;
        auto& before = other_.combat.combatants;
        for (std::size_t i = 0; i < before.size() && i < now.combat.combatants.size(); ++i) {
            before[i].counters = now.combat.combatants[i].counters;
            for (Counter& counter : before[i].counters)
                counter.value = next < valuesBefore_.size() ? valuesBefore_[next++] : counter.value;
        }
        valuesBefore_ = {};
    }
    tracker.putTurn(std::move(other_));
    other_ = std::move(now);
}

CombatEntry::CombatEntry(HistoryTarget& target, QString text, int line, const std::function<bool(Tracker&)>& rule)
    : SessionEntry(target, std::move(text))
    , line_(line)
{
    Tracker& changed = tracker();
    before_ = changed.combat().at(line_);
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
    for (std::size_t i = 0; i < lines_.size(); ++i)
        changed.exchangeValues(lines_[i], std::span<int>(values_).subspan(starts_[i], starts_[i + 1] - starts_[i]),
            flags_[i].out, flags_[i].holding);
    tellCombat(told(lines_));
}

} // namespace orvanel
