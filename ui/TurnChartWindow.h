// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

class QTableView;

namespace orvanel {

class Session;
class TurnChartModel;

// The Turn Chart: who acts in which phase of the whole turn, beside the main
// window. It only reads, and follows the roster and the phase while open.
class TurnChartWindow : public QWidget {
    Q_OBJECT

public:
    explicit TurnChartWindow(const Session& session, QWidget* parent = nullptr);

    // Shows the chart, or brings it to the front.
    void open();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void place();

    bool placed_ = false;
    TurnChartModel* model_;
    QTableView* table_;
};

} // namespace orvanel
