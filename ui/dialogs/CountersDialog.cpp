// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/dialogs/CountersDialog.h"

#include "files/Text.h"
#include "ui/controls/NumberBox.h"
#include "ui/dialogs/DialogButtons.h"
#include "ui/speech/Announce.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvanel {

namespace {

// The widths of the columns, in pixels: a row's fields stand under their
// heads.
struct Measures {
    int name;
    int number; // a value, a maximum, a recovery
    int outAtZero;
};

// The heads in createLayout() and the name and number fields in addRow() both take their widths
// from here, so one change moves both.
constexpr Measures kMeasures{
    .name = 130,
    .number = 80,
    .outAtZero = 100,
};

QSpinBox* numberField(QWidget* parent, int value, const QString& name)
{
    auto* box = new AmountBox(parent);
    // The range comes before the value: a plain QSpinBox starts at 0 to 99 and clamps what it is
    // given, so 150 would be kept as 99.
    box->setRange(-kCounterLimit, kCounterLimit);
    box->setValue(value);
    box->setFixedWidth(kMeasures.number);
    box->setAccessibleName(name);
    return box;
}

} // namespace

CountersDialog::CountersDialog(
    const QString& title, const QString& label, const std::vector<Counter>& counters, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("countersDialog"));
    setWindowTitle(title);
    announcer_ = new Announcer(this);
    // The layout and all four buttons must exist before the first addRow(), which puts its row
    // into rowsLayout_ and links the tab order through to the buttons.
    createButtons(createLayout(label));
    for (const Counter& counter : counters)
        addRow(counter);
    // At least one row, so that rows_.front() below is valid.
    if (counters.empty())
        addRow();
    // The heads label the first row's fields, so that a screen reader
    // takes them for the columns' names, not for words of the dialog's
    // introduction.
    const Row& first = rows_.front();
    const QList<QWidget*> fields{first.name, first.value, first.maximum, first.recovery, first.outAtZero};
    for (qsizetype i = 0; i < heads_.size() && i < fields.size(); ++i)
        heads_[i]->setBuddy(fields[i]);
    // Each addRow() moved the focus to its own row, so it is brought back to the first.
    rows_.front().name->setFocus();
}

QVBoxLayout* CountersDialog::createLayout(const QString& label)
{
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(label, this);
    heading->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);
    auto* columns = new QHBoxLayout;
    const auto column = [&](const QString& text, int width) {
        auto* head = new QLabel(text, this);
        head->setFixedWidth(width);
        // heads_ keeps the order of the column() calls, and the constructor pairs it by position
        // with a row's fields, so the two orders must agree.
        heads_ << head;
        columns->addWidget(head);
    };
    column(tr("Name"), kMeasures.name);
    column(tr("Value"), kMeasures.number);
    column(tr("Maximum"), kMeasures.number);
    column(tr("Recovery"), kMeasures.number);
    column(tr("Out at zero"), kMeasures.outAtZero);
    columns->addStretch();
    layout->addLayout(columns);
    // Empty for now; addRow() fills it, which keeps the rows between the heads and the buttons.
    rowsLayout_ = new QVBoxLayout;
    layout->addLayout(rowsLayout_);
    layout->addStretch();
    return layout;
}

