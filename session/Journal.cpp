// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/Journal.h"

#include "core/RosterLine.h"
#include "session/JournalWriter.h"
#include "session/Session.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <unordered_set>

namespace orvanel {

namespace {

// The reason of a FileError, without the file's name the save puts first.
QString reasonOf(const FileError& error)
{
    const QString& text = error.text();
    const qsizetype colon = text.lastIndexOf(QStringLiteral(": "));
    return colon < 0 ? text : text.mid(colon + 2);
}

} // namespace

bool stillSaved(const JournalRecord& record)
{
    return record.saved && rosterFileHolds(record);
}

SessionJournal::SessionJournal(Session& session, JournalShelf& shelf, Threading threading, QObject* parent)
    : QObject(parent)
    , session_(session)
    , shelf_(shelf)
    , timer_(new QTimer(this))
{
    // A tenth of a second gathers a burst of changes into one transaction,
    // well within the half second a change may wait to be on the disk.
    timer_->setSingleShot(true);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &SessionJournal::record);
    try {
        writer_ = std::make_unique<JournalWriter>(
            shelf_.own(), threading == Threading::Own, [this](const std::optional<FileError>& failure) {
                // Told on the window's thread, whichever thread wrote.
                QMetaObject::invokeMethod(
                    this, [this, failure] { written(failure); }, Qt::AutoConnection);
            });
    } catch (const FileError& failure) {
        QTimer::singleShot(0, this, [this, failure] { written(failure); });
    }
    connect(&session_, &Session::turnChanged, this, &SessionJournal::turnMoved);
    connect(&session_, &Session::rosterReset, this, [this] {
        anew();
        schedule();
    });
    connect(&session_, &Session::fileNameChanged, this, &SessionJournal::schedule);
    connect(&session_, &Session::combatFileChanged, this, &SessionJournal::schedule);
    connect(&session_, &Session::savedChanged, this, &SessionJournal::schedule);
    connect(&session_, &Session::logChanged, this, [this] {
        logLow_ = std::min<std::uint64_t>(logLow_, session_.log().earlier() + session_.log().size());
        schedule();
    });
    connect(&session_, &Session::combatChanged, this, [this](int line) {
        if (line < 0)
            allCombat_ = true;
        else
            touched_.push_back(line);
        schedule();
    });
    connect(&session_, &Session::linesInserted, this, [this](int first, int last) {
        inserted(first, last);
        schedule();
    });
    connect(&session_, &Session::linesRemoved, this, [this](int first, int last) {
        removed(first, last);
        schedule();
    });
    connect(&session_, &Session::lineReplaced, this, [this](int line) {
        replaced(line);
        schedule();
    });
    anew();
    turnSeen_ = turnMark();
    // The session as it is at the start is the journal's first record.
    schedule();
}

SessionJournal::~SessionJournal()
{
    // Whatever waits is written: the program may end without Exit.
    if ((timer_->isActive() || viewPending_) && !ended_)
        record();
    if (writer_)
        writer_->flush();
}

void SessionJournal::anew()
{
    whole_ = true;
    rosterChanged_ = true;
    ++rosterGeneration_;
    // A whole record drops every row: the ids start again.
    nextId_ = 1;
    const int count = session_.tracker().lineCount();
    ids_.resize(static_cast<std::size_t>(count));
    places_.resize(static_cast<std::size_t>(count));
    // What was written of each character is taken again by the whole
    // record, which nothing before it reads.
    written_.clear();
    withDeeds_ = {};
    for (int i = 0; i < count; ++i) {
        ids_[static_cast<std::size_t>(i)] = nextId_++;
        places_[static_cast<std::size_t>(i)] = (i + 1) * kPlaceGap;
    }
}

