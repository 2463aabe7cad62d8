// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/board/TurnChartWindow.h"

#include "core/Combat.h"
#include "core/CombatAccount.h"
#include "core/Limits.h"
#include "core/RosterLine.h"
#include "core/SpeedChart.h"
#include "core/TypedDamage.h"
#include "files/Settings.h"
#include "files/Text.h"
#include "session/RowCommands.h"
#include "session/Session.h"
#include "ui/board/BoardHeaderProxy.h"
#include "ui/board/BoardOutput.h"
#include "ui/board/BoardTable.h"
#include "ui/board/CounterCellDelegate.h"
#include "ui/board/Deeds.h"
#include "ui/board/TurnChartModel.h"
#include "ui/controls/Look.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/Zoom.h"
#include "ui/dialogs/CountersDialog.h"
#include "ui/dialogs/DamageDialog.h"
#include "ui/dialogs/Modal.h"
#include "ui/log/LogPane.h"
#include "ui/speech/Announce.h"
#include "ui/speech/BoardFocus.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHideEvent>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace orvanel {

namespace {

// The board's measurements: the window about the table, the rows, and
// what each column makes room for.
struct Measures {
    int margin; // about the turn, the table and the status line
    int height; // the window's, when first shown
    int headingPixels; // the turn's heading
    int rowPadding; // a row's height over the lists' rows
    int cellMargins; // the text's margins in a cell, and a grid line
    int headerMargins; // a header's frame and margins
    int nameCharacters; // what a name head shows at the least
    int mostNameCharacters; // and at the most
    int noteCharacters; // what a note's column shows at the least
    int gap; // from the main window
    int titleFrame; // the title bar's borders, before it has any
};

constexpr Measures kMeasures{
    .margin = 4,
    .height = 460,
    .headingPixels = 22,
    .rowPadding = 4,
    .cellMargins = 10,
    .headerMargins = 14,
    .nameCharacters = 10,
    .mostNameCharacters = 24,
    .noteCharacters = 30,
    .gap = 8,
    .titleFrame = 16,
};

} // namespace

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

void TurnChartWindow::keepFocusOnCell()
{
    // The focus is on a cell that exists, and a screen reader is told it:
    // when the board takes the focus back from one of its dialogs or from
    // another window, after any change of the rows, and at a phase step,
    // where the cell moves to the one due next.
    table_->installEventFilter(this);
    connect(rows_, &QAbstractItemModel::layoutChanged, this, [this] { tellCellSoon(); });
    // A roster or combat anew (a Load, Open Combat, Restore): the current
    // row is the one due next, as at a phase step.
    connect(rows_, &QAbstractItemModel::modelReset, this, [this] {
        shownStep_ = QPoint();
        toNextDue();
        tellCellSoon();
    });
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(rows_, signal, this, [this] { tellCellSoon(); });
    connect(&session_, &Session::turnChanged, this, [this] {
        const std::pair<int, int> now{session_.tracker().combat().turn(), session_.tracker().phase()};
        if (std::exchange(stepSeen_, now) == now)
            return;
        const int row = model_->rowOf(session_.firstDue());
        if (row >= 0 && row != table_->currentIndex().row()) {
            const QuietFocus quiet(table_);
            makeCurrent(row, phaseColumn());
        }
        tellCellSoon();
    });
}

void TurnChartWindow::tellCellSoon()
{
    // Once the event at hand is done, after its sentence: the row the cell
    // is on may have gone, or the cell moved to another row.
    if (std::exchange(tellPending_, true))
        return;
    // Two turns of the loop: a sentence said in the same event shows after
    // the first, and comes before the cell.
    QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { tellCell(); }); });
}

