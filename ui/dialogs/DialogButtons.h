// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QPushButton>
#include <functional>

class QDialog;

namespace orvanel {

// The OK kind of button: the default button, with the check-mark glyph; its
// click runs the handler under the error guard and then closes the dialog as
// accepted, also when the handler failed.
void makeOkKind(QDialog* dialog, QPushButton* button, std::function<void()> handler);

// The Cancel kind: "Cancel" with the cross glyph; its click, and Esc, close
// the dialog as cancelled.
void makeCancelKind(QDialog* dialog, QPushButton* button);

// A button with its glyph 2 pixels from its left edge and its text centred
// in the space right of the glyph, where a plain button centres the two
// together.
class GlyphButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    QRect glyphRect() const;
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvanel
