// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// What assistive technology reads and hears from the windows. Run on a real
// X display: only a platform with an accessibility bridge carries events.
#include "core/Combat.h"
#include "core/Tracker.h"
#include "session/Session.h"
#include "tests/support/Find.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/ScriptedRandom.h"
#include "ui/dialogs/Modal.h"
#include "ui/main/Program.h"
#include "ui/main/UnsavedChanges.h"
#include "ui/speech/Announce.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <tuple>

using namespace orvanel;
using orvanel::testing::find;
using orvanel::testing::ModalScript;
using orvanel::testing::ScriptedRandom;
using namespace orvanel::testing;

namespace {

// What reached assistive technology: each event's control and kind.
struct HeardEvent {
    // Compared by address in heard and not dereferenced there, so an entry may outlast the control
    // it names.
    QObject* object;
    QAccessible::Event type;
};
// Shared by the whole file because the update handler is a plain function pointer: its lambda can
// capture nothing and needs a place to write that it can reach without an object.
std::vector<HeardEvent> heardEvents;

// Captures the accessibility events while it lives.
class Listening {
public:
    // Waits for the bridge before the handler goes in. When the wait fails, the macro returns from
    // the constructor at once, so the handler is not installed.
    Listening()
    {
        heardEvents.clear();
        // The bridge comes up once it has reached the bus.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
        // The new handler does not pass events on to the former one, so while a Listening lives
        // they end in heardEvents alone.
        previous_ = QAccessible::installUpdateHandler([](QAccessibleEvent* e) {
            // Object and type are copied out because the event belongs to whoever raised it and
            // need not live past the call.
            heardEvents.push_back({e->object(), e->type()});
        });
    }
    // Puts back the handler found at construction, so two of these must end in the reverse order
    // of their making. Copying is barred since a copy would put it back a second time.
    ~Listening() { QAccessible::installUpdateHandler(previous_); }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

    // True when such an event came at any time since the last clear. Order and number are not
    // looked at, so a test that wants an event from one particular step clears heardEvents before
    // it.
    static bool heard(QObject* object, QAccessible::Event type)
    {
        return std::any_of(heardEvents.begin(), heardEvents.end(),
            [&](const HeardEvent& e) { return e.object == object && e.type == type; });
    }

private:
    QAccessible::UpdateHandler previous_ = nullptr;
};

// A control without an accessible interface reads as "(none)", which a failed comparison then
// shows, instead of ending in a null dereference. It also stays distinct from an interface whose
// text is empty.
QString read(QObject* object, QAccessible::Text what = QAccessible::Name)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    return a ? a->text(what) : QString("(none)");
}

} // namespace

