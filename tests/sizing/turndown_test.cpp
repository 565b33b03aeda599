#include "sizing/turndown.h"

#include <gtest/gtest.h>

#include "engine/calculatecase.h"
#include "engine/casefields.h"

namespace corvane::sizing {
namespace {

using engine::CaseInputs;
using engine::ResultField;

// The oil-gas line of the engine's reference cases, in a 6 in pipe.
constexpr CaseInputs kOilGas{20.0,   320.0,  3000000.0, 101325.0, 850.0, 0.005,   0.025,
                             0.1541, 0.0071, 4.6e-05,   0.0,      25.0,  1.2e-05, 0.2};

void ExpectCalculationAt(const TurndownPoint &point, double massFlow)
{
    CaseInputs in = kOilGas;
    in.massFlow = massFlow;
    const engine::CaseResults expected = engine::CalculateCase(in);
    EXPECT_EQ(point.massFlow, massFlow);
    for (int i = 0; i < engine::kNumericResultCount; ++i) {
        const auto f = static_cast<ResultField>(i);
        SCOPED_TRACE(std::string(engine::resultFieldName(f)));
        EXPECT_EQ(engine::numericResult(point.c.results, f), engine::numericResult(expected, f));
    }
    for (const ResultField f : engine::kPatternResults)
        EXPECT_EQ(engine::patternResult(point.c.results, f), engine::patternResult(expected, f));
    EXPECT_EQ(point.c.results.failedStep, expected.failedStep);
}

TEST(Turndown, EndsAreTheCalculationAtThoseFlows)
{
    const std::vector<TurndownPoint> sweep = Turndown(kOilGas, TurndownRange{}, kDefaultErosionalC);
    ASSERT_EQ(sweep.size(), 100u);
    EXPECT_EQ(sweep.front().flowFraction, 0.10);
    EXPECT_EQ(sweep.back().flowFraction, 1.50);
    {
        SCOPED_TRACE("10 %");
        ExpectCalculationAt(sweep.front(), 20.0 * 0.10);
    }
    {
        SCOPED_TRACE("150 %");
        ExpectCalculationAt(sweep.back(), 20.0 * 1.50);
    }
    // Evenly spaced and rising; the gradient rises with the flow.
    for (std::size_t i = 1; i < sweep.size(); ++i) {
        EXPECT_NEAR(sweep[i].flowFraction - sweep[i - 1].flowFraction, 1.4 / 99, 1e-12);
        ASSERT_TRUE(sweep[i].c.results.dpDuklerNoSlip && sweep[i - 1].c.results.dpDuklerNoSlip);
        EXPECT_GT(*sweep[i].c.results.dpDuklerNoSlip, *sweep[i - 1].c.results.dpDuklerNoSlip);
    }
}

TEST(Turndown, ARangeThatIncludesTheLineHitsItsFlowExactly)
{
    // 50 % to 150 % in 11 points: the sixth point is the line itself.
    const std::vector<TurndownPoint> sweep = Turndown(kOilGas, TurndownRange{0.5, 1.5, 11}, 100);
    ASSERT_EQ(sweep.size(), 11u);
    EXPECT_EQ(sweep[5].flowFraction, 1.0);
    ExpectCalculationAt(sweep[5], 20.0);
}

struct BadRange {
    const char *why;
    TurndownRange range;
};

void PrintTo(const BadRange &row, std::ostream *os)
{
    *os << row.why;
}

class BadRanges : public ::testing::TestWithParam<BadRange> {};

TEST_P(BadRanges, AreRefusedWithAReasonAndSweepNothing)
{
    const BadRange &row = GetParam();
    EXPECT_NE(CheckTurndownRange(row.range), "");
    EXPECT_TRUE(Turndown(kOilGas, row.range, 100).empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ranges, BadRanges, ::testing::Values(
    BadRange{"one point",          {0.1, 1.5, 1}},
    BadRange{"too many points",    {0.1, 1.5, kMaxTurndownPoints + 1}},
    BadRange{"from above to",      {1.5, 0.1, 100}},
    BadRange{"empty range",        {1.0, 1.0, 100}},
    BadRange{"zero flow",          {0.0, 1.5, 100}},
    BadRange{"not a number",       {std::numeric_limits<double>::quiet_NaN(), 1.5, 100}},
    BadRange{"infinite",           {0.1, std::numeric_limits<double>::infinity(), 100}}
));
// clang-format on

}  // namespace
}  // namespace corvane::sizing
