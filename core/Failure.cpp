// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Failure.h"

#include "core/Limits.h"

namespace orvanel {

namespace {

// A message is a text like any other: at most 255 characters.
std::string cut(std::string message)
{
    if (message.size() > kMaxTextLength)
        message.resize(kMaxTextLength);
    return message;
}

} // namespace

ConversionError::ConversionError(const std::string& text)
    : Failure(cut("'" + text + "' is not a valid integer value"))
{ }

InsertError::InsertError()
    : Failure("Unable to insert a line")
{ }

IndexError::IndexError()
    : Failure("List index out of bounds")
{ }

} // namespace orvanel
