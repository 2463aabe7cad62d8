// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/RosterFile.h"
#include "ui/controls/CommandActions.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

class QAction;
class QFileDialog;
class QLabel;
class QPushButton;

namespace orvanel {

class Announcer;
class FileDialogs;
class NameListView;
class OrderModel;
class Session;

// The main window: the phase, the names that act in it, and the buttons
// that start every operation. It asks the session for every change and
// shows what the session says changed; the dialogs are opened by whoever
// answers its requests.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(Session& session, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Starts the turn and loads the roster (or opens the combat file) named
    // at start, if any; a failure shows in the error box.
    void start(const std::optional<FileName>& roster);

    QFileDialog* openDialog();
    QFileDialog* saveDialog();

    // Load, Save, Exit, About, Turn Chart, Undo and Redo with their keys,
    // for every window in which the keys are to work.
    const CommandActions& commandActions() const { return commands_; }
    // More commands for the order list's context menu, after a separator.
    void addContextActions(const QList<QAction*>& actions);

signals:
    // Add, Edit and About: the dialog is to be shown, modally. The focus
    // comes back to where it was once the request has been answered.
    void addCharacterRequested();
    void editCharactersRequested();
    void aboutRequested();
    // Ctrl+T, or "Turn Chart…" on the order list.
    void turnChartRequested();
    // Ctrl+Shift+P, or "Players' View…" on the order list or the board.
    void playersViewRequested();
    // The window closes for good: the user chose Exit and nothing holds it.
    void closing();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createLayout();
    void createActions();
    void createMenus();
    // The window follows the session: the turn, whether it is saved, its
    // failures.
    void followSession();
    void markFirstDueActed();
    void loadRoster();
    void loadFile(const std::optional<FileName>& name);
    // Whether the Save went through; false when its dialog was cancelled.
    bool saveRoster();
    void saveTo(const FileName& name);
    // A combat file: saved to the combat's own file (Save Combat, asking
    // for a name while it has none) or under a name asked for; each false
    // when its dialog was cancelled. Opened from the one given, or asked
    // for, once unsaved changes are seen to.
    bool saveCombat();
    bool saveCombatAs();
    // Returns the name written.
    FileName saveCombatTo(const FileName& name);
    void openCombat(const std::optional<FileName>& name);
    // With unsaved changes, asks whether to save them first; false: Cancel.
    bool mayReplaceRoster();
    // With a combat under way that its file does not hold, asks whether to
    // save it first; false: Cancel.
    bool mayDropCombat();
    // Before a Load or an Open Combat: the combat, then the roster.
    bool mayReplaceSession();
    void requestKeepingFocus(void (MainWindow::*request)());
    void showTurn();
    void showDefaultFor(QObject* focused);

    Session& session_;
    std::unique_ptr<FileDialogs> fileDialogs_;
    QLabel* phaseLabel_;
    OrderModel* orderModel_;
    NameListView* orderList_;
    QPushButton* nextPhaseButton_;
    QPushButton* resetButton_;
    QPushButton* loadButton_;
    QPushButton* saveButton_;
    QPushButton* addButton_;
    QPushButton* editButton_;
    QPushButton* aboutButton_;
    QPushButton* exitButton_;
    QList<QPushButton*> buttons_;
    QAction* nextPhaseAction_ = nullptr;
    CommandActions commands_;
    Announcer* announcer_;
};

} // namespace orvanel