void SessionJournal::inserted(int first, int last)
{
    if (whole_)
        return anew();
    const auto at = static_cast<std::size_t>(first);
    const auto count = static_cast<std::size_t>(last) - static_cast<std::size_t>(first) + 1;
    const std::int64_t low = at > 0 ? places_[at - 1] : 0;
    const std::int64_t high
        = at < places_.size() ? places_[at] : low + static_cast<std::int64_t>(count + 1) * kPlaceGap;
    std::vector<std::int64_t> places;
    if (high - low > static_cast<std::int64_t>(count)) {
        for (std::size_t k = 1; k <= count; ++k)
            places.push_back(low + (high - low) / static_cast<std::int64_t>(count + 1) * static_cast<std::int64_t>(k));
    }
    std::vector<std::int64_t> ids;
    for (std::size_t k = 0; k < count; ++k) {
        ids.push_back(nextId_++);
        added_.push_back(ids.back());
    }
    rosterChanged_ = true;
    ++rosterGeneration_;
    ids_.insert(ids_.begin() + static_cast<std::ptrdiff_t>(at), ids.begin(), ids.end());
    for (std::size_t k = 0; k < count; ++k)
        written_.insert(at, Combatant{});
    // The characters after them moved with their lines; the new ones may
    // come with a state (an undone Delete).
    for (int& line : touched_)
        line += line >= first ? static_cast<int>(count) : 0;
    for (int line = first; line <= last; ++line)
        touched_.push_back(line);
    if (places.empty()) {
        // No room left between them: every line numbered anew, once.
        places_.insert(places_.begin() + static_cast<std::ptrdiff_t>(at), count, 0);
        for (std::size_t i = 0; i < places_.size(); ++i)
            places_[i] = static_cast<std::int64_t>(i + 1) * kPlaceGap;
        renumbered_ = true;
    } else {
        places_.insert(places_.begin() + static_cast<std::ptrdiff_t>(at), places.begin(), places.end());
    }
}

void SessionJournal::removed(int first, int last)
{
    if (whole_)
        return anew();
    rosterChanged_ = true;
    ++rosterGeneration_;
    const auto from = ids_.begin() + first;
    const auto to = ids_.begin() + last + 1;
    for (auto it = from; it != to; ++it) {
        // One added since the last record was never written.
        if (const auto fresh = std::find(added_.begin(), added_.end(), *it); fresh != added_.end())
            added_.erase(fresh);
        else
            removed_.push_back(*it);
    }
    ids_.erase(from, to);
    places_.erase(places_.begin() + first, places_.begin() + last + 1);
    for (int line = last; line >= first; --line)
        countDeeds(written_.erase(static_cast<std::size_t>(line)).past, -1);
    // The characters after them moved with their lines; theirs went.
    std::erase_if(touched_, [&](int line) { return line >= first && line <= last; });
    for (int& line : touched_)
        line -= line > last ? last - first + 1 : 0;
}

void SessionJournal::replaced(int line)
{
    if (whole_)
        return anew();
    // A line's text never changes under its id: the edited line is a new
    // one in the same place, with the character's state moved to it.
    rosterChanged_ = true;
    ++rosterGeneration_;
    auto& id = ids_[static_cast<std::size_t>(line)];
    if (const auto fresh = std::find(added_.begin(), added_.end(), id); fresh != added_.end())
        added_.erase(fresh);
    else
        removed_.push_back(id);
    id = nextId_++;
    added_.push_back(id);
    countDeeds(written_[static_cast<std::size_t>(line)].past, -1);
    written_[static_cast<std::size_t>(line)] = Combatant{};
    touched_.push_back(line);
}

void SessionJournal::turnMoved()
{
    const TurnMark now = turnMark();
    const bool viewOnly = now == turnSeen_;
    const bool stepped = now.phase != turnSeen_.phase || now.turn != turnSeen_.turn;
    turnSeen_ = now;
    if (viewOnly) {
        // Only which order the list shows: a change of view, no change of
        // the combat. The flag goes with the next record, which nothing
        // hastens.
        viewPending_ = true;
        return;
    }
    // A new order over the same phase (a recompute after a roster change)
    // changes no character; the lines it moved are followed one by one.
    if (stepped)
        allCombat_ = true;
    schedule();
}

SessionJournal::TurnMark SessionJournal::turnMark() const
{
    const Tracker& t = session_.tracker();
    return {t.phase(), t.combat().turn(), t.phaseOrderId(), t.previousOrderId(), t.combat().count()};
}

void SessionJournal::schedule()
{
    if (!ended_ && writer_ && !timer_->isActive())
        timer_->start();
}

