// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/TurnChartModel.h"

#include "core/Combat.h"
#include "core/RosterLine.h"
#include "core/SpeedChart.h"
#include "core/Tracker.h"
#include "files/Text.h"
#include "session/Session.h"
#include "ui/Deeds.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>
#include <algorithm>

namespace orvanel {

namespace {
// Presents the turn as a table, built in stages: readings_ holds the parsed roster, sorted_ the
// same readings by Dexterity, rows_ that order adjusted for ties, holds and characters out. The
// session's signals patch readings_ and empty sorted_; refresh() then has rebuild() derive the
// rest. A roster change opens a model reset that refresh() closes, and in between data(), lineAt()
// and rowOf() answer as if nothing were shown, since rows_ still carries the old line numbers.
// While following is off the signals leave readings_ alone, and setFollowing(true) reads
// everything again.
const QString kMark = QStringLiteral("\u25CF"); // a filled circle
} // namespace

namespace {

// Speed comes from the first field and Dexterity from the first field after the first space.
// Whether each could be read is kept beside its number, so test speedReads or dexterityReads
// before using the number.
TurnChartModel::Reading Read(int line, std::string_view text)
{
    TurnChartModel::Reading r{line, 0, 0, false, false};
    // The readings the order is built with.
    std::int32_t speed = 0;
    r.speedReads = TryToInteger(DigitsOf(FirstField(text)), speed);
    r.speed = speed;
    r.dexterityReads = TryToInteger(FirstField(AfterFirstSpace(text)), r.dexterity);
    return r;
}

} // namespace

TurnChartModel::TurnChartModel(const Session& session, QObject* parent)
    : QAbstractTableModel(parent)
    , session_(session)
{
    // Each line's readings follow the roster line by line; a change of the
    // roster opens a reset that the order built after it closes. A phase
    // step only moves those of a tie, which needs no reset.
    const auto begin = [this] {
        // The exchange lets several changes share one reset: the first opens it and later ones
        // find resetting_ already set, so that beginResetModel() and endResetModel() stay paired.
        if (following_ && !std::exchange(resetting_, true))
            beginResetModel();
    };
    connect(&session, &Session::linesAboutToBeInserted, this, begin);
    connect(&session, &Session::linesAboutToBeRemoved, this, begin);
    connect(&session, &Session::rosterAboutToBeReset, this, begin);
    connect(&session, &Session::linesInserted, this, [this](int first, int last) {
        if (!following_)
            return;
        std::vector<Reading> added;
        for (int line = first; line <= last; ++line)
            added.push_back(Read(line, session_.tracker().LineAt(line)));
        readings_.insert(readings_.begin() + first, added.begin(), added.end());
        renumber(first);
    });
    connect(&session, &Session::linesRemoved, this, [this](int first, int last) {
        if (!following_)
            return;
        readings_.erase(readings_.begin() + first, readings_.begin() + last + 1);
        renumber(first);
    });
    connect(&session, &Session::rosterReset, this, [this] {
        if (following_)
            readAll();
    });
    connect(&session, &Session::lineReplaced, this, [this, begin](int line) {
        // No signal is heard here before a replacement, so the reset is opened now, ahead of the
        // change to the reading.
        begin();
        if (following_)
            readings_[static_cast<std::size_t>(line)] = Read(line, session_.tracker().LineAt(line));
        // A replacement leaves the number of readings as it was, so emptying sorted_ is what makes
        // rebuild() see that it is stale.
        sorted_.clear();
    });
    connect(&session, &Session::turnChanged, this, [this] {
        if (following_)
            refresh();
    });
    connect(&session, &Session::combatChanged, this, [this] {
        // During a roster change this must not refresh: it would close the reset early. The
        // turnChanged handler closes it.
        if (following_ && !resetting_)
            refresh();
    });
}

void TurnChartModel::setFollowing(bool following)
{
    following_ = following;
    if (following) {
        // A reset may still be open from when following was turned off; it is then taken over, not
        // opened a second time.
        if (!std::exchange(resetting_, true))
            beginResetModel();
        readAll();
        refresh();
    }
}

void TurnChartModel::readAll()
{
    readings_.clear();
    int line = 0;
    session_.tracker().Roster().ForEach([&](const std::string& text) { readings_.push_back(Read(line++, text)); });
    sorted_.clear();
}

// sorted_ goes too, since its copies of the readings hold the old line numbers.
void TurnChartModel::renumber(int from)
{
    for (std::size_t i = static_cast<std::size_t>(from); i < readings_.size(); ++i)
        readings_[i].line = static_cast<int>(i);
    sorted_.clear();
}

QColor TurnChartModel::PhaseHighlight()
{
    // The current phase as a highlighter marks it: pale amber under dark
    // text, deep amber under light text, either well above 4.5:1.
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Base).lightness() >= 128 ? QColor(0xFF, 0xE8, 0x9C) : QColor(0x6B, 0x55, 0x00);
}

