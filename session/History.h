// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"
#include "core/Tracker.h"
#include "files/RosterFile.h"
#include "session/RosterEdits.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QAction;

namespace orvanel {

// An entry of the history: a change already made, which undo takes back
// and redo makes again. Its weight is how many roster lines it keeps,
// which the history's budget counts.
class HistoryEntry {
public:
    explicit HistoryEntry(QString text)
        : text_(std::move(text))
    { }
    virtual ~HistoryEntry() = default;
    HistoryEntry(const HistoryEntry&) = delete;
    HistoryEntry& operator=(const HistoryEntry&) = delete;

    const QString& text() const { return text_; }
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual std::size_t weight() const = 0;
    // Whether it changes the roster's lines; steps of the combat do not,
    // and leave the roster as saved.
    virtual bool changesRoster() const { return false; }
    // Whether it moves the turn or brings another roster, so that a step
    // on it is told with the phase it leaves.
    virtual bool stepsTurn() const { return false; }
    // The lines whose counter values a step on it puts back, to be told.
    virtual std::vector<int> countedLines() const { return {}; }

private:
    QString text_;
};

// The entries, the one they stand at (index: how many of them are done),
// and the clean index, where the roster was last saved (-1: out of reach);
// beside it the combat's mark, where the combat was last saved or opened as
// a combat file (-1: out of reach, or never). It keeps at most so many
// entries and so many roster lines in all; past either, the oldest go, and
// the clean index and the mark with them when they were theirs.
class History : public QObject {
    Q_OBJECT

public:
    History(int entryLimit, std::size_t lineBudget, QObject* parent = nullptr);
    ~History() override;

    int count() const { return static_cast<int>(entries_.size()); }
    int index() const { return index_; }
    int cleanIndex() const { return clean_; }
    bool isClean() const { return clean_ == index_; }
    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ < count(); }
    QString undoText() const { return canUndo() ? text(index_ - 1) : QString(); }
    QString redoText() const { return canRedo() ? text(index_) : QString(); }
    QString text(int index) const { return entries_.at(static_cast<std::size_t>(index))->text(); }
    const HistoryEntry& entry(int index) const { return *entries_.at(static_cast<std::size_t>(index)); }
    // The roster lines the entries keep, against the budget.
    std::size_t lines() const;

    // Where the saved state stands once an entry is kept: where it stood,
    // at the entry, or out of reach.
    enum class Clean { Kept, Here, Lost };
    // Keeps the entry of a change just made, after what is done: what was
    // undone is gone. No entry (a change that made nothing) leaves nothing
    // new, though what was undone is gone all the same.
    void push(std::unique_ptr<HistoryEntry> entry, Clean clean = Clean::Kept);
    // A step back or forth. A step that fails part way still counts as
    // made; its failure is raised once the history stands on it.
    void undo();
    void redo();
    void setClean();
    void resetClean();
    // The combat stands as saved in its file here; atCombatMark: whether it
    // still does.
    void setCombatMark() { combatMark_ = index_; }
    bool atCombatMark() const { return combatMark_ == index_; }
    // No entries, clean, and no combat mark.
    void clear();

    // Undo and Redo for a menu, enabled while there is such a step, their
    // texts saying what it takes back or makes again ("Undo Delete Bea").
    QAction* createUndoAction(QObject* parent);
    QAction* createRedoAction(QObject* parent);

signals:
    void indexChanged(int index);
    void cleanChanged(bool clean);
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    void undoTextChanged(const QString& text);
    void redoTextChanged(const QString& text);
    // An undo (undone) or a redo stepped over this entry.
    void stepped(bool undone, const HistoryEntry& entry);
    // A step through the actions failed so.
    void failed(const std::exception_ptr& failure);

private:
    struct Told {
        int index;
        bool clean;
        QString undoText;
        QString redoText;
    };
    Told told() const;
    // Says what changed since it was as before.
    void tell(const Told& before);
    void step(bool undone);
    // Undo (back) or Redo, as the two above make it.
    QAction* createStepAction(QObject* parent, bool back, const QString& named, const QString& bare);
    void keepWithinLimits();

