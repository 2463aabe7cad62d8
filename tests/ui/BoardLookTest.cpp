// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// How the board looks and fits: its contrast in a light and a dark look, its
// zoom, its width and the current phase in sight, the names' width.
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
#include "ui/players/PlayersView.h"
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

class BoardLookTest : public ProgramTest {
    Q_OBJECT

private slots:
    void theHighlightKeepsItsContrastInALightAndADarkPalette()
    {
        const QPalette light = QApplication::palette();
        const QPalette dark = fusionDark();
        for (const QPalette& palette : {light, dark}) {
            QApplication::setPalette(palette);
            QVERIFY(contrastOf(TurnChartModel::phaseHighlight(), palette.color(QPalette::Text)) >= 4.5);
            // The headings follow the palette, not a fixed black.
            auto p = startProgram();
            QCOMPARE(find<QLabel>(p->mainWindow, "phaseHeading")->palette().color(QPalette::WindowText),
                palette.color(QPalette::WindowText));
        }
        QApplication::setPalette(light);
    }

    void theBoardAndTheViewZoomByKeysAndRememberIt_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("board") << "board";
        QTest::newRow("players' view") << "view";
    }

    void theBoardAndTheViewZoomByKeysAndRememberIt()
    {
        // Pressed as the user presses them, on the window itself: a key
        // bound twice reaches no action at all.
        QFETCH(QString, window);
        ModalScript modals;
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Ambiguous shortcut")));
        Settings::user().setValue("boardZoom", QString());
        Settings::user().setValue("playersViewZoom", QString());
        const auto open = [&window](Program& p) -> QWidget* {
            if (window == "board") {
                p.turnChart().open();
                return &p.turnChart();
            }
            p.playersView().open();
            p.playersView().resize(800, 600);
            return &p.playersView();
        };
        // The size of the window's type, as laid out.
        const auto size = [&window](QWidget* shown) {
            QCoreApplication::processEvents();
            return window == "board" ? find<QAbstractItemView>(*shown, "chart")->font().pixelSize()
                                     : find<QLabel>(*shown, "playersName0")->font().pixelSize();
        };
        const auto press = [](QWidget* shown, Qt::Key key) {
            QApplication::setActiveWindow(shown);
            QTest::keyClick(shown, key, Qt::ControlModifier);
        };
        int usual = 0;
        {
            auto p = start({"12 14 Bea"});
            QWidget* shown = open(*p);
            usual = size(shown);
            press(shown, Qt::Key_Plus);
            const int once = size(shown);
            QVERIFY2(once > usual, qPrintable(QStringLiteral("%1 after Ctrl++, %2 before").arg(once).arg(usual)));
            press(shown, Qt::Key_Equal); // Ctrl+= is Ctrl++ without Shift
            const int twice = size(shown);
            QVERIFY(twice > once);
            press(shown, Qt::Key_Minus);
            QCOMPARE(size(shown), once);
            press(shown, Qt::Key_Minus);
            QCOMPARE(size(shown), usual);
            press(shown, Qt::Key_Minus);
            QVERIFY(size(shown) < usual);
            press(shown, Qt::Key_0);
            QCOMPARE(size(shown), usual);
            press(shown, Qt::Key_Plus);
            QCOMPARE(size(shown), once);
        }
        // Remembered: the next run starts zoomed; Ctrl+0 goes back.
        auto next = start({"12 14 Bea"});
        QWidget* shown = open(*next);
        QVERIFY(size(shown) > usual);
        press(shown, Qt::Key_0);
        QCOMPARE(size(shown), usual);
        Settings::user().setValue("boardZoom", QString());
        Settings::user().setValue("playersViewZoom", QString());
    }

    void theNamesStayInViewAndTheCurrentPhaseIsShown()
    {
        ModalScript modals;
        Settings::user().setValue("turnChartGeometry", QString());
        Settings::user().setValue("boardZoom", QString());
        auto p = start({"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy"});
        // Narrow: the phases scroll.
        p->turnChart().resize(520, 400);
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        QVERIFY(table->horizontalScrollBar()->maximum() > 0);
        const QHeaderView* names = table->verticalHeader();
        const QAbstractItemModel* chart = table->model();
        const auto namesInView = [&] {
            // Each row is headed by its character's name, left of the
            // phases wherever they are scrolled; the one due next with an
            // arrow.
            QVERIFY(names->isVisible());
            QVERIFY(names->width() >= 60);
            QVERIFY(names->geometry().right() < table->viewport()->geometry().left());
            for (int row = 0; row < chart->rowCount(); ++row) {
                const bool next = chart->index(row, 0).data(TurnChartModel::kDueNextRole).toBool();
                QCOMPARE(chart->headerData(row, Qt::Vertical).toString(),
                    (next ? QString("\u25B6 ") : QString()) + cellText(chart, row, 0));
            }
        };
        QCOMPARE(chart->headerData(0, Qt::Vertical, Qt::AccessibleTextRole).toString(), QString("Dov, next"));
        QCOMPARE(chart->headerData(1, Qt::Vertical, Qt::AccessibleTextRole).toString(), QString("Bea"));
        // Phase 12 at the start: scrolled to it.
        QVERIFY(phaseInView(table, 12));
        QVERIFY(!phaseInView(table, 1));
        namesInView();
        // The first arrow key makes a row current in the current phase,
        // and the view stays on it.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentIndex().column(), TurnChartModel::kFirstPhaseColumn + 11);
        QVERIFY(phaseInView(table, 12));
        // Each step shows its phase.
        for (int phase = 1; phase <= 12; ++phase) {
            QTest::keyClick(table, Qt::Key_N, Qt::ControlModifier);
            QCOMPARE(p->session.tracker().phase(), phase);
            QVERIFY2(phaseInView(table, phase), qPrintable(QString("phase %1").arg(phase)));
            QCOMPARE(table->currentIndex().column(), TurnChartModel::kFirstPhaseColumn + phase - 1);
            namesInView();
        }
        QVERIFY(modals.errors.empty());
    }

    // Name, the twelve phases and Notes in view as the board opens beside
    // the main window, on a laptop's 1366 x 768 screen (its own run, see
    // the suite's list); on a smaller screen as wide as the screen.
    void theBoardOpensWideEnoughForTheWholeTurn()
    {
        Settings::user().setValue("turnChartGeometry", QString());
        Settings::user().setValue("boardZoom", QString());
        auto p = start({"12 14 Bea", "2 20 Dov"});
        p->mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p->mainWindow));
        const QRect room = p->mainWindow.screen()->availableGeometry();
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        const QRect frame = p->turnChart().frameGeometry();
        QVERIFY2(room.contains(frame), "the board stands off the screen");
        QVERIFY(phaseInView(table, 12));
        const QHeaderView* columns = table->horizontalHeader();
        // A note of thirty letters shows whole where the screen has room,
        // ten where it has not.
        const int notes = TurnChartModel::kNotesColumn;
        QVERIFY(table->columnWidth(notes)
            >= QFontMetrics(table->font()).horizontalAdvance(QString(room.width() >= 1366 ? 30 : 10, u'x')));
        if (room.width() < 1366) {
            QVERIFY2(frame.width() >= room.width() - 40, qPrintable(QString::number(frame.width())));
            return;
        }
        QCOMPARE(room.width(), 1366);
        QVERIFY(table->verticalHeader()->isVisible());
        for (int phase = 1; phase <= 12; ++phase)
            QVERIFY2(phaseInView(table, phase), qPrintable(QString("phase %1").arg(phase)));
        QVERIFY(columns->sectionViewportPosition(notes) >= 0);
        QVERIFY(columns->sectionViewportPosition(notes) + table->columnWidth(notes) <= table->viewport()->width());
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        // A counter's column: the board grows as far as the screen has room.
        const int before = p->turnChart().width();
        QVERIFY(p->session.setCounters(0, {{"STUN", 20, 30, 5, false}}));
        QCoreApplication::processEvents();
        QVERIFY2(p->turnChart().width() > before, qPrintable(QString::number(p->turnChart().width())));
        QVERIFY2(room.contains(p->turnChart().frameGeometry()), "the board stands off the screen");
    }

    void theCurrentRowAndTheGridStandOutInALightAndADarkLook_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void theCurrentRowAndTheGridStandOutInALightAndADarkLook()
    {
        QFETCH(bool, dark);
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        const QPalette light = QApplication::style()->standardPalette();
        QPalette look = dark ? fusionDark() : light;
        // As many desktops draw a selection out of focus: faintly.
        look.setColor(QPalette::Inactive, QPalette::Highlight, look.color(QPalette::Base).darker(110));
        QApplication::setPalette(look);
        ModalScript modals;
        Settings::user().setValue("turnChartGeometry", QString());
        // Two alike but for Dexterity: Dov's row first, Eve's under it,
        // neither acting in phase 1.
        auto p = start({"2 20 Dov", "2 10 Eve"});
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        // The board takes the focus: a row is current, and marked.
        table->setFocus();
        QCOMPARE(table->currentIndex().row(), 0);
        const auto measure = [&](const QString& when) {
            table->horizontalScrollBar()->setValue(0);
            const QImage shot = table->viewport()->grab().toImage();
            const qreal scale = shot.devicePixelRatio();
            const auto at = [&](QPoint point) { return shot.pixelColor(point * scale); };
            const QRect current = table->visualRect(table->model()->index(0, TurnChartModel::kFirstPhaseColumn));
            const QRect other = table->visualRect(table->model()->index(1, TurnChartModel::kFirstPhaseColumn));
            const QColor marked = at(current.center());
            const QColor base = at(other.center());
            QVERIFY2(contrastOf(marked, base) >= 3.0,
                qPrintable(QString("%1: the current row %2 on %3").arg(when, marked.name(), base.name())));
            // The grid under the other row and right of its cell.
            for (const QPoint line :
                {QPoint(other.center().x(), other.bottom()), QPoint(other.right(), other.center().y())})
                QVERIFY2(contrastOf(at(line), base) >= 3.0,
                    qPrintable(QString("%1: the grid %2 on %3").arg(when, at(line).name(), base.name())));
        };
        measure("focused");
        // Still marked while the game master works in the main window.
        QApplication::setActiveWindow(&p->mainWindow);
        QCoreApplication::processEvents();
        measure("from the main window");
        p->turnChart().close();
        QApplication::setPalette(light);
    }

    // On whatever screen the suite runs it (its own runs give it a laptop's
    // 1366 x 768 and a 1024 x 768 screen, at one and at twice the scale),
    // in a light and a dark look, at the usual size and zoomed, opened on
    // a combat with counters and notes: the board within the screen's room,
    // the current phase whole in view with a phase after it, no cell cut
    // that fits, and the frame and heading standing out 3:1 in the pixels.
    void theCurrentPhaseStaysInSightAndItsFrameStandsOut_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("zoom"); // Ctrl++ presses
        QTest::newRow("light") << false << 0;
        QTest::newRow("dark") << true << 0;
        QTest::newRow("light, zoomed") << false << 5;
        QTest::newRow("dark, zoomed") << true << 5;
    }

    void theCurrentPhaseStaysInSightAndItsFrameStandsOut()
    {
        QFETCH(bool, dark);
        QFETCH(int, zoom);
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        const QPalette light = QApplication::style()->standardPalette();
        QApplication::setPalette(dark ? fusionDark() : light);
        Settings::user().setValue("turnChartGeometry", QString());
        Settings::user().setValue("boardZoom", QString());
        ModalScript modals;
        auto p = start({"12 14 Westmarch the Bold", "2 20 Dov", "5 10 Ash", "7 10 Cy", "4 18 Thug 1", "4 18 Thug 2",
            "6 13 Borin", "3 11 Cael"});
        Session& s = p->session;
        // Counters and notes there before the board first opens.
        QVERIFY(s.setCountersForAll({{"STUN", 30, 30, 5, true}, {"END", 40, 40, 0, false}}));
        QVERIFY(s.addNote(0, "Entangled", 3));
        s.nextPhase();
        s.nextPhase();
        s.damage({lineNamed(s.tracker(), "Dov")}, {{"STUN", 33}});
        p->mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p->mainWindow));
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        TurnChartWindow& board = p->turnChart();
        for (int i = 0; i < zoom; ++i)
            QTest::keyClick(table, Qt::Key_Plus, Qt::ControlModifier);
        // Dov is down: glyph, word and a warning's colour that reads.
        const QModelIndex down
            = table->model()->index(rowNamed(table->model(), "Dov"), TurnChartModel::kFirstCounterColumn);
        QCOMPARE(down.data().toString(), QString("-3/30 \u26A0 down"));
        const QColor warning = down.data(Qt::ForegroundRole).value<QColor>();
        QVERIFY(warning.isValid());
        QVERIFY(contrastOf(warning, QApplication::palette().color(QPalette::Base)) >= 4.5);
        const QRect room = board.screen()->availableGeometry();
        QVERIFY2(board.width() <= room.width() && board.height() <= room.height(),
            qPrintable(QString("%1 x %2 on %3 x %4")
                           .arg(board.width())
                           .arg(board.height())
                           .arg(room.width())
                           .arg(room.height())));
        const QHeaderView* columns = table->horizontalHeader();
        const int firstPhase = TurnChartModel::kFirstPhaseColumn + 2;
        const QAbstractItemModel* chart = table->model();
        const auto check = [&](const QString& when) {
            QCoreApplication::processEvents();
            QTest::qWait(1); // the board scrolls once laid out
            QCoreApplication::processEvents();
            const int phase = s.tracker().phase();
            const int column = firstPhase + phase - 1;
            const int left = columns->sectionViewportPosition(column);
            const int width = table->viewport()->width();
            QVERIFY2(left >= 0 && left + columns->sectionSize(column) <= width,
                qPrintable(when + QString(": phase %1 at %2 of %3").arg(phase).arg(left).arg(width)));
            // The column after it starts in view: a phase, or Notes after 12.
            QVERIFY2(columns->sectionViewportPosition(column + 1) + columns->sectionSize(column + 1) / 2 <= width
                    || columns->sectionViewportPosition(column + 1) < width - 20,
                qPrintable(when + ": nothing after the current phase"));
            // No cell of a phase or a counter cut: each fits its column.
            const QFontMetrics metrics(table->font());
            for (int row = 0; row < chart->rowCount(); ++row)
                for (int c = TurnChartModel::kFirstCounterColumn; c < firstPhase + 12; ++c) {
                    const QString text = cellText(chart, row, c);
                    QVERIFY2(metrics.horizontalAdvance(text) + 8 <= columns->sectionSize(c),
                        qPrintable(when + ": " + text + " cut"));
                }
            // The frame, measured: against the cells beside it and its own
            // column's, on a row selected and on one that is not; the heading
            // against the heading beside it.
            const QImage shot = table->viewport()->grab().toImage();
            const qreal scale = shot.devicePixelRatio();
            const auto at = [&](QPoint point) { return shot.pixelColor(point * scale); };
            const int selected = table->currentIndex().row();
            for (const int row : {selected, selected == 0 ? 1 : 0}) {
                const QRect cell = table->visualRect(chart->index(row, column));
                const int y = cell.top() + 3;
                // Beside it on the left, or on the right where it stands at
                // the view's left edge.
                const QColor frame = at(QPoint(cell.left() + 1, y));
                const QColor outside = at(cell.left() >= 4 ? QPoint(cell.left() - 3, y) : QPoint(cell.right() + 4, y));
                const QColor inside = at(QPoint(cell.left() + 6, y));
                QVERIFY2(contrastOf(frame, outside) >= 3.0 && contrastOf(frame, inside) >= 3.0,
                    qPrintable(QString("%1, row %2: frame %3, beside %4 (%5:1), inside %6 (%7:1)")
                                   .arg(when)
                                   .arg(row)
                                   .arg(frame.name(), outside.name())
                                   .arg(contrastOf(frame, outside), 0, 'f', 2)
                                   .arg(inside.name())
                                   .arg(contrastOf(frame, inside), 0, 'f', 2)));
            }
            const QImage heads = table->horizontalHeader()->viewport()->grab().toImage();
            const auto head = [&](QPoint point) { return heads.pixelColor(point * heads.devicePixelRatio()); };
            const QColor filled = head(QPoint(left + 2, 3));
            const QColor beside
                = head(left >= 5 ? QPoint(left - 4, 3) : QPoint(left + columns->sectionSize(column) + 4, 3));
            QVERIFY2(contrastOf(filled, beside) >= 3.0,
                qPrintable(QString("%1: heading %2 beside %3").arg(when, filled.name(), beside.name())));
        };
        check("opened");
        // Every step of a turn and into the next.
        for (int step = 0; step < 12; ++step) {
            QTest::keyClick(table, Qt::Key_N, Qt::ControlModifier);
            check(QString("step %1").arg(step + 1));
        }
        board.close();
        QApplication::setPalette(light);
        QVERIFY(modals.errors.empty());
    }

    // The names as wide as the longest, up to a cap; one past it is cut
    // and read whole in its tooltip and by a screen reader.
    void aLongNameWidensTheNamesUpToACap()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea"});
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        QHeaderView* names = table->verticalHeader();
        const int before = names->width();
        p->session.addCharacter("Westmarch the Bold", 5, 10);
        QCoreApplication::processEvents();
        QFont bold = table->font();
        bold.setBold(true);
        const int wanted = QFontMetrics(bold).horizontalAdvance("\u25B6 Westmarch the Bold");
        QVERIFY2(names->width() >= wanted, qPrintable(QString("%1 < %2").arg(names->width()).arg(wanted)));
        QVERIFY(names->width() > before);
        const QString longest = "Aldebrand of the Seven Hills and the Long Road";
        p->session.addCharacter(longest.toStdString(), 5, 9);
        QCoreApplication::processEvents();
        QVERIFY(names->width() < QFontMetrics(bold).horizontalAdvance(longest));
        const int row = rowNamed(table->model(), longest);
        QCOMPARE(table->model()->headerData(row, Qt::Vertical, Qt::ToolTipRole).toString(), longest);
        QVERIFY(table->model()->headerData(row, Qt::Vertical, Qt::AccessibleTextRole).toString().startsWith(longest));
        QVERIFY(modals.errors.empty());
    }

    // A rename on the board's rows widens the names as an Add does.
    void aRenamedCharacterWidensTheNames()
    {
        ModalScript modals;
        auto p = start({"12 14 Bea", "5 10 Cy"});
        QTableView* table = openBoard(*p);
        QVERIFY(table);
        QHeaderView* names = table->verticalHeader();
        const int before = names->width();
        // The roster's second line: "12 14 Bea" sorts before "5 10 Cy".
        QCOMPARE(p->session.nameAt(1), QString("Cy"));
        p->session.editCharacter(1, "Cyprian of Westmarch", 5, 10);
        QCoreApplication::processEvents();
        QFont bold = table->font();
        bold.setBold(true);
        const int wanted = QFontMetrics(bold).horizontalAdvance("\u25B6 Cyprian of Westmarch");
        QVERIFY2(names->width() >= wanted, qPrintable(QString("%1 < %2").arg(names->width()).arg(wanted)));
        QVERIFY(names->width() > before);
        QVERIFY(modals.errors.empty());
    }
};

QTEST_MAIN(BoardLookTest)
#include "BoardLookTest.moc"
