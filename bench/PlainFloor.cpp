// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "bench/PlainFloor.h"

#include "core/Random.h"

namespace orvanel::bench {

// Provides floors for the window's steps: a minimal list of names, and roster commands applied
// straight to a tracker. PlainNames keeps only a pointer to the tracker's order and a row count,
// so the order has to stay alive while shown, and refill has to follow when its length changes.
// PlainWindow passes it on from a tracker, while doCommand and doBare make the same change with
// the same values by the two routes.
int PlainNames::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

QModelIndex PlainNames::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || row >= rows_ || column != 0 || parent.isValid())
        return {};
    return createIndex(row, 0);
}

QVariant PlainNames::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !order_ || index.row() >= rows_)
        return {};
    const std::string_view name = (*order_)[static_cast<std::size_t>(index.row())];
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

void PlainNames::refill(const Order& order)
{
    // The pointer and the count change together inside the reset, so the view drops its old
    // indexes before it asks again.
    beginResetModel();
    order_ = &order;
    rows_ = static_cast<int>(order.size());
    endResetModel();
}

PlainWindow::PlainWindow()
    : caption_(new QLabel(this))
    , list_(new QListView(this))
{
    // The main window's size, its list where the order list is.
    setFixedSize(302, 308);
    caption_->setGeometry(8, 2, 193, 20);
    list_->setGeometry(8, 24, 193, 281);
    list_->setUniformItemSizes(true);
    list_->setModel(&names_);
}

void PlainWindow::changed(int row)
{
    // Only this row's rectangle is repainted; the model signals nothing, so the list is not laid
    // out again.
    list_->viewport()->update(list_->visualRect(names_.index(row)));
}

void PlainWindow::follow(const Tracker& tracker)
{
    caption_->setText(tracker.showingPrevious() ? QStringLiteral("Previous: %1").arg(tracker.shownPhase())
                                                : QString::number(tracker.shownPhase()));
    names_.refill(tracker.shownOrder());
}

std::unique_ptr<Tracker> bareTracker(const Tracker& shown)
{
    auto tracker = std::make_unique<Tracker>(std::make_unique<SeededRandom>(1));
    tracker->assignLines(shown.roster().lines());
    tracker->recompute();
    // Stepping ends only when the phases are equal, so the given phase has to be one that
    // nextPhase reaches.
    while (tracker->phase() != shown.phase())
        tracker->nextPhase();
    return tracker;
}

void doCommand(Session& session, Command command, int line)
{
    switch (command) {
    case Add:
        session.addCharacter("Newcomer", 7, 14);
        break;
    case Delete:
        session.deleteCharacter(line);
        break;
    case Edit:
        session.editCharacter(line, "Edited", 7, 14);
        break;
    }
}

RosterChange doBare(Tracker& bare, Command command, int line)
{
    RosterChange change;
    switch (command) {
    case Add:
        addCharacter(bare, "Newcomer", 7, 14, &change);
        break;
    case Delete:
        deleteCharacter(bare, line, &change);
        break;
    case Edit:
        replaceCharacter(bare, line, "Edited", 7, 14, &change);
        break;
    }
    return change;
}

} // namespace orvanel::bench
