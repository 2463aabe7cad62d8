// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// A row command on many rows at once: each row by the rule it has alone,
// one step of the history, the rows refused named once.
#include "session/RowCommands.h"
#include "core/Tracker.h"
#include "session/Session.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"

#include <QtTest>

using namespace orvanel;
using orvanel::testing::mutableTracker;
using orvanel::testing::ScriptedRandom;

// Lets QVariant carry a RowCommand, which QTest::addColumn and QFETCH need for the command column.
// It has to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(orvanel::RowCommand)

namespace {

// Each line's state, as far as the commands reach it.
QStringList statesOf(const Session& session)
{
    // The letters are added in a fixed order, so that two states can be compared as plain strings.
    QStringList states;
    for (int line = 0; line < session.tracker().lineCount(); ++line) {
        const Combatant& c = session.tracker().combat().at(line);
        QString state;
        if (c.acted)
            state += 'a';
        if (c.holding)
            state += 'h';
        // A deed still waiting for the next action and one already in effect give the same letter,
        // here and for the stun below. That lets one expected list cover rows that act now and
        // rows that do not.
        if (c.isPending(Deed::Aborted) || c.aborted)
            state += 'b';
        if (c.isPending(Deed::Recovers) || c.recovering)
            state += 's';
        if (c.out)
            state += 'o';
        if (c.hidden)
            state += 'v';
        // The two counts stand side by side without a separator: "12" is one counter and two
        // notes, not twelve of anything.
        state += QString::number(c.counters.size());
        state += QString::number(c.notes.size());
        states << state;
    }
    return states;
}

} // namespace