int TurnChartModel::lineAt(int row) const
{
    // A view without a current row asks for row -1 and gets -1 back, so callers need no check of
    // their own before asking.
    return row >= 0 && row < static_cast<int>(rows_.size()) && !resetting_ ? rows_[static_cast<std::size_t>(row)].line
                                                                           : -1;
}

int TurnChartModel::rowOf(int line) const
{
    const auto found = std::find_if(rows_.begin(), rows_.end(), [line](const Reading& r) { return r.line == line; });
    return found == rows_.end() || resetting_ ? -1 : static_cast<int>(found - rows_.begin());
}

int TurnChartModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TurnChartModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kNotesColumn + 1;
}

// The phase columns start at 3 and phases count from 1: phase 7 is column 3 + 7 - 1 = 9.
int TurnChartModel::phaseColumn() const
{
    return kFirstPhaseColumn + phase_ - 1;
}

// With phase 5 current, phase 3 is read from past[2], phase 5 from Now(), and phase 8 shows Out
// for a character who is out. Where these give None, the speed chart's answer stands in. A line
// the combat has no combatant for shows nothing.
Deed TurnChartModel::deedIn(const Reading& row, int phase) const
{
    const Combat& combat = session_.tracker().Combat();
    if (row.line >= combat.Count())
        return Deed::None;
    const Deed chart = row.speedReads && ActsInPhase(row.speed, phase) ? Deed::Acts : Deed::None;
    // What happened in the phases played, what is happening in this one; a
    // phase not played (before a combat's first, or whose order failed)
    // and those to come show what the speed chart says.
    Deed deed = Deed::None;
    if (phase == phase_)
        deed = combat.Now(row.line);
    else if (phase < phase_)
        deed = combat.At(row.line).past[static_cast<std::size_t>(phase - 1)];
    else if (combat.At(row.line).out)
        deed = Deed::Out;
    return deed == Deed::None ? chart : deed;
}

QVariant TurnChartModel::data(const QModelIndex& index, int role) const
{
    const Tracker& tracker_ = session_.tracker();
    // The last test covers rows built before the roster shrank: while following is off, rows_ may
    // name lines that are gone.
    if (!index.isValid() || resetting_ || index.row() >= static_cast<int>(rows_.size())
        || rows_[static_cast<std::size_t>(index.row())].line >= tracker_.LineCount())
        return {};
    const Reading& row = rows_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    if (role == Qt::BackgroundRole && column == phaseColumn())
        return PhaseHighlight();
    // Does not look at the column, so a delegate can ask any cell of the row.
    if (role == kDueNextRole)
        return row.line == session_.firstDue();
    if (role == Qt::TextAlignmentRole && column != kNameColumn && column != kNotesColumn)
        return Qt::AlignCenter;
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole)
        return {};
    const auto unreadable = [] { return tr("unreadable"); };
    switch (column) {
    case kNameColumn: {
        // A secret character shows as usual here, marked.
        const QString name = ToQString(NameOf(tracker_.Roster().At(row.line)));
        const bool hidden = row.line < tracker_.Combat().Count() && tracker_.Combat().At(row.line).hidden;
        // The display text gets a short mark; the tool tip and the accessible text say in words
        // what it means.
        return hidden && role != Qt::DisplayRole ? tr("%1, hidden from the players").arg(name)
            : hidden                             ? name + tr(" (hidden)")
                                                 : name;
    }
    case kSpeedColumn:
        return row.speedReads ? QString::number(row.speed) : unreadable();
    case kDexterityColumn:
        return row.dexterityReads ? QString::number(row.dexterity) : unreadable();
    case kNotesColumn:
        return row.line < tracker_.Combat().Count() ? NotesText(tracker_.Combat().At(row.line)) : QString();
    default: {
        // The reverse of phaseColumn(): column 9 is phase 9 - 3 + 1 = 7.
        const Deed deed = deedIn(row, column - kFirstPhaseColumn + 1);
        if (role == Qt::DisplayRole)
            return deed == Deed::None ? QString() : DeedGlyph(deed) + u' ' + DeedWord(deed);
        return DeedWord(deed);
    }
    }
}

QVariant TurnChartModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::FontRole && section == phaseColumn()) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    // The bold font says nothing to a screen reader, so the current phase is also told in words;
    // other sections fall through to their plain titles.
    if (role == Qt::AccessibleTextRole && section == phaseColumn())
        return tr("Phase %1, the current phase").arg(phase_);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (section) {
    case kNameColumn:
        return tr("Name");
    case kSpeedColumn:
        return tr("Speed");
    case kDexterityColumn:
        return tr("Dexterity");
    case kNotesColumn:
        return tr("Notes");
    default:
        return QString::number(section - kFirstPhaseColumn + 1);
    }
}

