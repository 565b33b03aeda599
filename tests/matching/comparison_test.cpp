// The comparison with measured points: the statistics on a table worked by
// hand, the ranking and its ties, a method whose own predictions make the
// data, failed predictions and empty cells, and the predictions being the
// line profile's gradient at a point and the engine's holdups.

#include <cmath>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/calculatecase.h"
#include "engine/casefields.h"
#include "matching/comparison.h"
#include "profile/pointgradient.h"

namespace corvane::matching {
namespace {

using engine::CaseInputs;
using engine::ResultField;
using Values = std::vector<std::optional<double>>;

// Air and water in a 3 in pipe at 5 bar(g), horizontal: the first line of
// data/examples/lines.csv.
CaseInputs AirWater(double massFlow = 2.0, double gasMassFraction = 0.03, double inclination = 0)
{
    return {massFlow, 293.15, 500000, 101325,      998, 0.001,  0.072,
            0.0779,   0.0055, 4.6e-5, inclination, 7.0, 1.8e-5, gasMassFraction};
}

// Six pairs (predicted, measured):
//   m     p     e = (p - m) / m   r = p / m
//   100   125    0.25             1.25
//   200   150   -0.25             0.75
//   400   600    0.5              1.5
//   50    50     0                1
//   80    -     (failed: counted, not averaged)
//   -     70    (no measurement: left out)
// n = 4, failed = 1
// meanError    = 100 (0.25 - 0.25 + 0.5 + 0) / 4           = 12.5
// meanAbsError = 100 (0.25 + 0.25 + 0.5 + 0) / 4           = 25
// stdError: deviations from 0.125 are 0.125, -0.375, 0.375, -0.125, squares
//   0.015625 + 0.140625 + 0.140625 + 0.015625 = 0.3125;
//   100 sqrt(0.3125 / 3)                                    = 32.274861218395...
// rmsError = 100 sqrt((0.0625 + 0.0625 + 0.25 + 0) / 4) = 100 sqrt(0.09375)
//                                                          = 30.618621784789...
// within10 = within20 = 100 (1 of 4: e = 0) = 25; within30 = 100 (3 of 4) = 75
// fitFactor = (1.25 + 0.75 + 1.5 + 1) / (1.5625 + 0.5625 + 2.25 + 1)
//           = 4.5 / 5.375 = 36 / 43                         = 0.837209302325...
TEST(ErrorStatistics, OnATableWorkedByHand)
{
    const Values predicted = {125, 150, 600, 50, std::nullopt, 70};
    const Values measured = {100, 200, 400, 50, 80, std::nullopt};
    const Statistics s = ComputeStatistics(predicted, measured);
    EXPECT_EQ(s.n, 4u);
    EXPECT_EQ(s.failed, 1u);
    EXPECT_DOUBLE_EQ(*s.meanError, 12.5);
    EXPECT_DOUBLE_EQ(*s.meanAbsError, 25);
    EXPECT_DOUBLE_EQ(*s.stdError, 32.274861218395140);
    EXPECT_DOUBLE_EQ(*s.rmsError, 30.618621784789728);
    EXPECT_DOUBLE_EQ(*s.within10, 25);
    EXPECT_DOUBLE_EQ(*s.within20, 25);
    EXPECT_DOUBLE_EQ(*s.within30, 75);
    EXPECT_DOUBLE_EQ(*s.fitFactor, 36.0 / 43.0);
}

// A negative measurement (the pressure rising downhill) is divided by as it
// stands: m = -100, p = -80 is e = (-80 + 100) / -100 = -0.2, an
// under-prediction of the rise.
TEST(ErrorStatistics, KeepTheSignOfANegativeMeasurement)
{
    const Statistics s = ComputeStatistics(Values{-80}, Values{-100});
    EXPECT_DOUBLE_EQ(*s.meanError, -20);
    EXPECT_DOUBLE_EQ(*s.fitFactor, 1.0 / 0.8);
}

TEST(ErrorStatistics, HaveNoValueWithoutPointsAndNoSpreadWithOne)
{
    const Statistics none = ComputeStatistics(Values{std::nullopt, 5}, Values{10, std::nullopt});
    EXPECT_EQ(none.n, 0u);
    EXPECT_EQ(none.failed, 1u);
    EXPECT_FALSE(none.meanError || none.meanAbsError || none.stdError || none.rmsError || none.within10 ||
                 none.fitFactor);

    const Statistics one = ComputeStatistics(Values{11}, Values{10});
    EXPECT_EQ(one.n, 1u);
    EXPECT_NEAR(*one.meanAbsError, 10, 1e-12);
    EXPECT_FALSE(one.stdError);
}

// meanAbsError first, rmsError on a tie, then the order given; n = 0 last.
//   A: e = 0.25, -0.25, 0.5, 0      meanAbs 25, rms 30.6
//   B: e = 0.25, -0.25, 0.25, -0.25 meanAbs 25, rms 25    (ties A, smaller rms)
//   C: e = 0.2, -0.2, 0.2, -0.2     meanAbs 20
//   D: nothing compared
//   E: the same errors as A         (a full tie: stays after A)
TEST(Ranking, ByMeanAbsoluteErrorThenRmsErrorWithNothingComparedLast)
{
    const Values m = {100, 200, 400, 50};
    const Statistics a = ComputeStatistics(Values{125, 150, 600, 50}, m);
    const Statistics b = ComputeStatistics(Values{125, 150, 500, 37.5}, m);
    const Statistics c = ComputeStatistics(Values{120, 160, 480, 40}, m);
    const Statistics d = ComputeStatistics(Values{std::nullopt, std::nullopt, std::nullopt, std::nullopt}, m);
    ASSERT_DOUBLE_EQ(*b.meanAbsError, *a.meanAbsError);
    ASSERT_LT(*b.rmsError, *a.rmsError);
    const std::vector<Statistics> stats = {a, b, c, d, a};
    EXPECT_EQ(RankByError(stats), (std::vector<std::size_t>{2, 1, 0, 4, 3}));
}

// The absolute statistics and the relative performance factor on three
// methods compared on two points, measured m = (100, 200) Pa/m:
//   method  p           e = (p - m)/m   d = p - m
//   A       110, 180     0.1, -0.1      10, -20
//   B       120, 240     0.2,  0.2      20,  40
//   C       100, 140     0,   -0.3       0, -60
//   D       -, -        (nothing compared: no factor, no part in min and max)
//        E1 = 100 mean e  E2 = 100 mean|e|  E3 = 100 sd(e)      E4 = mean d  E5 = mean|d|  E6 = sd(d)
//   A    0                10                100 sqrt(0.02)      -5           15            sqrt(450)
//   B    20               20                0                   30           30            sqrt(200)
//   C    -15              15                100 sqrt(0.045)     -30          30            sqrt(1800)
// (sd with n - 1 = 1: A's e deviate by +-0.1 from 0, C's by +-0.15 from
// -0.15; A's d by +-15 from -5, B's by +-10 from 30, C's by +-30 from -30.)
// Each |E_k| normalised as (|E_k| - min) / (max - min) over A, B, C:
//        |E1|    E2     E3                          |E4|   E5    E6 (10 sqrt2 .. 30 sqrt2)   F_rp
//   A    0       0      sqrt(.02/.045) = 2/3        0      0     (15 - 10)/20 = 1/4          11/12
//   B    1       1      0                           1      1     0                           4
//   C    15/20   1/2    1                           1      1     1                           5.25
// By the factor A, B, C; by meanAbsError A, C, B; D last either way.
TEST(RelativePerformanceFactor, OnATableWorkedByHand)
{
    const Values m = {100, 200};
    std::vector<Statistics> stats = {
        ComputeStatistics(Values{110, 180}, m),
        ComputeStatistics(Values{120, 240}, m),
        ComputeStatistics(Values{100, 140}, m),
        ComputeStatistics(Values{std::nullopt, std::nullopt}, m),
    };
    const Statistics &a = stats[0];
    EXPECT_DOUBLE_EQ(*a.meanDifference, -5);
    EXPECT_DOUBLE_EQ(*a.meanAbsDifference, 15);
    EXPECT_DOUBLE_EQ(*a.stdDifference, std::sqrt(450.0));
    EXPECT_DOUBLE_EQ(*stats[2].stdDifference, std::sqrt(1800.0));
    EXPECT_FALSE(stats[3].meanDifference || stats[3].meanAbsDifference || stats[3].stdDifference);

    SetRelativePerformanceFactors(stats);
    EXPECT_NEAR(*stats[0].relativePerformanceFactor, 11.0 / 12.0, 1e-12);
    EXPECT_NEAR(*stats[1].relativePerformanceFactor, 4, 1e-12);
    EXPECT_NEAR(*stats[2].relativePerformanceFactor, 5.25, 1e-12);
    EXPECT_FALSE(stats[3].relativePerformanceFactor);
    EXPECT_EQ(Rank(stats, RankBy::relativePerformanceFactor), (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(Rank(stats, RankBy::meanAbsError), (std::vector<std::size_t>{0, 2, 1, 3}));
}

// Methods that agree in every statistic are told apart by none: each
// factor is 0, as is that of a method compared alone.
TEST(RelativePerformanceFactor, IsZeroWhereNothingTellsTheMethodsApart)
{
    const Values m = {100, 200};
    std::vector<Statistics> same = {ComputeStatistics(Values{110, 180}, m),
                                    ComputeStatistics(Values{110, 180}, m)};
    SetRelativePerformanceFactors(same);
    EXPECT_EQ(same[0].relativePerformanceFactor, 0.0);
    EXPECT_EQ(same[1].relativePerformanceFactor, 0.0);
    std::vector<Statistics> alone = {ComputeStatistics(Values{150}, Values{100})};
    SetRelativePerformanceFactors(alone);
    EXPECT_EQ(alone[0].relativePerformanceFactor, 0.0);
}

// Predictions made by hand for nine points, six easy and three hard:
// method 0 is 10 % high on the easy points and fails on the hard ones;
// method 1 is 5 % high on the easy points and 40 % high on the hard ones;
// the other four are 30 % high everywhere. On its own points method 0
// would have a mean absolute error of 10 % against method 1's
// (6 x 5 + 3 x 40) / 9 = 16.7 % and rank first; on the six points every
// method predicts, method 1 has 5 % and ranks first, with the same n for
// all and method 0's three failures counted.
TEST(CommonPoints, AMethodFailingOnTheHardThirdNoLongerRanksFirst)
{
    MeasuredData data;
    data.hasGradient = true;
    std::vector<PointPrediction> predictions;
    for (int i = 0; i < 9; ++i) {
        const bool hard = i >= 6;
        const double measured = 100.0 + 50 * i;
        data.points.push_back({"", AirWater(), measured, std::nullopt});
        PointPrediction p;
        if (!hard)
            p.gradients[0] = 1.1 * measured;
        p.gradients[1] = (hard ? 1.4 : 1.05) * measured;
        for (std::size_t m = 2; m < kGradientMethods.size(); ++m)
            p.gradients[m] = 1.3 * measured;
        predictions.push_back(p);
    }
    for (const RankBy rank : {RankBy::meanAbsError, RankBy::relativePerformanceFactor}) {
        const std::vector<MethodStatistics> ranked = RankGradients(data, predictions, rank);
        ASSERT_EQ(ranked.size(), kGradientMethods.size());
        EXPECT_EQ(ranked[0].method, kGradientMethods[1]);
        EXPECT_EQ(ranked[1].method, kGradientMethods[0]);
        for (const MethodStatistics &m : ranked) {
            SCOPED_TRACE(engine::resultFieldName(m.method));
            EXPECT_EQ(m.stats.n, 6u);
            EXPECT_EQ(m.stats.failed, m.method == kGradientMethods[0] ? 3u : 0u);
        }
        EXPECT_NEAR(*ranked[0].stats.meanAbsError, 5, 1e-9);
        EXPECT_NEAR(*ranked[1].stats.meanAbsError, 10, 1e-9);
        EXPECT_NEAR(*ranked[0].stats.relativePerformanceFactor, 0, 1e-12);
    }
}

// The inclination classes at and around their limits.
TEST(Groups, InclinationClassesAtTheirLimits)
{
    const std::pair<double, std::string_view> cases[] = {
        {-90, "downhill"}, {-1.001, "downhill"}, {-1, "horizontal"},   {0, "horizontal"}, {1, "horizontal"},
        {1.001, "uphill"}, {80, "uphill"},       {80.001, "vertical"}, {90, "vertical"},
    };
    for (const auto &[degrees, name] : cases)
        EXPECT_EQ(InclinationClass(degrees), name) << degrees;
}

// Points in three inclination classes, the measurements made from a
// different method in each; each group ranks its own method first on its
// own points, in the order downhill, horizontal, uphill (no vertical
// point: no group), and the pattern groups partition the same points by
// the Taitel-Dukler pattern each prediction carries.
TEST(Groups, RankEachGroupOnItsOwnPoints)
{
    struct Slope {
        double degrees;
        std::size_t method;
    };
    const Slope slopes[] = {{-10, 4}, {0, 0}, {30, 5}};
    // Each method with its own head, so that the totals of the methods differ
    // on inclined points as much as on level ones.
    MatchOptions own;
    own.model.headHoldup = profile::HeadHoldup::own;
    MeasuredData data;
    data.hasGradient = true;
    for (const Slope &slope : slopes)
        for (const double flow : {0.8, 1.5, 3.0})
            for (const double x : {0.02, 0.1}) {
                const CaseInputs in = AirWater(flow, x, slope.degrees);
                data.points.push_back(
                    {"", in, *Predict(in, own).gradients[slope.method] / 1.02, std::nullopt});
            }
    const Comparison c = Compare(data, own);
    const std::vector<GroupStatistics> groups =
        GroupGradients(data, c.predictions, GroupBy::inclination, RankBy::meanAbsError);
    ASSERT_EQ(groups.size(), 3u);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(groups[g].group, InclinationClass(slopes[g].degrees));
        EXPECT_EQ(groups[g].points, 6u);
        ASSERT_EQ(groups[g].gradients.size(), kGradientMethods.size());
        EXPECT_EQ(groups[g].gradients[0].method, kGradientMethods[slopes[g].method]);
        EXPECT_NEAR(*groups[g].gradients[0].stats.meanAbsError, 2, 1e-9);
        for (const MethodStatistics &m : groups[g].gradients)
            EXPECT_EQ(m.stats.n, 6u);
    }

    const std::vector<GroupStatistics> patterns =
        GroupGradients(data, c.predictions, GroupBy::pattern, RankBy::relativePerformanceFactor);
    ASSERT_GE(patterns.size(), 2u);
    std::size_t total = 0;
    for (std::size_t g = 0; g < patterns.size(); ++g) {
        if (g > 0)
            EXPECT_LT(patterns[g - 1].group, patterns[g].group);
        std::size_t count = 0;
        for (const PointPrediction &p : c.predictions)
            count += p.pattern == patterns[g].group;
        EXPECT_EQ(patterns[g].points, count) << patterns[g].group;
        EXPECT_EQ(patterns[g].gradients.front().stats.n, count);
        total += count;
    }
    EXPECT_EQ(total, data.points.size());
}

// Points of different flows and gas fractions in a level pipe, where the
// methods are tens of per cent apart.
std::vector<CaseInputs> LevelPoints()
{
    std::vector<CaseInputs> points;
    for (const double flow : {0.8, 1.5, 2.0, 3.0})
        for (const double x : {0.02, 0.05, 0.1})
            points.push_back(AirWater(flow, x));
    return points;
}

struct OwnPredictionCase {
    std::size_t method;  // an index into kGradientMethods
    bool frictional;
    double factor;  // the method predicts the measurement times this
};

class DataFromOwnPredictions : public ::testing::TestWithParam<OwnPredictionCase> {};

// The measurements are one method's own predictions divided by `factor`, so
// that method is off by exactly factor - 1 at every point: it ranks first,
// its bias is 100 (factor - 1) with no spread, and its fit factor 1 / factor
// undoes the difference.
TEST_P(DataFromOwnPredictions, RankThatMethodFirstWithTheInverseFitFactor)
{
    const OwnPredictionCase &c = GetParam();
    const MatchOptions options{c.frictional};
    MeasuredData data;
    data.hasGradient = true;
    for (const CaseInputs &in : LevelPoints()) {
        const auto predicted = Predict(in, options).gradients[c.method];
        ASSERT_TRUE(predicted);
        data.points.push_back({"", in, *predicted / c.factor, std::nullopt});
    }
    const Comparison comparison = Compare(data, options);
    ASSERT_EQ(comparison.gradients.size(), kGradientMethods.size());
    EXPECT_TRUE(comparison.holdups.empty());
    const MethodStatistics &first = comparison.gradients.front();
    EXPECT_EQ(first.method, kGradientMethods[c.method]);
    EXPECT_EQ(first.stats.n, data.points.size());
    EXPECT_NEAR(*first.stats.meanError, 100 * (c.factor - 1), 1e-9);
    EXPECT_NEAR(*first.stats.stdError, 0, 1e-9);
    EXPECT_NEAR(*first.stats.fitFactor, 1 / c.factor, 1e-12);
    for (std::size_t i = 1; i < comparison.gradients.size(); ++i)
        EXPECT_GT(*comparison.gradients[i].stats.meanAbsError, *first.stats.meanAbsError);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Methods, DataFromOwnPredictions, ::testing::Values(
    OwnPredictionCase{4, false, 1.05},  // Beggs-Brill, total gradient
    OwnPredictionCase{0, false, 0.97},  // VDI horizontal, total
    OwnPredictionCase{3, true,  1.02},  // Dukler constant slip, frictional
    OwnPredictionCase{5, true,  0.96}   // Lockhart-Martinelli, frictional
));
// clang-format on

TEST(Compare, FitsAHoldupMadeFromItsOwnPrediction)
{
    constexpr double kFactor = 1.1;
    constexpr std::size_t kEaton = 1;
    ASSERT_EQ(kHoldupMethods[kEaton], ResultField::holdupEaton);
    MeasuredData data;
    data.hasHoldup = true;
    for (const CaseInputs &in : LevelPoints())
        data.points.push_back({"", in, std::nullopt, *Predict(in, {}).holdups[kEaton] / kFactor});
    const Comparison c = Compare(data, {});
    EXPECT_TRUE(c.gradients.empty());
    ASSERT_EQ(c.holdups.size(), kHoldupMethods.size());
    for (std::size_t k = 0; k < c.holdups.size(); ++k)
        EXPECT_EQ(c.holdups[k].method, kHoldupMethods[k]);  // not ranked
    EXPECT_NEAR(*c.holdups[kEaton].stats.fitFactor, 1 / kFactor, 1e-12);
    EXPECT_NEAR(*c.holdups[kEaton].stats.meanAbsError, 10, 1e-9);
}

// A point where the calculation fails counts in `failed` and changes no
// statistic: water alone (gas mass fraction 0) stops at the Eaton step, so
// every gradient fails there, while Hughmark's holdup, computed before it,
// is still compared.
TEST(Compare, CountsFailedPredictionsWithoutAveragingThem)
{
    MeasuredData good;
    good.hasGradient = good.hasHoldup = true;
    for (const CaseInputs &in : LevelPoints())
        good.points.push_back({"", in, 900.0, 0.6});
    // A pipe without a bore: every prediction fails there.
    MeasuredData withFailure = good;
    CaseInputs noBore = AirWater(2.0);
    noBore.innerDiameter = 0;
    withFailure.points.insert(withFailure.points.begin() + 2, {"no bore", noBore, 900.0, 0.6});

    const Comparison a = Compare(good, {});
    const Comparison b = Compare(withFailure, {});
    ASSERT_EQ(a.gradients.size(), b.gradients.size());
    for (std::size_t i = 0; i < a.gradients.size(); ++i) {
        SCOPED_TRACE(engine::resultFieldName(a.gradients[i].method));
        EXPECT_EQ(b.gradients[i].method, a.gradients[i].method);
        EXPECT_EQ(b.gradients[i].stats.failed, a.gradients[i].stats.failed + 1);
        EXPECT_EQ(b.gradients[i].stats.n, a.gradients[i].stats.n);
        EXPECT_EQ(b.gradients[i].stats.meanAbsError, a.gradients[i].stats.meanAbsError);
        EXPECT_EQ(b.gradients[i].stats.stdError, a.gradients[i].stats.stdError);
        EXPECT_EQ(b.gradients[i].stats.fitFactor, a.gradients[i].stats.fitFactor);
    }
    for (std::size_t k = 0; k < a.holdups.size(); ++k) {
        EXPECT_EQ(b.holdups[k].stats.failed, a.holdups[k].stats.failed + 1);
        EXPECT_EQ(b.holdups[k].stats.n, a.holdups[k].stats.n);
    }
}

// A point below atmospheric pressure is compared like any other; only where
// no absolute pressure is left does the total gradient fail, and the
// frictional one is still compared there.
TEST(Compare, TotalGradientFailsOnlyWhereNoAbsolutePressureIsLeft)
{
    CaseInputs vacuum = AirWater();
    vacuum.gaugePressure = -50000;  // Pa
    CaseInputs none = AirWater();
    none.gaugePressure = -none.atmosphericPressure;
    MeasuredData data;
    data.hasGradient = true;
    data.points.push_back({"vacuum", vacuum, 900.0, std::nullopt});
    data.points.push_back({"none", none, 900.0, std::nullopt});
    for (const MethodStatistics &m : Compare(data, {}).gradients) {
        EXPECT_EQ(m.stats.n, 1u) << engine::resultFieldName(m.method);
        EXPECT_EQ(m.stats.failed, 1u);
    }
    for (const MethodStatistics &m : Compare(data, {true}).gradients)
        EXPECT_GE(m.stats.n, 1u);
}

// An empty measured cell leaves the point out of that comparison only.
TEST(Compare, EmptyCellLeavesThePointOutOfOneComparisonOnly)
{
    MeasuredData data;
    data.hasGradient = data.hasHoldup = true;
    data.points = {{"both", AirWater(1.5), 800.0, 0.5},
                   {"holdup only", AirWater(2.0), std::nullopt, 0.5},
                   {"gradient only", AirWater(3.0), 1500.0, std::nullopt}};
    const Comparison c = Compare(data, {});
    for (const MethodStatistics &m : c.gradients)
        EXPECT_EQ(m.stats.n + m.stats.failed, 2u);
    for (const MethodStatistics &m : c.holdups)
        EXPECT_EQ(m.stats.n + m.stats.failed, 2u);
    // Each point is still predicted, for the table of points.
    ASSERT_EQ(c.predictions.size(), 3u);
    EXPECT_TRUE(c.predictions[1].gradients[0]);
    EXPECT_TRUE(c.predictions[2].holdups[0]);
}

// The total gradient is the line profile's at the point's own pressure and
// inclination, with the same model options, and the sign of a measurement
// (positive where the pressure falls); the frictional one and the holdups
// are what "calc" gives.
TEST(Predict, TakesTheProfilesGradientAndTheEnginesResults)
{
    profile::GradientModel published;
    published.headHoldup = profile::HeadHoldup::own;
    published.acceleration = profile::Acceleration::published;
    for (const double degrees : {-20.0, 0.0, 30.0, 90.0})
        for (const profile::GradientModel &model : {profile::GradientModel{}, published}) {
            SCOPED_TRACE(degrees);
            const CaseInputs in = AirWater(2.0, 0.03, degrees);
            const engine::CaseResults calc = engine::CalculateCase(in);
            const PointPrediction total = Predict(in, {false, model});
            const PointPrediction friction = Predict(in, {true, model});
            const double pressure = in.gaugePressure + in.atmosphericPressure;
            const profile::Slope slope{degrees, std::sin(degrees * std::numbers::pi / 180)};
            for (std::size_t m = 0; m < kGradientMethods.size(); ++m) {
                const auto profileGradient = profile::PointGradientAt(in, pressure, slope, m, model);
                ASSERT_TRUE(profileGradient.value && total.gradients[m]);
                EXPECT_DOUBLE_EQ(*total.gradients[m], -profileGradient.value->gradient);
                EXPECT_EQ(friction.gradients[m], engine::numericResult(calc, kGradientMethods[m]));
                // Uphill the weight of the mixture adds to the friction, downhill
                // it takes away.
                if (degrees > 0) {
                    EXPECT_GT(*total.gradients[m], *friction.gradients[m]);
                } else if (degrees < 0) {
                    EXPECT_LT(*total.gradients[m], *friction.gradients[m]);
                }
            }
            for (std::size_t k = 0; k < kHoldupMethods.size(); ++k) {
                EXPECT_EQ(total.holdups[k], engine::numericResult(calc, kHoldupMethods[k]));
                EXPECT_EQ(friction.holdups[k], total.holdups[k]);
            }
        }
}

}  // namespace
}  // namespace corvane::matching