StoreChange::Head SessionJournal::head(bool clean) const
{
    const Tracker& t = session_.tracker();
    return {QDateTime::currentSecsSinceEpoch(), clean, session_.isSaved(), session_.fileName(), t.phase(),
        t.combat().turn(), t.showingPrevious(), current_.row, previous_.row, session_.combatFile()};
}

void SessionJournal::record()
{
    timer_->stop();
    if (!writer_)
        return;
    const Tracker& t = session_.tracker();
    if (writer_->broken())
        logWhole_ = true;
    if (writer_->broken() || ids_.size() != static_cast<std::size_t>(t.lineCount()))
        anew();
    StoreChange change;
    change.whole = whole_;
    if (whole_) {
        recordWhole(change);
    } else {
        recordLines(change);
        recordCombat(change);
    }
    recordOrders(change);
    if (left_.row != current_.row || rosterChanged_)
        left_ = current_;
    rosterChanged_ = false;
    recordLog(change);
    change.head = head(false);
    whole_ = false;
    allCombat_ = false;
    renumbered_ = false;
    viewPending_ = false;
    added_.clear();
    removed_.clear();
    touched_.clear();
    writer_->put(std::move(change));
}

void SessionJournal::recordWhole(StoreChange& change)
{
    const Tracker& t = session_.tracker();
    const auto count = static_cast<std::size_t>(t.lineCount());
    kept_.clear();
    current_ = {};
    previous_ = {};
    std::size_t i = 0;
    t.roster().forEach([&](const std::string& line) {
        change.packLine(ids_[i], places_[i], line);
        ++i;
    });
    // Those with no state, all of them after a Load, are not copied.
    written_ = BlockList<Combatant>(count);
    withDeeds_ = {};
    const Combatant none;
    for (std::size_t line = 0; line < count; ++line) {
        const Combatant& c = t.combat().at(static_cast<int>(line));
        if (c == none)
            continue;
        written_[line] = c;
        countDeeds(c.past, 1);
        if (hasMarks(c))
            change.combatants.emplace_back(ids_[line], c);
    }
    phaseStored_ = {};
    std::array<bool, kPhases> all{};
    all.fill(true);
    left_ = {};
    recordPhases(change, all);
}

void SessionJournal::recordLines(StoreChange& change)
{
    const Tracker& t = session_.tracker();
    const auto count = static_cast<std::size_t>(t.lineCount());
    // New lines, found by their ids; a few are looked for one by one.
    if (!added_.empty()) {
        const std::unordered_set<std::int64_t> fresh(added_.begin(), added_.end());
        for (std::size_t i = 0; i < count; ++i)
            if (fresh.count(ids_[i]) != 0)
                change.added.push_back({ids_[i], places_[i], t.lineAt(static_cast<int>(i))});
    }
    if (renumbered_) {
        const std::unordered_set<std::int64_t> fresh(added_.begin(), added_.end());
        for (std::size_t i = 0; i < count; ++i)
            if (fresh.count(ids_[i]) == 0)
                change.moved.emplace_back(ids_[i], places_[i]);
    }
    change.removed = removed_;
    kept_.insert(kept_.end(), removed_.begin(), removed_.end());
}

void SessionJournal::recordCombat(StoreChange& change)
{
    const Tracker& t = session_.tracker();
    const auto count = static_cast<std::size_t>(t.lineCount());
    // A character's marks and notes are its row; its deeds, the records of
    // the phases they were in.
    std::array<bool, kPhases> phases{};
    const auto compare = [&](std::size_t line) {
        const Combatant& now = t.combat().at(static_cast<int>(line));
        Combatant& was = written_[line];
        if (now == was)
            return;
        for (std::size_t p = 0; p < now.past.size(); ++p)
            phases[p] = phases[p] || now.past[p] != was.past[p];
        countDeeds(was.past, -1);
        countDeeds(now.past, 1);
        // Its row, where anything besides its deeds changed.
        was.past = now.past;
        const bool row = now != was;
        was = now;
        if (row)
            change.combatants.emplace_back(ids_[line], now);
    };
    if (allCombat_) {
        for (std::size_t line = 0; line < count; ++line)
            compare(line);
    } else {
        std::sort(touched_.begin(), touched_.end());
        touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
        for (const int line : touched_)
            if (line >= 0 && static_cast<std::size_t>(line) < count)
                compare(static_cast<std::size_t>(line));
    }
    recordPhases(change, phases);
}

