// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/TypedDamage.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanel {
namespace {

using Kind = TypedDamage::Kind;

// Runs typed strings through parseTypedDamage() and compares the optional it returns, then asks
// each accepted one what it takes off a counter standing at 20. A bare number and one with a minus
// both read as Take, a plus as Heal and an equals sign as Set, the one form where a minus may
// follow the first sign.
TEST(TypedDamage, WhatIsTypedInACounterCell)
{
    struct Case {
        std::string text;
        std::optional<TypedDamage> read;
        // A positive amount lowers the counter and a negative one raises it: "=12" gives 20 - 12 =
        // 8, "=25" gives 20 - 25 = -5. Refused rows hold a 0 that is not compared.
        int amountAt20; // taken off a counter at 20
    };
    const Case cases[] = {
        {"7", TypedDamage{Kind::Take, 7}, 7},
        {"-7", TypedDamage{Kind::Take, 7}, 7},
        {" -7 ", TypedDamage{Kind::Take, 7}, 7},
        {"+5", TypedDamage{Kind::Heal, 5}, -5},
        {"=12", TypedDamage{Kind::Set, 12}, 8},
        {"=25", TypedDamage{Kind::Set, 25}, -5},
        {"=0", TypedDamage{Kind::Set, 0}, 20},
        {"=-3", TypedDamage{Kind::Set, -3}, 23},
        {"0", TypedDamage{Kind::Take, 0}, 0},
        {"007", TypedDamage{Kind::Take, 7}, 7},
        {"99999", TypedDamage{Kind::Take, 99999}, 99999},
        {"100000", std::nullopt, 0},
        {"", std::nullopt, 0},
        {"   ", std::nullopt, 0},
        {"-", std::nullopt, 0},
        {"+", std::nullopt, 0},
        {"=", std::nullopt, 0},
        {"--7", std::nullopt, 0},
        {"+-5", std::nullopt, 0},
        {"=+5", std::nullopt, 0},
        {"7x", std::nullopt, 0},
        {"1 2", std::nullopt, 0},
        {"$0A", std::nullopt, 0},
        {"- 7", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        const auto read = parseTypedDamage(c.text);
        EXPECT_EQ(read, c.read);
        if (read) {
            EXPECT_EQ(read->amountAt(20), c.amountAt20);
        }
    }
}

} // namespace
} // namespace orvanel
