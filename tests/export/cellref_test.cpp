// Cell addresses and the moving of formula references when a block is pasted.

#include <gtest/gtest.h>

#include "export/cellref.h"

namespace corvane::exporting {
namespace {

TEST(CellRef, NamesAndAddressesRoundTrip)
{
    // clang-format off
    const std::vector<std::pair<int, std::string>> columns{
        {1, "A"}, {13, "M"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"},
        {kMaxColumn, "XFD"}};
    // clang-format on
    for (const auto &[number, name] : columns) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ColumnName(number), name);
        EXPECT_EQ(ParseCell(name + "7"), (CellRef{7, number}));
    }
    EXPECT_EQ(ParseCell("$m$2000"), (CellRef{2000, 13}));
    EXPECT_EQ(CellName({788, 1}), "A788");
    EXPECT_EQ(ParseRange("$M$19:A4"), (CellRange{{4, 1}, {19, 13}}));
    EXPECT_EQ(RangeName({{4, 1}, {2000, 13}}), "A4:M2000");
    EXPECT_EQ(RangeName({{4, 1}, {4, 1}}), "A4");
    for (const char *bad :
         {"", "A", "7", "A0", "XFE1", "A1048577", "A1B", "$A$", "A$", "A1:", "A1:B", "1A"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseRange(bad));
    }
}

struct ShiftRow {
    const char *formula;
    int rows;
    int columns;
    const char *expected;
};

class ShiftFormulaTest : public ::testing::TestWithParam<ShiftRow> {};

TEST_P(ShiftFormulaTest, MovesAsAPasteWould)
{
    const ShiftRow &row = GetParam();
    SCOPED_TRACE(row.formula);
    EXPECT_EQ(ShiftFormula(row.formula, row.rows, row.columns), row.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, ShiftFormulaTest, ::testing::Values(
    // Relative parts move, anchored parts stay.
    ShiftRow{"B2003*F2009",            -1983, 0, "B20*F26"},
    ShiftRow{"B2003*(1-F2009)",        -1983, 0, "B20*(1-F26)"},
    ShiftRow{"$B$2+B$5+$B5+B5",        10,    2, "$B$2+D$5+$B15+D15"},
    ShiftRow{"SUM(A1:B2)",             3,     1, "SUM(B4:C5)"},
    ShiftRow{"SUM($A$1:B2)",           3,     1, "SUM($A$1:C5)"},
    ShiftRow{"SUM(3:5)+SUM(B:D)",      2,     1, "SUM(5:7)+SUM(C:E)"},
    ShiftRow{"SUM($3:$5)+SUM($B:$D)",  2,     1, "SUM($3:$5)+SUM($B:$D)"},
    ShiftRow{"c5",                     1,     0, "C6"},
    // Names, functions, numbers, strings and sheet names are not references.
    ShiftRow{"LOG10(A1)+Qm*2",         1,     0, "LOG10(A2)+Qm*2"},
    ShiftRow{"1.5E+10+A1",             1,     0, "1.5E+10+A2"},
    ShiftRow{"\"A1 and B2\"&A1",       1,     0, "\"A1 and B2\"&A2"},
    ShiftRow{"\"say \"\"A1\"\"\"&A1",  1,     0, "\"say \"\"A1\"\"\"&A2"},
    ShiftRow{"Sheet2!A1+'My Sheet'!B2",1,     1, "Sheet2!B2+'My Sheet'!C3"},
    ShiftRow{"'It''s A1'!A1",          1,     0, "'It''s A1'!A2"},
    ShiftRow{"Table1[[#This Row],[A1]]+A1", 1, 0, "Table1[[#This Row],[A1]]+A2"},
    ShiftRow{"TRUE+IF(A1>0,B1,C1)",    1,     0, "TRUE+IF(A2>0,B2,C2)"},
    ShiftRow{"_xlfn.STDEV.S(A1:A3)",   1,     0, "_xlfn.STDEV.S(A2:A4)"},
    ShiftRow{"Presión+A1",             1,     0, "Presión+A2"},
    // A reference moved off the sheet becomes #REF!, a range as a whole.
    ShiftRow{"A1+B5",                  -4,    0, "#REF!+B1"},
    ShiftRow{"SUM(A2:A9)",             -3,    0, "SUM(#REF!)"},
    ShiftRow{"A1",                     0,     -1, "#REF!"},
    ShiftRow{"XFD1",                   0,     1, "#REF!"},
    ShiftRow{"#REF!+A1",               1,     0, "#REF!+A2"}));
// clang-format on

}  // namespace
}  // namespace corvane::exporting
