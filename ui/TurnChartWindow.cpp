// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/TurnChartWindow.h"

#include "core/Failure.h"
#include "core/RosterLine.h"
#include "files/Settings.h"
#include "files/Text.h"
#include "session/Session.h"
#include "ui/Announce.h"
#include "ui/Look.h"
#include "ui/Modal.h"
#include "ui/PlainTextDelegate.h"
#include "ui/TurnChartModel.h"
#include "ui/Zoom.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace orvanel {

// Shows the turn chart in its own window and lets the user act on the current row. A command turns
// the row into a roster line through the model, has the session make the change and announces the
// result; the table itself is updated by the model, which listens to the session. A change can
// move the character to another row, so commands hold on to the line, not the row, and follow()
// finds it again. Showing the window makes the model follow the session; hiding it stops that and
// saves the window's place, which the first open() in a later run uses.
TurnChartWindow::TurnChartWindow(Session& session, QWidget* parent)
    : QMainWindow(parent, Qt::Window)
    , session_(session)
    , model_(new TurnChartModel(session, this))
    , table_(new QTableView(this))
{
    setObjectName(QStringLiteral("turnChart"));
    setWindowTitle(QStringLiteral("Turn Chart"));
    setFont(WindowFont());
    // The program ends with its main window, chart or no chart.
    setAttribute(Qt::WA_QuitOnClose, false);
    table_->setObjectName(QStringLiteral("chart"));
    table_->setAccessibleName(QStringLiteral("Turn Chart"));
    table_->setModel(model_);
    table_->setItemDelegate(new PlainTextDelegate(table_));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setWordWrap(false);
    // Fixed sizes: nothing is measured row by row on a full roster.
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(kRowHeight + 4);
    QHeaderView* columns = table_->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setDefaultSectionSize(76);
    // The header has sections only once setModel() has given it columns, so these widths must be
    // set after that call.
    columns->resizeSection(TurnChartModel::kNameColumn, 160);
    columns->resizeSection(TurnChartModel::kSpeedColumn, 56);
    columns->resizeSection(TurnChartModel::kDexterityColumn, 72);
    columns->resizeSection(TurnChartModel::kNotesColumn, 200);
    columns->setStretchLastSection(true);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    turnLabel_ = new QLabel(central);
    turnLabel_->setObjectName(QStringLiteral("turnLabel"));
    turnLabel_->setFont(HeadingFont(16));
    layout->addWidget(turnLabel_);
    layout->addWidget(table_);
    setCentralWidget(central);
    // The sum of the column widths set above, 160 + 56 + 72 + 912 + 200 = 1400, and 30 to spare. A
    // changed column width has to be changed here too.
    resize(160 + 56 + 72 + 12 * 76 + 200 + 30, 460);
    // The board's text grows and shrinks, its rows with it.
    const QFont usual = font();
    AddZoom(this, QStringLiteral("boardZoom"), [this, usual](double factor) {
        QFont zoomed = usual;
        zoomed.setPixelSize(std::max(8, static_cast<int>(std::lround(usual.pixelSize() * factor))));
        table_->setFont(zoomed);
        table_->verticalHeader()->setDefaultSectionSize(static_cast<int>(std::lround((kRowHeight + 4) * factor)));
    });
    announcer_ = new Announcer(this);

    // The commands on the current row, in the Combat menu and the row's
    // context menu alike.
    combatMenu_ = menuBar()->addMenu(tr("&Combat"));
    combatMenu_->setObjectName(QStringLiteral("combatMenu"));
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(addRowCommand(tr("Acted"), QStringLiteral("actedAction"), QKeySequence(Qt::Key_Space)), &QAction::triggered,
        this, [this] {
            onRow([this](int line) { return session_.markActed(line); }, tr("%1 acted"), tr("%1 has no action now"));
        });
    connect(addRowCommand(tr("Hold"), QStringLiteral("holdAction"), QKeySequence(Qt::Key_H)), &QAction::triggered, this,
        [this] { onRow([this](int line) { return session_.hold(line); }, tr("%1 holds"), tr("%1 is not due")); });
    connect(addRowCommand(tr("Abort"), QStringLiteral("abortAction"), QKeySequence(Qt::Key_A)), &QAction::triggered,
        this, [this] {
            onRow([this](int line) { return session_.abortAction(line); }, tr("%1 aborts"),
                tr("%1 has no action to give up"));
        });
    connect(addRowCommand(tr("Stunned"), QStringLiteral("stunAction"), QKeySequence(Qt::Key_S)), &QAction::triggered,
        this, [this] {
            onRow(
                [this](int line) { return session_.stun(line); }, tr("%1 is stunned"), tr("%1 cannot be stunned now"));
        });
    outAction_ = addRowCommand(tr("Out"), QStringLiteral("outAction"), QKeySequence(Qt::Key_O));
    connect(outAction_, &QAction::triggered, this, [this] { Guard(this, [this] { toggleOut(); }); });
    hideAction_ = addRowCommand(tr("Hide from Players"), QStringLiteral("hideAction"), QKeySequence(Qt::Key_V));
    connect(hideAction_, &QAction::triggered, this, [this] {
        Guard(this, [this] {
            const int line = currentLine();
            if (line < 0)
                return;
            const bool hidden = !session_.tracker().Combat().At(line).hidden;
            // No follow() afterwards: the model's order looks at Dexterity, the draw, holding and
            // out, so hiding a character does not move the row.
            session_.setHidden(line, hidden);
            const QString name = ToQString(NameOf(session_.tracker().LineAt(line)));
            announcer_->say(
                hidden ? tr("%1 is hidden from the players.").arg(name) : tr("%1 is shown to the players.").arg(name));
        });
    });
    connect(addRowCommand(tr("Note\u2026"), QStringLiteral("noteAction"), QKeySequence(Qt::Key_N)), &QAction::triggered,
        this, [this] { Guard(this, [this] { addNote(); }); });
    connect(addRowCommand(tr("Add Copies\u2026"), QStringLiteral("copiesAction"), QKeySequence(Qt::Key_C)),
        &QAction::triggered, this, [this] { Guard(this, [this] { addCopies(); }); });
    combatMenu_->addSeparator();
    auto* next = combatMenu_->addAction(tr("Next Phase"));
    next->setObjectName(QStringLiteral("nextPhaseAction"));
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(next, &QAction::triggered, this, [this] { Guard(this, [this] { session_.nextPhase(); }); });
    auto* reset = combatMenu_->addAction(tr("Reset"));
    reset->setObjectName(QStringLiteral("resetAction"));
    reset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(reset, &QAction::triggered, this, [this] { Guard(this, [this] { session_.resetPhase(); }); });
    addActions({next, reset});
    combatMenu_->addSeparator();
    // The Out entry says what it will do for the row at hand.
    const auto outOrIn = [this] {
        const int line = currentLine();
        const bool out = line >= 0 && session_.tracker().Combat().At(line).out;
        outAction_->setText(out ? tr("Back In") : tr("Out"));
        const bool hidden = line >= 0 && session_.tracker().Combat().At(line).hidden;
        hideAction_->setText(hidden ? tr("Show to Players") : tr("Hide from Players"));
    };
    // The table's context menu shows the same actions but is not this menu, so aboutToShow alone
    // would leave its texts stale. The next two connections keep them right when the row or the
    // combat changes.
    connect(combatMenu_, &QMenu::aboutToShow, this, outOrIn);
    // setModel() creates the selection model, so this must come after it; another setModel() would
    // leave the connection on the old one.
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, outOrIn);
    // The model made its own connection to this signal when it was constructed, and slots run in
    // the order connected, so currentLine() is asked of rows already rebuilt.
    connect(&session_, &Session::combatChanged, this, outOrIn);
    connect(&session_, &Session::turnChanged, this, &TurnChartWindow::showTurn);
    connect(&session_, &Session::combatChanged, this, &TurnChartWindow::showTurn);
    // The label has no text until a signal comes, so it is filled once by hand.
    showTurn();

    auto* closeAction = new QAction(tr("Close"), this);
    closeAction->setObjectName(QStringLiteral("closeChartAction"));
    // A main window, unlike a dialog, does not close on Escape by itself. Closing only hides this
    // one, and open() can show it again.
    closeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
}

