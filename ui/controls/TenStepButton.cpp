// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/controls/TenStepButton.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStyleOptionButton>

namespace orvanel {

namespace {

// Draws and lays out two stacked arrow buttons that share one widget. Each Arrow paints itself
// from its own pressed and enabled state, over a bevel the style draws, and repeats its click
// while held. The enclosing widget names both arrows, passes their clicks on as its own two
// signals and, in resizeEvent, splits its height between them.
class Arrow : public QAbstractButton {
public:
    Arrow(bool up, QWidget* parent)
        : QAbstractButton(parent)
        , up_(up)
    {
        setFocusPolicy(Qt::NoFocus);
        setAutoRepeat(true);
        setAutoRepeatDelay(400);
        setAutoRepeatInterval(100);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionButton option;
        option.initFrom(this);
        // initFrom sets neither raised nor sunken, and without one of them the style could not
        // show the press.
        option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);

        // A small triangle in the button's text colour, 9 x 6, nudged when
        // pressed like the face.
        const QPointF c = QRectF(rect()).center() + (isDown() ? QPointF(1, 1) : QPointF(0, 0));
        // Half the width and half the height, measured out from the centre c.
        const qreal w = 4.5;
        const qreal h = 3.0;
        QPolygonF triangle;
        if (up_)
            triangle << QPointF(c.x() - w, c.y() + h) << QPointF(c.x() + w, c.y() + h) << QPointF(c.x(), c.y() - h);
        else
            triangle << QPointF(c.x() - w, c.y() - h) << QPointF(c.x() + w, c.y() - h) << QPointF(c.x(), c.y() + h);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawPolygon(triangle);
    }

private:
    bool up_;
};

} // namespace

TenStepButton::TenStepButton(const QString& what, QWidget* parent)
    : QWidget(parent)
    , up_(new Arrow(true, this))
    , down_(new Arrow(false, this))
{
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(tr("%1 x10").arg(what));
    up_->setAccessibleName(tr("%1 x10 up").arg(what));
    down_->setAccessibleName(tr("%1 x10 down").arg(what));
    up_->setToolTip(up_->accessibleName());
    down_->setToolTip(down_->accessibleName());
    connect(up_, &QAbstractButton::clicked, this, &TenStepButton::upClicked);
    connect(down_, &QAbstractButton::clicked, this, &TenStepButton::downClicked);
}

void TenStepButton::resizeEvent(QResizeEvent*)
{
    // The lower arrow takes the odd pixel: a height of 25 gives 12 above and 13 below, with no
    // gap.
    const int top = height() / 2;
    up_->setGeometry(0, 0, width(), top);
    down_->setGeometry(0, top, width(), height() - top);
}

} // namespace orvanel
