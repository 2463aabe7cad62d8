// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace orvanel::testing {

// A window's control by its object name; a missing one ends the test run,
// since every check after it would be about nothing.
template <class T> T* find(const QObject& window, const QString& name)
{
    auto* found = window.findChild<T*>(name);
    if (!found)
        qFatal("%s has no %s named %s", qPrintable(window.objectName()), T::staticMetaObject.className(),
            qPrintable(name));
    return found;
}

} // namespace orvanel::testing
