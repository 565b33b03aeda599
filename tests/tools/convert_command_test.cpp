// "corvane-calc convert" reads VALUE by the one number rule: what is not
// wholly a finite number is refused with exit status 2, never converted.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/commands.h"

namespace corvane::tools {
namespace {

// One invocation: the arguments, the expected exit status and the exact expected output.
struct ConvertRow {
    Args args;
    int status;
    const char *out;
};

// Lets gtest print a failing row as its quoted arguments, so a case like " 5" shows its spaces.
void PrintTo(const ConvertRow &row, std::ostream *os)
{
    for (const std::string &arg : row.args)
        *os << '\'' << arg << "' ";
}

class ConvertArguments : public testing::TestWithParam<ConvertRow> {};

TEST_P(ConvertArguments, ConvertOrRefuse)
{
    const ConvertRow &row = GetParam();
    std::istringstream in;
    std::ostringstream out, err;
    // Refused rows all have at least two arguments, since args[1] is quoted in the expected
    // message.
    EXPECT_EQ(runConvert(row.args, {in, out, err}), row.status);
    EXPECT_EQ(out.str(), row.out);
    if (row.status == 2)
        EXPECT_EQ(err.str(), "corvane-calc convert: VALUE takes a number (write it like 1.5 or -2e3), not '" +
                                 row.args[1] + "'; try --help\n");
    else
        EXPECT_EQ(err.str(), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, ConvertArguments, testing::Values(
    ConvertRow{{"in", "1"},        0, "0.0254\n"},
    ConvertRow{{"m", "+5"},        0, "5\n"},
    ConvertRow{{"m", "-2e3"},      0, "-2000\n"},
    ConvertRow{{"kPa", "100"},     0, "100000\n"},
    ConvertRow{{"m", ".5", "D"},   0, "0.5\n"},
    ConvertRow{{"m", "-.5"},       0, "-0.5\n"},
    ConvertRow{{"--m", "1"},       0, "0\n"},
    ConvertRow{{"m", "nan"},       2, ""},
    ConvertRow{{"m", "inf"},       2, ""},
    ConvertRow{{"m", "-inf"},      2, ""},
    ConvertRow{{"m", "+-5"},       2, ""},
    ConvertRow{{"m", "-+5"},       2, ""},
    ConvertRow{{"m", " 5"},        2, ""},
    ConvertRow{{"m", "5 "},        2, ""},
    ConvertRow{{"m", "1,5"},       2, ""},
    ConvertRow{{"m", "0x10"},      2, ""},
    ConvertRow{{"m", "1e999"},     2, ""},
    ConvertRow{{"m", ""},          2, ""}));
// clang-format on

TEST(ConvertLines, ALineWhoseValueIsNotANumberGetsAnEmptyLineAndStatusTwo)
{
    // Six input lines give five output lines: 0.0254, empty for nan, empty for "+-5" with its CR,
    // nothing for the blank line, then 100000 and 2 for the lines with a third field.
    std::istringstream in("in\t1\nm\tnan\nm\t+-5\r\n\nkPa\t100\tA\nm\t2\tD\n");
    std::ostringstream out, err;
    // With no arguments the command converts standard input line by line, and one bad line makes
    // the whole run exit with status 2.
    EXPECT_EQ(runConvert({}, {in, out, err}), 2);
    EXPECT_EQ(out.str(), "0.0254\n\n\n100000\n2\n");
    // Each refused line is reported under its own line number.
    EXPECT_NE(err.str().find("line 2:"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("line 3:"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace corvane::tools
