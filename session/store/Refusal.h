// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QCoreApplication>
#include <QString>

namespace orvanel::store {

// Why a database is refused, as the user reads it: each reason is marked
// where it is written, for the translation tool to find, and translated
// when the user is told.
struct Refused {
    const char* reason;
};

[[noreturn]] inline void refuse(const char* reason = QT_TRANSLATE_NOOP("SessionStore", "it is damaged"))
{
    throw Refused{reason};
}

inline QString refusal(const char* reason)
{
    return QCoreApplication::translate("SessionStore", reason);
}

} // namespace orvanel::store
