// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/Session.h"

#include "core/CombatAccount.h"
#include "core/Random.h"
#include "core/RosterLine.h"
#include "files/Text.h"
#include "session/History.h"
#include "session/RosterEdits.h"
#include "session/SessionStore.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace orvanel {

QString failureMessage(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const FileError& e) {
        return e.text();
    } catch (const NameError& e) {
        return e.text();
    } catch (const Failure& e) {
        return toQString(e.message());
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QObject::tr("Unexpected failure");
    }
}

namespace {

QString nameText(std::string_view name)
{
    return toQString(name);
}

} // namespace

void checkRestorable(const JournalRecord& record)
{
    // No Load gives such a line and no name lets one in; a Save of it
    // would end the line, or the file, part way.
    // One pass over each line for the two bytes, not a search for each.
    for (const std::string& line : record.lines)
        if (const auto at = std::find_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\x1A'; });
            at != line.end())
            throw NameError(nameRefusal(QChar(*at)));
}

Session::Session(std::unique_ptr<RandomSource> random, QObject* parent)
    : QObject(parent)
    , tracker_(std::make_unique<Tracker>(std::move(random)))
    , history_(new History(kUndoLimit, kHistoryBudget, this))
{
    tracker_->setRosterObserver(this);
    tracker_->setChangeListener([this] { emit turnChanged(); });
    connect(history_, &History::indexChanged, this, &Session::tellSaved);
    connect(history_, &History::cleanChanged, this, &Session::tellSaved);
    // An undo or redo through the history's own actions tells its failure.
    connect(history_, &History::failed, this,
        [this](const std::exception_ptr& failure) { emit failed(failureMessage(failure)); });
    // A step back or forth on the history says what it took back or made
    // again; a push or the history begun anew says nothing.
    connect(history_, &History::stepped, this, [this](bool undone, const HistoryEntry& entry) {
        const std::vector<int> counted = entry.countedLines();
        if (!counted.empty())
            emit countersPutBack(QList<int>(counted.begin(), counted.end()));
        emit historyStepped(undone, entry.text(), entry.stepsTurn());
    });
}

Session::~Session()
{
    tracker_->setRosterObserver(nullptr);
    tracker_->setChangeListener(nullptr);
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
        if (history_->entry(i).changesRoster())
            return false;
    return true;
}

QString Session::nameAt(int line) const
{
    return toQString(nameOf(tracker_->lineAt(line)));
}

void Session::setFileName(const FileName& name)
{
    if (fileName_ == name)
        return;
    fileName_ = name;
    emit fileNameChanged();
}

void Session::keep(std::unique_ptr<HistoryEntry> entry)
{
    history_->push(std::move(entry));
    tellSaved();
}

void Session::record(const std::function<void()>& change, const std::function<std::unique_ptr<HistoryEntry>()>& entry)
{
    std::exception_ptr failure;
    try {
        change();
    } catch (...) {
        failure = std::current_exception();
    }
    keep(entry());
    if (failure)
        std::rethrow_exception(failure);
}

void Session::changeRoster(const QString& text, const std::function<void(RosterChange*)>& edit)
{
    RosterChange change;
    record([&] { edit(&change); },
        [&]() -> std::unique_ptr<HistoryEntry> {
            if (change.removed == change.added)
                return nullptr;
            return std::make_unique<RosterEntry>(target(), text, std::move(change));
        });
}

LoadOutcome Session::start(const std::optional<FileName>& roster)
{
    tracker_->startTracker();
    // The same as a Load of the one argument, with nothing to undo.
    LoadOutcome outcome;
    try {
        outcome = loadCommand(*tracker_, roster);
    } catch (...) {
        outcome.failure = std::current_exception();
        return outcome;
    }
    followLoad(outcome.whole ? absoluteFileName(roster.value_or(FileName())) : FileName(), outcome.whole || !roster);
    return outcome;
}

void Session::restore(JournalRecord&& record, bool saved)
{
    checkRestorable(record);
    history_->clear();
    tracker_->restore(std::move(record.lines), record.readings, std::move(record.turn));
    // A journal of an older version may hold the name as it was typed.
    setFileName(absoluteFileName(record.file));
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
    checkRosterName(name);
    changeRoster(tr("Add %1").arg(nameText(name)),
        [&](RosterChange* change) { orvanel::addCharacter(*tracker_, name, speed, dexterity, change, combatant); });
}

void Session::deleteCharacter(int index)
{
    if (index < 0 || index >= tracker_->lineCount()) {
        // Nothing selected: the order is built anew all the same.
        orvanel::deleteCharacter(*tracker_, index);
        return;
    }
    changeRoster(tr("Delete %1").arg(nameAt(index)),
        [&](RosterChange* change) { orvanel::deleteCharacter(*tracker_, index, change); });
}

