// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

namespace orvanel {

class Session;

// The line above the board's grid: "Turn 5 · Phase 4 — next: Thug 1", or
// who holds, "all have acted", "nobody is due". Read again at each change,
// on a full roster too.
QString turnHeadline(const Session& session);

} // namespace orvanel
