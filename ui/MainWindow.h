// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/Commands.h"
#include "files/RosterFile.h"

#include <QList>
#include <QWidget>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QFileDialog;
class QMimeData;
class QUndoStack;
class QLabel;
class QPushButton;

namespace orvanel {

class Announcer;
class NameListView;
class OrderModel;
class RandomSource;
class Tracker;

// The main window: the phase, the names that act in it, and the buttons
// that start every operation. It owns the tracker the dialogs work on; the
// dialogs themselves are opened by whoever answers its requests.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    // Starts the tracker, loads the roster named by the one command-line
    // argument (bytes, as the system gave them), and builds the first order.
    explicit MainWindow(const std::vector<std::string>& arguments, std::unique_ptr<RandomSource> random = nullptr,
        QWidget* parent = nullptr);
    ~MainWindow() override;

    Tracker& tracker() { return *tracker_; }

    // The file dialogs of Load and Save; made on first use, since building
    // one takes longer than the rest of start-up together.
    QFileDialog* openDialog();
    QFileDialog* saveDialog();

    // A change of the roster a dialog made, for Undo (Ctrl+Z) and Redo
    // (Ctrl+Shift+Z, Ctrl+Y).
    void recordChange(const orvanel::RosterChange& change);
    void undo();
    void redo();

signals:
    // Add, Edit and About: the dialog is to be shown, modally. The focus
    // comes back to where it was once the request has been answered.
    void addCharacterRequested();
    void editCharactersRequested();
    void aboutRequested();
    // Ctrl+T, or "Turn Chart…" on the order list.
    void turnChartRequested();
    // The roster, the phase or the order shown may have changed.
    void turnChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nextPhase();
    void resetPhase();
    void toggleOrder();
    void loadRoster();
    void loadFile(const std::optional<FileName>& name, bool undoable);
    // Whether the Save went through; false when its dialog was cancelled.
    bool saveRoster();
    // Saves under this name (as ".orv"), which the roster then has.
    void saveTo(const FileName& name);
    void markSaved();
    // With unsaved changes, asks whether to save them first; false: Cancel.
    bool mayReplaceRoster();
    void rememberFolder(const FileName& file);
    static std::optional<QString> DroppedFile(const QMimeData* data);
    void exitProgram();
    void requestKeepingFocus(void (MainWindow::*request)());

    void showTrackerState();
    void showDefaultFor(QObject* focused);

    std::unique_ptr<Tracker> tracker_;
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
    Announcer* announcer_;
    QFileDialog* openDialog_ = nullptr;
    QFileDialog* saveDialog_ = nullptr;
    QUndoStack* history_;
    std::exception_ptr historyFailure_; // what an undo or redo raised
    FileName currentFile_; // the roster's file, empty for a new roster
    unsigned long savedRevision_ = 0;
    QString lastOpened_;
    QString lastSaved_;
};

} // namespace orvanel
