// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// A combat's file from the windows: saved and opened by the keys and the
// menus, asked of before a Load, an Open or an Exit would lose it, and
// opened from the command line and a drop.
#include "core/RosterLine.h"
#include "session/CombatFile.h"
#include "session/Journal.h"
#include "session/Session.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "tests/support/TestFiles.h"
#include "ui/board/TurnChartWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/main/Program.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

} // namespace

class CombatFileCommandsTest : public ProgramTest {
    Q_OBJECT

private slots:
    // Ctrl+Shift+S and Ctrl+Shift+O in the main window; the File menu of the
    // board holds both; the order list's context menu too.
    void theKeysSaveAndOpenACombat()
    {
        QTemporaryDir dir;
        ModalScript modals;
        auto p = startProgram();
        QApplication::setActiveWindow(&p->mainWindow);
        addCharacters(*p, {"12 14 Bea", "2 20 Dov"});
        p->session.nextPhase();
        QVERIFY(p->session.markActed(p->session.firstDue()));
        const std::string seen = sessionDigest(p->session);
        QString chosen = dir.filePath("tonight");
        modals.on<QFileDialog>([&](QFileDialog& d) {
            d.setOption(QFileDialog::DontUseNativeDialog);
            d.selectFile(chosen);
            static_cast<QDialog&>(d).done(QDialog::Accepted);
        });
        QTest::keyClick(&p->mainWindow, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QFile::exists(dir.filePath("tonight.orvc")));
        QVERIFY(modals.errors.empty());
        p->session.addCharacter("Zed", 3, 9);
        chosen = dir.filePath("tonight.orvc");
        // The combat changed since, and the roster: each is asked of first.
        modals.answers = {QMessageBox::Discard, QMessageBox::Discard};
        QTest::keyClick(&p->mainWindow, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(modals.questions, (QStringList{"Save the combat at turn 2, phase 1 first?", "Save the new roster?"}));
        QCOMPARE(sessionDigest(p->session), seen);
        QCOMPARE(p->session.history()->count(), 0);

        TurnChartWindow& chart = p->turnChart();
        QMenu* file = chart.findChild<QMenu*>("fileMenu");
        QVERIFY(file && chart.menuBar()->actions().contains(file->menuAction()));
        QVERIFY(file);
        QStringList names;
        for (QAction* action : file->actions())
            names << action->objectName();
        // The combat's files first; the exports, prints, sharing and the
        // characters carried between fights after.
        QCOMPARE(names.mid(0, 3), (QStringList{"saveCombatAction", "saveCombatAsAction", "openCombatAction"}));
        QVERIFY(names.contains("exportLogAction"));
        QVERIFY(names.contains("shareAction"));
        QVERIFY(names.contains("addFromFileAction"));
        QVERIFY(names.contains("importAction"));
        QVERIFY(names.contains("exportCharactersAction"));
        // The keys work on the board, too.
        chosen = dir.filePath("board");
        chart.show();
        QApplication::setActiveWindow(&chart);
        QTest::keyClick(&chart, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QFile::exists(dir.filePath("board.orvc")));
        auto* list = p->mainWindow.findChild<QAbstractItemView*>("orderList");
        QVERIFY(list);
        QStringList context;
        for (QAction* action : list->actions())
            context << action->objectName();
        QVERIFY(context.contains("saveCombatAction") && context.contains("saveCombatAsAction")
            && context.contains("openCombatAction"));
    }

    // A Load or an Open Combat over a combat under way asks of the combat
    // first, the question worked by keys: Esc, or the window closed, keeps
    // the combat as it was; Return saves it (to its own file, or under a
    // name asked for while it has none) and the command goes on; Discard
    // lets it go unsaved.
    void aCombatUnderWayIsAskedOfBeforeItIsDropped_data()
    {
        QTest::addColumn<bool>("openCombat"); // Open Combat, or Load
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("ownFile"); // the combat has a file of its own
        for (const bool open : {false, true}) {
            const char* command = open ? "open combat, " : "load, ";
            for (const char* answer : {"Escape", "close", "Return", "Discard"})
                QTest::newRow(qPrintable(QString(command) + answer)) << open << QString(answer) << false;
            QTest::newRow(qPrintable(QString(command) + "Return, own file")) << open << QString("Return") << true;
        }
    }

    void aCombatUnderWayIsAskedOfBeforeItIsDropped()
    {
        QFETCH(bool, openCombat);
        QFETCH(QString, answer);
        QFETCH(bool, ownFile);
        QTemporaryDir dir;
        const QString roster = writeFile(dir, "r5.orv", "12 14 Bea\r\n2 20 Dov\r\n");
        const QString other = writeFile(dir, "other.orv", "5 10 Ash\r\n");
        {
            Session ash(std::make_unique<ScriptedRandom>());
            ash.start(bytesOf(other));
            (void)saveCombatFile(ash, bytesOf(dir.filePath("other.orvc")));
        }
        ModalScript modals;
        auto p = startProgram({"orvanel", roster});
        QApplication::setActiveWindow(&p->mainWindow);
        if (ownFile)
            (void)saveCombatFile(p->session, bytesOf(dir.filePath("mine.orvc")));
        const QByteArray mine = contents(dir.filePath("mine.orvc"));
        p->session.nextPhase();
        p->session.nextPhase();
        QVERIFY(p->session.markActed(p->session.firstDue()));
        QVERIFY(p->session.isSaved());
        const std::string seen = sessionDigest(p->session);
        modals.on<QFileDialog>([&](QFileDialog& d) {
            d.setOption(QFileDialog::DontUseNativeDialog);
            d.selectFile(d.acceptMode() == QFileDialog::AcceptSave ? dir.filePath("saved")
                    : openCombat                                   ? dir.filePath("other.orvc")
                                                                   : other);
            static_cast<QDialog&>(d).done(QDialog::Accepted);
        });
        modals.byHand.push_back([&](QMessageBox& box) {
            if (answer == "close") {
                box.close(); // as the window manager asks at Alt+F4
            } else if (answer == "Discard") {
                box.button(QMessageBox::Discard)->setFocus();
                QTest::keyClick(box.button(QMessageBox::Discard), Qt::Key_Space);
            } else {
                QTest::keyClick(&box, answer == "Return" ? Qt::Key_Return : Qt::Key_Escape);
            }
        });
        QTest::keyClick(
            &p->mainWindow, Qt::Key_O, openCombat ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        QCOMPARE(modals.leftOpen, 0);
        QVERIFY(modals.errors.empty());
        // Asked of the combat alone: the roster is as saved.
        QCOMPARE(modals.questions, QStringList{"Save the combat at turn 2, phase 2 first?"});
        QCOMPARE(modals.buttonTexts.front(), (QStringList{"Cancel", "Discard", "Save Combat"}));
        const bool kept = answer == "Escape" || answer == "close";
        if (kept) {
            QCOMPARE(sessionDigest(p->session), seen);
            QCOMPARE(modals.opened, QStringList{"QMessageBox"});
            QVERIFY(!QFile::exists(dir.filePath("saved.orvc")));
            QCOMPARE(contents(dir.filePath("mine.orvc")), mine);
            return;
        }
        // The command went on.
        QCOMPARE(p->session.tracker().roster().lines(), std::vector<std::string>{"5 10 Ash"});
        const QString saved = dir.filePath(ownFile ? "mine.orvc" : "saved.orvc");
        if (answer == "Discard") {
            QVERIFY(!QFile::exists(dir.filePath("saved.orvc")));
            QCOMPARE(contents(dir.filePath("mine.orvc")), mine);
            return;
        }
        // Saved where the combat's file is, asking for a name only without one.
        QCOMPARE(modals.opened.count("QFileDialog"), ownFile ? 1 : 2);
        Session back(std::make_unique<ScriptedRandom>());
        back.start(std::nullopt);
        openCombatFile(back, bytesOf(saved));
        QCOMPARE(sessionDigest(back), seen);
    }

    // An Exit keeps a combat under way in the journal beside a saved roster,
    // to be resumed; beside an unsaved one the journal goes, so the combat
    // is asked of first, as a Load asks, by keys.
    void anExitThatWouldLoseACombatAsksOfItFirst_data()
    {
        QTest::addColumn<bool>("rosterSaved");
        QTest::addColumn<QString>("answer"); // to the combat's question
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("closed");
        const QString combat = "Save the combat at turn 2, phase 2 first?";
        const QString roster = "Save the changes to r5.orv?";
        QTest::newRow("saved roster") << true << QString() << QStringList() << true;
        QTest::newRow("unsaved, Escape") << false << "Escape" << QStringList{combat} << false;
        QTest::newRow("unsaved, Discard") << false << "Discard" << QStringList{combat, roster} << true;
        QTest::newRow("unsaved, Return") << false << "Return" << QStringList{combat, roster} << true;
    }

    void anExitThatWouldLoseACombatAsksOfItFirst()
    {
        QFETCH(bool, rosterSaved);
        QFETCH(QString, answer);
        QFETCH(QStringList, asked);
        QFETCH(bool, closed);
        QTemporaryDir dir;
        const QString roster = writeFile(dir, "r5.orv", "12 14 Bea\r\n2 20 Dov\r\n");
        ModalScript modals;
        auto p = startProgram({"orvanel", roster});
        p->mainWindow.show();
        QApplication::setActiveWindow(&p->mainWindow);
        if (!rosterSaved)
            p->session.addCharacter("Cy", 7, 10);
        p->session.nextPhase();
        p->session.nextPhase();
        QVERIFY(p->session.markActed(p->session.firstDue()));
        const std::string seen = sessionDigest(p->session);
        modals.on<QFileDialog>([&](QFileDialog& d) {
            d.setOption(QFileDialog::DontUseNativeDialog);
            d.selectFile(dir.filePath("saved"));
            static_cast<QDialog&>(d).done(QDialog::Accepted);
        });
        const auto press = [](QMessageBox& box, const QString& key) {
            if (key == "Discard") {
                box.button(QMessageBox::Discard)->setFocus();
                QTest::keyClick(box.button(QMessageBox::Discard), Qt::Key_Space);
            } else {
                QTest::keyClick(&box, key == "Return" ? Qt::Key_Return : Qt::Key_Escape);
            }
        };
        modals.byHand.push_back([&](QMessageBox& box) { press(box, answer); });
        // The roster's question, where it comes, let go.
        modals.byHand.push_back([&](QMessageBox& box) { press(box, "Discard"); });
        QTest::keyClick(&p->mainWindow, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(modals.leftOpen, 0);
        QCOMPARE(modals.questions, asked);
        QCOMPARE(!p->mainWindow.isVisible(), closed);
        if (!closed)
            QCOMPARE(sessionDigest(p->session), seen);
        if (answer == "Return") {
            Session back(std::make_unique<ScriptedRandom>());
            back.start(std::nullopt);
            openCombatFile(back, bytesOf(dir.filePath("saved.orvc")));
            QCOMPARE(back.tracker().combat().turn(), 2);
            QCOMPARE(back.tracker().lineCount(), 3);
        } else {
            QVERIFY(!QFile::exists(dir.filePath("saved.orvc")));
        }
    }

    // Save Combat writes the combat to its own file once it has one, with no
    // dialog, and the board's title names that file; without one it asks
    // for a name as Save Combat As does. A combat just saved is not asked of.
    void saveCombatKeepsTheCombatInItsOwnFile()
    {
        QTemporaryDir dir;
        const QString roster = writeFile(dir, "r5.orv", "12 14 Bea\r\n2 20 Dov\r\n");
        ModalScript modals;
        auto p = startProgram({"orvanel", roster});
        modals.on<QFileDialog>([&](QFileDialog& d) {
            d.setOption(QFileDialog::DontUseNativeDialog);
            d.selectFile(dir.filePath(d.acceptMode() == QFileDialog::AcceptSave ? "fight" : "fight.orvc"));
            static_cast<QDialog&>(d).done(QDialog::Accepted);
        });
        TurnChartWindow& chart = p->turnChart();
        chart.open();
        QApplication::setActiveWindow(&chart);
        QCOMPARE(chart.windowTitle(), QString("Turn Chart"));
        p->session.nextPhase();
        // No file yet: a name is asked for.
        QTest::keyClick(&chart, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(modals.opened, QStringList{"QFileDialog"});
        QVERIFY(QFile::exists(dir.filePath("fight.orvc")));
        QCOMPARE(chart.windowTitle(), QString("Turn Chart \u2013 fight.orvc"));
        QCOMPARE(p->session.combatFile(), bytesOf(dir.filePath("fight.orvc")));
        // Where it lies is no part of what it holds.
        QVERIFY(readCombatFile(bytesOf(dir.filePath("fight.orvc"))).combat.empty());
        QVERIFY(p->session.markActed(p->session.firstDue()));
        p->session.nextPhase();
        const std::string seen = sessionDigest(p->session);
        QVERIFY(p->session.hasUnsavedCombat());
        QTest::keyClick(&chart, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(modals.opened, QStringList{"QFileDialog"});
        QVERIFY(modals.errors.empty());
        QVERIFY(!p->session.hasUnsavedCombat());
        Session back(std::make_unique<ScriptedRandom>());
        back.start(std::nullopt);
        openCombatFile(back, bytesOf(dir.filePath("fight.orvc")));
        QCOMPARE(sessionDigest(back), seen);
        // Right after a save, and after a Save Combat As, an Open Combat asks
        // nothing of the combat.
        modals.opened.clear();
        QTest::keyClick(&chart, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(modals.questions.isEmpty());
        QCOMPARE(sessionDigest(p->session), seen);
        p->session.nextPhase();
        QTest::keyClick(&chart, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        // An undo past the save makes it a combat its file does not hold; a
        // redo gives it back.
        p->session.undo();
        QVERIFY(p->session.hasUnsavedCombat());
        p->session.redo();
        QVERIFY(!p->session.hasUnsavedCombat());
        QTest::keyClick(&chart, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(modals.questions.isEmpty());
        QVERIFY(modals.errors.empty());
        // A Load leaves the combat no file.
        p->session.load(bytesOf(roster));
        QVERIFY(p->session.combatFile().empty());
        QCOMPARE(chart.windowTitle(), QString("Turn Chart"));
    }

    // "orvanel fight.orvc", and a drop on the window, open a combat.
    void theCommandLineAndADropOpenACombat()
    {
        QTemporaryDir dir;
        ModalScript modals;
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        session.addCharacter("Bea", 12, 14);
        session.nextPhase();
        session.setHidden(0, true);
        const FileName written = saveCombatFile(session, bytesOf(dir.filePath("fight.orvc")));
        {
            auto p = startProgram({"orvanel", dir.filePath("fight.orvc")});
            QVERIFY(modals.questions.isEmpty());
            QVERIFY(modals.errors.empty());
            QCOMPARE(p->session.tracker().roster().lines(), session.tracker().roster().lines());
            QCOMPARE(p->session.tracker().phaseOrder(), session.tracker().phaseOrder());
            QCOMPARE(p->session.tracker().previousOrder(), session.tracker().previousOrder());
            QCOMPARE(p->session.tracker().phaseOrderLines(), session.tracker().phaseOrderLines());
            QCOMPARE(p->session.tracker().phase(), session.tracker().phase());
            QCOMPARE(p->session.tracker().combat().turn(), session.tracker().combat().turn());
            QCOMPARE(p->session.isSaved(), session.isSaved());
            QCOMPARE(p->session.fileName(), session.fileName());
            QVERIFY(p->session.tracker().combat().current() == session.tracker().combat().current());
            QCOMPARE(sessionDigest(p->session), sessionDigest(session));
        }
        auto p = startProgram();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dir.filePath("fight.orvc"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&p->mainWindow, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&p->mainWindow, &drop);
        QVERIFY(modals.errors.empty());
        QCOMPARE(p->session.tracker().lineCount(), 1);
        QCOMPARE(p->session.tracker().phase(), session.tracker().phase());
        QVERIFY(p->session.tracker().combat().current() == session.tracker().combat().current());
        QCOMPARE(sessionDigest(p->session), sessionDigest(session));
        QVERIFY(!p->session.isSaved());
        (void)written;
    }
};

QTEST_MAIN(CombatFileCommandsTest)
#include "CombatFileCommandsTest.moc"
