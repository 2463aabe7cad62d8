// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Failure.h"
#include "core/SpeedChart.h"
#include "core/Tracker.h"
#include "files/Commands.h"
#include "tests/Find.h"
#include "tests/ModalScript.h"
#include "tests/ScriptedRandom.h"
#include "ui/Program.h"
#include "ui/TurnChartModel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

using namespace orvanel;
using orvanel::testing::Find;
using orvanel::testing::ModalScript;
using orvanel::testing::ScriptedRandom;

namespace {

std::unique_ptr<Program> Start(std::initializer_list<std::string> lines)
{
    auto p = std::make_unique<Program>(std::vector<std::string>{"orvanel"}, std::make_unique<ScriptedRandom>());
    for (const auto& line : lines)
        p->mainWindow.tracker().AddLine(line);
    try {
        p->mainWindow.tracker().Recompute();
    } catch (const Failure&) {
        // An unreadable line fails the order, not the chart.
    }
    p->mainWindow.show();
    QApplication::setActiveWindow(&p->mainWindow);
    return p;
}

QString Cell(const QAbstractItemModel* model, int row, int column, int role = Qt::DisplayRole)
{
    return model->index(row, column).data(role).toString();
}

const QAbstractItemModel* Chart(Program& p)
{
    return Find<QAbstractItemView>(p.turnChart(), "chart")->model();
}

} // namespace

class TurnChartTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void eachRowIsTheSpeedChartsRow()
    {
        // One character of each Speed, Dexterity falling with it.
        std::vector<std::string> lines;
        for (int speed = 1; speed <= 12; ++speed)
            lines.push_back(std::to_string(speed) + " " + std::to_string(100 - speed) + " S" + std::to_string(speed));
        auto p = Start({});
        for (const auto& line : lines)
            p->mainWindow.tracker().AddLine(line);
        p->mainWindow.tracker().Recompute();
        QTest::keyClick(&p->mainWindow, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(p->turnChart().isVisible());
        QCOMPARE(p->turnChart().windowTitle(), QString("Turn Chart"));
        const QAbstractItemModel* chart = Chart(*p);
        QCOMPARE(chart->rowCount(), 12);
        QCOMPARE(chart->columnCount(), 15);
        QCOMPARE(chart->headerData(3, Qt::Horizontal).toString(), QString("1"));
        QCOMPARE(chart->headerData(14, Qt::Horizontal).toString(), QString("12"));
        for (int row = 0; row < 12; ++row) {
            const int speed = row + 1; // highest Dexterity is Speed 1
            QCOMPARE(Cell(chart, row, 0), QString("S%1").arg(speed));
            QCOMPARE(Cell(chart, row, 1), QString::number(speed));
            for (int phase = 1; phase <= 12; ++phase) {
                const bool acts = ActsInPhase(speed, phase);
                QCOMPARE(!Cell(chart, row, 2 + phase).isEmpty(), acts);
                QCOMPARE(Cell(chart, row, 2 + phase, Qt::AccessibleTextRole), acts ? QString("acts") : QString());
            }
        }
    }

    void rowsGoAsTheyActAndUnreadableLinesShowSo()
    {
        auto p = Start({"12 14 Bea", "2 20 Dov", "5 14 Ash", "20 30 Off", "x 5 Odd"});
        p->turnChart().open();
        const QAbstractItemModel* chart = Chart(*p);
        // Dov 20; Ash and Bea 14 in roster order; Speed 20 never acts.
        QStringList names;
        for (int row = 0; row < chart->rowCount(); ++row)
            names << Cell(chart, row, 0);
        QCOMPARE(names, QStringList({"Dov", "Bea", "Ash", "Odd"}));
        QCOMPARE(Cell(chart, 3, 1), QString("unreadable"));
        QCOMPARE(Cell(chart, 3, 2 + 12), QString());
    }

    void theCurrentPhaseIsHighlightedAndTheChartFollows()
    {
        ModalScript modals;
        auto p = Start({"12 14 Bea", "2 20 Dov"});
        // From the order list's context menu.
        auto* action = Find<QAction>(p->mainWindow, "turnChartAction");
        QCOMPARE(action->text(), QString("Turn Chart\u2026"));
        action->trigger();
        const QAbstractItemModel* chart = Chart(*p);
        const auto highlighted = [&] {
            QList<int> phases;
            for (int column = 3; column < 15; ++column)
                if (chart->index(0, column).data(Qt::BackgroundRole).isValid())
                    phases << column - 2;
            return phases;
        };
        QCOMPARE(highlighted(), QList<int>{12});
        QTest::mouseClick(Find<QPushButton>(p->mainWindow, "nextPhaseButton"), Qt::LeftButton);
        QCOMPARE(highlighted(), QList<int>{1});

        // Add, Delete and Make Edit while it is open.
        Tracker& tracker = p->mainWindow.tracker();
        AddCharacter(tracker, 7, 30, "Zed");
        QCOMPARE(chart->rowCount(), 3);
        QCOMPARE(Cell(chart, 0, 0), QString("Zed"));
        ReplaceCharacter(tracker, 0, 7, 1, "Zed");
        QCOMPARE(Cell(chart, 2, 0), QString("Zed"));
        DeleteCharacter(tracker, 0);
        QCOMPARE(chart->rowCount(), 2);
    }

    void aFullRosterOpensAtOnce()
    {
        auto p = Start({});
        p->mainWindow.tracker().AddLines(std::vector<std::string>(Tracker::kMaxLines, "6 14 Same"));
        p->mainWindow.tracker().Recompute();
        p->turnChart().open();
        QCOMPARE(Chart(*p)->rowCount(), Tracker::kMaxLines);
    }
};

QTEST_MAIN(TurnChartTest)
#include "TurnChartTest.moc"
