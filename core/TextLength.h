// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>

namespace orvanel {

// Longest text the program keeps anywhere: a roster line, a name, a caption,
// a message.
inline constexpr std::size_t kMaxTextLength = 255;

} // namespace orvanel
