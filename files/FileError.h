// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Failure.h"

#include <QString>

namespace orvanel {

// A roster file that could not be opened, read or written. Carries the
// message as shown to the user: file names need not fit the roster's code page.
class FileError : public Failure {
public:
    explicit FileError(const QString& text);
    const QString& text() const { return text_; }

private:
    QString text_;
};

} // namespace orvanel
