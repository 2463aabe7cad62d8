// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/NameBox.h"

#include "core/RosterLine.h"
#include "files/Text.h"

#include <QApplication>
#include <QValidator>

namespace orvanel {

namespace {

class CodePageValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int&) const override
    {
        for (const QChar c : text) {
            // Control characters are invisible in a name, and a roster file
            // reads CR and Ctrl-Z as the end of a line or of the data.
            if (!Representable(c) || c.category() == QChar::Other_Control) {
                QApplication::beep();
                return Invalid;
            }
        }
        return Acceptable;
    }
};

} // namespace

NameBox::NameBox(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new CodePageValidator(this));
}

QString NameBox::nameText() const
{
    return text().left(static_cast<qsizetype>(kMaxTextLength));
}

std::string NameBox::rosterName() const
{
    // The validator keeps out what the code page lacks.
    return FromQString(nameText()).value_or(std::string());
}

} // namespace orvanel
