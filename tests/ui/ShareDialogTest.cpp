// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Share with Players and the board's choices of what the players see, by
// clicks and menu entries; the share listens on loopback only.
#include "ui/players/ShareDialog.h"
#include "core/Combat.h"
#include "session/PlayersShare.h"
#include "tests/support/Find.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/ShareClient.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace orvanel;
using namespace orvanel::testing;

// Drives a running program through its actions and buttons, and checks the outcome in the widgets
// as well as from outside over HTTP. The first test is one long sequence: choose an address,
// start, let two stream clients join, renew the link, stop, start again and destroy the program,
// each step building on the state before it. The second runs once per data row with a new program,
// following a choice from the board's action to the Players' View label and back by undo. QTRY
// macros wait for results that need the event loop; plain comparisons demand them at once.
class ShareDialogTest : public ProgramTest {
    Q_OBJECT

private slots:
    void theDialogStartsRenewsAndStopsSharing()
    {
        auto p = startProgram();
        addCharacters(*p, {"3 12 Cy", "2 10 Bea"});
        // From the board's File menu; on loopback, chosen before it starts.
        TurnChartWindow& board = p->turnChart();
        // One action serves the main window, the board's menu and the Players' View, so triggering
        // it once below stands for all three.
        QAction* share = find<QAction>(p->mainWindow, "shareAction");
        QVERIFY(find<QMenu>(board, "fileMenu")->actions().contains(share));
        QVERIFY(p->playersView().actions().contains(share));
        ShareDialog& dialog = p->shareDialog();
        auto* address = find<QComboBox>(dialog, "addressBox");
        QCOMPARE(address->itemText(address->count() - 1), QString("127.0.0.1"));
        // Must come before the trigger, which starts sharing at the address then selected; the
        // check after it shows that choosing alone starts nothing.
        address->setCurrentIndex(address->count() - 1);
        QVERIFY(!p->share().isSharing());
        share->trigger();
        QVERIFY(dialog.isVisible());
        QVERIFY(p->share().isSharing());
        const auto* link = find<QLabel>(dialog, "linkLabel");
        QCOMPARE(link->text(), p->share().link());
        QCOMPARE(QUrl(link->text()).host(), QString("127.0.0.1"));
        // The QR code is the link's.
        const QImage code = find<QLabel>(dialog, "qrLabel")->pixmap().toImage();
        const QImage expected = qrCodeOf(link->text().toUtf8());
        QVERIFY(!expected.isNull());
        // The expected code is enlarged to the label's size with Qt's default fast scaling, which
        // blends no pixels, so an exact comparison in one-bit format holds.
        QCOMPARE(code.convertToFormat(QImage::Format_Mono), expected.scaled(code.size()));
        auto* devices = find<QLabel>(dialog, "devicesLabel");
        QCOMPARE(devices->text(), QString("No device follows the combat."));
        {
            // The two clients live only inside this block, so they are gone before the Stop button
            // is tested.
            const Target target = targetOf(link->text());
            StreamClient phone(target.port, target.path + "events");
            QTRY_COMPARE(devices->text(), QString("One device follows the combat."));
            StreamClient tablet(target.port, target.path + "events");
            QTRY_COMPARE(devices->text(), QString("2 devices follow the combat."));
            // New Link: both cut off, a new address shown.
            const QString old = link->text();
            QTest::mouseClick(find<QPushButton>(dialog, "newLinkButton"), Qt::LeftButton);
            QVERIFY(link->text() != old);
            QCOMPARE(link->text(), p->share().link());
            // The count must be back to none as soon as the click returns, while the clients learn
            // of the cut only once the event loop turns, hence the QTRY on the next check.
            QCOMPARE(devices->text(), QString("No device follows the combat."));
            QTRY_VERIFY(!phone.open() && !tablet.open());
        }
        QTest::mouseClick(find<QPushButton>(dialog, "stopButton"), Qt::LeftButton);
        QVERIFY(!p->share().isSharing());
        QCOMPARE(link->text(), QString("Not sharing."));
        QVERIFY(!find<QPushButton>(dialog, "stopButton")->isEnabled());
        QVERIFY(!find<QPushButton>(dialog, "newLinkButton")->isEnabled());
        auto* start = find<QPushButton>(dialog, "startButton");
        QVERIFY(start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(p->share().isSharing());
        QVERIFY(!start->isEnabled());
        // Sharing ends with the program.
        const Target last = targetOf(p->share().link());
        // A good answer first proves that the server was up at this very port, so the closed
        // connection after the reset can only come from the program's end.
        QCOMPARE(exchange(last.port, getRequest(last.path)).status(), QByteArray("HTTP/1.1 200 OK"));
        // Destroys the program together with its windows: board, dialog and the widget pointers
        // found above dangle from here on, which is why the port and path were copied into last.
        p.reset();
        QVERIFY(exchange(last.port, getRequest(last.path)).closed);
    }

    void theBoardChoosesWhatThePlayersSeeOfARow_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("shown");
        QTest::newRow("exact") << "countersExactAction"
                               << "Dov: STUN 22/30";
        QTest::newRow("words") << "countersWordsAction"
                               << "Dov: STUN hurt";
        QTest::newRow("notes") << "notesShownAction"
                               << "Dov: Entangled";
    }

    void theBoardChoosesWhatThePlayersSeeOfARow()
    {
        QFETCH(QString, entry);
        QFETCH(QString, shown);
        auto p = startProgram();
        addCharacters(*p, {"5 15 Dov", "2 10 Bea"});
        // The session addresses characters by line, whose order need not be that of entry; with
        // two lines, Dov is at 1 if not at 0.
        const int dov = nameOf(p->session.tracker().lineAt(0)) == "Dov" ? 0 : 1;
        p->session.setCounters(dov, {{"STUN", 22, 30, 0, true}});
        // Counters and a note are both set for every data row, so an exact match such as "Dov:
        // STUN 22/30" also proves that the note stayed hidden.
        p->session.addNote(dov, "Entangled", 3);
        TurnChartWindow& board = p->turnChart();
        board.open();
        PlayersView& view = p->playersView();
        view.open();
        auto* details = find<QLabel>(view, "playersDetails");
        // Lets pending updates reach the view, so that the hidden label is not just one that has
        // yet to be refreshed.
        QCoreApplication::processEvents();
        QVERIFY(!details->isVisibleTo(&view));
        // The row of Dov current, then the entry chosen.
        auto* table = find<QAbstractItemView>(board, "chart");
        // The entry applies to the table's current row, found by the name in column 0 rather than
        // by the session's line number.
        for (int row = 0; row < table->model()->rowCount(); ++row)
            if (table->model()->index(row, 0).data().toString() == "Dov")
                table->setCurrentIndex(table->model()->index(row, 0));
        find<QAction>(board, entry)->trigger();
        QTRY_COMPARE(details->text(), shown);
        QVERIFY(details->isVisibleTo(&view));
        QVERIFY(find<QAction>(board, entry)->isChecked());
        // One step on the history, taken back by Undo.
        p->session.undo();
        // A single undo must hide the details again; the counters and the note, set in earlier
        // steps, are not what it takes back.
        QTRY_VERIFY(!details->isVisibleTo(&view));
        QVERIFY(!find<QAction>(board, entry)->isChecked() || entry == "countersNotShownAction");
    }
};

QTEST_MAIN(ShareDialogTest)
#include "ShareDialogTest.moc"
