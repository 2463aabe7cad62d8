// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/players/PlayersView.h"

#include "core/PlayersBoard.h"
#include "files/Settings.h"
#include "files/Text.h"
#include "session/PlayersShare.h"
#include "session/Session.h"
#include "ui/controls/Zoom.h"
#include "ui/speech/Announce.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QFontMetrics>
#include <QGridLayout>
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
    int namesShown; // as many as a screen's columns take; the rest are counted
};

constexpr Measures kMeasures{
    .size{800, 600},
    .across = 24,
    .down = 16,
    .namesShown = static_cast<int>(kPlayersNamesShown),
};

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
    heading_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(heading_);
    names_ = new QGridLayout;
    layout->addLayout(names_);
    // The names, with a line of those done before them and one of those
    // after.
    for (int i = 0; i < kMeasures.namesShown + 2; ++i) {
        QLabel* label = makeLabel(this, QStringLiteral("playersName%1").arg(i));
        nameLabels_ << label;
    }
    arrange(static_cast<int>(nameLabels_.size()));
    layout->addStretch(1);
    holders_ = makeLabel(this, QStringLiteral("playersHolders"));
    next_ = makeLabel(this, QStringLiteral("playersNext"));
    layout->addWidget(holders_);
    layout->addWidget(next_);
    details_ = makeLabel(this, QStringLiteral("playersDetails"));
    layout->addWidget(details_);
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

void PlayersView::addSharing(QAction* share)
{
    addAction(share);
}

void PlayersView::open()
{
    // It comes back as it was left: full screen where it was put, or on the
    // primary screen while that one is gone.
    if (!isVisible() && Settings::user().value(Setting::PlayersViewFullScreen) == QLatin1String("1")) {
        fullScreenOn(rememberedScreen(), false);
    } else {
        // Within its screen, however that is scaled: its last lines are the
        // next phase and who holds.
        if (!isVisible())
            if (const QScreen* at = screen())
                resize(size().boundedTo(at->availableGeometry().size() - QSize(8, 32)));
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

namespace {

bool sameRows(const std::vector<PlayersLines::Row>& a, const std::vector<PlayersLines::Row>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const auto& x, const auto& y) { return x.kind == y.kind && x.text == y.text && x.spoken == y.spoken; });
}

bool sameLines(const PlayersLines& a, const PlayersLines& b)
{
    return a.heading == b.heading && a.holders == b.holders && a.next == b.next && a.details == b.details
        && sameRows(a.rows, b.rows);
}

} // namespace

void PlayersView::refresh(bool always)
{
    const PlayersBoard board = boardForPlayers(session_.tracker(), kMeasures.namesShown);
    PlayersLines lines = playersLines(board);
    // Most turn signals leave what the players see as it was: a mark
    // elsewhere in a long order, the toggle of the main window's list.
    if (!always && anyShown_ && sameLines(lines, shown_))
        return;
    const auto setText = [](QLabel* label, const QString& text) {
        if (label->text() != text)
            label->setText(text);
    };
    const auto setSpoken = [](QLabel* label, const QString& name) {
        if (label->accessibleName() != name)
            label->setAccessibleName(name);
    };
    const auto setShown = [](QLabel* label, bool visible) { label->setVisible(visible); };
    setText(heading_, lines.heading);
    nextRow_ = -1;
    for (std::size_t i = 0; i < lines.rows.size(); ++i)
        if (lines.rows[i].kind == PlayersLines::Kind::Next)
            nextRow_ = static_cast<int>(i);
    for (int i = 0; i < nameLabels_.size(); ++i) {
        QLabel* label = nameLabels_[i];
        const auto at = static_cast<std::size_t>(i);
        const PlayersLines::Row row = at < lines.rows.size() ? lines.rows[at] : PlayersLines::Row{};
        // The one due next bold, those done struck through, besides their marks.
        QFont font = label->font();
        font.setBold(row.kind == PlayersLines::Kind::Next);
        font.setStrikeOut(row.kind == PlayersLines::Kind::Done);
        if (label->font() != font)
            label->setFont(font);
        // Names without a mark stand under the marked ones' names.
        setText(label,
            row.kind == PlayersLines::Kind::Due && !row.text.isEmpty() ? QStringLiteral("   ") + row.text : row.text);
        setSpoken(label, row.spoken);
        setShown(label, !row.text.isEmpty());
    }
    setText(holders_, lines.holders);
    setShown(holders_, !lines.holders.isEmpty());
    setText(next_, lines.next);
    setShown(next_, !lines.next.isEmpty());
    setText(details_, lines.details.join(QLatin1Char('\n')));
    setShown(details_, !lines.details.isEmpty());
    for (QLabel* label : {heading_, holders_, next_, details_})
        setSpoken(label, label->text());
    shown_ = std::move(lines);
    anyShown_ = true;
    scaledCurrent_ = false;
    scaleType();
}

