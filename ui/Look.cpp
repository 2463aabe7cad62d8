// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/Look.h"

#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

namespace orvanel {

namespace {

// Fallbacks with similar metrics for desktops without the Windows fonts.
const QStringList& SansFamilies()
{
    // Built once, at the first call, and kept until the program ends, so returning a reference is
    // fine.
    static const QStringList families = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
        QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")};
    return families;
}

QFont MakeFont(const QString& family, int pixels, bool bold)
{
    QFont font;
    // Qt tries the families in order, so the fallbacks count only where the wanted one is not
    // installed.
    font.setFamilies(QStringList{family} + SansFamilies());
    // Pixels, not points, to fit the fixed pixel geometries the widgets are given.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

QFont WindowFont()
{
    return MakeFont(QStringLiteral("System"), 13, false);
}

QFont HeadingFont(int pixels)
{
    return MakeFont(QStringLiteral("MS Sans Serif"), pixels, true);
}

QIcon Glyph(const QString& name)
{
    return QIcon(QStringLiteral(":/glyphs/%1.svg").arg(name));
}

QIcon AppIcon()
{
    return Glyph(QStringLiteral("orvanel"));
}

void SetFixedFrame(QWidget* window, int width, int height)
{
    // Keeps only the window type, such as dialog, from the old flags. CustomizeWindowHint turns
    // off the default decorations, so just those listed appear. Setting flags hides a visible
    // window, so call this before showing it.
    window->setWindowFlags((window->windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(width, height);
    // Child widgets without a font of their own inherit this one.
    window->setFont(WindowFont());
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    // The available area leaves out taskbars. In an area of 1920 x 1040 at 0, 0, a frame of 305 x
    // 340 gets its top left corner at 807, 350.
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QLabel* AddLabel(
    QWidget* parent, const QString& objectName, const QString& text, const QRect& geometry, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // Text that looks like markup is shown as it is.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    label->setFont(font);
    // The headings take the palette's window text: black in a light look,
    // light in a dark one.
    return label;
}

QPushButton* AddButton(
    QWidget* parent, const QString& objectName, const QString& text, const QString& glyph, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setGeometry(geometry);
    if (!glyph.isEmpty()) {
        button->setIcon(Glyph(glyph));
        button->setIconSize(QSize(18, 18));
    }
    // A button with a glyph but no text gets an empty name here, so its caller must set one
    // afterwards.
    button->setAccessibleName(text);
    return button;
}

void CentredDialog::showEvent(QShowEvent* event)
{
    // Comes before QDialog's own handler: move() marks the window as placed, which keeps QDialog
    // from positioning it itself.
    CentreOnScreen(this);
    // The focus shows from the start, not only after the first Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    QDialog::showEvent(event);
}

} // namespace orvanel
