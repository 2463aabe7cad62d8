// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/DialogButtons.h"

#include "ui/Look.h"
#include "ui/Modal.h"

#include <QDialog>
#include <QIcon>
#include <QPushButton>

namespace orvanel {

// Gives a dialog's OK and Cancel buttons their look and wires their clicks to close it, with the
// caller's own work run first on OK.
void MakeOkKind(QDialog* dialog, QPushButton* button, std::function<void()> handler)
{
    button->setIcon(Glyph(QStringLiteral("check")));
    button->setIconSize(QSize(18, 18));
    button->setDefault(true);
    // The lambda owns the handler, so the caller need not keep it; the connection ends when the
    // dialog is destroyed.
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, handler = std::move(handler)] {
        Guard(dialog, handler);
        dialog->accept();
    });
}

void MakeCancelKind(QDialog* dialog, QPushButton* button)
{
    button->setText(QStringLiteral("Cancel"));
    button->setAccessibleName(QStringLiteral("Cancel"));
    button->setIcon(Glyph(QStringLiteral("cross")));
    button->setIconSize(QSize(18, 18));
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
}

} // namespace orvanel
