// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>

class QDialog;
class QPushButton;

namespace orvanel {

// The OK kind of button: the default button, with the check-mark glyph; its
// click runs the handler under the error guard and then closes the dialog as
// accepted, also when the handler failed.
void MakeOkKind(QDialog* dialog, QPushButton* button, std::function<void()> handler);

// The Cancel kind: "Cancel" with the cross glyph; its click, and Esc, close
// the dialog as cancelled.
void MakeCancelKind(QDialog* dialog, QPushButton* button);

} // namespace orvanel
