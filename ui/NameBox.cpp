#include "NameBox.h"

#include "RosterLine.h"
#include "Text.h"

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

QString NameBox::NameText() const
{
    return text().left(static_cast<qsizetype>(kMaxText));
}

std::string NameBox::Name() const
{
    // The validator keeps out what the code page lacks.
    return FromQString(NameText()).value_or(std::string());
}

void NameBox::SetName(const QString& name)
{
    setText(name);
}

} // namespace orvanel
