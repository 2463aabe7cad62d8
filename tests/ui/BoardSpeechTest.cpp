// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// What the board and the main window say of the combat: who is up, what the
// players see, a phase with its order, a note run out, the greeting, and what
// Undo and Redo did.
#include "core/CombatAccount.h"
#include "core/Failure.h"
#include "core/Random.h"
#include "core/RosterLine.h"
#include "core/SpeedChart.h"
#include "core/Tracker.h"
#include "files/Settings.h"
#include "files/Text.h"
#include "session/Deeds.h"
#include "session/RosterEdits.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/Find.h"
#include "tests/support/ModalScript.h"
#include "tests/support/Palettes.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "tests/support/TestFiles.h"
#include "ui/board/TurnChartModel.h"
#include "ui/controls/NameModels.h"
#include "ui/dialogs/CountersDialog.h"
#include "ui/dialogs/DamageDialog.h"
#include "ui/main/Program.h"
#include "ui/players/PlayersView.h"
#include "ui/speech/Announce.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <cmath>
#include <map>
#include <random>
#include <tuple>

using namespace orvanel;
using orvanel::testing::find;
using orvanel::testing::ModalScript;
using orvanel::testing::ScriptedRandom;
using namespace orvanel::testing;

// Checks, word for word, the sentences the program says about a combat. Two tests build a bare
// Session and pass it to the sentence functions; the others start the program, change the combat
// through its session or by key presses, and mostly read the accessible name of a window's
// "announcer" widget, processing pending events first. A combat begins in turn 1, phase 12, so the
// first nextPhase() brings turn 2, phase 1, and many expected sentences rest on that. A slot
// ending in _data fills the table for the test of the same name, which Qt Test runs once for each
// row.
class BoardSpeechTest : public ProgramTest {
    Q_OBJECT

private slots:
    void whosUpSaysTheDueOneWithCountersThenTheRestThenTheHolders_data()
    {
        // Phase 12 of turn 1, where every Speed acts: the roster ("Speed
        // Dexterity Name"), who holds, who acted, whether Bea carries STUN,
        // BODY and END, and what Who's Up and This Character (on Bea) say.
        QTest::addColumn<QStringList>("roster");
        QTest::addColumn<QStringList>("holders");
        QTest::addColumn<QStringList>("acted");
        QTest::addColumn<bool>("counters");
        QTest::addColumn<QString>("whosUp");
        QTest::addColumn<QString>("bea");
        const QStringList five{"12 14 Bea", "7 10 Cy", "2 8 Eve", "5 6 Ash", "3 4 Dov"};
        // Dexterity falls from Bea's 14 to Dov's 4, so the roster is already in the order of
        // acting. Eve, third by Dexterity, holds: she leaves the "then" list and is named at the
        // end instead.
        QTest::newRow("due with counters, the rest, a holder")
            << five << QStringList{"Eve"} << QStringList() << true
            << "Turn 1, phase 12: Bea is due \u2014 STUN 30 of 30, BODY 12 of 12, END 40 of 40; then Cy, Ash and "
               "Dov; Eve holds."
            << "Bea, phase 12: acts; STUN 30 of 30, BODY 12 of 12, END 40 of 40.";
        // Bea has acted, so Cy becomes the one due. Of the five only Dov is left for "then", and
        // two holders take "hold" where one takes "holds".
        QTest::newRow("no counters, two hold") << five << QStringList{"Eve", "Ash"} << QStringList{"Bea"} << false
                                               << "Turn 1, phase 12: Cy is due; then Dov; Eve and Ash hold."
                                               << "Bea, phase 12: acted.";
        // With nobody after Bea the sentence ends at her counters, with no empty "then" part.
        QTest::newRow("one due alone") << QStringList{"12 14 Bea"} << QStringList() << QStringList() << true
                                       << "Turn 1, phase 12: Bea is due \u2014 STUN 30 of 30, BODY 12 of 12, END 40 "
                                          "of 40."
                                       << "Bea, phase 12: acts; STUN 30 of 30, BODY 12 of 12, END 40 of 40.";
        // With nobody due and nobody holding, the sentence says that all have acted.
        QTest::newRow("all acted") << QStringList{"12 14 Bea", "7 10 Cy"} << QStringList() << QStringList{"Bea", "Cy"}
                                   << false << "Turn 1, phase 12: all have acted."
                                   << "Bea, phase 12: acted.";
        // A holder has not acted yet, so this must not read "all have acted": nobody is due, but
        // Cy can still come in.
        QTest::newRow("only a holder left")
            << QStringList{"12 14 Bea", "7 10 Cy"} << QStringList{"Cy"} << QStringList{"Bea"} << false
            << "Turn 1, phase 12: nobody is due; Cy holds."
            << "Bea, phase 12: acted.";
        // Bea and ten more, C0 at Dexterity 13 down to C9 at 4, all below her 14, so she is the
        // one due.
        QStringList ten{"12 14 Bea"};
        for (int i = 0; i < 10; ++i)
            ten << QString("12 %1 C%2").arg(13 - i).arg(i);
        // The one due does not count towards the limit: ten come after Bea, eight are named and 10
        // - 8 = 2 are left as a number.
        QTest::newRow("past eight, how many more")
            << ten << QStringList() << QStringList() << false
            << "Turn 1, phase 12: Bea is due; then C0, C1, C2, C3, C4, C5, C6, C7 and 2 more."
            << "Bea, phase 12: acts.";
    }