void TurnChartModel::sortByDexterity()
{
    // Those that act and whose Dexterity reads, highest first; then those
    // that act with an unreadable Dexterity, those whose Speed is outside the
    // chart, and those whose Speed does not read, each in roster order.
    std::vector<Reading> ordered;
    // In order: on the chart with unreadable Dexterity, Speed outside 1 to kPhases, Speed
    // unreadable.
    std::vector<Reading> later[3];
    ordered.reserve(readings_.size());
    for (const Reading& r : readings_) {
        const bool onChart = r.speedReads && r.speed >= 1 && r.speed <= kPhases;
        if (onChart && r.dexterityReads)
            ordered.push_back(r);
        else
            later[onChart ? 0 : r.speedReads ? 1 : 2].push_back(r);
    }
    // Stable, because equal Dexterity must stay in roster order; rebuild() moves only the tied
    // rows that the current phase has drawn.
    std::stable_sort(
        ordered.begin(), ordered.end(), [](const Reading& a, const Reading& b) { return a.dexterity > b.dexterity; });
    // Counted before the later groups are appended, as these are the boundaries rebuild() works
    // with. Two that act and read, one that acts unread and two others give 2 and 1.
    sortedActing_ = ordered.size();
    laterActing_ = later[0].size();
    for (const auto& rows : later)
        ordered.insert(ordered.end(), rows.begin(), rows.end());
    sorted_ = std::move(ordered);
}

void TurnChartModel::rebuild()
{
    if (sorted_.size() != readings_.size())
        sortByDexterity();
    rows_ = sorted_;
    // Within a tie, those of the current phase go as its order was drawn, so
    // that the chart and the order list never disagree.
    const Tracker& tracker = session_.tracker();
    const std::vector<int>& drawn = tracker.PhaseOrderLines();
    // Each roster line's place in the drawn order, or -1 when the current phase's order does not
    // hold it.
    std::vector<int> rank(readings_.size(), -1);
    for (std::size_t k = 0; k < drawn.size(); ++k)
        if (drawn[k] >= 0 && static_cast<std::size_t>(drawn[k]) < rank.size())
            rank[static_cast<std::size_t>(drawn[k])] = static_cast<int>(k);
    const auto rankOf = [&](const Reading& r) { return rank[static_cast<std::size_t>(r.line)]; };
    std::vector<std::size_t> places;
    std::vector<Reading> actors;
    for (std::size_t start = 0; start < sortedActing_;) {
        std::size_t end = start + 1;
        while (end < sortedActing_ && rows_[end].dexterity == rows_[start].dexterity)
            ++end;
        if (end - start > 1) {
            places.clear();
            actors.clear();
            for (std::size_t i = start; i < end; ++i) {
                if (rankOf(rows_[i]) >= 0) {
                    places.push_back(i);
                    actors.push_back(rows_[i]);
                }
            }
            std::sort(actors.begin(), actors.end(),
                [&](const Reading& a, const Reading& b) { return rankOf(a) < rankOf(b); });
            for (std::size_t k = 0; k < places.size(); ++k)
                rows_[places[k]] = actors[k];
        }
        start = end;
    }
    // Holders at the top while they hold; those out after all that act.
    const Combat& combat = tracker.Combat();
    const auto acting = rows_.begin() + static_cast<std::ptrdiff_t>(sortedActing_);
    const auto state
        = [&](const Reading& r) -> const Combatant* { return r.line < combat.Count() ? &combat.At(r.line) : nullptr; };
    // Moves those out behind the rest of the readable actors, order kept on both sides; in marks
    // where they begin. A line without a combatant counts as neither out nor holding.
    const auto in = std::stable_partition(rows_.begin(), acting, [&](const Reading& r) {
        const Combatant* c = state(r);
        return !c || !c->out;
    });
    // Swaps the block of those out with the unread actors after it. From A, B, C with B out, then
    // D unread, the partition gives A, C, B, D and the rotation A, C, D, B.
    std::rotate(in, acting, rows_.begin() + static_cast<std::ptrdiff_t>(sortedActing_ + laterActing_));
    // Stops at in, so holders rise among the readable actors only; if C holds, the rows end as C,
    // A, D, B.
    std::stable_partition(rows_.begin(), in, [&](const Reading& r) {
        const Combatant* c = state(r);
        return c && c->holding;
    });
}

void TurnChartModel::refresh()
{
    // Taken before phase_ changes, or the column that loses the highlight could no longer be told.
    const int before = phaseColumn();
    rebuild();
    phase_ = session_.tracker().Phase();
    // rows_ and phase_ are already new here, so views that read again on endResetModel() find the
    // finished state.
    if (std::exchange(resetting_, false)) {
        endResetModel();
        return;
    }
    // A phase step: the same rows, ties perhaps in another order, and the
    // highlight on another column.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(static_cast<int>(rows_.size()) - 1, columnCount() - 1));
    // Both headers change: from phase 7 to 8, column 9 loses its bold type and column 10 gains it.
    for (const int column : {before, phaseColumn()})
        emit headerDataChanged(Qt::Horizontal, column, column);
}

} // namespace orvanel
