// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/Session.h"

#include "core/CombatAccount.h"
#include "core/Random.h"
#include "core/RosterLine.h"
#include "files/Text.h"
#include "session/Commands.h"
#include "session/SessionStore.h"

#include <QScopeGuard>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <functional>
#include <numeric>
#include <span>

namespace orvanel {

QString FailureMessage(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const FileError& e) {
        return e.Text();
    } catch (const NameError& e) {
        return e.Text();
    } catch (const Failure& e) {
        return ToQString(e.Message());
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QObject::tr("Unexpected failure");
    }
}

// An entry of the history. Its weight is how many roster lines it keeps,
// which the history's budget counts.
class HistoryEntry : public QUndoCommand {
public:
    HistoryEntry(Session& session, const QString& text)
        : QUndoCommand(text)
        , session_(session)
    { }
    virtual std::size_t Weight() const = 0;
    // Whether it changes the roster's lines; steps of the combat do not,
    // and leave the roster as saved.
    virtual bool ChangesRoster() const { return false; }
    // Whether it moves the turn or brings another roster, so that a step
    // on it is told with the phase it leaves.
    virtual bool StepsTurn() const { return false; }
    // The same entry for a history begun anew without the oldest ones,
    // taking this one's record; its change is already made, so the first
    // redo, which the push runs, has nothing to do.
    virtual HistoryEntry* Renewed() = 0;

protected:
    // Runs a step of the history; what it raised goes to the session, which
    // tells it once the history is done.
    void Step(const std::function<void()>& step)
    {
        try {
            step();
        } catch (...) {
            session_.keepFailure(std::current_exception());
        }
    }

    Session& session_;
};

namespace {

// One change of the roster in the history. Its first redo runs the roster
// command, which tells what it changed; later ones make that change again,
// and undo takes it back, each with its recompute. A command that changed
// nothing is obsolete, so the history drops it at once.
class RosterCommand : public HistoryEntry {
public:
    using Perform = std::function<void(RosterChange*)>;

    RosterCommand(Session& session, const QString& text, Perform perform)
        : HistoryEntry(session, text)
        , perform_(std::move(perform))
    { }

    void redo() override
    {
        if (std::exchange(renewed_, false))
            return;
        Step([this] {
            if (perform_) {
                const Perform perform = std::exchange(perform_, nullptr);
                const auto changed = [this] { return change_.removed != change_.added; };
                try {
                    perform(&change_);
                } catch (...) {
                    setObsolete(!changed());
                    throw;
                }
                setObsolete(!changed());
                return;
            }
            RedoChange(session_.mutableTracker(), change_);
        });
    }

    void undo() override
    {
        Step([this] { UndoChange(session_.mutableTracker(), change_); });
    }

    std::size_t Weight() const override { return change_.removed.size() + change_.added.size(); }
    bool ChangesRoster() const override { return true; }

    HistoryEntry* Renewed() override
    {
        auto* entry = new RosterCommand(session_, text(), nullptr);
        entry->change_ = std::move(change_);
        entry->renewed_ = true;
        return entry;
    }

private:
    Perform perform_;
    RosterChange change_;
    bool renewed_ = false;
};

QString NameText(std::string_view name)
{
    return ToQString(name);
}

// A Load keeps the roster that is not in the tracker, once: the one it
// replaced while done, the file's while undone; each step swaps the two,
// moving lines rather than copying them. It also gives the roster the
// file's name, and its undo the old one.
class LoadRosterCommand : public HistoryEntry {
public:
    // file is read as given; the roster is named by named, the same file
    // whatever the working folder later.
    LoadRosterCommand(Session& session, FileName file, FileName named, LoadOutcome& told)
        : HistoryEntry(session, QObject::tr("Load %1").arg(DisplayName(file.substr(file.rfind('/') + 1))))
        , file_(std::move(file))
        , named_(std::move(named))
        , told_(&told)
        , before_(session.fileName())
    { }

