// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/dialogs/DamageDialog.h"

#include "files/Text.h"
#include "ui/controls/NumberBox.h"
#include "ui/dialogs/DialogButtons.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvanel {

// Asks for one signed amount per counter, either shared by all targets or separate for each. The
// constructor builds the shared boxes and, for two or more targets, two radio buttons whose
// toggling swaps the shared form for a scrollable grid that makeColumns() fills on demand. Boxes
// pair with counter names purely by their index in names_, so the vectors must keep the same
// order. Both sets of boxes keep their values while hidden, so perTarget() has to decide whether
// amounts() or amountsEach() is read.
DamageDialog::DamageDialog(
    const QString& who, const std::vector<std::string>& counterNames, QWidget* parent, const QStringList& targets)
    : QDialog(parent)
    , names_(counterNames)
{
    setObjectName(QStringLiteral("damageDialog"));
    setWindowTitle(tr("Damage"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(tr("Damage to %1 (a negative amount heals):").arg(who), this);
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
    // The form sits in a widget of its own so that one setVisible() call hides all its rows at
    // once.
    auto* same = new QWidget(this);
    same->setObjectName(QStringLiteral("sameArea"));
    form->setContentsMargins(0, 0, 0, 0);
    same->setLayout(form);
    // With fewer than two targets eachChoice_ and eachArea_ stay null, which the later checks rely
    // on.
    if (targets.size() >= 2) {
        auto* sameChoice = new QRadioButton(tr("&The same to all"), this);
        sameChoice->setObjectName(QStringLiteral("sameChoice"));
        sameChoice->setChecked(true);
        eachChoice_ = new QRadioButton(tr("A &column for each target"), this);
        eachChoice_->setObjectName(QStringLiteral("eachChoice"));
        layout->addWidget(sameChoice);
        layout->addWidget(eachChoice_);
        auto* scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        eachArea_ = scroll;
        eachArea_->setObjectName(QStringLiteral("eachArea"));
        eachArea_->hide();
        // The lambda holds a copy of targets, as it runs long after the constructor's parameter is
        // gone. toggled fires on switching off as well as on, so this one connection serves both
        // radio buttons.
        connect(eachChoice_, &QRadioButton::toggled, this, [this, same, targets](bool each) {
            // Made when first asked for: a thousand targets are a thousand
            // columns of boxes.
            if (each && eachBoxes_.empty())
                makeColumns(targets);
            same->setVisible(!each);
            eachArea_->setVisible(each);
            adjustSize();
        });
    }
    layout->addWidget(same);
    if (eachArea_)
        layout->addWidget(eachArea_);
    auto* buttons = new QHBoxLayout;
    auto* ok = new GlyphButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    auto* cancel = new GlyphButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // The handler is empty because accepting is enough: the amounts are read straight from the
    // boxes, which live as long as the dialog.
    makeOkKind(this, ok, [] {});
    makeCancelKind(this, cancel);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    if (!boxes_.empty())
        boxes_.front()->setFocus();
}

void DamageDialog::makeColumns(const QStringList& targets)
{
    // Counters down the side, a column of boxes for each target.
    auto* grid = new QGridLayout;
    // Row 0 holds the target names and column 0 the counter names, so box [c][t] goes to grid cell
    // (c + 1, t + 1): [1][2] lands in row 2, column 3.
    for (int t = 0; t < targets.size(); ++t) {
        auto* head = new QLabel(targets[t]);
        head->setTextFormat(Qt::PlainText);
        grid->addWidget(head, 0, t + 1);
    }
    for (std::size_t c = 0; c < names_.size(); ++c) {
        grid->addWidget(new QLabel(toQString(names_[c]) + u':'), static_cast<int>(c) + 1, 0);
        eachBoxes_.emplace_back();
        for (int t = 0; t < targets.size(); ++t) {
            auto* box = new QSpinBox;
            box->setRange(-kCounterLimit, kCounterLimit);
            // Both names go into one arg() call, so a "%2" inside a counter name is not taken for
            // a placeholder.
            box->setAccessibleName(tr("%1 for %2").arg(toQString(names_[c]), targets[t]));
            grid->addWidget(box, static_cast<int>(c) + 1, t + 1);
            eachBoxes_.back().push_back(box);
        }
    }
    auto* inner = new QWidget;
    // This gives the parentless labels and boxes their owner. It also brings them into the
    // dialog's window through setWidget(), which setTabOrder() needs below.
    inner->setLayout(grid);
    static_cast<QScrollArea*>(eachArea_)->setWidget(inner);
    // Tab goes down a target's column, then on to the next target's.
    QWidget* before = eachChoice_;
    for (int t = 0; t < targets.size(); ++t)
        for (auto& row : eachBoxes_) {
            setTabOrder(before, row[static_cast<std::size_t>(t)]);
            before = row[static_cast<std::size_t>(t)];
        }
}

bool DamageDialog::perTarget() const
{
    // The null test covers a dialog built for fewer than two targets.
    return eachChoice_ && eachChoice_->isChecked();
}

std::vector<std::vector<CounterAmount>> DamageDialog::amountsEach() const
{
    std::vector<std::vector<CounterAmount>> each;
    for (std::size_t c = 0; c < eachBoxes_.size(); ++c)
        for (std::size_t t = 0; t < eachBoxes_[c].size(); ++t) {
            // Growing before the zero test gives a target with only zeros its empty entry, so
            // positions still match the targets. Rows {5, 0} and {0, -3} give the first target 5
            // of counter 0 and the second -3 of counter 1.
            if (each.size() <= t)
                each.resize(t + 1);
            if (eachBoxes_[c][t]->value() != 0)
                each[t].push_back({names_[c], eachBoxes_[c][t]->value()});
        }
    return each;
}

std::vector<CounterAmount> DamageDialog::amounts() const
{
    std::vector<CounterAmount> amounts;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->value() != 0)
            amounts.push_back({names_[i], boxes_[i]->value()});
    return amounts;
}

} // namespace orvanel
