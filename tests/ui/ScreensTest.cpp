// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The windows on a real X display with two monitors (HDMI-1 on the left,
// DP-1 on the right), as with-screens.sh sets them up: the Players' View
// full screen on the chosen one and back there after a restart, and every
// window's type, highlight and marks measured from screenshots in a light
// and a dark look.

#include "files/Settings.h"
#include "tests/support/Find.h"
#include "tests/support/ModalScript.h"
#include "tests/support/Palettes.h"
#include "tests/support/ProgramFixture.h"
#include "ui/main/Program.h"
#include "ui/players/PlayersView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStyleFactory>
#include <QTableView>
#include <QWindow>
#include <QtTest>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

QScreen* screenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// A combat under way: someone acted, someone holds, someone is hidden from
// the players, a note runs.
std::unique_ptr<Program> combatUnderWay()
{
    auto p = startProgram();
    addCharacters(*p, {"12 14 Bea", "2 20 Dov", "5 10 Ash", "7 10 Cy", "4 8 Eli"});
    p->session.nextPhase();
    p->session.nextPhase();
    const int first = p->session.firstDue();
    p->session.markActed(first);
    p->session.hold(p->session.firstDue());
    p->session.setHidden(4, true);
    p->session.addNote(0, "Entangled", 3);
    p->session.history()->setClean();
    return p;
}

// Shows the window on the left monitor and waits until the window manager
// has put it up and it is painted.
void showOnTop(QWidget* window)
{
    QScreen* left = screenNamed(QStringLiteral("HDMI-1"));
    window->move(left->geometry().topLeft() + QPoint(60, 60));
    window->show();
    window->raise();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(300);
}

} // namespace