    void redo() override
    {
        if (std::exchange(renewed_, false))
            return;
        Step([this] {
            if (told_) {
                LoadOutcome& told = *std::exchange(told_, nullptr);
                // A Load starts a new combat; its undo brings this one back.
                otherCombat_ = session_.tracker().Combat().Current();
                try {
                    told = LoadCommand(session_.mutableTracker(), file_, &other_);
                } catch (...) {
                    // Nothing was loaded: the history keeps no entry.
                    setObsolete(true);
                    throw;
                }
                // Only a whole file names the roster: a part saved over the
                // file would drop the rest.
                loaded_ = told.whole ? named_ : FileName();
                session_.setFileName(loaded_);
                told.RaiseFailure();
                return;
            }
            Swap(loaded_);
        });
    }

    void undo() override
    {
        Step([this] { Swap(before_); });
    }

    std::size_t Weight() const override { return other_.size(); }
    bool ChangesRoster() const override { return true; }
    bool StepsTurn() const override { return true; }

    HistoryEntry* Renewed() override
    {
        LoadOutcome none;
        auto* entry = new LoadRosterCommand(session_, file_, named_, none);
        entry->told_ = nullptr;
        entry->other_ = std::move(other_);
        entry->otherCombat_ = std::move(otherCombat_);
        entry->before_ = before_;
        entry->loaded_ = loaded_;
        entry->renewed_ = true;
        return entry;
    }

private:
    // The other roster in, with its combat and its name; the recompute
    // last, so that one failing on a line that does not read still leaves
    // the roster and its name together, and the windows told.
    void Swap(const FileName& name)
    {
        Tracker& tracker = session_.mutableTracker();
        Combat::State combat = tracker.SwapCombat({});
        other_ = tracker.SwapLines(std::move(other_));
        tracker.SwapCombat(std::move(otherCombat_));
        otherCombat_ = std::move(combat);
        session_.setFileName(name);
        const auto told = qScopeGuard([this] { session_.tellCombat(-1); });
        tracker.Recompute();
    }

    FileName file_;
    FileName named_;
    LoadOutcome* told_; // the first redo's outcome goes here
    std::vector<std::string> other_;
    Combat::State otherCombat_;
    FileName before_;
    FileName loaded_;
    bool renewed_ = false;
};

// A step of the turn (Next Phase, Reset) in the history: undo brings back
// the phase, the turn, every mark and the very orders shown before, redo
// those after, with no new draw of ties. It keeps the state that is not in
// the tracker, and each step swaps the two, moving rather than copying;
// the step itself only copies the combat it changes. The order shown
// before is the previous order after, so it is kept once.
class TurnStep : public HistoryEntry {
public:
    using Step = std::function<PhaseStep(Order* dropped)>;

    TurnStep(Session& session, const QString& text, Step step)
        : HistoryEntry(session, text)
        , step_(std::move(step))
    { }

    void redo() override
    {
        if (std::exchange(renewed_, false))
            return;
        Tracker& tracker = session_.mutableTracker();
        if (step_) {
            // A step changes no counter but their values: the state before
            // keeps those alone, and takes the rest from the state after
            // when it is first put back.
            const Combat::State& before = tracker.Combat().Current();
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
                without.pending = c.pending;
                without.past = c.past;
                without.notes = c.notes;
                other_.combat.combatants.push_back(std::move(without));
            }
            countersLeftOut_ = true;
            other_.phase = tracker.Phase();
            other_.showingPrevious = tracker.ShowingPrevious();
            other_.phaseLines = tracker.PhaseOrderLines();
            const Step step = std::exchange(step_, nullptr);
            HistoryEntry::Step([&] { told_ = step(&other_.previousOrder); });
            done_ = true;
            session_.tellCombat(-1);
            tellRanOut();
            return;
        }
        swap();
        // Done again, the step says again what ran out and recovered at it.
        if (done_)
            tellRanOut();
    }

    void undo() override { swap(); }

    std::size_t Weight() const override { return other_.combat.combatants.size(); }
    bool StepsTurn() const override { return true; }

