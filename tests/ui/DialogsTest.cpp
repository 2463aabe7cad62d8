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

void select(QAbstractItemView* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
}

void typeInto(NumberBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

} // namespace

class DialogsTest : public ProgramTest {
    Q_OBJECT

private slots:
    void addCharacterBuildsTheLineFromItsBoxes()
    {
        ModalScript modals;
        auto p = start();
        // Right after start: empty name, Speed 1, Dexterity 1.
        modals.on<AddCharacterDialog>(
            [](AddCharacterDialog& d) { QTest::mouseClick(find<QPushButton>(d, "addButton"), Qt::LeftButton); });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "addButton"), Qt::LeftButton);
        QCOMPARE(p->session.tracker().roster().lines(), Lines{"1 1 "});
        QVERIFY(!p->addCharacter().isVisible());

        modals.on<AddCharacterDialog>([](AddCharacterDialog& d) {
            QTest::keyClicks(find<NameBox>(d, "nameEdit"), "Red Knight");
            for (int i = 0; i < 6; ++i)
                QTest::keyClick(find<NumberBox>(d, "speedBox"), Qt::Key_Up);
            typeInto(find<NumberBox>(d, "dexterityBox"), "14");
            QTest::keyClick(find<NameBox>(d, "nameEdit"), Qt::Key_Return); // Enter in the Name box adds
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "addButton"), Qt::LeftButton);
        QCOMPARE(p->session.tracker().roster().lines(), (Lines{"1 1 ", "7 14 Red Knight"}));
        // The order was recomputed: phase 12 holds Speed 7, not Speed 1.
        QCOMPARE(find<QAbstractItemView>(p->mainWindow, "orderList")->model()->rowCount(), 1);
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

    void addReadsAtMost255CharactersOfTheName()
    {
        ModalScript modals;
        auto p = start();
        modals.on<AddCharacterDialog>([](AddCharacterDialog& d) {
            find<NameBox>(d, "nameEdit")->setText(QString(260, 'n'));
            QTest::mouseClick(find<QPushButton>(d, "addButton"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "addButton"), Qt::LeftButton);
        QCOMPARE(p->session.tracker().lineAt(0).size(), std::size_t{255});
        QCOMPARE(p->session.tracker().lineAt(0).substr(0, 5), std::string("1 1 n"));
    }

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
        auto p = start();
        modals.on<AddCharacterDialog>([&](AddCharacterDialog& d) {
            typeInto(find<NumberBox>(d, "dexterityBox"), typed);
            QCOMPARE(find<NumberBox>(d, "dexterityBox")->text(), typed);
            QTest::keyClick(find<NumberBox>(d, "dexterityBox"), Qt::Key_Return); // straight from the box
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "addButton"), Qt::LeftButton);
        QCOMPARE(QString::fromStdString(p->session.tracker().lineAt(0)), line);
    }

    void leavingTheDexterityBoxShowsTheValueInRange()
    {
        auto p = start();
        AddCharacterDialog& d = p->addCharacter();
        d.show();
        QApplication::setActiveWindow(&d);
        typeInto(find<NumberBox>(d, "dexterityBox"), "300");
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
        QSignalSpy dexterityRefused(find<NumberBox>(d, "dexterityBox"), &NumberBox::keyRefused);
        QTest::keyClick(find<NumberBox>(d, "dexterityBox"), Qt::Key_A);
        QCOMPARE(dexterityRefused.count(), 1);
        QCOMPARE(find<NumberBox>(d, "dexterityBox")->text(), QString("14"));

        QSignalSpy speedRefused(find<NumberBox>(d, "speedBox"), &NumberBox::keyRefused);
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
        find<NumberBox>(d, "speedBox")->setClampedValue(40);
        QCOMPARE(find<NumberBox>(d, "speedBox")->text(), QString("12"));
        d.hide();
    }

    void nameBoxRefusesCharactersARosterCannotHold()
    {
        auto p = start();
        NameBox* box = find<NameBox>(p->addCharacter(), "nameEdit");
        box->clear();
        for (const QChar c : QString::fromUtf8("Zo\u00eb \u20ac\u03a9")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
        QCOMPARE(box->text(), QString::fromUtf8("Zo\u00eb \u20ac"));
        QCOMPARE(box->rosterName(), std::string("Zo\xEB \x80"));
        // Told at the box and spoken, not only a beep.
        QCOMPARE(QToolTip::text(), QString::fromUtf8("A roster name cannot hold \u201C\u03a9\u201D"));
        QCoreApplication::processEvents();
        QCOMPARE(find<QWidget>(p->addCharacter(), "nameRefusal")->accessibleName(),
            QString::fromUtf8("A roster name cannot hold \u201C\u03a9\u201D."));
        // Pasted control characters would end the line or the data in a file.
        box->clear();
        box->insert(QString("Bad\x1a\rName"));
        QCOMPARE(QToolTip::text(), QString("A roster name cannot hold control characters"));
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
        auto p = start({"12 14 Bea"});
        const Lines before = p->session.tracker().roster().lines();
        const auto type = [&](NameBox* box) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
            QVERIFY(face && face->editableTextInterface());
            QAccessibleEditableTextInterface* edit = face->editableTextInterface();
            if (insert)
                edit->insertText(static_cast<int>(box->text().size()), text);
            else
                edit->replaceText(0, static_cast<int>(box->text().size()), text);
            QVERIFY(box->text().contains(text));
        };
        if (editor) {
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
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QCOMPARE(modals.errors.front().text, word);
        QCOMPARE(p->session.tracker().roster().lines(), before);
        QVERIFY(!p->session.history()->canUndo());
    }

    // A name a roster file gave may hold any byte a line holds, control
    // characters among them: the editor shows it, lets the user type
    // beside it (by keys, or through the accessible text), and Make Edit
    // keeps it byte for byte; a control character it did not hold is still
    // refused.
    void aNameAFileGaveKeepsItsBytesThroughTheEditor_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<bool>("accessible");
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            if (!lineByte(c) || typedByte(c) || byte == ' ')
                continue;
            QTest::newRow(qPrintable(QString("0x%1 keys").arg(byte, 2, 16, QChar('0')))) << byte << false;
            QTest::newRow(qPrintable(QString("0x%1 accessible").arg(byte, 2, 16, QChar('0')))) << byte << true;
        }
    }

    void aNameAFileGaveKeepsItsBytesThroughTheEditor()
    {
        QFETCH(int, byte);
        QFETCH(bool, accessible);
        ModalScript modals;
        const std::string held = std::string("B") + static_cast<char>(byte) + "e";
        auto p = start({"12 14 " + held});
        modals.on<CharacterEditor>([&](CharacterEditor& e) {
            NameBox* box = find<NameBox>(e, "nameEdit");
            QCOMPARE(box->text(), toQString(held));
            box->setFocus();
            box->end(false);
            if (accessible) {
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
                QVERIFY(face && face->editableTextInterface());
                face->editableTextInterface()->replaceText(
                    0, static_cast<int>(box->text().size()), toQString(held) + "x");
            } else {
                QTest::keyClicks(box, "x");
                // A control character the name did not hold, pasted, is
                // refused.
                box->insert(QString(QChar(byte == 0x1B ? 0x01 : 0x1B)));
            }
            QCOMPARE(box->text(), toQString(held + "x"));
            QTest::mouseClick(find<QPushButton>(e, "makeEditButton"), Qt::LeftButton);
        });
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            select(find<QAbstractItemView>(d, "nameList"), 0);
            QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        QVERIFY2(modals.errors.empty(), modals.errors.empty() ? "" : qPrintable(modals.errors.front().text));
        QCOMPARE(p->session.tracker().roster().lines(), Lines{"12 14 " + held + "x"});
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
        auto p = start();
        QDialog* dialog = editor ? static_cast<QDialog*>(&p->characterEditor()) : &p->addCharacter();
        NumberBox* box = editor ? (speed ? find<NumberBox>(p->characterEditor(), "speedBox")
                                         : find<NumberBox>(p->characterEditor(), "dexterityBox"))
                                : (speed ? find<NumberBox>(p->addCharacter(), "speedBox")
                                         : find<NumberBox>(p->addCharacter(), "dexterityBox"));
        TenStepButton* tens = editor ? (speed ? find<TenStepButton>(p->characterEditor(), "speedTens")
                                              : find<TenStepButton>(p->characterEditor(), "dexterityTens"))
                                     : (speed ? find<TenStepButton>(p->addCharacter(), "speedTens")
                                              : find<TenStepButton>(p->addCharacter(), "dexterityTens"));
        dialog->show();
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
        QCOMPARE(d.focusWidget(), find<NameBox>(d, "nameEdit"));
        for (QAbstractButton* arrow :
            {find<TenStepButton>(d, "speedTens")->upArrow(), find<TenStepButton>(d, "dexterityTens")->downArrow()}) {
            QCOMPARE(arrow->focusPolicy(), Qt::NoFocus);
            QVERIFY(arrow->autoRepeat());
            QCOMPARE(arrow->autoRepeatDelay(), 400);
            QCOMPARE(arrow->autoRepeatInterval(), 100);
        }
        QCOMPARE(find<TenStepButton>(d, "speedTens")->upArrow()->accessibleName(), QString("Speed x10 up"));
        QCOMPARE(find<TenStepButton>(d, "dexterityTens")->downArrow()->accessibleName(), QString("Dexterity x10 down"));
        d.hide();
    }

    void failedAddShowsTheErrorOnceAndStillCloses()
    {
        ModalScript modals;
        auto p = start();
        mutableTracker(p->session).addLines(std::vector<std::string>(Tracker::kMaxLines, "1 1 x"));
        modals.on<AddCharacterDialog>(
            [](AddCharacterDialog& d) { QTest::mouseClick(find<QPushButton>(d, "addButton"), Qt::LeftButton); });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "addButton"), Qt::LeftButton);
        QCOMPARE(modals.errors.size(), std::size_t{1});
        QCOMPARE(modals.errors.front().text, QString("Unable to insert a line."));
        QVERIFY(!p->addCharacter().isVisible());
        QCOMPARE(p->session.tracker().lineCount(), Tracker::kMaxLines);
    }

    void editCharactersListsNamesInRosterOrderAndShowsDigits()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash"});
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            QCOMPARE(namesIn(find<QAbstractItemView>(d, "nameList")), QStringList({"Bea", "Dov", "Ash"}));
            QVERIFY(find<QAbstractItemView>(d, "nameList")->selectionModel()->selectedIndexes().isEmpty());
            for (const char* name : {"speedDisplay", "dexterityDisplay"}) {
                // Readable, not greyed out; outside the tab order; not editable.
                auto* display = find<QLineEdit>(d, name);
                QVERIFY(display->isEnabled());
                QVERIFY(display->isReadOnly());
                QCOMPARE(display->focusPolicy(), Qt::NoFocus);
                QVERIFY2(contrastOf(display->palette().color(QPalette::Text), display->palette().color(QPalette::Base))
                        >= 4.5,
                    name);
            }
            select(find<QAbstractItemView>(d, "nameList"), 1);
            QCOMPARE(find<QLineEdit>(d, "speedDisplay")->text(), QString("2"));
            QCOMPARE(find<QLineEdit>(d, "dexterityDisplay")->text(), QString("20"));
            QTest::mouseClick(find<QPushButton>(d, "deleteButton"), Qt::LeftButton); // Delete
            QCOMPARE(namesIn(find<QAbstractItemView>(d, "nameList")), QStringList({"Bea", "Ash"}));
            QCOMPARE(find<QLineEdit>(d, "speedDisplay")->text(), QString("2"));
            QVERIFY(d.isVisible());
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        QCOMPARE(p->session.tracker().roster().lines(), (Lines{"12 14 Bea", "5 10 Ash"}));
        QCOMPARE(find<QAbstractItemView>(p->mainWindow, "orderList")->model()->rowCount(), 2);

        // Next opening: nothing selected, the displays as they were.
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            QVERIFY(find<QAbstractItemView>(d, "nameList")->selectionModel()->selectedIndexes().isEmpty());
            QCOMPARE(find<QLineEdit>(d, "dexterityDisplay")->text(), QString("20"));
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
    }

    void editCharactersMarksWhoIsHiddenFromThePlayers()
    {
        // As the order list and the board do: a mark beside the name, read
        // with it; the entry itself stays the name.
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash"});
        QVERIFY(p->session.setHidden(2, true));
        modals.on<EditCharactersDialog>([&](EditCharactersDialog& d) {
            auto* list = find<QAbstractItemView>(d, "nameList");
            const QAbstractItemModel* names = list->model();
            const auto marked = [&](int row) {
                const QVariant mark = names->index(row, 0).data(Qt::DecorationRole);
                if (!mark.isValid())
                    return false;
                // Shown whole, not shrunk to the view's icon size.
                const QList<QSize> sizes = mark.value<QIcon>().availableSizes();
                return !sizes.isEmpty() && sizes.first().width() <= list->iconSize().width()
                    && sizes.first().height() <= list->iconSize().height();
            };
            const auto read = [&](int row) { return names->index(row, 0).data(Qt::AccessibleTextRole).toString(); };
            QCOMPARE(namesIn(list), QStringList({"Bea", "Dov", "Ash"}));
            QVERIFY(marked(2));
            QCOMPARE(read(2), QString("Ash, hidden from the players"));
            QVERIFY(!marked(0) && !marked(1));
            QCOMPARE(read(0), QString("Bea"));

            // Hide and Show while the dialog is open: the list is told.
            QSignalSpy told(names, &QAbstractItemModel::dataChanged);
            const auto toldOf = [&](int row) {
                for (const QList<QVariant>& change : told) {
                    const auto roles = change.at(2).value<QList<int>>();
                    if (change.at(0).toModelIndex().row() <= row && row <= change.at(1).toModelIndex().row()
                        && (roles.isEmpty() || roles.contains(Qt::DecorationRole)))
                        return true;
                }
                return false;
            };
            QVERIFY(p->session.setHidden(0, true));
            QVERIFY(toldOf(0));
            QVERIFY(marked(0));
            QCOMPARE(read(0), QString("Bea, hidden from the players"));
            told.clear();
            QVERIFY(p->session.setHidden(2, false));
            QVERIFY(toldOf(2));
            QVERIFY(!marked(2));
            QCOMPARE(read(2), QString("Ash"));

            // The marks go with their characters when one before them goes.
            select(list, 0);
            QTest::mouseClick(find<QPushButton>(d, "deleteButton"), Qt::LeftButton);
            QCOMPARE(namesIn(list), QStringList({"Dov", "Ash"}));
            QVERIFY(!marked(0) && !marked(1));
            QVERIFY(p->session.setHidden(1, true));
            QCOMPARE(read(1), QString("Ash, hidden from the players"));
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        QVERIFY(modals.errors.empty());
    }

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
        auto p = start();
        mutableTracker(p->session).addLine(line.toStdString());
        modals.on<EditCharactersDialog>([&](EditCharactersDialog& d) {
            QCOMPARE(namesIn(find<QAbstractItemView>(d, "nameList")), QStringList{name});
            select(find<QAbstractItemView>(d, "nameList"), 0);
            QCOMPARE(find<QLineEdit>(d, "speedDisplay")->text(), speed);
            QCOMPARE(find<QLineEdit>(d, "dexterityDisplay")->text(), dexterity);
        });
        QTest::keyClick(find<QPushButton>(p->mainWindow, "nextPhaseButton"), Qt::Key_Escape);
        QCOMPARE(modals.opened, QStringList{"orvanel::EditCharactersDialog"});
    }

    void deleteGoesByIndexAndRecomputesWithNothingSelected()
    {
        ModalScript modals;
        auto p = start({"12 14 Bob", "12 9 Bob", "12 20 Cy"});
        Tracker& tracker = mutableTracker(p->session);
        QCOMPARE(tracker.roster().lines(), (Lines{"12 14 Bob", "12 20 Cy", "12 9 Bob"}));
        modals.on<EditCharactersDialog>([&](EditCharactersDialog& d) {
            select(find<QAbstractItemView>(d, "nameList"), 2);
            QCOMPARE(find<QLineEdit>(d, "dexterityDisplay")->text(), QString("9"));
            QTest::mouseClick(find<QPushButton>(d, "deleteButton"), Qt::LeftButton);
            QCOMPARE(tracker.roster().lines(), (Lines{"12 14 Bob", "12 20 Cy"}));
            // Nothing selected: nothing removed, but a recompute all the same.
            const Order before = tracker.phaseOrder();
            tracker.recompute();
            tracker.recompute();
            QVERIFY(tracker.previousOrder() == before);
            tracker.nextPhase(); // phase 1, to tell the orders apart
            const Order shown = tracker.phaseOrder();
            QTest::mouseClick(find<QPushButton>(d, "deleteButton"), Qt::LeftButton);
            QCOMPARE(tracker.lineCount(), 2);
            QVERIFY(tracker.previousOrder() == shown);
            QCOMPARE(namesIn(find<QAbstractItemView>(d, "nameList")), QStringList({"Bob", "Cy"}));
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
    }

    void editorReplacesTheLineInPlace()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash"});
        modals.on<CharacterEditor>([](CharacterEditor& e) {
            QCOMPARE(e.windowTitle(), QString("Editing Character Dov"));
            QCOMPARE(find<NumberBox>(e, "speedBox")->text(), QString("2"));
            QCOMPARE(find<NumberBox>(e, "dexterityBox")->text(), QString("20"));
            QCOMPARE(find<NameBox>(e, "nameEdit")->text(), QString("Dov"));
            QTest::mouseClick(find<TenStepButton>(e, "speedTens")->upArrow(), Qt::LeftButton); // 12
            QTest::mouseClick(find<TenStepButton>(e, "speedTens")->downArrow(), Qt::LeftButton); // 2
            for (int i = 0; i < 6; ++i)
                QTest::keyClick(find<NumberBox>(e, "speedBox"), Qt::Key_Up);
            QTest::keyClick(find<NameBox>(e, "nameEdit"), Qt::Key_End);
            QTest::keyClicks(find<NameBox>(e, "nameEdit"), "a");
            QTest::keyClick(find<NameBox>(e, "nameEdit"), Qt::Key_Return);
        });
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            select(find<QAbstractItemView>(d, "nameList"), 1);
            QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton);
            QCOMPARE(namesIn(find<QAbstractItemView>(d, "nameList")), QStringList({"Bea", "Dova", "Ash"}));
            QCOMPARE(find<QLineEdit>(d, "speedDisplay")->text(), QString("8"));
            QCOMPARE(find<QLineEdit>(d, "dexterityDisplay")->text(), QString("20"));
            QVERIFY(d.isVisible());
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        // Index 1 still, although the new line sorts after 5 10 Ash.
        QCOMPARE(p->session.tracker().roster().lines(), (Lines{"12 14 Bea", "8 20 Dova", "5 10 Ash"}));
        QCOMPARE(
            find<QAbstractItemView>(p->mainWindow, "orderList")->model()->rowCount(), 3); // recomputed: 8 acts in 12
    }

    void listKeysAfterAFill_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("selected");
        QTest::newRow("Up") << int(Qt::Key_Up) << 0;
        QTest::newRow("Down") << int(Qt::Key_Down) << 0;
        QTest::newRow("Left") << int(Qt::Key_Left) << 0;
        QTest::newRow("Right") << int(Qt::Key_Right) << 0;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0;
        QTest::newRow("End") << int(Qt::Key_End) << 2;
    }

    // After the list is filled no row is current; the first key picks.
    void listKeysAfterAFill()
    {
        QFETCH(int, key);
        QFETCH(int, selected);
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash"});
        modals.on<EditCharactersDialog>([&](EditCharactersDialog& d) {
            QApplication::setActiveWindow(&d);
            auto* list = find<NameListView>(d, "nameList");
            list->setFocus();
            QVERIFY(!list->currentIndex().isValid());
            QCOMPARE(list->selectedRow(), -1);
            QTest::keyClick(list, Qt::Key(key));
            QCOMPARE(list->selectedRow(), selected);
            QCOMPARE(list->currentIndex().row(), selected);
            QCOMPARE(find<QLineEdit>(d, "speedDisplay")->text(), QString("12 2 5").split(' ')[selected]);
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
    }

    // Delete leaves nothing selected, also when the list had the keyboard.
    void deleteByKeyboard()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov"});
        modals.on<EditCharactersDialog>([&](EditCharactersDialog& d) {
            QApplication::setActiveWindow(&d);
            auto* list = find<NameListView>(d, "nameList");
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Tab);
            QCOMPARE(d.focusWidget(), find<QPushButton>(d, "deleteButton"));
            QTest::keyClick(d.focusWidget(), Qt::Key_Return);
            QCOMPARE(namesIn(list), QStringList({"Dov"}));
            QCOMPARE(list->selectedRow(), -1);
        });
        QTest::keyClick(find<QPushButton>(p->mainWindow, "nextPhaseButton"), Qt::Key_Escape);
        QVERIFY2(modals.errors.empty(), modals.errors.empty() ? "" : qPrintable(modals.errors.front().text));
    }

    void listSelectionStaysWhatWasPicked()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash"});
        modals.on<EditCharactersDialog>([&](EditCharactersDialog& d) {
            QApplication::setActiveWindow(&d);
            auto* list = find<NameListView>(d, "nameList");
            select(list, 1);
            const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Right, 2}, {Qt::Key_Left, 1}, {Qt::Key_Up, 0}};
            for (const auto& [key, row] : moves) {
                QTest::keyClick(list, key);
                QCOMPARE(list->selectedRow(), row);
            }
            // Neither Ctrl+click on the selected entry nor a click below the
            // last one leaves nothing selected.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                list->visualRect(list->model()->index(0, 0)).center());
            QCOMPARE(list->selectedRow(), 0);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 5));
            QCOMPARE(list->selectedRow(), 0);
            // After Delete nothing is selected or current; Down picks the first.
            QTest::mouseClick(find<QPushButton>(d, "deleteButton"), Qt::LeftButton);
            QCOMPARE(list->selectedRow(), -1);
            QVERIFY(!list->currentIndex().isValid());
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(list->selectedRow(), 0);
            QCOMPARE(namesIn(list), QStringList({"Dov", "Ash"}));
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
    }

    void numberBoxStepsFromItsText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("reads");
        QTest::newRow("300 down") << "300"
                                  << "Down"
                                  << "255" << 255;
        QTest::newRow("300 up") << "300"
                                << "Up"
                                << "255" << 255;
        QTest::newRow("0 up") << "0"
                              << "Up"
                              << "1" << 1;
        QTest::newRow("05 left as typed") << "05"
                                          << "leave"
                                          << "05" << 5;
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
        if (action == "Up" || action == "Down")
            QTest::keyClick(box, action == "Up" ? Qt::Key_Up : Qt::Key_Down);
        else
            find<NameBox>(d, "nameEdit")->setFocus();
        QCOMPARE(box->text(), shown);
        QCOMPARE(box->readValue(), reads);
        d.hide();
    }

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
                const QString what
                    = window->objectName() + "." + label->objectName() + " in " + QFontInfo(label->font()).family();
                QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(), qPrintable(what));
                QVERIFY2(metrics.height() <= label->height(), qPrintable(what));
            }
        }
    }

    void aboutOkHasItsGlyphAtTheLeftAndItsTextCentredRightOfIt()
    {
        auto p = start();
        auto* ok = find<GlyphButton>(p->about(), "okButton");
        QCOMPARE(ok->glyphRect(), QRect(2, 4, 18, 18));
        QCOMPARE(ok->textRect(), QRect(20, 0, 57, 27));
        QVERIFY(QFontMetrics(ok->font()).horizontalAdvance(ok->text()) <= ok->textRect().width());
    }

    void ctrlZUndoesWhatTheDialogsDidAndCtrlYRedoesIt()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov"});
        MainWindow& f = p->mainWindow;
        QApplication::setActiveWindow(&f);
        Tracker& tracker = mutableTracker(p->session);
        modals.on<AddCharacterDialog>([](AddCharacterDialog& d) {
            find<NameBox>(d, "nameEdit")->setText("Zed");
            QTest::mouseClick(find<QPushButton>(d, "addButton"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(f, "addButton"), Qt::LeftButton);
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            select(find<QAbstractItemView>(d, "nameList"), 0);
            QTest::mouseClick(find<QPushButton>(d, "deleteButton"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(f, "editButton"), Qt::LeftButton);
        QCOMPARE(tracker.roster().lines(), (Lines{"12 14 Bea", "2 20 Dov"}));
        // A phase step is undone too, first, as the last step taken.
        QTest::mouseClick(find<QPushButton>(f, "nextPhaseButton"), Qt::LeftButton);
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(tracker.phase(), 12);
        QCOMPARE(tracker.roster().lines(), (Lines{"12 14 Bea", "2 20 Dov"}));
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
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

    void makeEditKeepsTheEditedEntrySelected()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "05 010 Bob", "20 300 Big"});
        Tracker& tracker = mutableTracker(p->session);
        QCOMPARE(tracker.roster().lines(), (Lines{"05 010 Bob", "12 14 Bea", "2 20 Dov", "20 300 Big", "5 10 Ash"}));
        QSignalSpy edited(&p->characterEditor(), &CharacterEditor::characterEdited);
        QStringList opened;
        modals.on<CharacterEditor>([&](CharacterEditor& e) {
            opened << e.windowTitle() + " " + find<NumberBox>(e, "speedBox")->text() + " "
                    + find<NumberBox>(e, "dexterityBox")->text();
            if (opened.size() == 1)
                find<NumberBox>(e, "speedBox")->setClampedValue(8);
            QTest::mouseClick(find<QPushButton>(e, "makeEditButton"), Qt::LeftButton);
        });
        modals.on<EditCharactersDialog>([&](EditCharactersDialog& d) {
            auto* list = find<QAbstractItemView>(d, "nameList");
            select(list, 2); // Dov; Big is the row after it
            QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton);
            // The edited entry stays the selected one, and the displays show it.
            QCOMPARE(list->selectionModel()->selectedIndexes().size(), 1);
            QCOMPARE(list->selectionModel()->selectedIndexes().constFirst().row(), 2);
            QCOMPARE(list->currentIndex().row(), 2);
            QCOMPARE(find<QLineEdit>(d, "speedDisplay")->text(), QString("8"));
            QCOMPARE(find<QLineEdit>(d, "dexterityDisplay")->text(), QString("20"));
            // Edit again opens the same character with its new values.
            QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton);
            QTest::mouseClick(find<QPushButton>(d, "deleteButton"), Qt::LeftButton);
            QCOMPARE(namesIn(list), QStringList({"Bob", "Bea", "Big", "Ash"}));
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        QCOMPARE(opened, QStringList({"Editing Character Dov 2 20", "Editing Character Dov 8 20"}));
        QCOMPARE(edited.size(), 2);
        QCOMPARE(edited.front(), (QVariantList{QString("Dov"), 8, 20}));
        QCOMPARE(tracker.roster().lines(), (Lines{"05 010 Bob", "12 14 Bea", "20 300 Big", "5 10 Ash"}));
    }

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
        auto p = start();
        mutableTracker(p->session).addLine(line.toStdString());
        modals.on<CharacterEditor>(
            [](CharacterEditor& e) { QTest::mouseClick(find<QPushButton>(e, "makeEditButton"), Qt::LeftButton); });
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            select(find<QAbstractItemView>(d, "nameList"), 0);
            QTest::keyClick(find<QAbstractItemView>(d, "nameList"), Qt::Key_Return); // Enter presses Edit
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        QCOMPARE(QString::fromStdString(p->session.tracker().lineAt(0)), rewritten);
    }

    void editorCancelAndNoSelectionChangeNothing()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov"});
        modals.on<CharacterEditor>([](CharacterEditor& e) {
            find<NameBox>(e, "nameEdit")->setText("Other");
            QTest::mouseClick(find<TenStepButton>(e, "dexterityTens")->upArrow(), Qt::LeftButton);
            QTest::keyClick(find<NameBox>(e, "nameEdit"), Qt::Key_Escape);
        });
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton); // nothing selected
            select(find<QAbstractItemView>(d, "nameList"), 0);
            QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton);
            QCOMPARE(namesIn(find<QAbstractItemView>(d, "nameList")), QStringList({"Bea", "Dov"}));
            QCOMPARE(find<QLineEdit>(d, "dexterityDisplay")->text(), QString("14"));
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        QCOMPARE(modals.opened, QStringList({"orvanel::EditCharactersDialog", "orvanel::CharacterEditor"}));
        QCOMPARE(p->session.tracker().roster().lines(), (Lines{"12 14 Bea", "2 20 Dov"}));
    }

    void editorRefusesADisplayThatDoesNotConvert()
    {
        ModalScript modals;
        auto p = start();
        mutableTracker(p->session).addLine("x 5 Odd");
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            select(find<QAbstractItemView>(d, "nameList"), 0);
            QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        QCOMPARE(modals.opened, QStringList({"orvanel::EditCharactersDialog", "QMessageBox"}));
        QCOMPARE(modals.errors.front().text, QString("'' is not a valid integer value."));
    }

    void editorCaptionShowsTheNameLiterally()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea[*] <i>x</i>"});
        QString caption;
        modals.on<CharacterEditor>([&](CharacterEditor& e) { caption = e.windowHandle()->title(); });
        modals.on<EditCharactersDialog>([](EditCharactersDialog& d) {
            select(find<QAbstractItemView>(d, "nameList"), 0);
            QTest::mouseClick(find<QPushButton>(d, "editButton"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(p->mainWindow, "editButton"), Qt::LeftButton);
        QCOMPARE(caption, QString("Editing Character Bea[*] <i>x</i>"));
    }

    // No dialog is made at start: each is made on the key that first opens
    // it, and shows the roster as it is by then.
    void eachDialogIsMadeWhenFirstOpened()
    {
        ModalScript modals;
        auto p = start({"3 9 Ash", "5 10 Bea"});
        for (const char* name : {"addCharacterDialog", "editCharactersDialog", "characterEditor", "aboutBox"})
            QVERIFY2(!p->mainWindow.findChild<QDialog*>(name), name);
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
        QTest::newRow("characterEditor") << "characterEditor"
                                         << "Form4" << QSize(305, 182);
        QTest::newRow("aboutBox") << "aboutBox"
                                  << "About" << QSize(298, 252);
    }

    void dialogsHaveTheirLayout()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, title);
        QFETCH(QSize, size);
        auto p = start();
        // Each is made when first asked for.
        p->addCharacter();
        p->characterEditor();
        p->about();
        auto* d = find<QDialog>(p->mainWindow, dialog);
        QCOMPARE(d->windowTitle(), title);
        QCOMPARE(d->size(), size);
        QCOMPARE(d->minimumSize(), d->maximumSize());
        for (QWidget* w : d->findChildren<QWidget*>()) {
            if (!(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                continue;
            QVERIFY2(!w->accessibleName().isEmpty(), w->metaObject()->className());
        }
    }

    void dialogsTabInTheirOrder()
    {
        auto p = start();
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
        QCOMPARE(chain(find<QAbstractItemView>(p->editCharacters(), "nameList"), 4),
            (QList<QWidget*>{find<QAbstractItemView>(p->editCharacters(), "nameList"),
                find<QPushButton>(p->editCharacters(), "deleteButton"),
                find<QPushButton>(p->editCharacters(), "cancelButton"),
                find<QPushButton>(p->editCharacters(), "editButton"),
                find<QAbstractItemView>(p->editCharacters(), "nameList")}));
        QCOMPARE(chain(find<NumberBox>(p->characterEditor(), "speedBox"), 5),
            (QList<QWidget*>{find<NumberBox>(p->characterEditor(), "speedBox"),
                find<NumberBox>(p->characterEditor(), "dexterityBox"), find<NameBox>(p->characterEditor(), "nameEdit"),
                find<QPushButton>(p->characterEditor(), "makeEditButton"),
                find<QPushButton>(p->characterEditor(), "cancelButton"),
                find<NumberBox>(p->characterEditor(), "speedBox")}));
    }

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
