// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"
#include "session/RowCommand.h"
#include "ui/controls/CommandActions.h"
#include "ui/controls/Zoom.h"

#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QFont;
class QLabel;
class QMenu;
class QScreen;
class QTableView;

namespace orvanel {

class Announcer;
class BoardHeaderProxy;
class BoardTable;
class BoardOutput;
class LogPane;
class Session;
class TurnChartModel;

// The Turn Chart, the combat board: who acts in which phase of the turn and
// what each did, beside the main window, with the combat's commands on the
// current row in its Combat menu and the row's context menu.
//
// Its parts each have a source of their own: the window, its menus and how
// it follows the session here (TurnChartWindow.cpp); the row commands
// (BoardCommands.cpp), those that ask first (BoardDialogs.cpp), the current
// row and its focus (BoardCurrentRow.cpp), its size and place
// (BoardPlacement.cpp).
class TurnChartWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit TurnChartWindow(Session& session, QWidget* parent = nullptr);

    // Shows the chart, or brings it to the front.
    void open();
    // The program's commands (Load, Save, Undo, Redo...), whose keys work
    // here too; Undo and Redo join the Combat menu.
    void addCommands(const CommandActions& commands);
    // Share with Players, at the end of the File menu.
    void addSharing(QAction* share);
    // More commands for the File menu, after a separator (Add from File,
    // Import, Export Characters).
    void addFileCommands(const QList<QAction*>& actions);
    // The board's combat commands, for another window whose keys are to
    // work as here.
    QList<QAction*> combatActions() const;

signals:
    // Closed by the user, who goes back to the main window.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createLayout();
    // The row commands, from one table of what each is, does and says.
    void createActions();
    struct RowEntry;
    // A row command chosen: on every row selected, else the current one.
    void runRow(const RowEntry& entry);
    // Set Counters for All, Next Phase, Reset, Close.
    void createBoardActions();
    // The board's text grows and shrinks, its rows with it.
    void createZoom();
    // The focus kept on the current row's cell in the current phase, told
    // to a screen reader; at a phase step on the one due next.
    void keepFocusOnCell();
    void tellCellSoon();
    void tellCell();
    void createMenus();
    // The board follows the session's turn and combat, and the current row.
    void followSession();
    // Who's Up and This Character in the Combat menu, What the Players See
    // in the View menu.
    void addSpokenCommands(const CommandActions& commands);
    QAction* addRowCommand(const QString& text, const QString& name, const QKeySequence& key);
    // "Turn Chart", with the combat file's name once the combat has one.
    void showCombatFile();
    // The roster line of the current row, or -1.
    int currentLine() const;
    // What is said of a deed done on a roster line, made whole from what
    // the deed alone says ("Bea is stunned").
    using Saying = std::function<QString(int, const QString&)>;
    // Runs a rule on the current row's character and says how it went.
    // more: the whole saying of the deed, once the rule is applied.
    void onRow(
        const std::function<bool(int)>& rule, const QString& done, const QString& refused, const Saying& more = {});
    // The deed's saying with when a stunned character recovers: "Bea is
    // stunned; recovers in phase 6".
    QString recoversWhen(int line, const QString& done) const;
    // Keeps the current row on this roster line's character.
    void follow(int line);
    // Makes the cell current, its row the one selected.
    void makeCurrent(int row, int column);
    // The current row on the one due next, where there is one.
    void toNextDue();
    void greet();
    void widenToFit();
    void toggleOut();
    void toggleHidden();
    // What the players are shown of the current row's counters and notes.
    void createPlayersActions();
    void showCounters(CountersShown shown);
    void toggleNotesShown();
    void addNote();
    void removeNote();
    // Why a mark on the line was refused, when it is not the rule's own
    // word: the line does not read, or the phase has no order.
    QString refusal(int line) const;
    void addCopies();
    void editCounters();
    void setCountersForAll();
    // Every row selected, else the current one: whom a Damage hits, in the
    // board's order.
    std::vector<int> chosenLines() const;
    void damage();
    // The command on every row selected, when more than one is: true when
    // it went there, said as one sentence.
    bool onSelection(RowCommand command, const RowDetail& detail = {});
    // Damage typed in a counter's cell: on that row, or on every row
    // selected when it is one of them.
    void damageTyped(int row, int column, const QString& text);
    void showTurn();
    // The current phase's column.
    int phaseColumn() const;
    // Scrolls the current phase's column into view.
    void showPhase();
    // Sizes the columns to their contents in this font.
    void fitColumns(const QFont& font);
    // The names' width for every row, or widened for the rows first to last.
    // Each counter's column as wide as its widest value, with room for
    // "down" only while one there is down; true if one changed.
    bool fitCounters(const QFont& font);
    void fitNames(const QFont& font, int first = -1, int last = -1);
    void place();
    // Within the screen's room.
    void fitToScreen(const QScreen* screen);
    // The Log pane beside the board, and the phase of an entry chosen there.
    void createLog();
    void showLogged(int turn, int phase);

    Session& session_;
    TurnChartModel* model_;
    BoardHeaderProxy* rows_;
    BoardTable* table_;
    QLabel* turnLabel_;
    QLabel* statusLine_;
    bool elsewhere_ = false; // the user went to another window of the program
    QAction* actedAction_ = nullptr;
    QAction* holdAction_ = nullptr;
    QAction* abortAction_ = nullptr;
    QAction* stunAction_ = nullptr;
    QAction* outAction_ = nullptr;
    QAction* hideAction_ = nullptr;
    QMenu* playersCountersMenu_ = nullptr;
    QList<QAction*> countersShownActions_; // none, exact, words
    QAction* notesShownAction_ = nullptr;
    QAction* noteAction_ = nullptr;
    QAction* removeNoteAction_ = nullptr;
    QAction* copiesAction_ = nullptr;
    QAction* countersAction_ = nullptr;
    QAction* damageAction_ = nullptr;
    QAction* countersForAllAction_ = nullptr;
    QAction* nextPhaseAction_ = nullptr;
    QAction* resetAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    ZoomActions zoomActions_{};
    QMenu* combatMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    Announcer* announcer_;
    LogPane* logPane_ = nullptr;
    BoardOutput* output_ = nullptr;
    bool placed_ = false;
    int firstWidth_ = 0; // as made, before anyone resized it
    int namesWidest_ = 0; // the widest name measured, within the cap
    QPoint shownStep_; // the turn and phase last shown
    int dueNext_ = -1; // the line due next, as last shown
    bool tellPending_ = false;
    std::pair<int, int> stepSeen_{-1, -1}; // the turn and phase last stepped to
};

} // namespace orvanel
