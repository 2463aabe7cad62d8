// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/controls/NameBox.h"

#include "core/RosterLine.h"
#include "files/Text.h"
#include "ui/speech/Announce.h"

#include <QApplication>
#include <QToolTip>
#include <QValidator>
#include <functional>

namespace orvanel {

namespace {

class CodePageValidator : public QValidator {
public:
    CodePageValidator(std::function<void(QChar)> refused, const QString& held, QObject* parent)
        : QValidator(parent)
        , refused_(std::move(refused))
        , held_(held)
    { }

    State validate(QString& text, int&) const override
    {
        for (const QChar c : text) {
            // Control characters are invisible in a name, and a roster file
            // reads CR and Ctrl-Z as the end of a line or of the data; those
            // the name held (a file gave them) stay.
            if (!nameKeeps(c, held_)) {
                QApplication::beep();
                refused_(c);
                return Invalid;
            }
        }
        return Acceptable;
    }

private:
    std::function<void(QChar)> refused_;
    const QString& held_;
};

} // namespace

NameBox::NameBox(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new CodePageValidator([this](QChar c) { tellRefused(c); }, held_, this));
}

void NameBox::tellRefused(QChar c)
{
    // Said at the box, where the user is typing, and spoken.
    const QString why = nameRefusal(c);
    QToolTip::showText(mapToGlobal(QPoint(0, height())), why, this);
    if (!announcer_) {
        announcer_ = new Announcer(window());
        announcer_->setObjectName(QStringLiteral("nameRefusal"));
    }
    announcer_->say(why + u'.');
}

QString NameBox::nameText() const
{
    return text().left(static_cast<qsizetype>(kMaxTextLength));
}

std::string NameBox::rosterName() const
{
    // The validator sees only what is typed or pasted; text set another
    // way (a screen reader's text interface) is refused here.
    return rosterNameOf(nameText(), held_);
}

} // namespace orvanel
