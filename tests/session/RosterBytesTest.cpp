// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Whatever a roster file gives, the program keeps: each byte of a name
// through a Load, the journal of a program stopped without Exit, its
// Restore, a Save, and a combat file saved and opened. A Load from the
// window that read less than its file is the windows'
// (tests/ui/RosterBytesLoadTest.cpp).
#include "core/Roster.h"
#include "files/LineSplitter.h"
#include "session/CombatFile.h"
#include "session/Journal.h"
#include "session/Session.h"
#include "session/SessionStore.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "tests/support/SessionStart.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

using Lines = std::vector<std::string>;

} // namespace

class RosterBytesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Every byte value inside a name: the lines the reader gives (CR ends
    // a line, Ctrl-Z the data, an LF stays in its line) are those the
    // window shows, those a journal of a program stopped without Exit
    // brings back, those a Save writes and those a combat file gives back,
    // byte for byte; where the reader left something out, it said so.
    void everyByteInANameComesBackByteForByte_data()
    {
        QTest::addColumn<int>("byte");
        for (int byte = 0; byte < 256; ++byte)
            QTest::newRow(qPrintable(QString("0x%1").arg(byte, 2, 16, QChar('0')))) << byte;
    }

    void everyByteInANameComesBackByteForByte()
    {
        QFETCH(int, byte);
        QTemporaryDir dir;
        // A CR gives three lines that read; a Ctrl-Z ends the data.
        const std::string bytes = std::string("12 14 Be") + static_cast<char>(byte) + "5 10 Ash\r\n2 20 Dov\r\n";
        const QString roster = writeFile(dir, "r.orv", QByteArray::fromStdString(bytes));
        const FileName journals = bytesOf(dir.filePath("journal"));
        std::uint8_t shortRead = ReadWhole;
        Lines expected = splitRosterBytes(bytes, &shortRead);
        sortRosterLines(expected);
        std::string shown;
        {
            SessionStart p({"orvanel", bytesOf(roster)}, std::make_unique<ScriptedRandom>(), journals);
            QCOMPARE(p.session.tracker().roster().lines(), expected);
            // Said at the Load, and the roster a new one; else the file's.
            QCOMPARE(p.errors.size(), shortRead != ReadWhole ? 1 : 0);
            QCOMPARE(p.session.fileName(), shortRead != ReadWhole ? FileName() : bytesOf(roster));
            p.session.nextPhase();
            QVERIFY(p.session.markActed(p.session.firstDue()));
            shown = sessionDigest(p.session);
            p.journal()->flush();
            // Stopped without Exit: the journal stays.
        }
        SessionStart back({"orvanel"}, std::make_unique<ScriptedRandom>(), journals, SessionStart::Answer::Take);
        QVERIFY2(back.errors.empty(), back.errors.empty() ? "" : qPrintable(back.errors.front()));
        QVERIFY(back.offered);
        QCOMPARE(back.session.tracker().roster().lines(), expected);
        QCOMPARE(sessionDigest(back.session), shown);

        // Saved, the file holds the lines as they are, each with CR LF.
        std::string saved;
        for (const std::string& line : expected)
            saved += line + "\r\n";
        QVERIFY(!back.session.save(bytesOf(roster)));
        QVERIFY(readAll(bytesOf(roster)) == saved);

        const FileName fight = saveCombatFile(back.session, bytesOf(dir.filePath("fight.orvc")));
        Session other(std::make_unique<ScriptedRandom>());
        other.start(std::nullopt);
        openCombatFile(other, fight);
        QCOMPARE(other.tracker().roster().lines(), expected);
        QCOMPARE(sessionDigest(other), sessionDigest(back.session));
    }
};

QTEST_MAIN(RosterBytesTest)
#include "RosterBytesTest.moc"
