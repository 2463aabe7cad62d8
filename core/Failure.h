// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Marks a text of the core's as one to translate, in a context: the text
// itself to the compiler, and an entry of the catalogue to lupdate (told of
// it by -tr-function-alias), so that the session can hand it to the
// translator by the same literal.
#define ORVANEL_WORDING(context, text) text
// The same for a wording with %n, which takes plural forms.
#define ORVANEL_COUNTED_WORDING(context, text) text

namespace orvanel {

// What went wrong in the core, for the session to word in the user's
// language; Message for a failure that carries a text of its own.
enum class FailureCode : std::uint8_t {
    Message,
    NotAnInteger, // %1: the text
    CannotInsert,
    IndexOutOfBounds,
    TooManyCounters, // %n: the most a character carries
    CounterNameUnread, // %n: the longest a name is
    CounterNamedTwice, // %1: the name
};

// The program's own wording of a failure, without the final full stop:
// %1 for its argument, %n for its count. The session translates it in the
// context "Failure"; the English is this.
const char* failureWording(FailureCode code);

// Every failure the user can see is one of these; message() holds the
// message text without the final full stop, with its length, since roster
// text may hold a NUL byte where what() would end. The core's failures hold
// Windows-1252 bytes, like all roster text, and a code and arguments that
// the session words in the user's language; a roster file's failure holds
// UTF-8, since it names a file (see FileError).
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message)
        : std::runtime_error(message)
        , message_(message)
    { }
    // The wording of the code, its arguments and count put in.
    Failure(FailureCode code, std::vector<std::string> arguments, int count = -1);
    const std::string& message() const { return message_; }
    FailureCode code() const { return code_; }
    const std::vector<std::string>& arguments() const { return arguments_; }
    // For a wording with %n; -1 for one without.
    int count() const { return count_; }

private:
    std::string message_;
    FailureCode code_ = FailureCode::Message;
    std::vector<std::string> arguments_;
    int count_ = -1;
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
