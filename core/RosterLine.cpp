// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/RosterLine.h"

#include "core/Failure.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace orvanel {

std::string makeRosterLine(std::int32_t speed, std::int32_t dexterity, std::string_view name)
{
    std::string line = decimalText(speed);
    line += ' ';
    line += decimalText(dexterity);
    line += ' ';
    line += name;
    if (line.size() > kMaxTextLength)
        line.resize(kMaxTextLength);
    return line;
}

std::string_view firstField(std::string_view text)
{
    return text.substr(0, text.find(' '));
}

std::string_view afterFirstSpace(std::string_view text)
{
    const auto space = text.find(' ');
    return space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
}

std::string digitsOf(std::string_view text)
{
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    return digits;
}

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

bool tryToInteger(std::string_view text, std::int32_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return false;

    if (text[i] == '$') {
        ++i;
        if (i == text.size())
            return false;
        std::uint32_t bits = 0;
        for (; i < text.size(); ++i) {
            const int digit = hexDigit(text[i]);
            if (digit < 0 || (bits >> 28) != 0)
                return false;
            bits = (bits << 4) | static_cast<std::uint32_t>(digit);
        }
        // The 32 bits are a signed value; a sign negates it with wrap-around.
        if (negative)
            bits = 0U - bits;
        value = static_cast<std::int32_t>(bits);
        return true;
    }

    // Accumulate the magnitude in 64 bits; a run of digits longer than any
    // 32-bit value only has to stay above the limit, not be exact.
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (magnitude > kLimit)
            magnitude = kLimit + 1;
    }
    if (magnitude > (negative ? kLimit : kLimit - 1))
        return false;
    value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<std::int32_t>(magnitude);
    return true;
}

std::int32_t toInteger(std::string_view text)
{
    std::int32_t value = 0;
    if (!tryToInteger(text, value))
        throw ConversionError(std::string(text));
    return value;
}

std::string decimalText(std::int32_t value)
{
    std::array<char, 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

std::int32_t speedOf(std::string_view line)
{
    return speedOf(line, readLine(line));
}

std::int32_t dexterityOf(std::string_view line)
{
    return dexterityOf(line, readLine(line));
}

LineReading readLine(std::string_view line)
{
    LineReading reading;
    // The two spaces are looked for once, and each field taken from them.
    const std::size_t first = std::min(line.find(' '), line.size());
    const std::string_view afterFirst = first < line.size() ? line.substr(first + 1) : std::string_view();
    const std::size_t second = std::min(afterFirst.find(' '), afterFirst.size());
    reading.nameAt = static_cast<std::uint32_t>(second < afterFirst.size() ? first + 1 + second + 1 : line.size());
    // The Speed's digit reading is digits only: no spaces, sign or '$' to
    // skip, so the conversion is the decimal one on the digits met, failing
    // when there are none or their value does not fit.
    constexpr std::uint64_t kLimit = (std::uint64_t{1} << 31) - 1;
    std::uint64_t magnitude = 0;
    bool digits = false;
    for (const char c : line.substr(0, first)) {
        if (c >= '0' && c <= '9') {
            digits = true;
            magnitude = std::min(magnitude * 10 + static_cast<std::uint64_t>(c - '0'), kLimit + 1);
        }
    }
    reading.speedReads = digits && magnitude <= kLimit;
    if (reading.speedReads)
        reading.speed = static_cast<std::int32_t>(magnitude);
    reading.dexterityReads = tryToInteger(afterFirst.substr(0, second), reading.dexterity);
    if (!reading.dexterityReads)
        reading.dexterity = 0;
    return reading;
}

std::string_view nameOf(std::string_view line, const LineReading& reading)
{
    return line.substr(std::min<std::size_t>(reading.nameAt, line.size()));
}

std::int32_t speedOf(std::string_view line, const LineReading& reading)
{
    if (!reading.speedReads)
        throw ConversionError(digitsOf(speedField(line)));
    return reading.speed;
}

std::int32_t dexterityOf(std::string_view line, const LineReading& reading)
{
    if (!reading.dexterityReads)
        throw ConversionError(std::string(dexterityField(line)));
    return reading.dexterity;
}

std::string_view speedField(std::string_view line)
{
    return firstField(line);
}

std::string_view dexterityField(std::string_view line)
{
    return firstField(afterFirstSpace(line));
}

std::string_view nameOf(std::string_view line)
{
    // What follows the second space. The two fields before it are a few
    // bytes: a plain walk, not two searches, as the orders read every line.
    bool second = false;
    for (std::size_t at = 0; at < line.size(); ++at)
        if (line[at] == ' ') {
            if (second)
                return line.substr(at + 1);
            second = true;
        }
    return {};
}

} // namespace orvanel
