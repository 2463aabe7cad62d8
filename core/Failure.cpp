// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Failure.h"

#include "core/Limits.h"

#include <cstddef>

namespace orvanel {

namespace {

// A message is a text like any other: at most 255 characters.
std::string cut(std::string message)
{
    // Roster text is Windows-1252, one byte to a character, so a cut at a byte never splits one.
    if (message.size() > kMaxTextLength)
        message.resize(kMaxTextLength);
    return message;
}

// The wording with "%1" to "%9" and "%n" put in, each once, as QString's
// arg() puts them; an argument is never read again for markers.
std::string worded(std::string_view wording, const std::vector<std::string>& arguments, int count)
{
    std::string text;
    for (std::size_t i = 0; i < wording.size(); ++i) {
        // A '%' that ends the wording has no marker after it and is copied as it stands.
        if (wording[i] == '%' && i + 1 < wording.size()) {
            const char marker = wording[i + 1];
            // With a negative count "%n" stays in the text, copied like other characters.
            if (marker == 'n' && count >= 0) {
                text += std::to_string(count);
                ++i;
                continue;
            }
            // The digit is tested before the subtraction, so the index cannot go below 0. "%1"
            // takes arguments[0]; with one argument, "%2" stays as written.
            if (marker >= '1' && marker <= '9' && static_cast<std::size_t>(marker - '1') < arguments.size()) {
                text += arguments[static_cast<std::size_t>(marker - '1')];
                // Steps onto the marker, and the loop's own step then passes it.
                ++i;
                continue;
            }
        }
        text += wording[i];
    }
    return text;
}

} // namespace

const char* failureWording(FailureCode code)
{
    switch (code) {
    case FailureCode::Message:
        break;
    case FailureCode::NotAnInteger:
        return ORVANEL_WORDING("Failure", "'%1' is not a valid integer value");
    case FailureCode::CannotInsert:
        return ORVANEL_WORDING("Failure", "Unable to insert a line");
    case FailureCode::IndexOutOfBounds:
        return ORVANEL_WORDING("Failure", "List index out of bounds");
    case FailureCode::TooManyCounters:
        return ORVANEL_COUNTED_WORDING("Failure", "A character carries at most %n counters");
    case FailureCode::CounterNameUnread:
        return ORVANEL_COUNTED_WORDING(
            "Failure", "A counter's name is 1 to %n characters, none of them a control character");
    case FailureCode::CounterNamedTwice:
        return ORVANEL_WORDING("Failure", "Two counters are named %1");
    }
    // Message comes here, so its first argument is the whole text.
    return "%1";
}

// The text is worded and cut before the body runs, so arguments can be moved from only there. The
// constructor delegated to leaves the code at Message, and the body then sets the real one.
// arguments_ keeps the arguments uncut even where the message was shortened.
Failure::Failure(FailureCode code, std::vector<std::string> arguments, int count)
    : Failure(cut(worded(failureWording(code), arguments, count)))
{
    code_ = code;
    arguments_ = std::move(arguments);
    count_ = count;
}

// "12x" gives "'12x' is not a valid integer value"; a very long text pushes the end of that
// wording past the cut.
ConversionError::ConversionError(const std::string& text)
    : Failure(FailureCode::NotAnInteger, {text})
{ }

InsertError::InsertError()
    : Failure(FailureCode::CannotInsert, {})
{ }

IndexError::IndexError()
    : Failure(FailureCode::IndexOutOfBounds, {})
{ }

} // namespace orvanel
