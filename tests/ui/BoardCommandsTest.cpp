// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The board's row commands, each by its key on the board as the user has
// it: its entry, what it does to the row's character, what it says, and
// its one step on the history.
#include "core/CombatAccount.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "files/Text.h"
#include "tests/support/Find.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ProgramFixture.h"
#include "ui/board/TurnChartModel.h"
#include "ui/dialogs/CountersDialog.h"
#include "ui/dialogs/DamageDialog.h"
#include "ui/main/Program.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QKeySequence>
#include <QMenu>
#include <QTableView>
#include <QtTest>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

// Queued events are run first, so a message the board defers has landed before it is read. The
// text comes from the accessible name of the announcer widget, and find ends the run if the board
// has none.
QString said(TurnChartWindow& board)
{
    QCoreApplication::processEvents();
    return find<QWidget>(board, "announcer")->accessibleName();
}

// Gives the roster's line index, which need not be the row on the board. The first match wins and
// a missing name gives -1. The tests pass the result on unchecked, so they ask only for names they
// put on the roster.
int lineNamed(const Tracker& tracker, std::string_view name)
{
    for (int i = 0; i < tracker.lineCount(); ++i)
        if (nameOf(tracker.lineAt(i)) == name)
            return i;
    return -1;
}

// These words open each string standing() builds, so the expected values in both data tables
// depend on their exact spelling.
QString deedName(Deed deed)
{
    switch (deed) {
    case Deed::None:
        return "none";
    case Deed::Acts:
        return "acts";
    case Deed::Acted:
        return "acted";
    case Deed::Holds:
        return "holds";
    case Deed::Aborted:
        return "aborted";
    case Deed::Recovers:
        return "recovers";
    case Deed::Out:
        return "out";
    case Deed::Aborts:
        return "aborts";
    }
    // Reached only by a value outside the cases above. The mark matches no expected standing, so
    // such a deed fails the comparison.
    return "?";
}

// A character as the combat holds it, from the core's own account: its
// deed in the current phase, its flags, pending deeds, counters, notes,
// and how many lines the roster has.
QString standing(const Session& s, int line)
{
    // The parts follow a fixed order: deed, flags, pending deeds, counters, notes, line count. The
    // tests compare the joined string whole, so an unexpected flag or note fails a row as surely
    // as a missing one.
    const Combatant& c = s.tracker().combat().at(line);
    QStringList parts{deedName(CombatAccount(s.tracker()).now(line))};
    // The flag is listed apart from the deed, so a character who is out reads "out, out, 3 lines":
    // first the deed in this phase, then the flag.
    if (c.out)
        parts << "out";
    if (c.hidden)
        parts << "hidden";
    if (s.isPending(line, Deed::Aborted))
        parts << "to abort";
    if (s.isPending(line, Deed::Recovers))
        parts << "to recover";
    for (const Counter& counter : c.counters)
        parts << QString("%1 %2/%3").arg(toQString(counter.name)).arg(counter.value).arg(counter.maximum);
    for (const Note& note : c.notes)
        parts << QString("note %1 (%2)").arg(toQString(note.text)).arg(note.phasesLeft);
    // The count shows a change to the roster itself: adding one copy of Dov turns "3 lines" into
    // "4 lines" while his own parts stay as they were.
    parts << QString("%1 lines").arg(s.tracker().lineCount());
    return parts.join(", ");
}

// The board opened, laid out, with the focus on the named character's
// row in the current phase.
QTableView* openOn(TurnChartWindow& board, const QString& name)
{
    // The window has to be open, active and exposed before the table can take the focus and
    // receive keys. Callers must check for null, which means the board never showed or no cell is
    // current.
    board.open();
    QApplication::setActiveWindow(&board);
    if (!QTest::qWaitForWindowExposed(&board))
        return nullptr;
    QCoreApplication::processEvents();
    auto* table = find<QTableView>(board, "chart");
    table->setFocus();
    const QAbstractItemModel* rows = table->model();
    // The loop runs on after a match, so of several rows starting with the name the last becomes
    // current. Columns count from phase 1, so adding 11 lands on phase 12, where the combat
    // stands.
    for (int r = 0; r < rows->rowCount(); ++r)
        if (rows->index(r, 0).data().toString().startsWith(name)) // "Dov (hidden)" too
            table->selectionModel()->setCurrentIndex(rows->index(r, TurnChartModel::kFirstPhaseColumn + 11),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCoreApplication::processEvents();
    return table->currentIndex().isValid() ? table : nullptr;
}

} // namespace

