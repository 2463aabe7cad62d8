// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

namespace orvanel::bench {

// What every figure printed beside its goal says of it.
inline const char* verdict(bool met)
{
    return met ? "met" : "MISSED";
}

} // namespace orvanel::bench