void TurnChartWindow::tellCell()
{
    tellPending_ = false;
    if (!isVisible())
        return;
    // A cell that exists: a row gone leaves none current, and the Name
    // column is not shown.
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid() && model_->rowCount() > 0) {
        const QuietFocus quiet(table_);
        makeCurrent(std::max(0, model_->rowOf(session_.firstDue())), phaseColumn());
    } else if (current.isValid() && table_->isColumnHidden(current.column())) {
        const QuietFocus quiet(table_);
        table_->selectionModel()->setCurrentIndex(
            rows_->index(current.row(), phaseColumn()), QItemSelectionModel::NoUpdate);
    }
    // A counter's new column joins the current row's selection, which is
    // how the row shows as current.
    const QModelIndex now = table_->currentIndex();
    if (now.isValid() && !table_->selectionModel()->isRowSelected(now.row())) {
        const QuietFocus quiet(table_);
        table_->selectionModel()->select(now, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    tellCurrentCell(table_);
}

bool TurnChartWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Back from a dialog or another window, the table tells only itself:
    // the cell it is on is told after it.
    if (watched == table_ && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
        tellCellSoon();
    return QMainWindow::eventFilter(watched, event);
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

void TurnChartWindow::createActions()
{
    // The commands on the current row, in the Combat menu and the row's
    // context menu alike.
    actedAction_ = addRowCommand(tr("Acted"), QStringLiteral("actedAction"), QKeySequence(Qt::Key_Space));
    connect(actedAction_, &QAction::triggered, this, [this] {
        if (onSelection(RowCommand::Acted))
            return;
        onRow([this](int line) { return session_.markActed(line); }, tr("%1 acted"), tr("%1 has no action now"));
    });
    holdAction_ = addRowCommand(tr("Hold"), QStringLiteral("holdAction"), QKeySequence(Qt::Key_H));
    connect(holdAction_, &QAction::triggered, this, [this] {
        if (onSelection(RowCommand::Hold))
            return;
        onRow([this](int line) { return session_.hold(line); }, tr("%1 holds"), tr("%1 is not due"));
    });
    // Checked while one is pending for the row: choosing it again takes
    // that one back.
    abortAction_ = addRowCommand(tr("Abort"), QStringLiteral("abortAction"), QKeySequence(Qt::Key_A));
    abortAction_->setCheckable(true);
    connect(abortAction_, &QAction::triggered, this, [this] {
        if (onSelection(RowCommand::Abort))
            return;
        const bool pending = session_.isPending(currentLine(), Deed::Aborted);
        onRow([this](int line) { return session_.abortAction(line); },
            pending ? tr("%1 no longer aborts") : tr("%1 aborts"), tr("%1 has no action to give up"));
    });
    stunAction_ = addRowCommand(tr("Stunned"), QStringLiteral("stunAction"), QKeySequence(Qt::Key_S));
    stunAction_->setCheckable(true);
    connect(stunAction_, &QAction::triggered, this, [this] {
        if (onSelection(RowCommand::Stunned))
            return;
        const bool pending = session_.isPending(currentLine(), Deed::Recovers);
        onRow([this](int line) { return session_.stun(line); },
            pending ? tr("%1 no longer recovers") : tr("%1 is stunned"), tr("%1 cannot be stunned now"),
            [this, pending](int line) { return pending ? QString() : recoversWhen(line); });
    });
    outAction_ = addRowCommand(tr("Out"), QStringLiteral("outAction"), QKeySequence(Qt::Key_O));
    connect(outAction_, &QAction::triggered, this, [this] { guard(this, [this] { toggleOut(); }); });
    hideAction_ = addRowCommand(tr("Hide from Players"), QStringLiteral("hideAction"), QKeySequence(Qt::Key_V));
    connect(hideAction_, &QAction::triggered, this, [this] { guard(this, [this] { toggleHidden(); }); });
    createPlayersActions();
    noteAction_ = addRowCommand(tr("Note\u2026"), QStringLiteral("noteAction"), QKeySequence(Qt::Key_N));
    connect(noteAction_, &QAction::triggered, this, [this] { guard(this, [this] { addNote(); }); });
    removeNoteAction_
        = addRowCommand(tr("Remove Note\u2026"), QStringLiteral("removeNoteAction"), QKeySequence(Qt::Key_Delete));
    connect(removeNoteAction_, &QAction::triggered, this, [this] { guard(this, [this] { removeNote(); }); });
    copiesAction_ = addRowCommand(tr("Add Copies\u2026"), QStringLiteral("copiesAction"), QKeySequence(Qt::Key_C));
    connect(copiesAction_, &QAction::triggered, this, [this] { guard(this, [this] { addCopies(); }); });
    countersAction_ = addRowCommand(tr("Counters\u2026"), QStringLiteral("countersAction"), QKeySequence(Qt::Key_K));
    connect(countersAction_, &QAction::triggered, this, [this] { guard(this, [this] { editCounters(); }); });
    damageAction_ = addRowCommand(tr("Damage\u2026"), QStringLiteral("damageAction"), QKeySequence(Qt::Key_D));
    connect(damageAction_, &QAction::triggered, this, [this] { guard(this, [this] { damage(); }); });

    // The board's own, beside the rows'.
    countersForAllAction_ = new QAction(tr("Set Counters for All\u2026"), this);
    countersForAllAction_->setObjectName(QStringLiteral("countersForAllAction"));
    countersForAllAction_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_K));
    connect(countersForAllAction_, &QAction::triggered, this, [this] { guard(this, [this] { setCountersForAll(); }); });
    nextPhaseAction_ = new QAction(tr("Next Phase"), this);
    nextPhaseAction_->setObjectName(QStringLiteral("nextPhaseAction"));
    nextPhaseAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(nextPhaseAction_, &QAction::triggered, this, [this] { guard(this, [this] { session_.nextPhase(); }); });
    resetAction_ = new QAction(tr("Reset"), this);
    resetAction_->setObjectName(QStringLiteral("resetAction"));
    resetAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(resetAction_, &QAction::triggered, this, [this] { guard(this, [this] { session_.resetPhase(); }); });
    closeAction_ = new QAction(tr("Close"), this);
    closeAction_->setObjectName(QStringLiteral("closeChartAction"));
    closeAction_->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(closeAction_, &QAction::triggered, this, &QWidget::close);
    addActions({countersForAllAction_, nextPhaseAction_, resetAction_, closeAction_});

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

QAction* TurnChartWindow::addRowCommand(const QString& text, const QString& name, const QKeySequence& key)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutVisibleInContextMenu(true);
    addAction(action);
    return action;
}

