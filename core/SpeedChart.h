// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

namespace orvanel {

inline constexpr int kPhases = 12;

// True when a character of this Speed acts in this phase of the turn. Speeds
// and phases outside 1..12 never act.
bool actsInPhase(std::int32_t speed, int phase);

} // namespace orvanel