    std::deque<std::unique_ptr<HistoryEntry>> entries_;
    int index_ = 0;
    int clean_ = 0;
    int combatMark_ = -1;
    int entryLimit_;
    std::size_t lineBudget_;
};

// What the session's entries work on: its tracker, the roster's name, and
// the session's signals, through which they tell what they did.
class HistoryTarget {
public:
    virtual Tracker& changedTracker() = 0;
    virtual const FileName& rosterName() const = 0;
    virtual void nameRoster(const FileName& name) = 0;
    virtual void tellCombat(int line) = 0;
    virtual void tellRanOut(int line, const QString& note) = 0;
    // After phase 12 these counters recovered on so many characters, and
    // these lines came back in; recovered: those lines, in roster order.
    virtual void tellRecovered(
        const QStringList& counters, int characters, const QList<int>& backIn, const QList<int>& recovered)
        = 0;

protected:
    HistoryTarget() = default;
    ~HistoryTarget() = default;
    HistoryTarget(const HistoryTarget&) = default;
    HistoryTarget& operator=(const HistoryTarget&) = default;
};

// An entry of the session's history.
class SessionEntry : public HistoryEntry {
public:
    SessionEntry(HistoryTarget& target, QString text)
        : HistoryEntry(std::move(text))
        , target_(target)
    { }

protected:
    Tracker& tracker() { return target_.changedTracker(); }
    void tellCombat(int line) { target_.tellCombat(line); }

    HistoryTarget& target_;
};

// An Add, Delete or Edit, as the roster edit told it.
class RosterEntry : public SessionEntry {
public:
    RosterEntry(HistoryTarget& target, QString text, RosterChange change);
    void undo() override;
    void redo() override;
    std::size_t weight() const override { return change_.removed.size() + change_.added.size(); }
    bool changesRoster() const override { return true; }

private:
    RosterChange change_;
};

// A Load keeps the roster that is not in the tracker, once: the one it
// replaced while done, the file's while undone; each step swaps the two,
// moving lines rather than copying them, and gives the roster its name.
class LoadEntry : public SessionEntry {
public:
    // Built before the Load, with the roster's combat and name then; the
    // Load puts the lines it replaced in replaced().
    LoadEntry(HistoryTarget& target, QString text);
    std::vector<std::string>* replaced() { return &other_; }
    // The name the Load gave the roster.
    void loaded(FileName name) { after_ = std::move(name); }
    void undo() override { swap(before_); }
    void redo() override { swap(after_); }
    std::size_t weight() const override { return other_.size(); }
    bool changesRoster() const override { return true; }
    bool stepsTurn() const override { return true; }

private:
    void swap(const FileName& name);

    std::vector<std::string> other_;
    Combat::State otherCombat_;
    FileName before_;
    FileName after_;
};

// A step of the turn (Next Phase, Reset): undo brings back the phase, the
// turn, every mark and the very orders shown before, redo those after,
// with no new draw of ties. It keeps what the step changes and no more:
// the orders not in the tracker, the turn, the state of each character the
// step may change (marks cleared, deeds taken, notes running out; for a
// Reset, any state it had), the values of counters recovering at a new
// turn, and the deeds of the phases left that the step writes or clears on
// every line. Each step exchanges them with the tracker's, moving rather
// than copying. The order shown before is the previous order after, so it
// is kept once, while no build after the step (a roster change, since
// undone) has let it go; then it is made again from its lines.
class TurnEntry : public SessionEntry {
public:
    // Built before the step, with the turn as it stands; the step puts
    // the order it drops in dropped() and what it did in keep().
    TurnEntry(HistoryTarget& target, QString text, bool reset = false);
    Order* dropped() { return &orders_.previousOrder; }
    void keep(PhaseStep told) { told_ = std::move(told); }
    // Says what the step changed, what ran out and what recovered at it.
    void tell();
    void undo() override
    {
        swap(true);
        tellCombat(-1);
    }
    void redo() override
    {
        swap(false);
        tell();
    }
    std::size_t weight() const override
    {
        return lines_.size() + valueLines_.size() / 4 + pasts_.size() / (4 * static_cast<std::size_t>(kPhases))
            + shownNames_.size();
    }
    bool stepsTurn() const override { return true; }

private:
    void swap(bool back);
    void swapPasts(Combat::State& combat);
    // The order shown before the step, as it comes back with its undo.
    Order shownOrder(const Tracker::TurnState& now) const;

