// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Qt's model contract, checked by QAbstractItemModelTester over the order
// list, the Edit Characters list and the Turn Chart through every change.
#include "core/Combat.h"
#include "core/Tracker.h"
#include "session/Session.h"
#include "tests/Find.h"
#include "tests/ModalScript.h"
#include "tests/ProgramFixture.h"
#include "tests/TestFiles.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvanel;
using namespace orvanel::testing;

class ModelsTest : public ProgramTest {
    Q_OBJECT

private slots:
    void everyModelKeepsTheContractThroughEveryChange_data()
    {
        QTest::addColumn<int>("others"); // lines besides the three added
        QTest::newRow("small roster") << 0;
        QTest::newRow("full roster") << Tracker::kMaxLines - 3;
    }

    void everyModelKeepsTheContractThroughEveryChange()
    {
        QFETCH(int, others);
        ModalScript modals;
        QTemporaryDir dir;
        const QFile file(WriteFile(dir, "r.orv", "12 14 Bea\r\n2 20 Dov\r\n"));

        auto p = StartProgram();
        p->turnChart().open();
        p->editCharacters.show();
        const auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
        QAbstractItemModelTester order(Find<QAbstractItemView>(p->mainWindow, "orderList")->model(), mode);
        QAbstractItemModelTester roster(Find<QAbstractItemView>(p->editCharacters, "nameList")->model(), mode);
        QAbstractItemModelTester chart(Find<QAbstractItemView>(p->turnChart(), "chart")->model(), mode);

        Session& s = p->session;
        PutLines(*p, std::vector<std::string>(static_cast<std::size_t>(others), "6 14 Same"));
        s.addCharacter("Bea", 12, 14);
        s.addCharacter("Dov", 2, 20);
        s.addCharacter("Ash", 5, 10);
        s.deleteCharacter(0); // the first
        s.deleteCharacter(s.tracker().LineCount() - 1); // the last
        s.editCharacter(0, "Zed", 7, 30);
        // Counter columns that come and go, and rows that move when a
        // counter takes its character out; the rest runs with counters on.
        QVERIFY(s.setCounters(0, {{"STUN", 5, 10, 2, true}}));
        QVERIFY(s.setCountersForAll({{"STUN", 10, 10, 2, true}, {"END", 5, 5, 1, false}}));
        const int last = s.tracker().LineCount() - 1;
        QVERIFY(!s.damage({0, last}, {{"STUN", 12}}).empty());
        QVERIFY(s.setCounters(last, {{"BODY", 3, 3, 0, false}, {"STUN", 1, 10, 2, true}}));
        s.undo();
        s.undo();
        // Rows that move: a holder to the top, one out after the others,
        // copies coming in.
        QVERIFY(s.hold(s.firstDue()));
        QVERIFY(s.setOut(0, true));
        QVERIFY(s.setOut(0, false));
        QCOMPARE(s.addCopies(0, 2), 2);
        s.undo();
        s.undo();
        s.nextPhase();
        s.togglePrevious();
        s.togglePrevious();
        s.undo();
        s.redo();
        s.undo();
        s.undo();
        s.undo();
        s.resetPhase();
        QVERIFY(!s.load(QFile::encodeName(file.fileName()).toStdString()).failure);
        s.deleteCharacter(0);
        s.deleteCharacter(0); // the only one
        QCOMPARE(s.tracker().LineCount(), 0);
        s.undo();
        s.undo();
        s.undo(); // the Load
        s.redo();
        QCOMPARE(s.tracker().LineCount(), 2);
        QVERIFY(modals.errors.empty());
    }
};

QTEST_MAIN(ModelsTest)
#include "ModelsTest.moc"
