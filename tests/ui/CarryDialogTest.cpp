// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Add from File, Import and Export Characters from the board and the main
// window, by keys: the file picked, the characters previewed and picked,
// one step added, nothing on Cancel or on a list that does not read.
#include "ui/dialogs/CarryDialog.h"
#include "core/Tracker.h"
#include "files/Text.h"
#include "session/CombatFile.h"
#include "tests/support/Find.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/TestFiles.h"
#include "ui/main/Program.h"

#include <QAction>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

// Gives the lines in the roster's own order, so a comparison checks where a character stands as
// well as what it holds. A line reads speed, dexterity, name, as in "3 8 Thug".
QStringList rosterOf(const Session& session)
{
    QStringList lines;
    session.tracker().roster().forEach([&](const std::string& line) { lines << toQString(line); });
    return lines;
}

// The file dialog answered with this file.
void choose(ModalScript& modals, const QString& path)
{
    // The path is captured by value because the script runs later, when the dialog opens and
    // choose() has already returned.
    modals.on<QFileDialog>([path](QFileDialog& d) {
        d.selectFile(path);
        // QFileDialog makes done() protected while QDialog has it public, so the call goes through
        // the base. It is virtual, so the file dialog's own done() still runs.
        static_cast<QDialog&>(d).done(QDialog::Accepted);
    });
}

QStringList shown(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

// The board's File menu's action of this name.
QAction* fileCommand(TurnChartWindow& board, const QString& name)
{
    for (QAction* action : board.findChild<QMenu*>("fileMenu")->actions())
        if (action->objectName() == name)
            return action;
    // qFatal does not return, which is why the function can end without a value.
    qFatal("no %s", qPrintable(name));
}

} // namespace

class CarryDialogTest : public ProgramTest {
    Q_OBJECT

private slots:
    void theCommandsAreOnTheBoardsFileMenuAndTheOrderList()
    {
        auto p = start();
        p->turnChart().open();
        auto* file = p->turnChart().findChild<QMenu*>("fileMenu");
        QVERIFY(file);
        QStringList names;
        for (const QAction* action : file->actions())
            names << action->text();
        // Only the end of the menu is pinned: these three must come last and in this order, while
        // entries before them are free to change. The ampersands are part of text(), so the
        // mnemonics are checked too.
        QVERIFY2(names.join('|').endsWith("Add from &File\u2026|&Import\u2026|&Export Characters\u2026"),
            qPrintable(names.join('|')));
        QStringList context;
        for (const QAction* action : find<QWidget>(p->mainWindow, "orderList")->actions())
            context << action->text();
        QVERIFY2(context.join('|').endsWith("Add from &File\u2026|&Import\u2026|&Export Characters\u2026"),
            qPrintable(context.join('|')));
    }

