// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/Text.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

// Checks that toQString and fromQString undo each other for all 256 byte values, and that
// characters without a byte are refused.
TEST(Text, EveryByteDecodesAndEncodesBackToItself)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const QString text = toQString(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(fromQString(text), all);
    // Distinct bytes give distinct characters.
    for (int a = 0; a < 256; ++a)
        for (int b = a + 1; b < 256; ++b)
            ASSERT_NE(text[a], text[b]) << a << " " << b;
}

TEST(Text, WindowsCharactersMapToTheirBytes)
{
    EXPECT_EQ(toQString("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(toQString("\x9F"), QString(QChar(0x0178)));
    EXPECT_EQ(toQString("\xE9"), QString(QChar(0x00E9)));
    EXPECT_EQ(fromQString(QString::fromUtf8("\u2014\u0160")), std::string("\x97\x8A"));
}

TEST(Text, CharactersOutsideTheCodePageAreRefusedNotReplaced)
{
    EXPECT_FALSE(fromQString(QString::fromUtf8("Zo\u00eb \u03a9")));
    EXPECT_FALSE(representable(QChar(0x03A9)));
    EXPECT_FALSE(representable(QChar(0x0100)));
    EXPECT_TRUE(representable(QChar(0x00FF)));
    // Windows-1252 assigns no character to 0x81, yet it must be accepted for every byte to survive
    // the round trip.
    EXPECT_TRUE(representable(QChar(0x0081)));
}

} // namespace
} // namespace orvanel
