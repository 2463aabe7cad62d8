// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <stdexcept>
#include <string>

namespace orvanel {

// Every failure the user can see is one of these; message() holds the
// message text without the final full stop, with its length, since roster
// text may hold a NUL byte where what() would end. The core's failures hold
// Windows-1252 bytes, like all roster text; a roster file's failure holds
// UTF-8, since it names a file (see FileError).
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message)
        : std::runtime_error(message)
        , message_(message)
    { }
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

// A text that should be a whole number is not one.
class ConversionError : public Failure {
public:
    explicit ConversionError(const std::string& text);
};

// A list cannot take another line.
class InsertError : public Failure {
public:
    InsertError();
};

// A line was read at an index outside the list.
class IndexError : public Failure {
public:
    IndexError();
};

} // namespace orvanel