    void addFromFilePicksFromACombatFile()
    {
        QTemporaryDir dir;
        {
            auto fight = start();
            addCharacters(*fight, {"5 12 Ann", "3 8 Thug", "4 9 Zed"});
            // Sorted by speed the lines are Thug 3, Zed 4, Ann 5, so the counter at index 2
            // belongs to Ann although she was added first.
            fight->session.setCounters(2, {{"STUN", 20, 30}}); // Ann sorts last
            // The path has no extension, yet the file is picked below as fight.orvc, so this also
            // relies on the save supplying the suffix.
            saveCombatFile(fight->session, bytesOf(dir.filePath("fight")));
        }
        ModalScript modals;
        auto p = start();
        // A Thug is already here, so the one carried in meets a name in use and has to come out as
        // "Thug 2".
        addCharacters(*p, {"3 8 Thug"});
        p->turnChart().open();
        choose(modals, dir.filePath("fight.orvc"));
        QStringList listed;
        modals.on<CarryDialog>([&](CarryDialog& d) {
            auto* list = find<QListWidget>(d, "charactersList");
            listed = shown(*list);
            // Zed, the second, unticked by keys; Enter adds the rest.
            list->setFocus();
            // Down moves from Thug to Zed and Space clears the tick, so Return accepts with Thug
            // and Ann left.
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Space);
            QTest::keyClick(list, Qt::Key_Return);
        });
        // Both scripts must be in place before this call, because the file dialog and the preview
        // open and close inside it.
        fileCommand(p->turnChart(), "addFromFileAction")->trigger();
        QCOMPARE(listed,
            (QStringList{"Thug: Speed 3, Dexterity 8", "Zed: Speed 4, Dexterity 9",
                "Ann: Speed 5, Dexterity 12, STUN 20 of 30"}));
        QCOMPARE(rosterOf(p->session), (QStringList{"3 8 Thug", "3 8 Thug 2", "5 12 Ann"}));
        // Ann is the last of three here as well, so index 2 finds her, and her counter has come
        // across with both its numbers.
        QCOMPARE(p->session.tracker().combat().at(2).counters, (std::vector<Counter>{{"STUN", 20, 30}}));
        QCOMPARE(p->session.history()->undoText(), QString("Add 2 characters"));
        QVERIFY(modals.errors.empty());
    }

    void cancelAddsNothingAndAListThatDoesNotReadChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("previewed");
        QTest::addColumn<QString>("said");
        // This list reads well, so the preview opens and Escape is what stops the import. No error
        // is expected, hence the empty text.
        QTest::newRow("cancelled") << QByteArray("name,speed,dexterity\nAnn,5,12\n") << true << "";
        // The first line is taken as the header. "Ann,5,12" has no column called name, so the
        // import ends with an error before any preview.
        QTest::newRow("a header missing")
            << QByteArray("Ann,5,12\n") << false << "Its first line names no column \"name\".";
    }

    void cancelAddsNothingAndAListThatDoesNotReadChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, previewed);
        QFETCH(QString, said);
        QTemporaryDir dir;
        ModalScript modals;
        auto p = start();
        addCharacters(*p, {"3 8 Thug"});
        // Counted after the set-up, so that a step recorded for Thug is not taken for one made by
        // the import.
        const int entries = p->session.history()->count();
        choose(modals, writeFile(dir, "party.csv", bytes));
        // Set for both rows, though only the cancelled one opens the preview. The list of opened
        // dialogs below tells the two apart.
        modals.on<CarryDialog>([](CarryDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
        find<QAction>(p->mainWindow, "importAction")->trigger();
        QCOMPARE(modals.opened.contains("orvanel::CarryDialog"), previewed);
        QCOMPARE(rosterOf(p->session), QStringList{"3 8 Thug"});
        QCOMPARE(p->session.history()->count(), entries);
        QCOMPARE(modals.errors.size(), said.isEmpty() ? 0U : 1U);
        // The guard keeps front() away from an empty list, and endsWith leaves room for words
        // ahead of the reason.
        if (!said.isEmpty())
            QVERIFY2(modals.errors.front().text.endsWith(said), qPrintable(modals.errors.front().text));
    }

    void importPreviewsWhatItAddsAndWhatItDoesNot()
    {
        QTemporaryDir dir;
        ModalScript modals;
        auto p = start();
        // Semicolons separate the fields here, where the cancelled row above uses commas. Bea's
        // speed of 13 is one past the limit.
        choose(modals, writeFile(dir, "party.csv", "name;speed;dexterity\nAnn;5;12\nBea;13;10\nCy;4;10\n"));
        QStringList listed, problems;
        modals.on<CarryDialog>([&](CarryDialog& d) {
            listed = shown(*find<QListWidget>(d, "charactersList"));
            problems = shown(*find<QListWidget>(d, "problemsList"));
            QTest::keyClick(find<QListWidget>(d, "charactersList"), Qt::Key_Return);
        });
        find<QAction>(p->mainWindow, "importAction")->trigger();
        QCOMPARE(listed, (QStringList{"Ann: Speed 5, Dexterity 12", "Cy: Speed 4, Dexterity 10"}));
        QCOMPARE(problems, QStringList{"Line 3: Speed 13 is outside 1 to 12."});
        // The preview keeps the file's order, Ann then Cy. The roster sorts by speed, so Cy with 4
        // comes before Ann with 5.
        QCOMPARE(rosterOf(p->session), (QStringList{"4 10 Cy", "5 12 Ann"}));
        QCOMPARE(p->session.history()->count(), 1);
        p->session.undo();
        // A single undo takes out both characters, which shows that they went in as one step.
        QCOMPARE(p->session.tracker().lineCount(), 0);
    }

    void exportThenImportGivesTheCharactersBack()
    {
        QTemporaryDir dir;
        ModalScript modals;
        auto p = start();
        // \xEB is one byte in the roster's encoding, so the name checks that a letter outside
        // ASCII survives the way out and back.
        addCharacters(*p, {"5 12 Ann", "3 8 Zo\xEB", "4 9 Cy"});
        // Index 0 is the character with speed 3, the lowest of the three.
        p->session.setCounters(0, {{"BODY", 4, 10}});
        choose(modals, dir.filePath("party"));
        find<QAction>(p->mainWindow, "exportCharactersAction")->trigger();
        QVERIFY(modals.errors.empty());
        QVERIFY(QFile::exists(dir.filePath("party.csv")));

        // The first program stays alive beside the second, so the two sessions can be compared
        // directly at the end.
        auto q = start();
        choose(modals, dir.filePath("party.csv"));
        modals.on<CarryDialog>([](CarryDialog& d) { QTest::keyClick(&d, Qt::Key_Return); });
        find<QAction>(q->mainWindow, "importAction")->trigger();
        QCOMPARE(rosterOf(q->session), rosterOf(p->session));
        QCOMPARE(q->session.tracker().combat().at(0).counters, p->session.tracker().combat().at(0).counters);
    }
};

QTEST_MAIN(CarryDialogTest)
#include "CarryDialogTest.moc"
