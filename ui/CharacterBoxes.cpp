/*
 * Parts for dialogs that edit numbers: a row with a number box and its x10 button, the look of the
 * OK and Cancel buttons, and the steps by ten. AddNumberRow connects nothing, so a dialog has to
 * tie the row's x10 button to StepTenUp and StepTenDown itself.
 */
#include "CharacterBoxes.h"

#include "Look.h"
#include "Modal.h"
#include "NumberBox.h"
#include "SpinButton.h"
#include "TenStep.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace orvanel {

NumberRow AddNumberRow(
    QDialog* dialog, const QString& what, QPoint origin, int minValue, int maxValue, bool editorEnabled)
{
    // All offsets count from the origin: a row at x 8 has its box at 8, "x1" at 64, the button at
    // 88 and "x10" at 112.
    const int x = origin.x();
    const int y = origin.y();
    NumberRow row{};
    row.box = new NumberBox(minValue, maxValue, editorEnabled, dialog);
    row.box->setGeometry(x, y, 49, 26);
    row.box->setAccessibleName(what);
    row.x1 = AddLabel(dialog, QStringLiteral("x1"), QRect(x + 56, y + 8, 16, 16), WindowFont());
    row.tens = new SpinButton(what, dialog);
    row.tens->setGeometry(x + 80, y, 20, 25);
    row.x10 = AddLabel(dialog, QStringLiteral("x10"), QRect(x + 104, y + 8, 24, 16), WindowFont());
    return row;
}

void MakeOkKind(QDialog* dialog, QPushButton* button, std::function<void()> handler)
{
    button->setIcon(Glyph(QStringLiteral("check")));
    button->setIconSize(QSize(18, 18));
    button->setDefault(true);
    // The handler is moved into the connection, which lives no longer than the dialog, its
    // context.
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, handler = std::move(handler)] {
        Guard(dialog, handler);
        dialog->accept();
    });
}

void MakeCancelKind(QPushButton* button)
{
    button->setText(QStringLiteral("Cancel"));
    button->setAccessibleName(QStringLiteral("Cancel"));
    button->setIcon(Glyph(QStringLiteral("cross")));
    button->setIconSize(QSize(18, 18));
}

void StepTenUp(NumberBox* box, TenStep step)
{
    const std::int32_t value = box->Value();
    const std::int32_t stepped = TenUp(value, step);
    // An unchanged number means that the step did not apply, so the box is not written to.
    if (stepped != value)
        box->SetValue(stepped);
}

void StepTenDown(NumberBox* box, TenStep step)
{
    const std::int32_t value = box->Value();
    const std::int32_t stepped = TenDown(value, step);
    if (stepped != value)
        box->SetValue(stepped);
}

} // namespace orvanel
