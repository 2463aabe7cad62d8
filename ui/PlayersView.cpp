// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/PlayersView.h"

#include "core/PlayersBoard.h"
#include "files/Settings.h"
#include "files/Text.h"
#include "session/Session.h"
#include "ui/Announce.h"
#include "ui/Zoom.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace orvanel {

namespace {

// The view's measurements: its size when first shown, the margins about
// its lines, and how many names it shows.
struct Measures {
    QSize size;
    int across; // left and right of the lines
    int down; // above and below them
    int namesShown; // as many as the room takes across a table; the rest are counted
};

constexpr Measures kMeasures{
    .size{800, 600},
    .across = 24,
    .down = 16,
    .namesShown = 10,
};

QString joined(const std::vector<std::string>& names)
{
    QStringList texts;
    for (const auto& name : names)
        texts << toQString(name);
    return texts.join(QStringLiteral(", "));
}

QLabel* makeLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

namespace {

// A window of its own to assistive technology, which reads its lines in
// order; not the filler a plain widget is.
QAccessibleInterface* viewAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(PlayersView::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

PlayersView::PlayersView(const Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
{
    static const bool installed = [] {
        QAccessible::installFactory(viewAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("playersView"));
    setWindowTitle(tr("Players' View"));
    // The program ends with its main window, view or no view.
    setAttribute(Qt::WA_QuitOnClose, false);
    // It opens for the players: the focus stays with the game master.
    setAttribute(Qt::WA_ShowWithoutActivating);
    createLayout();
    createActions();
    createMenus();
    // A step tells of the turn and of the combat: one reading serves both,
    // before the view is next painted; a closed view reads when it opens.
    const auto follow = [this] {
        if (!isVisible() || refreshPending_)
            return;
        refreshPending_ = true;
        QTimer::singleShot(0, this, [this] {
            refreshPending_ = false;
            refresh();
        });
    };
    connect(&session_, &Session::turnChanged, this, follow);
    connect(&session_, &Session::combatChanged, this, follow);
    refresh();
}

void PlayersView::createLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMeasures.across, kMeasures.down, kMeasures.across, kMeasures.down);
    // The type follows the window, never the other way round.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    heading_ = makeLabel(this, QStringLiteral("playersHeading"));
    layout->addWidget(heading_);
    names_ = new QVBoxLayout;
    layout->addLayout(names_);
    // The names, with a line of those done before them and one of those
    // after.
    for (int i = 0; i < kMeasures.namesShown + 2; ++i) {
        QLabel* label = makeLabel(this, QStringLiteral("playersName%1").arg(i));
        names_->addWidget(label);
        nameLabels_ << label;
    }
    layout->addStretch(1);
    holders_ = makeLabel(this, QStringLiteral("playersHolders"));
    next_ = makeLabel(this, QStringLiteral("playersNext"));
    layout->addWidget(holders_);
    layout->addWidget(next_);
    resize(kMeasures.size);
    // Speaks for the combat's keys while the view has the focus.
    new Announcer(this);
    // Holds the keys of the other windows, out of the view's context menu;
    // keys work only through a widget that is shown.
    keys_ = new QWidget(this);
    keys_->setObjectName(QStringLiteral("playersKeys"));
    keys_->setGeometry(0, 0, 0, 0);
    keys_->setFocusPolicy(Qt::NoFocus);
}

void PlayersView::addKeys(const QList<QAction*>& actions)
{
    keys_->addActions(actions);
}

void PlayersView::createActions()
{
    // F11, and a full screen entry for each screen, kept to the screens
    // there are as they come and go.
    fullScreenAction_ = new QAction(tr("Full Screen"), this);
    fullScreenAction_->setObjectName(QStringLiteral("fullScreenAction"));
    fullScreenAction_->setShortcut(QKeySequence(Qt::Key_F11));
    connect(fullScreenAction_, &QAction::triggered, this, &PlayersView::toggleFullScreen);
    addAction(fullScreenAction_);
    listScreens();
    connect(qApp, &QGuiApplication::screenAdded, this, &PlayersView::listScreens);
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen* gone) {
        // Qt moves a window off a screen that is gone; a full-screen view
        // fills the primary instead, and still goes back to its own screen
        // when that returns.
        const bool wasThere = isFullScreen() && screen() == gone;
        QTimer::singleShot(0, this, [this, wasThere] {
            listScreens();
            if (wasThere)
                fullScreenOn(QGuiApplication::primaryScreen(), false);
        });
    });
    addZoom(this, Setting::PlayersViewZoom, [this](double factor) {
        zoom_ = factor;
        scaleType();
    });
}

void PlayersView::createMenus()
{
    // The context menu: the view's own actions, full screen first, then an
    // entry for each screen and the zoom.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void PlayersView::open()
{
    // It comes back as it was left: full screen where it was put, or on the
    // primary screen while that one is gone.
    if (!isVisible() && Settings::user().value(Setting::PlayersViewFullScreen) == QLatin1String("1")) {
        fullScreenOn(rememberedScreen(), false);
    } else {
        show();
    }
    // Shown to the players; the game master stays where they were.
    raise();
}

QScreen* PlayersView::rememberedScreen()
{
    const QString name = Settings::user().value(Setting::PlayersViewScreen);
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto found = std::find_if(screens.begin(), screens.end(), [&](QScreen* s) { return s->name() == name; });
    return found == screens.end() ? QGuiApplication::primaryScreen() : *found;
}

void PlayersView::listScreens()
{
    for (QAction* entry : std::as_const(screenEntries_)) {
        removeAction(entry);
        delete entry;
    }
    screenEntries_.clear();
    for (QScreen* screen : QGuiApplication::screens()) {
        // By name: the screen itself may be gone by the time it is chosen.
        const QString name = screen->name();
        auto* on = new QAction(tr("Full Screen on %1").arg(name), this);
        connect(on, &QAction::triggered, this, [this, name] {
            const QList<QScreen*> screens = QGuiApplication::screens();
            const auto found
                = std::find_if(screens.begin(), screens.end(), [&](QScreen* s) { return s->name() == name; });
            if (found != screens.end())
                fullScreenOn(*found);
        });
        addAction(on);
        screenEntries_ << on;
    }
}

void PlayersView::fullScreenOn(QScreen* screen, bool remember)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (remember) {
        Settings::user().setValue(Setting::PlayersViewScreen, screen->name());
        Settings::user().setValue(Setting::PlayersViewFullScreen, QStringLiteral("1"));
    }
    if (isFullScreen() && this->screen() == screen)
        return;
    if (isFullScreen())
        showNormal();
    // The window manager fills the screen the window stands on: put it there
    // first.
    if (!isVisible() || this->screen() != screen)
        setGeometry(screen->availableGeometry().adjusted(40, 40, -40, -40));
    winId();
    windowHandle()->setScreen(screen);
    showFullScreen();
}

void PlayersView::toggleFullScreen()
{
    if (isFullScreen()) {
        Settings::user().setValue(Setting::PlayersViewFullScreen, QStringLiteral("0"));
        showNormal();
        return;
    }
    fullScreenOn(rememberedScreen());
}

void PlayersView::refresh()
{
    const PlayersBoard board = boardForPlayers(session_.tracker(), kMeasures.namesShown);
    heading_->setText(tr("Turn %1 \u00B7 Phase %2").arg(board.turn).arg(board.phase));
    // The lines of the phase: those done before the ones shown counted, the
    // names around the one due next, those after counted.
    struct Row {
        QString text;
        bool bold = false;
        bool struck = false;
        QString spoken = {}; // what a screen reader reads; the text when empty
    };
    std::vector<Row> rows;
    if (board.before > 0)
        rows.push_back({QStringLiteral("\u2713 ") + tr("%1 done").arg(board.before), false, false,
            tr("%1 done").arg(board.before)});
    for (const auto& actor : board.actors) {
        // Set apart by a mark and by how they are drawn, not by colour; read
        // with a word for the mark.
        const QString name = toQString(actor.name);
        if (actor.next)
            rows.push_back({QStringLiteral("\u25B6 ") + name, true, false, tr("%1, next").arg(name)});
        else if (actor.done)
            rows.push_back({QStringLiteral("\u2713 ") + name, false, true, tr("%1, done").arg(name)});
        else
            rows.push_back({QStringLiteral("   ") + name});
    }
    if (board.after > 0)
        rows.push_back({tr("and %1 more").arg(board.after)});
    if (rows.empty())
        rows.push_back({tr("Nobody acts in this phase")});
    for (int i = 0; i < nameLabels_.size(); ++i) {
        QLabel* label = nameLabels_[i];
        const Row row = static_cast<std::size_t>(i) < rows.size() ? rows[static_cast<std::size_t>(i)] : Row{};
        QFont font = label->font();
        font.setBold(row.bold);
        font.setStrikeOut(row.struck);
        if (label->font() != font)
            label->setFont(font);
        label->setText(row.text);
        label->setAccessibleName(row.spoken.isEmpty() ? row.text.trimmed() : row.spoken);
        label->setVisible(!row.text.isEmpty());
    }
    QString holders = joined(board.holders);
    if (board.moreHolders > 0)
        holders = tr("%1 and %2 more").arg(holders).arg(board.moreHolders);
    holders_->setText(board.holders.empty() ? QString() : tr("Holding: %1").arg(holders));
    holders_->setVisible(!board.holders.empty());
    next_->setText(board.nextPhase == 0
            ? QString()
            : tr("Next: phase %1, %2").arg(board.nextPhase).arg(toQString(board.nextFirst)));
    next_->setVisible(board.nextPhase != 0);
    for (QLabel* label : {heading_, holders_, next_})
        label->setAccessibleName(label->text());
    scaleType();
}

void PlayersView::scaleType()
{
    // Readable across the room: a name a fifteenth of the window's height,
    // smaller only where the lines shown would not fit in it. The heading
    // is a fifth larger, the holders and the next phase a fifth smaller.
    double lines = 0;
    for (const QLabel* label : std::as_const(nameLabels_))
        lines += label->isVisibleTo(this) ? 1.0 : 0.0;
    lines += 1.2 + (holders_->isVisibleTo(this) ? 0.8 : 0.0) + (next_->isVisibleTo(this) ? 0.8 : 0.0);
    const QMargins margins = layout()->contentsMargins();
    const double room = height() - margins.top() - margins.bottom();
    // A line of type takes about a quarter more than its pixel size.
    const double fits = room / (1.3 * lines);
    int names = std::max(14, static_cast<int>(std::min(height() * zoom_ / 15.0, fits)));
    // Nor wider than the window: each line measured in its own face, as a
    // bold name is wider than the same name plain.
    const int across = width() - margins.left() - margins.right();
    const auto fitsAcross = [&](int pixels) {
        const auto within = [&](const QLabel* label, int size) {
            if (!label->isVisibleTo(this) || label->text().isEmpty())
                return true;
            QFont font = label->font();
            font.setPixelSize(std::max(1, size));
            return QFontMetrics(font).horizontalAdvance(label->text()) <= across;
        };
        return within(heading_, pixels * 6 / 5)
            && std::all_of(
                nameLabels_.cbegin(), nameLabels_.cend(), [&](const QLabel* l) { return within(l, pixels); });
    };
    while (names > 14 && !fitsAcross(names))
        names = std::max(14, names * 9 / 10);
    const auto sized = [](QLabel* label, int pixels) {
        if (label->font().pixelSize() == pixels)
            return;
        QFont font = label->font();
        font.setPixelSize(pixels);
        label->setFont(font);
    };
    sized(heading_, names * 6 / 5);
    for (QLabel* label : std::as_const(nameLabels_))
        sized(label, names);
    sized(holders_, names * 4 / 5);
    sized(next_, names * 4 / 5);
}

void PlayersView::keyPressEvent(QKeyEvent* event)
{
    // Esc leaves full screen, as in any player of pictures.
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        toggleFullScreen();
        return;
    }
    QWidget::keyPressEvent(event);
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
