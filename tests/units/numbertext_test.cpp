/*
 * Tests ParseNumber, FormatNumber and AppendNumber from units/numbertext.h. Parameterised tables
 * fix which strings ParseNumber accepts as a number made of the whole text, and what FormatNumber
 * writes for chosen values. A round-trip test then writes 100000 finite doubles and reads each
 * back bit for bit. A last test checks that the text written for NaN and the infinities is
 * rejected by the parser. The tests share only the kInf and kNaN constants and need no call order.
 */
#include "units/numbertext.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace corvane::units {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One parser expectation: the input text and the double it must yield, or nullopt when the whole
// text must be rejected.
struct ReadCase {
    const char *text;
    std::optional<double> value;  // nothing: not a number
};

// Prints the case as its quoted input text, so gtest names a failing parameter by what was parsed.
std::ostream &operator<<(std::ostream &out, const ReadCase &c)
{
    return out << '"' << c.text << '"';
}

class ParseNumberCases : public testing::TestWithParam<ReadCase> {};

TEST_P(ParseNumberCases, ReadsTheWholeTextOrNothing)
{
    const ReadCase &c = GetParam();
    const std::optional<double> value = ParseNumber(c.text);
    // Acceptance must agree first; ASSERT stops the test here, so the lines below never
    // dereference an empty optional.
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (value) {
        EXPECT_EQ(*value, *c.value);
        // EXPECT_EQ treats 0.0 and -0.0 as equal, so the sign bit is compared separately; only
        // this tells the "-0" row apart from "0".
        EXPECT_EQ(std::signbit(*value), std::signbit(*c.value));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Numbers, ParseNumberCases, testing::Values(
    ReadCase{"0",            0.0},
    ReadCase{"-0",           -0.0},
    ReadCase{"1.5",          1.5},
    ReadCase{"-2e3",         -2000.0},
    ReadCase{"+7",           7.0},
    ReadCase{"+.5",          0.5},
    ReadCase{"5.",           5.0},
    ReadCase{"007",          7.0},
    ReadCase{"1E-05",        1e-05},
    ReadCase{"1e+20",        1e20},
    ReadCase{"0.1",          0.1},
    ReadCase{"4.6e-5",       4.6e-05},
    ReadCase{"1.7976931348623157e308", std::numeric_limits<double>::max()},
    ReadCase{"4.9e-324",     std::numeric_limits<double>::denorm_min()},
    ReadCase{"0.30000000000000004", 0.1 + 0.2}));

// Rejected inputs: bare or doubled signs, any surrounding whitespace, wrong separators, incomplete
// exponents, spelled-out infinity and NaN, hex, and texts outside the double range such as 1e999
// or 1e-400, which must give nullopt rather than infinity or zero.
INSTANTIATE_TEST_SUITE_P(NotNumbers, ParseNumberCases, testing::Values(
    ReadCase{"",             std::nullopt},
    ReadCase{"+",            std::nullopt},
    ReadCase{"-",            std::nullopt},
    ReadCase{".",            std::nullopt},
    ReadCase{"+-5",          std::nullopt},
    ReadCase{"-+5",          std::nullopt},
    ReadCase{"--5",          std::nullopt},
    ReadCase{" 1",           std::nullopt},
    ReadCase{"1 ",           std::nullopt},
    ReadCase{"1\n",          std::nullopt},
    ReadCase{"- 1",          std::nullopt},
    ReadCase{"1,5",          std::nullopt},
    ReadCase{"1.2.3",        std::nullopt},
    ReadCase{"12 m",         std::nullopt},
    ReadCase{"1e",           std::nullopt},
    ReadCase{"1e+",          std::nullopt},
    ReadCase{"e5",           std::nullopt},
    ReadCase{".e5",          std::nullopt},
    ReadCase{"1d5",          std::nullopt},
    ReadCase{"inf",          std::nullopt},
    ReadCase{"-inf",         std::nullopt},
    ReadCase{"infinity",     std::nullopt},
    ReadCase{"nan",          std::nullopt},
    ReadCase{"NaN",          std::nullopt},
    ReadCase{"0x10",         std::nullopt},
    ReadCase{"1e999",        std::nullopt},
    ReadCase{"-1e999",       std::nullopt},
    ReadCase{"1e-400",       std::nullopt},
    ReadCase{"\xef\xbb\xbf" "1", std::nullopt}));
// clang-format on

struct WriteCase {
    double value;
    const char *text;
};

// Prints only the expected text, which is enough to name the row in gtest output.
std::ostream &operator<<(std::ostream &out, const WriteCase &c)
{
    return out << c.text;
}

class FormatNumberCases : public testing::TestWithParam<WriteCase> {};

// The table fixes where the written form switches: 1e-06 is written 0.000001 but 1e-07 as 1e-07,
// and 999999999999999.9 stays plain while 1e15 becomes 1e+15; 0.1 + 0.2 needs all 17 digits to be
// told apart from 0.3.
TEST_P(FormatNumberCases, WritesTheShortestPlainText)
{
    EXPECT_EQ(FormatNumber(GetParam().value), GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, FormatNumberCases, testing::Values(
    WriteCase{0.0,         "0"},
    WriteCase{-0.0,        "-0"},
    WriteCase{0.1,         "0.1"},
    WriteCase{-2.5,        "-2.5"},
    WriteCase{200000,      "200000"},
    WriteCase{4.6e-05,     "0.000046"},
    WriteCase{1e-06,       "0.000001"},
    WriteCase{1e-07,       "1e-07"},
    WriteCase{1.5e-07,     "1.5e-07"},
    WriteCase{1e15,        "1e+15"},
    WriteCase{999999999999999.9, "999999999999999.9"},
    WriteCase{1e20,        "1e+20"},
    WriteCase{0.1 + 0.2,   "0.30000000000000004"},
    WriteCase{kNaN,        "nan"},
    WriteCase{kInf,        "inf"},
    WriteCase{-kInf,       "-inf"}));
// clang-format on

TEST(NumberTextTest, AppendNumberAddsToWhatIsThere)
{
    std::string out = "x=";
    // AppendNumber must write after the existing prefix rather than replace the string's contents.
    AppendNumber(out, 0.25);
    EXPECT_EQ(out, "x=0.25");
}

// Every finite double, written and read back, is the same double to the bit:
// the edges of the plain range, the extremes, and random bit patterns.
TEST(NumberTextTest, EveryFiniteDoubleReadsBackToTheSameBits)
{
    // The hand-picked values sit on each side of the two thresholds where the written form
    // switches, 1e-6 and 1e15, plus the largest and lowest doubles, the smallest normal and
    // subnormal magnitudes, and negative zero.
    std::vector<double> values = {
        1e-6,
        std::nextafter(1e-6, 0.0),
        1e15,
        std::nextafter(1e15, 0.0),
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        -0.0,
    };
    // A fixed seed makes the random values the same on every run, so a failure can be reproduced.
    std::mt19937_64 random(20240609);
    while (values.size() < 100000) {
        // Reinterpreting 64 random bits spreads the values over every exponent, subnormals
        // included; bit patterns that are NaN or infinite are skipped, since they cannot
        // round-trip.
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value))
            values.push_back(value);
    }
    for (const double value : values) {
        const std::string text = FormatNumber(value);
        const std::optional<double> back = ParseNumber(text);
        // ASSERT stops at the first bad value and streams its written text, so one fault does not
        // produce thousands of messages.
        ASSERT_TRUE(back.has_value()) << text;
        // Comparing bit patterns instead of doubles also catches -0.0 coming back as 0.0, which ==
        // would accept.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(value)) << text;
    }
}

TEST(NumberTextTest, WhatIsWrittenForNonFiniteValuesIsNeverReadAsANumber)
{
    // The text for NaN and both infinities ("nan", "inf", "-inf" in the table above) must not
    // parse, so these values can never come back as numbers.
    for (const double value : {kNaN, kInf, -kInf})
        EXPECT_FALSE(ParseNumber(FormatNumber(value)).has_value()) << FormatNumber(value);
}

}  // namespace
}  // namespace corvane::units