void SessionJournal::recordLog(StoreChange& change)
{
    const CombatLog& log = session_.log();
    const std::uint64_t begin = log.earlier();
    const std::uint64_t end = begin + log.size();
    // The entries the journal holds that are still the log's.
    const std::uint64_t keptBegin = std::max(logBegin_, begin);
    const std::uint64_t keptEnd = std::min({logEnd_, logLow_, end});
    StoreChange::LogRows& rows = change.log;
    const auto add = [&](std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t serial = from; serial < to; ++serial)
            rows.added.emplace_back(
                static_cast<std::int64_t>(serial), log.at(static_cast<std::size_t>(serial - begin)));
    };
    // A whole write makes every table anew, the log's too.
    if (logWhole_ || change.whole || keptBegin >= keptEnd) {
        rows.whole = true;
        add(begin, end);
    } else {
        if (keptBegin > logBegin_)
            rows.dropBefore = static_cast<std::int64_t>(keptBegin);
        if (keptEnd < logEnd_)
            rows.dropFrom = static_cast<std::int64_t>(keptEnd);
        add(begin, keptBegin);
        add(keptEnd, end);
    }
    logBegin_ = begin;
    logEnd_ = end;
    logLow_ = UINT64_MAX;
    logWhole_ = false;
}

void SessionJournal::recordOrders(StoreChange& change)
{
    const Tracker& t = session_.tracker();
    // A mark changes neither order: nothing to look at on a full roster.
    if (!rosterChanged_ && !change.whole && current_.row != 0 && current_.order == t.phaseOrderId()
        && previous_.row != 0 && previous_.order == t.previousOrderId() && kept_.empty())
        return;
    const auto known = [&](std::uint64_t order) -> StoredOrder* {
        for (StoredOrder* stored : {&current_, &previous_})
            if (stored->row != 0 && stored->order == order)
                return stored;
        return nullptr;
    };
    StoredOrder* const wasCurrent = known(t.phaseOrderId());
    StoredOrder* const wasPrevious = change.whole ? nullptr : known(t.previousOrderId());
    StoredOrder nextCurrent;
    if (wasCurrent && wasCurrent->lines && wasCurrent->roster == rosterGeneration_) {
        // The same build over the same lines: as it was written.
        nextCurrent = *wasCurrent;
    } else {
        nextCurrent = currentOrder(change, wasCurrent);
    }
    // An order the journal does not hold by lines is kept by its names.
    StoredOrder nextPrevious;
    if (wasPrevious) {
        nextPrevious = std::move(*wasPrevious);
    } else {
        nextPrevious = {t.previousOrderId(), nextRow_++, nullptr, nullptr, rosterGeneration_};
        change.orders.push_back({nextPrevious.row, std::nullopt, packNames(t.previousOrder())});
    }
    current_ = std::move(nextCurrent);
    previous_ = std::move(nextPrevious);
    forgetGone(change);
}

SessionJournal::StoredOrder SessionJournal::currentOrder(StoreChange& change, const StoredOrder* stored)
{
    const Tracker& t = session_.tracker();
    // The current order by its lines' ids; its names only where the lines
    // do not give them (a line that could not be read). A build from the
    // roster as it is names its lines: nothing to compare.
    const std::vector<int>& indices = t.phaseOrderLines();
    auto lines = std::make_shared<std::vector<std::int64_t>>();
    lines->reserve(indices.size());
    bool byLines = indices.size() == t.phaseOrder().size();
    const bool named = t.phaseLinesNamed();
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const int line = indices[i];
        if (line < 0 || static_cast<std::size_t>(line) >= ids_.size()) {
            byLines = false;
            break;
        }
        lines->push_back(ids_[static_cast<std::size_t>(line)]);
        byLines = byLines && (named || nameOf(t.lineAt(line), t.readingAt(line)) == t.phaseOrder()[i]);
    }
    auto kept = std::make_shared<const std::vector<int>>(indices);
    if (stored && byLines && stored->lines && *stored->lines == *lines)
        return {stored->order, stored->row, stored->lines, std::move(kept), rosterGeneration_};
    StoredOrder fresh{t.phaseOrderId(), nextRow_++, lines, std::move(kept), rosterGeneration_};
    change.orders.push_back({fresh.row, *lines, byLines ? std::nullopt : std::optional(packNames(t.phaseOrder()))});
    return fresh;
}

