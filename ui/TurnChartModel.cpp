// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/TurnChartModel.h"

#include "core/RosterLine.h"
#include "core/SpeedChart.h"
#include "core/Tracker.h"
#include "files/Text.h"
#include "session/Session.h"

#include <QColor>
#include <QFont>
#include <algorithm>

namespace orvanel {

namespace {
const QString kMark = QStringLiteral("\u25CF"); // a filled circle
} // namespace

TurnChartModel::TurnChartModel(const Session& session, QObject* parent)
    : QAbstractTableModel(parent)
    , session_(session)
{
    // Rows are the roster's lines as they act: any change of the roster
    // opens a reset that the order built after it closes.
    const auto begin = [this] {
        if (following_ && !std::exchange(resetting_, true))
            beginResetModel();
    };
    connect(&session, &Session::linesAboutToBeInserted, this, begin);
    connect(&session, &Session::linesAboutToBeRemoved, this, begin);
    connect(&session, &Session::rosterAboutToBeReset, this, begin);
    connect(&session, &Session::lineReplaced, this, [this, begin] { begin(); });
    connect(&session, &Session::turnChanged, this, [this] {
        if (following_)
            refresh();
    });
}

void TurnChartModel::setFollowing(bool following)
{
    following_ = following;
    if (following)
        refresh();
}

int TurnChartModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TurnChartModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kFirstPhaseColumn + kPhases;
}

int TurnChartModel::phaseColumn() const
{
    return kFirstPhaseColumn + phase_ - 1;
}

QVariant TurnChartModel::data(const QModelIndex& index, int role) const
{
    const Tracker& tracker_ = session_.tracker();
    if (!index.isValid() || resetting_ || index.row() >= static_cast<int>(rows_.size())
        || rows_[static_cast<std::size_t>(index.row())].line >= tracker_.LineCount())
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    if (role == Qt::BackgroundRole && column == phaseColumn())
        return QColor(0xFF, 0xE8, 0x9C); // the current phase, as a highlighter marks it
    if (role == Qt::TextAlignmentRole && column != kNameColumn)
        return Qt::AlignCenter;
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const auto unreadable = [] { return tr("unreadable"); };
    switch (column) {
    case kNameColumn:
        return ToQString(NameOf(tracker_.Roster().At(row.line)));
    case kSpeedColumn:
        return row.speedReads ? QString::number(row.speed) : unreadable();
    case kDexterityColumn:
        return row.dexterityReads ? QString::number(row.dexterity) : unreadable();
    default: {
        const bool acts = row.speedReads && ActsInPhase(row.speed, column - kFirstPhaseColumn + 1);
        if (role == Qt::AccessibleTextRole)
            return acts ? tr("acts") : QString();
        return acts ? kMark : QString();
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
    default:
        return QString::number(section - kFirstPhaseColumn + 1);
    }
}

void TurnChartModel::rebuild()
{
    const Tracker& tracker_ = session_.tracker();
    // Those that act and whose Dexterity reads, highest first; then those
    // that act with an unreadable Dexterity, those whose Speed is outside the
    // chart, and those whose Speed does not read, each in roster order.
    std::vector<Row> ordered;
    std::vector<Row> later[3];
    int line = 0;
    tracker_.Roster().ForEach([&](const std::string& text) {
        Row row{line++, 0, 0, true, true};
        row.speedReads = TryToInteger(DigitsOf(FirstField(text)), row.speed);
        row.dexterityReads = TryToInteger(FirstField(AfterFirstSpace(text)), row.dexterity);
        const bool onChart = row.speedReads && row.speed >= 1 && row.speed <= kPhases;
        if (onChart && row.dexterityReads)
            ordered.push_back(row);
        else
            later[onChart ? 0 : row.speedReads ? 1 : 2].push_back(row);
    });
    const auto higher = [](const Row& a, const Row& b) { return a.dexterity > b.dexterity; };
    std::stable_sort(ordered.begin(), ordered.end(), higher);

    // Within a tie, those of the current phase go as its order was drawn, so
    // that the chart and the order list never disagree.
    const std::vector<int>& drawn = tracker_.PhaseOrderLines();
    std::vector<int> rank(static_cast<std::size_t>(tracker_.LineCount()), -1);
    for (std::size_t k = 0; k < drawn.size(); ++k)
        if (drawn[k] >= 0 && drawn[k] < tracker_.LineCount())
            rank[static_cast<std::size_t>(drawn[k])] = static_cast<int>(k);
    for (std::size_t start = 0; start < ordered.size();) {
        std::size_t end = start + 1;
        while (end < ordered.size() && ordered[end].dexterity == ordered[start].dexterity)
            ++end;
        if (end - start > 1) {
            std::vector<std::size_t> places;
            std::vector<Row> actors;
            for (std::size_t i = start; i < end; ++i) {
                if (rank[static_cast<std::size_t>(ordered[i].line)] >= 0) {
                    places.push_back(i);
                    actors.push_back(ordered[i]);
                }
            }
            std::sort(actors.begin(), actors.end(), [&](const Row& a, const Row& b) {
                return rank[static_cast<std::size_t>(a.line)] < rank[static_cast<std::size_t>(b.line)];
            });
            for (std::size_t k = 0; k < places.size(); ++k)
                ordered[places[k]] = actors[k];
        }
        start = end;
    }
    for (const auto& rows : later)
        ordered.insert(ordered.end(), rows.begin(), rows.end());
    rows_ = std::move(ordered);
}

void TurnChartModel::refresh()
{
    // Every recompute may draw its ties anew, and the rows follow them.
    if (!std::exchange(resetting_, true))
        beginResetModel();
    rebuild();
    phase_ = session_.tracker().Phase();
    resetting_ = false;
    endResetModel();
}

} // namespace orvanel
