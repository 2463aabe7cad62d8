// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/Session.h"

#include "core/Carried.h"
#include "core/CombatAccount.h"
#include "core/CombatRules.h"
#include "core/Random.h"
#include "core/RosterLine.h"
#include "core/RosterText.h"
#include "files/Text.h"
#include "session/FailureText.h"
#include "session/History.h"
#include "session/ManyAdd.h"
#include "session/RosterEdits.h"
#include "session/SessionStore.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <functional>
#include <unordered_set>

namespace orvanel {

CommandRefused::CommandRefused(const QString& text)
    : Failure(text.toStdString())
    , text_(text)
{ }

QString failureMessage(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const CommandRefused& e) {
        return e.text();
    } catch (const FileError& e) {
        return e.text();
    } catch (const NameError& e) {
        return e.text();
    } catch (const Failure& e) {
        return failureText(e);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QCoreApplication::translate("Failure", "Unexpected failure");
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
    // would end the line, or the file, part way. Each byte is looked up in
    // a table made once from the rule, a full roster's bytes in a few
    // hundred microseconds.
    static const std::array<bool, 256> allowed = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[static_cast<std::size_t>(c)] = lineByte(static_cast<char>(c));
        return table;
    }();
    for (const std::string& line : record.lines)
        if (const auto at
            = std::find_if_not(line.begin(), line.end(), [](char c) { return allowed[static_cast<unsigned char>(c)]; });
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

bool Session::hasUnsavedCombat() const
{
    return tracker_->combat().inProgress() && !history_->atCombatMark();
}

bool Session::resumesAfterExit() const
{
    return tracker_->combat().inProgress() && isSaved() && !fileName().empty();
}

void Session::keepCombatFile(const FileName& file)
{
    history_->setCombatMark();
    setCombatFile(absoluteFileName(file));
}

void Session::setCombatFile(const FileName& file)
{
    if (combatFile_ == file)
        return;
    combatFile_ = file;
    emit combatFileChanged();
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

bool Session::keepApplied(std::unique_ptr<HistoryEntry> entry, bool applied, const Told& told)
{
    if (!applied)
        entry.reset();
    std::vector<LogEntry> entries;
    if (entry && told)
        entries = told();
    keep(std::move(entry), std::move(entries));
    return applied;
}

void Session::record(
    const std::function<void()>& change, const std::function<std::unique_ptr<HistoryEntry>()>& entry, const Told& told)
{
    std::exception_ptr failure;
    try {
        change();
    } catch (...) {
        failure = std::current_exception();
    }
    std::unique_ptr<HistoryEntry> made = entry();
    const bool applied = made != nullptr;
    keepApplied(std::move(made), applied, told);
    if (failure)
        std::rethrow_exception(failure);
}

void Session::changeRoster(const QString& text, const std::function<void(RosterChange*)>& edit,
    const std::function<std::vector<LogEntry>(const RosterChange&)>& told)
{
    RosterChange change;
    int index = 0;
    std::size_t added = 0;
    record([&] { edit(&change); },
        [&]() -> std::unique_ptr<HistoryEntry> {
            if (change.removed == change.added)
                return nullptr;
            index = change.index;
            added = change.added.size();
            return std::make_unique<RosterEntry>(target(), text, std::move(change));
        },
        [&]() -> std::vector<LogEntry> {
            if (!told)
                return {};
            RosterChange where;
            where.index = index;
            where.added.resize(added);
            return told(where);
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
    checkLog(record.log, record.logEarlier);
    history_->clear();
    tracker_->restore(std::move(record.lines), record.readings, std::move(record.turn));
    // The story so far, resumed with the rest.
    log_.restore(std::move(record.log), record.logEarlier);
    emit logChanged();
    // A journal of an older version may hold the name as it was typed.
    setFileName(absoluteFileName(record.file));
    setCombatFile(record.combat.empty() ? FileName() : absoluteFileName(record.combat));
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
    addCharacterAs(name, speed, dexterity, {}, {});
}

void Session::addCharacterAs(std::string_view name, std::int32_t speed, std::int32_t dexterity,
    const Combatant& combatant, std::string_view held)
{
    checkRosterName(name, NameUse::Name, held);
    changeRoster(
        tr("Add %1").arg(nameText(name)),
        [&](RosterChange* change) { orvanel::addCharacter(*tracker_, name, speed, dexterity, change, combatant); },
        [this](const RosterChange& change) { return addEntries(*tracker_, change.index); });
}

void Session::deleteCharacter(int index)
{
    if (index < 0 || index >= tracker_->lineCount()) {
        // Nothing selected: the order is built anew all the same.
        orvanel::deleteCharacter(*tracker_, index);
        return;
    }
    // Told from the character as it was.
    std::vector<LogEntry> told = deleteEntries(*tracker_, index);
    changeRoster(
        tr("Delete %1").arg(nameAt(index)),
        [&](RosterChange* change) { orvanel::deleteCharacter(*tracker_, index, change); },
        [&told](const RosterChange&) { return std::move(told); });
}

void Session::editCharacter(int index, std::string_view name, std::int32_t speed, std::int32_t dexterity)
{
    // The name may keep what the line's own name holds, as a file gave it.
    const std::string before
        = index >= 0 && index < tracker_->lineCount() ? std::string(nameOf(tracker_->lineAt(index))) : std::string();
    checkRosterName(name, NameUse::Name, before);
    changeRoster(
        tr("Edit %1").arg(nameText(name)),
        [&](RosterChange* change) { replaceCharacter(*tracker_, index, name, speed, dexterity, change); },
        [&](const RosterChange&) { return editEntries(*tracker_, before, index); });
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
    // The combat it replaced goes with its file.
    setCombatFile(FileName());
    const FileName shown = chosen->substr(chosen->rfind('/') + 1);
    keepLogged(
        std::move(entry), loadEntries(*tracker_, shown), told.whole ? History::Clean::Here : History::Clean::Lost);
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
    if (tracker_->atLastPhase())
        throw CommandRefused(
            tr("Turn %1 is the last of a combat: Next Phase goes no further; Reset begins a new combat").arg(kMaxTurn));
    stepTurn(
        tr("Next Phase"), [this](Order* dropped) { return tracker_->nextPhase(dropped); }, false);
}

void Session::resetPhase()
{
    stepTurn(
        tr("Reset"),
        [this](Order* dropped) {
            tracker_->resetPhase(dropped);
            return PhaseStep();
        },
        true);
}

void Session::stepTurn(const QString& text, const std::function<PhaseStep(Order*)>& step, bool reset)
{
    auto entry = std::make_unique<TurnEntry>(target(), text, reset);
    PhaseStep told;
    record(
        [&] {
            told = step(entry->dropped());
            entry->keep(told);
        },
        [&] {
            entry->tell();
            return std::move(entry);
        },
        [&] { return reset ? resetEntries(*tracker_) : stepEntries(*tracker_, told); });
}

bool Session::applyToLines(
    const QString& text, const std::vector<int>& lines, const ManyCombatEntry::Rule& rule, const Told& told)
{
    auto entry = std::make_unique<ManyCombatEntry>(target(), text, lines, rule);
    const bool applied = entry->applied();
    return keepApplied(std::move(entry), applied, told);
}

bool Session::applyRule(int line, const QString& verb, LogRule told, const std::function<bool(Tracker&)>& rule)
{
    // A line that does not read has no part in the combat.
    if (!CombatAccount(*tracker_).takesPart(line))
        return false;
    const Combatant before = tracker_->combat().at(line);
    auto entry = std::make_unique<CombatEntry>(target(), verb.arg(nameAt(line)), line, rule);
    const bool applied = entry->applied();
    return keepApplied(std::move(entry), applied, [&] { return ruleEntries(*tracker_, told, line, before); });
}

bool Session::markActed(int line)
{
    return applyRule(line, tr("Acted %1"), LogRule::Acted, [line](Tracker& t) { return t.markActed(line); });
}

bool Session::hold(int line)
{
    return applyRule(line, tr("Hold %1"), LogRule::Holds, [line](Tracker& t) { return t.hold(line); });
}

bool Session::abortAction(int line)
{
    // Given again while one is pending, it takes that one back.
    const LogRule told = isPending(line, Deed::Aborted) ? LogRule::AbortTakenBack : LogRule::Aborts;
    return applyRule(line, tr("Abort %1"), told, [line](Tracker& t) { return givePending(t, line, Deed::Aborted); });
}

bool Session::stun(int line)
{
    const LogRule told = isPending(line, Deed::Recovers) ? LogRule::StunTakenBack : LogRule::Stunned;
    return applyRule(line, tr("Stunned %1"), told, [line](Tracker& t) { return givePending(t, line, Deed::Recovers); });
}

bool Session::isPending(int line, Deed deed) const
{
    return line >= 0 && line < tracker_->combat().count() && tracker_->combat().at(line).isPending(deed);
}

bool Session::removeNote(int line, int index)
{
    return applyRule(line, tr("Remove Note %1"), LogRule::NoteRemoved,
        [line, index](Tracker& t) { return t.removeNote(line, index); });
}

bool Session::setHidden(int line, bool hidden)
{
    return applyRule(line, hidden ? tr("Hide from Players %1") : tr("Show to Players %1"),
        hidden ? LogRule::Hidden : LogRule::Shown, [line, hidden](Tracker& t) { return t.setHidden(line, hidden); });
}

bool Session::setCountersShown(int line, CountersShown shown)
{
    return applyRule(line, tr("Counters for Players %1"), LogRule::CountersShown,
        [line, shown](Tracker& t) { return t.setCountersShown(line, shown); });
}

bool Session::setNotesShown(int line, bool shown)
{
    return applyRule(line, tr("Notes for Players %1"), LogRule::NotesShown,
        [line, shown](Tracker& t) { return t.setNotesShown(line, shown); });
}

bool Session::setOut(int line, bool out)
{
    return applyRule(line, out ? tr("Out %1") : tr("Back In %1"), out ? LogRule::Out : LogRule::BackIn,
        [line, out](Tracker& t) { return t.setOut(line, out); });
}

bool Session::addNote(int line, const std::string& text, int phases)
{
    // A character's notes are as many, as long and as lasting as a journal
    // takes back.
    if (line < 0 || line >= tracker_->lineCount() || !takesNote(tracker_->combat().at(line), text, phases))
        return false;
    checkRosterName(text, NameUse::Note);
    return applyRule(
        line, tr("Note %1"), LogRule::NoteAdded, [line, text = text.substr(0, kMaxNoteBytes), phases](Tracker& t) {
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
    std::unordered_set<std::string> taken;
    tracker_->roster().forEach([&](const std::string& text) { taken.emplace(nameOf(text)); });
    const std::vector<std::string> names
        = copyNames(nameOf(original), copies, [&taken](const std::string& name) { return taken.count(name) > 0; });
    const std::string base = copyNumbering(nameOf(original)).base;
    // Each copy carries the original's counters as they stand.
    Combatant copy;
    copy.counters = tracker_->combat().at(line).counters;
    copy.out = copy.downAtZero();
    // Each copy an Add of its own, so that Undo takes back one at a time.
    int added = 0;
    for (const std::string& name : names) {
        addCharacterAs(name, speed, dexterity, copy, base);
        ++added;
    }
    return added;
}

std::vector<std::string> Session::addCharacters(const std::vector<Carried>& characters)
{
    std::unordered_set<std::string> taken;
    taken.reserve(static_cast<std::size_t>(tracker_->lineCount()) + characters.size());
    tracker_->roster().forEach([&](const std::string& text) { taken.emplace(nameOf(text)); });
    ManyAdded added;
    added.lines.reserve(characters.size());
    added.states.reserve(characters.size());
    std::vector<std::string> names;
    names.reserve(characters.size());
    for (const Carried& character : characters) {
        // Only a byte outside printable ASCII can be one a name may not hold.
        if (std::any_of(character.name.begin(), character.name.end(),
                [](char c) { return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F; }))
            checkRosterName(character.name);
        checkCounters(character.counters);
        std::string name = freeName(character.name, [&](const std::string& n) { return taken.count(n) > 0; });
        taken.insert(name);
        added.lines.push_back(makeRosterLine(character.speed, character.dexterity, name));
        Combatant state;
        state.counters = character.counters;
        state.notes = character.notes;
        state.out = state.downAtZero();
        added.states.push_back(std::move(state));
        names.push_back(std::move(name));
    }
    if (added.lines.empty())
        return names;
    // One named as an Add of its own is, the rest counted.
    QString text = tr("Add %n characters", nullptr, static_cast<int>(names.size()));
    if (names.size() == 1)
        text = tr("Add %1").arg(nameText(names.front()));
    std::vector<Joining> joining;
    joining.reserve(characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i)
        joining.push_back({names[i], characters[i].speed, characters[i].dexterity});
    record([&] { insertCharacters(*tracker_, added); },
        [&]() -> std::unique_ptr<HistoryEntry> {
            if (added.places.empty())
                return nullptr;
            return std::make_unique<ManyAddEntry>(target(), text, std::move(added));
        },
        [&] { return manyAddedEntries(*tracker_, joining); });
    return names;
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