    void whosUpSaysTheDueOneWithCountersThenTheRestThenTheHolders()
    {
        // Each name and type here must match a column of the table above; Qt checks this when the
        // test runs, not when it is compiled.
        QFETCH(QStringList, roster);
        QFETCH(QStringList, holders);
        QFETCH(QStringList, acted);
        QFETCH(bool, counters);
        QFETCH(QString, whosUp);
        QFETCH(QString, bea);
        // The session alone: the sentences read the combat, no window.
        Session session(std::make_unique<ScriptedRandom>());
        // "12 14 Bea" splits into Speed 12, Dexterity 14 and the name, while addCharacter takes
        // the name first. A name in these rows must be one word, since only the third part is
        // read.
        for (const QString& line : roster) {
            const QStringList part = line.split(' ');
            session.addCharacter(part[2].toStdString(), part[0].toInt(), part[1].toInt());
        }
        // Looks a line up by name at each use, as the order of adding need not be the order of the
        // lines. A name that is not there gives -1.
        const auto lineOf = [&](const QString& name) {
            for (int line = 0; line < session.tracker().lineCount(); ++line)
                if (toName(session.tracker().lineAt(line)) == name)
                    return line;
            return -1;
        };
        // Bea alone gets counters, and each starts full, hence "30 of 30". The flag chooses
        // between a sentence with the counters and one without.
        if (counters)
            session.setCounters(
                lineOf("Bea"), {{"STUN", 30, 30, 5, true}, {"BODY", 12, 12, 0, false}, {"END", 40, 40, 4, false}});
        for (const QString& name : holders)
            QVERIFY(session.hold(lineOf(name)));
        // Acts are marked by name, not by whose turn it is, so a row can describe a combat at any
        // point of the phase.
        for (const QString& name : acted)
            QVERIFY(session.markActed(lineOf(name)));
        QCOMPARE(whosUpSentence(session), whosUp);
        // Bea is in every row's roster, so the lookup finds her. Her sentence tells of her alone,
        // whoever is due.
        QCOMPARE(characterSentence(session, lineOf("Bea")), bea);
    }