// The action goes to three owners: the menu lists it, the window takes its shortcut, and the table
// offers it in the context menu, which is made from the table's own actions. combatMenu_ must
// exist before the first call.
QAction* TurnChartWindow::addRowCommand(const QString& text, const QString& name, const QKeySequence& key)
{
    auto* action = combatMenu_->addAction(text);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutVisibleInContextMenu(true);
    addAction(action);
    table_->addAction(action);
    return action;
}

void TurnChartWindow::addCommands(const QList<QAction*>& commands)
{
    // All of them go to the window, so that their shortcuts work here too, including those that
    // get no menu entry below.
    addActions(commands);
    // A combat saved and opened as a file, in a File menu before Combat.
    auto* file = new QMenu(tr("&File"), this);
    file->setObjectName(QStringLiteral("fileMenu"));
    menuBar()->insertMenu(combatMenu_->menuAction(), file);
    // Chosen by object name, so renaming one of these actions drops it from the menus without any
    // error. Undo and redo land below the separator that ends the Combat menu; the rest are left
    // out of both menus.
    for (QAction* command : commands)
        if (command->objectName() == QLatin1String("undoAction")
            || command->objectName() == QLatin1String("redoAction"))
            combatMenu_->addAction(command);
        else if (command->objectName() == QLatin1String("saveCombatAction")
            || command->objectName() == QLatin1String("openCombatAction"))
            file->addAction(command);
}

