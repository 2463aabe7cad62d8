// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/board/TurnChartWindow.h"

#include "core/Combat.h"
#include "core/CombatAccount.h"
#include "files/Settings.h"
#include "files/Text.h"
#include "session/Deeds.h"
#include "session/Session.h"
#include "ui/board/BoardHeaderProxy.h"
#include "ui/board/BoardMeasures.h"
#include "ui/board/BoardOutput.h"
#include "ui/board/BoardTable.h"
#include "ui/board/CounterCellDelegate.h"
#include "ui/board/TurnChartModel.h"
#include "ui/board/TurnHeadline.h"
#include "ui/controls/Look.h"
#include "ui/controls/Zoom.h"
#include "ui/dialogs/Modal.h"
#include "ui/log/LogPane.h"
#include "ui/speech/Announce.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace orvanel {

using board::kMeasures;

TurnChartWindow::TurnChartWindow(Session& session, QWidget* parent)
    : QMainWindow(parent, Qt::Window)
    , session_(session)
    , model_(new TurnChartModel(session, this))
    , rows_(new BoardHeaderProxy(model_, this))
    , table_(new BoardTable(this))
{
    setObjectName(QStringLiteral("turnChart"));
    showCombatFile();
    connect(&session_, &Session::combatFileChanged, this, &TurnChartWindow::showCombatFile);
    setFont(windowFont());
    // The program ends with its main window, chart or no chart.
    setAttribute(Qt::WA_QuitOnClose, false);
    createLayout();
    createActions();
    createMenus();
    createLog();
    // Name, Speed, Dexterity, the twelve phases and Notes side by side, at
    // the zoom the board was left at.
    resize(table_->verticalHeader()->width() + table_->horizontalHeader()->length() + 2 * table_->frameWidth()
            + 2 * kMeasures.margin,
        kMeasures.height);
    firstWidth_ = width();
    announcer_ = new Announcer(this);
    followSession();
    keepFocusOnCell();
}

void TurnChartWindow::followSession()
{
    // Counter columns come and go, and the board opened may hold them
    // already: each as wide as what it holds.
    const auto fit = [this] {
        fitColumns(table_->font());
        widenToFit();
    };
    for (const auto signal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(model_, signal, this, fit);
    // Opened, the board's columns are those of the combat as it is; the
    // window keeps the size the user gave it.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { fitColumns(table_->font()); });
    connect(model_, &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex&, int first, int last) { fitNames(table_->font(), first, last); });
    // A name changed on a few rows (an edit, a mark beside it) may widen the
    // names too; a whole board told anew at a step changes none.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        constexpr int kFewRows = 64;
        if (from.column() <= TurnChartModel::kNameColumn && to.column() >= TurnChartModel::kNameColumn
            && to.row() - from.row() < kFewRows)
            fitNames(table_->font(), from.row(), to.row());
        // A counter down, or up again, widens or narrows its column.
        if (from.column() < model_->firstPhaseColumn() && to.column() >= TurnChartModel::kFirstCounterColumn
            && fitCounters(table_->font()))
            QTimer::singleShot(0, this, &TurnChartWindow::showPhase);
    });
    // The Out entry says what it will do for the row at hand.
    const auto outOrIn = [this] {
        const int line = currentLine();
        const bool out = line >= 0 && session_.tracker().combat().at(line).out;
        outAction_->setText(out ? tr("Back In") : tr("Out"));
        const bool hidden = line >= 0 && session_.tracker().combat().at(line).hidden;
        hideAction_->setText(hidden ? tr("Show to Players") : tr("Hide from Players"));
        abortAction_->setChecked(session_.isPending(line, Deed::Aborted));
        stunAction_->setChecked(session_.isPending(line, Deed::Recovers));
    };
    connect(combatMenu_, &QMenu::aboutToShow, this, outOrIn);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, outOrIn);
    connect(&session_, &Session::combatChanged, this, outOrIn);
    connect(&session_, &Session::turnChanged, this, &TurnChartWindow::showTurn);
    // While the board has the user, it says each phase and each step on the
    // history, as the main window does while it has.
    announcer_->tellTurns(session_, false);
    connect(&session_, &Session::combatChanged, this, &TurnChartWindow::showTurn);
    // The current row on the one due next follows it when it is done, by
    // whatever command (Ctrl+D from the main window's actions, too).
    connect(&session_, &Session::combatChanged, this, [this] {
        const CombatAccount account(session_.tracker());
        const int line = currentLine();
        if (line >= 0 && line == std::exchange(dueNext_, account.next()) && !account.due(line))
            toNextDue();
    });
    connect(&session_, &Session::turnChanged, this, &TurnChartWindow::showPhase);
    showTurn();
    // The current row is the row marked, however it became current (the
    // first arrow key, a click, a command that follows its character); a
    // row made current afresh is current in the current phase, which stays
    // in view.
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current, const QModelIndex& previous) {
            if (!current.isValid())
                return;
            if (!previous.isValid() && current.column() != phaseColumn()) {
                table_->selectionModel()->setCurrentIndex(
                    rows_->index(current.row(), phaseColumn()), QItemSelectionModel::NoUpdate);
                return;
            }
            // Ctrl and Shift add to the selection, take from it or extend it.
            if (!table_->extending() && !table_->selectionModel()->isRowSelected(current.row()))
                table_->selectionModel()->select(
                    current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        });
}

