// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/MainWindow.h"

#include "core/Random.h"
#include "core/Tracker.h"
#include "files/CommandLine.h"
#include "files/Commands.h"
#include "files/RosterFile.h"
#include "files/Settings.h"
#include "files/Text.h"
#include "ui/Announce.h"
#include "ui/Look.h"
#include "ui/Modal.h"
#include "ui/NameListView.h"
#include "ui/NameModels.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QUndoStack>
#include <utility>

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
    // In the folder of the roster last loaded or saved, also from the run
    // before; a first run starts where the dialog starts.
    const QString folder = Settings::User().value(QStringLiteral("lastFolder"));
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        dialog->setDirectory(folder);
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

// One change of the roster in the history. It is made before it is pushed,
// so the first redo has nothing to do. A failure of the recompute after an
// undo or redo is kept for the window to show once the history is done.
class RosterUndo : public QUndoCommand {
public:
    RosterUndo(Tracker& tracker, RosterChange change, std::exception_ptr& failure)
        : tracker_(tracker)
        , change_(std::move(change))
        , failure_(failure)
    { }

    void undo() override { Run(UndoChange); }
    void redo() override
    {
        if (std::exchange(made_, false))
            return;
        Run(RedoChange);
    }

private:
    void Run(void (*step)(Tracker&, const RosterChange&))
    {
        try {
            step(tracker_, change_);
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    Tracker& tracker_;
    RosterChange change_;
    std::exception_ptr& failure_;
    bool made_ = true;
};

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
    // "[*]" shows as a mark while the roster has unsaved changes.
    setWindowTitle(QStringLiteral("Orvanel[*]"));
    setAcceptDrops(true);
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
    aboutButton_->setToolTip(QStringLiteral("About (F1)"));
    exitButton_
        = AddButton(this, QStringLiteral("exitButton"), QString(), QStringLiteral("exit"), QRect(256, 272, 41, 33));
    exitButton_->setAccessibleName(QStringLiteral("Exit"));
    exitButton_->setToolTip(QStringLiteral("Exit (Ctrl+Q)"));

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

    orderList_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* chartAction = new QAction(tr("Turn Chart\u2026"), orderList_);
    chartAction->setObjectName(QStringLiteral("turnChartAction"));
    // The menu entry shows its key; the key works anywhere in the window.
    chartAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    chartAction->setShortcutVisibleInContextMenu(true);
    addAction(chartAction);
    connect(chartAction, &QAction::triggered, this, &MainWindow::turnChartRequested);
    orderList_->addAction(chartAction);

    history_ = new QUndoStack(this);
    // Each change of a full roster's Load keeps two copies of it.
    history_->setUndoLimit(100);
    const std::pair<QKeySequence, void (MainWindow::*)()> historyKeys[]
        = {{QKeySequence(Qt::CTRL | Qt::Key_Z), &MainWindow::undo},
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &MainWindow::redo},
            {QKeySequence(Qt::CTRL | Qt::Key_Y), &MainWindow::redo}};
    for (const auto& [keys, step] : historyKeys)
        connect(new QShortcut(keys, this), &QShortcut::activated, this, step);

