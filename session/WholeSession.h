// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "session/SessionStore.h"

#include <cstdint>

namespace orvanel {

class Session;

// The whole session as one change, for a new database: a journal's first
// record, or a combat file.
StoreChange wholeSession(const Session& session, std::int64_t written, bool clean);

} // namespace orvanel
