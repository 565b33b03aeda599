#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/frictionfactor.h"

namespace corvane::engine {
namespace {

struct FrictionRow {
    double roughness;  // m
    double diameter;   // m
    double reynolds;
    double expected;
    const char *source;
};

class FrictionFactorRows : public ::testing::TestWithParam<FrictionRow> {};

TEST_P(FrictionFactorRows, MatchesReference)
{
    const FrictionRow &row = GetParam();
    SCOPED_TRACE(row.source);
    const auto f = FrictionFactor(row.roughness, row.diameter, row.reynolds);
    ASSERT_TRUE(f.has_value());
    EXPECT_NEAR(*f, row.expected, 1e-12 * row.expected);
}

// Colebrook values: tests/engine/reference_calc.py (friction), an independent
// transcription of the same iteration; they agree with the Moody chart
// (0.018 at 1e5, 0.0116 at 1e6 for a smooth pipe).
constexpr double kColebrook4000 = 0.03990701405539836;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Branches, FrictionFactorRows, ::testing::Values(
    // laminar, 64 / Re, up to and including 2000
    FrictionRow{0,       0.05,   1000, 0.064,  "laminar 64/1000"},
    FrictionRow{0,       0.05,   2000, 0.032,  "Re = 2000 is still laminar"},
    // transition: straight line from 0.032 to the Colebrook value at 4000
    FrictionRow{0,       0.05,   3000, 0.032 + (kColebrook4000 - 0.032) / 2,     "midpoint"},
    FrictionRow{0,       0.05,   2500, 0.032 + (kColebrook4000 - 0.032) / 4,     "quarter point"},
    FrictionRow{0,       1.0,    4000, kColebrook4000,                           "Colebrook at 4000"},
    // Colebrook, smooth and rough
    FrictionRow{0,       0.05,   1e5,  0.01798977308424411,  "smooth, reference_calc.py"},
    FrictionRow{0,       0.05,   1e6,  0.011645040998005998, "smooth, reference_calc.py"},
    FrictionRow{0,       0.05,   1e8,  0.005940466351672598, "smooth, reference_calc.py"},
    FrictionRow{4.6e-5,  0.0779, 1e5,  0.02068942586367497,  "commercial steel, reference_calc.py"}
));
// clang-format on

TEST(FrictionFactor, TransitionSolvesColebrookAtFourThousandOnly)
{
    // A line through (2000, 0.032) and (4000, f_4000): equal steps in Re give
    // equal steps in f, whatever the diameter.
    const double f2200 = *FrictionFactor(0, 0.02, 2200);
    const double f2400 = *FrictionFactor(0, 0.3, 2400);
    const double f3800 = *FrictionFactor(0, 0.1, 3800);
    EXPECT_NEAR(f2400 - f2200, f2200 - 0.032, 1e-15);
    EXPECT_NEAR(f3800, 0.032 + (kColebrook4000 - 0.032) * 0.9, 1e-15);
}

TEST(FrictionFactor, SmoothPipeFallsSteadilyWithReynolds)
{
    double previous = *FrictionFactor(0, 0.05, 4000);
    for (double re = 5000; re <= 1e6; re *= 1.25) {
        const double f = *FrictionFactor(0, 0.05, re);
        EXPECT_LT(f, previous) << "Re " << re;
        previous = f;
    }
}

TEST(FrictionFactor, FailsWithoutFiniteResult)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Re = 0 divides by zero; D = 0 divides eps by zero in the Colebrook sum;
    // a negative roughness large enough makes the log argument negative.
    EXPECT_FALSE(FrictionFactor(0, 0.05, 0).has_value());
    EXPECT_FALSE(FrictionFactor(0, 0, 1e5).has_value());
    EXPECT_FALSE(FrictionFactor(-0.01, 0.05, 1e5).has_value());
    EXPECT_FALSE(FrictionFactor(0, 0.05, nan).has_value());
    // D = 0 is harmless in the laminar branch, which does not use it.
    EXPECT_TRUE(FrictionFactor(0, 0, 1000).has_value());
    // Relative roughness eps / (3.7 D) = 1 drives the log argument to 1 and
    // 1 / ln(1) to infinity: the iteration stops and fails instead of looping.
    EXPECT_FALSE(FrictionFactor(3.7, 1, 1e5).has_value());
}

}  // namespace
}  // namespace corvane::engine
