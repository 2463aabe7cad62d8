// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The plain list the window bench measures each step against is given what
// the program shows: the same names in the same order, after every kind of
// step the bench times, walked in a seeded order.
#include "bench/PlainFloor.h"
#include "core/Random.h"
#include "core/RosterLine.h"
#include "tests/support/Find.h"
#include "tests/support/SessionProbe.h"
#include "ui/main/Program.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTest>
#include <random>

using namespace orvanel;
using namespace orvanel::bench;

namespace {

// Takes the display text of column 0 from top to bottom, so comparing two results checks the
// count, the names and their order at once.
QStringList rows(const QAbstractItemModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data(Qt::DisplayRole).toString();
    return names;
}

} // namespace

class PlainFloorTest : public QObject {
    Q_OBJECT

private slots:
    void floorShowsWhatTheProgramShows();
};

// Each step is done twice, through the program and on a bare tracker, and the two lists are
// compared after it. A step added to one side needs its counterpart on the other, or the lists
// part from there on.
void PlainFloorTest::floorShowsWhatTheProgramShows()
{
    Program program({"orvanel"}, std::make_unique<SeededRandom>(1));
    // Few Dexterities among many: ties everywhere, drawn anew each phase.
    std::vector<std::string> lines;
    std::mt19937 gen(5);
    // Speeds run from 1 to 12 and Dexterities from 1 to 4, so 300 characters share each Dexterity
    // about 75 at a time. The number in the name keeps tied rows distinguishable.
    for (int i = 0; i < 300; ++i)
        lines.push_back(makeRosterLine(
            static_cast<int>(gen() % 12) + 1, static_cast<int>(gen() % 4) + 1, "Character " + std::to_string(i)));
    testing::mutableTracker(program.session).addLines(lines);
    testing::mutableTracker(program.session).recompute();
    program.mainWindow.show();
    auto* list = testing::find<QAbstractItemView>(program.mainWindow, QStringLiteral("orderList"));
    // Made only once the roster is in and recomputed, so that both sides set out from the same
    // combat.
    auto bare = bareTracker(program.session.tracker());
    PlainWindow plain;
    plain.show();
    std::mt19937 walk(11);
    for (int step = 0; step < 120; ++step) {
        // Kinds 3 and 4 both mean a command, about two steps in five. A kind whose condition fails
        // does nothing, and the lists are compared all the same.
        const int kind = static_cast<int>(walk() % 5);
        const int line = static_cast<int>(walk() % static_cast<unsigned>(bare->lineCount()));
        if (kind == 0) {
            testing::find<QPushButton>(program.mainWindow, QStringLiteral("nextPhaseButton"))->click();
            bare->nextPhase();
        } else if (kind == 1 && !program.session.tracker().previousOrder().empty()) {
            // visualRect gives viewport coordinates, so the click goes to the viewport and not to
            // the list itself.
            const QPoint first = list->visualRect(list->model()->index(0, 0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
            bare->togglePrevious();
        } else if (kind == 2 && walk() % 8 == 0) {
            // The second draw is made only for kind 2, so a reset comes about once in 40 steps,
            // some three times in the 120.
            testing::find<QPushButton>(program.mainWindow, QStringLiteral("resetButton"))->click();
            bare->resetPhase();
        } else if (kind >= 3) {
            const auto command = static_cast<Command>(walk() % 3);
            // Both sides get the same command and line; the bare result is dropped because the
            // rows are what is compared.
            doCommand(program.session, command, line);
            (void)doBare(*bare, command, line);
        }
        plain.follow(*bare);
        QCOMPARE(rows(plain.names()), rows(*list->model()));
    }
    QVERIFY(program.session.tracker().phase() > 1 || program.session.tracker().combat().turn() > 1);
}

QTEST_MAIN(PlainFloorTest)
#include "PlainFloorTest.moc"
