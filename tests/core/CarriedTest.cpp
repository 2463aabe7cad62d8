// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Carried.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orvanel {
namespace {

// Checks two rules for characters carried into a roster: which name a copy gets when its own is
// taken, and which characters a roster line cannot hold. Each test runs one table of rows, tracing
// the row at hand and using expectations that do not stop, so one wrong row does not keep the rest
// from being tried. The taken names reach freeName only as a yes-or-no question.
TEST(Carried, CopiesAreNumberedOnFromTheName)
{
    struct Case {
        std::string name;
        std::set<std::string> taken;
        std::string given;
    };
    // The count starts one above the name's own number and takes the first free one: "Thug 3" goes
    // to 4, never back to 2, and "Thug 007" gives 8 without its zeros.
    const Case cases[] = {
        {"Thug", {}, "Thug"},
        {"Thug", {"Thug"}, "Thug 2"},
        {"Thug", {"Thug", "Thug 2", "Thug 3"}, "Thug 4"},
        {"Thug", {"Thug", "Thug 3"}, "Thug 2"},
        {"Thug 3", {"Thug 3"}, "Thug 4"},
        {"Thug 3", {"Thug 3", "Thug 4"}, "Thug 5"},
        {"Thug 007", {"Thug 007"}, "Thug 8"},
        {"Thug 99999", {"Thug 99999"}, "Thug 100000"},
        // Six digits are part of the name, and so is a word of letters.
        {"Thug 123456", {"Thug 123456"}, "Thug 123456 2"},
        {"Thug 2b", {"Thug 2b"}, "Thug 2b 2"},
        {"Thug ", {"Thug "}, "Thug  2"},
        {"", {""}, " 2"},
        {"R2 D2", {"R2 D2"}, "R2 D2 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(freeName(c.name, [&](const std::string& n) { return c.taken.count(n) > 0; }), c.given);
    }
}

TEST(Carried, WhatARosterLineCannotCarryIsRefused)
{
    struct Case {
        Carried character;
        CarryRefusal refusal;
    };
    // The name shares 255 characters with the numbers: "12 255 " takes 7 and leaves 248, while "1
    // 1 " takes 4 and leaves 251.
    const Case cases[] = {
        {{"Bea", 1, 1, {}, {}}, CarryRefusal::None},
        {{"Bea", 12, 255, {}, {}}, CarryRefusal::None},
        {{"Bea", 0, 10, {}, {}}, CarryRefusal::SpeedRange},
        {{"Bea", 13, 10, {}, {}}, CarryRefusal::SpeedRange},
        {{"Bea", -4, 10, {}, {}}, CarryRefusal::SpeedRange},
        {{"Bea", 5, 0, {}, {}}, CarryRefusal::DexterityRange},
        {{"Bea", 5, 256, {}, {}}, CarryRefusal::DexterityRange},
        // "12 255 " leaves 248 characters for the name.
        {{std::string(248, 'a'), 12, 255, {}, {}}, CarryRefusal::None},
        {{std::string(249, 'a'), 12, 255, {}, {}}, CarryRefusal::NameTooLong},
        {{std::string(251, 'a'), 1, 1, {}, {}}, CarryRefusal::None},
        {{std::string(252, 'a'), 1, 1, {}, {}}, CarryRefusal::NameTooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character.name.size());
        SCOPED_TRACE(c.character.speed);
        EXPECT_EQ(carryRefusal(c.character), c.refusal);
    }
}

} // namespace
} // namespace orvanel
