// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/RosterLine.h"
#include "core/Failure.h"
#include "core/SpeedChart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace orvanel {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Pins how the text of a roster line becomes two numbers and a name, and how numbers are written
// back into a line. Parameterised suites cover the texts that convert to an integer, the texts
// that throw, and what the reading of a whole line says. The plain tests split lines at their
// spaces, take Speed from the digits of its field and Dexterity by plain conversion. They also
// hold a kept LineReading against a fresh conversion of the same text, failure messages included.
struct Converts {
    std::string text;
    std::int32_t value;
};

class ToIntegerConverts : public ::testing::TestWithParam<Converts> { };

TEST_P(ToIntegerConverts, GivesTheValue)
{
    EXPECT_EQ(toInteger(GetParam().text), GetParam().value);
}

// Leading spaces, one sign and a $ for hexadecimal are accepted, and a leading zero does not mean
// octal: "010" is 10. Hexadecimal fills the 32-bit pattern, so "$FFFFFFFF" is -1, and leading
// zeros do not count towards the width.
INSTANTIATE_TEST_SUITE_P(Forms, ToIntegerConverts,
    ::testing::Values(Converts{"0", 0}, Converts{"7", 7}, Converts{"010", 10}, Converts{"+10", 10}, Converts{"-3", -3},
        Converts{"   42", 42}, Converts{" -5", -5}, Converts{"2147483647", 2147483647},
        Converts{"-2147483648", INT32_MIN}, Converts{"$0A", 10}, Converts{"$ff", 255}, Converts{"$7FFFFFFF", INT32_MAX},
        Converts{"$FFFFFFFF", -1}, Converts{"$80000000", INT32_MIN}, Converts{"-$FF", -255}, Converts{"+$10", 16},
        Converts{"$000000001", 1}, Converts{"00000000000000000002147483647", INT32_MAX}));

class ToIntegerFails : public ::testing::TestWithParam<std::string> { };

TEST_P(ToIntegerFails, NamesTheWholeTextInTheMessage)
{
    const std::string text = GetParam();
    EXPECT_THAT(
        [&] { toInteger(text); }, ThrowsMessage<ConversionError>("'" + text + "' is not a valid integer value"));
}

// Spaces are skipped in front but not behind, and a tab is not skipped at all. Decimal fails one
// past either end of the 32-bit range, hexadecimal at a ninth significant digit.
INSTANTIATE_TEST_SUITE_P(Forms, ToIntegerFails,
    ::testing::Values("", "   ", "+", "-", "$", "-$", "10x", "1O", "x7", "1 2", "5 ", "2147483648", "-2147483649",
        "99999999999", "$100000000", "$FFFFFFFFF", "$G", "0x10", "1.5", "--1", "+-1", "\t1"));

