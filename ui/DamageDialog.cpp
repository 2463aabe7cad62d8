// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/DamageDialog.h"

#include "files/Text.h"
#include "ui/DialogButtons.h"
#include "ui/NumberBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvanel {

// Asks for one amount per counter and returns those that are not zero. The constructor makes a
// spin box for each name and keeps names and boxes in two lists of the same order, which amounts()
// walks together by index. The boxes belong to the dialog as their parent, so amounts() must be
// called while the dialog still exists.
DamageDialog::DamageDialog(const QString& who, const std::vector<std::string>& counterNames, QWidget* parent)
    : QDialog(parent)
    , names_(counterNames)
{
    setObjectName(QStringLiteral("damageDialog"));
    setWindowTitle(tr("Damage"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(tr("Damage to %1 (a negative amount heals):").arg(who), this);
    // Plain text keeps a name that contains markup from being drawn as rich text.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    auto* form = new QFormLayout;
    for (const std::string& name : names_) {
        auto* box = new AmountBox(this);
        box->setRange(-kCounterLimit, kCounterLimit);
        box->setValue(0);
        box->setAccessibleName(toQString(name));
        form->addRow(toQString(name) + u':', box);
        boxes_.push_back(box);
    }
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* ok = new GlyphButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    auto* cancel = new GlyphButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // OK has no work of its own, since the values stay in the boxes for amounts() to read.
    makeOkKind(this, ok, [] {});
    makeCancelKind(this, cancel);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // With no counter names there is no box to take the focus.
    if (!boxes_.empty())
        boxes_.front()->setFocus();
}

std::vector<CounterAmount> DamageDialog::amounts() const
{
    std::vector<CounterAmount> amounts;
    // Boxes holding 5, 0 and -3 give two entries, the first name with 5 and the third with -3. If
    // all are 0, the result is empty.
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->value() != 0)
            amounts.push_back({names_[i], boxes_[i]->value()});
    return amounts;
}

} // namespace orvanel