void SessionJournal::forgetGone(StoreChange& change)
{
    // Lines gone are kept only while the order before names them by id.
    if (kept_.empty())
        return;
    std::vector<std::int64_t> gone = kept_;
    std::sort(gone.begin(), gone.end());
    std::vector<bool> named(gone.size(), false);
    if (previous_.lines)
        for (const std::int64_t id : *previous_.lines)
            if (const auto at = std::lower_bound(gone.begin(), gone.end(), id); at != gone.end() && *at == id)
                named[static_cast<std::size_t>(at - gone.begin())] = true;
    kept_.clear();
    for (std::size_t i = 0; i < gone.size(); ++i)
        (named[i] ? kept_ : change.forgotten).push_back(gone[i]);
}

void SessionJournal::recordPhases(StoreChange& change, const std::array<bool, kPhases>& changed)
{
    const Combat& combat = session_.tracker().combat();
    const auto count = static_cast<std::size_t>(combat.count());
    for (std::size_t p = 0; p < changed.size(); ++p) {
        if (!changed[p])
            continue;
        const int phase = static_cast<int>(p) + 1;
        const auto with = static_cast<std::size_t>(withDeeds_[p]);
        if (with == 0) {
            if (phaseStored_[p])
                change.phasesGone.push_back(phase);
            phaseStored_[p] = false;
            continue;
        }
        phaseStored_[p] = true;
        StoreChange::PhaseRow row{phase, std::nullopt, {}, {}};
        // The phase just left: those who did something in it are those of
        // its order, which the journal holds already.
        const bool byOrder = !rosterChanged_ && left_.row != 0 && left_.lines && left_.indices
            && left_.indices->size() == with
            && std::all_of(left_.indices->begin(), left_.indices->end(), [&](int line) {
                   return line >= 0 && static_cast<std::size_t>(line) < count && combat.at(line).past[p] != Deed::None;
               });
        if (byOrder) {
            row.order = left_.row;
            for (const int line : *left_.indices)
                row.deeds.push_back(combat.at(line).past[p]);
        } else {
            for (std::size_t line = 0; line < count; ++line)
                if (const Deed deed = combat.at(static_cast<int>(line)).past[p]; deed != Deed::None) {
                    row.lines.push_back(ids_[line]);
                    row.deeds.push_back(deed);
                }
        }
        change.phases.push_back(std::move(row));
    }
}

void SessionJournal::countDeeds(const std::array<Deed, kPhases>& past, int by)
{
    for (std::size_t p = 0; p < past.size(); ++p)
        withDeeds_[p] += past[p] != Deed::None ? by : 0;
}

void SessionJournal::flush()
{
    record();
    if (writer_)
        writer_->flush();
}

void SessionJournal::end()
{
    if (ended_)
        return;
    const bool resumable = session_.resumesAfterExit();
    if (resumable && writer_) {
        record();
        // The last record says the program ended by Exit.
        StoreChange last;
        recordOrders(last);
        last.head = head(true);
        writer_->put(std::move(last));
    }
    ended_ = true;
    timer_->stop();
    if (!writer_)
        return;
    writer_->flush();
    writer_.reset();
    if (!resumable)
        shelf_.removeOwn();
}

void SessionJournal::written(const std::optional<FileError>& failure)
{
    if (!failure) {
        failing_ = false;
        return;
    }
    // Said once, until a journal is written again.
    if (failing_)
        return;
    failing_ = true;
    emit failed(tr("The session journal cannot be written (%1). Orvanel goes on, but if it is stopped before the "
                   "next Save, the changes since are lost")
                    .arg(reasonOf(*failure)));
}

} // namespace orvanel
