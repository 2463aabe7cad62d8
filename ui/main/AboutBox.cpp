// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/main/AboutBox.h"

#include "core/Version.h"
#include "ui/dialogs/DialogButtons.h"

#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <qdrawutil.h>

namespace orvanel {
namespace {

// The box's measurements in pixels, as it has always been laid out.
struct Measures {
    QSize window;
    QRect panel;
    QRect ok;
    QRect icon; // on the panel, as are the two lines beside it
    QRect productName;
    QRect version;
    int textPixels; // the lines' and the OK button's type
};

constexpr Measures kMeasures{
    .window{298, 252},
    .panel{8, 8, 281, 201},
    .ok{111, 218, 77, 27},
    .icon{24, 24, 32, 32},
    .productName{88, 16, 173, 13},
    .version{88, 40, 65, 13},
    .textPixels = 11,
};

// A panel whose outer edge is lowered and inner edge raised.
class DoubleBevel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect outer = rect();
        qDrawShadePanel(&painter, outer, palette(), true, 1);
        qDrawShadePanel(&painter, outer.adjusted(1, 1, -1, -1), palette(), false, 1);
    }
};

} // namespace

AboutBox::AboutBox(QWidget* parent)
    : CentredDialog(parent)
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(tr("About"));
    setFixedFrame(this, kMeasures.window.width(), kMeasures.window.height());

    auto* panel = new DoubleBevel(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setGeometry(kMeasures.panel);
    panel->setAccessibleName(tr("About Orvanel"));

    okButton_ = new GlyphButton(tr("OK"), this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setGeometry(kMeasures.ok);
    okButton_->setAccessibleName(tr("OK"));
    okButton_->setFont(headingFont(kMeasures.textPixels));
    makeOkKind(this, okButton_, [] {});

    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("programIcon"));
    icon->setGeometry(kMeasures.icon);
    icon->setPixmap(appIcon().pixmap(kMeasures.icon.size()));
    icon->setAccessibleName(tr("Orvanel icon"));

    // What the box shows, told as it opens: a screen reader reads a dialog's
    // description with it, not the labels on its panel.
    setAccessibleDescription(tr("Orvanel, Version %1").arg(QString::fromLatin1(kVersion)));
    addLabel(
        panel, QStringLiteral("productName"), tr("Orvanel"), kMeasures.productName, headingFont(kMeasures.textPixels));
    addLabel(panel, QStringLiteral("version"), tr("Version %1").arg(QString::fromLatin1(kVersion)), kMeasures.version,
        headingFont(kMeasures.textPixels));
}

void AboutBox::showEvent(QShowEvent* event)
{
    CentredDialog::showEvent(event);
    okButton_->setFocus();
}

void AboutBox::keyPressEvent(QKeyEvent* event)
{
    // The box has no cancel button: Esc does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CentredDialog::keyPressEvent(event);
}

} // namespace orvanel