// Without a current row the index is invalid and its row is -1, which lineAt() answers with -1.
// Every command checks for that before it touches the session.
int TurnChartWindow::currentLine() const
{
    return model_->lineAt(table_->currentIndex().row());
}

// The rule says whether it applied. If not, the user hears a beep and the refusal: "%1 is not due"
// for Ogre becomes "Ogre is not due." If so, the done text goes through NextDueSentence. Both
// texts need a %1 for the name.
void TurnChartWindow::onRow(const std::function<bool(int)>& rule, const QString& done, const QString& refused)
{
    Guard(this, [&] {
        const int line = currentLine();
        if (line < 0)
            return;
        const QString name = ToQString(NameOf(session_.tracker().LineAt(line)));
        const bool applied = rule(line);
        if (!applied)
            QApplication::beep();
        follow(line);
        announcer_->say(applied ? NextDueSentence(session_, done.arg(name)) : refused.arg(name) + u'.');
    });
}

void TurnChartWindow::follow(int line)
{
    // A hold moves the character to the top, an Out to the bottom: the
    // current row goes with it.
    const int row = model_->rowOf(line);
    // With no current column yet the index gives -1, and the first column is used instead.
    if (row >= 0 && row != table_->currentIndex().row())
        table_->setCurrentIndex(model_->index(row, std::max(0, table_->currentIndex().column())));
}

void TurnChartWindow::toggleOut()
{
    const int line = currentLine();
    if (line < 0)
        return;
    // The state wanted, the opposite of the one held; the session and the announcement both use
    // it.
    const bool out = !session_.tracker().Combat().At(line).out;
    session_.setOut(line, out);
    follow(line);
    const QString name = ToQString(NameOf(session_.tracker().LineAt(line)));
    announcer_->say(out ? tr("%1 is out.").arg(name) : tr("%1 is back in.").arg(name));
}

void TurnChartWindow::addNote()
{
    const int line = currentLine();
    if (line < 0)
        return;
    const QString name = ToQString(NameOf(session_.tracker().LineAt(line)));
    QInputDialog text(this);
    text.setObjectName(QStringLiteral("noteText"));
    text.setWindowTitle(tr("Note"));
    text.setLabelText(tr("Note on %1:").arg(name));
    // Blank text counts as a cancel. Nothing reaches the session until both questions are
    // answered, so leaving either one changes nothing.
    if (RunModal(text) != QDialog::Accepted || text.textValue().trimmed().isEmpty())
        return;
    QInputDialog phases(this);
    phases.setObjectName(QStringLiteral("notePhases"));
    phases.setWindowTitle(tr("Note"));
    phases.setInputMode(QInputDialog::IntInput);
    phases.setIntRange(0, 99);
    phases.setLabelText(tr("Phases it lasts (0: until taken off):"));
    if (RunModal(phases) != QDialog::Accepted)
        return;
    // Trimmed first, so that spaces at the ends do not use up the length allowed. Text that cannot
    // be converted yields no value, and the throw then comes before the session is changed.
    const auto note = FromQString(text.textValue().trimmed().left(static_cast<qsizetype>(kMaxTextLength)));
    if (!note)
        throw Failure("A note cannot hold that character");
    session_.addNote(line, *note, phases.intValue());
    announcer_->say(tr("%1 on %2.").arg(text.textValue().trimmed(), name));
}