void TurnChartWindow::createLayout()
{
    table_->setObjectName(QStringLiteral("chart"));
    table_->setAccessibleName(tr("Turn Chart"));
    auto* names = new BoardNames(table_);
    table_->setVerticalHeader(names);
    table_->setHorizontalHeader(new BoardHeadings(table_));
    // A click on a name chooses its row, as a click on its cells does.
    connect(names, &BoardNames::namePressed, this, [this](int row, Qt::KeyboardModifiers modifiers) {
        table_->chooseRow(row, phaseColumn(), modifiers);
        table_->setFocus();
    });
    table_->setModel(rows_);
    auto* cells = new BoardDelegate(table_);
    table_->setItemDelegate(cells);
    // Only a counter's cell is editable: typing there, F2 or a double
    // click opens it.
    table_->setEditTriggers(
        QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    connect(cells, &CounterCellDelegate::typed, this,
        [this](int row, int column, const QString& text) { guard(this, [&] { damageTyped(row, column, text); }); });
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Shift and Ctrl extend the selection: Damage hits every row selected.
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setWordWrap(false);
    table_->setShowGrid(false);
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->setTextElideMode(Qt::ElideRight);
    // The names head the rows, so they stay while the phases scroll; the
    // Name column itself is not shown twice.
    table_->setColumnHidden(TurnChartModel::kNameColumn, true);
    // One row is chosen at a time: the corner has nothing to select.
    table_->setCornerButtonEnabled(false);
    QHeaderView* rows = table_->verticalHeader();
    rows->setObjectName(QStringLiteral("boardNames"));
    rows->setSectionsClickable(false);
    rows->setHighlightSections(true);
    table_->horizontalHeader()->setSectionsClickable(false);
    table_->horizontalHeader()->setHighlightSections(true);
    rows->setTextElideMode(Qt::ElideRight);
    // Fixed sizes: nothing is measured row by row on a full roster.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(kRowHeight + kMeasures.rowPadding);
    connect(rows_, &BoardHeaderProxy::namesChanged, rows,
        [rows](int first, int last) { rows->headerDataChanged(Qt::Vertical, first, last); });
    QHeaderView* columns = table_->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setStretchLastSection(true);
    fitColumns(windowFont());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(kMeasures.margin, kMeasures.margin, kMeasures.margin, kMeasures.margin);
    turnLabel_ = new QLabel(central);
    turnLabel_->setObjectName(QStringLiteral("turnLabel"));
    turnLabel_->setFont(headingFont(kMeasures.headingPixels));
    turnLabel_->setTextFormat(Qt::PlainText);
    // Its width is the board's: a longer line is cut, not a wider window.
    turnLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(turnLabel_);
    layout->addWidget(table_);
    // Why the phase has no order, naming the line to mend.
    statusLine_ = new QLabel(central);
    statusLine_->setObjectName(QStringLiteral("statusLine"));
    statusLine_->setTextFormat(Qt::PlainText);
    statusLine_->setWordWrap(true);
    statusLine_->hide();
    layout->addWidget(statusLine_);
    setCentralWidget(central);
}

void TurnChartWindow::createZoom()
{
    // The board's text grows and shrinks, its rows with it.
    const QFont usual = font();
    zoomActions_ = addZoom(this, Setting::BoardZoom, [this, usual](double factor) {
        QFont zoomed = usual;
        zoomed.setPixelSize(std::max(8, static_cast<int>(std::lround(usual.pixelSize() * factor))));
        table_->setFont(zoomed);
        turnLabel_->setFont(headingFont(std::max(8, static_cast<int>(std::lround(kMeasures.headingPixels * factor)))));
        table_->verticalHeader()->setDefaultSectionSize(
            static_cast<int>(std::lround((kRowHeight + kMeasures.rowPadding) * factor)));
        fitColumns(zoomed);
        QTimer::singleShot(0, this, &TurnChartWindow::showPhase);
    });
}

void TurnChartWindow::createMenus()
{
    combatMenu_ = menuBar()->addMenu(tr("&Combat"));
    combatMenu_->setObjectName(QStringLiteral("combatMenu"));
    combatMenu_->addActions({actedAction_, holdAction_, abortAction_, stunAction_, outAction_, hideAction_, noteAction_,
        removeNoteAction_, copiesAction_, countersAction_, damageAction_, countersForAllAction_});
    combatMenu_->insertActions(noteAction_, {playersCountersMenu_->menuAction(), notesShownAction_});
    combatMenu_->addSeparator();
    combatMenu_->addActions({nextPhaseAction_, resetAction_});
    combatMenu_->addSeparator();
    // The row's context menu: the commands on it.
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    table_->addActions({actedAction_, holdAction_, abortAction_, stunAction_, outAction_, hideAction_, noteAction_,
        removeNoteAction_, copiesAction_, countersAction_, damageAction_});
    table_->insertActions(noteAction_, {playersCountersMenu_->menuAction(), notesShownAction_});
    // The choices say what the current row's character shows now.
    const auto shownNow = [this] {
        const int line = currentLine();
        const Combatant* c = line >= 0 ? &session_.tracker().combat().at(line) : nullptr;
        const auto now = static_cast<int>(c ? c->countersShown : CountersShown::None);
        for (int i = 0; i < countersShownActions_.size(); ++i)
            countersShownActions_[i]->setChecked(i == now);
        notesShownAction_->setChecked(c && c->notesShown);
    };
    connect(combatMenu_, &QMenu::aboutToShow, this, shownNow);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, shownNow);
    connect(&session_, &Session::combatChanged, this, shownNow);

    // The views of the board: the players' window, and the board's own size.
    viewMenu_ = menuBar()->addMenu(tr("&View"));
    viewMenu_->setObjectName(QStringLiteral("viewMenu"));
    viewMenu_->addActions({zoomActions_.zoomIn, zoomActions_.zoomOut, zoomActions_.actualSize});
}

