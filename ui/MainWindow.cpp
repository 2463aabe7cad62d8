// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/MainWindow.h"

#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "files/CommandLine.h"
#include "files/Text.h"
#include "session/CombatFile.h"
#include "session/Commands.h"
#include "session/Session.h"
#include "ui/Announce.h"
#include "ui/CommandActions.h"
#include "ui/FileDialogs.h"
#include "ui/Look.h"
#include "ui/Modal.h"
#include "ui/NameListView.h"
#include "ui/NameModels.h"
#include "ui/UnsavedChanges.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSize>

namespace orvanel {

namespace {

bool PlainKey(const QKeyEvent* key)
{
    return (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

// Assistive technology sees the main window as a window, as it sees the
// dialogs, not as a pane of something else.
QAccessibleInterface* MainWindowAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(MainWindow::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , fileDialogs_(std::make_unique<FileDialogs>(this))
{
    static const bool accessible = [] {
        QAccessible::installFactory(MainWindowAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("mainWindow"));
    // "[*]" shows as a mark while the roster has unsaved changes.
    setWindowTitle(QStringLiteral("Orvanel[*]"));
    setAcceptDrops(true);
    SetFixedFrame(this, 302, 308);

    const QFont big = HeadingFont(19);
    AddLabel(this, QStringLiteral("phaseHeading"), QStringLiteral("Current Phase:"), QRect(8, 0, 140, 24), big);
    phaseLabel_ = AddLabel(this, QStringLiteral("phaseLabel"), QString(), QRect(152, 0, 7, 24), big);

    orderModel_ = new OrderModel(session_, this);
    orderList_ = new NameListView(this);
    orderList_->setObjectName(QStringLiteral("orderList"));
    orderList_->setGeometry(8, 24, 193, 281);
    orderList_->setModel(orderModel_);
    orderList_->setIconSize(QSize(OrderModel::kMarksWidth, 12));
    orderList_->setAccessibleName(QStringLiteral("Order"));
    orderList_->setAccessibleDescription(
        QStringLiteral("Who acts in this phase; select to switch to the order before"));

    nextPhaseButton_ = AddButton(
        this, QStringLiteral("nextPhaseButton"), QStringLiteral("Next Phase"), QString(), QRect(208, 24, 89, 33));
    resetButton_ = AddButton(
        this, QStringLiteral("resetButton"), QStringLiteral("Reset"), QStringLiteral("reset"), QRect(208, 64, 89, 33));

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("separator"));
    separator->setGeometry(208, 96, 89, 9);
    separator->setFrameShape(QFrame::NoFrame);
    auto* line = new QFrame(separator);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, 7, 89, 2);

    loadButton_
        = AddButton(this, QStringLiteral("loadButton"), QStringLiteral("Load"), QString(), QRect(208, 112, 89, 33));
    saveButton_
        = AddButton(this, QStringLiteral("saveButton"), QStringLiteral("Save"), QString(), QRect(208, 152, 89, 33));
    addButton_ = AddButton(
        this, QStringLiteral("addButton"), QStringLiteral("Add"), QStringLiteral("check"), QRect(208, 192, 89, 33));
    editButton_ = AddButton(
        this, QStringLiteral("editButton"), QStringLiteral("Edit"), QStringLiteral("forbid"), QRect(208, 232, 89, 33));
    aboutButton_
        = AddButton(this, QStringLiteral("aboutButton"), QString(), QStringLiteral("help"), QRect(208, 272, 41, 33));
    aboutButton_->setAccessibleName(QStringLiteral("About"));
    exitButton_
        = AddButton(this, QStringLiteral("exitButton"), QString(), QStringLiteral("exit"), QRect(256, 272, 41, 33));
    exitButton_->setAccessibleName(QStringLiteral("Exit"));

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

    ConnectGuarded(nextPhaseButton_, &QPushButton::clicked, this, [this] { session_.nextPhase(); });
    ConnectGuarded(resetButton_, &QPushButton::clicked, this, [this] { session_.resetPhase(); });
    ConnectGuarded(loadButton_, &QPushButton::clicked, this, [this] { loadRoster(); });
    ConnectGuarded(saveButton_, &QPushButton::clicked, this, [this] { saveRoster(); });
    ConnectGuarded(
        addButton_, &QPushButton::clicked, this, [this] { requestKeepingFocus(&MainWindow::addCharacterRequested); });
    ConnectGuarded(editButton_, &QPushButton::clicked, this,
        [this] { requestKeepingFocus(&MainWindow::editCharactersRequested); });
    ConnectGuarded(
        aboutButton_, &QPushButton::clicked, this, [this] { requestKeepingFocus(&MainWindow::aboutRequested); });
    ConnectGuarded(exitButton_, &QPushButton::clicked, this, [this] { close(); });
    ConnectGuarded(orderList_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (orderList_->selectedRow() >= 0)
            session_.togglePrevious();
    });
    makeCommands();

    connect(&session_, &Session::turnChanged, this, &MainWindow::showTurn);
    connect(&session_, &Session::savedChanged, this, [this](bool saved) { setWindowModified(!saved); });
    connect(&session_, &Session::failed, this, [this](const QString& message) { ShowError(this, message); });
    // Each phase step, with the notes that ran out at it, and each Undo and
    // Redo are said while this window has the user; at start the focus
    // says the turn, and a dialog says what it changed itself.
    announcer_->tellTurns(session_, true);
    // Placed before the roster loads, so that an error box about it stands
    // where the window will.
    CentreOnScreen(this);
    nextPhaseButton_->setFocus();
    showDefaultFor(nextPhaseButton_);
}

MainWindow::~MainWindow() = default;

void MainWindow::makeCommands()
{
    // Ctrl+N steps the phase here as on the board; the board has its own,
    // so this one is not among the commands it shares.
    auto* next = new QAction(tr("Next Phase"), this);
    next->setObjectName(QStringLiteral("nextPhaseAction"));
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(next, &QAction::triggered, nextPhaseButton_, &QPushButton::click);
    addAction(next);
    commands_ = MakeCommandActions(this, {loadButton_, saveButton_, exitButton_, aboutButton_}, session_.history());
    for (QAction* command : commands_) {
        if (command->objectName() == QLatin1String("turnChartAction")) {
            connect(command, &QAction::triggered, this, &MainWindow::turnChartRequested);
            orderList_->setContextMenuPolicy(Qt::ActionsContextMenu);
            orderList_->addAction(command);
        } else if (command->objectName() == QLatin1String("playersViewAction")) {
            connect(command, &QAction::triggered, this, &MainWindow::playersViewRequested);
            orderList_->addAction(command);
        } else if (command->objectName() == QLatin1String("saveCombatAction")) {
            connect(command, &QAction::triggered, this, [this] { Guard(this, [this] { saveCombat(); }); });
            orderList_->addAction(command);
        } else if (command->objectName() == QLatin1String("openCombatAction")) {
            connect(command, &QAction::triggered, this, [this] { Guard(this, [this] { openCombat(std::nullopt); }); });
            orderList_->addAction(command);
        } else if (command->objectName() == QLatin1String("firstDueActedAction")) {
            connect(command, &QAction::triggered, this, [this] { Guard(this, [this] { markFirstDueActed(); }); });
        }
    }
}

void MainWindow::markFirstDueActed()
{
    const int line = session_.firstDue();
    if (line < 0 || !session_.markActed(line)) {
        QApplication::beep();
        const QString blocked = BlockedOrderText(session_.tracker());
        announcer_->say(blocked.isEmpty()
                ? tr("All have acted in phase %1.").arg(session_.tracker().Phase())
                : tr("No one acts in phase %1. %2").arg(session_.tracker().Phase()).arg(blocked));
        return;
    }
    announcer_->say(NextDueSentence(session_, tr("%1 acted").arg(ToQString(NameOf(session_.tracker().LineAt(line))))));
}

void MainWindow::start(const std::vector<std::string>& arguments)
{
    const auto roster = RosterArgument(arguments);
    // A combat file named opens as a combat, on an empty start.
    if (roster && IsCombatFileName(*roster)) {
        Guard(this, [&] { session_.start(std::nullopt).RaiseFailure(); });
        Guard(this, [&] { OpenCombatFile(session_, *roster); });
        fileDialogs_->rememberFolder(*roster);
        setWindowModified(!session_.isSaved());
        return;
    }
    const LoadOutcome outcome = session_.start(roster);
    // The folder follows a roster that was read, whole or in part.
    if (roster && outcome.replaced)
        fileDialogs_->rememberFolder(*roster);
    setWindowModified(!session_.isSaved());
    Guard(this, [&] { outcome.RaiseFailure(); });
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
    phaseLabel_->setText(ToQString(tracker.PhaseCaption()));
    SetAccessibleName(phaseLabel_, PhaseCaptionName(tracker));
    phaseLabel_->resize(phaseLabel_->sizeHint().width(), phaseLabel_->height());

    // The order list and Next Phase tell the new turn when they have the
    // focus, so a screen reader says it without the user moving; the other
    // buttons are read by their names alone, not the turn again at each Tab.
    Announce({orderList_, nextPhaseButton_}, TurnStatus(tracker));
}

void MainWindow::loadRoster()
{
    if (!mayReplaceRoster())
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
    outcome.RaiseFailure();
}

void MainWindow::saveCombat()
{
    const auto name = fileDialogs_->askSaveCombat();
    if (!name)
        return;
    fileDialogs_->rememberFolder(SaveCombatFile(session_, *name));
}

void MainWindow::openCombat(const std::optional<FileName>& name)
{
    if (!mayReplaceRoster())
        return;
    const auto chosen = name ? name : fileDialogs_->askOpenCombat();
    if (!chosen)
        return;
    OpenCombatFile(session_, *chosen);
    fileDialogs_->rememberFolder(*chosen);
    setWindowModified(!session_.isSaved());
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
        ShowError(this, unsynced->Text());
}

bool MainWindow::mayReplaceRoster()
{
    if (session_.isSaved())
        return true;
    switch (AskToSaveChanges(this, session_.fileName())) {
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

void MainWindow::closeEvent(QCloseEvent* event)
{
    bool close = false;
    Guard(this, [&] { close = mayReplaceRoster(); });
    if (close) {
        event->accept();
        emit closing();
    } else
        event->ignore();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (DroppedRosterFile(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const auto file = DroppedRosterFile(event->mimeData());
    if (!file)
        return;
    event->acceptProposedAction();
    Guard(this, [&] {
        const auto name = DialogFileName(*file, FileUse::Load);
        if (name && IsCombatFileName(*name))
            openCombat(name);
        else if (mayReplaceRoster())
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
            static_cast<QWidget*>(watched)->setAccessibleDescription(TurnStatus(session_.tracker()));
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the focused button; from the order list, Add.
        if (PlainKey(key)) {
            if (auto* button = qobject_cast<QPushButton*>(watched))
                button->click();
            else
                addButton_->click();
        }
        return true;
    case Qt::Key_Escape:
        if (PlainKey(key))
            editButton_->click();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace orvanel
