// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/CommandLine.h"

namespace orvanel {

CommandLineRequest requestOf(const std::vector<std::string>& arguments)
{
    // The program's own name counts as one, so two means a single argument; "--help" with anything
    // beside it gives Run.
    if (arguments.size() != 2)
        return CommandLineRequest::Run;
    const std::string& only = arguments[1];
    if (only == "--help" || only == "-h")
        return CommandLineRequest::Help;
    if (only == "--version" || only == "-v")
        return CommandLineRequest::Version;
    return CommandLineRequest::Run;
}

std::optional<FileName> rosterArgument(const std::vector<std::string>& arguments)
{
    if (arguments.size() == 3 && arguments[1] == "--")
        return arguments[2];
    // A lone "--" is a Run to requestOf, so it is itself returned as the name.
    if (arguments.size() != 2 || requestOf(arguments) != CommandLineRequest::Run)
        return std::nullopt;
    return arguments[1];
}

} // namespace orvanel
