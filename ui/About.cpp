/*
 * Lays out a small dialog of fixed pixel size: a bevelled panel that holds an icon and two lines
 * of text, with an OK button below it. The constructor builds the controls once; each showing then
 * centres the box and gives the button the focus. Esc is taken before QDialog can turn it into a
 * reject.
 */
#include "About.h"

#include "CharacterBoxes.h"
#include "Look.h"

#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <qdrawutil.h>

namespace orvanel {

namespace {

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
        // Drawn one pixel further in on each side, so that it does not cover the first edge: 279
        // by 199 inside a panel of 281 by 201.
        qDrawShadePanel(&painter, outer.adjusted(1, 1, -1, -1), palette(), false, 1);
    }
};

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About"));
    SetFixedFrame(this, 298, 252);

    Panel1 = new DoubleBevel(this);
    Panel1->setGeometry(8, 8, 281, 201);
    Panel1->setAccessibleName(QStringLiteral("About Orvanel"));

    OKButton = AddButton(this, QStringLiteral("OK"), QString(), QRect(111, 218, 77, 27));
    OKButton->setFont(HeadingFont(11));
    // The handler is empty because MakeOkKind itself accepts the dialog after running it.
    MakeOkKind(this, OKButton, [] {});

    ProgramIcon = new QLabel(Panel1);
    // Measured from the panel's corner: with the panel at 8, 8 the icon stands at 32, 32 in the
    // dialog.
    ProgramIcon->setGeometry(24, 24, 32, 32);
    ProgramIcon->setPixmap(AppIcon().pixmap(QSize(32, 32)));
    ProgramIcon->setAccessibleName(QStringLiteral("Orvanel icon"));

    ProductName = AddLabel(Panel1, QStringLiteral("Orvanel"), QRect(88, 16, 173, 13), HeadingFont(11));
    Version = AddLabel(Panel1, QStringLiteral("Version 1.0"), QRect(88, 40, 65, 13), HeadingFont(11));
}

void TAboutBox::showEvent(QShowEvent* event)
{
    CentreOnScreen(this);
    QDialog::showEvent(event);
    OKButton->setFocus();
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // The box has no cancel button: Esc does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace orvanel
