#pragma once

#include <QPoint>
#include <QString>
#include <functional>

class QDialog;
class QLabel;
class QPushButton;

namespace orvanel {

class NumberBox;
class SpinButton;

// A number box with its "x1" label, its x10 button and "x10" label, laid out
// as both character dialogs have them: the box at origin, the rest to its
// right.
struct NumberRow {
    NumberBox* box;
    QLabel* x1;
    SpinButton* tens;
    QLabel* x10;
};

NumberRow AddNumberRow(
    QDialog* dialog, const QString& what, QPoint origin, int minValue, int maxValue, bool editorEnabled);

// The OK kind of button: the default button, with the check-mark glyph; its
// click runs the handler under the error guard and then closes the dialog as
// accepted, also when the handler failed.
void MakeOkKind(QDialog* dialog, QPushButton* button, std::function<void()> handler);

// The Cancel kind: "Cancel" with the cross glyph; Esc closes the dialog.
void MakeCancelKind(QPushButton* button);

struct TenStep;
// Moves the box by ten where the step's test holds; leaves it alone else.
void StepTenUp(NumberBox* box, TenStep step);
void StepTenDown(NumberBox* box, TenStep step);

} // namespace orvanel
