// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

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

// Picks a row with a real click. The press goes to the viewport, the widget in which an item view
// takes its mouse events, at the centre of the rectangle that visualRect() gives in viewport
// coordinates. The row has to be scrolled into view, or the click lands outside it.
void select(QAbstractItemView* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
}

// Replaces what the box holds by keys, as a user would. Selecting all and pressing Backspace comes
// first because typing alone would join the old digits: "14" typed beside a "1" could give 114 or
// 141.
void typeInto(NumberBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

} // namespace

// Runs the whole program and drives its dialogs through widgets found by object name. A test makes
// a ModalScript, starts the program, registers handlers and then clicks or presses a key; the
// handler runs while the dialog is open, and the check after the click sees the outcome. A later
// handler for the same dialog type takes over from the earlier one, and one handler serves
// repeated openings. QCOMPARE and QVERIFY return from the function they stand in, so a failure
// inside a handler ends just that handler and the test body goes on.
class DialogsTest : public ProgramTest {
    Q_OBJECT

private slots:
    // Adds twice and then cancels through one kept dialog, so the later steps depend on the values
    // the earlier ones left in the boxes.
    void addCharacterBuildsTheLineFromItsBoxes()
    {
        ModalScript modals;
        auto p = start();
        // Right after start: empty name, Speed 1, Dexterity 1.
        modals.on<AddCharacterDialog>(
            [](AddCharacterDialog& d) { QTest::mouseClick(find<QPushButton>(d, "addButton"), Qt::LeftButton); });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "addButton"), Qt::LeftButton);
        // A roster line is Speed, Dexterity and name with a space between them. With an empty name
        // the second space still ends the line, hence "1 1 ".
        QCOMPARE(p->session.tracker().roster().lines(), Lines{"1 1 "});
        QVERIFY(!p->addCharacter().isVisible());

        modals.on<AddCharacterDialog>([](AddCharacterDialog& d) {
            QTest::keyClicks(find<NameBox>(d, "nameEdit"), "Red Knight");
            // Speed still stands at 1 from the first add, so six Up presses bring it to 7.
            for (int i = 0; i < 6; ++i)
                QTest::keyClick(find<NumberBox>(d, "speedBox"), Qt::Key_Up);
            typeInto(find<NumberBox>(d, "dexterityBox"), "14");
            QTest::keyClick(find<NameBox>(d, "nameEdit"), Qt::Key_Return); // Enter in the Name box adds
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "addButton"), Qt::LeftButton);
        QCOMPARE(p->session.tracker().roster().lines(), (Lines{"1 1 ", "7 14 Red Knight"}));
        // The order was recomputed: phase 12 holds Speed 7, not Speed 1.
        QCOMPARE(find<QAbstractItemView>(p->mainWindow, "orderList")->model()->rowCount(), 1);
        // value(0) gives an empty string when the list has no rows, so an empty order would show
        // as a mismatch and not as an index out of range.
        QCOMPARE(namesIn(find<QAbstractItemView>(p->mainWindow, "orderList")).value(0), QString("Red Knight"));

        // The boxes keep their values; Esc adds nothing.
        modals.on<AddCharacterDialog>([](AddCharacterDialog& d) {
            QCOMPARE(find<NameBox>(d, "nameEdit")->text(), QString("Red Knight"));
            QCOMPARE(find<NumberBox>(d, "speedBox")->text(), QString("7"));
            QCOMPARE(find<NumberBox>(d, "dexterityBox")->text(), QString("14"));
            QTest::keyClick(find<NameBox>(d, "nameEdit"), Qt::Key_Escape);
            QVERIFY(!d.isVisible());
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "addButton"), Qt::LeftButton);
        QCOMPARE(p->session.tracker().lineCount(), 2);
        QVERIFY(modals.errors.empty());
    }

    // Fills the roster to kMaxLines straight through the tracker, so that the add made through the
    // dialog is the one that fails. The dialog must report it with one message, close as it does
    // after a good add, and leave the count at the limit.
    void failedAddShowsTheErrorOnceAndStillCloses()
    {
        ModalScript modals;
        auto p = start();
        mutableTracker(p->session).addLines(std::vector<std::string>(Tracker::kMaxLines, "1 1 x"));
        modals.on<AddCharacterDialog>(
            [](AddCharacterDialog& d) { QTest::mouseClick(find<QPushButton>(d, "addButton"), Qt::LeftButton); });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "addButton"), Qt::LeftButton);
        // QCOMPARE is strict about types, so the expected 1 is written as a std::size_t.
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QCOMPARE(modals.errors.front().text, QString("Unable to insert a line."));
        QVERIFY(!p->addCharacter().isVisible());
        QCOMPARE(p->session.tracker().lineCount(), Tracker::kMaxLines);
    }

    // Measures a label's text in its own font and asks that the label be at least as wide and as
    // high as one line of it. The accessors in the list make the dialogs, so their labels exist to
    // be measured although no dialog is opened.
    void everyLabelShowsAllOfItsText()
    {
        auto p = start();
        const QList<QWidget*> windows
            = {&p->mainWindow, &p->addCharacter(), &p->editCharacters(), &p->characterEditor(), &p->about()};
        for (QWidget* window : windows) {
            for (const QLabel* label : window->findChildren<QLabel*>()) {
                if (label->text().isEmpty())
                    continue;
                const QFontMetrics metrics(label->font());
                // Text widths depend on the font really in use, so a failure names the window, the
                // label and the family QFontInfo resolves, which may differ from the one asked
                // for.
                const QString what
                    = window->objectName() + "." + label->objectName() + " in " + QFontInfo(label->font()).family();
                QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(), qPrintable(what));
                QVERIFY2(metrics.height() <= label->height(), qPrintable(what));
            }
        }
    }

    // The two rectangles meet: the glyph starts at x 2 and is 18 wide, so it ends at 20, where the
    // text area begins, and that area runs on to 77. The last check makes sure the caption fits
    // the 57 in the font in use.
    void aboutOkHasItsGlyphAtTheLeftAndItsTextCentredRightOfIt()
    {
        auto p = start();
        auto* ok = find<GlyphButton>(p->about(), "okButton");
        QCOMPARE(ok->glyphRect(), QRect(2, 4, 18, 18));
        QCOMPARE(ok->textRect(), QRect(20, 0, 57, 27));
        QVERIFY(QFontMetrics(ok->font()).horizontalAdvance(ok->text()) <= ok->textRect().width());
    }

    // Takes three steps, an add, a delete and a phase change, then walks back through them with
    // Ctrl+Z and checks the tracker after each. Dialog edits and phase steps share one history,
    // undone from the last step backwards.
    void ctrlZUndoesWhatTheDialogsDidAndCtrlYRedoesIt()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov"});
        MainWindow& f = p->mainWindow;
        // Qt matches window shortcuts against the active window, so the main window is made active
        // before the keys are sent to it.
        QApplication::setActiveWindow(&f);
        Tracker& tracker = mutableTracker(p->session);
        modals.on<AddCharacterDialog>([](AddCharacterDialog& d) {
            find<NameBox>(d, "nameEdit")->setText("Zed");
            QTest::mouseClick(find<QPushButton>(d, "addButton"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(f, "addButton"), Qt::LeftButton);
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            // Row 0 is Zed: the lines sort as text, and the space after the first 1 of "1 1 Zed"
            // comes before the 2 of "12 14 Bea".
            select(find<QAbstractItemView>(d, "nameList"), 0);
            QTest::mouseClick(find<QPushButton>(d, "deleteButton"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(f, "editButton"), Qt::LeftButton);
        // The add and the delete cancel out, so the roster reads as it did at the start. The undo
        // steps below tell the two apart by bringing Zed back first and then taking it away.
        QCOMPARE(tracker.roster().lines(), (Lines{"12 14 Bea", "2 20 Dov"}));
        // A phase step is undone too, first, as the last step taken.
        QTest::mouseClick(find<QPushButton>(f, "nextPhaseButton"), Qt::LeftButton);
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(tracker.phase(), 12);
        QCOMPARE(tracker.roster().lines(), (Lines{"12 14 Bea", "2 20 Dov"}));
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        // The second Ctrl+Z takes back the delete, the third takes back the add, and Ctrl+Y then
        // makes the add again.
        QCOMPARE(tracker.roster().lines(), (Lines{"1 1 Zed", "12 14 Bea", "2 20 Dov"}));
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(tracker.roster().lines(), (Lines{"12 14 Bea", "2 20 Dov"}));
        QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(tracker.roster().lines(), (Lines{"1 1 Zed", "12 14 Bea", "2 20 Dov"}));
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(tracker.roster().lines(), (Lines{"12 14 Bea", "2 20 Dov"}));
        QVERIFY(f.isWindowModified());
        QVERIFY(modals.errors.empty());
    }

    // No dialog is made at start: each is made on the key that first opens
    // it, and shows the roster as it is by then.
    void eachDialogIsMadeWhenFirstOpened()
    {
        ModalScript modals;
        auto p = start({"3 9 Ash", "5 10 Bea"});
        for (const char* name : {"addCharacterDialog", "editCharactersDialog", "characterEditor", "aboutBox"})
            QVERIFY2(!p->mainWindow.findChild<QDialog*>(name), name);
        // Records the order in which the dialogs open, not that in which the handlers are
        // registered. The editor is opened by a click inside the Edit Characters handler, so its
        // name follows that dialog's and comes before addCharacterDialog.
        QStringList made;
        modals.on<AboutBox>([&](AboutBox& d) { made << d.objectName(); });
        modals.on<CharacterEditor>([&](CharacterEditor& e) {
            made << e.objectName();
            QCOMPARE(find<NameBox>(e, "nameEdit")->text(), QString("Bea"));
        });
        modals.on<EditCharactersDialog>([&](EditCharactersDialog& d) {
            made << d.objectName();
            QCOMPARE(namesIn(find<QAbstractItemView>(d, "nameList")), (QStringList{"Ash", "Bea"}));
            select(find<QAbstractItemView>(d, "nameList"), 1);
            QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton);
        });
        modals.on<AddCharacterDialog>([&](AddCharacterDialog& d) {
            made << d.objectName();
            QCOMPARE(find<NumberBox>(d, "speedBox")->text(), QString("1"));
        });
        QTest::keyClick(&p->mainWindow, Qt::Key_F1);
        // Esc presses Edit; Enter from the order list, Add.
        QTest::keyClick(find<QPushButton>(p->mainWindow, "nextPhaseButton"), Qt::Key_Escape);
        QTest::keyClick(find<QAbstractItemView>(p->mainWindow, "orderList"), Qt::Key_Return);
        QCOMPARE(made, (QStringList{"aboutBox", "editCharactersDialog", "characterEditor", "addCharacterDialog"}));
        QVERIFY(modals.errors.empty());
    }

    void dialogsHaveTheirLayout_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("size");
        QTest::newRow("addCharacterDialog") << "addCharacterDialog"
                                            << "Add Character" << QSize(238, 175);
        QTest::newRow("editCharactersDialog") << "editCharactersDialog"
                                              << "Edit Characters" << QSize(305, 311);
        // The "Editing Character" caption is set when a character is opened in the editor. Here
        // the editor is made without one, so its first title still stands.
        QTest::newRow("characterEditor") << "characterEditor"
                                         << "Form4" << QSize(305, 182);
        QTest::newRow("aboutBox") << "aboutBox"
                                  << "About" << QSize(298, 252);
    }

    // Looks the dialog up by object name under the main window, then checks that its size is
    // fixed, minimum and maximum being equal, and that the widgets Tab can reach have a name for
    // screen readers.
    void dialogsHaveTheirLayout()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, title);
        QFETCH(QSize, size);
        auto p = start();
        // Each is made when first asked for.
        p->addCharacter();
        // editCharacters() is not called here, so the editCharactersDialog row relies on one of
        // these calls making that dialog as well.
        p->characterEditor();
        p->about();
        auto* d = find<QDialog>(p->mainWindow, dialog);
        QCOMPARE(d->windowTitle(), title);
        QCOMPARE(d->size(), size);
        QCOMPARE(d->minimumSize(), d->maximumSize());
        for (QWidget* w : d->findChildren<QWidget*>()) {
            // The line edit inside a spin box belongs to its parent as far as the user can tell,
            // so the name is asked of the spin box and the inner edit is passed over.
            if (!(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                continue;
            QVERIFY2(!w->accessibleName().isEmpty(), w->metaObject()->className());
        }
    }

    void dialogsTabInTheirOrder()
    {
        auto p = start();
        // Follows Qt's focus chain from first and gathers the widgets where Tab would stop,
        // passing over disabled ones, those without Tab focus and the line edit inside a spin box.
        // The chain is a ring, so asking for as many steps as there are stops must end on first
        // again: 5 steps from nameEdit give 6 entries with nameEdit at both ends. The loop is sure
        // to end because first is itself a stop that comes round again.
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
        QCOMPARE(chain(find<NameBox>(p->addCharacter(), "nameEdit"), 5),
            (QList<QWidget*>{find<NameBox>(p->addCharacter(), "nameEdit"),
                find<NumberBox>(p->addCharacter(), "speedBox"), find<NumberBox>(p->addCharacter(), "dexterityBox"),
                find<QPushButton>(p->addCharacter(), "addButton"), find<QPushButton>(p->addCharacter(), "cancelButton"),
                find<NameBox>(p->addCharacter(), "nameEdit")}));
        // Four stops close the ring here: the Speed and Dexterity displays take no focus and so
        // are absent.
        QCOMPARE(chain(find<QAbstractItemView>(p->editCharacters(), "nameList"), 4),
            (QList<QWidget*>{find<QAbstractItemView>(p->editCharacters(), "nameList"),
                find<QPushButton>(p->editCharacters(), "deleteButton"),
                find<QPushButton>(p->editCharacters(), "cancelButton"),
                find<QPushButton>(p->editCharacters(), "editButton"),
                find<QAbstractItemView>(p->editCharacters(), "nameList")}));
        // The editor starts at Speed and reaches the name third, while Add Character starts at the
        // name. The ten-step buttons are not Tab stops.
        QCOMPARE(chain(find<NumberBox>(p->characterEditor(), "speedBox"), 5),
            (QList<QWidget*>{find<NumberBox>(p->characterEditor(), "speedBox"),
                find<NumberBox>(p->characterEditor(), "dexterityBox"), find<NameBox>(p->characterEditor(), "nameEdit"),
                find<QPushButton>(p->characterEditor(), "makeEditButton"),
                find<QPushButton>(p->characterEditor(), "cancelButton"),
                find<NumberBox>(p->characterEditor(), "speedBox")}));
    }

    // Opens the box twice to show that nothing of the first round, such as where the focus was,
    // changes the second. The count proves that the handler ran both times; its checks would
    // otherwise pass by never being reached.
    void aboutBoxLooksTheSameEachTimeWithTheFocusOnOk()
    {
        ModalScript modals;
        auto p = start();
        int shown = 0;
        modals.on<AboutBox>([&](AboutBox& a) {
            ++shown;
            QCOMPARE(find<QLabel>(a, "productName")->text(), QString("Orvanel"));
            QCOMPARE(find<QLabel>(a, "version")->text(), QString("Version 1.0"));
            QCOMPARE(find<QPushButton>(a, "okButton")->text(), QString("OK"));
            QCOMPARE(find<QLabel>(a, "programIcon")->size(), QSize(32, 32));
            QCOMPARE(a.focusWidget(), find<QPushButton>(a, "okButton"));
            // A plain QDialog is rejected by Escape. This one has to stay open and then close as
            // accepted on Return.
            QTest::keyClick(find<QPushButton>(a, "okButton"), Qt::Key_Escape);
            QVERIFY(a.isVisible()); // Esc does nothing
            QTest::keyClick(find<QPushButton>(a, "okButton"), Qt::Key_Return);
            QVERIFY(!a.isVisible());
            QCOMPARE(a.result(), int(QDialog::Accepted));
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "aboutButton"), Qt::LeftButton);
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "aboutButton"), Qt::LeftButton);
        QCOMPARE(shown, 2);
    }
};

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
