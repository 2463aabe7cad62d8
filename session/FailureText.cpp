// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/FailureText.h"

#include "core/Limits.h"
#include "files/Text.h"

#include <QCoreApplication>

namespace orvanel {

QString failureText(const Failure& failure)
{
    if (failure.code() == FailureCode::Message)
        return toQString(failure.message());
    const QString wording
        = QCoreApplication::translate("Failure", failureWording(failure.code()), nullptr, failure.count());
    const std::vector<std::string>& arguments = failure.arguments();
    // Each argument put in once: a name holding "%2" stays as it is.
    QString text;
    switch (arguments.size()) {
    case 0:
        text = wording;
        break;
    case 1:
        text = wording.arg(toQString(arguments[0]));
        break;
    default:
        text = wording.arg(toQString(arguments[0]), toQString(arguments[1]));
        break;
    }
    // A message is a text like any other: at most 255 characters.
    return text.left(static_cast<qsizetype>(kMaxTextLength));
}

} // namespace orvanel
