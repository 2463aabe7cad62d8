// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "session/Session.h"

namespace orvanel {

// What a test sets up beneath the windows: the session's tracker to fill
// or mark directly, and the roster's name, without an entry on the history.
class SessionProbe {
public:
    static Tracker& tracker(Session& session) { return *session.tracker_; }
    static void setFileName(Session& session, const FileName& name) { session.setFileName(name); }
};

namespace testing {

inline Tracker& mutableTracker(Session& session)
{
    return SessionProbe::tracker(session);
}

} // namespace testing

} // namespace orvanel
