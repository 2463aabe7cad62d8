// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Tracker.h"
#include "files/RosterFile.h"
#include "files/Settings.h"
#include "files/SystemCalls.h"
#include "tests/support/Find.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "tests/support/TestFiles.h"
#include "ui/dialogs/Modal.h"
#include "ui/main/Program.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>

using namespace orvanel;
using orvanel::testing::find;
using orvanel::testing::ModalScript;
using orvanel::testing::ScriptedRandom;
using namespace orvanel::testing;

// Runs the whole program and drives its main window with synthesized clicks and keys, then checks
// what the labels, the order list, the message boxes and the files on disk show. Each test starts
// a program of its own, so no roster or phase carries over from one test to the next. A
// ModalScript stands in for the user at modal dialogs: it has to exist, with its answers and
// handlers set, before the action that opens a dialog, and afterwards holds what was opened, asked
// and reported. Slots ending in _data supply the rows that their namesakes fetch, one run per row.
class MainWindowTest : public ProgramTest {
    Q_OBJECT

private slots:
    void startsAtPhaseTwelveWithNextPhaseFocused()
    {
        // Made before the program, so that a dialog opened during start-up is recorded too; the
        // last check of this test relies on that.
        ModalScript modals;
        auto p = startProgram();
        MainWindow& f = p->mainWindow;
        QCOMPARE(f.windowHandle()->title(), QString("Orvanel"));
        QVERIFY(!f.isWindowModified());
        QCOMPARE(f.size(), QSize(302, 308));
        // Equal minimum and maximum sizes mean that the user cannot resize the window, which is
        // what lets the geometry test below compare exact rectangles.
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QCOMPARE(find<QLabel>(f, "phaseHeading")->text(), QString("Current Phase:"));
        QCOMPARE(find<QLabel>(f, "phaseLabel")->text(), QString("12"));
        QCOMPARE(find<QAbstractItemView>(f, "orderList")->model()->rowCount(), 0);
        QCOMPARE(f.focusWidget(), find<QPushButton>(f, "nextPhaseButton"));
        // The default frame is on what Enter presses, and the focus shows.
        QVERIFY(find<QPushButton>(f, "nextPhaseButton")->isDefault());
        QVERIFY(!find<QPushButton>(f, "addButton")->isDefault());
        // Qt sets this attribute when focus is moved by the keyboard, and styles may leave the
        // focus rectangle undrawn without it. The window has to carry it from the start, before a
        // key has been pressed.
        QVERIFY(f.testAttribute(Qt::WA_KeyboardFocusChange));
        QVERIFY(modals.opened.isEmpty());
    }

    void defaultFrameFollowsWhatEnterPresses()
    {
        auto p = startProgram();
        MainWindow& f = p->mainWindow;
        // Focus events reach widgets only in the active window. Without this, setFocus() would
        // merely note the widget for later, and the default frame would have nothing to follow.
        QApplication::setActiveWindow(&f);
        // Collects the names of the buttons that carry the default frame, not just the first one.
        // Comparing the result with a list of one name therefore checks two things at once: the
        // expected button has the frame, and no other button kept it when the focus moved on.
        const auto defaults = [&] {
            QStringList names;
            for (QPushButton* b : f.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
                if (b->isDefault())
                    names << b->objectName();
            return names;
        };
        for (const char* name : {"resetButton", "saveButton", "exitButton"}) {
            find<QPushButton>(f, name)->setFocus();
            QCOMPARE(defaults(), QStringList{name});
        }
        // From the order list Enter presses Add.
        find<QAbstractItemView>(f, "orderList")->setFocus();
        QCOMPARE(defaults(), QStringList{"addButton"});
    }

    // Rectangles are x, y, width, height within the window. The right-hand column is 89 wide and
    // ends at 208 + 89 = 297; the two small buttons at the bottom share it, as 256 + 41 = 297 too.
    // The list and the bottom row end at the same height, 24 + 281 = 272 + 33 = 305. A change to
    // one row usually calls for a matching change in its neighbours.
    void controlsStandWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("phaseHeading") << "phaseHeading" << QRect(8, 0, 140, 24) << "Current Phase:";
        QTest::newRow("orderList") << "orderList" << QRect(8, 24, 193, 281) << "";
        QTest::newRow("nextPhaseButton") << "nextPhaseButton" << QRect(208, 24, 89, 33) << "Next Phase";
        QTest::newRow("resetButton") << "resetButton" << QRect(208, 64, 89, 33) << "Reset";
        QTest::newRow("separator") << "separator" << QRect(208, 96, 89, 9) << "";
        QTest::newRow("loadButton") << "loadButton" << QRect(208, 112, 89, 33) << "Load";
        QTest::newRow("saveButton") << "saveButton" << QRect(208, 152, 89, 33) << "Save";
        QTest::newRow("addButton") << "addButton" << QRect(208, 192, 89, 33) << "Add";
        QTest::newRow("editButton") << "editButton" << QRect(208, 232, 89, 33) << "Edit";
        QTest::newRow("aboutButton") << "aboutButton" << QRect(208, 272, 41, 33) << "";
        QTest::newRow("exitButton") << "exitButton" << QRect(256, 272, 41, 33) << "";
    }

    void controlsStandWhereTheLayoutPutsThem()
    {
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        auto p = startProgram();
        MainWindow& f = p->mainWindow;
        QWidget* w = find<QWidget>(f, control);
        QCOMPARE(w->geometry(), geometry);
        // The text column counts for push buttons only. For the label, the list and the separator
        // the cast gives null and just the geometry is compared.
        if (auto* button = qobject_cast<QPushButton*>(w))
            QCOMPARE(button->text(), text);
    }

