// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Order.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace orvanel {
namespace {

using Names = std::vector<std::string>;

// Checks that Order, a list of names, gives back what was put in and compares as a std::vector of
// the same strings does. The parameterized test pushes the names of each Row and reads them back
// by index, by iterator and from both ends. The plain tests compare lists pair by pair and then
// change an Order through swap, clear and reserve.
struct Row {
    const char* what;
    Names names;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Row. It
// prints the label instead of the names, which may hold unprintable bytes.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.what;
}

class OrderNames : public ::testing::TestWithParam<Row> { };

// Each name comes back byte for byte, in its place, however it is read.
TEST_P(OrderNames, ComeBackAsPushed)
{
    const Names& names = GetParam().names;
    Order order;
    for (const std::string& name : names) {
        std::string own = name;
        order.push_back(own);
        own.assign(own.size(), 'X'); // the order keeps its own copy
    }
    // Stops on a wrong size, as the loop below would otherwise index past the end.
    ASSERT_EQ(order.size(), names.size());
    EXPECT_EQ(order.empty(), names.empty());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(order[i], names[i]) << i;
        EXPECT_EQ(order.at(i), names[i]) << i;
    }
    // The first index past the end must throw already; for the row without names that is at(0).
    EXPECT_THROW((void)order.at(names.size()), std::out_of_range);
    EXPECT_EQ(Names(order.begin(), order.end()), names);
    if (!names.empty()) {
        EXPECT_EQ(order.front(), names.front());
        EXPECT_EQ(order.back(), names.back());
    }
    // Pushing names singly and building from the whole list must give equal orders.
    EXPECT_EQ(order, Order(names));
}

// The strings with odd bytes are given their length, because a plain literal would end at its
// first zero byte.
INSTANTIATE_TEST_SUITE_P(Rows, OrderNames,
    ::testing::Values(Row{"none", {}}, Row{"one empty", {""}}, Row{"empty ones around", {"", "Ash", "", "", "Bea", ""}},
        Row{"short and long", {"Ash", "Character 7-12345 of the long road", "Bea", std::string(300, 'z')}},
        Row{"odd bytes",
            {std::string("\x80\x9f\xff", 3), std::string("a\0b", 3), "\ttab ", std::string(1, '\0'), "  two  "}}),
    [](const auto& test) {
        // gtest takes no spaces in test names, so "one empty" becomes "one_empty"; the labels must
        // also differ from each other.
        std::string name = test.param.what;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

// Equal only with the same names in the same order, where the same bytes
// cut at another place are other names; ordered as lists of names are.
TEST(Order, ComparesNameByName)
{
    // The bytes \xff and \x80 catch a comparison by signed char: std::string compares bytes as
    // unsigned, so "\xff" sorts after "Ash".
    const std::vector<Names> lists = {{}, {""}, {"", ""}, {"ab"}, {"a", "b"}, {"a", "b", ""}, {"", "ab"}, {"ab", ""},
        {"Ash", "Bea"}, {"Bea", "Ash"}, {"Ash", "Be"}, {std::string("\xff", 1)}, {"A", std::string("\x80", 1)}};
    // Every list meets every other in both directions, and itself as well, where == must hold and
    // < must not.
    for (const Names& a : lists)
        for (const Names& b : lists) {
            const Order x(a);
            const Order y(b);
            EXPECT_EQ(x == y, a == b) << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b);
            EXPECT_EQ(x < y, a < b) << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b);
        }
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((Order{"Ash", "", "Bea"}), Order(Names{"Ash", "", "Bea"}));
}

TEST(Order, SwapsAndStartsAnewAfterClear)
{
    Order a{"Ash", "Character 7-12345"};
    Order b{""};
    a.swap(b);
    EXPECT_EQ(a, Order{""});
    EXPECT_EQ(b, (Order{"Ash", "Character 7-12345"}));
    // The free swap undoes the member swap above, so both orders are back where they began.
    swap(a, b);
    EXPECT_EQ(a, (Order{"Ash", "Character 7-12345"}));

    a.clear();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.byteCount(), 0U);
    // Names pushed after clear must start from nothing, with no bytes of the earlier ones showing
    // through.
    a.push_back("Cy");
    a.push_back("");
    EXPECT_EQ(a, (Order{"Cy", ""}));
    EXPECT_EQ(a.back(), "");
    // Reserving may only make room; the names already held stay as they are.
    a.reserve(100, 1000);
    EXPECT_EQ(a, (Order{"Cy", ""}));
}

} // namespace
} // namespace orvanel