void TurnChartWindow::showCombatFile()
{
    const FileName& file = session_.combatFile();
    setWindowTitle(file.empty() ? tr("Turn Chart")
                                : tr("Turn Chart \u2013 %1").arg(displayName(file.substr(file.rfind('/') + 1))));
}

void TurnChartWindow::toggleHidden()
{
    const int line = currentLine();
    if (line < 0)
        return;
    const bool hidden = !session_.tracker().combat().at(line).hidden;
    if (onSelection(hidden ? RowCommand::Hide : RowCommand::Show))
        return;
    if (!session_.setHidden(line, hidden)) {
        QApplication::beep();
        announcer_->say(refusal(line));
        return;
    }
    const QString name = session_.nameAt(line);
    announcer_->say(
        hidden ? tr("%1 is hidden from the players.").arg(name) : tr("%1 is shown to the players.").arg(name));
}

void TurnChartWindow::createPlayersActions()
{
    // The players see nothing of a character's counters or notes unless the
    // game master lets them: the numbers, or a word for how it stands.
    playersCountersMenu_ = new QMenu(tr("Counters for Players"), this);
    playersCountersMenu_->setObjectName(QStringLiteral("playersCountersMenu"));
    auto* choices = new QActionGroup(this);
    const struct {
        QString text;
        const char* name;
        CountersShown shown;
    } kinds[] = {
        {tr("Not Shown"), "countersNotShownAction", CountersShown::None},
        {tr("Exact (22/30)"), "countersExactAction", CountersShown::Exact},
        {tr("As Words (hurt)"), "countersWordsAction", CountersShown::Words},
    };
    for (const auto& kind : kinds) {
        auto* action = new QAction(kind.text, choices);
        action->setObjectName(QLatin1String(kind.name));
        action->setCheckable(true);
        const CountersShown shown = kind.shown;
        connect(
            action, &QAction::triggered, this, [this, shown] { guard(this, [this, shown] { showCounters(shown); }); });
        playersCountersMenu_->addAction(action);
        countersShownActions_ << action;
    }
    notesShownAction_ = new QAction(tr("Notes for Players"), this);
    notesShownAction_->setObjectName(QStringLiteral("notesShownAction"));
    notesShownAction_->setCheckable(true);
    connect(notesShownAction_, &QAction::triggered, this, [this] { guard(this, [this] { toggleNotesShown(); }); });
}

void TurnChartWindow::showCounters(CountersShown shown)
{
    const int line = currentLine();
    if (line < 0)
        return;
    const bool was = session_.tracker().combat().at(line).countersShown == shown;
    if (!session_.setCountersShown(line, shown) && !was) {
        QApplication::beep();
        announcer_->say(refusal(line));
        return;
    }
    const QString name = session_.nameAt(line);
    announcer_->say(shown == CountersShown::None ? tr("The players see nothing of %1's counters.").arg(name)
            : shown == CountersShown::Exact      ? tr("The players see %1's counters exactly.").arg(name)
                                                 : tr("The players see %1's counters as words.").arg(name));
}