    HistoryEntry* Renewed() override
    {
        auto* entry = new TurnStep(session_, text(), nullptr);
        entry->other_ = std::move(other_);
        entry->valuesBefore_ = std::move(valuesBefore_);
        entry->countersLeftOut_ = countersLeftOut_;
        entry->told_ = std::move(told_);
        entry->done_ = done_;
        entry->renewed_ = true;
        return entry;
    }

private:
    void swap()
    {
        Tracker& tracker = session_.mutableTracker();
        Tracker::TurnState now = tracker.TakeTurn();
        // Going back, the order shown before is the one shown as previous now.
        if (done_)
            other_.phaseOrder = now.previousOrder;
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
        tracker.PutTurn(std::move(other_));
        other_ = std::move(now);
        done_ = !done_;
        session_.tellCombat(-1);
    }

    void tellRanOut()
    {
        for (const RanOut& note : told_.ranOut)
            emit session_.noteRanOut(note.line, ToQString(note.note));
        session_.tellRecovered(told_.recovered);
    }

    Step step_;
    Tracker::TurnState other_;
    // The counter values before the step, line by line, while the state
    // before lacks its counters.
    std::vector<int> valuesBefore_;
    bool countersLeftOut_ = false;
    PhaseStep told_;
    bool done_ = false; // whether the tracker holds the state after the step
    bool renewed_ = false;
};

// A rule applied to one character ("Hold Dov"): undo and redo put its
// state before and after in place. One that does not apply leaves no entry.
class CombatCommand : public HistoryEntry {
public:
    CombatCommand(Session& session, const QString& text, int line, std::function<bool(Tracker&)> rule)
        : HistoryEntry(session, text)
        , line_(line)
        , rule_(std::move(rule))
    { }

    void redo() override
    {
        if (std::exchange(renewed_, false))
            return;
        Tracker& tracker = session_.mutableTracker();
        if (rule_) {
            before_ = tracker.Combat().At(line_);
            const bool applied = std::exchange(rule_, nullptr)(tracker);
            after_ = tracker.Combat().At(line_);
            setObsolete(!applied);
        } else {
            tracker.PutCombatant(line_, after_);
        }
        session_.tellCombat(line_);
    }

    void undo() override
    {
        session_.mutableTracker().PutCombatant(line_, before_);
        session_.tellCombat(line_);
    }

    std::size_t Weight() const override { return 1; }

    HistoryEntry* Renewed() override
    {
        // Its change is made, and later steps may have changed the state
        // since: the push's redo does nothing.
        auto* entry = new CombatCommand(session_, text(), line_, nullptr);
        entry->before_ = std::move(before_);
        entry->after_ = std::move(after_);
        entry->renewed_ = true;
        return entry;
    }

private:
    int line_;
    std::function<bool(Tracker&)> rule_;
    Combatant before_;
    Combatant after_;
    bool renewed_ = false;
};

// A rule applied to many characters at once ("Damage Cy, Dov"): one entry.
// It keeps the state of each line it changed that is not in the tracker,
// the one before while done, the one after while undone; undo and redo
// exchange the two, moving rather than copying.
class ManyCombatCommand : public HistoryEntry {
public:
    using Rule = std::function<bool(Tracker&, int line)>;

    ManyCombatCommand(Session& session, const QString& text, std::vector<int> lines, Rule rule)
        : HistoryEntry(session, text)
        , lines_(std::move(lines))
        , rule_(std::move(rule))
    { }

    void redo() override
    {
        if (!rule_) {
            exchange();
            return;
        }
        Tracker& tracker = session_.mutableTracker();
        const Rule rule = std::exchange(rule_, nullptr);
        std::vector<int> changed;
        for (const int line : lines_) {
            Combatant before = tracker.Combat().At(line);
            if (!rule(tracker, line))
                continue;
            changed.push_back(line);
            other_.push_back(std::move(before));
        }
        lines_ = std::move(changed);
        setObsolete(lines_.empty());
        tell();
    }

    void undo() override { exchange(); }

    std::size_t Weight() const override { return lines_.size(); }

