// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/main/MainWindow.h"

#include "core/Tracker.h"
#include "files/Text.h"
#include "session/CombatFile.h"
#include "session/RosterEdits.h"
#include "session/Session.h"
#include "ui/controls/CommandActions.h"
#include "ui/controls/Look.h"
#include "ui/controls/NameListView.h"
#include "ui/controls/NameModels.h"
#include "ui/dialogs/Modal.h"
#include "ui/main/FileDialogs.h"
#include "ui/main/UnsavedChanges.h"
#include "ui/speech/Announce.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSize>
#include <functional>

namespace orvanel {

namespace {

bool plainKey(const QKeyEvent* key)
{
    return (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

// Assistive technology sees the main window as a window, as it sees the
// dialogs, not as a pane of something else.
QAccessibleInterface* mainWindowAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(MainWindow::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

// The window's measurements in pixels, as the main window has always been
// laid out: its size, then each control's place, top to bottom.
struct Measures {
    QSize window;
    int headingPixels;
    QRect phaseHeading;
    QRect phaseLabel;
    QRect orderList;
    int marksHeight; // the marks before a name in the order list
    QRect nextPhase;
    QRect reset;
    QRect separator;
    QRect separatorLine; // within the separator
    QRect load;
    QRect save;
    QRect add;
    QRect edit;
    QRect about;
    QRect exit;
};

constexpr Measures kMeasures{
    .window{302, 308},
    .headingPixels = 19,
    .phaseHeading{8, 0, 140, 24},
    .phaseLabel{152, 0, 7, 24},
    .orderList{8, 24, 193, 281},
    .marksHeight = 12,
    .nextPhase{208, 24, 89, 33},
    .reset{208, 64, 89, 33},
    .separator{208, 96, 89, 9},
    .separatorLine{0, 7, 89, 2},
    .load{208, 112, 89, 33},
    .save{208, 152, 89, 33},
    .add{208, 192, 89, 33},
    .edit{208, 232, 89, 33},
    .about{208, 272, 41, 33},
    .exit{256, 272, 41, 33},
};

} // namespace

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , fileDialogs_(std::make_unique<FileDialogs>(this))
{
    static const bool accessible = [] {
        QAccessible::installFactory(mainWindowAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("mainWindow"));
    // "[*]" shows as a mark while the roster has unsaved changes.
    setWindowTitle(tr("Orvanel[*]"));
    setAcceptDrops(true);
    createLayout();
    createActions();
    createMenus();
    followSession();
    // Placed before the roster loads, so that an error box about it stands
    // where the window will.
    centreOnScreen(this);
    nextPhaseButton_->setFocus();
    showDefaultFor(nextPhaseButton_);
}

MainWindow::~MainWindow() = default;

void MainWindow::followSession()
{
    connect(&session_, &Session::turnChanged, this, &MainWindow::showTurn);
    connect(&session_, &Session::savedChanged, this, [this](bool saved) { setWindowModified(!saved); });
    connect(&session_, &Session::failed, this, [this](const QString& message) { showError(this, message); });
    // Each phase step, with the notes that ran out at it, and each Undo and
    // Redo are said while this window has the user; at start the focus
    // says the turn, and a dialog says what it changed itself.
    announcer_->tellTurns(session_, true);
}

void MainWindow::createLayout()
{
    setFixedFrame(this, kMeasures.window.width(), kMeasures.window.height());
    const QFont big = headingFont(kMeasures.headingPixels);
    addLabel(this, QStringLiteral("phaseHeading"), tr("Current Phase:"), kMeasures.phaseHeading, big);
    phaseLabel_ = addLabel(this, QStringLiteral("phaseLabel"), QString(), kMeasures.phaseLabel, big);

    orderModel_ = new OrderModel(session_, this);
    orderList_ = new NameListView(this);
    orderList_->setObjectName(QStringLiteral("orderList"));
    orderList_->setGeometry(kMeasures.orderList);
    orderList_->setModel(orderModel_);
    orderList_->setIconSize(QSize(OrderModel::kMarksWidth, kMeasures.marksHeight));
    orderList_->setAccessibleName(tr("Order"));
    orderList_->setAccessibleDescription(tr("Who acts in this phase; select to switch to the order before"));

    nextPhaseButton_
        = makeButton(this, QStringLiteral("nextPhaseButton"), tr("Next Phase"), QString(), kMeasures.nextPhase);
    resetButton_
        = makeButton(this, QStringLiteral("resetButton"), tr("Reset"), QStringLiteral("reset"), kMeasures.reset);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("separator"));
    separator->setGeometry(kMeasures.separator);
    separator->setFrameShape(QFrame::NoFrame);
    auto* line = new QFrame(separator);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(kMeasures.separatorLine);

    loadButton_ = makeButton(this, QStringLiteral("loadButton"), tr("Load"), QString(), kMeasures.load);
    saveButton_ = makeButton(this, QStringLiteral("saveButton"), tr("Save"), QString(), kMeasures.save);
    addButton_ = makeButton(this, QStringLiteral("addButton"), tr("Add"), QStringLiteral("check"), kMeasures.add);
    editButton_ = makeButton(this, QStringLiteral("editButton"), tr("Edit"), QStringLiteral("forbid"), kMeasures.edit);
    aboutButton_ = makeButton(this, QStringLiteral("aboutButton"), QString(), QStringLiteral("help"), kMeasures.about);
    aboutButton_->setAccessibleName(tr("About"));
    exitButton_ = makeButton(this, QStringLiteral("exitButton"), QString(), QStringLiteral("exit"), kMeasures.exit);
    exitButton_->setAccessibleName(tr("Exit"));

    setTabOrder(nextPhaseButton_, orderList_);
    setTabOrder(orderList_, loadButton_);
    setTabOrder(loadButton_, saveButton_);
    setTabOrder(saveButton_, exitButton_);
    setTabOrder(exitButton_, editButton_);
    setTabOrder(editButton_, addButton_);
    setTabOrder(addButton_, resetButton_);
    setTabOrder(resetButton_, aboutButton_);

    announcer_ = new Announcer(this);
    buttons_ = {
        nextPhaseButton_, resetButton_, loadButton_, saveButton_, addButton_, editButton_, aboutButton_, exitButton_};
    orderList_->installEventFilter(this);
    for (QWidget* button : buttons_)
        button->installEventFilter(this);

    connectGuarded(nextPhaseButton_, &QPushButton::clicked, this, [this] { session_.nextPhase(); });
    connectGuarded(resetButton_, &QPushButton::clicked, this, [this] { session_.resetPhase(); });
    connectGuarded(loadButton_, &QPushButton::clicked, this, [this] { loadRoster(); });
    connectGuarded(saveButton_, &QPushButton::clicked, this, [this] { saveRoster(); });
    connectGuarded(
        addButton_, &QPushButton::clicked, this, [this] { requestKeepingFocus(&MainWindow::addCharacterRequested); });
    connectGuarded(editButton_, &QPushButton::clicked, this,
        [this] { requestKeepingFocus(&MainWindow::editCharactersRequested); });
    connectGuarded(
        aboutButton_, &QPushButton::clicked, this, [this] { requestKeepingFocus(&MainWindow::aboutRequested); });
    connectGuarded(exitButton_, &QPushButton::clicked, this, [this] { close(); });
    connectGuarded(orderList_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (orderList_->selectedRow() >= 0)
            session_.togglePrevious();
    });
}

void MainWindow::createActions()
{
    // Ctrl+N steps the phase here as on the board; the board has its own,
    // so this one is not among the commands it shares.
    nextPhaseAction_ = new QAction(tr("Next Phase"), this);
    nextPhaseAction_->setObjectName(QStringLiteral("nextPhaseAction"));
    nextPhaseAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(nextPhaseAction_, &QAction::triggered, nextPhaseButton_, &QPushButton::click);
    addAction(nextPhaseAction_);
    commands_ = makeCommandActions(this, {loadButton_, saveButton_, exitButton_, aboutButton_}, session_.history());
    connect(commands_.turnChart, &QAction::triggered, this, &MainWindow::turnChartRequested);
    connect(commands_.playersView, &QAction::triggered, this, &MainWindow::playersViewRequested);
    connect(commands_.saveCombat, &QAction::triggered, this, [this] { guard(this, [this] { saveCombat(); }); });
    connect(commands_.saveCombatAs, &QAction::triggered, this, [this] { guard(this, [this] { saveCombatAs(); }); });
    connect(
        commands_.openCombat, &QAction::triggered, this, [this] { guard(this, [this] { openCombat(std::nullopt); }); });
    connect(
        commands_.firstDueActed, &QAction::triggered, this, [this] { guard(this, [this] { markFirstDueActed(); }); });
    // Said where the user is: here, on the board or in the players' view.
    const auto sayWhere = [this](QAction* action, const std::function<QString()>& sentence) {
        connect(action, &QAction::triggered, this,
            [this, sentence] { guard(this, [this, &sentence] { Announcer::active(this)->say(sentence()); }); });
    };
    sayWhere(commands_.whosUp, [this] { return whosUpSentence(session_); });
    sayWhere(commands_.playersSee, [this] { return playersSeeSentence(session_); });
    sayWhere(commands_.nothingToUndo, [] { return tr("Nothing to undo."); });
    sayWhere(commands_.nothingToRedo, [] { return tr("Nothing to redo."); });
}

void MainWindow::createMenus()
{
    // The order list's context menu: the other windows and the combat file.
    orderList_->setContextMenuPolicy(Qt::ActionsContextMenu);
    orderList_->addActions({commands_.turnChart, commands_.playersView, commands_.saveCombat, commands_.saveCombatAs,
        commands_.openCombat, commands_.whosUp, commands_.playersSee});
}

void MainWindow::addContextActions(const QList<QAction*>& actions)
{
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    orderList_->addAction(separator);
    orderList_->addActions(actions);
}

void MainWindow::markFirstDueActed()
{
    const int line = session_.firstDue();
    if (line < 0 || !session_.markActed(line)) {
        QApplication::beep();
        announcer_->say(noneDueSentence(session_.tracker()));
        return;
    }
    announcer_->say(nextDueSentence(session_, tr("%1 acted").arg(session_.nameAt(line))));
}

void MainWindow::start(const std::optional<FileName>& roster)
{
    // A combat file named opens as a combat, on an empty start.
    if (roster && isCombatFileName(*roster)) {
        guard(this, [&] { session_.start(std::nullopt).raiseFailure(); });
        guard(this, [&] { openCombatFile(session_, *roster); });
        fileDialogs_->rememberFolder(*roster);
        setWindowModified(!session_.isSaved());
        return;
    }
    const LoadOutcome outcome = session_.start(roster);
    // The folder follows a roster that was read, whole or in part.
    if (roster && outcome.replaced)
        fileDialogs_->rememberFolder(*roster);
    setWindowModified(!session_.isSaved());
    guard(this, [&] { outcome.raiseFailure(); });
}

void MainWindow::showEvent(QShowEvent* event)
{
    // The focus shows from the start, not only after the first Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    QWidget::showEvent(event);
}

QFileDialog* MainWindow::openDialog()
{
    return fileDialogs_->openDialog();
}

QFileDialog* MainWindow::saveDialog()
{
    return fileDialogs_->saveDialog();
}

void MainWindow::showTurn()
{
    const Tracker& tracker = session_.tracker();
    phaseLabel_->setText(phaseCaptionText(tracker));
    tellAccessibleName(phaseLabel_, phaseCaptionName(tracker));
    phaseLabel_->resize(phaseLabel_->sizeHint().width(), phaseLabel_->height());

    // The order list and Next Phase tell the new turn when they have the
    // focus, so a screen reader says it without the user moving; the other
    // buttons are read by their names alone, not the turn again at each Tab.
    // Without the focus (another control, or the board has the user) the
    // sentence waits until one of them takes it.
    if (orderList_->hasFocus() || nextPhaseButton_->hasFocus())
        describeFocused({orderList_, nextPhaseButton_}, turnStatus(session_));
}

void MainWindow::loadRoster()
{
    if (!mayReplaceSession())
        return;
    loadFile(fileDialogs_->askLoad());
}

void MainWindow::loadFile(const std::optional<FileName>& name)
{
    const LoadOutcome outcome = session_.load(name);
    // The folder follows a file that was read, whole or in part, or that
    // began a new roster; not one that could not be opened.
    if (name && outcome.replaced)
        fileDialogs_->rememberFolder(*name);
    outcome.raiseFailure();
}

bool MainWindow::saveCombat()
{
    if (session_.combatFile().empty())
        return saveCombatAs();
    saveCombatTo(session_.combatFile());
    return true;
}

bool MainWindow::saveCombatAs()
{
    const auto name = fileDialogs_->askSaveCombat();
    if (!name)
        return false;
    fileDialogs_->rememberFolder(saveCombatTo(*name));
    return true;
}

FileName MainWindow::saveCombatTo(const FileName& name)
{
    std::optional<FileError> unsynced;
    FileName written = saveCombatFile(session_, name, &unsynced);
    // Saved all the same, so whatever asked for the save goes on; the user
    // is told why it may not outlast a power cut.
    if (unsynced)
        showError(this, unsynced->text());
    const QFileInfo file(displayName(written));
    Announcer::sayAfterFileDialog(this, tr("Combat saved to %1 in %2.").arg(file.fileName(), file.absolutePath()));
    return written;
}

void MainWindow::openCombat(const std::optional<FileName>& name)
{
    if (!mayReplaceSession())
        return;
    const auto chosen = name ? name : fileDialogs_->askOpenCombat();
    if (!chosen)
        return;
    {
        // The turn it opens on is said once, with the file's name.
        const Announcer::TurnsHeld held;
        openCombatFile(session_, *chosen);
    }
    fileDialogs_->rememberFolder(*chosen);
    setWindowModified(!session_.isSaved());
    // Said in place of the phase the opening told: once, with the file.
    QString turn = turnStatus(session_);
    if (!turn.isEmpty())
        turn[0] = turn[0].toLower();
    Announcer::sayAfterFileDialog(this, tr("Opened %1: %2").arg(QFileInfo(displayName(*chosen)).fileName(), turn));
}

bool MainWindow::saveRoster()
{
    const auto name = fileDialogs_->askSave();
    if (!name)
        return false;
    saveTo(*name);
    return true;
}

void MainWindow::saveTo(const FileName& name)
{
    const auto unsynced = session_.save(name);
    fileDialogs_->rememberFolder(session_.fileName());
    // Saved all the same, so whatever asked for the save goes on; the user
    // is told why it may not outlast a power cut.
    if (unsynced)
        showError(this, unsynced->text());
}

bool MainWindow::mayReplaceRoster()
{
    if (session_.isSaved())
        return true;
    switch (askToSaveChanges(this, session_.fileName())) {
    case QMessageBox::Discard:
        return true;
    case QMessageBox::Save:
        // Saved only when the save went through: a failure is shown by the
        // guard, and the roster stays.
        if (session_.fileName().empty())
            return saveRoster();
        saveTo(session_.fileName());
        return true;
    default:
        return false;
    }
}

bool MainWindow::mayDropCombat()
{
    if (!session_.hasUnsavedCombat())
        return true;
    switch (askToSaveCombat(this, session_.tracker().combat().turn(), session_.tracker().phase())) {
    case QMessageBox::Discard:
        return true;
    case QMessageBox::Save:
        // A failed save is shown by the guard, and the combat stays.
        return saveCombat();
    default:
        return false;
    }
}

bool MainWindow::mayReplaceSession()
{
    return mayDropCombat() && mayReplaceRoster();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    bool close = false;
    guard(this, [&] {
        // A combat the journal keeps for a resume needs no question; one
        // that would go with the journal is asked of first, as a Load asks.
        close = (session_.resumesAfterExit() || mayDropCombat()) && mayReplaceRoster();
    });
    if (close) {
        event->accept();
        emit closing();
    } else
        event->ignore();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedRosterFile(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const auto file = droppedRosterFile(event->mimeData());
    if (!file)
        return;
    event->acceptProposedAction();
    guard(this, [&] {
        const auto name = dialogFileName(*file, FileUse::Load);
        if (name && isCombatFileName(*name))
            openCombat(name);
        else if (mayReplaceSession())
            loadFile(name);
    });
}

void MainWindow::requestKeepingFocus(void (MainWindow::*request)())
{
    QWidget* focus = focusWidget();
    emit(this->*request)();
    if (focus)
        focus->setFocus();
}

void MainWindow::showDefaultFor(QObject* focused)
{
    // The default frame marks what Enter will press: the focused button, or
    // Add from the order list.
    auto* enter = qobject_cast<QPushButton*>(focused);
    if (!enter)
        enter = addButton_;
    for (QPushButton* button : buttons_)
        button->setDefault(button == enter);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        showDefaultFor(watched);
        // What the order list and Next Phase say as they take the focus:
        // the turn as it is.
        if (watched == orderList_ || watched == nextPhaseButton_)
            static_cast<QWidget*>(watched)->setAccessibleDescription(turnStatus(session_));
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the focused button; from the order list, Add.
        if (plainKey(key)) {
            if (auto* button = qobject_cast<QPushButton*>(watched))
                button->click();
            else
                addButton_->click();
        }
        return true;
    case Qt::Key_Escape:
        if (plainKey(key))
            editButton_->click();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace orvanel