double PlayersView::widthAt100(const QFont& face, const QString& text)
{
    QFont font = face;
    font.setPixelSize(100);
    // Struck through or not, a line is as wide.
    font.setStrikeOut(false);
    auto kept = std::find_if(widths_.begin(), widths_.end(), [&](const auto& entry) { return entry.first == font; });
    if (kept == widths_.end()) {
        // A few faces at most; another family or style starts afresh.
        if (widths_.size() >= 4)
            widths_.clear();
        widths_.append({font, {}});
        kept = widths_.end() - 1;
    }
    QHash<QString, double>& widths = kept->second;
    const auto found = widths.constFind(text);
    if (found != widths.constEnd())
        return *found;
    // Bounded: a long combat shows many names over its turns.
    if (widths.size() >= 8192)
        widths.clear();
    const double width = QFontMetrics(font).horizontalAdvance(text);
    widths.insert(text, width);
    return width;
}

void PlayersView::arrange(int rows)
{
    // Down each column, then on to the next: they read in order.
    rows = std::max(1, rows);
    int shown = 0;
    for (const QLabel* label : std::as_const(nameLabels_))
        shown += label->text().isEmpty() ? 0 : 1;
    const int columns = std::max(1, (shown + rows - 1) / rows);
    if (rows == rows_ && columns == columns_)
        return;
    rows_ = rows;
    columns_ = columns;
    for (QLabel* label : std::as_const(nameLabels_))
        names_->removeWidget(label);
    for (int i = 0; i < nameLabels_.size(); ++i)
        names_->addWidget(nameLabels_[i], i % rows, i / rows);
    for (int c = 0; c < names_->columnCount(); ++c)
        names_->setColumnStretch(c, c < columns ? 1 : 0);
}

void PlayersView::scaleType()
{
    // Readable across the room: a name a fifteenth of the window's height,
    // the one due next half as large again, smaller only where the lines
    // would not fit in as many columns as the window takes side by side.
    // The heading is a fifth larger than a name, the holders and the next
    // phase a fifth smaller.
    if (scaledCurrent_ && scaledFor_ == size() && scaledZoom_ == zoom_)
        return;
    scaledCurrent_ = true;
    scaledFor_ = size();
    scaledZoom_ = zoom_;
    QList<const QLabel*> lines;
    for (const QLabel* label : std::as_const(nameLabels_))
        if (!label->text().isEmpty())
            lines << label;
    const double extra = 1.2 + (holders_->isVisibleTo(this) ? 0.8 : 0.0) + (next_->isVisibleTo(this) ? 0.8 : 0.0)
        + (nextRow_ >= 0 ? 0.5 : 0.0)
        + (details_->isVisibleTo(this) ? 0.8 * static_cast<double>(details_->text().count(QLatin1Char('\n')) + 1)
                                       : 0.0);
    const QMargins margins = layout()->contentsMargins();
    const double room = height() - margins.top() - margins.bottom();
    const int across = width() - margins.left() - margins.right();
    const int most = std::max(14, static_cast<int>(height() * zoom_ / 15.0));
    // Each line's width at 100 pixels, in its own face: a bold name is
    // wider than the same name plain.
    const auto widthAt = [this](const QLabel* label, double pixels) {
        return widthAt100(label->font(), label->text()) * pixels / 100.0;
    };
    const auto fitsAcross
        = [&](const QLabel* label, int size) { return label->text().isEmpty() || widthAt(label, size) <= across; };
    int best = 14;
    int bestRows = std::max<int>(1, static_cast<int>(lines.size()));
    const int count = std::max<int>(1, static_cast<int>(lines.size()));
    for (int columns = 1; columns <= std::min(count, 6); ++columns) {
        const int rows = (count + columns - 1) / columns;
        // A line of type takes about a quarter more than its pixel size.
        int size = std::min(most, static_cast<int>(room / (1.3 * (rows + extra))));
        const double column = static_cast<double>(across) / columns;
        while (size > 14) {
            bool fits = fitsAcross(heading_, size * 6 / 5);
            for (int i = 0; i < lines.size() && fits; ++i)
                fits = widthAt(lines[i], i == nextRow_ ? size * 3 / 2 : size) + 16 <= column;
            if (fits)
                break;
            size = std::max(14, size * 9 / 10);
        }
        if (size > best) {
            best = size;
            bestRows = rows;
        }
        if (size >= most)
            break;
    }
    arrange(bestRows);
    const auto sized = [](QLabel* label, int pixels) {
        if (label->font().pixelSize() == pixels)
            return;
        QFont font = label->font();
        font.setPixelSize(pixels);
        label->setFont(font);
    };
    // The one due next as large as its column takes, up to half as large
    // again, never smaller than the others.
    int largest = best * 3 / 2;
    if (nextRow_ >= 0) {
        const double column = static_cast<double>(across) / std::max(1, columns_);
        while (largest > best && widthAt(nameLabels_[nextRow_], largest) + 16 > column)
            --largest;
    }
    sized(heading_, best * 6 / 5);
    for (int i = 0; i < nameLabels_.size(); ++i)
        sized(nameLabels_[i], i == nextRow_ ? largest : best);
    sized(holders_, best * 4 / 5);
    sized(next_, best * 4 / 5);
    sized(details_, best * 4 / 5);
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
    refresh(true);
    scaledCurrent_ = false;
    scaleType();
    QWidget::showEvent(event);
}

} // namespace orvanel
