// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/controls/Look.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QSvgRenderer>
#include <utility>

namespace orvanel {

namespace {

// Fallbacks with similar metrics for desktops without the Windows fonts.
const QStringList& sansFamilies()
{
    static const QStringList families = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
        QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")};
    return families;
}

// Qt takes the first of the families that is installed, so the fallbacks count only where the one
// asked for is missing.
QFont makeFont(const QString& family, int pixels, bool bold)
{
    QFont font;
    font.setFamilies(QStringList{family} + sansFamilies());
    // In pixels, not points, so the text does not grow with the screen's DPI and out of the fixed
    // geometries it is set in.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

QFont windowFont()
{
    return makeFont(QStringLiteral("System"), 13, false);
}

QFont headingFont(int pixels)
{
    return makeFont(QStringLiteral("MS Sans Serif"), pixels, true);
}

// The palette is read at the call: an icon made before a change between light and dark keeps its
// inks until it is made again.
QIcon glyphIcon(const QString& name)
{
    const QString path = QStringLiteral(":/glyphs/%1.svg").arg(name);
    // Lightness runs from 0 to 255, so 128 parts the light half from the dark.
    if (QGuiApplication::palette().color(QPalette::Button).lightness() >= 128)
        return QIcon(path);
    // On dark buttons the glyphs' inks are lightened, so that they stand out
    // as they do on light ones.
    static const std::pair<const char*, const char*> lightened[] = {{"#0a7d12", "#6fdc6f"}, {"#c8141e", "#ff7b7b"},
        {"#1a3f9c", "#8fb4ff"}, {"#303030", "#d8d8d8"}, {"#5a3413", "#e0b080"}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QIcon(path);
    QByteArray svg = file.readAll();
    // Matches exact bytes, so an ink written in capitals or by name stays as it is. No lightened
    // ink is itself in the left column, so the order of the pairs does not matter.
    for (const auto& [from, to] : lightened)
        svg.replace(from, to);
    QSvgRenderer renderer(svg);
    QIcon icon;
    // A pixmap for each size, doubles included: an 18 pixel icon on a screen at twice the scale
    // finds its 36.
    for (const int side : {16, 18, 24, 32, 36, 48, 64}) {
        QPixmap pixmap(side, side);
        // A new pixmap's contents are undefined until filled.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon appIcon()
{
    return glyphIcon(QStringLiteral("orvanel"));
}

void setFixedFrame(QWidget* window, int width, int height)
{
    // Keeps only the window's type from its old flags; with the customize hint, no minimize or
    // maximize button comes by default. Changing flags hides a window already shown, so call this
    // before showing it.
    window->setWindowFlags((window->windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(width, height);
    window->setFont(windowFont());
}

void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame counts the title bar, and move() places the frame's corner too: a 400 by 300 frame
    // on 1920 by 1040 from the origin goes to 760, 370.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QLabel* addLabel(
    QWidget* parent, const QString& objectName, const QString& text, const QRect& geometry, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // Otherwise Qt would guess, and text that looks like markup would lose its tags.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    label->setFont(font);
    // The headings take the palette's window text: black in a light look,
    // light in a dark one.
    return label;
}

QPushButton* makeButton(
    QWidget* parent, const QString& objectName, const QString& text, const QString& glyph, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setGeometry(geometry);
    if (!glyph.isEmpty()) {
        button->setIcon(glyphIcon(glyph));
        button->setIconSize(QSize(18, 18));
    }
    button->setAccessibleName(text);
    return button;
}

void CentredDialog::showEvent(QShowEvent* event)
{
    // At every showing, so a dialog dragged aside opens in the middle again.
    centreOnScreen(this);
    // The focus shows from the start, not only after the first Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    QDialog::showEvent(event);
}

} // namespace orvanel
