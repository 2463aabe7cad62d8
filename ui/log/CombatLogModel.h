// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <deque>

namespace orvanel {

class Session;

// The session's combat log as a list a screen reader reads entry by entry:
// a heading row for each turn and phase ("Turn 2, phase 1"), then its
// entries, newest at the bottom; above them, once the log has let entries
// go, how many ("… 1,234 earlier entries"). It follows the log's steps
// as they come: entries added at the end, taken back from it, let go
// from the start.
class CombatLogModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int kTurnRole = Qt::UserRole + 1;
    static constexpr int kPhaseRole = Qt::UserRole + 2;
    // Whether the row is an entry (not a heading or the earlier count).
    static constexpr int kEntryRole = Qt::UserRole + 3;

    explicit CombatLogModel(const Session& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    enum class Kind : std::uint8_t { Earlier, Heading, Entry };
    struct Row {
        Kind kind;
        int turn;
        int phase;
        std::uint64_t serial; // an entry's place among all the log ever held
    };
    void follow();
    void rebuild();
    // The rows of the entries from serial `from` to the end, after `last`.
    std::deque<Row> rowsFrom(std::uint64_t from, const Row* last) const;
    bool hasEarlier() const { return !rows_.empty() && rows_.front().kind == Kind::Earlier; }

    const Session& session_;
    std::deque<Row> rows_;
    std::uint64_t begin_ = 0; // the first entry's serial the rows hold
    std::uint64_t end_ = 0; // one past the last
};

} // namespace orvanel
