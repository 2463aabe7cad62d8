// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "session/PlayersShare.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QWidget>

class QAction;
class QLabel;
class QScreen;
class QGridLayout;

namespace orvanel {

class Session;

// The Players' View, for a second screen, a TV or a projector at the table:
// the turn and phase large at the top, who acts in it with those done set
// apart and the one due next largest, in as many columns as the screen
// takes, the holders and the next phase's first actor, in type that grows
// with the window. It never shows Speed, Dexterity or notes, nor
// anything of a character hidden from the players.
class PlayersView : public QWidget {
    Q_OBJECT

public:
    explicit PlayersView(const Session& session, QWidget* parent = nullptr);

    // Shows the view, or brings it to the front; full screen on its screen
    // when it was left so.
    void open();
    // Full screen on this screen, which the view comes back to next time
    // unless told not to remember it.
    void fullScreenOn(QScreen* screen, bool remember = true);
    // Share with Players, in the view's menu.
    void addSharing(QAction* share);
    // Keys of the other windows that work here too, should the view ever
    // have the focus; kept out of its context menu.
    void addKeys(const QList<QAction*>& actions);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createLayout();
    void createActions();
    void createMenus();
    // Reads the lines; sets the labels and sizes the type only where they
    // read otherwise than those shown, unless told to anyway (on show).
    void refresh(bool always = false);
    void scaleType();
    // A line's width at 100 pixels in this face, kept: the same names come
    // back step after step, and shaping them is most of a refresh.
    double widthAt100(const QFont& face, const QString& text);
    // The names' labels in as many columns of these rows as they take.
    void arrange(int rows);
    void toggleFullScreen();
    void listScreens();
    // The screen last chosen while it is there, else the primary.
    static QScreen* rememberedScreen();

    const Session& session_;
    QLabel* heading_;
    QGridLayout* names_;
    int nextRow_ = -1; // the label of the one due next, largest; -1: none
    int columns_ = 0; // the names' columns, as laid out
    int rows_ = 0;
    QList<QLabel*> nameLabels_;
    QLabel* holders_;
    QLabel* next_;
    QLabel* details_ = nullptr; // what the players are let see of counters and notes
    QWidget* keys_ = nullptr;
    QAction* fullScreenAction_ = nullptr;
    QList<QAction*> screenEntries_;
    double zoom_ = 1.0;
    bool refreshPending_ = false;
    PlayersLines shown_; // the lines as last set
    bool anyShown_ = false;
    // The widths kept, by face (bold or plain, the window's family).
    QList<QPair<QFont, QHash<QString, double>>> widths_;
    // What the type was last sized for: the window, the zoom, the lines.
    QSize scaledFor_;
    double scaledZoom_ = 0.0;
    bool scaledCurrent_ = false;
};

} // namespace orvanel
