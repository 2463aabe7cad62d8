// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The Players' View: the combat's keys in it, the turn without secrets, and
// its type fitting its window.
#include "ui/players/PlayersView.h"
#include "core/CombatAccount.h"
#include "core/Failure.h"
#include "core/Random.h"
#include "core/RosterLine.h"
#include "core/SpeedChart.h"
#include "core/Tracker.h"
#include "files/Settings.h"
#include "files/Text.h"
#include "session/Deeds.h"
#include "session/RosterEdits.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/Find.h"
#include "tests/support/ModalScript.h"
#include "tests/support/Palettes.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SessionProbe.h"
#include "tests/support/TestFiles.h"
#include "ui/board/TurnChartModel.h"
#include "ui/controls/NameModels.h"
#include "ui/dialogs/CountersDialog.h"
#include "ui/dialogs/DamageDialog.h"
#include "ui/main/Program.h"
#include "ui/speech/Announce.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <cmath>
#include <map>
#include <random>
#include <tuple>

using namespace orvanel;
using orvanel::testing::find;
using orvanel::testing::ModalScript;
using orvanel::testing::ScriptedRandom;
using namespace orvanel::testing;

class PlayersViewTest : public ProgramTest {
    Q_OBJECT

private slots:
    void thePlayersViewTakesTheCombatKeysShouldItHaveTheFocus()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "2 20 Dov"});
        TurnChartWindow& board = p->turnChart();
        board.open();
        PlayersView& view = p->playersView();
        view.open();
        QApplication::setActiveWindow(&view);
        const auto said = [&](QWidget& window) {
            QCoreApplication::processEvents();
            return find<QWidget>(window, "announcer")->accessibleName();
        };
        QTest::keyClick(&view, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(said(view), QString("Turn 1, phase 12: Dov is due; then Bea."));
        QTest::keyClick(&view, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(said(view), QString("Players see: Turn 1, phase 12. Dov, next. Bea. Next: phase 1, Bea."));
        // A board key: Dov, the board's current row, holds.
        QTest::keyClick(&view, Qt::Key_H);
        QVERIFY(p->session.tracker().combat().at(1).holding);
        QVERIFY(modals.errors.empty());
    }

    void thePlayersSeeTheTurnWithoutSecrets_data()
    {
        // Steps on Bea (12 14), Dov (2 20), Ash (5 10) and Cy (7 10) at
        // phase 12 (ties in roster order), then what the Players' View
        // reads, line by line; the next phase with anyone acting in it,
        // with its turn where that is the next one.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("read");
        const QStringList four{"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"};
        QTest::newRow("start") << four << QStringList()
                               << QStringList({"Turn 1 \u00B7 Phase 12", "\u25B6 Dov", "Bea", "Ash", "Cy",
                                      "Next: turn 2, phase 1, Bea"});
        QTest::newRow("acted and next") << four << QStringList{"acted Dov"}
                                        << QStringList({"Turn 1 \u00B7 Phase 12", "\u2713 Dov", "\u25B6 Bea", "Ash",
                                               "Cy", "Next: turn 2, phase 1, Bea"});
        QTest::newRow("a holder") << four << QStringList({"hold Dov", "next"})
                                  << QStringList(
                                         {"Turn 2 \u00B7 Phase 1", "\u25B6 Bea", "Holding: Dov", "Next: phase 2, Bea"});
        QTest::newRow("hidden, even as holder")
            << four << QStringList({"hold Dov", "hide Dov", "hide Bea"})
            << QStringList({"Turn 1 \u00B7 Phase 12", "\u25B6 Ash", "Cy", "Next: turn 2, phase 2, Cy"});
        // Bea holds in the very phase, Cy gives it up, Ash has a note: none
        // of them is done, Cy is marked as aborted, and the note is never
        // shown.
        QTest::newRow("a holder in its phase, an abort, a note")
            << four << QStringList({"note Ash Entangled", "hold Bea", "abort Cy"})
            << QStringList({"Turn 1 \u00B7 Phase 12", "\u25B6 Dov", "Ash", "\u2717 Cy, aborted", "Holding: Bea",
                   "Next: turn 2, phase 1, Bea"});
        QTest::newRow("no one acting") << QStringList{"2 20 Dov"} << QStringList{"next"}
                                       << QStringList({"Turn 2 \u00B7 Phase 1", "Nobody acts in this phase",
                                              "Next: phase 6, Dov"});
        QTest::newRow("next phase across 12")
            << QStringList{"5 10 Ash"} << QStringList()
            << QStringList({"Turn 1 \u00B7 Phase 12", "\u25B6 Ash", "Next: turn 2, phase 3, Ash"});
    }

    void thePlayersSeeTheTurnWithoutSecrets()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, read);
        ModalScript modals;
        std::vector<std::string> roster;
        for (const QString& line : lines)
            roster.push_back(line.toStdString());
        auto p = start(roster);
        const auto line = [&](const QString& name) { return lineNamed(p->session.tracker(), name.toStdString()); };
        // Open all along: it follows each step.
        PlayersView& view = p->playersView();
        view.open();
        for (const QString& step : steps) {
            const QStringList words = step.split(u' ');
            if (words[0] == "next")
                p->session.nextPhase();
            else if (words[0] == "acted")
                QVERIFY(p->session.markActed(line(words[1])));
            else if (words[0] == "hold")
                QVERIFY(p->session.hold(line(words[1])));
            else if (words[0] == "hide")
                QVERIFY(p->session.setHidden(line(words[1]), true));
            else if (words[0] == "abort")
                QVERIFY(p->session.abortAction(line(words[1])));
            else if (words[0] == "note")
                QVERIFY(p->session.addNote(line(words[1]), words[2].toStdString(), 0));
        }
        QCoreApplication::processEvents();
        QCOMPARE(view.windowTitle(), QString("Players' View"));
        // Every visible label, in order; a screen reader reads each mark
        // as its word.
        QStringList seen;
        for (QLabel* label : view.findChildren<QLabel*>()) {
            if (!label->isVisible())
                continue;
            const QString text = label->text().trimmed();
            seen << text;
            const QString spoken = text.startsWith(u'\u25B6') ? text.mid(2) + ", next"
                : text.startsWith(u'\u2713')                  ? text.mid(2) + (text.endsWith(" done") ? "" : ", done")
                : text.startsWith(u'\u2717')                  ? text.mid(2)
                                                              : text;
            QCOMPARE(label->accessibleName(), spoken);
        }
        QCOMPARE(seen, read);
        // Never Speed, Dexterity, notes, nor a hidden name.
        for (const QString& text : seen) {
            QVERIFY(!text.contains("14") && !text.contains("20"));
            for (const QString& step : steps)
                if (step.startsWith("hide") || step.startsWith("note"))
                    QVERIFY2(!text.contains(step.section(u' ', step.startsWith("note") ? 2 : 1)), qPrintable(text));
        }
    }

    void theViewsTypeGrowsWithItsWindow()
    {
        ModalScript modals;
        Settings::user().setValue("playersViewZoom", QString());
        auto p = start({"12 14 Bea"});
        PlayersView& view = p->playersView();
        view.open();
        view.resize(1920, 1080);
        QCoreApplication::processEvents();
        QVERIFY(find<QLabel>(view, "playersName0")->font().pixelSize() >= 1080 / 15);
        view.resize(640, 360);
        QCoreApplication::processEvents();
        // A name a fifteenth of the height; the one due next, Bea, half as
        // large again.
        QCOMPARE(find<QLabel>(view, "playersName0")->font().pixelSize(), 36);
        QCOMPARE(find<QLabel>(view, "playersHeading")->font().pixelSize(), 28);
    }

    void aLongPhaseFitsTheViewWhichKeepsItsSize()
    {
        // Thirty acting and a holder: more lines than a fifteenth each
        // would fit. The type shrinks to fit; the window is not pushed.
        ModalScript modals;
        Settings::user().setValue("playersViewZoom", QString());
        std::vector<std::string> lines;
        for (int i = 0; i < 30; ++i)
            lines.push_back("12 " + std::to_string(100 + i) + " Knight " + std::to_string(i));
        auto p = start(lines);
        QVERIFY(p->session.hold(p->session.firstDue()));
        PlayersView& view = p->playersView();
        view.open();
        view.resize(1920, 1080);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(view.size(), QSize(1920, 1080));
        // The holder is no actor of the phase: 29 act, all of them named,
        // in columns side by side; none counted away.
        QCOMPARE(find<QLabel>(view, "playersName0")->text(), QString("\u25B6 Knight 28"));
        QCOMPARE(find<QLabel>(view, "playersName28")->text().trimmed(), QString("Knight 0"));
        QVERIFY(find<QLabel>(view, "playersName29")->text().isEmpty());
        // Twelve done: those done first, then the one due next.
        for (int i = 0; i < 12; ++i)
            QVERIFY(p->session.markActed(p->session.firstDue()));
        QCoreApplication::processEvents();
        QCOMPARE(find<QLabel>(view, "playersName0")->text(), QString("\u2713 Knight 28"));
        QCOMPARE(find<QLabel>(view, "playersName11")->text(), QString("\u2713 Knight 17"));
        QCOMPARE(find<QLabel>(view, "playersName12")->text(), QString("\u25B6 Knight 16"));
        QVERIFY(find<QLabel>(view, "playersName1")->geometry().left()
            < find<QLabel>(view, "playersName28")->geometry().left());
        for (QLabel* label : view.findChildren<QLabel*>())
            if (label->isVisible()) {
                QVERIFY2(label->geometry().bottom() < view.height() && label->geometry().right() < view.width(),
                    qPrintable(label->text()));
                QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->contentsRect().width(),
                    qPrintable(label->text() + " cut"));
                // Readable across a room.
                QVERIFY2(label->font().pixelSize() >= 1080 / 30, qPrintable(label->text()));
            }
        QVERIFY(find<QLabel>(view, "playersNext")->isVisible());
    }
};

QTEST_MAIN(PlayersViewTest)
#include "PlayersViewTest.moc"