void CountersDialog::createButtons(QVBoxLayout* layout)
{
    auto* buttons = new QHBoxLayout;
    addButton_ = new QPushButton(tr("&Add Counter"), this);
    addButton_->setObjectName(QStringLiteral("addCounterButton"));
    // A dialog's push buttons are auto-default, so Enter in a field could otherwise press this one
    // and add a row.
    addButton_->setAutoDefault(false);
    removeButton_ = new QPushButton(tr("&Remove Counter"), this);
    removeButton_->setObjectName(QStringLiteral("removeCounterButton"));
    removeButton_->setAutoDefault(false);
    okButton_ = new GlyphButton(tr("OK"), this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    cancelButton_ = new GlyphButton(tr("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    makeOkKind(this, okButton_, [] {});
    makeCancelKind(this, cancelButton_);
    buttons->addWidget(addButton_);
    buttons->addWidget(removeButton_);
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    layout->addLayout(buttons);
    connect(addButton_, &QPushButton::clicked, this, [this] {
        addRow();
        // The new row's box has the focus before a screen reader knows the
        // row: the row is said.
        announcer_->say(tr("Counter %1 added: its name.").arg(rows_.size()));
    });
    connect(removeButton_, &QPushButton::clicked, this, [this] { removeRow(); });
    // The row last worked on is the one Remove Counter takes, also once the
    // focus went on to the button.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Only a widget inside a row changes lastRow_. When the focus goes to a button, or leaves
        // the application and now is null, no row matches and the index stays.
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (now && rows_[i].box->isAncestorOf(now))
                lastRow_ = static_cast<int>(i);
    });
}

// All fields are children of box, and Row holds bare pointers to them, so deleting box is enough
// to end the row.
void CountersDialog::addRow(const Counter& counter)
{
    const int number = static_cast<int>(rows_.size()) + 1;
    auto* box = new QWidget(this);
    auto* line = new QHBoxLayout(box);
    // A layout's default margins would push the fields out of line with their heads.
    line->setContentsMargins(0, 0, 0, 0);
    Row row{box, new QLineEdit(toQString(counter.name), box), nullptr, nullptr, nullptr, nullptr};
    row.name->setMaxLength(static_cast<int>(kMaxCounterName));
    row.name->setFixedWidth(kMeasures.name);
    row.name->setAccessibleName(tr("Counter %1, name").arg(number));
    row.value = numberField(box, counter.value, tr("Counter %1, value").arg(number));
    row.maximum = numberField(box, counter.maximum, tr("Counter %1, maximum").arg(number));
    row.recovery = numberField(box, counter.recovery, tr("Counter %1, recovery").arg(number));
    row.outAtZero = new QCheckBox(tr("Out at zero"), box);
    row.outAtZero->setChecked(counter.outAtZero);
    row.outAtZero->setAccessibleName(tr("Counter %1, out at zero").arg(number));
    for (QWidget* field :
        {static_cast<QWidget*>(row.name), static_cast<QWidget*>(row.value), static_cast<QWidget*>(row.maximum),
            static_cast<QWidget*>(row.recovery), static_cast<QWidget*>(row.outAtZero)})
        line->addWidget(field);
    line->addStretch();
    rowsLayout_->addWidget(box);
    // Shown at once, so that the focus can go to it now.
    box->show();
    rows_.push_back(row);
    // New widgets join the end of the tab chain, behind the buttons, until it is linked again.
    chainTabs();
    row.name->setFocus();
}

void CountersDialog::removeRow()
{
    if (rows_.empty())
        return;
    // lastRow_ may be left over from a longer list, so an index outside rows_ means the last row
    // instead.
    auto gone = lastRow_ >= 0 && lastRow_ < static_cast<int>(rows_.size()) ? rows_.begin() + lastRow_ : rows_.end() - 1;
    // Noted as a number because erase() makes gone invalid. Of three rows, removing the second
    // gives 1, now the former third; removing the third gives 2, cut to 1, the new last row.
    const std::size_t at = static_cast<std::size_t>(gone - rows_.begin());
    // Before erase(), while gone still leads to the pointer; Qt takes the deleted box out of
    // rowsLayout_ itself.
    delete gone->box;
    rows_.erase(gone);
    chainTabs();
    if (!rows_.empty())
        rows_[std::min(at, rows_.size() - 1)].name->setFocus();
    else
        addButton_->setFocus();
}

// Links the widgets pairwise from the first row to Cancel, starting over each time, so it must run
// after each change of rows_. One row gives nine widgets and eight links.
void CountersDialog::chainTabs()
{
    QWidget* last = nullptr;
    const auto next = [&last](QWidget* widget) {
        if (last)
            setTabOrder(last, widget);
        last = widget;
    };
    for (const Row& row : rows_)
        for (QWidget* field :
            {static_cast<QWidget*>(row.name), static_cast<QWidget*>(row.value), static_cast<QWidget*>(row.maximum),
                static_cast<QWidget*>(row.recovery), static_cast<QWidget*>(row.outAtZero)})
            next(field);
    for (QWidget* button : {addButton_, removeButton_, okButton_, cancelButton_})
        next(button);
}

std::vector<Counter> CountersDialog::counters() const
{
    std::vector<Counter> counters;
    for (const Row& row : rows_) {
        const QString text = row.name->text().trimmed();
        // A row whose name is blank or only spaces is dropped with its numbers, so the blank row
        // shown for an empty list adds no counter.
        if (text.isEmpty())
            continue;
        const auto name = fromQString(text);
        // One such name gives up the whole list: the caller gets the exception and no counters.
        if (!name)
            throw NameError(tr("A counter's name cannot hold that character"));
        counters.push_back(
            {*name, row.value->value(), row.maximum->value(), row.recovery->value(), row.outAtZero->isChecked()});
    }
    return counters;
}

} // namespace orvanel