void TurnChartWindow::toggleNotesShown()
{
    const int line = currentLine();
    if (line < 0)
        return;
    const bool shown = !session_.tracker().combat().at(line).notesShown;
    if (!session_.setNotesShown(line, shown)) {
        QApplication::beep();
        announcer_->say(refusal(line));
        return;
    }
    const QString name = session_.nameAt(line);
    announcer_->say(
        shown ? tr("The players see %1's notes.").arg(name) : tr("The players no longer see %1's notes.").arg(name));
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

void TurnChartWindow::widenToFit()
{
    // New columns (a counter's): the board grows to show the whole turn
    // again, as far as its screen has room, and stays on the screen.
    if (!isVisible() || isMaximized() || isFullScreen())
        return;
    const int wanted = width() - table_->viewport()->width() + table_->horizontalHeader()->length();
    const QScreen* at = screen();
    const QRect room = at ? at->availableGeometry() : QRect();
    const int widest = room.isEmpty() ? wanted : room.width() - (frameGeometry().width() - width());
    const int fit = std::min(wanted, widest);
    if (fit <= width())
        return;
    resize(fit, height());
    if (!room.isEmpty() && frameGeometry().right() > room.right())
        move(std::max(room.left(), room.right() - frameGeometry().width() + 1), y());
}

void TurnChartWindow::fitColumns(const QFont& font)
{
    // Each column as wide as what it holds, with the cell's margins: a
    // phase its longest deed, Notes a note of some length (longer ones end
    // in "…", whole in the tooltip).
    constexpr int kMargins = kMeasures.cellMargins;
    constexpr int kHeaderMargins = kMeasures.headerMargins;
    const QFontMetrics metrics(font);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    int phase = boldMetrics.horizontalAdvance(QStringLiteral("12"));
    for (const Deed deed : {Deed::Acts, Deed::Acted, Deed::Holds, Deed::Aborted, Deed::Recovers, Deed::Out})
        phase = std::max(phase, metrics.horizontalAdvance(deedGlyph(deed) + u' ' + deedWord(deed)));
    phase = std::max({phase, metrics.horizontalAdvance(missedText()), metrics.horizontalAdvance(notPlayedText())});
    // The twelve phases alike, the frame about the current one inside.
    QHeaderView* columns = table_->horizontalHeader();
    for (int column = model_->firstPhaseColumn(); column < model_->notesColumn(); ++column)
        columns->resizeSection(column, phase + kMargins);
    // A counter: its name, or its widest value, a maximum below zero and
    // down.
    const Combat& combat = session_.tracker().combat();
    for (int column = TurnChartModel::kFirstCounterColumn; column < model_->firstPhaseColumn(); ++column) {
        const std::string& name
            = model_->counterNames()[static_cast<std::size_t>(column - TurnChartModel::kFirstCounterColumn)];
        int widest = 0;
        for (int line = 0; line < combat.count(); ++line)
            if (const Counter* c = combat.at(line).counterNamed(name))
                widest = std::max({widest, std::abs(c->value), c->maximum});
        const QString number = QString::number(widest);
        const int counter = metrics.horizontalAdvance(QStringLiteral("\u2212%1/%2 ").arg(number, number) + downMark());
        columns->resizeSection(column,
            std::max(counter + kMargins,
                boldMetrics.horizontalAdvance(model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString())
                    + kHeaderMargins));
    }
    for (const int column : {TurnChartModel::kSpeedColumn, TurnChartModel::kDexterityColumn})
        columns->resizeSection(column,
            boldMetrics.horizontalAdvance(model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString())
                + kHeaderMargins);
    // Notes a note of some length at the least, and the width to spare.
    const int notes = metrics.horizontalAdvance(QString(kMeasures.noteCharacters, u'x')) + kMargins;
    columns->resizeSection(model_->notesColumn(), notes);
    fitNames(font);
}

void TurnChartWindow::fitNames(const QFont& font, int first, int last)
{
    // The names: the longest, in bold with an arrow for the one due next,
    // up to a cap; one longer ends in "…", whole in its tooltip. Rows added
    // are measured alone, and only widen it.
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const int most = boldMetrics.horizontalAdvance(QString(kMeasures.mostNameCharacters, u'x'));
    const bool all = first < 0;
    int widest = all ? boldMetrics.horizontalAdvance(QString(kMeasures.nameCharacters, u'x')) : namesWidest_;
    const int end = all ? model_->rowCount() - 1 : std::min(last, model_->rowCount() - 1);
    for (int row = std::max(0, first); row <= end && widest < most; ++row)
        widest = std::max(
            widest, boldMetrics.horizontalAdvance(model_->index(row, TurnChartModel::kNameColumn).data().toString()));
    widest = std::min(widest, most);
    if (!all && widest == namesWidest_)
        return;
    namesWidest_ = widest;
    table_->verticalHeader()->setFixedWidth(
        boldMetrics.horizontalAdvance(QStringLiteral("\u25B6 ")) + widest + kMeasures.headerMargins);
    table_->placeHeaders();
}

int TurnChartWindow::phaseColumn() const
{
    return model_->firstPhaseColumn() + std::clamp(session_.tracker().phase(), 1, kPhases) - 1;
}

void TurnChartWindow::showPhase()
{
    // The current phase's column in view, the rows where they are; the
    // current row's cell moves with the phase.
    const int column = phaseColumn();
    const QModelIndex current = table_->currentIndex();
    if (current.isValid() && current.column() != column) {
        // Told once the phase's sentence is said, not before it.
        const QuietFocus quiet(table_);
        table_->selectionModel()->setCurrentIndex(rows_->index(current.row(), column), QItemSelectionModel::NoUpdate);
    }
    // A step on: the first due current, to be marked.
    const Tracker& tracker = session_.tracker();
    const QPoint step(tracker.combat().turn(), tracker.phase());
    if (std::exchange(shownStep_, step) != step)
        toNextDue();
    dueNext_ = CombatAccount(tracker).next();
    // About a third from the left, the phases after it in view: where the
    // turn is going matters more than where it was.
    const QHeaderView* columns = table_->horizontalHeader();
    QScrollBar* bar = table_->horizontalScrollBar();
    const int left = columns->sectionPosition(column);
    const int right = left + columns->sectionSize(column);
    const int after = column + 1 < model_->notesColumn() ? columns->sectionSize(column + 1) : 0;
    const int width = table_->viewport()->width();
    const int lastPhase = model_->notesColumn() - 1;
    const int end = columns->sectionPosition(lastPhase) + columns->sectionSize(lastPhase);
    // The whole turn in view needs no scrolling at all.
    int target = end <= width ? 0 : left - width / 3;
    if (right + after - target > width)
        target = right + after - width;
    target = std::clamp(std::min(target, left), 0, std::max(0, bar->maximum()));
    // At a column's edge, none cut at the left; the one at the edge shown
    // whole where the current one and the next still fit.
    int edge = -1;
    for (int at = 0; at <= column && edge < 0; ++at)
        if (!columns->isSectionHidden(at) && columns->sectionPosition(at) + columns->sectionSize(at) > target)
            edge = at;
    if (edge >= 0 && columns->sectionPosition(edge) < target) {
        const int whole = columns->sectionPosition(edge);
        target = right + after - whole <= width ? whole : whole + columns->sectionSize(edge);
    }
    bar->setValue(std::clamp(std::min(target, left), 0, std::max(0, bar->maximum())));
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

void TurnChartWindow::onRow(const std::function<bool(int)>& rule, const QString& done, const QString& refused,
    const std::function<QString(int)>& more)
{
    guard(this, [&] {
        const int line = currentLine();
        if (line < 0)
            return;
        const QString name = session_.nameAt(line);
        const QString why = refusal(line);
        const Deed before = CombatAccount(session_.tracker()).now(line);
        const bool applied = rule(line);
        if (!applied)
            QApplication::beep();
        const QString after = applied && more ? more(line) : QString();
        // Done with the phase's action: on to the one due next, so that
        // Space works down the order. No row moved.
        const CombatAccount account(session_.tracker());
        if (applied && account.now(line) != before && !account.due(line))
            toNextDue();
        announcer_->say(applied ? nextDueSentence(session_, done.arg(name) + after)
                : why.isEmpty() ? refused.arg(name) + u'.'
                                : why);
    });
}

QString TurnChartWindow::recoversWhen(int line) const
{
    // "; recovers in phase 6", or now when the phase's action goes to it.
    const CombatAccount account(session_.tracker());
    if (account.now(line) == Deed::Recovers)
        return QStringLiteral("; ") + tr("recovers now, in phase %1").arg(session_.tracker().phase());
    const auto upcoming = account.nextPending(line);
    return upcoming && upcoming->deed == Deed::Recovers ? QStringLiteral("; ") + pendingText(*upcoming) : QString();
}

void TurnChartWindow::toNextDue()
{
    const int row = model_->rowOf(CombatAccount(session_.tracker()).next());
    if (row >= 0 && row != table_->currentIndex().row()) {
        // The cell is told after the sentence of what moved the focus.
        const QuietFocus quiet(table_);
        makeCurrent(row, phaseColumn());
        tellCellSoon();
    }
}

void TurnChartWindow::greet()
{
    // Coming to the board: the turn as it is, and the focus on the first
    // character due, in the current phase's column.
    const int next = session_.firstDue();
    const int row = model_->rowOf(next);
    const int column = phaseColumn();
    if (row >= 0)
        makeCurrent(row, column);
    else if (!table_->currentIndex().isValid() && model_->rowCount() > 0)
        makeCurrent(0, column);
    table_->setFocus();
    announcer_->say(turnStatus(session_));
}

void TurnChartWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        // Back from another window of the program (the main window, the
        // Players' View), not from a dialog of the board's own.
        if (isActiveWindow() && std::exchange(elsewhere_, false)) {
            greet();
        } else if (!isActiveWindow()) {
            // The window taking the user is already the active one.
            const QWidget* taking = QApplication::activeWindow();
            // A dialog (the board's, or a file dialog of the main window's
            // that a key here opened) brings the user back to the board.
            elsewhere_ = taking && taking != this
                && !(taking->parentWidget() && taking->parentWidget()->window() == this)
                && !taking->inherits("QDialog");
        }
    }
    QMainWindow::changeEvent(event);
}