// Qt Test runs each private slot as a test, except the one ending in _data, which supplies the
// rows for the slot it is named after. A failed check returns from its slot, so whatever a test
// replaces globally has to be put back before its checks.
class AccessibilityTest : public ProgramTest {
    Q_OBJECT

private slots:
    // A step taken while Next Phase and the order list lack the focus is
    // read from either as it takes the focus back: the turn as it is then.
    void theTurnIsReadWhereTheFocusComesBackAfterAStep()
    {
        ModalScript modals;
        auto p = startProgram();
        MainWindow& f = p->mainWindow;
        // Widgets take the keyboard focus only in the active window, and the focus checks below
        // depend on it.
        QApplication::setActiveWindow(&f);
        // Each line gives Speed, Dexterity and name. Quick, with Speed 12, acts in phases 1 and 2;
        // Seven, with Speed 7, acts in phase 2 but not in phase 1. In a shared phase Quick's
        // Dexterity of 10 goes before Seven's 9.
        addCharacters(*p, {"12 10 Quick", "7 9 Seven"});
        auto* next = find<QPushButton>(f, "nextPhaseButton");
        auto* list = find<QAbstractItemView>(f, "orderList");
        auto* load = find<QPushButton>(f, "loadButton");
        // Parks the focus on a third control, so that neither of the two under test has it during
        // the steps.
        load->setFocus();
        // Two steps by shortcut, from phase 12 of turn 1 to phase 1 and then phase 2 of turn 2,
        // without moving the focus.
        QTest::keyClick(load, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(load, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(read(find<QLabel>(f, "phaseLabel")), QString("Current phase: 2"));
        // Going backwards from the load button reaches the order list first and Next Phase after
        // it, so the test also depends on that tab order.
        QTest::keyClick(load, Qt::Key_Backtab);
        QCOMPARE(f.focusWidget(), list);
        QCOMPARE(read(list, QAccessible::Description), QString("Turn 2, phase 2: Quick, then Seven."));
        QTest::keyClick(list, Qt::Key_Backtab);
        QCOMPARE(f.focusWidget(), next);
        QCOMPARE(read(next, QAccessible::Description), QString("Turn 2, phase 2: Quick, then Seven."));
    }

    void aScreenReaderReadsAndHearsEveryChangeOfTheTurn()
    {
        ModalScript modals;
        auto p = startProgram();
        MainWindow& f = p->mainWindow;
        QApplication::setActiveWindow(&f);
        addCharacters(*p, {"12 10 Quick", "7 9 Seven"});
        // Made after the characters are added, so the events of that setup are not among those
        // heard.
        Listening listening;
        auto* caption = find<QLabel>(f, "phaseLabel");
        auto* next = find<QPushButton>(f, "nextPhaseButton");
        auto* list = find<QAbstractItemView>(f, "orderList");
        QCOMPARE(read(caption), QString("Current phase: 12"));

        next->setFocus();
        QTest::keyClick(next, Qt::Key_Return);
        QCOMPARE(read(caption), QString("Current phase: 1"));
        QVERIFY(Listening::heard(caption, QAccessible::NameChanged));
        // The focused button says the new turn.
        QVERIFY(Listening::heard(next, QAccessible::DescriptionChanged));
        // Phase 12 ends turn 1, so one step gives turn 2, phase 1, where Seven does not act.
        QCOMPARE(read(next, QAccessible::Description), QString("Turn 2, phase 1: Quick."));
        // And a notification says it, which a screen reader speaks as it shows.
        auto* announcer = find<QWidget>(f, "announcer");
        QCOMPARE(QAccessible::queryAccessibleInterface(announcer)->role(), QAccessible::Notification);
        // Polls with the event loop running, so the text may arrive some time after the key press.
        QTRY_COMPARE(read(announcer), QString("Turn 2, phase 1: Quick."));
        QVERIFY(Listening::heard(announcer, QAccessible::ObjectShow));
        QVERIFY(Listening::heard(list, QAccessible::TableModelChanged));
        QAccessibleInterface* entries = QAccessible::queryAccessibleInterface(list);
        QCOMPARE(entries->childCount(), 1);
        QCOMPARE(entries->child(0)->text(QAccessible::Name), QString("Quick"));

        // Forgets the events of the first step; otherwise an earlier DescriptionChanged from the
        // list could satisfy the check below.
        heardEvents.clear();
        list->setFocus();
        // In phase 1, Down turns the list to the order of the phase before, 12, and both the
        // caption and the list's description follow.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(read(caption), QString("Previous phase order: 12"));
        QCOMPARE(read(list, QAccessible::Description), QString("Previous phase order, phase 12: Quick, then Seven."));
        QVERIFY(Listening::heard(list, QAccessible::DescriptionChanged));

        // An empty order is said too.
        auto empty = startProgram();
        QCOMPARE(turnStatus(empty->session), QString("Turn 1, phase 12: nobody acts."));
    }

    void everyValueIsReadWithItsMeaning()
    {
        auto p = startProgram();
        addCharacters(*p, {"12 14 Bea", "2 20 Dov"});
        // Follows the accessible relation from a control to its label. Without one it gives null,
        // so the comparison fails instead of reading an empty list.
        const auto labelOf = [](QObject* control) -> QObject* {
            const auto relations = QAccessible::queryAccessibleInterface(control)->relations(QAccessible::Label);
            return relations.isEmpty() ? nullptr : relations.constFirst().first->object();
        };

        EditCharactersDialog& d = p->editCharacters();
        d.show();
        auto* list = find<QAbstractItemView>(d, "nameList");
        // Row 1 is Dov, the second character added, hence the expected 2 and 20.
        list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
        for (const auto& [name, label, value] :
            {std::tuple{"speedDisplay", "speedLabel", "2"}, std::tuple{"dexterityDisplay", "dexterityLabel", "20"}}) {
            QAccessibleInterface* display = QAccessible::queryAccessibleInterface(find<QLineEdit>(d, name));
            // Reads the content through the text interface, from 0 to the character count, since
            // the name of a field need not be what it holds.
            QCOMPARE(display->textInterface()->text(0, display->textInterface()->characterCount()), QString(value));
            QCOMPARE(labelOf(display->object()), find<QLabel>(d, label));
            QVERIFY(display->state().readOnly);
        }
        d.hide();

        // The casts give both dialogs one element type for the list. Both use the same object
        // names for their boxes and labels, and both boxes start at 1.
        for (QWidget* dialog :
            {static_cast<QWidget*>(&p->addCharacter()), static_cast<QWidget*>(&p->characterEditor())}) {
            for (const auto& [box, label, what] : {std::tuple{"speedBox", "speedLabel", "Speed"},
                     std::tuple{"dexterityBox", "dexterityLabel", "Dexterity"}}) {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(find<QWidget>(*dialog, box));
                QCOMPARE(a->text(QAccessible::Name), QString(what));
                QCOMPARE(a->valueInterface()->currentValue().toInt(), 1);
                QCOMPARE(labelOf(a->object()), find<QLabel>(*dialog, label));
            }
        }
        QCOMPARE(read(find<QLabel>(p->about(), "productName")), QString("Orvanel"));
        QCOMPARE(read(find<QLabel>(p->about(), "version")), QString("Version 1.0"));
        // Said as the box opens.
        QCOMPARE(read(&p->about(), QAccessible::Description), QString("Orvanel, Version 1.0"));
    }

    void aCounterCellIsReadWithItsCharacterAndItsMaximum()
    {
        auto p = startProgram();
        addCharacters(*p, {"12 14 Bea", "2 20 Dov"});
        Session& s = p->session;
        // Characters are numbered here in the order they were added: Bea is 0 and Dov is 1. The
        // chart sorts its rows, so below Dov is row 0 and Bea row 1.
        QVERIFY(s.setCounters(0, {{"STUN", -3, 30, 5, true}}));
        QVERIFY(s.setCounters(1, {{"STUN", 24, 30, 5, true}, {"END", 20, 20, 2, false}}));
        p->turnChart().open();
        auto* table = find<QAbstractItemView>(p->turnChart(), "chart");
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(table);
        QVERIFY(a && a->tableInterface());
        QAccessibleTableInterface* cells = a->tableInterface();
        // Counter columns begin at 3 and cover the counters of all characters, so END has a column
        // although only Dov has one.
        QCOMPARE(cells->columnDescription(3), QString("STUN"));
        QCOMPARE(cells->columnDescription(4), QString("END"));
        // Dov first (highest Dexterity), Bea out at the foot.
        QCOMPARE(cells->cellAt(0, 3)->text(QAccessible::Name), QString("Dov, STUN: 24 of 30"));
        QCOMPARE(cells->cellAt(0, 4)->text(QAccessible::Name), QString("Dov, END: 20 of 20"));
        // The negative value is read with the true minus sign, U+2212, not the ASCII hyphen.
        QCOMPARE(cells->cellAt(1, 3)->text(QAccessible::Name), QString("Bea, STUN: \u22123 of 30, down"));
        // A character without the column's counter still gets a spoken cell, not an empty one.
        QCOMPARE(cells->cellAt(1, 4)->text(QAccessible::Name), QString("Bea, no END"));
    }

    void theErrorBoxIsAnAlert()
    {
        auto p = startProgram();
        Listening listening;
        QAccessible::Role role = QAccessible::NoRole;
        QString said;
        bool alerted = false;
        // Stands in for the running of a modal dialog: it shows the box, notes what is needed and
        // returns, so showError does not wait for a user. The findings go to outer variables and
        // are checked after the call, because the check macros leave by a bare return, which a
        // lambda returning int cannot hold.
        const auto previous = setModalRunner([&](QDialog& d) {
            d.show();
            QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&d);
            role = box->role();
            // Value and description are joined, so the text may be carried by either.
            said = box->text(QAccessible::Value) + box->text(QAccessible::Description);
            alerted = Listening::heard(&d, QAccessible::Alert);
            d.hide();
            return 0;
        });
        showError(&p->mainWindow, "Unable to insert a line");
        // Restored before the checks: a failing one returns at once and would leave a runner
        // holding references to locals that are gone.
        setModalRunner(previous);
        QCOMPARE(role, QAccessible::AlertMessage);
        QVERIFY(alerted);
        QVERIFY2(said.contains("Unable to insert a line."), qPrintable(said));
    }

    // A focus given as the box is shown reaches a screen reader before the
    // alert: the default button waits until the box is on the screen.
    void aQuestionsDefaultButtonTakesTheFocusOnceItShows_data()
    {
        // The column names and types must match the QFETCH lines of the test. A "which" of 0 opens
        // the error box, and 1 the question about unsaved changes.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("text");
        QTest::newRow("error box") << 0 << "Unable to insert a line.";
        QTest::newRow("unsaved changes") << 1 << "Save the changes to r.orv?";
    }

    void aQuestionsDefaultButtonTakesTheFocusOnceItShows()
    {
        QFETCH(int, which);
        QFETCH(QString, text);
        auto p = startProgram();
        p->mainWindow.show();
        // The main window has to be active first, as the focus is followed here on the real
        // display.
        QVERIFY(QTest::qWaitForWindowActive(&p->mainWindow));
        bool heldBack = false;
        bool focusedOnScreen = false;
        QString description;
        QStringList labels;
        const auto previous = setModalRunner([&](QDialog& d) {
            auto& box = static_cast<QMessageBox&>(d);
            d.show();
            // Taken straight after show, before the event loop has run: the window is not yet
            // exposed and the default button has no focus. The dialog's own focusWidget is checked
            // too, since that widget would receive the focus as soon as the window became active.
            heldBack = !d.windowHandle()->isExposed() && box.defaultButton() && !box.defaultButton()->hasFocus()
                && d.focusWidget() != box.defaultButton();
            // Runs the event loop for up to five seconds until the button has the focus, then
            // requires that the window is exposed by then.
            focusedOnScreen = QTest::qWaitFor([&] { return box.defaultButton()->hasFocus(); }, 5000)
                && d.windowHandle()->isExposed();
            description = QAccessible::queryAccessibleInterface(&d)->text(QAccessible::Description);
            // What a screen reader reads: the labels the alert shows.
            for (const QLabel* label : d.findChildren<QLabel*>())
                if (const QString name
                    = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label))->text(QAccessible::Name);
                    !name.isEmpty())
                    labels << name;
            d.hide();
            return static_cast<int>(QMessageBox::Cancel);
        });
        if (which == 0)
            showError(&p->mainWindow, "Unable to insert a line");
        else
            askToSaveChanges(&p->mainWindow, "/w/r.orv");
        setModalRunner(previous);
        QVERIFY(heldBack);
        QVERIFY(focusedOnScreen);
        // Read once, from its label: no description says it again.
        QCOMPARE(labels, QStringList{text});
        QVERIFY(description.isEmpty());
    }

    // A row come to by Up or Down shows only its current cell, the one that
    // says the character, its deed and its counters, to a reader of whole
    // rows; moving along it shows the rest again. Every cell stays reached
    // by its place and by its index, read by itself, headed by its name.
    void aRowComeToShowsOnlyItsCurrentCell()
    {
        auto p = startProgram();
        addCharacters(*p, {"12 14 Bea", "2 20 Dov"});
        QVERIFY(p->session.setCounters(0, {{"STUN", 30, 30, 5, true}}));
        p->turnChart().open();
        auto* table = find<QAbstractItemView>(p->turnChart(), "chart");
        QApplication::setActiveWindow(table->window());
        table->setFocus();
        QTRY_VERIFY(table->hasFocus());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(table);
        QVERIFY(a && a->tableInterface());
        QAccessibleTableInterface* cells = a->tableInterface();
        // A cell counts as showing when its accessible state lacks the invisible flag, whatever
        // the table paints.
        const auto showing = [&](int row, int column) { return !cells->cellAt(row, column)->state().invisible; };
        const auto shown = [&](int row) {
            QList<int> columns;
            for (int column = 0; column < cells->columnCount(); ++column)
                if (showing(row, column))
                    columns << column;
            return columns;
        };
        // Starts in row 0 so that Down is a real change of row. The column reached is then taken
        // from the table, not assumed to be 4.
        table->setCurrentIndex(table->model()->index(0, 4));
        QTest::keyClick(table, Qt::Key_Down);
        const QModelIndex current = table->currentIndex();
        QCOMPARE(current.row(), 1);
        QCOMPARE(shown(1), QList<int>{current.column()});
        // The narrowing touches only the row come to; row 0, just left, still shows more than
        // three cells.
        QVERIFY(shown(0).size() > 3);
        QAccessibleInterface* cell = cells->cellAt(1, current.column());
        QCOMPARE(a->focusChild(), cell);
        // The cell's index must lead back to the same interface, so hiding the others may not
        // shift the numbering of children.
        QCOMPARE(a->child(a->indexOfChild(cell)), cell);
        QCOMPARE(cell->tableCellInterface()->rowIndex(), 1);
        QCOMPARE(cell->tableCellInterface()->rowHeaderCells().value(0)->text(QAccessible::Name),
            table->model()->headerData(1, Qt::Vertical, Qt::AccessibleTextRole).toString());
        QVERIFY(!cells->cellAt(1, 1)->text(QAccessible::Name).isEmpty());
        // A move within the row ends the narrowing, and row 1 shows the same columns as row 0
        // again.
        QTest::keyClick(table, Qt::Key_Right);
        QCOMPARE(shown(1), shown(0));
        QTest::keyClick(table, Qt::Key_Up);
        // The column is asked for afresh because the Right key may have changed it.
        QCOMPARE(shown(0), QList<int>{table->currentIndex().column()});
    }
};

// The class is declared with Q_OBJECT in a source file, so its moc output has to be included here,
// after the declaration.
QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
