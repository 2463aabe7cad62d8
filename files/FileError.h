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
    // A message that names its file, and the reason it gives after the name.
    FileError(const QString& text, const QString& reason);
    const QString& text() const { return text_; }
    // Why it failed, without the file's name: for a message of another
    // file's to give. The whole text where it names no file.
    const QString& reason() const { return reason_.isEmpty() ? text_ : reason_; }

private:
    QString text_;
    QString reason_;
};

} // namespace orvanel
