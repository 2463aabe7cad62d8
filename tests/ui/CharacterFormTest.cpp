// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The character form's boxes, as both character dialogs hold them: the Name
// box and what it refuses, the Speed and Dexterity boxes brought into range,
// stepped from their text, and their x10 buttons.
#include "core/RosterText.h"
#include "core/Tracker.h"
#include "files/Text.h"
#include "tests/support/Find.h"
#include "tests/support/ModalScript.h"
#include "tests/support/Palettes.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "ui/controls/NameBox.h"
#include "ui/controls/NameListView.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/TenStepButton.h"
#include "ui/dialogs/DialogButtons.h"
#include "ui/main/MainWindow.h"
#include "ui/main/Program.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QClipboard>
#include <QFontInfo>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolTip>
#include <QWindow>
#include <QtTest>
#include <cmath>

using namespace orvanel;
using orvanel::testing::find;
using orvanel::testing::ModalScript;
using orvanel::testing::ScriptedRandom;
using namespace orvanel::testing;

namespace {

using Lines = std::vector<std::string>;

// visualRect gives viewport coordinates and the viewport is what receives the mouse, so the click
// goes there and not to the list itself. The row must be in view for the click to land on it.
void select(QAbstractItemView* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
}

// Replaces the text by key presses, as a user would, so it passes the box's own key handling and
// may be out of range. Backspace on the selected text empties the box first, and an empty text
// leaves it that way.
void typeInto(NumberBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

} // namespace

class CharacterFormTest : public ProgramTest {
    Q_OBJECT

private slots:
    void addReadsAtMost255CharactersOfTheName()
    {
        ModalScript modals;
        auto p = start();
        // The script is set before the click that opens the dialog. The main window and the dialog
        // each have a button named addButton, and find() looks in the one it is given, so the two
        // are not confused.
        modals.on<AddCharacterDialog>([](AddCharacterDialog& d) {
            find<NameBox>(d, "nameEdit")->setText(QString(260, 'n'));
            QTest::mouseClick(find<QPushButton>(d, "addButton"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "addButton"), Qt::LeftButton);
        // The 255 is the length of the whole line. "1 1 " takes 4 of them, so 251 of the 260
        // letters typed are kept.
        QCOMPARE(p->session.tracker().lineAt(0).size(), std::size_t{255});
        QCOMPARE(p->session.tracker().lineAt(0).substr(0, 5), std::string("1 1 n"));
    }

    void typedDexterityIsBroughtIntoRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        // The expected lines end in a space because the name is left empty: speed 1, the typed
        // dexterity brought into 1 to 255, then nothing.
        QTest::newRow("above") << "300"
                               << "1 255 ";
        QTest::newRow("zero") << "0"
                              << "1 1 ";
        QTest::newRow("emptied") << ""
                                 << "1 1 ";
        // A lone sign holds no number, and like an emptied box it reads as the lowest value, 1.
        QTest::newRow("sign only") << "-"
                                   << "1 1 ";
        QTest::newRow("negative") << "-5"
                                  << "1 1 ";
        QTest::newRow("in range") << "200"
                                  << "1 200 ";
    }

    void typedDexterityIsBroughtIntoRange()
    {
        QFETCH(QString, typed);
        QFETCH(QString, line);
        ModalScript modals;
        auto p = start();
        modals.on<AddCharacterDialog>([&](AddCharacterDialog& d) {
            typeInto(find<NumberBox>(d, "dexterityBox"), typed);
            // The box leaves the text alone while it is being typed, so 300 still shows as 300.
            // The value must therefore be brought into range when Return adds the character, with
            // focus still in the box.
            QCOMPARE(find<NumberBox>(d, "dexterityBox")->text(), typed);
            QTest::keyClick(find<NumberBox>(d, "dexterityBox"), Qt::Key_Return); // straight from the box
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "addButton"), Qt::LeftButton);
        QCOMPARE(QString::fromStdString(p->session.tracker().lineAt(0)), line);
    }

    void leavingTheDexterityBoxShowsTheValueInRange()
    {
        auto p = start();
        // The dialog belongs to the program and is shown here without a modal loop, so the test
        // works on it directly and hides it at the end.
        AddCharacterDialog& d = p->addCharacter();
        d.show();
        // Focus moves only within the active window, and the correction under test depends on the
        // box losing focus.
        QApplication::setActiveWindow(&d);
        typeInto(find<NumberBox>(d, "dexterityBox"), "300");
        // Moving to the Name box is what makes the box rewrite its text: 300 becomes 255 and,
        // below, 0 becomes 1.
        find<NameBox>(d, "nameEdit")->setFocus();
        QCOMPARE(find<NumberBox>(d, "dexterityBox")->text(), QString("255"));
        typeInto(find<NumberBox>(d, "dexterityBox"), "0");
        find<NameBox>(d, "nameEdit")->setFocus();
        QCOMPARE(find<NumberBox>(d, "dexterityBox")->text(), QString("1"));
        d.hide();
    }

    void numberBoxesRefuseWhatTheyDoNotTake()
    {
        auto p = start();
        AddCharacterDialog& d = p->addCharacter();
        d.show();
        find<NumberBox>(d, "dexterityBox")->setClampedValue(14);
        // A spy records only what is emitted after it is made, so it has to exist before the key
        // is pressed.
        QSignalSpy dexterityRefused(find<NumberBox>(d, "dexterityBox"), &NumberBox::keyRefused);
        QTest::keyClick(find<NumberBox>(d, "dexterityBox"), Qt::Key_A);
        QCOMPARE(dexterityRefused.count(), 1);
        QCOMPARE(find<NumberBox>(d, "dexterityBox")->text(), QString("14"));

        QSignalSpy speedRefused(find<NumberBox>(d, "speedBox"), &NumberBox::keyRefused);
        // Speed refuses digits and deletions as well as letters, so keys cannot edit its text.
        // Dexterity takes digits and refuses the letter. Five keys pressed must give five signals.
        for (const Qt::Key key : {Qt::Key_5, Qt::Key_A, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Minus})
            QTest::keyClick(find<NumberBox>(d, "speedBox"), key);
        QCOMPARE(speedRefused.count(), 5);
        QCOMPARE(find<NumberBox>(d, "speedBox")->text(), QString("1"));
        // Its arrows and the Up key still work; the value stays in its limits.
        QTest::keyClick(find<NumberBox>(d, "speedBox"), Qt::Key_Down);
        QCOMPARE(find<NumberBox>(d, "speedBox")->text(), QString("1"));
        find<NumberBox>(d, "speedBox")->setClampedValue(12);
        QTest::keyClick(find<NumberBox>(d, "speedBox"), Qt::Key_Up);
        QCOMPARE(find<NumberBox>(d, "speedBox")->text(), QString("12"));
        // A value set by code is held to the same limits as a step: 40 becomes 12.
        find<NumberBox>(d, "speedBox")->setClampedValue(40);
        QCOMPARE(find<NumberBox>(d, "speedBox")->text(), QString("12"));
        d.hide();
    }

    void nameBoxRefusesCharactersARosterCannotHold()
    {
        auto p = start();
        NameBox* box = find<NameBox>(p->addCharacter(), "nameEdit");
        box->clear();
        // One key press is built for each character, with the character as its text and no real
        // key code. The box thus has to judge the text and cannot go by the key.
        for (const QChar c : QString::fromUtf8("Zo\u00eb \u20ac\u03a9")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
        QCOMPARE(box->text(), QString::fromUtf8("Zo\u00eb \u20ac"));
        QCOMPARE(box->rosterName(), std::string("Zo\xEB \x80"));
        // Told at the box and spoken, not only a beep.
        QCOMPARE(QToolTip::text(), QString::fromUtf8("A roster name cannot hold \u201C\u03a9\u201D"));
        // Pending events run before the spoken label is read, while the tip above is read at once.
        // The label ends with a full stop and the tip does not.
        QCoreApplication::processEvents();
        QCOMPARE(find<QWidget>(p->addCharacter(), "nameRefusal")->accessibleName(),
            QString::fromUtf8("A roster name cannot hold \u201C\u03a9\u201D."));
        // Pasted control characters would end the line or the data in a file.
        box->clear();
        box->insert(QString("Bad\x1a\rName"));
        QCOMPARE(QToolTip::text(), QString("A roster name cannot hold control characters"));
        // Nothing is cleared between the two inserts, so finding "Ok" alone shows that the text
        // with control characters was refused whole and not merely stripped of them.
        box->insert(QString("Ok"));
        QCOMPARE(box->text(), QString("Ok"));
    }

    // A screen reader's text interface sets the box's text without the
    // box's own check; Add and Make Edit then refuse the name with the word
    // the box says, and change nothing.
    void aNameSetThroughTheAccessibleTextIsRefusedWithTheWord_data()
    {
        QTest::addColumn<bool>("editor");
        QTest::addColumn<bool>("insert"); // insertText, else the whole text replaced
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        const QString omega = QString::fromUtf8("A roster name cannot hold \u201C\u03a9\u201D.");
        const QString control = "A roster name cannot hold control characters.";
        // The rows cross the two dialogs with the two ways in, replacing the text or inserting
        // into it, and with the two kinds of refusal, a character outside the set or a control
        // character.
        QTest::newRow("add, set, omega") << false << false << QString::fromUtf8("\u03a9mega") << omega;
        QTest::newRow("add, insert, Ctrl-Z") << false << true << QString("Bad\x1aName") << control;
        QTest::newRow("add, set, CR") << false << false << QString("Two\rLines") << control;
        QTest::newRow("edit, set, omega") << true << false << QString::fromUtf8("\u03a9mega") << omega;
        QTest::newRow("edit, insert, Ctrl-Z") << true << true << QString("Bad\x1aName") << control;
    }

    void aNameSetThroughTheAccessibleTextIsRefusedWithTheWord()
    {
        QFETCH(bool, editor);
        QFETCH(bool, insert);
        QFETCH(QString, text);
        QFETCH(QString, word);
        ModalScript modals;
        // Bea gives the edit rows a character to pick. Starting with her leaves nothing to undo,
        // which the last check relies on.
        auto p = start({"12 14 Bea"});
        const Lines before = p->session.tracker().roster().lines();
        // Puts the text in through the accessibility interface, as a screen reader would. A
        // QVERIFY that fails in here returns from the lambda alone, and the script that called it
        // carries on.
        const auto type = [&](NameBox* box) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
            QVERIFY(face && face->editableTextInterface());
            QAccessibleEditableTextInterface* edit = face->editableTextInterface();
            // The insert goes after the text already in the box, and the replacement covers it
            // from the first character to the last.
            if (insert)
                edit->insertText(static_cast<int>(box->text().size()), text);
            else
                edit->replaceText(0, static_cast<int>(box->text().size()), text);
            // Proves that the unfit text did get into the box. Without this the error below could
            // not be put down to the button's own check.
            QVERIFY(box->text().contains(text));
        };
        if (editor) {
            // Two dialogs open one inside the other: the click on the main window brings up the
            // list, whose script picks Bea and presses Edit, and that brings up this editor. Both
            // scripts are set before that click.
            modals.on<CharacterEditor>([&](CharacterEditor& e) {
                type(find<NameBox>(e, "nameEdit"));
                QTest::mouseClick(find<QPushButton>(e, "makeEditButton"), Qt::LeftButton);
            });
            modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
                select(find<QAbstractItemView>(d, "nameList"), 0);
                QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton);
            });
            QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        } else {
            modals.on<AddCharacterDialog>([&](AddCharacterDialog& d) {
                find<NameBox>(d, "nameEdit")->clear();
                type(find<NameBox>(d, "nameEdit"));
                QTest::mouseClick(find<QPushButton>(d, "addButton"), Qt::LeftButton);
            });
            QTest::mouseClick(find<QPushButton>(p->mainWindow, "addButton"), Qt::LeftButton);
        }
        // One error and no more, with the expected word, and then the roster and the undo history
        // as they were: a refused name must leave no trace.
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QCOMPARE(modals.errors.front().text, word);
        QCOMPARE(p->session.tracker().roster().lines(), before);
        QVERIFY(!p->session.history()->canUndo());
    }

    void tenStepButtons_data()
    {
        QTest::addColumn<bool>("editor");
        QTest::addColumn<bool>("speed");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Add Character dialog.
        QTest::newRow("add speed 1 up") << false << true << true << 1 << 11;
        QTest::newRow("add speed 11 up") << false << true << true << 11 << 11;
        QTest::newRow("add speed 2 up") << false << true << true << 2 << 12;
        // A step of ten is taken whole or not at all. 3 + 10 is 13, past the limit of 12, so the
        // box stays at 3, whereas a typed value would be brought to the limit.
        QTest::newRow("add speed 3 up") << false << true << true << 3 << 3;
        QTest::newRow("add speed 11 down") << false << true << false << 11 << 1;
        QTest::newRow("add speed 12 down") << false << true << false << 12 << 2;
        // 10 - 10 is 0, below the lowest value, so nothing moves. 11 is the smallest value that
        // can go down, to 1.
        QTest::newRow("add speed 10 down") << false << true << false << 10 << 10;
        QTest::newRow("add speed 1 down") << false << true << false << 1 << 1;
        // 245 + 10 lands exactly on the limit of 255 and is taken. From 246 it would be 256, so
        // the next row stays put.
        QTest::newRow("add dex 245 up") << false << false << true << 245 << 255;
        QTest::newRow("add dex 246 up") << false << false << true << 246 << 246;
        QTest::newRow("add dex 11 down") << false << false << false << 11 << 1;
        QTest::newRow("add dex 10 down") << false << false << false << 10 << 10;
        // Character editor: Speed down acts on 12 alone.
        QTest::newRow("edit speed 11 down") << true << true << false << 11 << 11;
        // 12 goes down to 2 as in the Add dialog, but 11 above stays, although 11 - 10 = 1 would
        // be in range and the Add dialog takes that step.
        QTest::newRow("edit speed 12 down") << true << true << false << 12 << 2;
        QTest::newRow("edit speed 1 up") << true << true << true << 1 << 11;
        QTest::newRow("edit speed 2 up") << true << true << true << 2 << 12;
        QTest::newRow("edit speed 3 up") << true << true << true << 3 << 3;
        // Dexterity in the editor has no such exception and follows the plain rule: 200 goes to
        // 190, while 10 down and 250 up would leave the range and do nothing.
        QTest::newRow("edit dex 200 down") << true << false << false << 200 << 190;
        QTest::newRow("edit dex 10 down") << true << false << false << 10 << 10;
        QTest::newRow("edit dex 250 up") << true << false << true << 250 << 250;
    }

    void tenStepButtons()
    {
        QFETCH(bool, editor);
        QFETCH(bool, speed);
        QFETCH(bool, up);
        QFETCH(int, from);
        QFETCH(int, to);
        auto p = start();
        // The two dialogs are of different types, so one branch is cast to QDialog to give the
        // conditional a common type.
        QDialog* dialog = editor ? static_cast<QDialog*>(&p->characterEditor()) : &p->addCharacter();
        // Both dialogs use the same object names for their boxes and buttons, so the dialog
        // searched is what decides which one is found.
        NumberBox* box = editor ? (speed ? find<NumberBox>(p->characterEditor(), "speedBox")
                                         : find<NumberBox>(p->characterEditor(), "dexterityBox"))
                                : (speed ? find<NumberBox>(p->addCharacter(), "speedBox")
                                         : find<NumberBox>(p->addCharacter(), "dexterityBox"));
        TenStepButton* tens = editor ? (speed ? find<TenStepButton>(p->characterEditor(), "speedTens")
                                              : find<TenStepButton>(p->characterEditor(), "dexterityTens"))
                                     : (speed ? find<TenStepButton>(p->addCharacter(), "speedTens")
                                              : find<TenStepButton>(p->addCharacter(), "dexterityTens"));
        dialog->show();
        // The starting values in the table are within the limits, so each is set as it stands.
        box->setClampedValue(from);
        QTest::mouseClick(up ? tens->upArrow() : tens->downArrow(), Qt::LeftButton);
        QCOMPARE(box->readValue(), to);
        dialog->hide();
    }

    void tenStepButtonIsWorkedWithTheMouseOnly()
    {
        auto p = start();
        AddCharacterDialog& d = p->addCharacter();
        d.show();
        QApplication::setActiveWindow(&d);
        find<NameBox>(d, "nameEdit")->setFocus();
        QTest::mouseClick(find<TenStepButton>(d, "speedTens")->upArrow(), Qt::LeftButton);
        // The click on the arrow must not pull focus out of the Name box, so that a user can go on
        // typing there.
        QCOMPARE(d.focusWidget(), find<NameBox>(d, "nameEdit"));
        // One arrow is taken from each button, an up and a down, as a sample of the four.
        for (QAbstractButton* arrow :
            {find<TenStepButton>(d, "speedTens")->upArrow(), find<TenStepButton>(d, "dexterityTens")->downArrow()}) {
            QCOMPARE(arrow->focusPolicy(), Qt::NoFocus);
            QVERIFY(arrow->autoRepeat());
            // In milliseconds: an arrow held down repeats first after 400 and then every 100, so
            // at 400, 500, 600 and on.
            QCOMPARE(arrow->autoRepeatDelay(), 400);
            QCOMPARE(arrow->autoRepeatInterval(), 100);
        }
        // The name says which box is stepped and which way, since Speed and Dexterity have the
        // same pair of arrows.
        QCOMPARE(find<TenStepButton>(d, "speedTens")->upArrow()->accessibleName(), QString("Speed x10 up"));
        QCOMPARE(find<TenStepButton>(d, "dexterityTens")->downArrow()->accessibleName(), QString("Dexterity x10 down"));
        d.hide();
    }

    void numberBoxStepsFromItsText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("reads");
        // The step counts from the number in the text and the result is then brought into range:
        // 300 - 1 is 299, shown as 255. Had the text been brought to 255 first, Down would give
        // 254.
        QTest::newRow("300 down") << "300"
                                  << "Down"
                                  << "255" << 255;
        QTest::newRow("300 up") << "300"
                                << "Up"
                                << "255" << 255;
        // 0 + 1 is 1. Raising the 0 to the lowest value before the step would give 2.
        QTest::newRow("0 up") << "0"
                              << "Up"
                              << "1" << 1;
        // The value 5 is in range, so leaving the box does not tidy the text, and the leading zero
        // stays.
        QTest::newRow("05 left as typed") << "05"
                                          << "leave"
                                          << "05" << 5;
        // A letter typed as a key is refused, so this text can get in only by pasting. It is not a
        // number, so it stays on show while the value reads as 1.
        QTest::newRow("4x pasted") << "4x"
                                   << "paste"
                                   << "4x" << 1;
    }

    void numberBoxStepsFromItsText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(QString, shown);
        QFETCH(int, reads);
        auto p = start();
        AddCharacterDialog& d = p->addCharacter();
        d.show();
        QApplication::setActiveWindow(&d);
        auto* box = find<NumberBox>(d, "dexterityBox");
        if (action == "paste") {
            QGuiApplication::clipboard()->setText(typed);
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            typeInto(box, typed);
        }
        // After Up or Down the focus stays in the box, so the text checked is the work of the step
        // alone. The other two actions move to the Name box, to see what leaving does.
        if (action == "Up" || action == "Down")
            QTest::keyClick(box, action == "Up" ? Qt::Key_Up : Qt::Key_Down);
        else
            find<NameBox>(d, "nameEdit")->setFocus();
        QCOMPARE(box->text(), shown);
        // Text and value are checked apart because they may differ: "05" reads as 5 and "4x" as 1.
        QCOMPARE(box->readValue(), reads);
        d.hide();
    }
};

QTEST_MAIN(CharacterFormTest)
#include "CharacterFormTest.moc"
