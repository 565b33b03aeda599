/*
 * Checks the JSON text helpers used by the command tools. AppendJsonString must escape quotes,
 * backslashes and control characters, keep well-formed UTF-8, and replace each byte of an
 * ill-formed sequence with the same three-byte replacement sequence. AppendJsonNumber must write
 * the shortest text and write non-finite values as strings. nlohmann::json then checks every
 * result, so the output is valid JSON to an independent reader and not only equal to the expected
 * text.
 */
#include "tools/jsontext.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <string>

namespace corvane::tools {
namespace {

// Starts from an empty string, so the result is exactly the quoted and escaped form of text.
std::string JsonString(std::string_view text)
{
    std::string out;
    AppendJsonString(out, text);
    return out;
}

struct EscapeCase {
    const char *label;
    std::string text;
    const char *json;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is named by its
// label instead of by its raw bytes.
void PrintTo(const EscapeCase &c, std::ostream *os)
{
    *os << c.label;
}

class JsonStringCases : public testing::TestWithParam<EscapeCase> {};

TEST_P(JsonStringCases, IsEscapedAndReadsBack)
{
    const EscapeCase &c = GetParam();
    const std::string json = JsonString(c.text);
    // In the ill-formed cases the byte count sets the result: the two-byte, three-byte and
    // four-byte inputs give two, three and four replacement sequences, one for each byte.
    EXPECT_EQ(json, c.json);
    // An independent reader takes it as valid JSON.
    EXPECT_TRUE(nlohmann::json::accept(json)) << json;
}

using namespace std::string_literals;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, JsonStringCases, testing::Values(
    EscapeCase{"plain",          "Line 1",                   R"("Line 1")"},
    EscapeCase{"quote, slash",   "a \"b\" \\c/",             R"("a \"b\" \\c/")"},
    EscapeCase{"short escapes",  "\b\f\n\r\t",               R"("\b\f\n\r\t")"},
    EscapeCase{"NUL",            "a\0b"s,                    R"("a\u0000b")"},
    EscapeCase{"other controls", "\x01\x1b\x1f\x7f",         R"("\u0001\u001b\u001f\u007f")"},
    EscapeCase{"UTF-8 kept",     "Presi\xc3\xb3n \xe2\x82\xac \xf0\x9f\x98\x80",
                                 "\"Presi\xc3\xb3n \xe2\x82\xac \xf0\x9f\x98\x80\""},
    EscapeCase{"stray bytes",    "a\xff" "b\x80",            "\"a\xef\xbf\xbd" "b\xef\xbf\xbd\""},
    EscapeCase{"cut short",      "\xe2\x82",                 "\"\xef\xbf\xbd\xef\xbf\xbd\""},
    EscapeCase{"overlong slash", "\xc0\xaf",                 "\"\xef\xbf\xbd\xef\xbf\xbd\""},
    EscapeCase{"surrogate",      "\xed\xa0\x80",             "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
    EscapeCase{"beyond U+10FFFF", "\xf4\x90\x80\x80",        "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""}));
// clang-format on

TEST(JsonTextTest, EveryControlCharacterReadsBackUnchanged)
{
    std::string text;
    for (int c = 0; c < 0x20; ++c)
        text += static_cast<char>(c);
    // Together with the 32 values 0x00 to 0x1f, this gives 37 characters; parsing them back must
    // return all of them in order.
    text += "\x7f\"\\ name";
    EXPECT_EQ(nlohmann::json::parse(JsonString(text)).get<std::string>(), text);
}

TEST(JsonTextTest, NumbersAreShortestTextAndNonFiniteValuesAreStrings)
{
    // 200000 stays without an exponent while 1e20 is written as 1e+20; -4.6e-05 is written in
    // fixed form. JSON has no literal for NaN or infinity, so those become quoted strings.
    const struct {
        double value;
        const char *json;
    } cases[] = {
        {0.1, "0.1"},
        {200000, "200000"},
        {1e20, "1e+20"},
        {-4.6e-05, "-0.000046"},
        {std::numeric_limits<double>::quiet_NaN(), R"("nan")"},
        {std::numeric_limits<double>::infinity(), R"("inf")"},
        {-std::numeric_limits<double>::infinity(), R"("-inf")"},
    };
    for (const auto &c : cases) {
        std::string out;
        AppendJsonNumber(out, c.value);
        EXPECT_EQ(out, c.json);
        EXPECT_TRUE(nlohmann::json::accept(out)) << out;
    }
}

}  // namespace
}  // namespace corvane::tools