    // All three have Speed 12 and act in each phase. By Dexterity the order is Cy 20, Bea 14, Eve
    // 1.
    void whatThePlayersSeeIsSaid()
    {
        Session session(std::make_unique<ScriptedRandom>());
        session.addCharacter("Bea", 12, 14);
        session.addCharacter("Cy", 12, 20);
        session.addCharacter("Eve", 12, 1);
        // Leaves turn 1, phase 12 for turn 2, phase 1, the phase the expected sentences name.
        session.nextPhase();
        // The roster sorts its lines: found by name.
        const auto lineOf = [&](const QString& name) {
            for (int line = 0; line < session.tracker().lineCount(); ++line)
                if (toName(session.tracker().lineAt(line)) == name)
                    return line;
            return -1;
        };
        QVERIFY(session.setHidden(lineOf("Eve"), true)); // the players see nothing of her
        // Cy would be first with Dexterity 20; holding takes her out of the order, which makes Bea
        // next.
        QVERIFY(session.hold(lineOf("Cy")));
        // The hold covers the phase at hand: in the look ahead to phase 2 Cy is first again by
        // Dexterity.
        QCOMPARE(playersSeeSentence(session),
            QString("Players see: Turn 2, phase 1. Bea, next. Holding: Cy. Next: phase 2, Cy."));
        // Eve has still to act after this, yet the sentence must not hint at it: it shows Bea as
        // done and names nobody as next.
        QVERIFY(session.markActed(lineOf("Bea")));
        QCOMPARE(playersSeeSentence(session),
            QString("Players see: Turn 2, phase 1. Bea, done. Holding: Cy. Next: phase 2, Cy."));
    }