void TurnChartWindow::addCopies()
{
    const int line = currentLine();
    if (line < 0)
        return;
    const QString name = ToQString(NameOf(session_.tracker().LineAt(line)));
    QInputDialog count(this);
    count.setObjectName(QStringLiteral("copiesCount"));
    count.setWindowTitle(tr("Add Copies"));
    count.setInputMode(QInputDialog::IntInput);
    count.setIntRange(1, 99);
    count.setIntValue(1);
    count.setLabelText(tr("Copies of %1:").arg(name));
    if (RunModal(count) != QDialog::Accepted)
        return;
    // The number announced is the one the session returns, not the one asked for.
    const int added = session_.addCopies(line, count.intValue());
    announcer_->say(tr("%1 copies of %2 added.").arg(added).arg(name));
}

void TurnChartWindow::showTurn()
{
    turnLabel_->setText(tr("Turn %1").arg(session_.tracker().Combat().Turn()));
}

void TurnChartWindow::open()
{
    // Placed only the first time, and before show(), so that the window does not appear in one
    // spot and jump. Later openings leave it where it is.
    if (!placed_) {
        place();
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void TurnChartWindow::place()
{
    // Where the user last put it, while that is still on a screen; else
    // beside the main window, on its screen, on whichever side has room.
    const QStringList saved = Settings::User().value(QStringLiteral("turnChartGeometry")).split(u',');
    // The format hideEvent() writes: x, y, width, height. toInt() makes 0 of a part that is no
    // number, so "40,60,900,x" has height 0 and fails the test below.
    if (saved.size() == 4) {
        const QRect frame(saved[0].toInt(), saved[1].toInt(), saved[2].toInt(), saved[3].toInt());
        // The centre decides: a place whose middle lies on no present screen, as after a monitor
        // is unplugged, is given up for one beside the main window.
        if (QGuiApplication::screenAt(frame.center()) && frame.width() > 0 && frame.height() > 0) {
            setGeometry(frame);
            return;
        }
    }
    const QWidget* owner = parentWidget();
    if (!owner)
        return;
    const QRect beside = owner->frameGeometry();
    const QScreen* screen = owner->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    constexpr int kGap = 8;
    constexpr int kFrame = 16; // the title bar's borders, before it has any
    constexpr int kNarrowest = 320;
    QPoint at(beside.right() + kGap, beside.top());
    if (!room.isEmpty()) {
        // The side with room for it, else the roomier side, narrowed to fit:
        // it scrolls rather than cover the main window.
        const int right = room.right() - at.x() - kFrame;
        const int left = beside.left() - kGap - room.left() - kFrame;
        if (width() > right && width() <= left) {
            at.setX(beside.left() - kGap - width() - kFrame);
        } else if (width() > right && std::max(left, right) >= kNarrowest) {
            // Resized before the position is worked out, as that uses width(). In the example a
            // width of 1430 fits neither side, becomes 1076, and x is 1100 - 8 - 1076 - 16 = 0. If
            // both sides are under kNarrowest, the width stays and the clamp below may lay the
            // chart over the main window.
            resize(std::max(left, right), height());
            if (left > right)
                at.setX(beside.left() - kGap - width() - kFrame);
        }
        // std::clamp needs its upper bound no lower than its lower one. For a window wider than
        // the screen, 1430 on 0 to 1279, the bound would be -151; raised to 0, it keeps the left
        // edge in view.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(at);
}

void TurnChartWindow::hideEvent(QHideEvent* event)
{
    model_->setFollowing(false);
    // geometry() leaves out the window's frame, and setGeometry() in place() expects just that.
    // Saving frameGeometry() would shift and grow the window with each run.
    const QRect frame = geometry();
    Settings::User().setValue(QStringLiteral("turnChartGeometry"),
        QStringLiteral("%1,%2,%3,%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
    QMainWindow::hideEvent(event);
}

void TurnChartWindow::showEvent(QShowEvent* event)
{
    // A hidden chart does no work; it catches up when it is shown.
    model_->setFollowing(true);
    QMainWindow::showEvent(event);
}

} // namespace orvanel