void TurnChartWindow::follow(int line)
{
    // A roster's change may put the character in another row: the current
    // row goes with it.
    const int row = model_->rowOf(line);
    if (row >= 0 && row != table_->currentIndex().row()) {
        // The cell is told after what moved it is said.
        const QuietFocus quiet(table_);
        makeCurrent(row, phaseColumn());
    }
}

void TurnChartWindow::makeCurrent(int row, int column)
{
    // The board's own move selects that row alone, whatever modifier keys
    // are held: Shift and Ctrl extend the selection only as the user moves.
    table_->selectionModel()->setCurrentIndex(
        rows_->index(row, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString TurnChartWindow::refusal(int line) const
{
    const Tracker& tracker = session_.tracker();
    const CombatAccount account(tracker);
    if (!account.takesPart(line))
        return tr("%1 takes no part in the combat: line %2 does not read.").arg(session_.nameAt(line)).arg(line + 1);
    if (account.blockingLine(tracker.phase()) >= 0)
        return tr("No one acts in phase %1. %2").arg(tracker.phase()).arg(blockedOrderText(tracker));
    return {};
}

void TurnChartWindow::toggleOut()
{
    const int line = currentLine();
    if (line < 0)
        return;
    const bool out = !session_.tracker().combat().at(line).out;
    if (onSelection(out ? RowCommand::Out : RowCommand::BackIn))
        return;
    if (!session_.setOut(line, out)) {
        QApplication::beep();
        announcer_->say(refusal(line));
        return;
    }
    const QString name = session_.nameAt(line);
    announcer_->say(nextDueSentence(session_, out ? tr("%1 is out").arg(name) : tr("%1 is back in").arg(name)));
    // The row's cells changed where they stand: the cell is told anew after
    // the sentence.
    tellCellSoon();
}

void TurnChartWindow::addNote()
{
    const int line = currentLine();
    if (line < 0)
        return;
    const QString name = session_.nameAt(line);
    QInputDialog text(this);
    text.setObjectName(QStringLiteral("noteText"));
    text.setWindowTitle(tr("Note"));
    text.setLabelText(tr("Note on %1:").arg(name));
    if (runModal(text) != QDialog::Accepted || text.textValue().trimmed().isEmpty())
        return;
    QInputDialog phases(this);
    phases.setObjectName(QStringLiteral("notePhases"));
    phases.setWindowTitle(tr("Note"));
    phases.setInputMode(QInputDialog::IntInput);
    phases.setIntRange(0, kMaxNotePhases);
    // Its number said as typed, not its selection going.
    QuietAmount::give(phases.findChild<QSpinBox*>());
    phases.setLabelText(tr("Phases it lasts (0: until taken off):"));
    if (runModal(phases) != QDialog::Accepted)
        return;
    const auto note = fromQString(text.textValue().trimmed().left(static_cast<qsizetype>(kMaxNoteBytes)));
    if (!note)
        throw NameError(tr("A note cannot hold that character"));
    if (onSelection(RowCommand::AddNote, {{}, *note, phases.intValue()}))
        return;
    if (!session_.addNote(line, *note, phases.intValue())) {
        // Refused: the character takes no part, or has all the notes one
        // may have.
        QApplication::beep();
        announcer_->say(CombatAccount(session_.tracker()).takesPart(line)
                ? tr("%1 has all the notes one may have: remove one first.").arg(name)
                : refusal(line));
        return;
    }
    const QString added = text.textValue().trimmed();
    announcer_->say(phases.intValue() == 0
            ? tr("%1 on %2, until taken off.").arg(added, name)
            : tr("%1 on %2 for %n phases.", nullptr, phases.intValue()).arg(added, name));
}

void TurnChartWindow::removeNote()
{
    const int line = currentLine();
    if (line < 0)
        return;
    const QString name = session_.nameAt(line);
    const std::vector<Note>& notes = session_.tracker().combat().at(line).notes;
    if (notes.empty()) {
        QApplication::beep();
        announcer_->say(tr("%1 has no notes.").arg(name));
        return;
    }
    QStringList items;
    for (const Note& note : notes)
        items << noteSpoken(note);
    QInputDialog choice(this);
    choice.setObjectName(QStringLiteral("removeNoteChoice"));
    choice.setWindowTitle(tr("Remove Note"));
    choice.setLabelText(tr("Note to take off %1:").arg(name));
    choice.setComboBoxItems(items);
    choice.setComboBoxEditable(false);
    // A list, whose Up and Down say each note and the phases it has left.
    choice.setOption(QInputDialog::UseListViewForComboBoxItems);
    // The first note current, and said once the list has the focus: a list
    // taking the focus tells only itself.
    if (auto* list = choice.findChild<QListView*>(); list && list->model() && list->model()->rowCount() > 0) {
        list->setCurrentIndex(list->model()->index(0, 0));
        constexpr int kShownMilliseconds = 100;
        QTimer::singleShot(kShownMilliseconds, list, [list] { tellCurrentCell(list); });
    }
    if (runModal(choice) != QDialog::Accepted)
        return;
    const int index = static_cast<int>(items.indexOf(choice.textValue()));
    const QString text = toQString(notes[static_cast<std::size_t>(std::max(0, index))].text);
    // On every row selected, the note of the same text.
    if (index >= 0 && onSelection(RowCommand::RemoveNote, {{}, notes[static_cast<std::size_t>(index)].text, 0}))
        return;
    if (index < 0 || !session_.removeNote(line, index))
        return;
    announcer_->say(tr("%1 taken off %2.").arg(text, name));
}

void TurnChartWindow::addCopies()
{
    const int line = currentLine();
    if (line < 0)
        return;
    const QString name = session_.nameAt(line);
    QInputDialog count(this);
    count.setObjectName(QStringLiteral("copiesCount"));
    count.setWindowTitle(tr("Add Copies"));
    count.setInputMode(QInputDialog::IntInput);
    count.setIntRange(1, kMaxCopies);
    count.setIntValue(1);
    count.setLabelText(tr("Copies of %1:").arg(name));
    if (runModal(count) != QDialog::Accepted)
        return;
    // The roster is sorted: the copies may come before the original, whose
    // row stays current.
    const std::string original = session_.tracker().lineAt(line);
    const int added = session_.addCopies(line, count.intValue());
    for (int at = 0; at < session_.tracker().lineCount(); ++at)
        if (session_.tracker().lineAt(at) == original) {
            follow(at);
            break;
        }
    announcer_->say(tr("%n copies of %1 added.", nullptr, added).arg(name));
}

void TurnChartWindow::editCounters()
{
    const int line = currentLine();
    if (line < 0)
        return;
    const QString name = session_.nameAt(line);
    // A character without counters is offered the set last given.
    const std::vector<Counter>& own = session_.tracker().combat().at(line).counters;
    CountersDialog dialog(
        tr("Counters"), tr("Counters of %1:").arg(name), own.empty() ? session_.lastCounters() : own, this);
    if (runModal(dialog) != QDialog::Accepted)
        return;
    if (onSelection(RowCommand::Counters, {dialog.counters(), {}, 0}))
        return;
    if (!session_.setCounters(line, dialog.counters()))
        return;
    QStringList said;
    for (const Counter& counter : session_.tracker().combat().at(line).counters)
        said << tr("%1 %2").arg(toQString(counter.name), counterSpoken(counter));
    announcer_->say(said.isEmpty() ? tr("%1 has no counters.").arg(name)
                                   : tr("Counters of %1: %2.").arg(name, said.join(QStringLiteral(", "))));
}

void TurnChartWindow::setCountersForAll()
{
    CountersDialog dialog(tr("Set Counters for All"),
        tr("Counters for every character (each keeps the value it has of a counter it carries):"),
        session_.lastCounters(), this);
    if (runModal(dialog) != QDialog::Accepted)
        return;
    if (session_.setCountersForAll(dialog.counters()))
        announcer_->say(tr("Counters set for %1 characters.").arg(session_.tracker().lineCount()));
}

bool TurnChartWindow::onSelection(RowCommand command, const RowDetail& detail)
{
    const std::vector<int> lines = chosenLines();
    if (lines.size() < 2)
        return false;
    const RowsDone outcome = session_.onLines(command, lines, detail);
    if (!outcome.refused.empty())
        QApplication::beep();
    announcer_->say(rowsSentence(session_, command, outcome));
    return true;
}

std::vector<int> TurnChartWindow::chosenLines() const
{
    std::vector<int> lines;
    for (const QModelIndex& row : table_->selectionModel()->selectedRows()) {
        const int line = model_->lineAt(row.row());
        if (line >= 0)
            lines.push_back(line);
    }
    if (lines.empty() && currentLine() >= 0)
        lines.push_back(currentLine());
    std::sort(lines.begin(), lines.end(), [this](int a, int b) { return model_->rowOf(a) < model_->rowOf(b); });
    return lines;
}

void TurnChartWindow::damage()
{
    const std::vector<int> lines = chosenLines();
    if (lines.empty())
        return;
    const Tracker& tracker = session_.tracker();
    std::vector<std::string> names;
    QStringList who;
    for (const int line : lines) {
        for (const Counter& counter : tracker.combat().at(line).counters)
            if (std::find(names.begin(), names.end(), counter.name) == names.end())
                names.push_back(counter.name);
        if (who.size() < 3)
            who << session_.nameAt(line);
    }
    const QString whom = lines.size() > 3
        ? tr("%1 and %2 more").arg(who.join(QStringLiteral(", "))).arg(lines.size() - 3)
        : joinedNames(who);
    if (names.empty()) {
        QApplication::beep();
        announcer_->say(tr("%1 carries no counters.").arg(whom));
        return;
    }
    QStringList targets;
    if (lines.size() > 1)
        for (const int line : lines)
            targets << session_.nameAt(line);
    DamageDialog dialog(whom, names, this, targets);
    if (runModal(dialog) != QDialog::Accepted)
        return;
    if (dialog.perTarget()) {
        // An area attack, each target hit otherwise: still one step.
        const std::vector<CounterChange> changes = session_.damageEach(lines, dialog.amountsEach());
        if (!changes.empty())
            announcer_->say(damageSentence(session_, changes));
        return;
    }
    const std::vector<CounterAmount> amounts = dialog.amounts();
    if (amounts.empty())
        return;
    announcer_->say(damageSentence(session_, session_.damage(lines, amounts)));
}

void TurnChartWindow::damageTyped(int row, int column, const QString& text)
{
    const int line = model_->lineAt(row);
    const int counter = column - TurnChartModel::kFirstCounterColumn;
    if (line < 0 || counter < 0 || counter >= static_cast<int>(model_->counterNames().size()))
        return;
    const auto typed = parseTypedDamage(text.toStdString());
    if (!typed) {
        QApplication::beep();
        announcer_->say(tr("Type an amount: 7 or -7 takes 7 off, +5 heals 5, =12 sets 12."));
        return;
    }
    // The rows selected when the cell is on one of them, else its own.
    std::vector<int> lines = chosenLines();
    if (std::find(lines.begin(), lines.end(), line) == lines.end())
        lines = {line};
    const std::string& name = model_->counterNames()[static_cast<std::size_t>(counter)];
    // Taken off or healed, the amount is the same on every row; set, each
    // row's is its own.
    const std::vector<CounterChange> changes = typed->kind == TypedDamage::Kind::Set
        ? session_.damageEach(lines, typedAmounts(session_.tracker().combat(), lines, name, *typed))
        : session_.damage(lines, {{name, typed->amountAt(0)}});
    if (!changes.empty())
        announcer_->say(damageSentence(session_, changes));
}

void TurnChartWindow::showTurn()
{
    // Told again only when it reads otherwise: the label does not lay the
    // window out again (its size is the board's to give), yet it repaints.
    const Tracker& tracker = session_.tracker();
    const CombatAccount account(tracker);
    const int next = account.next();
    const std::vector<int> holders = account.holders(4);
    const QString where = tr("Turn %1 \u00B7 Phase %2").arg(tracker.combat().turn()).arg(tracker.phase());
    QString turn;
    if (next >= 0) {
        turn = tr("%1 \u2014 next: %2").arg(where, session_.nameAt(next));
    } else if (!holders.empty()) {
        QStringList names;
        for (const int line : holders)
            names << session_.nameAt(line);
        turn = tr("%1 \u2014 holding: %2").arg(where, joinedNames(names));
    } else if (account.phaseState() == CombatAccount::PhaseState::AllActed) {
        turn = tr("%1 \u2014 all have acted").arg(where);
    } else {
        turn = tr("%1 \u2014 nobody is due").arg(where);
    }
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

void TurnChartWindow::place()
{
    // Where the user last put it, while that is still on a screen; else
    // beside the main window, on its screen, on whichever side has room.
    // Its size only at the scale it was saved at: a board narrowed to a
    // screen at twice the scale would open narrowed at the usual one.
    const QStringList saved = Settings::user().value(Setting::TurnChartGeometry).split(u',');
    if (saved.size() == 4 || saved.size() == 5) {
        const QRect frame(saved[0].toInt(), saved[1].toInt(), saved[2].toInt(), saved[3].toInt());
        const QScreen* at = QGuiApplication::screenAt(frame.center());
        if (at && frame.width() > 0 && frame.height() > 0) {
            const bool sameScale = saved.size() == 4 || saved[4] == QString::number(at->devicePixelRatio());
            if (sameScale)
                setGeometry(frame);
            else
                move(frame.topLeft());
            fitToScreen(at);
            return;
        }
    }
    const QWidget* owner = parentWidget();
    if (!owner)
        return;
    const QRect beside = owner->frameGeometry();
    const QScreen* screen = owner->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    constexpr int kGap = kMeasures.gap;
    constexpr int kFrame = kMeasures.titleFrame;
    QPoint at(beside.right() + kGap, beside.top());
    if (!room.isEmpty()) {
        // The side with room for it; where neither side has, the whole turn
        // matters more at the table than the main window behind it: the
        // board stands over it, on the roomier side, narrowed only to the
        // screen, and scrolls only there.
        const int right = room.right() - at.x() - kFrame;
        const int left = beside.left() - kGap - room.left() - kFrame;
        if (width() > right && width() <= left) {
            at.setX(beside.left() - kGap - width() - kFrame);
        } else if (width() > right) {
            resize(std::min(width(), room.width() - kFrame), height());
            at.setX(left > right ? room.left() : room.right() - width() - kFrame);
        }
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(at);
    fitToScreen(screen);
}

void TurnChartWindow::fitToScreen(const QScreen* screen)
{
    // Never taller or wider than the screen's room, the title bar and
    // frame counted, and within it.
    const QRect room = screen ? screen->availableGeometry() : QRect();
    if (room.isEmpty())
        return;
    constexpr int kFrame = kMeasures.titleFrame;
    const int titleBar = 2 * kFrame;
    const QSize most(room.width() - kFrame, room.height() - titleBar);
    if (width() > most.width() || height() > most.height())
        resize(std::min(width(), most.width()), std::min(height(), most.height()));
    const QPoint at(std::clamp(x(), room.left(), std::max(room.left(), room.right() - width() - kFrame)),
        std::clamp(y(), room.top(), std::max(room.top(), room.bottom() - height() - titleBar)));
    if (at != pos())
        move(at);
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