    HistoryEntry* Renewed() override
    {
        auto* entry = new ManyCombatCommand(session_, text(), std::move(lines_), nullptr);
        entry->other_ = std::move(other_);
        entry->renewed_ = true;
        return entry;
    }

private:
    void exchange()
    {
        // Renewed, its change is made already.
        if (std::exchange(renewed_, false))
            return;
        Tracker& tracker = session_.mutableTracker();
        for (std::size_t i = 0; i < lines_.size(); ++i)
            other_[i] = tracker.ExchangeCombatant(lines_[i], std::move(other_[i]));
        tell();
    }

    void tell()
    {
        if (!lines_.empty())
            session_.tellCombat(lines_.size() == 1 ? lines_.front() : -1);
    }

    std::vector<int> lines_;
    Rule rule_;
    std::vector<Combatant> other_;
    bool renewed_ = false;
};

// A damage on many characters at once ("Damage Cy, Dov"): one entry. A
// damage moves counter values and takes characters out or back in, and
// nothing else; it keeps just those, for each line it changed, in one run:
// the ones before while done, after while undone. Undo and redo exchange
// them with the combat's.
class DamageCommand : public HistoryEntry {
public:
    DamageCommand(Session& session, const QString& text, std::vector<int> lines, std::vector<CounterAmount> amounts,
        std::vector<CounterChange>* changes)
        : HistoryEntry(session, text)
        , lines_(std::move(lines))
        , amounts_(std::move(amounts))
        , changes_(changes)
    { }

    void redo() override
    {
        if (!changes_) {
            exchange();
            return;
        }
        Tracker& tracker = session_.mutableTracker();
        std::vector<int> changed;
        starts_.push_back(0);
        for (const int line : lines_) {
            const Combatant& c = tracker.Combat().At(line);
            for (const Counter& counter : c.counters)
                values_.push_back(counter.value);
            flags_.push_back({c.out, c.holding});
            CounterChange change = tracker.Damage(line, amounts_);
            if (change.line < 0) {
                values_.resize(starts_.back());
                flags_.pop_back();
                continue;
            }
            changed.push_back(line);
            starts_.push_back(values_.size());
            changes_->push_back(std::move(change));
        }
        changes_ = nullptr;
        lines_ = std::move(changed);
        amounts_.clear();
        setObsolete(lines_.empty());
        tell();
    }

    void undo() override { exchange(); }

    std::size_t Weight() const override { return lines_.size(); }

    HistoryEntry* Renewed() override
    {
        auto* entry = new DamageCommand(session_, text(), std::move(lines_), {}, nullptr);
        entry->values_ = std::move(values_);
        entry->starts_ = std::move(starts_);
        entry->flags_ = std::move(flags_);
        entry->renewed_ = true;
        return entry;
    }

private:
    struct Flags {
        bool out;
        bool holding;
    };

    void exchange()
    {
        // Renewed, its change is made already.
        if (std::exchange(renewed_, false))
            return;
        Tracker& tracker = session_.mutableTracker();
        for (std::size_t i = 0; i < lines_.size(); ++i)
            tracker.ExchangeValues(lines_[i], std::span<int>(values_).subspan(starts_[i], starts_[i + 1] - starts_[i]),
                flags_[i].out, flags_[i].holding);
        tell();
    }

    void tell()
    {
        if (!lines_.empty())
            session_.tellCombat(lines_.size() == 1 ? lines_.front() : -1);
    }

    std::vector<int> lines_;
    std::vector<CounterAmount> amounts_;
    std::vector<CounterChange>* changes_; // the first redo's changes go here
    std::vector<int> values_; // each line's counter values, one run after another
    std::vector<std::size_t> starts_; // where each line's run starts, and the last ends
    std::vector<Flags> flags_;
    bool renewed_ = false;
};

} // namespace

void CheckRestorable(const JournalRecord& record)
{
    // No Load gives such a line and no name lets one in; a Save of it
    // would end the line, or the file, part way.
    for (const std::string& line : record.lines)
        if (const auto at = line.find_first_of("\r\x1A"); at != std::string::npos)
            throw NameError(NameRefusal(QChar(line[at])));
}