void TurnChartWindow::showCombatFile()
{
    const FileName& file = session_.combatFile();
    setWindowTitle(file.empty() ? tr("Turn Chart")
                                : tr("Turn Chart \u2013 %1").arg(displayName(file.substr(file.rfind('/') + 1))));
}

void TurnChartWindow::addSharing(QAction* share)
{
    if (auto* file = findChild<QMenu*>(QStringLiteral("fileMenu"), Qt::FindDirectChildrenOnly)) {
        file->addSeparator();
        file->addAction(share);
    }
    addAction(share);
}

void TurnChartWindow::addCommands(const CommandActions& commands)
{
    addActions(commands.all());
    // A combat saved and opened as a file, in a File menu before Combat.
    auto* file = new QMenu(tr("&File"), this);
    file->setObjectName(QStringLiteral("fileMenu"));
    menuBar()->insertMenu(combatMenu_->menuAction(), file);
    file->addActions({commands.saveCombat, commands.saveCombatAs, commands.openCombat});
    output_->addTo(file);
    combatMenu_->addActions({commands.undo, commands.redo});
    viewMenu_->insertAction(viewMenu_->actions().value(0), commands.playersView);
    viewMenu_->insertSeparator(viewMenu_->actions().value(1));
    addSpokenCommands(commands);
}

QList<QAction*> TurnChartWindow::combatActions() const
{
    return actions();
}

void TurnChartWindow::addSpokenCommands(const CommandActions& commands)
{
    // Who is up, and the character of the current row, read without
    // walking the board.
    auto* character = new QAction(tr("This Character"), this);
    character->setObjectName(QStringLiteral("thisCharacterAction"));
    character->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U));
    character->setShortcutVisibleInContextMenu(true);
    addAction(character);
    connect(character, &QAction::triggered, this, [this] {
        guard(this, [this] {
            if (currentLine() >= 0)
                announcer_->say(characterSentence(session_, currentLine()));
        });
    });
    combatMenu_->addSeparator();
    combatMenu_->addActions({commands.whosUp, character});
    viewMenu_->insertAction(viewMenu_->actions().value(1), commands.playersSee);
}

void TurnChartWindow::addFileCommands(const QList<QAction*>& actions)
{
    auto* file = findChild<QMenu*>(QStringLiteral("fileMenu"), Qt::FindDirectChildrenOnly);
    if (!file) {
        file = new QMenu(tr("&File"), this);
        file->setObjectName(QStringLiteral("fileMenu"));
        menuBar()->insertMenu(combatMenu_->menuAction(), file);
    }
    file->addSeparator();
    file->addActions(actions);
}

