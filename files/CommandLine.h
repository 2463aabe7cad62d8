// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/RosterFile.h"

#include <optional>
#include <string>
#include <vector>

namespace orvanel {

// What the command line asks for, once Qt has taken its own options: the
// help or the version, answered on the terminal, or the program.
enum class CommandLineRequest { Run, Help, Version };
CommandLineRequest requestOf(const std::vector<std::string>& arguments);

// The roster file named at start: the one argument after the program name,
// if there is exactly one, whatever it holds; or the one after "--", so that
// a name that starts with a dash, or is "--help", can be opened too.
std::optional<FileName> rosterArgument(const std::vector<std::string>& arguments);

} // namespace orvanel
