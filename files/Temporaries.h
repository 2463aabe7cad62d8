// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace orvanel {

// The new file a save writes beside its target (base, its name without the
// folder): ".NAME.NUMBER.tmp".
std::string temporaryName(const std::string& base, unsigned number);

// Removes the new files that saves of target left beside it when they were
// killed part way: only regular files of this user's named as a save names
// them, whose writer is gone (no lock on them; for a combat file's as an
// earlier version named it, "NAME.new-PID", no such process). A save does
// it first; a start does it for the file it is given. Failures are not said.
void removeStaleTemporaries(const std::string& target);

} // namespace orvanel
