// Files of measured points: what a good file gives, and every way a file is
// refused, each with the row and the column named.

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "matching/measureddata.h"

namespace corvane::matching {
namespace {

// The column names every file must carry, all fourteen inputs, in one fixed order that the files
// below may rearrange.
const std::string kInputHeader =
    "massFlow,temperature,gaugePressure,atmosphericPressure,liquidDensity,liquidViscosity,surfaceTension,"
    "innerDiameter,wallThickness,roughness,inclination,gasDensity,gasViscosity,gasMassFraction";
// One valid row of values for the header above, in the same order: massFlow is 2, temperature
// 293.15, gaugePressure 500000 and so on.
const std::string kInputs = "2,293.15,500000,101325,998,0.001,0.072,0.0779,0.0055,4.6e-5,0,7,1.8e-5,0.03";

// Wraps the text in a stream so that each test can hand a whole file to ReadMeasuredData as a
// string.
DataRead Read(const std::string &text)
{
    std::istringstream in(text);
    return ReadMeasuredData(in);
}

TEST(MeasuredData, ReadsSpreadsheetCsvWithNamesAndBothMeasurements)
{
    // A byte-order mark, CRLF line ends, the columns in another order, a
    // quoted name with a comma, spaces around numbers, a column of remarks,
    // and empty measured cells.
    const std::string text = "\xEF\xBB\xBF"
                             "measuredHoldup, name ,remark," +
                             kInputHeader +
                             ",measuredGradient\r\n"
                             "0.42,\"Loop A, run 1\",ok," +
                             kInputs + ", 1250 \r\n" + ",B2,," + kInputs + ",-310.5\r\n" + " 0.3 ,C3,," +
                             kInputs + ",\r\n";
    // The byte-order mark must be dropped and " name " trimmed, or the header would not match; the
    // remark column must be accepted and ignored.
    const DataRead read = Read(text);
    // The streamed description is built only when the assertion fails, so *read.problem is
    // dereferenced only when a problem is set.
    ASSERT_FALSE(read.problem) << DescribeProblem(*read.problem);
    const MeasuredData &d = read.data;
    // These flags follow the columns in the header, not the cells: the holdup column counts
    // although the second row leaves it empty.
    EXPECT_TRUE(d.hasGradient && d.hasHoldup && d.hasNames);
    ASSERT_EQ(d.points.size(), 3u);
    EXPECT_EQ(d.points[0].name, "Loop A, run 1");
    // Exact equality holds because each value is parsed from the same decimal text as the literal
    // it is compared with.
    EXPECT_EQ(d.points[0].holdup, 0.42);
    EXPECT_EQ(d.points[0].gradient, 1250);
    EXPECT_EQ(d.points[0].inputs.massFlow, 2);
    EXPECT_EQ(d.points[0].inputs.gasMassFraction, 0.03);
    EXPECT_EQ(d.points[0].inputs.roughness, 4.6e-5);
    // An empty measured cell gives an absent value, tested as false, rather than a zero.
    EXPECT_FALSE(d.points[1].holdup);
    EXPECT_EQ(d.points[1].gradient, -310.5);  // the pressure rising along the flow
    EXPECT_EQ(d.points[2].holdup, 0.3);
    EXPECT_FALSE(d.points[2].gradient);
}

TEST(MeasuredData, NeedsOnlyOneMeasuredColumnAndNoNames)
{
    // Only the holdup is measured, and there is no name column, so the gradient and names flags
    // stay false.
    const DataRead read = Read(kInputHeader + ",measuredHoldup\n" + kInputs + ",1\n");
    ASSERT_FALSE(read.problem) << DescribeProblem(*read.problem);
    EXPECT_FALSE(read.data.hasGradient);
    EXPECT_FALSE(read.data.hasNames);
    EXPECT_EQ(read.data.points.at(0).holdup, 1.0);  // all liquid is a fraction
}

// One refused file and where the reader must place the fault: the file line, the data row, the
// column (empty when no single column is at fault) and a piece of the message.
struct BadFile {
    const char *name;
    std::string text;
    long line;
    std::size_t row;
    const char *column;
    const char *reason;  // a part of the reason
};

class MeasuredDataRefuses : public ::testing::TestWithParam<BadFile> {};

TEST_P(MeasuredDataRefuses, NamingTheRowAndTheColumn)
{
    // The reason is searched for as a substring, so the message may say more than the table gives.
    const BadFile &c = GetParam();
    const DataRead read = Read(c.text);
    ASSERT_TRUE(read.problem);
    // A refused file returns no points, even when earlier rows were good, as in GradientZero after
    // two kGood rows.
    EXPECT_TRUE(read.data.points.empty());
    EXPECT_EQ(read.problem->line, c.line);
    EXPECT_EQ(read.problem->row, c.row);
    EXPECT_EQ(read.problem->column, c.column);
    EXPECT_NE(read.problem->message.find(c.reason), std::string::npos) << read.problem->message;
}

// The gradient comes before the holdup here, so kGood's 1200 is a gradient and 0.4 a holdup.
const std::string kBoth = kInputHeader + ",measuredGradient,measuredHoldup\n";
// Sixteen fields per row against the sixteen header columns, which ShortRow breaks by dropping the
// last.
const std::string kGood = kInputs + ",1200,0.4\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, MeasuredDataRefuses, ::testing::Values(
    // cells, with the row counted from the first after the header
    BadFile{"GradientText",   kBoth + kGood + kInputs + ",abc,0.4\n",       3, 2, "measuredGradient", "'abc' is not a finite number"},
    BadFile{"GradientComma",  kBoth + kInputs + ",\"1,5\",0.4\n",           2, 1, "measuredGradient", "'1,5' is not a finite number"},
    BadFile{"GradientNan",    kBoth + kInputs + ",nan,0.4\n",               2, 1, "measuredGradient", "'nan' is not a finite number"},
    BadFile{"GradientHuge",   kBoth + kInputs + ",1e999,0.4\n",             2, 1, "measuredGradient", "'1e999' is not a finite number"},
    BadFile{"GradientZero",   kBoth + kGood + kGood + kInputs + ",0,0.4\n", 4, 3, "measuredGradient", "zero"},
    BadFile{"HoldupZero",     kBoth + kInputs + ",1200,0.0\n",              2, 1, "measuredHoldup",   "zero"},
    BadFile{"HoldupAboveOne", kBoth + kInputs + ",1200,1.5\n",              2, 1, "measuredHoldup",   "1.5 is not a liquid volume fraction"},
    BadFile{"HoldupNegative", kBoth + kInputs + ",1200,-0.1\n",             2, 1, "measuredHoldup",   "from 0 to 1"},
    BadFile{"HoldupInf",      kBoth + kInputs + ",1200,inf\n",              2, 1, "measuredHoldup",   "'inf' is not a finite number"},
    BadFile{"InputEmpty",     kBoth + kInputs.substr(1) + ",1200,0.4\n", 2, 1, "massFlow",      "empty is not a finite number"},
    BadFile{"InputText",      kBoth + kGood + "2,293.15,5 bar" + kInputs.substr(15) + ",1200,0.4\n",
                                                                            3, 2, "gaugePressure",    "'5 bar' is not a finite number"},
    BadFile{"ShortRow",       kBoth + kInputs + ",1200\n",                  2, 1, "",                 "15 fields where the header has 16"},
    BadFile{"OpenQuote",      kBoth + kInputs + ",\"1200,0.4\n",            2, 1, "",                 "quoted field is not closed"},
    // the header and the file as a whole
    BadFile{"NoMeasured",     kInputHeader + ",name\n" + kInputs + ",a\n",  1, 0, "",                 "no measured column"},
    BadFile{"MissingInput",   "massFlow,measuredGradient\n1,2\n",           1, 0, "",                 "missing column 'temperature'"},
    BadFile{"TwiceMeasured",  kInputHeader + ",measuredHoldup,measuredHoldup\n", 1, 0, "",            "'measuredHoldup' appears twice"},
    BadFile{"TwiceInput",     kInputHeader + ",massFlow,measuredHoldup\n",  1, 0, "",                 "'massFlow' appears twice"},
    BadFile{"Misspelt",       kInputHeader + ",measuredGradeint\n",         1, 0, "",                 "unknown column 'measuredGradeint'"},
    BadFile{"HeaderOnly",     kBoth,                                        0, 0, "",                 "no points"},
    BadFile{"Empty",          "",                                           0, 0, "",                 "no header"}
), [](const auto &info) { return std::string(info.param.name); });
// clang-format on

TEST(MeasuredData, DescribesAProblemByRowLineAndColumn)
{
    EXPECT_EQ(DescribeProblem({4, 3, "measuredHoldup", "why"}),
              "row 3 (line 4), column 'measuredHoldup': why");
    // A header fault has row 0, so only the line is given, as for NoMeasured or Misspelt.
    EXPECT_EQ(DescribeProblem({1, 0, "", "why"}), "line 1: why");
    EXPECT_EQ(DescribeProblem({0, 0, "", "why"}), "why");
}

}  // namespace
}  // namespace corvane::matching
