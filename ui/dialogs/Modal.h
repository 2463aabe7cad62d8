// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <functional>

class QDialog;
class QMessageBox;
class QString;
class QWidget;

namespace orvanel {

// Every modal window the program opens goes through RunModal, so that tests
// can answer a message box or a file dialog without blocking on it.
using ModalRunner = std::function<int(QDialog&)>;
int runModal(QDialog& dialog);
// Returns the runner it replaces; an empty runner means QDialog::exec().
ModalRunner setModalRunner(ModalRunner runner);

// Makes a message box an alert that a screen reader reads whole, and once:
// its text, a NUL in it shown as a visible mark, is read from its label; and
// its default button takes the focus only once the box is on the screen,
// so that the alert is heard before the button. Call once its text is set.
void makeAlert(QMessageBox& box);

// The error box: stop icon, caption "Orvanel", the message and a full stop,
// shown as plain text.
void showError(QWidget* parent, const QString& message);

// Shows the failure being handled in the error box.
void showCurrentFailure(QWidget* parent);

// Runs an event handler; whatever it raises goes to the error box and the
// event loop carries on.
template <class Handler> void guard(QWidget* parent, Handler&& handler)
{
    try {
        handler();
    } catch (...) {
        showCurrentFailure(parent);
    }
}

// Connects a signal to a handler that runs under Guard.
template <class Sender, class Signal, class Handler>
void connectGuarded(Sender* sender, Signal signal, QWidget* owner, Handler handler)
{
    QObject::connect(sender, signal, owner, [owner, handler] { guard(owner, handler); });
}

} // namespace orvanel
