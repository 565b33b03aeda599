// The comparison as text: the points table with its failed predictions and
// empty errors, names kept as text in a spreadsheet, and the tab-separated
// form for the clipboard.

#include <string>

#include <gtest/gtest.h>

#include "matching/comparisontext.h"

namespace corvane::matching {
namespace {

// Two points, measured holdups only; the comparison is made by hand so that
// the text is checked, not the engine.
TEST(ComparisonText, PointsShowFailedPredictionsAndTheirErrors)
{
    MeasuredData data;
    data.hasHoldup = true;
    data.points = {{"=HYPERLINK(\"x\")", {}, std::nullopt, 0.5}, {"B, 2", {}, std::nullopt, std::nullopt}};
    Comparison c;
    c.predictions.resize(2);
    c.predictions[0].holdups = {0.375, std::nullopt, 0.625, 0.5, 0.25};
    c.predictions[1].holdups = {0.3, 0.3, 0.3, 0.3, 0.3};
    EXPECT_EQ(PointsText(data, c, TextForm::Csv),
              "row,name,measuredHoldup,holdupHughmark,holdupHughmarkError,holdupEaton,holdupEatonError,"
              "holdupBeggsBrill,holdupBeggsBrillError,holdupLockhartMartinelli,holdupLockhartMartinelliError,"
              "noSlipLiquidFraction,noSlipLiquidFractionError\n"
              "1,\"'=HYPERLINK(\"\"x\"\")\",0.5,0.375,-25,failed,,0.625,25,0.5,0,0.25,-50\n"
              "2,\"B, 2\",,0.3,,0.3,,0.3,,0.3,,0.3,\n");
    const std::string tabs = PointsText(data, c, TextForm::TabSeparated);
    EXPECT_NE(tabs.find("\n2\tB, 2\t\t0.3\t\t"), std::string::npos) << tabs;
}

TEST(ComparisonText, StatisticsOneRowPerMethodWithEmptyCellsForNoValue)
{
    Comparison c;
    Statistics s;
    s.n = 0;
    s.failed = 3;
    c.gradients = {{engine::ResultField::dpBeggsBrill, s}};
    EXPECT_EQ(StatisticsText(c, TextForm::Csv),
              "method,n,failed,meanError,meanAbsError,stdError,rmsError,within10,within20,within30,fitFactor,"
              "meanDifference,meanAbsDifference,stdDifference,relativePerformanceFactor\n"
              "dpBeggsBrill,0,3,,,,,,,,,,,,\n");
}

TEST(ComparisonText, KeepsNamesThatLookLikeFormulasAsText)
{
    for (const char *name : {"=1+1", "+A1", "-A1", "@SUM(A1)", "\tx"})
        EXPECT_EQ(SpreadsheetText(name), std::string("'") + name);
    EXPECT_EQ(SpreadsheetText("S01 2 in"), "S01 2 in");
    EXPECT_EQ(SpreadsheetText(""), "");
}

}  // namespace
}  // namespace corvane::matching
