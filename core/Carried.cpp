// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Carried.h"

#include "core/Limits.h"
#include "core/RosterLine.h"

namespace orvanel {

// Decides whether a carried character fits a roster line, and finds it a name nobody else has.
// carryRefusal gives the first reason that applies, ranges before length. freeName keeps a free
// name as it is, and otherwise counts on from the number copyNumbering reads off its end.
CarryRefusal carryRefusal(const Carried& character)
{
    if (character.speed < kMinSpeed || character.speed > kMaxSpeed)
        return CarryRefusal::SpeedRange;
    if (character.dexterity < kMinDexterity || character.dexterity > kMaxDexterity)
        return CarryRefusal::DexterityRange;
    const std::size_t fields = decimalText(character.speed).size() + decimalText(character.dexterity).size() + 2;
    if (fields + character.name.size() > kMaxTextLength)
        return CarryRefusal::NameTooLong;
    return CarryRefusal::None;
}

CopyNumbering copyNumbering(std::string_view name)
{
    // Five digits stop at 99999, which an int holds with room to count on. "Orc 123456" is
    // therefore all name, and its first copy is "Orc 123456 2".
    constexpr std::size_t kMaxDigits = 5;
    const auto space = name.rfind(' ');
    if (space != std::string_view::npos && space + 1 < name.size() && name.size() - space - 1 <= kMaxDigits
        && name.find_first_not_of("0123456789", space + 1) == std::string_view::npos) {
        int number = 0;
        for (const char digit : name.substr(space + 1))
            number = number * 10 + (digit - '0');
        return {std::string(name.substr(0, space)), number + 1};
    }
    return {std::string(name), 2};
}

std::string freeName(std::string_view name, const std::function<bool(const std::string&)>& taken)
{
    std::string wanted(name);
    if (!taken(wanted))
        return wanted;
    const CopyNumbering numbering = copyNumbering(name);
    // Ends only when taken answers false, so taken must leave some number free.
    for (int number = numbering.next;; ++number) {
        std::string numbered = numbering.base + ' ' + std::to_string(number);
        if (!taken(numbered))
            return numbered;
    }
}

} // namespace orvanel