class ScreensTest : public ProgramTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ProgramTest::initTestCase();
        QVERIFY2(screenNamed("HDMI-1"), "run under with-screens.sh");
    }

    // First run: the view goes full screen on the screen chosen in its menu,
    // beside the main window on the other.
    void theViewGoesFullScreenOnTheChosenScreen()
    {
        Settings::user().setValue("playersViewScreen", QString());
        Settings::user().setValue("playersViewFullScreen", QString());
        ModalScript modals;
        auto p = combatUnderWay();
        showOnTop(&p->mainWindow);
        PlayersView& view = p->playersView();
        view.open();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QAction* onRight = nullptr;
        for (QAction* action : view.actions())
            if (action->text() == "Full Screen on DP-1")
                onRight = action;
        QVERIFY(onRight);
        onRight->trigger();
        const QRect right = screenNamed("DP-1")->geometry();
        QTRY_COMPARE(view.frameGeometry(), right);
        QVERIFY(view.isFullScreen());
        QCOMPARE(view.screen()->name(), QString("DP-1"));
        QVERIFY(screenNamed("HDMI-1")->geometry().contains(p->mainWindow.frameGeometry()));
        // Its names fill the room: a fifteenth of the screen's height.
        QVERIFY(find<QLabel>(view, "playersName0")->font().pixelSize() >= right.height() / 15);
        const QString shots = qEnvironmentVariable("ORVANEL_SHOTS");
        if (!shots.isEmpty()) {
            QTest::qWait(300);
            const QRect both = QGuiApplication::primaryScreen()->virtualGeometry();
            QGuiApplication::primaryScreen()
                ->grabWindow(0, both.x(), both.y(), both.width(), both.height())
                .save(QDir(shots).filePath("two-screens.png"));
        }
    }

    // A later run: opened again, the view goes back there by itself.
    void theViewComesBackToItsScreen()
    {
        ModalScript modals;
        auto p = combatUnderWay();
        showOnTop(&p->mainWindow);
        PlayersView& view = p->playersView();
        view.open();
        QTRY_COMPARE(view.frameGeometry(), screenNamed("DP-1")->geometry());
        QVERIFY(view.isFullScreen());
        // F11 leaves full screen, and the next run opens it as a window.
        auto* full = find<QAction>(view, "fullScreenAction");
        QCOMPARE(full->shortcut(), QKeySequence(Qt::Key_F11));
        full->trigger();
        QTRY_VERIFY(!view.isFullScreen());
        QCOMPARE(Settings::user().value("playersViewFullScreen"), QString("0"));
        full->trigger();
        QTRY_COMPARE(view.frameGeometry(), screenNamed("DP-1")->geometry());
        // Esc leaves it too; the view is left full screen for the next run.
        QTest::keyClick(&view, Qt::Key_Escape);
        QTRY_VERIFY(!view.isFullScreen());
        full->trigger();
        QTRY_COMPARE(view.frameGeometry(), screenNamed("DP-1")->geometry());
    }

    // Run with DP-1 unplugged: the primary screen takes the view, and the
    // choice of DP-1 is kept for when it is back.
    void aScreenThatIsGoneGivesWayToThePrimary()
    {
        QVERIFY(!screenNamed("DP-1"));
        ModalScript modals;
        auto p = combatUnderWay();
        PlayersView& view = p->playersView();
        view.open();
        QTRY_COMPARE(view.frameGeometry(), QGuiApplication::primaryScreen()->geometry());
        QVERIFY(view.isFullScreen());
        QCOMPARE(Settings::user().value("playersViewScreen"), QString("DP-1"));
    }

    void eachWindowKeepsItsContrast_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("window");
        for (const bool dark : {false, true})
            for (const char* window : {"main window", "board", "players' view", "add", "edit", "editor", "about"})
                QTest::addRow("%s, %s", dark ? "dark" : "light", window) << dark << QString(window);
    }

    // Type, the current phase's highlight and the marks, read from what the
    // screen shows: every label, button and visible cell of the window.
    void eachWindowKeepsItsContrast()
    {
        QFETCH(bool, dark);
        QFETCH(QString, window);
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        const QPalette light = QApplication::style()->standardPalette();
        QApplication::setPalette(dark ? fusionDark() : light);
        ModalScript modals;
        auto p = combatUnderWay();
        showOnTop(&p->mainWindow);
        QWidget* shown = &p->mainWindow;
        if (window == "board")
            shown = &p->turnChart();
        else if (window == "players' view")
            shown = &p->playersView();
        else if (window == "add")
            shown = &p->addCharacter();
        else if (window == "edit")
            shown = &p->editCharacters();
        else if (window == "editor")
            shown = &p->characterEditor();
        else if (window == "about")
            shown = &p->about();
        if (shown != &p->mainWindow)
            showOnTop(shown);
        // Toolkit selection is the desktop's own; what is measured is ours.
        for (auto* view : shown->findChildren<QAbstractItemView*>())
            view->clearSelection();
        QTest::qWait(200);
        QScreen* screen = QGuiApplication::primaryScreen();
        const QImage desktop = screen->grabWindow(0).toImage();
        const QString shots = qEnvironmentVariable("ORVANEL_SHOTS");
        if (!shots.isEmpty())
            desktop.save(QDir(shots).filePath(QString("%1-%2.png").arg(dark ? "dark" : "light", window)));

        // Type and marks 4.5:1; a glyph that is a button's only face, as
        // a picture, 3:1.
        const auto check = [&](const QString& what, QRect rect, double least = 4.5) {
            rect = rect.intersected(desktop.rect());
            if (rect.width() < 3 || rect.height() < 3)
                return;
            const Reading reading = readShot(desktop.copy(rect));
            QVERIFY2(reading.contrast >= least,
                qPrintable(QString("%1: %2 on %3 is %4:1")
                               .arg(what, reading.ink.name(), reading.background.name())
                               .arg(reading.contrast, 0, 'f', 2)));
        };
        int measured = 0;
        for (QLabel* label : shown->findChildren<QLabel*>()) {
            if (!label->isVisible() || !label->isEnabled() || label->text().trimmed().isEmpty())
                continue;
            check(label->objectName(), QRect(label->mapToGlobal(QPoint(0, 0)), label->size()));
            ++measured;
        }
        for (QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || !button->isEnabled())
                continue;
            if (button->text().isEmpty()) {
                const QRect face(button->mapToGlobal(QPoint(0, 0)), button->size());
                check(button->objectName(), face.adjusted(4, 4, -4, -4), 3.0);
                continue;
            }
            // The text's own stretch of the button, clear of the glyph.
            const int glyph = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            const QRect face(button->mapToGlobal(QPoint(0, 0)), button->size());
            check(button->objectName(), face.adjusted(glyph + 3, 3, -3, -3));
            ++measured;
        }
        for (QAbstractItemView* view : shown->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible())
                continue;
            const QAbstractItemModel* model = view->model();
            for (int row = 0; row < std::min(model->rowCount(), 12); ++row)
                for (int column = 0; column < model->columnCount(); ++column) {
                    const QModelIndex index = model->index(row, column);
                    if (index.data().toString().trimmed().isEmpty() && index.data(Qt::DecorationRole).isNull())
                        continue;
                    const QRect cell = view->visualRect(index);
                    if (!view->viewport()->rect().contains(cell))
                        continue;
                    // Clear of the grid lines, which are no text.
                    const QRect onScreen
                        = QRect(view->viewport()->mapToGlobal(cell.topLeft()), cell.size()).adjusted(1, 1, -2, -2);
                    const QString what = QString("%1 %2,%3").arg(view->objectName()).arg(row).arg(column);
                    check(what, onScreen);
                    // A mark beside a name on its own: the name's type must
                    // not stand in for it.
                    if (!index.data(Qt::DecorationRole).isNull())
                        check(what + " mark", QRect(onScreen.topLeft(), QSize(onScreen.height(), onScreen.height())));
                    ++measured;
                }
        }
        QVERIFY(measured > 0);
        if (window == "board") {
            // The current phase's frame and its filled heading, as the
            // screen shows them: 3:1 against what stands beside them, on
            // the row selected as on the others.
            auto* table = shown->findChild<QTableView*>(QStringLiteral("chart"));
            QVERIFY(table);
            table->selectRow(0);
            QTest::qWait(200);
            const QImage now = screen->grabWindow(0).toImage();
            const qreal scale = now.devicePixelRatio();
            const auto at
                = [&](const QWidget* on, QPoint point) { return now.pixelColor(on->mapToGlobal(point) * scale); };
            // No counters here: the phases follow Name, Speed and Dexterity.
            const int column = 3 + p->session.tracker().phase() - 1;
            for (int row = 0; row < std::min(table->model()->rowCount(), 3); ++row) {
                const QRect cell = table->visualRect(table->model()->index(row, column));
                const int y = cell.top() + 3;
                const QColor frame = at(table->viewport(), QPoint(cell.left() + 1, y));
                for (const QPoint beside : {QPoint(cell.left() - 3, y), QPoint(cell.left() + 6, y)})
                    QVERIFY2(contrastOf(frame, at(table->viewport(), beside)) >= 3.0,
                        qPrintable(QString("row %1: frame %2 beside %3")
                                       .arg(row)
                                       .arg(frame.name(), at(table->viewport(), beside).name())));
            }
            const QHeaderView* heads = table->horizontalHeader();
            const int left = heads->sectionViewportPosition(column);
            const QColor filled = at(heads->viewport(), QPoint(left + 2, 3));
            const QColor beside = at(heads->viewport(), QPoint(left - 4, 3));
            QVERIFY2(contrastOf(filled, beside) >= 3.0, qPrintable(filled.name() + " beside " + beside.name()));
        }
        shown->hide();
        QApplication::setPalette(light);
    }
};

QTEST_MAIN(ScreensTest)
#include "ScreensTest.moc"
