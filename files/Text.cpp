// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/Text.h"

#include "core/RosterText.h"

#include <QChar>
#include <QCoreApplication>
#include <algorithm>
#include <array>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(Text)
};

// Characters of bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The reverse of kHigh by linear search, so the table alone decides both directions. U+20AC is its
// entry 0 and gives 0x80; U+0081 is entry 1 and gives 0x81; U+0080 is nowhere in it and gives
// nothing.
std::optional<char> encode(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == u)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

} // namespace

QString toQString(std::string_view bytes)
{
    // Left uninitialized because the loop writes every position: one byte makes exactly one QChar.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        // char may be signed, and a byte such as 0x80 would then be negative and miss the range
        // test below.
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t{b});
    }
    return text;
}

std::optional<std::string> fromQString(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // This walks UTF-16 units: a character beyond U+FFFF comes as two surrogates, neither of which
    // encodes, so the whole text gives nothing.
    for (const QChar c : text) {
        const auto byte = encode(c.unicode());
        if (!byte)
            return std::nullopt;
        bytes += *byte;
    }
    return bytes;
}

bool representable(QChar c)
{
    return encode(c.unicode()).has_value();
}

NameError::NameError(const QString& text)
    : Failure(text.toStdString())
    , text_(text)
{ }

bool nameCharacter(QChar c)
{
    return representable(c) && c.category() != QChar::Other_Control;
}

QString nameRefusal(QChar c)
{
    return c.category() == QChar::Other_Control ? Words::tr("A roster name cannot hold control characters")
                                                : Words::tr("A roster name cannot hold \u201C%1\u201D").arg(c);
}

bool nameKeeps(QChar c, const QString& held)
{
    if (nameCharacter(c))
        return true;
    // A control character passes only if a roster line can carry its byte and the held name
    // already has it somewhere; how often or where is not compared.
    const auto byte = encode(c.unicode());
    return byte && lineByte(*byte) && held.contains(c);
}

std::string rosterNameOf(const QString& name, const QString& held)
{
    for (const QChar c : name)
        if (!nameKeeps(c, held))
            throw NameError(nameRefusal(c));
    // The loop let through only characters that encode, so the empty fallback is never taken.
    return fromQString(name).value_or(std::string());
}

void checkRosterName(std::string_view name, NameUse what, std::string_view held)
{
    // Every byte stands for a character of the code page; only control
    // characters can be refused here, by the rule typing follows.
    if (what == NameUse::Name ? nameKeeps(name, held) : firstUntyped(name) == std::string_view::npos)
        return;
    // Finds the first refused byte for the message. These per-byte tests must agree with the
    // whole-text tests above, since the result is dereferenced without a check against end().
    const auto at = std::find_if_not(name.begin(), name.end(), [&](char byte) {
        return what == NameUse::Name ? nameKeeps(std::string_view(&byte, 1), held) : typedByte(byte);
    });
    const auto b = static_cast<unsigned char>(*at);
    // Decoded as toQString does it, so that nameRefusal sees the character and not the byte.
    const QChar c(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t{b});
    throw NameError(what == NameUse::Note ? Words::tr("A note cannot hold control characters") : nameRefusal(c));
}

} // namespace orvanel