Session::Session(std::unique_ptr<RandomSource> random, QObject* parent)
    : QObject(parent)
    , tracker_(std::make_unique<Tracker>(std::move(random)))
    , history_(new QUndoStack(this))
{
    history_->setUndoLimit(kUndoLimit);
    tracker_->SetRosterObserver(this);
    tracker_->SetChangeListener([this] { emit turnChanged(); });
    connect(history_, &QUndoStack::indexChanged, this, [this] {
        if (!running_)
            tellSaved();
    });
    connect(history_, &QUndoStack::cleanChanged, this, [this] {
        // Not while the history is begun anew: only its end state counts.
        if (!running_)
            tellSaved();
    });
    // An undo or redo through the history's own actions tells its failure.
    connect(history_, &QUndoStack::indexChanged, this, [this] {
        if (!running_ && failure_)
            emit failed(FailureMessage(std::exchange(failure_, nullptr)));
    });
    // A step back or forth on the history says what it took back or made
    // again; a push or the history begun anew says nothing.
    connect(history_, &QUndoStack::indexChanged, this, [this](int index) {
        const int last = std::exchange(stepIndex_, index);
        if (pushing_ || (index != last - 1 && index != last + 1))
            return;
        const bool undone = index == last - 1;
        const auto* entry = static_cast<const HistoryEntry*>(history_->command(undone ? index : last));
        if (entry)
            emit historyStepped(undone, entry->text(), entry->StepsTurn());
    });
}

Session::~Session()
{
    tracker_->SetRosterObserver(nullptr);
    tracker_->SetChangeListener(nullptr);
}

bool Session::isSaved() const
{
    // Saved while no roster change lies between the saved state and now:
    // steps of the combat change nothing a file holds.
    const int clean = history_->cleanIndex();
    if (clean < 0)
        return false;
    const int from = std::min(clean, history_->index());
    const int to = std::max(clean, history_->index());
    for (int i = from; i < to; ++i)
        if (static_cast<const HistoryEntry*>(history_->command(i))->ChangesRoster())
            return false;
    return true;
}

void Session::keepFailure(std::exception_ptr failure)
{
    if (!failure_)
        failure_ = std::move(failure);
}

