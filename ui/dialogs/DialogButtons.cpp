// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/dialogs/DialogButtons.h"

#include "ui/controls/Look.h"
#include "ui/dialogs/Modal.h"

#include <QCoreApplication>
#include <QDialog>
#include <QIcon>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(DialogButtons)
};

} // namespace

void makeOkKind(QDialog* dialog, QPushButton* button, std::function<void()> handler)
{
    // Without a handler to run, pass an empty lambda rather than an empty std::function, whose
    // call would throw and bring up the error box.
    button->setIcon(glyphIcon(QStringLiteral("check")));
    button->setIconSize(QSize(18, 18));
    button->setDefault(true);
    // With the dialog as context object, the connection ends when the dialog is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, handler = std::move(handler)] {
        guard(dialog, handler);
        dialog->accept();
    });
}

void makeCancelKind(QDialog* dialog, QPushButton* button)
{
    // Replaces whatever text the button was created with.
    button->setText(Words::tr("Cancel"));
    button->setAccessibleName(Words::tr("Cancel"));
    button->setIcon(glyphIcon(QStringLiteral("cross")));
    button->setIconSize(QSize(18, 18));
    // Only the click is connected here; Esc reaches reject() through QDialog's own key handling.
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
}

QRect GlyphButton::glyphRect() const
{
    const QSize size = iconSize();
    // An 18-pixel glyph in a button 33 high gets y = (33 - 18) / 2 = 7.
    return {QPoint(2, (height() - size.height()) / 2), size};
}

QRect GlyphButton::textRect() const
{
    // QRect::right() is left + width - 1, hence the + 1: an 18-pixel glyph at x = 2 ends at 19 and
    // the text area starts at 20.
    return rect().adjusted(glyphRect().right() + 1, 0, 0, 0);
}

void GlyphButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Draws the bevel alone, since the full push button control would add its own centred icon and
    // text.
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    // Pressed, the face moves as the style moves a plain button's.
    const QPoint shift = isDown() ? QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                             style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this))
                                  : QPoint();
    icon().paint(
        &painter, glyphRect().translated(shift), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    painter.drawItemText(textRect().translated(shift), Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
        text(), QPalette::ButtonText);
    // The bevel carries no focus frame, so it is drawn here, last, over the face.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace orvanel
