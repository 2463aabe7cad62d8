// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Failure.h"

namespace orvanel {

ConversionError::ConversionError(const std::string& text)
    : Failure("'" + text + "' is not a valid integer value")
{ }

InsertError::InsertError()
    : Failure("Unable to insert a line")
{ }

IndexError::IndexError()
    : Failure("List index out of bounds")
{ }

} // namespace orvanel