    // The usual shortcuts, each beside its button's own keys.
    const std::pair<QPushButton*, QKeySequence> shortcuts[]
        = {{loadButton_, QKeySequence(Qt::CTRL | Qt::Key_O)}, {saveButton_, QKeySequence(Qt::CTRL | Qt::Key_S)},
            {exitButton_, QKeySequence(Qt::CTRL | Qt::Key_Q)}, {aboutButton_, QKeySequence(Qt::Key_F1)}};
    for (const auto& [button, keys] : shortcuts) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
        if (button == loadButton_ || button == saveButton_)
            button->setToolTip(
                button->text() + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + QStringLiteral(")"));
    }

    tracker_->SetChangeListener([this] { showTrackerState(); });
    // Placed before the roster loads, so that an error box about it stands
    // where the window will.
    CentreOnScreen(this);
    markSaved();
    Guard(this, [&] {
        tracker_->StartTracker();
        // The same as a Load of the one argument, with nothing to undo: load
        // it, if there is one, then build the first order.
        loadFile(RosterArgument(arguments), false);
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
    setWindowModified(tracker_->RosterRevision() != savedRevision_);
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
    emit turnChanged();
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
    if (!mayReplaceRoster())
        return;
    loadFile(DialogFileName(AskFileName(*openDialog(), lastOpened_), FileUse::Load), true);
}

void MainWindow::loadFile(const std::optional<FileName>& name, bool undoable)
{
    // A cancelled dialog or a file that could not be opened leaves the
    // roster, its changes and its name as they were. A file read only in
    // part is a new roster without a name: saved over the file, it would
    // drop the rest.
    RosterChange change;
    const LoadOutcome outcome = LoadCommand(*tracker_, name, &change);
    if (outcome.replaced) {
        if (undoable && change.removed != change.added)
            recordChange(change);
        rememberFolder(*name);
        if (outcome.whole) {
            currentFile_ = *name;
            markSaved();
        } else {
            currentFile_.clear();
            savedRevision_ = ~tracker_->RosterRevision();
            setWindowModified(true);
        }
    }
    outcome.RaiseFailure();
}

void MainWindow::recordChange(const RosterChange& change)
{
    history_->push(new RosterUndo(*tracker_, change, historyFailure_));
}

void MainWindow::undo()
{
    Guard(this, [this] {
        history_->undo();
        if (historyFailure_)
            std::rethrow_exception(std::exchange(historyFailure_, nullptr));
    });
}

void MainWindow::redo()
{
    Guard(this, [this] {
        history_->redo();
        if (historyFailure_)
            std::rethrow_exception(std::exchange(historyFailure_, nullptr));
    });
}

bool MainWindow::saveRoster()
{
    const auto name = DialogFileName(AskFileName(*saveDialog(), lastSaved_), FileUse::Save);
    if (!name)
        return false;
    saveTo(*name);
    return true;
}

void MainWindow::saveTo(const FileName& name)
{
    const auto unsynced = SaveCommand(*tracker_, name);
    // What Save wrote: the name with ".orv".
    currentFile_ = RosterFileName(name);
    rememberFolder(currentFile_);
    markSaved();
    // Saved all the same, so whatever asked for the save goes on; the user
    // is told why it may not outlast a power cut.
    if (unsynced)
        ShowError(this, unsynced->Text());
}

void MainWindow::markSaved()
{
    savedRevision_ = tracker_->RosterRevision();
    setWindowModified(false);
}

bool MainWindow::mayReplaceRoster()
{
    if (tracker_->RosterRevision() == savedRevision_)
        return true;
    const QString text = currentFile_.empty()
        ? tr("Save the new roster?")
        : tr("Save the changes to %1?").arg(DisplayName(currentFile_.substr(currentFile_.rfind('/') + 1)));
    QMessageBox box(QMessageBox::Question, QStringLiteral("Orvanel"), text,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("unsavedChanges"));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    switch (RunModal(box)) {
    case QMessageBox::Discard:
        return true;
    case QMessageBox::Save:
        // Saved only when the save went through: a failure is shown by the
        // guard, and the roster stays.
        if (currentFile_.empty())
            return saveRoster();
        saveTo(currentFile_);
        return true;
    default:
        return false;
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    bool close = false;
    Guard(this, [&] { close = mayReplaceRoster(); });
    if (close)
        event->accept();
    else
        event->ignore();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (DroppedFile(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const auto file = DroppedFile(event->mimeData());
    if (!file)
        return;
    event->acceptProposedAction();
    Guard(this, [&] {
        if (mayReplaceRoster())
            loadFile(DialogFileName(*file, FileUse::Load), true);
    });
}

std::optional<QString> MainWindow::DroppedFile(const QMimeData* data)
{
    // One file, as Load takes one; several, a folder or what is no file is
    // refused.
    if (!data || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return std::nullopt;
    const QString path = data->urls().constFirst().toLocalFile();
    if (QFileInfo(path).isDir())
        return std::nullopt;
    return path;
}

void MainWindow::rememberFolder(const FileName& file)
{
    const QString folder = QFileInfo(DisplayName(file)).absolutePath();
    Settings::User().setValue(QStringLiteral("lastFolder"), folder);
    for (QFileDialog* dialog : {openDialog_, saveDialog_})
        if (dialog)
            dialog->setDirectory(folder);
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
    // Closing asks first when the roster has changes (closeEvent).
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
    if (event->type() == QEvent::FocusIn) {
        showDefaultFor(watched);
        // What the control says as it takes the focus: the turn as it is.
        static_cast<QWidget*>(watched)->setAccessibleDescription(TurnStatus(*tracker_));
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