// Each data row starts a program of its own with the same three characters, so no row depends on
// another. All three are due in phase 12 and go by dexterity, Dov 20, Bea 14, Ash 10, which is why
// Bea is next once Dov is done. The inherited initTestCase moves the settings to the test place
// before any of them runs.
class BoardCommandsTest : public ProgramTest {
    Q_OBJECT

private slots:
    void eachRowCommandDoesAndSaysWhatItsEntryIs_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("before"); // what Dov is given first
        QTest::addColumn<QString>("after"); // Dov, once the key is pressed
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("undo"); // empty: refused, no step
        // Dov's standing when nothing has touched him. It is expected again wherever a command is
        // refused or takes back what he was given first.
        const QString due = "acts, 3 lines";
        // QTest wants each value in exactly its column's type, hence the conversions to QString
        // and of the key to int.
        const auto row = [](const char* tag, const char* action, const char* text, Qt::Key key, const char* before,
                             const QString& after, const char* spoken, const char* undo) {
            QTest::newRow(tag) << QString(action) << QString(text) << int(key) << QString(before) << after
                               << QString(spoken) << QString(undo);
        };
        row("acted", "actedAction", "Acted", Qt::Key_Space, "", "acted, 3 lines", "Dov acted; Bea is next.",
            "Undo Acted Dov");
        // A refused command still speaks, but leaves the standing as it was and adds nothing to
        // undo.
        row("acted, refused", "actedAction", "Acted", Qt::Key_Space, "acted", "acted, 3 lines",
            "Dov has no action now.", "");
        row("hold", "holdAction", "Hold", Qt::Key_H, "", "holds, 3 lines", "Dov holds; Bea is next.", "Undo Hold Dov");
        row("hold, refused", "holdAction", "Hold", Qt::Key_H, "acted", "acted, 3 lines", "Dov is not due.", "");
        row("abort", "abortAction", "Abort", Qt::Key_A, "", "aborted, 3 lines", "Dov aborts; Bea is next.",
            "Undo Abort Dov");
        row("abort, taken back", "abortAction", "Abort", Qt::Key_A, "abort", "acted, 3 lines",
            "Dov no longer aborts; Bea is next.", "Undo Abort Dov");
        row("stunned", "stunAction", "Stunned", Qt::Key_S, "", "recovers, 3 lines",
            "Dov is stunned; recovers now, in phase 12; Bea is next.", "Undo Stunned Dov");
        // With speed 2 Dov acts in phases 6 and 12. Having acted in 12, he can recover only at his
        // next action, phase 6 of the next turn, so the deed stays "acted" and the recovery is
        // pending.
        row("stunned, having acted", "stunAction", "Stunned", Qt::Key_S, "acted", "acted, to recover, 3 lines",
            "Dov is stunned; recovers in phase 6 of the next turn; Bea is next.", "Undo Stunned Dov");
        row("stunned, taken back", "stunAction", "Stunned", Qt::Key_S, "stun", "acted, 3 lines",
            "Dov no longer recovers; Bea is next.", "Undo Stunned Dov");
        row("out", "outAction", "Out", Qt::Key_O, "", "out, out, 3 lines", "Dov is out; Bea is next.", "Undo Out Dov");
        row("back in", "outAction", "Back In", Qt::Key_O, "out", due, "Dov is back in; Dov is next.",
            "Undo Back In Dov");
        row("hide", "hideAction", "Hide from Players", Qt::Key_V, "", "acts, hidden, 3 lines",
            "Dov is hidden from the players.", "Undo Hide from Players Dov");
        row("show", "hideAction", "Show to Players", Qt::Key_V, "hide", due, "Dov is shown to the players.",
            "Undo Show to Players Dov");
        row("note", "noteAction", "Note\u2026", Qt::Key_N, "", "acts, note Prone (2), 3 lines",
            "Prone on Dov for 2 phases.", "Undo Note Dov");
        row("remove note", "removeNoteAction", "Remove Note\u2026", Qt::Key_Delete, "note", due,
            "Entangled taken off Dov.", "Undo Remove Note Dov");
        row("remove note, none", "removeNoteAction", "Remove Note\u2026", Qt::Key_Delete, "", due, "Dov has no notes.",
            "");
        row("add copies", "copiesAction", "Add Copies\u2026", Qt::Key_C, "", "acts, 4 lines", "1 copy of Dov added.",
            "Undo Add Dov 2");
        row("counters", "countersAction", "Counters\u2026", Qt::Key_K, "last counters", "acts, STUN 30/30, 3 lines",
            "Counters of Dov: STUN 30 of 30.", "Undo Counters Dov");
        // Dov starts with STUN 30 of 30 and the scripted dialog deals 4, which leaves 26.
        row("damage", "damageAction", "Damage\u2026", Qt::Key_D, "counters", "acts, STUN 26/30, 3 lines",
            "Dov's STUN is at 26.", "Undo Damage Dov");
        row("damage, no counters", "damageAction", "Damage\u2026", Qt::Key_D, "", due, "Dov carries no counters.", "");
    }

    void eachRowCommandDoesAndSaysWhatItsEntryIs()
    {
        QFETCH(QString, action);
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, spoken);
        QFETCH(QString, undo);
        // Set up before the program and so destroyed after it: the modal runner stays in place for
        // as long as the program could open a dialog.
        ModalScript modals;
        // The dialogs answered as a user would: a note "Prone" for two
        // phases, one copy, the first note, the counters offered, 4 damage.
        modals.on<QInputDialog>([](QInputDialog& d) {
            // A text prompt with a list of items is the choice of a note to remove, and is
            // accepted at the item it offers. Adding a note takes two prompts, the text and then
            // the phases, giving "note Prone (2)".
            if (d.inputMode() == QInputDialog::TextInput && d.comboBoxItems().isEmpty())
                d.setTextValue("Prone");
            else if (d.inputMode() == QInputDialog::IntInput)
                d.setIntValue(d.objectName() == "copiesCount" ? 1 : 2);
            d.accept();
        });
        modals.on<CountersDialog>([](CountersDialog& d) { d.accept(); });
        // The keys go to whichever widget has the focus, so the dialog must be the active window
        // before they are typed.
        modals.on<DamageDialog>([](DamageDialog& d) {
            QApplication::setActiveWindow(&d);
            QTest::keyClicks(QApplication::focusWidget(), "4");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash"});
        Session& s = p->session;
        const int dov = lineNamed(s.tracker(), "Dov");
        const std::vector<Counter> stun{{"STUN", 30, 30, 0, false}};
        // The state is prepared on the session directly, before the board opens. An empty value
        // matches no branch and leaves Dov due.
        if (before == "acted")
            QVERIFY(s.markActed(dov));
        else if (before == "abort") // acted: the next action is given up
            QVERIFY(s.markActed(dov) && s.abortAction(dov));
        else if (before == "stun") // acted: the next action recovers
            QVERIFY(s.markActed(dov) && s.stun(dov));
        else if (before == "out")
            QVERIFY(s.setOut(dov, true));
        else if (before == "hide")
            QVERIFY(s.setHidden(dov, true));
        else if (before == "note")
            QVERIFY(s.addNote(dov, "Entangled", 0));
        else if (before == "counters")
            QVERIFY(s.setCounters(dov, stun));
        else if (before == "last counters") // given Bea, offered Dov
            QVERIFY(s.setCounters(lineNamed(s.tracker(), "Bea"), stun));
        // Both are read after the preparation, which may itself have put steps on the history.
        // They are what a refusal must leave and what one undo must bring back.
        const QString given = standing(s, dov);
        const QString undoGiven = find<QAction>(p->mainWindow, "undoAction")->text();

        TurnChartWindow& board = p->turnChart();
        QTableView* table = openOn(board, "Dov");
        QVERIFY(table);

        // The entry: its name, its text for this row, its key, in the
        // Combat menu and the row's context menu.
        auto* command = find<QAction>(board, action);
        // The signal is emitted by hand so that whatever prepares the menu's entries runs without
        // the menu popping up. Texts such as Back In depend on the row's state.
        emit find<QMenu>(board, "combatMenu")->aboutToShow();
        QCOMPARE(command->text(), text);
        QCOMPARE(command->shortcut(), QKeySequence(key));
        QVERIFY(find<QMenu>(board, "combatMenu")->actions().contains(command));
        QVERIFY(table->actions().contains(command));

        // Any dialog the command opens is answered within this call, because the scripted runner
        // does not block.
        QTest::keyClick(table, Qt::Key(key));
        QCOMPARE(standing(s, dov), after);
        QCOMPARE(said(board), spoken);
        QCOMPARE(find<QAction>(p->mainWindow, "undoAction")->text(), undo.isEmpty() ? undoGiven : undo);
        if (!undo.isEmpty()) {
            // One step, taken back whole.
            QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(standing(s, dov), given);
        }
        // An error box would otherwise pass unnoticed, since the script only records and closes
        // it.
        QVERIFY(modals.errors.empty());
    }
    // A deed's key on more than one row selected goes to each of them as
    // one step, said once.
    void eachDeedGoesToEveryRowSelected_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("dov");
        QTest::addColumn<QString>("bea");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("undo");
        // One standing serves for both characters, as the same deed must leave Dov and Bea alike.
        const auto row = [](const char* tag, Qt::Key key, const char* both, const char* spoken, const char* undo) {
            QTest::newRow(tag) << int(key) << QString(both) << QString(both) << QString(spoken) << QString(undo);
        };
        row("acted", Qt::Key_Space, "acted, 3 lines", "2 characters acted.", "Undo Acted 2 characters");
        row("hold", Qt::Key_H, "holds, 3 lines", "2 characters holding.", "Undo Hold 2 characters");
        row("abort", Qt::Key_A, "aborted, 3 lines", "2 characters aborting.", "Undo Abort 2 characters");
        row("stunned", Qt::Key_S, "recovers, 3 lines", "2 characters stunned.", "Undo Stunned 2 characters");
    }

    void eachDeedGoesToEveryRowSelected()
    {
        QFETCH(int, key);
        QFETCH(QString, dov);
        QFETCH(QString, bea);
        QFETCH(QString, spoken);
        QFETCH(QString, undo);
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash"});
        Session& s = p->session;
        TurnChartWindow& board = p->turnChart();
        QTableView* table = openOn(board, "Dov");
        QVERIFY(table);
        // Extends the selection from Dov to the row below. The board lists Bea there, and the
        // checks on her and on Ash rely on that order.
        QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(table->selectionModel()->selectedRows().size(), 2);
        // Taken before the key, to show that a row outside the selection is left alone.
        const QString ash = standing(s, lineNamed(s.tracker(), "Ash"));
        QTest::keyClick(table, Qt::Key(key));
        QCOMPARE(standing(s, lineNamed(s.tracker(), "Dov")), dov);
        QCOMPARE(standing(s, lineNamed(s.tracker(), "Bea")), bea);
        QCOMPARE(standing(s, lineNamed(s.tracker(), "Ash")), ash);
        QCOMPARE(said(board), spoken);
        QCOMPARE(find<QAction>(p->mainWindow, "undoAction")->text(), undo);
        QVERIFY(modals.errors.empty());
    }
};

// Supplies a main with a QApplication, which the windows need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(BoardCommandsTest)
#include "BoardCommandsTest.moc"
