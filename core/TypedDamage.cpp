// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/TypedDamage.h"

namespace orvanel {

// Reads what is typed into a counter's cell and turns it into amounts to take off. The text is
// parsed once into a kind and a number, which is then worked out against the value each line's
// counter holds. Amounts keep one sign throughout, positive takes off and negative heals, so
// setting a counter is only the difference from where it stands.
int TypedDamage::amountAt(int value) const
{
    switch (kind) {
    case Kind::Take:
        return number;
    case Kind::Heal:
        return -number;
    case Kind::Set:
        // A counter at 15 set to 12 gives 3 to take off; one at 5 gives -7, a heal of 7.
        return value - number;
    }
    return 0;
}

std::optional<TypedDamage> parseTypedDamage(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    TypedDamage typed;
    bool negative = false;
    switch (text.front()) {
    case '-':
        text.remove_prefix(1);
        break;
    case '+':
        typed.kind = TypedDamage::Kind::Heal;
        text.remove_prefix(1);
        break;
    case '=':
        typed.kind = TypedDamage::Kind::Set;
        text.remove_prefix(1);
        // A counter may be set below zero.
        if (!text.empty() && text.front() == '-') {
            negative = true;
            text.remove_prefix(1);
        }
        break;
    default:
        break;
    }
    // A sign with no digits after it, such as "+" or "=-", is no entry.
    if (text.empty())
        return std::nullopt;
    long number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
        // Checked after each digit, so number is within the limit whenever the next one is added,
        // however long the text.
        if (number > kCounterLimit)
            return std::nullopt;
    }
    typed.number = static_cast<int>(negative ? -number : number);
    return typed;
}

std::vector<std::vector<CounterAmount>> typedAmounts(
    const Combat& combat, const std::vector<int>& lines, std::string_view counter, const TypedDamage& typed)
{
    // One entry for each line, so that amounts[i] belongs to lines[i]; a line outside the combat
    // keeps its empty entry rather than shift the others.
    std::vector<std::vector<CounterAmount>> amounts(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] < 0 || lines[i] >= combat.count())
            continue;
        if (const Counter* had = combat.at(lines[i]).counterNamed(counter))
            amounts[i].push_back({had->name, typed.amountAt(had->value)});
    }
    return amounts;
}

} // namespace orvanel