void Session::editCharacter(int index, std::string_view name, std::int32_t speed, std::int32_t dexterity)
{
    checkRosterName(name);
    changeRoster(tr("Edit %1").arg(nameText(name)),
        [&](RosterChange* change) { replaceCharacter(*tracker_, index, name, speed, dexterity, change); });
}

LoadOutcome Session::load(const std::optional<FileName>& chosen)
{
    if (!chosen) {
        // A cancelled dialog builds the order anew and changes nothing else.
        return loadCommand(*tracker_, std::nullopt);
    }
    // Read as given; named the same file whatever the working folder later.
    const FileName named = absoluteFileName(*chosen);
    auto entry
        = std::make_unique<LoadEntry>(target(), tr("Load %1").arg(displayName(chosen->substr(chosen->rfind('/') + 1))));
    LoadOutcome told;
    try {
        told = loadCommand(*tracker_, *chosen, entry->replaced());
    } catch (...) {
        // Nothing was loaded: the history keeps no entry, and the roster
        // its name and saved state.
        keep(nullptr);
        told.failure = std::current_exception();
        return told;
    }
    // Only a whole file names the roster: a part saved over the file
    // would drop the rest. Such a roster holds what no file holds.
    const FileName loaded = told.whole ? named : FileName();
    entry->loaded(loaded);
    setFileName(loaded);
    history_->push(std::move(entry), told.whole ? History::Clean::Here : History::Clean::Lost);
    tellSaved();
    return told;
}

std::optional<FileError> Session::save(const FileName& chosen)
{
    auto unsynced = saveCommand(*tracker_, chosen);
    // What Save wrote: the name with ".orv", the same file from any folder.
    setFileName(absoluteFileName(rosterFileName(chosen)));
    history_->setClean();
    tellSaved();
    return unsynced;
}

void Session::nextPhase()
{
    // The turn goes no further than a journal takes back.
    if (tracker_->combat().turn() >= kMaxTurn && tracker_->phase() == kPhases)
        return;
    stepTurn(tr("Next Phase"), [this](Order* dropped) { return tracker_->nextPhase(dropped); });
}

void Session::resetPhase()
{
    stepTurn(tr("Reset"), [this](Order* dropped) {
        tracker_->resetPhase(dropped);
        return PhaseStep();
    });
}

void Session::stepTurn(const QString& text, const std::function<PhaseStep(Order*)>& step)
{
    auto entry = std::make_unique<TurnEntry>(target(), text);
    record([&] { entry->keep(step(entry->dropped())); },
        [&] {
            entry->tell();
            return std::move(entry);
        });
}

bool Session::applyToLines(const QString& text, const std::vector<int>& lines, const ManyCombatEntry::Rule& rule)
{
    auto entry = std::make_unique<ManyCombatEntry>(target(), text, lines, rule);
    const bool applied = entry->applied();
    keep(applied ? std::move(entry) : nullptr);
    return applied;
}

bool Session::setCounters(int line, std::vector<Counter> counters)
{
    checkCounters(counters);
    if (line < 0 || line >= tracker_->lineCount())
        return false;
    lastCounters_ = counters;
    return applyToLines(tr("Counters %1").arg(nameAt(line)), {line},
        [counters = std::move(counters)](Tracker& t, int at) { return t.setCounters(at, counters); });
}

bool Session::setCountersForAll(const std::vector<Counter>& counters)
{
    checkCounters(counters);
    lastCounters_ = counters;
    std::vector<int> lines(static_cast<std::size_t>(tracker_->lineCount()));
    std::iota(lines.begin(), lines.end(), 0);
    return applyToLines(tr("Set Counters for All"), lines, [&counters](Tracker& t, int line) {
        std::vector<Counter> set = counters;
        for (Counter& counter : set)
            if (const Counter* had = t.combat().at(line).counterNamed(counter.name))
                counter.value = had->value;
        return t.setCounters(line, std::move(set));
    });
}

