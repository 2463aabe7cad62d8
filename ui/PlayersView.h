// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QLabel;
class QScreen;
class QVBoxLayout;

namespace orvanel {

class Session;

// The Players' View, for a second screen, a TV or a projector at the table:
// the turn and phase, who acts in it with those done set apart and the one
// due next first, the holders and the next phase's first actor, in type that
// grows with the window. It never shows Speed, Dexterity or notes, nor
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
    void refresh();
    void scaleType();
    void toggleFullScreen();
    void listScreens();
    // The screen last chosen while it is there, else the primary.
    static QScreen* rememberedScreen();

    const Session& session_;
    QLabel* heading_;
    QVBoxLayout* names_;
    QList<QLabel*> nameLabels_;
    QLabel* holders_;
    QLabel* next_;
    QWidget* keys_ = nullptr;
    QAction* fullScreenAction_ = nullptr;
    QList<QAction*> screenEntries_;
    double zoom_ = 1.0;
    bool refreshPending_ = false;
};

} // namespace orvanel
