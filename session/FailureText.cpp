// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/FailureText.h"

#include "core/Limits.h"
#include "files/FileError.h"
#include "files/Text.h"
#include "session/Session.h"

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

CommandRefused::CommandRefused(const QString& text)
    : Failure(text.toStdString())
    , text_(text)
{ }

QString failureMessage(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const CommandRefused& e) {
        return e.text();
    } catch (const FileError& e) {
        return e.text();
    } catch (const NameError& e) {
        return e.text();
    } catch (const Failure& e) {
        return failureText(e);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QCoreApplication::translate("Failure", "Unexpected failure");
    }
}

} // namespace orvanel
