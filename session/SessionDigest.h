// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace orvanel {

class Session;

// What the session's state is, leaving out when it was recorded: equal for
// equal sessions.
std::string sessionDigest(const Session& session);

} // namespace orvanel