    // Walks the controls that a keyboard user can reach and asks the accessibility interface for
    // their names, as a screen reader would. The About and Exit buttons show no text, so they are
    // checked by name, with the tool tips that tell their keys.
    void everyControlHasAnAccessibleName()
    {
        auto p = startProgram();
        for (QWidget* w : p->mainWindow.findChildren<QWidget*>()) {
            // isVisibleTo() asks whether the widget would show if the window did, so hidden
            // helpers are passed over whatever the state of the window. Widgets without Tab focus
            // are passed over as well.
            if (!w->isVisibleTo(&p->mainWindow) || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            // The message is the widget's class name, since a control that fails here may have no
            // better name to report.
            QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), w->metaObject()->className());
        }
        QCOMPARE(find<QPushButton>(p->mainWindow, "aboutButton")->accessibleName(), QString("About"));
        QCOMPARE(find<QPushButton>(p->mainWindow, "exitButton")->accessibleName(), QString("Exit"));
        QCOMPARE(find<QPushButton>(p->mainWindow, "aboutButton")->toolTip(), QString("About (F1)"));
        QCOMPARE(find<QPushButton>(p->mainWindow, "exitButton")->toolTip(), QString("Exit (Ctrl+Q)"));
    }

    void tabRunsThroughTheButtonsInTheirOrder()
    {
        auto p = startProgram();
        MainWindow& f = p->mainWindow;
        // The first button stands at the end again, so the walk also checks that Tab wraps round.
        // Ten entries make nine steps.
        const QList<QWidget*> expected = {find<QPushButton>(f, "nextPhaseButton"),
            find<QAbstractItemView>(f, "orderList"), find<QPushButton>(f, "loadButton"),
            find<QPushButton>(f, "saveButton"), find<QPushButton>(f, "exitButton"), find<QPushButton>(f, "editButton"),
            find<QPushButton>(f, "addButton"), find<QPushButton>(f, "resetButton"), find<QPushButton>(f, "aboutButton"),
            find<QPushButton>(f, "nextPhaseButton")};
        QWidget* w = find<QPushButton>(f, "nextPhaseButton");
        for (int i = 1; i < expected.size(); ++i) {
            w = w->nextInFocusChain();
            // The focus chain links the window's child widgets together, including labels and
            // hidden ones. Skipping those without Tab focus or not visible gives the stops that
            // the Tab key itself would make.
            while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&f))
                w = w->nextInFocusChain();
            QCOMPARE(w, expected[i]);
        }
    }

    // Follows one roster through steps, toggles and a reset. Both characters act in phase 12, but
    // only Quick, whose first number is 12, also acts in phase 1, so the list's contents tell
    // which of the two orders is on show. Quick stands before Seven as 10 is above 9.
    void nextPhaseResetAndTheToggleThroughClicksAndKeys()
    {
        auto p = startProgram();
        MainWindow& f = p->mainWindow;
        addCharacters(*p, {"12 10 Quick", "7 9 Seven"});
        QCOMPARE(namesIn(find<QAbstractItemView>(f, "orderList")), QStringList({"Quick", "Seven"}));

        QTest::mouseClick(find<QPushButton>(f, "nextPhaseButton"), Qt::LeftButton);
        QCOMPARE(find<QLabel>(f, "phaseLabel")->text(), QString("1"));
        QCOMPARE(namesIn(find<QAbstractItemView>(f, "orderList")), QStringList({"Quick"}));

        // A click on an entry shows the order before.
        QTest::mouseClick(find<QAbstractItemView>(f, "orderList")->viewport(), Qt::LeftButton, {},
            find<QAbstractItemView>(f, "orderList")
                ->visualRect(find<QAbstractItemView>(f, "orderList")->model()->index(0, 0))
                .center());
        QCOMPARE(find<QLabel>(f, "phaseLabel")->text(), QString("Previous: 12"));
        QCOMPARE(namesIn(find<QAbstractItemView>(f, "orderList")), QStringList({"Quick", "Seven"}));
        // The toggle has to leave nothing selected. A click or an arrow toggles by selecting an
        // entry, so an entry left selected could not be picked again to toggle back.
        QVERIFY(find<QAbstractItemView>(f, "orderList")->selectionModel()->selectedIndexes().isEmpty());

        // An arrow key that moves the selection does the same.
        find<QAbstractItemView>(f, "orderList")->setFocus();
        QTest::keyClick(find<QAbstractItemView>(f, "orderList"), Qt::Key_Down);
        QCOMPARE(find<QLabel>(f, "phaseLabel")->text(), QString("1"));
        QCOMPARE(namesIn(find<QAbstractItemView>(f, "orderList")), QStringList({"Quick"}));

        // Five steps from phase 1 give phase 6. The two toggles before changed only what was
        // shown, not the phase itself; had they moved it, this count would be off.
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(find<QPushButton>(f, "nextPhaseButton"), Qt::LeftButton);
        QCOMPARE(find<QLabel>(f, "phaseLabel")->text(), QString("6"));
        QTest::mouseClick(find<QPushButton>(f, "resetButton"), Qt::LeftButton);
        QCOMPARE(find<QLabel>(f, "phaseLabel")->text(), QString("12"));
        // Reset goes back to phase 12, and the order before it is then that of phase 11, not that
        // of phase 6, where the clicks had left off.
        QTest::keyClick(find<QAbstractItemView>(f, "orderList"), Qt::Key_Down);
        QCOMPARE(find<QLabel>(f, "phaseLabel")->text(), QString("Previous: 11"));
    }

    void anyArrowTogglesAfterARefill_data()
    {
        QTest::addColumn<int>("key");
        // Only the first element spells out its type; the element type is deduced from it and the
        // bare braces after it convert to that. The key is cast to int because a row's values must
        // have exactly the type of their column.
        for (const auto& [name, key] :
            {std::pair{"Up", Qt::Key_Up}, {"Down", Qt::Key_Down}, {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}})
            QTest::newRow(name) << int(key);
    }

    // A refill leaves no row current, so after Tab into the list any arrow
    // picks the first entry, and so toggles.
    void anyArrowTogglesAfterARefill()
    {
        QFETCH(int, key);
        auto p = startProgram();
        MainWindow& f = p->mainWindow;
        QApplication::setActiveWindow(&f);
        addCharacters(*p, {"12 10 Quick", "7 9 Seven"});
        QTest::mouseClick(find<QPushButton>(f, "nextPhaseButton"), Qt::LeftButton);
        auto* list = find<QAbstractItemView>(f, "orderList");
        // Relies on the list coming right after Next Phase in the Tab order, which
        // tabRunsThroughTheButtonsInTheirOrder checks.
        QTest::keyClick(find<QPushButton>(f, "nextPhaseButton"), Qt::Key_Tab);
        QCOMPARE(f.focusWidget(), list);
        // Having focus is not the same as having a current row: the list holds Quick here, yet no
        // index is current.
        QVERIFY(!list->currentIndex().isValid());
        QTest::keyClick(list, Qt::Key(key));
        QCOMPARE(find<QLabel>(f, "phaseLabel")->text(), QString("Previous: 12"));
        // The toggle filled the list again, so again no row is current and the next arrow would
        // toggle back.
        QVERIFY(!list->currentIndex().isValid());
    }

    // A step on a long roster lays the whole list out in one pass: its
    // scroll bar has its full length at once, not growing slice by slice
    // on timers after the program looked idle.
    void aStepLaysOutTheWholeOrderListAtOnce()
    {
        std::vector<std::string> lines;
        // The first number is 12 throughout, so that all 3000 characters act in phase 1 and the
        // list is full after one step. The second number runs from 1 to 200 and repeats, which
        // gives 15 characters to each value and so many ties to order.
        for (int i = 0; i < 3000; ++i)
            lines.push_back("12 " + std::to_string(i % 200 + 1) + " Character " + std::to_string(i));
        auto p = start(lines);
        MainWindow& f = p->mainWindow;
        auto* list = find<QAbstractItemView>(f, "orderList");
        QTest::mouseClick(find<QPushButton>(f, "nextPhaseButton"), Qt::LeftButton);
        QCOMPARE(list->model()->rowCount(), 3000);
        // Forces the pending layout now. With a layout done in batches this would cover the first
        // batch alone, and the rest would follow from timers.
        list->doItemsLayout();
        const int laidOut = list->verticalScrollBar()->maximum();
        // Gives such timers time to fire. If the scroll bar's maximum has not grown meanwhile, the
        // first pass had covered the whole list.
        QTest::qWait(100);
        QCOMPARE(laidOut, list->verticalScrollBar()->maximum());
        // Two equal lengths prove little if both are short, or zero. A lower bound rules that out.
        QVERIFY(laidOut > 2000);
    }

    // Clicks where a first row would be, then presses an arrow. With no entry to select there is
    // nothing to toggle, so the label keeps its plain number instead of changing to the
    // "Previous:" form.
    void clickOnAnEmptyOrderListDoesNothing()
    {
        auto p = startProgram();
        MainWindow& f = p->mainWindow;
        QTest::mouseClick(find<QAbstractItemView>(f, "orderList")->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        QTest::keyClick(find<QAbstractItemView>(f, "orderList"), Qt::Key_Down);
        QCOMPARE(find<QLabel>(f, "phaseLabel")->text(), QString("12"));
    }

    // Covers the keys that act as buttons. Return presses the focused button, or Add from the
    // order list; Esc opens the Edit dialog even while another button has the key. The script
    // records dialogs by class name, in the order they opened, which shows which button was
    // pressed.
    void enterPressesTheFocusedButtonOrAddAndEscPressesEdit()
    {
        ModalScript modals;
        auto p = startProgram();
        MainWindow& f = p->mainWindow;
        find<QPushButton>(f, "nextPhaseButton")->setFocus();
        QTest::keyClick(find<QPushButton>(f, "nextPhaseButton"), Qt::Key_Return);
        QCOMPARE(find<QLabel>(f, "phaseLabel")->text(), QString("1"));
        QVERIFY(modals.opened.isEmpty());

        QTest::keyClick(find<QAbstractItemView>(f, "orderList"), Qt::Key_Return);
        QCOMPARE(modals.opened, QStringList({"orvanel::AddCharacterDialog"}));
        // Enter on the number pad arrives with the keypad modifier set. It must not count as a
        // held modifier, or this key would be ignored like the Shift, Ctrl and Alt combinations
        // further down.
        QTest::keyClick(find<QAbstractItemView>(f, "orderList"), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(modals.opened.size(), 2);
        QTest::keyClick(find<QPushButton>(f, "nextPhaseButton"), Qt::Key_Escape);
        QCOMPARE(modals.opened.last(), QString("orvanel::EditCharactersDialog"));
        QTest::keyClick(find<QPushButton>(f, "aboutButton"), Qt::Key_Return);
        QCOMPARE(modals.opened.last(), QString("orvanel::AboutBox"));

        // Not with Shift, Ctrl or Alt held.
        const qsizetype before = modals.opened.size();
        // Counting dialogs is enough for the first two keys. Alt+Return on Next Phase would open
        // none, so the phase label is compared as well.
        QTest::keyClick(find<QAbstractItemView>(f, "orderList"), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(find<QPushButton>(f, "nextPhaseButton"), Qt::Key_Escape, Qt::ControlModifier);
        QTest::keyClick(find<QPushButton>(f, "nextPhaseButton"), Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(modals.opened.size(), before);
        QCOMPARE(find<QLabel>(f, "phaseLabel")->text(), QString("1"));
    }

    // Esc runs the Edit dialog while Save has the focus. Afterwards the focus must be on Save
    // again, neither lost to the closed dialog nor moved to the Edit button that Esc stands for.
    void focusComesBackAfterADialog()
    {
        ModalScript modals;
        auto p = startProgram();
        QApplication::setActiveWindow(&p->mainWindow);
        find<QPushButton>(p->mainWindow, "saveButton")->setFocus();
        QTest::keyClick(find<QPushButton>(p->mainWindow, "saveButton"), Qt::Key_Escape);
        QCOMPARE(p->mainWindow.focusWidget(), find<QPushButton>(p->mainWindow, "saveButton"));
    }

    void failuresShowInTheErrorBoxAsPlainText()
    {
        ModalScript modals;
        auto p = startProgram();
        addCharacters(*p, {"12 14 Bea"});
        // Puts the line straight into the tracker, so its bad number is first met by the recompute
        // that Next Phase starts. The number is written as markup on purpose: the error box quotes
        // it, and rich text would show a bold x in place of the characters typed.
        mutableTracker(p->session).addLine("12 <b>x</b> Bob");
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "nextPhaseButton"), Qt::LeftButton);
        QCOMPARE(modals.errors.size(), std::size_t{1});
        const auto& box = modals.errors.front();
        QCOMPARE(box.title, QString("Orvanel"));
        QCOMPARE(box.text, QString("'<b>x</b>' is not a valid integer value."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.format, Qt::PlainText);
        // The window shows what the failed recompute left.
        QCOMPARE(find<QLabel>(p->mainWindow, "phaseLabel")->text(), QString("1"));
        QCOMPARE(find<QAbstractItemView>(p->mainWindow, "orderList")->model()->rowCount(), 0);
        // And goes on working.
        QCOMPARE(p->session.tracker().lineAt(1), std::string("12 <b>x</b> Bob"));
        // The bad line has to go before Reset, which recomputes as well and would fail on it
        // again. The list then filling with Bea shows that one failure leaves the window usable.
        mutableTracker(p->session).deleteLine(1);
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "resetButton"), Qt::LeftButton);
        QCOMPARE(namesIn(find<QAbstractItemView>(p->mainWindow, "orderList")), QStringList({"Bea"}));
    }

    // Each row gives whether the roster was changed, the answer to the question, whether the
    // window closes and whether the file is written. The unchanged row has Cancel as its answer
    // deliberately: were the question asked after all, the window would stay open and the row
    // would fail.
    void exitAsksOnlyWhenTheRosterChanged_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        QTest::newRow("unchanged") << false << int(QMessageBox::Cancel) << true << false;
        QTest::newRow("save") << true << int(QMessageBox::Save) << true << true;
        QTest::newRow("discard") << true << int(QMessageBox::Discard) << true << false;
        QTest::newRow("cancel") << true << int(QMessageBox::Cancel) << false << false;
    }

    void exitAsksOnlyWhenTheRosterChanged()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        ModalScript modals;
        QTemporaryDir dir;
        const QString path = writeFile(dir, "ROSTER.orv", "12 14 Bea\r\n");
        auto p = startProgram({"orvanel", path});
        MainWindow& f = p->mainWindow;
        if (changed)
            addCharacters(*p, {"2 20 Dov"});
        // Loading a roster does not mark the window as modified; adding to it does. The question
        // at exit is expected in just the same cases.
        QCOMPARE(f.isWindowModified(), changed);
        modals.answers = {QMessageBox::StandardButton(answer)};
        QTest::mouseClick(find<QPushButton>(f, "exitButton"), Qt::LeftButton);
        QCOMPARE(modals.questions, changed ? QStringList{"Save the changes to ROSTER.orv?"} : QStringList());
        if (changed)
            QCOMPARE(modals.buttons.front(), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QCOMPARE(!f.isVisible(), closes);
        // Reads the file back from disk, so what counts is what was really written. Dov's line,
        // ended by CR and LF as in the loaded file, may be there only after the answer Save; the
        // other three rows must leave the bytes as they were.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved ? QByteArray("12 14 Bea\r\n2 20 Dov\r\n") : QByteArray("12 14 Bea\r\n"));
        QVERIFY(modals.errors.empty());
    }

    void aSaveThatFailsKeepsTheWindowOpen()
    {
        ModalScript modals;
        auto p = startProgram();
        MainWindow& f = p->mainWindow;
        addCharacters(*p, {"2 20 Dov"});
        // A new roster: Save asks for a name, here one in no folder.
        QTemporaryDir dir;
        modals.on<QFileDialog>([&](QFileDialog& d) {
            d.selectFile(dir.filePath("missing dir/r"));
            // done() is protected in QFileDialog but public in QDialog, hence the cast. Calling it
            // directly also skips accept(), which would look at the chosen name first and might
            // keep the dialog open.
            static_cast<QDialog&>(d).done(QDialog::Accepted);
        });
        // The native dialog is not made of Qt widgets. With Qt's own dialog the name chosen in the
        // handler is the one that the program reads back.
        f.saveDialog()->setOption(QFileDialog::DontUseNativeDialog);
        modals.answers = {QMessageBox::Save};
        f.close(); // as the title bar's close button does
        QCOMPARE(modals.questions, QStringList{"Save the new roster?"});
        QVERIFY(f.isVisible());
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QVERIFY(modals.errors.front().text.contains("No such file or directory"));
        // The changes must still count as unsaved, so that the next attempt to close asks again.
        QVERIFY(f.isWindowModified());
    }

    void loadAsksFirstAndPhaseStepsAreNoChange()
    {
        ModalScript modals;
        auto p = startProgram();
        MainWindow& f = p->mainWindow;
        // Three steps from phase 12 of turn 1: the first goes to phase 1 of turn 2, the next two
        // to phases 2 and 3. This is the "turn 2, phase 3" in the question below. A combat moves
        // on without the roster being modified.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(find<QPushButton>(f, "nextPhaseButton"), Qt::LeftButton);
        QVERIFY(!f.isWindowModified());
        addCharacters(*p, {"2 20 Dov"});
        QVERIFY(f.isWindowModified());
        // The combat under way is asked of first (Discard), then the roster:
        // Cancel, no Load dialog, the roster as it was.
        modals.answers = {QMessageBox::Discard};
        QTest::mouseClick(find<QPushButton>(f, "loadButton"), Qt::LeftButton);
        // The list stands in parentheses because the preprocessor does not treat braces as
        // grouping and would split the macro's arguments at the comma inside them.
        QCOMPARE(modals.questions, (QStringList{"Save the combat at turn 2, phase 3 first?", "Save the new roster?"}));
        QCOMPARE(modals.opened, (QStringList{"QMessageBox", "QMessageBox"}));
        QCOMPARE(p->session.tracker().lineCount(), 1);
    }

    void aLoadThatDoesNotHappenKeepsTheChangesAndTheName()
    {
        ModalScript modals;
        QTemporaryDir dir;
        const QString path = writeFile(dir, "ROSTER.orv", "12 14 Bea\r\n");
        auto p = startProgram({"orvanel", path});
        MainWindow& f = p->mainWindow;
        f.openDialog()->setOption(QFileDialog::DontUseNativeDialog);
        addCharacters(*p, {"2 20 Dov"});
        // Discard, then a folder that cannot be opened; then Discard and Cancel.
        modals.answers = {QMessageBox::Discard, QMessageBox::Discard};
        int loads = 0;
        // One handler serves both clicks. The count makes the first choose the folder itself,
        // which fails with an error, and the second cancel the dialog.
        modals.on<QFileDialog>([&](QFileDialog& d) {
            if (loads++ == 0) {
                d.selectFile(dir.path());
                static_cast<QDialog&>(d).done(QDialog::Accepted);
            } else {
                d.reject();
            }
        });
        QTest::mouseClick(find<QPushButton>(f, "loadButton"), Qt::LeftButton);
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QTest::mouseClick(find<QPushButton>(f, "loadButton"), Qt::LeftButton);
        QCOMPARE(p->session.tracker().lineCount(), 2);
        QVERIFY(f.isWindowModified());
        // The roster still has its changes and its file.
        modals.answers.clear();
        f.close();
        QCOMPARE(modals.questions.last(), QString("Save the changes to ROSTER.orv?"));
        QVERIFY(f.isVisible());
    }

    // Two things that exist under the given name but cannot be read as a roster, each with the end
    // of the message it should give.
    void aStartUpNameThatDidNotLoadIsNotTheRostersName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder"
                                << "Is a directory";
        QTest::newRow("pipe") << "pipe"
                              << "It is not a regular file";
    }

    void aStartUpNameThatDidNotLoadIsNotTheRostersName()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        ModalScript modals;
        QTemporaryDir dir;
        const QString path = dir.filePath("u.orv");
        if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        else
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        auto p = startProgram({"orvanel", path});
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QVERIFY(modals.errors.front().text.endsWith(reason + "."));
        addCharacters(*p, {"2 20 Dov"});
        // Save asks for a name: the unread file is never written over.
        modals.answers = {QMessageBox::Save};
        p->mainWindow.close();
        // The question speaks of a new roster, and the last dialog opened is the one that asks for
        // a file name. Had the failed name been kept, Save would have gone to it without asking.
        QCOMPARE(modals.questions, QStringList{"Save the new roster?"});
        QCOMPARE(modals.opened.last(), QString("QFileDialog"));
    }

    // Loads a file three lines longer than a roster can hold. What fitted is kept, but as an
    // unsaved roster without a file name: saving under the old name would replace 32,770 lines
    // with 32,767 and lose the last three.
    void aPartlyLoadedFileIsANewUnsavedRoster()
    {
        ModalScript modals;
        QTemporaryDir dir;
        QByteArray bytes;
        for (int i = 0; i < Tracker::kMaxLines + 3; ++i)
            bytes += "12 5 n" + QByteArray::number(i) + "\r\n";
        const QString path = writeFile(dir, "big.orv", bytes);
        auto p = startProgram({"orvanel", path});
        MainWindow& f = p->mainWindow;
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QCOMPARE(modals.errors.front().text,
            QString("Unable to insert a line. Only the first 32,767 of 32,770 lines of big.orv were loaded."));
        QCOMPARE(p->session.tracker().lineCount(), Tracker::kMaxLines);
        QVERIFY(f.isWindowModified());
        QCOMPARE(find<QAbstractItemView>(f, "orderList")->model()->rowCount(), Tracker::kMaxLines);
        // Exit asks to save a new roster; Discard leaves the file whole.
        modals.answers = {QMessageBox::Discard};
        f.close();
        QCOMPARE(modals.questions, QStringList{"Save the new roster?"});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }

    void aSaveWhoseFolderCannotBeSyncedIsSavedAndSaysSo()
    {
        // The folder's sync fails; the file itself is saved.
        struct FolderSyncFails : SystemCalls {
            int fsync(int fd) override
            {
                struct stat info { };
                if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
                    errno = EIO;
                    return -1;
                }
                return SystemCalls::fsync(fd);
            }
        } calls;
        ModalScript modals;
        QTemporaryDir dir;
        const QString path = writeFile(dir, "r.orv", "12 14 Bea\r\n");
        auto p = startProgram({"orvanel", path});
        addCharacters(*p, {"2 20 Dov"});
        // Put in place after the load and just for the close. The former object is restored before
        // the first check, because a failing QCOMPARE returns from the test at once and would
        // leave the program pointing at a local object that is gone.
        SystemCalls* before = setSystemCalls(&calls);
        modals.answers = {QMessageBox::Save};
        p->mainWindow.close();
        setSystemCalls(before);
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QCOMPARE(modals.errors.front().text,
            QString("The roster file \"%1\" was saved, but its folder could not be synced: Input/output error.")
                .arg(path));
        // The data did reach the file, so the save counts: the window is unmodified and closes in
        // spite of the message. Compare aSaveThatFailsKeepsTheWindowOpen, where nothing was
        // written.
        QVERIFY(!p->mainWindow.isWindowModified());
        QVERIFY(!p->mainWindow.isVisible());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("12 14 Bea\r\n2 20 Dov\r\n"));
    }

    void aRosterFromTheCommandLineSetsTheLastFolder()
    {
        ModalScript modals;
        QTemporaryDir dir;
        // Overwrites the stored folder first, so that a value left by an earlier test cannot make
        // this one pass.
        Settings::user().setValue("lastFolder", QString());
        const QString path = writeFile(dir, "r.orv", "12 14 Bea\r\n");
        auto p = startProgram({"orvanel", path});
        // Both sides are made canonical because the temporary folder may be reached through a
        // symbolic link, and two spellings of one folder would compare as different.
        QCOMPARE(QFileInfo(p->mainWindow.openDialog()->directory().absolutePath()).canonicalFilePath(),
            QFileInfo(dir.path()).canonicalFilePath());
        QCOMPARE(QFileInfo(Settings::user().value("lastFolder")).canonicalFilePath(),
            QFileInfo(dir.path()).canonicalFilePath());
    }

    // Sends the keys to the window and not to a button, so they have to work as shortcuts. The
    // roster is unchanged and no combat is under way, so Ctrl+O goes straight to the file dialog
    // and Ctrl+Q closes without a question.
    void shortcutsPressTheirButtons()
    {
        ModalScript modals;
        auto p = startProgram();
        MainWindow& f = p->mainWindow;
        QApplication::setActiveWindow(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(modals.opened, QStringList({"orvanel::AboutBox", "QFileDialog", "QFileDialog"}));
        QCOMPARE(find<QPushButton>(f, "loadButton")->toolTip(), QString("Load (Ctrl+O)"));
        QCOMPARE(find<QPushButton>(f, "saveButton")->toolTip(), QString("Save (Ctrl+S)"));
        QTest::keyClick(&f, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!f.isVisible());
    }

    void ctrlNStepsThePhaseInTheMainWindowAsOnTheBoard()
    {
        ModalScript modals;
        auto p = startProgram();
        addCharacters(*p, {"12 14 Bea", "2 20 Dov"});
        MainWindow& f = p->mainWindow;
        QApplication::setActiveWindow(&f);
        // From the order list, and from the button that has the focus.
        find<QWidget>(f, "orderList")->setFocus();
        // The key goes to whichever widget has the focus, so this also shows that neither the list
        // nor the button keeps Ctrl+N for itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(p->session.tracker().phase(), 1);
        QCOMPARE(find<QLabel>(f, "phaseLabel")->text(), QString("1"));
        find<QWidget>(f, "nextPhaseButton")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(p->session.tracker().phase(), 2);
        // With the board open beside it, each window's key steps once.
        TurnChartWindow& board = p->turnChart();
        board.open();
        QApplication::setActiveWindow(&f);
        QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(p->session.tracker().phase(), 3);
        QApplication::setActiveWindow(&board);
        QTest::keyClick(&board, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(p->session.tracker().phase(), 4);
        QVERIFY(modals.errors.empty());
    }

    // At phase 12 of the last turn Next Phase is refused with a sentence in
    // the error box, from the main window and the board alike, the turn and
    // the history as they were; Reset still begins a new combat.
    void theLastTurnRefusesNextPhaseWithAWord_data()
    {
        QTest::addColumn<bool>("board");
        QTest::newRow("main window, Return") << false;
        QTest::newRow("board, Ctrl+N") << true;
    }

    void theLastTurnRefusesNextPhaseWithAWord()
    {
        QFETCH(bool, board);
        ModalScript modals;
        auto p = startProgram();
        addCharacters(*p, {"12 14 Bea", "2 20 Dov"});
        // Takes the turn state out, changes the turn number and puts it back. Stepping there from
        // turn 1 would need 999,999 turns of 12 phases, that is 11,999,988 steps. The state must
        // be returned before the tracker is used again; the phase, checked next, is still 12.
        Tracker::TurnState turn = mutableTracker(p->session).takeTurn();
        turn.combat.turn = kMaxTurn;
        mutableTracker(p->session).putTurn(std::move(turn));
        QCOMPARE(p->session.tracker().phase(), 12);
        // Counted before the refused step. A step that recorded itself and was refused only
        // afterwards would leave an entry to undo that had changed nothing.
        const int entries = p->session.history()->count();
        MainWindow& f = p->mainWindow;
        if (board) {
            TurnChartWindow& chart = p->turnChart();
            chart.open();
            QApplication::setActiveWindow(&chart);
            QTest::keyClick(&chart, Qt::Key_N, Qt::ControlModifier);
        } else {
            QApplication::setActiveWindow(&f);
            find<QWidget>(f, "nextPhaseButton")->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QCOMPARE(modals.errors.front().text,
            QString("Turn 1000000 is the last of a combat: Next Phase goes no further; Reset begins a new combat."));
        QCOMPARE(p->session.tracker().combat().turn(), kMaxTurn);
        QCOMPARE(p->session.tracker().phase(), 12);
        QCOMPARE(p->session.history()->count(), entries);
        // Reset returns to turn 1 at phase 12, from where Next Phase works again and gives phase
        // 1. Without this the refusal would be a dead end.
        p->session.resetPhase();
        QCOMPARE(p->session.tracker().combat().turn(), 1);
        p->session.nextPhase();
        QCOMPARE(p->session.tracker().phase(), 1);
    }

    void theShortcutsWorkWhileTheTurnChartHasTheFocus()
    {
        ModalScript modals;
        auto p = startProgram();
        addCharacters(*p, {"12 14 Bea", "2 20 Dov"});
        // Gives the history something to undo. The texts of the two actions are compared as well:
        // Undo names the deletion, while Redo stands alone until something has been undone.
        p->session.deleteCharacter(0);
        auto* undo = find<QAction>(p->mainWindow, "undoAction");
        QCOMPARE(undo->text(), QString("Undo Delete Bea"));
        QCOMPARE(find<QAction>(p->mainWindow, "redoAction")->text(), QString("Redo"));
        TurnChartWindow& chart = p->turnChart();
        chart.open();
        QApplication::setActiveWindow(&chart);
        QVERIFY(QTest::qWaitForWindowActive(&chart));
        // The chart may be active without one of its children having the focus. The window itself
        // then takes the keys.
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : &chart;
        QCOMPARE(focused->window(), &chart);
        // The actions belong to the main window, yet the key is pressed in the chart. Undo brings
        // Bea back, for two lines, and redo deletes her again, for one.
        QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p->session.tracker().lineCount(), 2);
        QCOMPARE(find<QAction>(p->mainWindow, "redoAction")->text(), QString("Redo Delete Bea"));
        QTest::keyClick(focused, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(p->session.tracker().lineCount(), 1);
        QTest::keyClick(focused, Qt::Key_F1);
        QTest::keyClick(focused, Qt::Key_O, Qt::ControlModifier);
        // Load asks first: the roster has changes; Cancel.
        QCOMPARE(modals.opened, QStringList({"orvanel::AboutBox", "QMessageBox"}));
        QCOMPARE(modals.questions, QStringList{"Save the new roster?"});
    }

    void aDroppedFileLoadsAndOthersAreRefused()
    {
        ModalScript modals;
        QTemporaryDir dir;
        const QString one = writeFile(dir, "one.orv", "12 14 Bea\r\n");
        const QString two = writeFile(dir, "two.orv", "2 20 Dov\r\n");
        auto p = startProgram();
        MainWindow& f = p->mainWindow;
        // Plays a drag in two stages as the system does. The window must accept the enter event,
        // or no drop follows; the return value tells which it was. Both events only point to the
        // data, so it has to live until the second has been sent.
        const auto drop = [&](const QList<QUrl>& urls) {
            QMimeData data;
            data.setUrls(urls);
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&f, &enter);
            if (!enter.isAccepted())
                return false;
            QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&f, &dropped);
            return true;
        };
        // Three refusals: two files at once, a folder, and an address that is not a local file.
        // The roster is still empty after them, so a refusal at the enter stage has loaded
        // nothing.
        QVERIFY(!drop({QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)}));
        QVERIFY(!drop({QUrl::fromLocalFile(dir.path())}));
        QVERIFY(!drop({QUrl("https://example.org/r.orv")}));
        QCOMPARE(p->session.tracker().lineCount(), 0);
        QVERIFY(drop({QUrl::fromLocalFile(one)}));
        QCOMPARE(p->session.tracker().roster().lines(), std::vector<std::string>{"12 14 Bea"});
        QCOMPARE(namesIn(find<QAbstractItemView>(f, "orderList")), QStringList{"Bea"});
        QVERIFY(modals.errors.empty());
    }

    void theLastFolderIsRememberedAcrossRuns()
    {
        ModalScript modals;
        QTemporaryDir dir;
        Settings::user().setValue("lastFolder", QString());
        const QString path = writeFile(dir, "r.orv", "12 14 Bea\r\n");
        {
            auto p = startProgram();
            modals.on<QFileDialog>([&](QFileDialog& d) {
                d.selectFile(path);
                static_cast<QDialog&>(d).done(QDialog::Accepted);
            });
            p->mainWindow.openDialog()->setOption(QFileDialog::DontUseNativeDialog);
            QTest::mouseClick(find<QPushButton>(p->mainWindow, "loadButton"), Qt::LeftButton);
            QCOMPARE(p->session.tracker().lineCount(), 1);
        }
        auto next = startProgram();
        QCOMPARE(QFileInfo(next->mainWindow.openDialog()->directory().absolutePath()).canonicalFilePath(),
            QFileInfo(dir.path()).canonicalFilePath());
        QCOMPARE(QFileInfo(next->mainWindow.saveDialog()->directory().absolutePath()).canonicalFilePath(),
            QFileInfo(dir.path()).canonicalFilePath());
    }

    // One name loads its file. Two names load nothing, even though both are the same good file,
    // and a name that does not exist gives an empty roster without an error.
    void commandLineLoadsOneArgumentOnly()
    {
        ModalScript modals;
        QTemporaryDir dir;
        const QString path = writeFile(dir, "my roster.orv", "2 20 Dov\r\n12 14 Bea\r\n");

        auto one = startProgram({"orvanel", path});
        QCOMPARE(namesIn(find<QAbstractItemView>(one->mainWindow, "orderList")), QStringList({"Dov", "Bea"}));
        auto two = startProgram({"orvanel", path, path});
        QCOMPARE(two->session.tracker().lineCount(), 0);
        auto missing = startProgram({"orvanel", dir.filePath("nothing.orv")});
        QCOMPARE(missing->session.tracker().lineCount(), 0);
        QVERIFY(modals.errors.empty());
    }

    // The program reads its command line and hands the main window the one
    // file it names, or none; the window is never given the line itself.
    void theProgramHandsTheMainWindowTheFileNamed_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("a name") << QStringList({"orvanel", "r.orv"}) << "r.orv";
        QTest::newRow("after --, one with a dash") << QStringList({"orvanel", "--", "-r.orv"}) << "-r.orv";
        QTest::newRow("-- before the name") << QStringList({"orvanel", "--", "r.orv"}) << "r.orv";
        QTest::newRow("two names") << QStringList({"orvanel", "r.orv", "-r.orv"}) << QString();
    }

    void theProgramHandsTheMainWindowTheFileNamed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, loaded);
        ModalScript modals;
        QTemporaryDir dir;
        writeFile(dir, "r.orv", "12 14 Bea\r\n");
        writeFile(dir, "-r.orv", "2 20 Dov\r\n12 14 Bea\r\n");
        const QString before = QDir::currentPath();
        // The names in the rows are relative, so the program has to start inside the folder that
        // holds them. The old folder is restored before the checks, as a failed check returns at
        // once and would leave later tests in a folder that is about to be deleted.
        QVERIFY(QDir::setCurrent(dir.path()));
        auto p = startProgram(arguments);
        QDir::setCurrent(before);
        QCOMPARE(QFileInfo(QString::fromStdString(p->session.fileName())).fileName(), loaded);
        // The two files differ in length, one line against two, so the count shows which of them
        // was read and not merely which name was kept.
        QCOMPARE(p->session.tracker().lineCount(), loaded.isEmpty() ? 0 : loaded == "r.orv" ? 1 : 2);
        QVERIFY(modals.errors.empty());
    }

    void commandLineNameReachesTheSystemAsItsBytes()
    {
        ModalScript modals;
        QTemporaryDir dir;
        // A lone E9 byte is not valid UTF-8, so a name passed through QString would not come back
        // as the same bytes where names are UTF-8. The name therefore stays a std::string, and the
        // program is built directly from it instead of by startProgram(). The escape ends at the
        // dot, which is not a hexadecimal digit.
        const std::string name = QFile::encodeName(dir.path()).toStdString() + "/caf\xE9.orv";
        {
            std::ofstream file(name, std::ios::binary);
            file << "12 14 Bea\r\n";
        }
        Program p(std::vector<std::string>{"orvanel", name}, std::make_unique<ScriptedRandom>());
        QCOMPARE(p.session.tracker().lineCount(), 1);
        QVERIFY(modals.errors.empty());
        // Removed here by its exact bytes, since the temporary folder's own clean-up goes by
        // QString names.
        std::remove(name.c_str());
    }

    // The error comes up while the program is still starting, so the box needs care: it must be
    // centred on the window and use the program's own font. The bad line stays in the roster,
    // where the user can correct it, and the window opens all the same.
    void badRosterOnTheCommandLineIsShownAndTheWindowStillComes()
    {
        ModalScript modals;
        QTemporaryDir dir;
        const QString path = writeFile(dir, "bad.orv", "x 1 Bad\r\n");
        auto p = startProgram({"orvanel", path});
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QCOMPARE(modals.errors.front().text, QString("'' is not a valid integer value."));
        // Where the window comes, in the program's font, with the OK glyph.
        const auto& box = modals.errors.front();
        // (The window's frame, added once it is shown, may move it by its width.)
        const QPoint off = box.frame.center() - p->mainWindow.frameGeometry().center();
        // The distance is the sum of both offsets: 5 and 3 make 8 and pass, 5 and 4 make 9 and
        // fail.
        QVERIFY2(off.manhattanLength() <= 8, qPrintable(QString("off by %1,%2").arg(off.x()).arg(off.y())));
        // pixelSize() gives -1 for a font whose size was set in points, so this also checks that
        // the size was set in pixels.
        QCOMPARE(box.font.pixelSize(), 13);
        QVERIFY(box.okGlyph);
        QVERIFY(p->mainWindow.isVisible());
        QCOMPARE(p->session.tracker().lineCount(), 1);
    }

    void loadAndSaveThroughTheFileDialogs()
    {
        ModalScript modals;
        QTemporaryDir dir;
        auto p = startProgram();
        MainWindow& f = p->mainWindow;
        f.openDialog()->setOption(QFileDialog::DontUseNativeDialog);
        f.saveDialog()->setOption(QFileDialog::DontUseNativeDialog);
        addCharacters(*p, {"12 14 Bea", "2 20 Dov"});

        // The handler below holds this variable by reference. Changing it between clicks changes
        // the name that the next dialog gets, without a new handler.
        QString typed = dir.filePath("ROSTER.TXT");
        QString offered;
        modals.on<QFileDialog>([&](QFileDialog& d) {
            // Read before anything is typed, so it is the name that the program itself put into
            // the dialog.
            offered = d.selectedFiles().value(0);
            QCOMPARE(d.selectedNameFilter(), QString("Orvanel (*.orv)"));
#ifdef Q_OS_WIN
            const QString all = "All Files (*.*)";
#else
            const QString all = "All Files (*)";
#endif
            QCOMPARE(d.nameFilters(), QStringList({"Orvanel (*.orv)", all}));
            // Chooses the filter for all files, to show that the name still ends in .orv
            // afterwards: ROSTER.TXT is typed and ROSTER.orv is written.
            d.selectNameFilter(all);
            // This is the object name of the line edit inside Qt's own file dialog. The native
            // dialog has no such child, which is why it is switched off for both dialogs above.
            auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(edit);
            edit->setText(typed);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        // Kept for comparison after the save. A recompute would move the current order into its
        // place.
        const Order previous = p->session.tracker().previousOrder();
        QTest::mouseClick(find<QPushButton>(f, "saveButton"), Qt::LeftButton);
        QVERIFY(QFile::exists(dir.filePath("ROSTER.orv")));
        QVERIFY(!QFile::exists(typed));
        // Saving does not recompute.
        QCOMPARE(p->session.tracker().previousOrder(), previous);

        // The Save dialog offers the name as typed next time; saving again
        // over the file asks nothing.
        QTest::mouseClick(find<QPushButton>(f, "saveButton"), Qt::LeftButton);
        QCOMPARE(offered, typed);
        QVERIFY(modals.errors.empty());

        // Load the saved file into an emptied roster, its changes discarded.
        mutableTracker(p->session).clearLines();
        modals.answers = {QMessageBox::Discard};
        typed = dir.filePath("ROSTER.orv");
        QTest::mouseClick(find<QPushButton>(f, "loadButton"), Qt::LeftButton);
        QCOMPARE(p->session.tracker().roster().lines(), (std::vector<std::string>{"12 14 Bea", "2 20 Dov"}));
        // The lines keep the order of the file, Bea first, while the list goes by the second
        // number: 20 puts Dov ahead of 14.
        QCOMPARE(namesIn(find<QAbstractItemView>(f, "orderList")), QStringList({"Dov", "Bea"}));

        // Cancelling still recomputes: the order before becomes the previous one.
        modals.on<QFileDialog>([&](QFileDialog& d) {
            offered = d.selectedFiles().value(0);
            d.reject();
        });
        QTest::mouseClick(find<QPushButton>(f, "loadButton"), Qt::LeftButton);
        QCOMPARE(offered, typed);
        QCOMPARE(p->session.tracker().previousOrder(), (Order{"Dov", "Bea"}));
        QCOMPARE(p->session.tracker().lineCount(), 2);

        // A name that does not exist starts an empty roster, silently.
        typed = dir.filePath("new.orv");
        modals.on<QFileDialog>([&](QFileDialog& d) {
            auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
            edit->setText(typed);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::mouseClick(find<QPushButton>(f, "loadButton"), Qt::LeftButton);
        QCOMPARE(p->session.tracker().lineCount(), 0);
        QCOMPARE(find<QAbstractItemView>(f, "orderList")->model()->rowCount(), 0);
        QVERIFY(modals.errors.empty());
    }

    // Chooses a name in a folder that does not exist. The message has to give the full path with
    // the ending that the program adds, so "r" is reported as "r.orv", the file it really tried to
    // write.
    void saveFailureIsShownNamingTheFile()
    {
        ModalScript modals;
        QTemporaryDir dir;
        auto p = startProgram();
        addCharacters(*p, {"12 14 Bea"});
        const QString target = dir.filePath("missing dir/r");
        modals.on<QFileDialog>([&](QFileDialog& d) {
            // Answer as the dialog would, without browsing to a folder that is not there.
            d.selectFile(target);
            static_cast<QDialog&>(d).done(QDialog::Accepted);
        });
        // Set before the click, since the handler steers Qt's own dialog and the click does not
        // return until that dialog is closed.
        p->mainWindow.saveDialog()->setOption(QFileDialog::DontUseNativeDialog);
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "saveButton"), Qt::LeftButton);
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QVERIFY2(modals.errors.front().text.contains(dir.filePath("missing dir/r.orv")),
            qPrintable(modals.errors.front().text));
        QVERIFY(modals.errors.front().text.endsWith('.'));
    }
};

// Supplies main() with a QApplication and runs the slots. The moc file is included after it
// because a class with Q_OBJECT that is declared in a source file needs its generated code in the
// same file, below the full declaration.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
