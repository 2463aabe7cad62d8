// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "tests/support/Find.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ProgramFixture.h"
#include "ui/board/TurnChartWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/main/Program.h"
#include "ui/speech/Announce.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace orvanel;
using namespace orvanel::testing;

// Where nobody is due, the main window's key, the board's line above the
// grid and the turn's sentence say the same of the phase.
class PhaseSentenceTest : public ProgramTest {
    Q_OBJECT

private slots:
    // Each row gives the names to mark as acted, the names to hold after them, and the texts
    // expected in three places, so that a change of wording in one is seen beside the other two.
    void everyWindowSaysThePhaseAlike_data()
    {
        QTest::addColumn<QStringList>("acted");
        QTest::addColumn<QStringList>("hold");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("board");
        QTest::addColumn<QString>("status");
        // The acted names cover the whole roster of three, which leaves nobody due and nobody
        // holding.
        QTest::newRow("all acted") << QStringList{"Dov", "Bea", "Cy"} << QStringList() << "All have acted in phase 12."
                                   << "Turn 1 \u00B7 Phase 12 \u2014 all have acted"
                                   << "Turn 1, phase 12: all have acted.";
        // Nobody is due here either, yet Cy has not acted, so the wording of the row above would
        // be false. The key's answer leaves the holder unnamed; the other two texts name Cy.
        QTest::newRow("the last holds") << QStringList{"Dov", "Bea"} << QStringList{"Cy"}
                                        << "Nobody is due in phase 12."
                                        << "Turn 1 \u00B7 Phase 12 \u2014 holding: Cy"
                                        << "Turn 1, phase 12: nobody is due; Cy holds.";
    }

    void everyWindowSaysThePhaseAlike()
    {
        QFETCH(QStringList, acted);
        QFETCH(QStringList, hold);
        QFETCH(QString, key);
        QFETCH(QString, board);
        QFETCH(QString, status);
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "7 10 Cy"});
        // The session's steps take a line's index, not a name. The first match wins, and a name
        // not on the roster gives -1.
        const auto line = [&](const QString& name) {
            for (int i = 0; i < p->session.tracker().lineCount(); ++i)
                if (p->session.nameAt(i) == name)
                    return i;
            return -1;
        };
        // QVERIFY returns from the function it stands in, so a refused step ends the row before
        // any text is compared.
        for (const QString& name : acted)
            QVERIFY(p->session.markActed(line(name)));
        for (const QString& name : hold)
            QVERIFY(p->session.hold(line(name)));
        MainWindow& f = p->mainWindow;
        // Qt matches shortcuts against the active window, so this has to come before the key is
        // sent.
        QApplication::setActiveWindow(&f);
        QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier); // nobody is due: nothing changes
        QCoreApplication::processEvents();
        QCOMPARE(find<QWidget>(f, "announcer")->accessibleName(), key);
        // Opened only after the steps, so the label is checked as a board first shown in this
        // state would have it.
        TurnChartWindow& chart = p->turnChart();
        chart.open();
        QCoreApplication::processEvents();
        QCOMPARE(find<QLabel>(chart, "turnLabel")->text(), board);
        QCOMPARE(turnStatus(p->session), status);
        QVERIFY(modals.errors.empty());
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here for Q_OBJECT to
// link.
QTEST_MAIN(PhaseSentenceTest)
#include "PhaseSentenceTest.moc"