int TurnChartWindow::phaseColumn() const
{
    return model_->firstPhaseColumn() + std::clamp(session_.tracker().phase(), 1, kPhases) - 1;
}

void TurnChartWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Once the table has its new width.
    QTimer::singleShot(0, this, &TurnChartWindow::showPhase);
}

int TurnChartWindow::currentLine() const
{
    return model_->lineAt(table_->currentIndex().row());
}

void TurnChartWindow::showTurn()
{
    // Told again only when it reads otherwise: the label does not lay the
    // window out again (its size is the board's to give), yet it repaints.
    const QString turn = turnHeadline(session_);
    if (turnLabel_->text() != turn)
        turnLabel_->setText(turn);
    const QString blocked = blockedOrderText(session_.tracker());
    if (statusLine_->text() != blocked) {
        statusLine_->setText(blocked);
        statusLine_->setAccessibleName(blocked);
    }
    statusLine_->setVisible(!blocked.isEmpty());
}

void TurnChartWindow::createLog()
{
    output_ = new BoardOutput(session_, this);
    logPane_ = new LogPane(session_, this);
    addDockWidget(Qt::RightDockWidgetArea, logPane_);
    logPane_->hide();
    QAction* logAction = logPane_->toggleViewAction();
    logAction->setObjectName(QStringLiteral("logAction"));
    logAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    addAction(logAction);
    viewMenu_->addSeparator();
    viewMenu_->addAction(logAction);
    connect(logPane_, &LogPane::entryChosen, this, &TurnChartWindow::showLogged);
    // The board's status line says the latest entry; its own paint, opaque,
    // leaves the board as it is. A label in it, so that a menu's tips pass
    // over it and leave it as it was.
    QStatusBar* bar = statusBar();
    bar->setAutoFillBackground(true);
    bar->setSizeGripEnabled(false);
    auto* latest = new QLabel(bar);
    latest->setObjectName(QStringLiteral("logLine"));
    latest->setTextFormat(Qt::PlainText);
    latest->setAutoFillBackground(true);
    bar->addWidget(latest, 1);
    const auto showLatest = [this, latest] {
        const QString text = session_.log().empty() ? QString() : toQString(session_.log().back().text);
        if (latest->text() != text) {
            latest->setText(text);
            latest->setAccessibleName(text);
        }
    };
    connect(&session_, &Session::logChanged, latest, showLatest);
    showLatest();
}

void TurnChartWindow::showLogged(int turn, int phase)
{
    // The entry's phase column in view; the board shows this turn alone.
    Q_UNUSED(turn);
    const int column = model_->firstPhaseColumn() + std::clamp(phase, 1, kPhases) - 1;
    const QModelIndex current = table_->currentIndex();
    if (rows_->rowCount() > 0)
        table_->scrollTo(rows_->index(current.isValid() ? current.row() : 0, column));
}

void TurnChartWindow::open()
{
    if (!placed_) {
        // Wide enough for the whole turn of the combat as it is (counters
        // and all), then placed; narrowed only to the screen.
        model_->setFollowing(true);
        fitColumns(table_->font());
        if (width() == firstWidth_)
            resize(table_->verticalHeader()->width() + table_->horizontalHeader()->length() + 2 * table_->frameWidth()
                    + 2 * kMeasures.margin,
                height());
        place();
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
    greet();
}

void TurnChartWindow::hideEvent(QHideEvent* event)
{
    model_->setFollowing(false);
    const QRect frame = geometry();
    Settings::user().setValue(Setting::TurnChartGeometry,
        QStringLiteral("%1,%2,%3,%4,%5")
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height())
            .arg(screen() ? screen()->devicePixelRatio() : 1.0));
    QMainWindow::hideEvent(event);
}

void TurnChartWindow::closeEvent(QCloseEvent* event)
{
    // The user goes back to the main window: asked for before the board
    // goes, so that the desktop does not hand the focus on to whichever
    // window stood behind it.
    emit closed();
    QMainWindow::closeEvent(event);
}

void TurnChartWindow::showEvent(QShowEvent* event)
{
    // A hidden chart does no work; it catches up when it is shown.
    model_->setFollowing(true);
    QMainWindow::showEvent(event);
    // Once laid out, at its width.
    QTimer::singleShot(0, this, &TurnChartWindow::showPhase);
}

} // namespace orvanel