    Tracker::TurnOrders orders_;
    int turn_ = 1;
    // The lines the step may change besides their deeds of the phases left,
    // ascending, and the state of each that is not in the tracker.
    std::vector<int> lines_;
    std::vector<Combatant> kept_;
    // The lines whose counters alone may change, recovering at a new turn
    // (and coming back in), and their values and whether they are out.
    std::vector<int> valueLines_;
    std::vector<int> values_;
    std::vector<bool> outs_;
    // The deeds of the phases left on every other line, those not in the
    // tracker: of the phase it leaves (pastPhase_, 1 to 12), or of all
    // twelve (0) where it goes into another turn, which clears them; none
    // for a Reset, which keeps each changed line whole.
    int pastPhase_ = 0;
    std::vector<Deed> pasts_;
    // Which build the order shown before the step was, and its names where
    // its lines do not give them (a kept session's order).
    std::uint64_t shownId_ = 0;
    Order shownNames_;
    PhaseStep told_;
};

// A rule applied to one character ("Hold Dov"): undo and redo put its
// state before and after in place.
class CombatEntry : public SessionEntry {
public:
    // Applies the rule, keeping the states around it.
    CombatEntry(HistoryTarget& target, QString text, int line, const std::function<bool(Tracker&)>& rule);
    bool applied() const { return applied_; }
    void undo() override { put(before_); }
    void redo() override { put(after_); }
    std::size_t weight() const override { return 1; }

private:
    void put(const Combatant& state);

    int line_;
    Combatant before_;
    Combatant after_;
    bool applied_;
};

// A rule applied to many characters at once ("Set Counters for All"):
// one entry. It keeps the state of each line it changed that is not in
// the tracker, the one before while done, the one after while undone;
// undo and redo exchange the two, moving rather than copying.
class ManyCombatEntry : public SessionEntry {
public:
    using Rule = std::function<bool(Tracker&, int line)>;
    // Applies the rule to each line, keeping the lines it changed.
    ManyCombatEntry(HistoryTarget& target, QString text, const std::vector<int>& lines, const Rule& rule);
    bool applied() const { return !lines_.empty(); }
    void undo() override { exchange(); }
    void redo() override { exchange(); }
    std::size_t weight() const override { return lines_.size(); }

private:
    void exchange();

    std::vector<int> lines_;
    std::vector<Combatant> other_;
};

// A damage on many characters at once ("Damage Cy, Dov"): one entry. A
// damage moves counter values and takes characters out or back in, and
// nothing else; it keeps just those, for each line it changed, in one
// run: the ones before while done, after while undone. Undo and redo
// exchange them with the combat's.
class DamageEntry : public SessionEntry {
public:
    // Deals the damage, line by line, adding what changed to changes.
    DamageEntry(HistoryTarget& target, QString text, const std::vector<int>& lines,
        const std::vector<CounterAmount>& amounts, std::vector<CounterChange>& changes);
    // The same with amounts of its own for each line: those of the i-th
    // line given (an area attack that hits each target otherwise).
    using AmountsOf = std::function<const std::vector<CounterAmount>&(std::size_t i)>;
    DamageEntry(HistoryTarget& target, QString text, const std::vector<int>& lines, const AmountsOf& amounts,
        std::vector<CounterChange>& changes);
    bool applied() const { return !lines_.empty(); }
    void undo() override { exchange(); }
    void redo() override { exchange(); }
    std::size_t weight() const override { return lines_.size(); }
    std::vector<int> countedLines() const override { return lines_; }

private:
    struct Flags {
        bool out;
        bool holding;
    };
    void exchange();

    std::vector<int> lines_;
    std::vector<int> values_; // each line's counter values, one run after another
    std::vector<std::size_t> starts_; // where each line's run starts, and the last ends
    std::vector<Flags> flags_;
};

} // namespace orvanel
