/*
 * Drives the program's dialogs with simulated clicks and keys and checks the boxes, the roster and
 * the phase order that result. Start() builds a whole program around a scripted random source, and
 * a ModalScript runs the handler set for a dialog's type when that dialog opens. A handler must
 * therefore be set before the click that opens its dialog; what the dialog left behind is checked
 * after the click. Tests of layout, focus and single boxes show a dialog directly and need no
 * script.
 */
#include "ModalScript.h"
#include "NameBox.h"
#include "NumberBox.h"
#include "Program.h"
#include "ScriptedRandom.h"
#include "SpinButton.h"
#include "Tracker.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

using namespace orvanel;
using orvanel::testing::ModalScript;
using orvanel::testing::ScriptedRandom;

namespace {

using Lines = std::vector<std::string>;

// Builds a program with the given roster lines. DecodePhase comes after the lines, so the main
// form opens with an order that holds them. The forms belong to the Program, so the pointer must
// be kept for as long as a test uses them.
std::unique_ptr<Program> Start(std::initializer_list<const char*> lines = {})
{
    auto p = std::make_unique<Program>(QStringList{"orvanel"}, std::make_unique<ScriptedRandom>());
    for (const char* line : lines)
        p->Form1.tracker().AddLine(line);
    p->Form1.DecodePhase();
    p->Form1.show();
    return p;
}

QStringList Names(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Clicks the middle of a row as a user would. The click goes to the viewport because that is the
// widget of a list that receives mouse events. The row must exist.
void Select(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Replaces the whole content by keys. The old text is deleted by itself, so an empty text leaves
// the box empty, a case that the range tests need.
void TypeInto(NumberBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the test it is named after. QCOMPARE and QVERIFY leave the function they stand in, so a
// failure inside a handler ends that handler, while the test is marked as failed and goes on after
// the click.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void addCharacterBuildsTheLineFromItsBoxes()
    {
        ModalScript modals;
        auto p = Start();
        // Right after start: empty name, Speed 1, Dexterity 1.
        modals.On<TForm2>([](TForm2& d) { QTest::mouseClick(d.BitBtn1, Qt::LeftButton); });
        QTest::mouseClick(p->Form1.BitBtn3, Qt::LeftButton);
        // A line is Speed, Dexterity and name with a space between them, so an empty name leaves a
        // space at the end.
        QCOMPARE(p->Form1.tracker().Lines().Lines(), Lines{"1 1 "});
        QVERIFY(!p->Form2.isVisible());

        modals.On<TForm2>([](TForm2& d) {
            QTest::keyClicks(d.Edit1, "Red Knight");
            // Six steps up from 1 give the 7 expected below. Speed is set by steps because its box
            // refuses typed digits.
            for (int i = 0; i < 6; ++i)
                QTest::keyClick(d.SpinEdit1, Qt::Key_Up);
            TypeInto(d.SpinEdit2, "14");
            QTest::keyClick(d.Edit1, Qt::Key_Return); // Enter in the Name box adds
        });
        QTest::mouseClick(p->Form1.BitBtn3, Qt::LeftButton);
        QCOMPARE(p->Form1.tracker().Lines().Lines(), (Lines{"1 1 ", "7 14 Red Knight"}));
        // The order was recomputed: phase 12 holds Speed 7, not Speed 1.
        QCOMPARE(p->Form1.ListBox4->count(), 1);
        QCOMPARE(p->Form1.ListBox4->item(0)->text(), QString("Red Knight"));

        // The boxes keep their values; Esc adds nothing.
        modals.On<TForm2>([](TForm2& d) {
            QCOMPARE(d.Edit1->text(), QString("Red Knight"));
            QCOMPARE(d.SpinEdit1->text(), QString("7"));
            QCOMPARE(d.SpinEdit2->text(), QString("14"));
            QTest::keyClick(d.Edit1, Qt::Key_Escape);
            QVERIFY(!d.isVisible());
        });
        QTest::mouseClick(p->Form1.BitBtn3, Qt::LeftButton);
        // Still the two lines from before: the dialog was left with Esc.
        QCOMPARE(p->Form1.tracker().LineCount(), 2);
        QVERIFY(modals.errors.empty());
    }

    void addReadsAtMost255CharactersOfTheName()
    {
        ModalScript modals;
        auto p = Start();
        modals.On<TForm2>([](TForm2& d) {
            // Set directly and not typed, which puts 260 characters into the box in one step.
            d.Edit1->setText(QString(260, 'n'));
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        });
        QTest::mouseClick(p->Form1.BitBtn3, Qt::LeftButton);
        // The limit shows on the whole line: "1 1 " takes 4 of the 255 characters, which leaves
        // room for 251 of the 260 letters.
        QCOMPARE(p->Form1.tracker().LineAt(0).size(), std::size_t{255});
        QCOMPARE(p->Form1.tracker().LineAt(0).substr(0, 5), std::string("1 1 n"));
    }

    // Each row pairs what is typed with the line it must give. Dexterity runs from 1 to 255: 300
    // becomes 255, and 0, -5, a lone sign or nothing becomes 1. Speed is not touched, so each line
    // starts with 1.
    void typedDexterityIsBroughtIntoRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::newRow("above") << "300"
                               << "1 255 ";
        QTest::newRow("zero") << "0"
                              << "1 1 ";
        QTest::newRow("emptied") << ""
                                 << "1 1 ";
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
        auto p = Start();
        modals.On<TForm2>([&](TForm2& d) {
            TypeInto(d.SpinEdit2, typed);
            // The box still shows what was typed, so the value is brought into range later, when
            // the line is made.
            QCOMPARE(d.SpinEdit2->text(), typed);
            // Return is pressed in the box itself, so the focus never leaves it first. The
            // correction must not depend on the box losing the focus.
            QTest::keyClick(d.SpinEdit2, Qt::Key_Return); // straight from the box
        });
        QTest::mouseClick(p->Form1.BitBtn3, Qt::LeftButton);
        QCOMPARE(QString::fromStdString(p->Form1.tracker().LineAt(0)), line);
    }

    void leavingTheDexterityBoxShowsTheValueInRange()
    {
        auto p = Start();
        TForm2& d = p->Form2;
        d.show();
        // The box gets its focus events only in an active window, and this test is about what
        // happens when the focus leaves.
        QApplication::setActiveWindow(&d);
        // Here the display itself is corrected, with no line made: 300 turns into 255 and 0 into 1
        // once the focus moves to the name.
        TypeInto(d.SpinEdit2, "300");
        d.Edit1->setFocus();
        QCOMPARE(d.SpinEdit2->text(), QString("255"));
        TypeInto(d.SpinEdit2, "0");
        d.Edit1->setFocus();
        QCOMPARE(d.SpinEdit2->text(), QString("1"));
        d.hide();
    }

    void numberBoxesRefuseWhatTheyDoNotTake()
    {
        auto p = Start();
        TForm2& d = p->Form2;
        d.show();
        d.SpinEdit2->SetValue(14);
        // Watching starts after SetValue, so the count is of the key alone.
        QSignalSpy dexterityRefused(d.SpinEdit2, &NumberBox::KeyRefused);
        QTest::keyClick(d.SpinEdit2, Qt::Key_A);
        QCOMPARE(dexterityRefused.count(), 1);
        QCOMPARE(d.SpinEdit2->text(), QString("14"));

        QSignalSpy speedRefused(d.SpinEdit1, &NumberBox::KeyRefused);
        // The Speed box refuses even digits and the deleting keys, so its text cannot be edited by
        // hand: five keys, five refusals, and the value is still 1.
        for (const Qt::Key key : {Qt::Key_5, Qt::Key_A, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Minus})
            QTest::keyClick(d.SpinEdit1, key);
        QCOMPARE(speedRefused.count(), 5);
        QCOMPARE(d.SpinEdit1->text(), QString("1"));
        // Its arrows and the Up key still work; the value stays in its limits.
        QTest::keyClick(d.SpinEdit1, Qt::Key_Down);
        QCOMPARE(d.SpinEdit1->text(), QString("1"));
        d.SpinEdit1->SetValue(12);
        QTest::keyClick(d.SpinEdit1, Qt::Key_Up);
        QCOMPARE(d.SpinEdit1->text(), QString("12"));
        // A value set by the program is held to the same limits as one reached by keys: 40 becomes
        // 12.
        d.SpinEdit1->SetValue(40);
        QCOMPARE(d.SpinEdit1->text(), QString("12"));
        d.hide();
    }

    void nameBoxRefusesCharactersARosterCannotHold()
    {
        auto p = Start();
        NameBox* box = p->Form2.Edit1;
        box->clear();
        // One key event is sent for each character, with the character as its text and no known
        // key. That brings letters beyond ASCII to the box just as typing would.
        for (const QChar c : QString::fromUtf8("Zo\u00eb \u20ac\u03a9")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
        // The omega is refused while the euro sign stays. Name() gives one byte for each
        // character, as in Windows-1252, which has a byte for the euro sign (80) but none for the
        // omega.
        QCOMPARE(box->text(), QString::fromUtf8("Zo\u00eb \u20ac"));
        QCOMPARE(box->Name(), std::string("Zo\xEB \x80"));
        // Pasted control characters would end the line or the data in a file.
        box->clear();
        // Such a text is refused as a whole and not stripped of its control characters: only the
        // "Ok" inserted next is in the box.
        box->insert(QString("Bad\x1a\rName"));
        box->insert(QString("Ok"));
        QCOMPARE(box->text(), QString("Ok"));
    }

    // A step of ten that would leave the range does nothing; it does not stop at the limit. In the
    // Add dialog Speed 2 goes up to 12, but 3 would give 13 and stays 3. Dexterity 245 goes to 255
    // and 246 stays. Downwards, 11 gives 1 while 10 would give 0 and stays.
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
        QTest::newRow("add speed 3 up") << false << true << true << 3 << 3;
        QTest::newRow("add speed 11 down") << false << true << false << 11 << 1;
        QTest::newRow("add speed 12 down") << false << true << false << 12 << 2;
        QTest::newRow("add speed 10 down") << false << true << false << 10 << 10;
        QTest::newRow("add speed 1 down") << false << true << false << 1 << 1;
        QTest::newRow("add dex 245 up") << false << false << true << 245 << 255;
        QTest::newRow("add dex 246 up") << false << false << true << 246 << 246;
        QTest::newRow("add dex 11 down") << false << false << false << 11 << 1;
        QTest::newRow("add dex 10 down") << false << false << false << 10 << 10;
        // Character editor: Speed down acts on 12 alone.
        QTest::newRow("edit speed 11 down") << true << true << false << 11 << 11;
        QTest::newRow("edit speed 12 down") << true << true << false << 12 << 2;
        QTest::newRow("edit speed 1 up") << true << true << true << 1 << 11;
        QTest::newRow("edit speed 2 up") << true << true << true << 2 << 12;
        QTest::newRow("edit speed 3 up") << true << true << true << 3 << 3;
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
        auto p = Start();
        // The cast gives both branches a common type, since pointers to two different dialog
        // classes have none of their own here.
        QDialog* dialog = editor ? static_cast<QDialog*>(&p->Form4) : &p->Form2;
        NumberBox* box = editor ? (speed ? p->Form4.SpinEdit1 : p->Form4.SpinEdit2)
                                : (speed ? p->Form2.SpinEdit1 : p->Form2.SpinEdit2);
        SpinButton* tens = editor ? (speed ? p->Form4.SpinButton1 : p->Form4.SpinButton2)
                                  : (speed ? p->Form2.SpinButton1 : p->Form2.SpinButton2);
        dialog->show();
        box->SetValue(from);
        // A single click makes a single step: the button's repeat starts only when an arrow is
        // held down.
        QTest::mouseClick(up ? tens->UpArrow() : tens->DownArrow(), Qt::LeftButton);
        QCOMPARE(box->Value(), to);
        dialog->hide();
    }

    void tenStepButtonIsWorkedWithTheMouseOnly()
    {
        auto p = Start();
        TForm2& d = p->Form2;
        d.show();
        QApplication::setActiveWindow(&d);
        // The name box has the focus before the click and must still have it after, so that a user
        // can go on typing.
        d.Edit1->setFocus();
        QTest::mouseClick(d.SpinButton1->UpArrow(), Qt::LeftButton);
        QCOMPARE(d.focusWidget(), d.Edit1);
        // One arrow of each button is looked at, one up and one down. Held down, an arrow repeats
        // after 400 ms and then at 100 ms intervals.
        for (QAbstractButton* arrow : {d.SpinButton1->UpArrow(), d.SpinButton2->DownArrow()}) {
            QCOMPARE(arrow->focusPolicy(), Qt::NoFocus);
            QVERIFY(arrow->autoRepeat());
            QCOMPARE(arrow->autoRepeatDelay(), 400);
            QCOMPARE(arrow->autoRepeatInterval(), 100);
        }
        // The arrows cannot be reached by Tab, but they still have names for a screen reader.
        QCOMPARE(d.SpinButton1->UpArrow()->accessibleName(), QString("Speed x10 up"));
        QCOMPARE(d.SpinButton2->DownArrow()->accessibleName(), QString("Dexterity x10 down"));
        d.hide();
    }

    void failedAddShowsTheErrorOnceAndStillCloses()
    {
        ModalScript modals;
        auto p = Start();
        // Fills the roster to its limit, so that the line the dialog adds is the one that fails.
        p->Form1.tracker().AddLines(std::vector<std::string>(Tracker::kMaxLines, "1 1 x"));
        modals.On<TForm2>([](TForm2& d) { QTest::mouseClick(d.BitBtn1, Qt::LeftButton); });
        QTest::mouseClick(p->Form1.BitBtn3, Qt::LeftButton);
        // One message and no more, and the dialog is closed in spite of the failure, with the
        // roster as it was.
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QCOMPARE(modals.errors.front().text, QString("Unable to insert a line."));
        QVERIFY(!p->Form2.isVisible());
        QCOMPARE(p->Form1.tracker().LineCount(), Tracker::kMaxLines);
    }

    void editCharactersListsNamesInRosterOrderAndShowsDigits()
    {
        ModalScript modals;
        auto p = Start({"12 14 Bea", "2 20 Dov", "5 10 Ash"});
        modals.On<TForm3>([](TForm3& d) {
            // The names come in the order of the roster. Nothing is selected on opening, and the
            // two number displays are disabled.
            QCOMPARE(Names(d.ListBox1), QStringList({"Bea", "Dov", "Ash"}));
            QVERIFY(d.ListBox1->selectedItems().isEmpty());
            QVERIFY(!d.Edit1->isEnabled());
            QVERIFY(!d.Edit2->isEnabled());
            Select(d.ListBox1, 1);
            QCOMPARE(d.Edit1->text(), QString("2"));
            QCOMPARE(d.Edit2->text(), QString("20"));
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton); // Delete
            QCOMPARE(Names(d.ListBox1), QStringList({"Bea", "Ash"}));
            // The displays still show Dov's numbers after Dov is deleted, since no other row has
            // been selected.
            QCOMPARE(d.Edit1->text(), QString("2"));
            QVERIFY(d.isVisible());
        });
        QTest::mouseClick(p->Form1.BitBtn2, Qt::LeftButton);
        QCOMPARE(p->Form1.tracker().Lines().Lines(), (Lines{"12 14 Bea", "5 10 Ash"}));
        // The order on the main form was recomputed too, so it holds the two who are left.
        QCOMPARE(p->Form1.ListBox4->count(), 2);

        // Next opening: nothing selected, the displays as they were.
        modals.On<TForm3>([](TForm3& d) {
            QVERIFY(d.ListBox1->selectedItems().isEmpty());
            QCOMPARE(d.Edit2->text(), QString("20"));
        });
        QTest::mouseClick(p->Form1.BitBtn2, Qt::LeftButton);
    }

    // The displays show the digits as they stand in the line: letters are dropped, zeros in front
    // are kept and no range is applied. A single space separates Dexterity from the name, so a
    // second one belongs to the name, and a line that ends after Dexterity has an empty name.
    void showReadsTheDigitsOfOddLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("dexterity");
        QTest::newRow("leading zeros") << "05 010 Bob"
                                       << "Bob"
                                       << "05"
                                       << "010";
        QTest::newRow("letters dropped") << "x7 1y5 Zed"
                                         << "Zed"
                                         << "7"
                                         << "15";
        QTest::newRow("out of range") << "20 300 Big"
                                      << "Big"
                                      << "20"
                                      << "300";
        QTest::newRow("no speed digit") << "x 5 Odd"
                                        << "Odd"
                                        << ""
                                        << "5";
        QTest::newRow("nameless") << "5 10"
                                  << ""
                                  << "5"
                                  << "10";
        QTest::newRow("leading space") << "5 10  Bob"
                                       << " Bob"
                                       << "5"
                                       << "10";
    }

    void showReadsTheDigitsOfOddLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, name);
        QFETCH(QString, speed);
        QFETCH(QString, dexterity);
        ModalScript modals;
        auto p = Start();
        // Added after Start(), so the odd line goes straight to the tracker and through none of
        // the dialogs.
        p->Form1.tracker().AddLine(line.toStdString());
        modals.On<TForm3>([&](TForm3& d) {
            QCOMPARE(Names(d.ListBox1), QStringList{name});
            Select(d.ListBox1, 0);
            QCOMPARE(d.Edit1->text(), speed);
            QCOMPARE(d.Edit2->text(), dexterity);
        });
        // Here the list dialog is opened by Esc on Button2 and not by a click on BitBtn2. The list
        // of opened dialogs shows that it was this one.
        QTest::keyClick(p->Form1.Button2, Qt::Key_Escape);
        QCOMPARE(modals.opened, QStringList{"orvanel::TForm3"});
    }

    void deleteGoesByIndexAndRecomputesWithNothingSelected()
    {
        ModalScript modals;
        auto p = Start({"12 14 Bob", "12 9 Bob", "12 20 Cy"});
        Tracker& tracker = p->Form1.tracker();
        // The roster is in order of text, not of number: "12 20" comes before "12 9" because 2
        // sorts before 9.
        QCOMPARE(tracker.Lines().Lines(), (Lines{"12 14 Bob", "12 20 Cy", "12 9 Bob"}));
        modals.On<TForm3>([&](TForm3& d) {
            // Row 2 is the second Bob, as its Dexterity of 9 shows. A deletion by name could have
            // taken the first one instead.
            Select(d.ListBox1, 2);
            QCOMPARE(d.Edit2->text(), QString("9"));
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
            QCOMPARE(tracker.Lines().Lines(), (Lines{"12 14 Bob", "12 20 Cy"}));
            // Nothing selected: nothing removed, but a recompute all the same.
            const Order before = tracker.PhaseOrder();
            // Recomputing twice makes the previous order equal to the current one, so the state is
            // known before the next step.
            tracker.DecodePhase();
            tracker.DecodePhase();
            QVERIFY(tracker.PreviousOrder() == before);
            tracker.NextPhase(); // phase 1, to tell the orders apart
            const Order shown = tracker.PhaseOrder();
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
            QCOMPARE(tracker.LineCount(), 2);
            // The click moved the order that was shown into the place of the previous one, which
            // only a recompute does. The line count shows that nothing was removed.
            QVERIFY(tracker.PreviousOrder() == shown);
            QCOMPARE(Names(d.ListBox1), QStringList({"Bob", "Cy"}));
        });
        QTest::mouseClick(p->Form1.BitBtn2, Qt::LeftButton);
    }

    void editorReplacesTheLineInPlace()
    {
        ModalScript modals;
        auto p = Start({"12 14 Bea", "2 20 Dov", "5 10 Ash"});
        // Both handlers are set before the first click, because the editor opens from inside the
        // handler of the list dialog.
        modals.On<TForm4>([](TForm4& e) {
            QCOMPARE(e.windowTitle(), QString("Editing Character Dov"));
            QCOMPARE(e.SpinEdit1->text(), QString("2"));
            QCOMPARE(e.SpinEdit2->text(), QString("20"));
            QCOMPARE(e.Edit1->text(), QString("Dov"));
            // Goes from 2 to 12 and back to 2, so the six steps up that follow end at 8.
            QTest::mouseClick(e.SpinButton1->UpArrow(), Qt::LeftButton); // 12
            QTest::mouseClick(e.SpinButton1->DownArrow(), Qt::LeftButton); // 2
            for (int i = 0; i < 6; ++i)
                QTest::keyClick(e.SpinEdit1, Qt::Key_Up);
            // End drops any selection and puts the cursor after "Dov", so the next key adds to the
            // name and does not replace it.
            QTest::keyClick(e.Edit1, Qt::Key_End);
            QTest::keyClicks(e.Edit1, "a");
            QTest::keyClick(e.Edit1, Qt::Key_Return);
        });
        modals.On<TForm3>([](TForm3& d) {
            Select(d.ListBox1, 1);
            QTest::mouseClick(d.BitBtn3, Qt::LeftButton);
            QCOMPARE(Names(d.ListBox1), QStringList({"Bea", "Dova", "Ash"}));
            // The list and the displays follow the edit while the list dialog is still open.
            QCOMPARE(d.Edit1->text(), QString("8"));
            QCOMPARE(d.Edit2->text(), QString("20"));
            QVERIFY(d.isVisible());
        });
        QTest::mouseClick(p->Form1.BitBtn2, Qt::LeftButton);
        // Index 1 still, although the new line sorts after 5 10 Ash.
        QCOMPARE(p->Form1.tracker().Lines().Lines(), (Lines{"12 14 Bea", "8 20 Dova", "5 10 Ash"}));
        QCOMPARE(p->Form1.ListBox4->count(), 3); // recomputed: 8 acts in 12
    }

    // Confirming the editor without a change still rewrites the line from its boxes: zeros in
    // front go, 20 and 300 are brought down to 12 and 255, and a line without a name gets the
    // space that separates it.
    void makeEditWithoutChangesRewritesThePlainForm_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("rewritten");
        QTest::newRow("zeros") << "05 010 Bob"
                               << "5 10 Bob";
        QTest::newRow("out of range") << "20 300 Big"
                                      << "12 255 Big";
        QTest::newRow("nameless") << "5 10"
                                  << "5 10 ";
    }

    void makeEditWithoutChangesRewritesThePlainForm()
    {
        QFETCH(QString, line);
        QFETCH(QString, rewritten);
        ModalScript modals;
        auto p = Start();
        p->Form1.tracker().AddLine(line.toStdString());
        modals.On<TForm4>([](TForm4& e) { QTest::mouseClick(e.BitBtn1, Qt::LeftButton); });
        modals.On<TForm3>([](TForm3& d) {
            Select(d.ListBox1, 0);
            QTest::keyClick(d.ListBox1, Qt::Key_Return); // Enter presses Edit
        });
        QTest::mouseClick(p->Form1.BitBtn2, Qt::LeftButton);
        QCOMPARE(QString::fromStdString(p->Form1.tracker().LineAt(0)), rewritten);
    }

    void editorCancelAndNoSelectionChangeNothing()
    {
        ModalScript modals;
        auto p = Start({"12 14 Bea", "2 20 Dov"});
        modals.On<TForm4>([](TForm4& e) {
            // Both the name and Dexterity are changed before Esc, so the test shows that the
            // changes are thrown away, not that there were none.
            e.Edit1->setText("Other");
            QTest::mouseClick(e.SpinButton2->UpArrow(), Qt::LeftButton);
            QTest::keyClick(e.Edit1, Qt::Key_Escape);
        });
        modals.On<TForm3>([](TForm3& d) {
            QTest::mouseClick(d.BitBtn3, Qt::LeftButton); // nothing selected
            Select(d.ListBox1, 0);
            QTest::mouseClick(d.BitBtn3, Qt::LeftButton);
            QCOMPARE(Names(d.ListBox1), QStringList({"Bea", "Dov"}));
            QCOMPARE(d.Edit2->text(), QString("14"));
        });
        QTest::mouseClick(p->Form1.BitBtn2, Qt::LeftButton);
        // The editor opened once for two clicks: the one with nothing selected opened neither the
        // editor nor a message.
        QCOMPARE(modals.opened, QStringList({"orvanel::TForm3", "orvanel::TForm4"}));
        QCOMPARE(p->Form1.tracker().Lines().Lines(), (Lines{"12 14 Bea", "2 20 Dov"}));
    }

    // "x" holds no digit, so the Speed display is empty and cannot be turned into a number. A
    // message box opens in place of the editor, and the quotes in its text are empty for the same
    // reason.
    void editorRefusesADisplayThatDoesNotConvert()
    {
        ModalScript modals;
        auto p = Start();
        p->Form1.tracker().AddLine("x 5 Odd");
        modals.On<TForm3>([](TForm3& d) {
            Select(d.ListBox1, 0);
            QTest::mouseClick(d.BitBtn3, Qt::LeftButton);
        });
        QTest::mouseClick(p->Form1.BitBtn2, Qt::LeftButton);
        QCOMPARE(modals.opened, QStringList({"orvanel::TForm3", "QMessageBox"}));
        QCOMPARE(modals.errors.front().text, QString("'' is not a valid integer value."));
    }

    void editorCaptionShowsTheNameLiterally()
    {
        ModalScript modals;
        auto p = Start({"12 14 Bea[*] <i>x</i>"});
        QString caption;
        // Reads the title of the native window and not windowTitle(), which gives back the text as
        // it was set. Qt takes [*] in a title for the mark of a modified document and would drop
        // it from the native one, so only here does it show that the name came through whole.
        modals.On<TForm4>([&](TForm4& e) { caption = e.windowHandle()->title(); });
        modals.On<TForm3>([](TForm3& d) {
            Select(d.ListBox1, 0);
            QTest::mouseClick(d.BitBtn3, Qt::LeftButton);
        });
        QTest::mouseClick(p->Form1.BitBtn2, Qt::LeftButton);
        QCOMPARE(caption, QString("Editing Character Bea[*] <i>x</i>"));
    }

    // Each dialog as it is before it is first opened, hence the bare "Form4": the editor gets its
    // caption when it opens for a character.
    void dialogsHaveTheirLayout_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("size");
        QTest::newRow("Form2") << "Form2"
                               << "Add Character" << QSize(238, 175);
        QTest::newRow("Form3") << "Form3"
                               << "Edit Characters" << QSize(305, 311);
        QTest::newRow("Form4") << "Form4"
                               << "Form4" << QSize(305, 182);
        QTest::newRow("AboutBox") << "AboutBox"
                                  << "About" << QSize(298, 252);
    }

    void dialogsHaveTheirLayout()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, title);
        QFETCH(QSize, size);
        auto p = Start();
        const std::map<QString, QDialog*> dialogs
            = {{"Form2", &p->Form2}, {"Form3", &p->Form3}, {"Form4", &p->Form4}, {"AboutBox", &p->AboutBox}};
        QDialog* d = dialogs.at(dialog);
        QCOMPARE(d->windowTitle(), title);
        QCOMPARE(d->size(), size);
        // Equal limits mean that the user cannot resize the dialog.
        QCOMPARE(d->minimumSize(), d->maximumSize());
        for (QWidget* w : d->findChildren<QWidget*>()) {
            // Looks only at what Tab can reach. A child of a spin box is passed over, because the
            // spin box itself is the one that must have the name.
            if (!(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                continue;
            QVERIFY2(!w->accessibleName().isEmpty(), w->metaObject()->className());
        }
    }

    void dialogsTabInTheirOrder()
    {
        auto p = Start();
        // Follows the focus chain from first and collects the widgets where Tab would stop,
        // leaving out disabled ones and the inner parts of spin boxes. The list holds first and
        // then one widget for each step, so 5 steps give 6 entries.
        const auto chain = [](QWidget* first, int steps) {
            QList<QWidget*> order{first};
            QWidget* w = first;
            while (order.size() <= steps) {
                w = w->nextInFocusChain();
                if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
                    && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                    order << w;
            }
            return order;
        };
        // One step more than there are other stops, so the list ends where it began. That shows
        // that the chain closes and that no further widget is in it.
        QCOMPARE(chain(p->Form2.Edit1, 5),
            (QList<QWidget*>{p->Form2.Edit1, p->Form2.SpinEdit1, p->Form2.SpinEdit2, p->Form2.BitBtn1, p->Form2.BitBtn2,
                p->Form2.Edit1}));
        // The two number displays are missing here because they are disabled.
        QCOMPARE(chain(p->Form3.ListBox1, 4),
            (QList<QWidget*>{
                p->Form3.ListBox1, p->Form3.BitBtn1, p->Form3.BitBtn2, p->Form3.BitBtn3, p->Form3.ListBox1}));
        QCOMPARE(chain(p->Form4.SpinEdit1, 5),
            (QList<QWidget*>{p->Form4.SpinEdit1, p->Form4.SpinEdit2, p->Form4.Edit1, p->Form4.BitBtn1, p->Form4.BitBtn2,
                p->Form4.SpinEdit1}));
    }

    void aboutBoxLooksTheSameEachTimeWithTheFocusOnOk()
    {
        ModalScript modals;
        auto p = Start();
        int shown = 0;
        // One handler serves both clicks below, so the second opening must pass the same checks as
        // the first. The counter shows that it ran twice.
        modals.On<TAboutBox>([&](TAboutBox& a) {
            ++shown;
            QCOMPARE(a.ProductName->text(), QString("Orvanel"));
            QCOMPARE(a.Version->text(), QString("Version 1.0"));
            QCOMPARE(a.OKButton->text(), QString("OK"));
            QCOMPARE(a.ProgramIcon->size(), QSize(32, 32));
            // With the focus on OK, Return closes the box without a click or a Tab first.
            QCOMPARE(a.focusWidget(), a.OKButton);
            QTest::keyClick(a.OKButton, Qt::Key_Escape);
            QVERIFY(a.isVisible()); // Esc does nothing
            QTest::keyClick(a.OKButton, Qt::Key_Return);
            QVERIFY(!a.isVisible());
            QCOMPARE(a.result(), int(QDialog::Accepted));
        });
        QTest::mouseClick(p->Form1.BitBtn5, Qt::LeftButton);
        QTest::mouseClick(p->Form1.BitBtn5, Qt::LeftButton);
        QCOMPARE(shown, 2);
    }
};

// Makes the main function, with the application object that widgets need. The include after it
// brings in the code that moc generates for the class, which is needed because a class with
// Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
