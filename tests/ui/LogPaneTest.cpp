// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The board's Log pane keeps the newest entry in view while it is at its
// bottom, and leaves a list scrolled up to an earlier entry where it is.
#include "tests/support/Find.h"
#include "tests/support/ProgramFixture.h"
#include "ui/board/TurnChartWindow.h"
#include "ui/main/Program.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace orvanel;
using namespace orvanel::testing;

class LogPaneTest : public ProgramTest {
    Q_OBJECT

private slots:
    void theNewestStaysInViewOnlyWhileTheListIsAtItsBottom()
    {
        auto p = start({"12 14 Bea", "3 10 Dov", "12 12 Eve"});
        TurnChartWindow& board = p->turnChart();
        board.open();
        QApplication::setActiveWindow(&board);
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        auto* table = find<QTableView>(board, "chart");
        auto* list = find<QAbstractItemView>(board, "logList");
        table->setFocus();
        QTest::keyClick(table, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(list->isVisible());
        QAbstractItemModel* model = list->model();
        const auto inView = [&](int row) {
            QCoreApplication::processEvents();
            return list->viewport()->rect().intersects(list->visualRect(model->index(row, 0)));
        };
        // Far more entries than the pane shows, each kept in view as it comes.
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(table, Qt::Key_N, Qt::ControlModifier); // Next Phase
            QVERIFY2(inView(model->rowCount() - 1), qPrintable(QString::number(i)));
        }
        QVERIFY(!inView(0));
        // Scrolled up to the first: the next entries leave it there.
        list->scrollToTop();
        QVERIFY(inView(0));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(table, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(inView(0));
        QVERIFY(!inView(model->rowCount() - 1));
        // Back at the bottom, the list follows again.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(table, Qt::Key_N, Qt::ControlModifier);
            QVERIFY(inView(model->rowCount() - 1));
        }
        // Undo takes the newest back; the list stays at its bottom.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(inView(model->rowCount() - 1));
        QTest::keyClick(table, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(inView(model->rowCount() - 1));
    }
};

QTEST_MAIN(LogPaneTest)
#include "LogPaneTest.moc"
