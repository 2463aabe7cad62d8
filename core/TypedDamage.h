// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"

#include <optional>
#include <string_view>
#include <vector>

namespace orvanel {

// What is typed into a counter's cell on the board: "7" or "-7" takes 7
// off, "+5" heals 5, "=12" sets the counter to 12. Spaces around it are
// let be; the number is decimal, at most the counters' limit.
struct TypedDamage {
    enum class Kind { Take, Heal, Set };
    Kind kind = Kind::Take;
    int number = 0;
    bool operator==(const TypedDamage&) const = default;

    // The amount to take off a counter standing at this value, as a Damage
    // takes it (negative: heals).
    int amountAt(int value) const;
};

// Nothing when the text is none of these.
std::optional<TypedDamage> parseTypedDamage(std::string_view text);

// What it takes off each line's counter of this name, as a damage of one
// amount for each line (none where the line carries no such counter).
std::vector<std::vector<CounterAmount>> typedAmounts(
    const Combat& combat, const std::vector<int>& lines, std::string_view counter, const TypedDamage& typed);

} // namespace orvanel