TEST(RosterLine, FieldReadingsOfOddLines)
{
    struct Case {
        std::string line, speedField, actor, dexterityField, name;
    };
    // A single space ends a field and runs are not collapsed: in "5  10 Bob" the Dexterity field
    // is the empty text between the two spaces, and the name is "10 Bob".
    const Case cases[] = {
        {"12 10 Bob the Brave", "12", "10 Bob the Brave", "10", "Bob the Brave"},
        {"5 10", "5", "10", "10", ""},
        {"5 10 ", "5", "10 ", "10", ""},
        {"5 10  Bob", "5", "10  Bob", "10", " Bob"},
        {"7", "7", "", "", ""},
        {" 5 10 Bob", "", "5 10 Bob", "5", "10 Bob"},
        {"5  10 Bob", "5", " 10 Bob", "", "10 Bob"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(firstField(c.line), c.speedField);
        EXPECT_EQ(afterFirstSpace(c.line), c.actor);
        EXPECT_EQ(firstField(afterFirstSpace(c.line)), c.dexterityField);
        EXPECT_EQ(speedField(c.line), c.speedField);
        EXPECT_EQ(dexterityField(c.line), c.dexterityField);
        EXPECT_EQ(nameOf(c.line), c.name);
        // The reading places the name where the spaces do.
        EXPECT_EQ(nameOf(c.line, readLine(c.line)), c.name);
    }
}

// What a line's reading says of its part in the combat: whether its Speed is
// on the chart, whether both fields read, and the phases it acts in.
struct PartOfLine {
    std::string line;
    bool onChart;
    bool reads;
    std::string phases;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PartOfLine. Without it a failing case would be shown as raw bytes.
void PrintTo(const PartOfLine& part, std::ostream* out)
{
    *out << '"' << part.line << '"';
}

class LineReadingSays : public ::testing::TestWithParam<PartOfLine> { };

TEST_P(LineReadingSays, WhereTheLineActs)
{
    const LineReading reading = readLine(GetParam().line);
    EXPECT_EQ(reading.onChart(), GetParam().onChart);
    EXPECT_EQ(reading.reads(), GetParam().reads);
    std::string phases;
    // The loop runs one phase past each end of the chart, so a reading that acts in phase 0 or 13
    // shows up in the text.
    for (int phase = 0; phase <= kPhases + 1; ++phase)
        if (reading.actsIn(phase))
            phases += (phases.empty() ? "" : " ") + std::to_string(phase);
    EXPECT_EQ(phases, GetParam().phases);
}

// Being on the chart and reading are separate answers: "3 x Cy" is on the chart but does not read,
// while "0 10 Zero" reads but is off the chart and so never acts.
INSTANTIATE_TEST_SUITE_P(Lines, LineReadingSays,
    ::testing::Values(PartOfLine{"12 14 Bea", true, true, "1 2 3 4 5 6 7 8 9 10 11 12"},
        PartOfLine{"1 10 Ash", true, true, "7"}, PartOfLine{"2 5", true, true, "6 12"},
        // The Speed's digit reading: the digits of the field, whatever else.
        PartOfLine{"1a2 10 Bob", true, true, "1 2 3 4 5 6 7 8 9 10 11 12"},
        PartOfLine{"-3 7 Minus", true, true, "4 8 12"},
        // A Dexterity that does not read keeps the line on the chart.
        PartOfLine{"3 x Cy", true, false, "4 8 12"}, PartOfLine{"7", true, false, "2 4 6 7 9 11 12"},
        PartOfLine{"0 10 Zero", false, true, ""}, PartOfLine{"13 10 Big", false, true, ""},
        PartOfLine{"x 10 Bob", false, false, ""}, PartOfLine{"99999999999 10 Bob", false, false, ""},
        PartOfLine{"", false, false, ""}));

TEST(RosterLine, SpeedIsTheDigitReading)
{
    // Characters that are not digits are dropped before converting, so a sign or a $ is lost: "-3"
    // leaves 3 and "$0A" leaves 0.
    EXPECT_EQ(speedOf("1a2 10 Bob"), 12);
    EXPECT_EQ(speedOf("x7 10 Bob"), 7);
    EXPECT_EQ(speedOf("05 010 Bob"), 5);
    EXPECT_EQ(digitsOf("x7"), "7");
    EXPECT_EQ(digitsOf("$0A"), "0");
    EXPECT_EQ(digitsOf("-3"), "3");
    EXPECT_EQ(digitsOf("x"), "");
}

TEST(RosterLine, DexterityIsThePlainReading)
{
    // Unlike Speed, Dexterity keeps the sign and the $, so "$0A" is 10 here.
    EXPECT_EQ(dexterityOf("5 +10 Bob"), 10);
    EXPECT_EQ(dexterityOf("5 $0A Bob"), 10);
    EXPECT_EQ(dexterityOf("5 -3 Bob"), -3);
    EXPECT_EQ(dexterityOf("05 010 Bob"), 10);
}

TEST(RosterLine, UnreadableFieldsNameTheirText)
{
    const auto message = [](auto&& read) {
        try {
            read();
        } catch (const ConversionError& e) {
            return e.message();
        }
        // A call that does not throw gives this text, so a missing failure shows up as a plain
        // mismatch.
        return std::string("no failure");
    };
    EXPECT_EQ(message([] { dexterityOf("7"); }), "'' is not a valid integer value");
    // A NUL byte in the field is part of the message, not its end.
    using namespace std::string_literals;
    EXPECT_EQ(message([] { dexterityOf("12 1\0 Bob"s); }), "'1\0' is not a valid integer value"s);
    EXPECT_EQ(message([] { speedOf(" 5 10 Bob"); }), "'' is not a valid integer value");
    // The message quotes the digits that were left to convert, here none, and not the "x" of the
    // field.
    EXPECT_EQ(message([] { speedOf("x 10 Bob"); }), "'' is not a valid integer value");
    EXPECT_EQ(message([] { dexterityOf("5  10 Bob"); }), "'' is not a valid integer value");
    EXPECT_EQ(message([] { dexterityOf("5 10x Bob"); }), "'10x' is not a valid integer value");
    EXPECT_EQ(message([] { speedOf("99999999999 10 Bob"); }), "'99999999999' is not a valid integer value");
}

// The reading a roster keeps beside each line gives what reading the line
// afresh gives: the same values, and the same failure with the same message.
TEST(RosterLine, AKeptReadingReadsAsTheLineDoes)
{
    using namespace std::string_literals;
    // In "1\0002 5 Nul" the octal escape takes three digits, so the field is 1, NUL, 2 and its
    // digit reading is 12. The s suffix keeps the text after the NUL.
    const std::string lines[] = {"12 10 Bob the Brave", "5 10", "7", "", " 5 10 Bob", "5  10 Bob", "1a2 10 Bob",
        "x7 10 Bob", "05 010 Bob", "5 +10 Bob", "5 $0A Bob", "5 -3 Bob", "5 10x Bob", "99999999999 10 Bob",
        "2147483647 -2147483648 Edge", "2147483648 1 Over", "0000000000000000000012 $FFFFFFFF Pad", "x 10 Bob",
        "-3 7 Minus", "$C 7 Hex", "12 1\0 Bob"s, "1\0002 5 Nul"s, "12 \t1 Tab", "12  ", "12 5"};
    // Folds a value or a failure into one string, so that one comparison covers both; a number
    // never begins with "fails".
    const auto outcome = [](auto&& read) {
        try {
            return std::to_string(read());
        } catch (const ConversionError& e) {
            return "fails: " + e.message();
        }
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const LineReading reading = readLine(line);
        // The expected values are put together from the basic conversions, so the kept reading is
        // not checked against itself.
        const auto speed = [&] { return toInteger(digitsOf(firstField(line))); };
        const auto dexterity = [&] { return toInteger(firstField(afterFirstSpace(line))); };
        EXPECT_EQ(outcome([&] { return speedOf(line, reading); }), outcome(speed));
        EXPECT_EQ(outcome([&] { return dexterityOf(line, reading); }), outcome(dexterity));
        // rfind with position 0 looks at the start only; any result but 0 means that the
        // conversion gave a number.
        EXPECT_EQ(reading.speedReads, outcome(speed).rfind("fails", 0) != 0);
        EXPECT_EQ(reading.dexterityReads, outcome(dexterity).rfind("fails", 0) != 0);
    }
}

TEST(RosterLine, AConversionMessageIsCutLikeAnyText)
{
    // The whole message would have 272 characters: 241 of the field, two quotes and 29 of the text
    // behind them. It is cut to 255.
    const std::string field = std::string(240, '7') + "x";
    const std::string message = "'" + field + "' is not a valid integer value";
    EXPECT_THAT([&] { toInteger(field); }, ThrowsMessage<ConversionError>(message.substr(0, 255)));
}

TEST(RosterLine, MakeRosterLineWritesPlainDecimalAndCuts)
{
    EXPECT_EQ(makeRosterLine(7, 14, "Red Knight"), "7 14 Red Knight");
    EXPECT_EQ(makeRosterLine(1, 1, ""), "1 1 ");
    EXPECT_EQ(makeRosterLine(-3, 0, " x"), "-3 0  x");
    const std::string name(260, 'n');
    const std::string line = makeRosterLine(12, 200, name);
    EXPECT_EQ(line.size(), 255U);
    // "12 200 " takes 7 of the 255 characters, which leaves 248 for the name.
    EXPECT_EQ(line, "12 200 " + name.substr(0, 248));
}

TEST(RosterLine, DecimalText)
{
    EXPECT_EQ(decimalText(0), "0");
    EXPECT_EQ(decimalText(-7), "-7");
    // The minimum has no positive counterpart in 32 bits, so writing it by negating first would
    // overflow.
    EXPECT_EQ(decimalText(INT32_MIN), "-2147483648");
}

} // namespace
} // namespace orvanel
