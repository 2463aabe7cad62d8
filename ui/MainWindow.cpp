// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/MainWindow.h"

#include "core/Random.h"
#include "core/Tracker.h"
#include "files/Commands.h"
#include "files/RosterFile.h"
#include "files/Text.h"
#include "ui/Announce.h"
#include "ui/Look.h"
#include "ui/Modal.h"
#include "ui/NameListView.h"
#include "ui/NameModels.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace orvanel {

namespace {

QStringList RosterFilters()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("Orvanel (*.orv)"), QStringLiteral("All Files (*.*)")};
#else
    // Here "*.*" would hide every name without a dot; "*" is all files.
    return {QStringLiteral("Orvanel (*.orv)"), QStringLiteral("All Files (*)")};
#endif
}

QFileDialog* MakeFileDialog(QWidget* parent, QFileDialog::AcceptMode mode)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(
        mode == QFileDialog::AcceptSave ? QStringLiteral("saveDialog") : QStringLiteral("openDialog"));
    dialog->setAcceptMode(mode);
    // Load takes names that do not exist yet: that is how a new roster starts.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(RosterFilters());
    if (mode == QFileDialog::AcceptSave)
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    return dialog;
}

// Shows the dialog with the first filter and the last confirmed name; gives
// the chosen name, or nothing when the user cancelled.
std::optional<QString> AskFileName(QFileDialog& dialog, QString& lastName)
{
    dialog.selectNameFilter(RosterFilters().constFirst());
    if (!lastName.isEmpty())
        dialog.selectFile(lastName);
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    lastName = dialog.selectedFiles().constFirst();
    return lastName;
}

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

MainWindow::MainWindow(const std::vector<std::string>& arguments, std::unique_ptr<RandomSource> random, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , tracker_(std::make_unique<Tracker>(std::move(random)))
{
    static const bool accessible = [] {
        QAccessible::installFactory(MainWindowAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Orvanel"));
    SetFixedFrame(this, 302, 308);

    const QFont big = HeadingFont(19);
    AddLabel(this, QStringLiteral("phaseHeading"), QStringLiteral("Current Phase:"), QRect(8, 0, 140, 24), big);
    phaseLabel_ = AddLabel(this, QStringLiteral("phaseLabel"), QString(), QRect(152, 0, 7, 24), big);

    orderModel_ = new OrderModel(*tracker_, this);
    orderList_ = new NameListView(this);
    orderList_->setObjectName(QStringLiteral("orderList"));
    orderList_->setGeometry(8, 24, 193, 281);
    orderList_->setModel(orderModel_);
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
    aboutButton_->setToolTip(QStringLiteral("About"));
    exitButton_
        = AddButton(this, QStringLiteral("exitButton"), QString(), QStringLiteral("exit"), QRect(256, 272, 41, 33));
    exitButton_->setAccessibleName(QStringLiteral("Exit"));
    exitButton_->setToolTip(QStringLiteral("Exit"));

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

    ConnectGuarded(nextPhaseButton_, &QPushButton::clicked, this, [this] { nextPhase(); });
    ConnectGuarded(resetButton_, &QPushButton::clicked, this, [this] { resetPhase(); });
    ConnectGuarded(loadButton_, &QPushButton::clicked, this, [this] { loadRoster(); });
    ConnectGuarded(saveButton_, &QPushButton::clicked, this, [this] { saveRoster(); });
    ConnectGuarded(
        addButton_, &QPushButton::clicked, this, [this] { requestKeepingFocus(&MainWindow::addCharacterRequested); });
    ConnectGuarded(editButton_, &QPushButton::clicked, this,
        [this] { requestKeepingFocus(&MainWindow::editCharactersRequested); });
    ConnectGuarded(
        aboutButton_, &QPushButton::clicked, this, [this] { requestKeepingFocus(&MainWindow::aboutRequested); });
    ConnectGuarded(exitButton_, &QPushButton::clicked, this, [this] { exitProgram(); });
    ConnectGuarded(orderList_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (orderList_->selectedRow() >= 0)
            toggleOrder();
    });

    tracker_->SetChangeListener([this] { showTrackerState(); });
    // Placed before the roster loads, so that an error box about it stands
    // where the window will.
    CentreOnScreen(this);
    Guard(this, [&] {
        tracker_->StartTracker();
        // The same as a Load of the one argument: load it, if there is one,
        // then build the first order.
        LoadCommand(*tracker_, RosterArgument(arguments));
    });

    nextPhaseButton_->setFocus();
    showDefaultFor(nextPhaseButton_);
}

MainWindow::~MainWindow() = default;

void MainWindow::showEvent(QShowEvent* event)
{
    // The focus shows from the start, not only after the first Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    QWidget::showEvent(event);
}

QFileDialog* MainWindow::openDialog()
{
    if (!openDialog_)
        openDialog_ = MakeFileDialog(this, QFileDialog::AcceptOpen);
    return openDialog_;
}

QFileDialog* MainWindow::saveDialog()
{
    if (!saveDialog_)
        saveDialog_ = MakeFileDialog(this, QFileDialog::AcceptSave);
    return saveDialog_;
}

void MainWindow::showTrackerState()
{
    phaseLabel_->setText(ToQString(tracker_->PhaseCaption()));
    SetAccessibleName(phaseLabel_, PhaseCaptionName(*tracker_));
    phaseLabel_->resize(phaseLabel_->sizeHint().width(), phaseLabel_->height());

    // Refilling is no selection change the user made; a reset clears the
    // selection without telling.
    orderModel_->refresh();

    // Whatever has the focus tells the new turn, so a screen reader says it
    // without the user moving.
    QList<QWidget*> controls(buttons_.begin(), buttons_.end());
    controls << orderList_;
    const QString status = TurnStatus(*tracker_);
    Announce(controls, status);
    // Spoken while this window has the user: at start the focus says it, and
    // a dialog says what it changed itself.
    if (isVisible() && !QApplication::activeModalWidget())
        announcer_->say(status);
}

void MainWindow::nextPhase()
{
    tracker_->NextPhase();
}

void MainWindow::resetPhase()
{
    tracker_->ResetPhase();
}

void MainWindow::toggleOrder()
{
    tracker_->TogglePrevious();
}

void MainWindow::loadRoster()
{
    LoadCommand(*tracker_, DialogFileName(AskFileName(*openDialog(), lastOpened_), FileUse::Load));
}

void MainWindow::saveRoster()
{
    SaveCommand(*tracker_, DialogFileName(AskFileName(*saveDialog(), lastSaved_), FileUse::Save));
}

void MainWindow::requestKeepingFocus(void (MainWindow::*request)())
{
    QWidget* focus = focusWidget();
    emit(this->*request)();
    if (focus)
        focus->setFocus();
}

void MainWindow::exitProgram()
{
    close();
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
    if (event->type() == QEvent::FocusIn)
        showDefaultFor(watched);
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