// The first test runs once for each row of its table, on a fresh session every time; the second
// follows two toggling commands through one session.
class RowCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before the slot of the same name without "_data". The values of a row
    // must follow the order of the columns added here.
    void eachRowByItsOwnRuleInOneStep_data()
    {
        // Lines: 0 Dov, 1 Cy, 2 Bea (Speed 12: they act in phase 1), 3 Thug 2,
        // 4 Thug (Speed 3: not in phase 1). Phase 1; Cy hidden, Bea out,
        // Dov with a note "Prone" and STUN. States per line: a acted,
        // h holding, b aborting, s stunned, o out, v hidden, then the counts
        // of counters and notes.
        QTest::addColumn<RowCommand>("command");
        // Given in the order of the selection, which need not be the roster's and may name a line
        // twice.
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QStringList>("after");
        // Left empty where no row is changed, which tells the test to expect no history entry.
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("said");
        const QStringList before{"11", "v00", "o00", "00", "00"};
        QTest::newRow("Acted, the thug refused")
            << RowCommand::Acted << QList<int>{0, 1, 3} << QStringList{"a11", "av00", "o00", "00", "00"}
            << "Acted 2 characters"
            << "Thug 2 has no action now; 2 others acted.";
        // The refused are named in the order given, 3, 4, 2, and not by line. Bea has the Speed
        // for phase 1 but is out, so she is not due either. With a single row done, the undo text
        // names the character instead of a count.
        QTest::newRow("Hold, both thugs and Bea refused")
            << RowCommand::Hold << QList<int>{3, 0, 4, 2} << QStringList{"h11", "v00", "o00", "00", "00"} << "Hold Dov"
            << "Thug 2, Thug and Bea are not due; 1 other holding.";
        // Dov can act in phase 1 and aborts now, Thug 2 only at his next action; neither is
        // refused, so the sentence has no "others".
        QTest::newRow("Abort: now, or at the next action")
            << RowCommand::Abort << QList<int>{0, 3} << QStringList{"b11", "v00", "o00", "b00", "00"}
            << "Abort 2 characters"
            << "2 characters aborting.";
        QTest::newRow("Stunned") << RowCommand::Stunned << QList<int>{1, 4}
                                 << QStringList{"11", "sv00", "o00", "00", "s00"} << "Stunned 2 characters"
                                 << "2 characters stunned.";
        QTest::newRow("Out, Bea refused") << RowCommand::Out << QList<int>{2, 3, 4}
                                          << QStringList{"11", "v00", "o00", "o00", "o00"} << "Out 2 characters"
                                          << "Bea is out already; 2 others out.";
        QTest::newRow("Back In, all refused but Bea")
            << RowCommand::BackIn << QList<int>{0, 1, 2} << QStringList{"11", "v00", "00", "00", "00"} << "Back In Bea"
            << "Dov and Cy are not out; 1 other back in.";
        QTest::newRow("Hide, Cy refused") << RowCommand::Hide << QList<int>{0, 1, 3, 4}
                                          << QStringList{"v11", "v00", "o00", "v00", "v00"} << "Hide 3 characters"
                                          << "Cy is hidden already; 3 others hidden.";
        QTest::newRow("Show") << RowCommand::Show << QList<int>{1} << QStringList{"11", "00", "o00", "00", "00"}
                              << "Show to Players Cy"
                              << "1 character shown.";
        // Dov is refused because he already has exactly the counter the command brings, STUN 20 of
        // 20.
        QTest::newRow("Counters, Dov refused") << RowCommand::Counters << QList<int>{0, 1, 4}
                                               << QStringList{"11", "v10", "o00", "00", "10"} << "Counters 2 characters"
                                               << "Dov carries these counters already; 2 others given the counters.";
        // Dov's count goes from one note to two, as the note added differs from the "Prone" he
        // has.
        QTest::newRow("Add Note") << RowCommand::AddNote << QList<int>{0, 3}
                                  << QStringList{"12", "v00", "o00", "01", "00"} << "Note 2 characters"
                                  << "2 characters noted.";
        // At most three names are written out here and the fourth row is only counted. With every
        // row refused, the states stay as they were.
        QTest::newRow("Remove Note, none to remove") << RowCommand::RemoveNote << QList<int>{1, 2, 3, 4} << before << ""
                                                     << "Cy, Bea, Thug 2 and 1 more have no such note.";
        QTest::newRow("Remove Note") << RowCommand::RemoveNote << QList<int>{0, 1}
                                     << QStringList{"10", "v00", "o00", "00", "00"} << "Remove Note Dov"
                                     << "Cy has no such note; 1 other cleared of the note.";
        QTest::newRow("each line once") << RowCommand::Hide << QList<int>{0, 0, 3, 0}
                                        << QStringList{"v11", "v00", "o00", "v00", "00"} << "Hide 2 characters"
                                        << "2 characters hidden.";
    }

    void eachRowByItsOwnRuleInOneStep()
    {
        QFETCH(RowCommand, command);
        QFETCH(QList<int>, lines);
        QFETCH(QStringList, after);
        QFETCH(QString, undo);
        QFETCH(QString, said);
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        for (const auto& [name, speed, dexterity] : {std::tuple{"Dov", 12, 10}, std::tuple{"Cy", 12, 12},
                 std::tuple{"Bea", 12, 14}, std::tuple{"Thug 2", 3, 6}, std::tuple{"Thug", 3, 8}})
            session.addCharacter(name, speed, dexterity);
        // Guards the indexes the table relies on. Within each Speed the dexterity rises from one
        // character to the next, so sorting leaves the lines in the order they were added.
        QCOMPARE(session.nameAt(3), QString("Thug 2"));
        session.nextPhase(); // phase 1
        session.setHidden(1, true);
        session.setOut(2, true);
        session.addNote(0, "Prone", 0);
        session.setCounters(0, {{"STUN", 20, 20}});
        // Taken after the setup, which makes history entries and log lines of its own; everything
        // below is measured against this point.
        const QStringList before = statesOf(session);
        const int entries = session.history()->count();
        const std::size_t logged = session.log().size();

        // The counter equals the one Dov was given above, which is what gets him refused. The note
        // is "Prone" for Remove Note, so that Dov has one to lose, and another text for Add Note.
        RowDetail detail{{{"STUN", 20, 20}}, command == RowCommand::AddNote ? "Entangled" : "Prone", 3};
        const RowsDone done = session.onLines(command, std::vector<int>(lines.begin(), lines.end()), detail);

        QCOMPARE(statesOf(session), after);
        QCOMPARE(rowsSentence(session, command, done), said);
        // However many rows were done, the history grows by one entry, or by none when all were
        // refused.
        QCOMPARE(session.history()->count(), entries + (undo.isEmpty() ? 0 : 1));
        // Must return here: with no entry made, an undo would take back the last step of the setup
        // instead.
        if (undo.isEmpty()) {
            QCOMPARE(session.log().size(), logged);
            return;
        }
        // The log tells of every row done, each as alone; Undo takes it
        // back out, Redo puts it back.
        const std::size_t told = session.log().size();
        // A row may log more than one line, so this is a lower bound; the loop then looks for each
        // name among the new entries only.
        QVERIFY(told >= logged + done.done.size());
        for (const int line : done.done) {
            bool named = false;
            for (std::size_t i = logged; i < told; ++i)
                named = named || session.log().at(i).text.find(session.nameAt(line).toStdString()) != std::string::npos;
            QVERIFY2(named, qPrintable(session.nameAt(line)));
        }
        QCOMPARE(session.history()->undoText(), undo);
        // One undo has to bring back all rows and shorten the log to its old length, and one redo
        // has to restore both.
        session.undo();
        QCOMPARE(statesOf(session), before);
        QCOMPARE(session.log().size(), logged);
        session.redo();
        QCOMPARE(statesOf(session), after);
        QCOMPARE(session.log().size(), told);
    }

    void abortAndStunnedGivenAgainTakeBackEachRowsOwn()
    {
        // As alone: where one is pending, the command takes it back; where
        // none is, it gives one. Both in the one step. In phase 1 neither
        // acts (Speed 3): each gives its next action, in phase 4.
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        session.addCharacter("Dov", 3, 10);
        session.addCharacter("Cy", 3, 12);
        session.nextPhase();
        QVERIFY(session.abortAction(0));
        QVERIFY(session.stun(1));
        // Dov's pending abort is taken back while Cy gets one. Taking back counts as done, so both
        // lines are reported.
        const RowsDone aborted = session.onLines(RowCommand::Abort, {0, 1});
        QCOMPARE(aborted.done, (std::vector<int>{0, 1}));
        QVERIFY(!session.isPending(0, Deed::Aborted));
        QVERIFY(session.isPending(1, Deed::Aborted));
        const RowsDone stunned = session.onLines(RowCommand::Stunned, {0, 1});
        QCOMPARE(stunned.done, (std::vector<int>{0, 1}));
        QVERIFY(session.isPending(0, Deed::Recovers));
        QVERIFY(!session.isPending(1, Deed::Recovers));
        QCOMPARE(session.history()->undoText(), QString("Stunned 2 characters"));
        // Two commands made two entries, hence two undos. They lead back past the swapped state,
        // Dov stunned and Cy aborting, to the start: Dov aborting and Cy stunned.
        session.undo();
        session.undo();
        QVERIFY(session.isPending(0, Deed::Aborted) && !session.isPending(0, Deed::Recovers));
        QVERIFY(session.isPending(1, Deed::Recovers) && !session.isPending(1, Deed::Aborted));
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(RowCommandsTest)
#include "RowCommandsTest.moc"