    void whosUpAndNothingToUndoAreSaidFromTheMainWindowsKeys()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov"});
        MainWindow& f = p->mainWindow;
        QApplication::setActiveWindow(&f);
        // Events are processed first, so that what a key press set going has reached the announcer
        // before its text is read.
        const auto said = [&] {
            QCoreApplication::processEvents();
            return find<QWidget>(f, "announcer")->accessibleName();
        };
        // The characters that start() put in do not count as a step to undo, so the very first
        // Ctrl+Z finds nothing.
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(said(), QString("Nothing to undo."));
        QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(said(), QString("Nothing to redo."));
        QTest::keyClick(&f, Qt::Key_U, Qt::ControlModifier);
        // Both act in phase 12, and Dov's Dexterity 20 puts him before Bea's 14.
        QCOMPARE(said(), QString("Turn 1, phase 12: Dov is due; then Bea."));
        // With a step to take back, the same key takes it back.
        QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);
        // Ctrl+D marked the one due, Dov, as acted, and that is the step taken back here.
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(said(), QString("Undid Acted Dov."));
        // Index 1 is Dov: the roster sorts its lines as text, and "12 14 Bea" comes before "2 20
        // Dov".
        QVERIFY(!p->session.tracker().combat().at(1).acted);
        // That was the only step. This press changes nothing, and the redo below shows that it
        // does not lose the undone step either.
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(said(), QString("Nothing to undo."));
        QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(said(), QString("Redid Acted Dov."));
        QVERIFY(modals.errors.empty());
    }

    void aPhaseIsSpokenWithItsWholeOrderWhenShort_data()
    {
        // Counts those who act in phase 1; the holders are added besides them.
        QTest::addColumn<int>("actors"); // of Speed 12, Dexterity falling
        QTest::addColumn<QStringList>("holders");
        QTest::addColumn<QString>("said");
        QTest::newRow("one") << 1 << QStringList() << "Turn 2, phase 1: C0.";
        QTest::newRow("three") << 3 << QStringList() << "Turn 2, phase 1: C0, C1, then C2.";
        // Eight is the longest order spoken whole, with "then" before the last name.
        QTest::newRow("eight") << 8 << QStringList() << "Turn 2, phase 1: C0, C1, C2, C3, C4, C5, C6, then C7.";
        // Past eight, the first eight are named and the rest counted: 20 - 8 = 12. The "then" is
        // dropped, as the last one named is not the last to act.
        QTest::newRow("twenty") << 20 << QStringList()
                                << "Turn 2, phase 1: C0, C1, C2, C3, C4, C5, C6, C7 and 12 more.";
        // Dov does not act in phase 1. He is named because his hold from phase 12 carries over
        // into the new turn.
        QTest::newRow("one holds") << 2 << QStringList{"Dov"} << "Turn 2, phase 1: C0, then C1; Dov holds.";
        QTest::newRow("two hold") << 2 << QStringList{"Dov", "Eve"}
                                  << "Turn 2, phase 1: C0, then C1; Dov and Eve hold.";
    }

    void aPhaseIsSpokenWithItsWholeOrderWhenShort()
    {
        QFETCH(int, actors);
        QFETCH(QStringList, holders);
        QFETCH(QString, said);
        ModalScript modals;
        auto p = startProgram();
        // Holders act in phase 12 only (Speed 2 acts in 6 and 12).
        for (const QString& name : holders)
            p->session.addCharacter(name.toStdString(), 2, 99);
        // Dexterity runs 90, 89, 88 and so on, so no two are equal and the numbers in the names
        // follow the order of acting.
        for (int i = 0; i < actors; ++i)
            p->session.addCharacter("C" + std::to_string(i), 12, 90 - i);
        // The holds must come before the phase step, while it is still phase 12 and the holders
        // have an action to hold.
        for (int line = 0; line < p->session.tracker().lineCount(); ++line)
            if (holders.contains(toName(p->session.tracker().lineAt(line))))
                QVERIFY(p->session.hold(line));
        p->session.nextPhase();
        // Reads the sentence straight from the session, so no window has to be active or to have
        // announced it.
        QCOMPARE(turnStatus(p->session), said);
    }

    void aNoteThatRunsOutIsSaidWithThePhase()
    {
        ModalScript modals;
        auto p = startProgram();
        p->session.addCharacter("Ash", 12, 10);
        QVERIFY(p->session.addNote(0, "Entangled", 1));
        p->session.nextPhase();
        QCoreApplication::processEvents();
        // The note's end follows the phase in the same text. Set as a second announcement, it
        // would replace the phase, since the test reads a single name.
        QCOMPARE(find<QWidget>(p->mainWindow, "announcer")->accessibleName(),
            QString("Turn 2, phase 1: Ash. Entangled on Ash has run out."));
    }

    void theBoardGreetsTheUserAndGoesOnToTheOneDueNext()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"});
        for (int i = 0; i < 5; ++i)
            p->session.nextPhase(); // turn 2, phase 5: Bea and Ash act
        TurnChartWindow& board = p->turnChart();
        // The main window is made active first, so that the board, activated below, really gains
        // the user and has cause to greet.
        QApplication::setActiveWindow(&p->mainWindow);
        board.open();
        QApplication::setActiveWindow(&board);
        QCoreApplication::processEvents();
        auto* table = find<QAbstractItemView>(board, "chart");
        const QAbstractItemModel* chart = table->model();
        const auto said = [&] {
            QCoreApplication::processEvents();
            return find<QWidget>(board, "announcer")->accessibleName();
        };
        // Opened: the turn said, the focus on the first due in phase 5.
        QCOMPARE(said(), QString("Turn 2, phase 5: Bea, then Ash."));
        // Dov, with Dexterity 20, does not act in phase 5, so the focus must pass him over and
        // start at Bea.
        QCOMPARE(table->currentIndex().data(Qt::AccessibleTextRole).toString(), QString("Bea, phase 5: acts"));
        QVERIFY(table->hasFocus());
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentIndex().data(Qt::AccessibleTextRole).toString(), QString("Ash, phase 5: acts"));
        // A hold moves no row: it is said with who is next, and the focus
        // goes on to her.
        const int ashRow = table->currentIndex().row();
        // H acts on the current row, not on the one due: Ash holds although Bea is before him.
        QTest::keyClick(table, Qt::Key_H);
        QCOMPARE(said(), QString("Ash holds; Bea is next."));
        // Without counter columns phase 1 is column 3, so phase 5 is column 2 + 5 = 7. The row was
        // kept before the key, as the focus has since left it.
        QCOMPARE(cellText(chart, ashRow, 2 + 5, Qt::AccessibleTextRole), QString("Ash, phase 5: holds"));
        QCOMPARE(table->currentIndex().data(Qt::AccessibleTextRole).toString(), QString("Bea, phase 5: acts"));
        // Back from the main window: greeted again, on the first due.
        QApplication::setActiveWindow(&p->mainWindow);
        // Lets the board notice that it has lost the user before it is activated again; the return
        // is what brings the second greeting.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&board);
        // The greeting is made anew from the combat as it stands, so Ash has moved from the order
        // to the holders.
        QCOMPARE(said(), QString("Turn 2, phase 5: Bea; Ash holds."));
        QCOMPARE(table->currentIndex().data(Qt::AccessibleTextRole).toString(), QString("Bea, phase 5: acts"));
        // A row is read from its first cell: the character and its deed now.
        QCOMPARE(cellText(chart, table->currentIndex().row(), TurnChartModel::kSpeedColumn, Qt::AccessibleTextRole),
            QString("Bea, phase 5: acts; Speed 12"));
        // Closed, the board hands the user back to the main window, not to
        // whichever window stood behind it.
        p->playersView().open();
        // The players' view is now open as well, which gives the closing board a wrong window it
        // could hand the user to.
        QApplication::setActiveWindow(&board);
        QTest::keyClick(table, Qt::Key_Escape);
        QVERIFY(!board.isVisible());
        // Activation may arrive some time after the close, so the comparison is retried. The cast
        // gives both sides the same type, which the macro needs.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&p->mainWindow));
    }

    void undoAndRedoSayWhatTheyDid()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"});
        Session& s = p->session;
        const auto line = [&](const char* name) { return lineNamed(s.tracker(), name); };
        // One phase step ends this note, so that the step, its undo and its redo each have
        // something to say or leave out.
        QVERIFY(s.addNote(line("Ash"), "Entangled", 1));
        QVERIFY(s.hold(line("Dov")));
        TurnChartWindow& board = p->turnChart();
        board.open();
        QApplication::setActiveWindow(&board);
        QCoreApplication::processEvents(); // the board greets the user once there
        auto* table = find<QAbstractItemView>(board, "chart");
        const QAbstractItemModel* chart = table->model();
        // Takes the window as an argument, since the board and the main window each have an
        // announcer of their own.
        const auto said = [&](QWidget& window) {
            QCoreApplication::processEvents();
            return find<QWidget>(window, "announcer")->accessibleName();
        };
        table->setFocus();
        // Makes Bea's row current, wherever it stands, because Space marks the current row as
        // acted.
        for (int r = 0; r < chart->rowCount(); ++r)
            if (cellText(chart, r, 0) == "Bea")
                table->setCurrentIndex(chart->index(r, 0));
        QTest::keyClick(table, Qt::Key_Space);
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(said(board), QString("Undid Acted Bea."));
        QTest::keyClick(table, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(said(board), QString("Redid Acted Bea."));
        // A phase step, its undo and its redo, each with the phase it
        // brings and what ran out there.
        const QString second = "Turn 2, phase 1: Bea; Dov holds. Entangled on Ash has run out.";
        QTest::keyClick(table, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(said(board), second);
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        // The undo brings back phase 12 as it was left: Bea's act had been redone, so Ash and Cy
        // remain. The note has not run out there, so nothing is said of it.
        QCOMPARE(said(board), QString("Undid Next Phase. Turn 1, phase 12: Ash, then Cy; Dov holds."));
        QTest::keyClick(table, Qt::Key_Y, Qt::ControlModifier);
        // Redoing the step runs the note out again, so the whole sentence of the first time
        // returns after "Redid Next Phase."
        QCOMPARE(said(board), "Redid Next Phase. " + second);
        // From the main window alike; the board, not having the user, is
        // silent.
        QApplication::setActiveWindow(&p->mainWindow);
        // The board's announcer still holds its last sentence. Emptied here, it shows by staying
        // empty that the board said nothing.
        find<QWidget>(board, "announcer")->setAccessibleName(QString());
        QTest::keyClick(&p->mainWindow, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(said(p->mainWindow), QString("Undid Next Phase. Turn 1, phase 12: Ash, then Cy; Dov holds."));
        QCOMPARE(said(board), QString());
        QVERIFY(modals.errors.empty());
    }
};

// The generated moc file is included after the class because Q_OBJECT stands in this .cpp and not
// in a header.
QTEST_MAIN(BoardSpeechTest)
#include "BoardSpeechTest.moc"