std::vector<CounterChange> Session::damage(const std::vector<int>& lines, const std::vector<CounterAmount>& amounts)
{
    // Each character hit once, however often it is named.
    std::vector<int> kept;
    std::vector<bool> named(static_cast<std::size_t>(tracker_->lineCount()), false);
    for (const int line : lines) {
        if (line < 0 || line >= tracker_->lineCount() || tracker_->combat().at(line).counters.empty()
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
        names << nameAt(kept[i]);
    QString who = names.join(QStringLiteral(", "));
    if (kept.size() > 3)
        who = tr("%1 and %2 more").arg(who).arg(kept.size() - 3);
    std::vector<CounterChange> changes;
    auto entry = std::make_unique<DamageEntry>(target(), tr("Damage %1").arg(who), kept, amounts, changes);
    keep(entry->applied() ? std::move(entry) : nullptr);
    return changes;
}

bool Session::applyRule(int line, const QString& verb, const std::function<bool(Tracker&)>& rule)
{
    // A line that does not read has no part in the combat.
    if (!CombatAccount(*tracker_).takesPart(line))
        return false;
    auto entry = std::make_unique<CombatEntry>(target(), verb.arg(nameAt(line)), line, rule);
    const bool applied = entry->applied();
    keep(applied ? std::move(entry) : nullptr);
    return applied;
}

bool Session::markActed(int line)
{
    return applyRule(line, tr("Acted %1"), [line](Tracker& t) { return t.markActed(line); });
}

bool Session::hold(int line)
{
    return applyRule(line, tr("Hold %1"), [line](Tracker& t) { return t.hold(line); });
}

bool Session::abortAction(int line)
{
    // Given again while one is pending, it takes that one back.
    if (isPending(line, Deed::Aborted))
        return applyRule(line, tr("Abort %1"), [line](Tracker& t) { return t.takeBack(line, Deed::Aborted); });
    return applyRule(line, tr("Abort %1"), [line](Tracker& t) { return t.abort(line); });
}

bool Session::stun(int line)
{
    if (isPending(line, Deed::Recovers))
        return applyRule(line, tr("Stunned %1"), [line](Tracker& t) { return t.takeBack(line, Deed::Recovers); });
    return applyRule(line, tr("Stunned %1"), [line](Tracker& t) { return t.stun(line); });
}

bool Session::isPending(int line, Deed deed) const
{
    return line >= 0 && line < tracker_->combat().count() && tracker_->combat().at(line).isPending(deed);
}

bool Session::removeNote(int line, int index)
{
    return applyRule(line, tr("Remove Note %1"), [line, index](Tracker& t) { return t.removeNote(line, index); });
}

bool Session::setHidden(int line, bool hidden)
{
    return applyRule(line, hidden ? tr("Hide from Players %1") : tr("Show to Players %1"),
        [line, hidden](Tracker& t) { return t.setHidden(line, hidden); });
}

bool Session::setOut(int line, bool out)
{
    return applyRule(
        line, out ? tr("Out %1") : tr("Back In %1"), [line, out](Tracker& t) { return t.setOut(line, out); });
}

bool Session::addNote(int line, const std::string& text, int phases)
{
    // A character's notes are as many, as long and as lasting as a journal
    // takes back.
    if (text.empty() || phases < 0 || phases > kMaxNotePhases || line < 0 || line >= tracker_->lineCount()
        || tracker_->combat().at(line).notes.size() >= kMaxNotes)
        return false;
    checkRosterName(text, NameUse::Note);
    return applyRule(line, tr("Note %1"), [line, text = text.substr(0, kMaxNoteBytes), phases](Tracker& t) {
        t.addNote(line, {text, phases});
        return true;
    });
}

int Session::addCopies(int line, int copies)
{
    if (line < 0 || line >= tracker_->lineCount() || copies < 1)
        return 0;
    const std::string original = tracker_->lineAt(line);
    const LineReading reading = tracker_->readingAt(line);
    const std::int32_t speed = speedOf(original, reading);
    const std::int32_t dexterity = dexterityOf(original, reading);
    // "Goblin" gives "Goblin 2" on; "Goblin 3" gives "Goblin 4" on; a name
    // the roster holds already is passed by.
    std::string base(nameOf(original));
    int number = 2;
    const auto space = base.rfind(' ');
    if (space != std::string::npos && space + 1 < base.size()
        && base.find_first_not_of("0123456789", space + 1) == std::string::npos && base.size() - space <= 6) {
        number = std::stoi(base.substr(space + 1)) + 1;
        base.resize(space);
    }
    std::vector<std::string> names;
    tracker_->roster().forEach([&](const std::string& text) { names.emplace_back(nameOf(text)); });
    // Each copy an Add of its own, so that Undo takes back one at a time.
    int added = 0;
    // Each copy carries the original's counters as they stand.
    Combatant copy;
    copy.counters = tracker_->combat().at(line).counters;
    copy.out = copy.downAtZero();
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
    return CombatAccount(*tracker_).next();
}

bool Session::togglePrevious()
{
    return tracker_->togglePrevious();
}

void Session::undo()
{
    history_->undo();
}

void Session::redo()
{
    history_->redo();
}

void Session::tellSaved()
{
    if (std::exchange(saved_, isSaved()) != saved_)
        emit savedChanged(saved_);
}

} // namespace orvanel
