#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "project/cp1252.h"
#include "project/linerecord.h"
#include "project/taggedvalue.h"

namespace corvane::project {
namespace {

struct ShownCase {
    const char *label;
    TaggedValue value;
    const char *text;  // as field 1 or 31..33 shows it
    double number;     // as fields 2..30 show it
};

// clang-format off
const ShownCase kShownCases[] = {
    {"empty",             TaggedValue(),                      "",        0.0},
    {"integer",           TaggedValue::integer(-42),          "-42",     -42.0},
    {"integer zero",      TaggedValue::integer(0),            "0",       0.0},
    {"double",            TaggedValue::real(0.1),             "0.1",     0.1},
    {"double large",      TaggedValue::real(1e20),            "1e+20",   1e20},
    {"double negative",   TaggedValue::real(-2.5),            "-2.5",    -2.5},
    {"double plain",      TaggedValue::real(200000),          "200000",  200000},
    {"double small",      TaggedValue::real(4.6e-05),         "0.000046", 4.6e-05},
    {"double tiny",       TaggedValue::real(1e-07),           "1e-07",   1e-07},
    {"text number",       TaggedValue::text("1.5"),           "1.5",     1.5},
    {"text blanks, sign", TaggedValue::text(" -2e3 "),        " -2e3 ",  -2000.0},
    {"text plus point",   TaggedValue::text("+.5"),           "+.5",     0.5},
    {"text not a number", TaggedValue::text("Slug"),          "Slug",    0.0},
    {"text with unit",    TaggedValue::text("12 m"),          "12 m",    0.0},
    {"text comma",        TaggedValue::text("1,5"),           "1,5",     0.0},
    {"text nan",          TaggedValue::text("nan"),           "nan",     0.0},
    {"text overflow",     TaggedValue::text("1e999"),         "1e999",   0.0},
    {"text empty",        TaggedValue::text(""),              "",        0.0},
};
// clang-format on

TEST(TaggedValueTest, ShownAsTextAndAsNumber)
{
    for (const ShownCase &c : kShownCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value.toText(), c.text);
        EXPECT_EQ(c.value.toDouble(), c.number);
    }
}

TEST(TaggedValueTest, KindsAndEqualityKeepTheKind)
{
    EXPECT_EQ(TaggedValue().kind(), ValueKind::Empty);
    EXPECT_EQ(TaggedValue::integer(0).kind(), ValueKind::Integer);
    EXPECT_EQ(TaggedValue::real(0).kind(), ValueKind::Double);
    EXPECT_EQ(TaggedValue::text("").kind(), ValueKind::Text);
    // Same number, different kinds: not equal, because the file keeps kinds.
    EXPECT_FALSE(TaggedValue::integer(0) == TaggedValue::real(0));
    EXPECT_FALSE(TaggedValue() == TaggedValue::text(""));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(TaggedValue::real(nan) == TaggedValue::real(nan));
    EXPECT_EQ(TaggedValue::real(nan).toText(), "nan");
    EXPECT_EQ(TaggedValue::real(-std::numeric_limits<double>::infinity()).toText(), "-inf");
}

TEST(LineRecordTest, DefineLineStoresTextAndDoubleKinds)
{
    InputValues inputs{};
    ResultValues results{};
    for (int i = 0; i < kInputCount; ++i)
        inputs[i] = 1.0 + i;
    for (int i = 0; i < kResultCount; ++i)
        results[i] = 100.0 + i;
    const LineRecord line = LineRecord::fromWindow("L-1", inputs, results, "Slug", "Bubble", "");

    EXPECT_EQ(line.field(1), TaggedValue::text("L-1"));
    EXPECT_EQ(line.field(2), TaggedValue::real(1.0));        // QuantBox1(0)
    EXPECT_EQ(line.field(15), TaggedValue::real(14.0));      // QuantBox1(13)
    EXPECT_EQ(line.field(16), TaggedValue::real(100.0));     // QuantBar1(0)
    EXPECT_EQ(line.field(30), TaggedValue::real(114.0));     // QuantBar1(14)
    EXPECT_EQ(line.field(31), TaggedValue::text("Slug"));    // Baker, Label18
    EXPECT_EQ(line.field(32), TaggedValue::text("Bubble"));  // Govier, Label19
    EXPECT_EQ(line.field(33), TaggedValue::text(""));        // Taitel-Dukler, Label20

    const LineView v = line.view();
    EXPECT_EQ(v.name, "L-1");
    EXPECT_EQ(v.inputs, inputs);
    EXPECT_EQ(v.results, results);
    EXPECT_EQ(v.baker, "Slug");
    EXPECT_EQ(v.govier, "Bubble");
    EXPECT_EQ(v.taitelDukler, "");
    EXPECT_THROW(line.field(0), std::out_of_range);
    EXPECT_THROW(line.field(34), std::out_of_range);
}

TEST(LineRecordTest, ClearedRowIsEmptyTextAndIntegerZeros)
{
    const LineRecord line = LineRecord::cleared();
    EXPECT_EQ(line.field(1), TaggedValue::text(""));
    for (int number = 2; number <= kFieldCount; ++number)
        EXPECT_EQ(line.field(number), TaggedValue::integer(0)) << "field " << number;
    // A cleared row shows "0" as its pattern names: an integer in a text field.
    EXPECT_EQ(line.view().baker, "0");
}

TEST(Cp1252Test, EveryByteRoundTripsThroughUtf8)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = Cp1252ToUtf8(all);
    int replaced = -1;
    EXPECT_EQ(Utf8ToCp1252(utf8, &replaced), all);
    EXPECT_EQ(replaced, 0);
}

