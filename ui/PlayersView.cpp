// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/PlayersView.h"

#include "core/PlayersBoard.h"
#include "files/Settings.h"
#include "files/Text.h"
#include "session/Session.h"
#include "ui/Zoom.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace orvanel {

namespace {

// As many names as the room takes across a table; the rest are counted.
constexpr int kNamesShown = 10;

QString Joined(const std::vector<std::string>& names)
{
    QStringList texts;
    for (const auto& name : names)
        texts << ToQString(name);
    return texts.join(QStringLiteral(", "));
}

QLabel* MakeLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

PlayersView::PlayersView(const Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
{
    setObjectName(QStringLiteral("playersView"));
    setWindowTitle(QStringLiteral("Players' View"));
    // The program ends with its main window, view or no view.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    heading_ = MakeLabel(this, QStringLiteral("playersHeading"));
    layout->addWidget(heading_);
    names_ = new QVBoxLayout;
    layout->addLayout(names_);
    for (int i = 0; i <= kNamesShown; ++i) {
        QLabel* label = MakeLabel(this, QStringLiteral("playersName%1").arg(i));
        names_->addWidget(label);
        nameLabels_ << label;
    }
    layout->addStretch(1);
    holders_ = MakeLabel(this, QStringLiteral("playersHolders"));
    next_ = MakeLabel(this, QStringLiteral("playersNext"));
    layout->addWidget(holders_);
    layout->addWidget(next_);
    resize(800, 600);

    // F11, and a full screen entry for each screen in the context menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* full = new QAction(tr("Full Screen"), this);
    full->setObjectName(QStringLiteral("fullScreenAction"));
    full->setShortcut(QKeySequence(Qt::Key_F11));
    connect(full, &QAction::triggered, this, &PlayersView::toggleFullScreen);
    addAction(full);
    for (QScreen* screen : QGuiApplication::screens()) {
        auto* on = new QAction(tr("Full Screen on %1").arg(screen->name()), this);
        connect(on, &QAction::triggered, this, [this, screen] { fullScreenOn(screen); });
        addAction(on);
    }
    AddZoom(this, QStringLiteral("playersViewZoom"), [this](double factor) {
        zoom_ = factor;
        scaleType();
    });
    connect(&session_, &Session::turnChanged, this, &PlayersView::refresh);
    connect(&session_, &Session::combatChanged, this, &PlayersView::refresh);
    refresh();
}

void PlayersView::open()
{
    show();
    raise();
    activateWindow();
}

void PlayersView::fullScreenOn(QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    Settings::User().setValue(QStringLiteral("playersViewScreen"), screen->name());
    if (isFullScreen())
        showNormal();
    setGeometry(screen->geometry());
    if (windowHandle())
        windowHandle()->setScreen(screen);
    showFullScreen();
}

void PlayersView::toggleFullScreen()
{
    if (isFullScreen()) {
        showNormal();
        return;
    }
    // Where it was last put, while that screen is there; else the primary.
    const QString name = Settings::User().value(QStringLiteral("playersViewScreen"));
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto found = std::find_if(screens.begin(), screens.end(), [&](QScreen* s) { return s->name() == name; });
    fullScreenOn(found == screens.end() ? QGuiApplication::primaryScreen() : *found);
}

void PlayersView::refresh()
{
    const PlayersBoard board = BoardForPlayers(session_.tracker());
    heading_->setText(tr("Turn %1 \u00B7 Phase %2").arg(board.turn).arg(board.phase));
    const int shown = std::min<int>(static_cast<int>(board.actors.size()), kNamesShown);
    for (int i = 0; i < nameLabels_.size(); ++i) {
        QLabel* label = nameLabels_[i];
        QString text;
        QFont font = label->font();
        font.setBold(false);
        font.setStrikeOut(false);
        if (i < shown) {
            const auto& actor = board.actors[static_cast<std::size_t>(i)];
            // Set apart by a mark and by how they are drawn, not by colour.
            if (actor.next) {
                text = QStringLiteral("\u25B6 ") + ToQString(actor.name);
                font.setBold(true);
            } else if (actor.done) {
                text = QStringLiteral("\u2713 ") + ToQString(actor.name);
                font.setStrikeOut(true);
            } else {
                text = QStringLiteral("   ") + ToQString(actor.name);
            }
        } else if (i == shown && static_cast<int>(board.actors.size()) > shown) {
            text = tr("and %1 more").arg(board.actors.size() - static_cast<std::size_t>(shown));
        } else if (i == 0 && board.actors.empty()) {
            text = tr("Nobody acts in this phase");
        }
        label->setFont(font);
        label->setText(text);
        label->setAccessibleName(text.trimmed());
        label->setVisible(!text.isEmpty());
    }
    holders_->setText(board.holders.empty() ? QString() : tr("Holding: %1").arg(Joined(board.holders)));
    holders_->setVisible(!board.holders.empty());
    next_->setText(board.nextPhase == 0
            ? QString()
            : tr("Next: phase %1, %2").arg(board.nextPhase).arg(ToQString(board.nextFirst)));
    next_->setVisible(board.nextPhase != 0);
    for (QLabel* label : {heading_, holders_, next_})
        label->setAccessibleName(label->text());
}

void PlayersView::scaleType()
{
    // Readable across the room: a name a fifteenth of the window's height.
    const int names = std::max(14, static_cast<int>(height() * zoom_ / 15.0));
    const auto sized = [](QLabel* label, int pixels) {
        QFont font = label->font();
        font.setPixelSize(pixels);
        label->setFont(font);
    };
    sized(heading_, names * 6 / 5);
    for (QLabel* label : nameLabels_)
        sized(label, names);
    sized(holders_, names * 4 / 5);
    sized(next_, names * 4 / 5);
}

void PlayersView::resizeEvent(QResizeEvent* event)
{
    scaleType();
    QWidget::resizeEvent(event);
}

void PlayersView::showEvent(QShowEvent* event)
{
    refresh();
    scaleType();
    QWidget::showEvent(event);
}

} // namespace orvanel