void Session::raiseFailure()
{
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void Session::setFileName(const FileName& name)
{
    if (fileName_ == name)
        return;
    fileName_ = name;
    emit fileNameChanged();
}

void Session::run(HistoryEntry* command)
{
    running_ = true;
    pushing_ = true;
    history_->push(command);
    keepWithinBudget();
    pushing_ = false;
    stepIndex_ = history_->index();
    running_ = false;
    tellSaved();
    raiseFailure();
}

std::size_t Session::historyLines() const
{
    std::size_t total = 0;
    for (int i = 0; i < history_->count(); ++i)
        total += static_cast<const HistoryEntry*>(history_->command(i))->Weight();
    return total;
}

void Session::keepWithinBudget()
{
    std::size_t total = historyLines();
    if (total <= kHistoryBudget)
        return;
    // The oldest go first; the newest always stays. A push leaves nothing
    // to redo, so every entry kept is done.
    const int count = history_->count();
    int drop = 0;
    while (total > kHistoryBudget && drop < count - 1)
        total -= static_cast<const HistoryEntry*>(history_->command(drop++))->Weight();
    const int clean = history_->cleanIndex();
    std::vector<HistoryEntry*> kept;
    for (int i = drop; i < count; ++i)
        kept.push_back(static_cast<HistoryEntry*>(const_cast<QUndoCommand*>(history_->command(i)))->Renewed());
    history_->clear();
    for (std::size_t k = 0; k < kept.size(); ++k) {
        if (clean - drop == static_cast<int>(k))
            history_->setClean();
        history_->push(kept[k]);
    }
    if (clean - drop == static_cast<int>(kept.size()))
        history_->setClean();
    else if (clean < drop)
        history_->resetClean(); // the saved roster is no longer in reach
}

LoadOutcome Session::start(const std::optional<FileName>& roster)
{
    tracker_->StartTracker();
    // The same as a Load of the one argument, with nothing to undo.
    LoadOutcome outcome;
    try {
        outcome = LoadCommand(*tracker_, roster);
    } catch (...) {
        outcome.failure = std::current_exception();
        return outcome;
    }
    followLoad(outcome.whole ? AbsoluteFileName(roster.value_or(FileName())) : FileName(), outcome.whole || !roster);
    return outcome;
}

void Session::restore(JournalRecord&& record, bool saved)
{
    CheckRestorable(record);
    pushing_ = true;
    history_->clear();
    pushing_ = false;
    stepIndex_ = history_->index();
    tracker_->AssignLines(std::move(record.lines));
    tracker_->PutTurn(std::move(record.turn));
    // A journal of an older version may hold the name as it was typed.
    setFileName(AbsoluteFileName(record.file));
    if (saved)
        history_->setClean();
    else
        history_->resetClean();
    tellSaved();
    emit combatChanged(-1);
}

void Session::followLoad(const FileName& name, bool whole)
{
    if (whole) {
        setFileName(name);
        history_->setClean();
    } else {
        // A new roster that holds what no file holds: unsaved.
        setFileName(FileName());
        history_->resetClean();
    }
    tellSaved();
}

void Session::addCharacter(std::string_view name, std::int32_t speed, std::int32_t dexterity)
{
    addCharacterAs(name, speed, dexterity, {});
}

void Session::addCharacterAs(
    std::string_view name, std::int32_t speed, std::int32_t dexterity, const Combatant& combatant)
{
    CheckRosterName(name);
    const std::string kept(name);
    run(new RosterCommand(
        *this, tr("Add %1").arg(NameText(name)), [this, kept, speed, dexterity, combatant](RosterChange* change) {
            AddCharacter(*tracker_, kept, speed, dexterity, change, combatant);
        }));
}

void Session::deleteCharacter(int index)
{
    if (index < 0 || index >= tracker_->LineCount()) {
        // Nothing selected: the order is built anew all the same.
        DeleteCharacter(*tracker_, index);
        return;
    }
    run(new RosterCommand(*this, tr("Delete %1").arg(NameText(NameOf(tracker_->LineAt(index)))),
        [this, index](RosterChange* change) { DeleteCharacter(*tracker_, index, change); }));
}

void Session::editCharacter(int index, std::string_view name, std::int32_t speed, std::int32_t dexterity)
{
    CheckRosterName(name);
    const std::string kept(name);
    run(new RosterCommand(
        *this, tr("Edit %1").arg(NameText(name)), [this, index, kept, speed, dexterity](RosterChange* change) {
            ReplaceCharacter(*tracker_, index, kept, speed, dexterity, change);
        }));
}

LoadOutcome Session::load(const std::optional<FileName>& chosen)
{
    if (!chosen) {
        // A cancelled dialog builds the order anew and changes nothing else.
        return LoadCommand(*tracker_, std::nullopt);
    }
    LoadOutcome told;
    const FileName named = AbsoluteFileName(*chosen);
    running_ = true;
    pushing_ = true;
    history_->push(new LoadRosterCommand(*this, *chosen, named, told));
    keepWithinBudget();
    pushing_ = false;
    stepIndex_ = history_->index();
    running_ = false;
    tellSaved();
    // The roster's name and saved state follow the file; a file that could
    // not be opened left both as they were.
    if (told.replaced)
        followLoad(told.whole ? named : FileName(), told.whole);
    told.failure = std::exchange(failure_, nullptr);
    return told;
}

std::optional<FileError> Session::save(const FileName& chosen)
{
    auto unsynced = SaveCommand(*tracker_, chosen);
    // What Save wrote: the name with ".orv", the same file from any folder.
    setFileName(AbsoluteFileName(RosterFileName(chosen)));
    history_->setClean();
    return unsynced;
}

void Session::nextPhase()
{
    // The turn goes no further than a journal takes back.
    if (tracker_->Combat().Turn() >= kMaxTurn && tracker_->Phase() == kPhases)
        return;
    run(new TurnStep(*this, tr("Next Phase"), [this](Order* dropped) { return tracker_->NextPhase(dropped); }));
}

void Session::resetPhase()
{
    run(new TurnStep(*this, tr("Reset"), [this](Order* dropped) {
        tracker_->ResetPhase(dropped);
        return PhaseStep();
    }));
}

void Session::tellCombat(int line)
{
    emit combatChanged(line);
}

void Session::tellRecovered(const std::vector<CounterChange>& recovered)
{
    if (recovered.empty())
        return;
    QStringList counters;
    QList<int> backIn;
    for (const CounterChange& change : recovered) {
        for (const std::string& name : change.changed)
            if (!counters.contains(ToQString(name)))
                counters << ToQString(name);
        if (change.cameBack)
            backIn << change.line;
    }
    emit countersRecovered(counters, static_cast<int>(recovered.size()), backIn);
}

bool Session::applyToLines(const QString& text, std::vector<int> lines, std::function<bool(Tracker&, int)> rule)
{
    const int before = history_->count();
    const int index = history_->index();
    run(new ManyCombatCommand(*this, text, std::move(lines), std::move(rule)));
    return history_->index() != index || history_->count() != before;
}

bool Session::setCounters(int line, std::vector<Counter> counters)
{
    CheckCounters(counters);
    if (line < 0 || line >= tracker_->LineCount())
        return false;
    lastCounters_ = counters;
    return applyToLines(tr("Counters %1").arg(NameText(NameOf(tracker_->LineAt(line)))), {line},
        [counters = std::move(counters)](Tracker& t, int at) { return t.SetCounters(at, counters); });
}

bool Session::setCountersForAll(const std::vector<Counter>& counters)
{
    CheckCounters(counters);
    lastCounters_ = counters;
    std::vector<int> lines(static_cast<std::size_t>(tracker_->LineCount()));
    std::iota(lines.begin(), lines.end(), 0);
    return applyToLines(tr("Set Counters for All"), std::move(lines), [&counters](Tracker& t, int line) {
        std::vector<Counter> set = counters;
        for (Counter& counter : set)
            if (const Counter* had = t.Combat().At(line).CounterNamed(counter.name))
                counter.value = had->value;
        return t.SetCounters(line, std::move(set));
    });
}

std::vector<CounterChange> Session::damage(const std::vector<int>& lines, const std::vector<CounterAmount>& amounts)
{
    // Each character hit once, however often it is named.
    std::vector<int> kept;
    std::vector<bool> named(static_cast<std::size_t>(tracker_->LineCount()), false);
    for (const int line : lines) {
        if (line < 0 || line >= tracker_->LineCount() || tracker_->Combat().At(line).counters.empty()
            || named[static_cast<std::size_t>(line)])
            continue;
        named[static_cast<std::size_t>(line)] = true;
        kept.push_back(line);
    }
    if (kept.empty())
        return {};
    // "Damage Cy, Dov", and past three names how many more.
    QStringList names;
    for (std::size_t i = 0; i < kept.size() && i < 3; ++i)
        names << NameText(NameOf(tracker_->LineAt(kept[i])));
    QString who = names.join(QStringLiteral(", "));
    if (kept.size() > 3)
        who = tr("%1 and %2 more").arg(who).arg(kept.size() - 3);
    std::vector<CounterChange> changes;
    run(new DamageCommand(*this, tr("Damage %1").arg(who), std::move(kept), amounts, &changes));
    return changes;
}

bool Session::applyRule(int line, const QString& verb, std::function<bool(Tracker&)> rule)
{
    // A line that does not read has no part in the combat.
    if (!CombatAccount(*tracker_).TakesPart(line))
        return false;
    const int before = history_->count();
    const int index = history_->index();
    run(new CombatCommand(*this, verb.arg(NameText(NameOf(tracker_->LineAt(line)))), line, std::move(rule)));
    return history_->index() != index || history_->count() != before;
}

bool Session::markActed(int line)
{
    return applyRule(line, tr("Acted %1"), [line](Tracker& t) { return t.MarkActed(line); });
}

bool Session::hold(int line)
{
    return applyRule(line, tr("Hold %1"), [line](Tracker& t) { return t.Hold(line); });
}

bool Session::abortAction(int line)
{
    // Given again while one is pending, it takes that one back.
    if (isPending(line, Deed::Aborted))
        return applyRule(line, tr("Abort %1"), [line](Tracker& t) { return t.TakeBack(line, Deed::Aborted); });
    return applyRule(line, tr("Abort %1"), [line](Tracker& t) { return t.Abort(line); });
}

bool Session::stun(int line)
{
    if (isPending(line, Deed::Recovers))
        return applyRule(line, tr("Stunned %1"), [line](Tracker& t) { return t.TakeBack(line, Deed::Recovers); });
    return applyRule(line, tr("Stunned %1"), [line](Tracker& t) { return t.Stun(line); });
}

bool Session::isPending(int line, Deed deed) const
{
    return line >= 0 && line < tracker_->Combat().Count() && tracker_->Combat().At(line).Pending(deed);
}

bool Session::removeNote(int line, int index)
{
    return applyRule(line, tr("Remove Note %1"), [line, index](Tracker& t) { return t.RemoveNote(line, index); });
}

bool Session::setHidden(int line, bool hidden)
{
    return applyRule(line, hidden ? tr("Hide from Players %1") : tr("Show to Players %1"),
        [line, hidden](Tracker& t) { return t.SetHidden(line, hidden); });
}

bool Session::setOut(int line, bool out)
{
    return applyRule(
        line, out ? tr("Out %1") : tr("Back In %1"), [line, out](Tracker& t) { return t.SetOut(line, out); });
}

bool Session::addNote(int line, const std::string& text, int phases)
{
    // A character's notes are as many, as long and as lasting as a journal
    // takes back.
    if (text.empty() || phases < 0 || phases > kMaxNotePhases || line < 0 || line >= tracker_->LineCount()
        || tracker_->Combat().At(line).notes.size() >= kMaxNotes)
        return false;
    CheckRosterName(text, NameUse::Note);
    return applyRule(line, tr("Note %1"), [line, text = text.substr(0, kMaxNoteBytes), phases](Tracker& t) {
        t.AddNote(line, {text, phases});
        return true;
    });
}

int Session::addCopies(int line, int copies)
{
    if (line < 0 || line >= tracker_->LineCount() || copies < 1)
        return 0;
    const std::string original = tracker_->LineAt(line);
    const LineReading reading = tracker_->ReadingAt(line);
    const std::int32_t speed = SpeedOf(original, reading);
    const std::int32_t dexterity = DexterityOf(original, reading);
    // "Goblin" gives "Goblin 2" on; "Goblin 3" gives "Goblin 4" on; a name
    // the roster holds already is passed by.
    std::string base(NameOf(original));
    int number = 2;
    const auto space = base.rfind(' ');
    if (space != std::string::npos && space + 1 < base.size()
        && base.find_first_not_of("0123456789", space + 1) == std::string::npos && base.size() - space <= 6) {
        number = std::stoi(base.substr(space + 1)) + 1;
        base.resize(space);
    }
    std::vector<std::string> names;
    tracker_->Roster().ForEach([&](const std::string& text) { names.emplace_back(NameOf(text)); });
    // Each copy an Add of its own, so that Undo takes back one at a time.
    int added = 0;
    // Each copy carries the original's counters as they stand.
    Combatant copy;
    copy.counters = tracker_->Combat().At(line).counters;
    copy.out = copy.DownAtZero();
    for (; added < copies; ++number) {
        const std::string name = base + ' ' + std::to_string(number);
        if (std::find(names.begin(), names.end(), name) != names.end())
            continue;
        addCharacterAs(name, speed, dexterity, copy);
        ++added;
    }
    return added;
}

int Session::firstDue() const
{
    return CombatAccount(*tracker_).Next();
}

bool Session::togglePrevious()
{
    return tracker_->TogglePrevious();
}

void Session::undo()
{
    running_ = true;
    history_->undo();
    running_ = false;
    tellSaved();
    raiseFailure();
}

void Session::redo()
{
    running_ = true;
    history_->redo();
    running_ = false;
    tellSaved();
    raiseFailure();
}

void Session::tellSaved()
{
    if (std::exchange(saved_, isSaved()) != saved_)
        emit savedChanged(saved_);
}

} // namespace orvanel