TEST(Cp1252Test, KnownCharacters)
{
    // clang-format off
    const struct { const char *utf8; const char *cp1252; } cases[] = {
        {"\u20AC", "\x80"}, {"\u201A", "\x82"}, {"\u0192", "\x83"}, {"\u201E", "\x84"},
        {"\u2026", "\x85"}, {"\u2020", "\x86"}, {"\u2021", "\x87"}, {"\u02C6", "\x88"},
        {"\u2030", "\x89"}, {"\u0160", "\x8A"}, {"\u2039", "\x8B"}, {"\u0152", "\x8C"},
        {"\u017D", "\x8E"}, {"\u2018", "\x91"}, {"\u2019", "\x92"}, {"\u201C", "\x93"},
        {"\u201D", "\x94"}, {"\u2022", "\x95"}, {"\u2013", "\x96"}, {"\u2014", "\x97"},
        {"\u02DC", "\x98"}, {"\u2122", "\x99"}, {"\u0161", "\x9A"}, {"\u203A", "\x9B"},
        {"\u0153", "\x9C"}, {"\u017E", "\x9E"}, {"\u0178", "\x9F"},
        {"\u00A0", "\xA0"}, {"\u00B0", "\xB0"}, {"\u00ED", "\xED"}, {"\u00F1", "\xF1"},
        {"\u00FF", "\xFF"}, {"Line", "Line"},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
    }
}

TEST(Cp1252Test, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    int replaced = 0;
    // Greek alpha, a CJK character, an emoji (4 bytes), then a malformed lead
    // byte, a cut-off sequence, an overlong "/" and an encoded surrogate.
    EXPECT_EQ(Utf8ToCp1252("a\u03B1b\u4E2D\U0001F600c", &replaced), "a?b??c");
    EXPECT_EQ(replaced, 3);
    EXPECT_EQ(Utf8ToCp1252("\xFFx\xC3", &replaced), "?x?");
    EXPECT_EQ(replaced, 2);
    EXPECT_EQ(Utf8ToCp1252("\xC0\xAF", &replaced), "??");
    EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80", &replaced), "???");
}

}  // namespace
}  // namespace corvane::project
