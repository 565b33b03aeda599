// The calibration of the methods against measured gradients: the linear fit
// and its standard errors on a table worked by hand, the nonlinear entry on
// the same problem, multipliers given back from data a method made with
// known ones, c_H left alone without an inclined point, and K-fold
// cross-validation against a hand computation.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/casefields.h"
#include "matching/calibration.h"
#include "matching/comparison.h"
#include "tests/support/airwaterline.h"

namespace corvane::matching {
namespace {

using engine::CaseInputs;

// Four level points of one method with measurement 100 Pa/m and predictions
// r_i = p_i / m_i = 1.25, 0.75, 1.5, 1 (no head term, E_k = 0).
std::vector<GradientTerms> LevelTable()
{
    std::vector<GradientTerms> t;
    for (const double r : {1.25, 0.75, 1.5, 1.0})
        t.push_back({100 * r, 0, 1, 100});
    return t;
}

// One parameter: minimising sum (c r_i - 1)^2 gives c = sum r / sum r^2 =
// 4.5 / 5.375 = 36 / 43; residuals 2/43, -16/43, 11/43, -7/43, RSS =
// 430 / 1849; sigma^2 = RSS / (4 - 1); (X^T X)^-1 = 1 / 5.375 = 8 / 43.
TEST(CalibrationFit, OfLevelPointsOnATableWorkedByHand)
{
    const MultiplierFit fit = FitGradientMultipliers(LevelTable());
    ASSERT_TRUE(fit.ok()) << fit.problem;
    EXPECT_FALSE(fit.headDetermined);
    EXPECT_EQ(fit.n, 4u);
    EXPECT_DOUBLE_EQ(fit.multipliers.friction, 36.0 / 43.0);
    EXPECT_EQ(fit.multipliers.head, 1.0);
    ASSERT_TRUE(fit.frictionStdError);
    EXPECT_DOUBLE_EQ(*fit.frictionStdError, std::sqrt(430.0 / 1849.0 / 3.0 * 8.0 / 43.0));
    EXPECT_FALSE(fit.headStdError);
}

// Two parameters with a head term, three points: X = [[1, 1], [1, 0],
// [0, 1]] (a_i / m_i, b_i / m_i), y = 1. X^T X = [[2, 1], [1, 2]], its
// inverse [[2, -1], [-1, 2]] / 3, X^T y = (2, 2): c = (2/3, 2/3); residuals
// 1/3, -1/3, -1/3, RSS = 1/3, sigma^2 = 1/3 / (3 - 2); standard errors
// sqrt(1/3 * 2/3) each. The nonlinear entry finds the same from (1, 1).
TEST(CalibrationFit, WithAHeadTermLinearAndNonlinearAlike)
{
    const std::vector<GradientTerms> table = {{100, 100, 1, 100}, {20, 0, 0.5, 40}, {0, 30, 1, 30}};
    const MultiplierFit linear = FitGradientMultipliers(table);
    ASSERT_TRUE(linear.ok()) << linear.problem;
    EXPECT_TRUE(linear.headDetermined);
    EXPECT_NEAR(linear.multipliers.friction, 2.0 / 3.0, 1e-14);
    EXPECT_NEAR(linear.multipliers.head, 2.0 / 3.0, 1e-14);
    EXPECT_NEAR(*linear.frictionStdError, std::sqrt(2.0 / 9.0), 1e-14);
    EXPECT_NEAR(*linear.headStdError, std::sqrt(2.0 / 9.0), 1e-14);

    // The residuals, and their Jacobian X where it is asked for.
    const auto residuals = [&](const profile::Multipliers &c, std::span<double> r, std::span<double> j) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            r[i] = RelativeError(table[i].predicted(c), table[i].measured);
            if (!j.empty()) {
                j[2 * i] = table[i].friction / table[i].denominator / table[i].measured;
                j[2 * i + 1] = table[i].head / table[i].denominator / table[i].measured;
            }
        }
        return true;
    };
    for (const bool jacobian : {false, true}) {
        SCOPED_TRACE(jacobian ? "the function's Jacobian" : "forward differences");
        const MultiplierFit nonlinear = FitMultipliers(residuals, table.size(), true, {}, jacobian);
        ASSERT_TRUE(nonlinear.ok()) << nonlinear.problem;
        EXPECT_NEAR(nonlinear.multipliers.friction, 2.0 / 3.0, 1e-7);
        EXPECT_NEAR(nonlinear.multipliers.head, 2.0 / 3.0, 1e-7);
        EXPECT_NEAR(*nonlinear.frictionStdError, std::sqrt(2.0 / 9.0), 1e-6);
        EXPECT_NEAR(*nonlinear.headStdError, std::sqrt(2.0 / 9.0), 1e-6);
    }

    // As many points as multipliers: a fit, but no standard error.
    const MultiplierFit exact = FitGradientMultipliers(std::span(table).first(2));
    ASSERT_TRUE(exact.ok());
    EXPECT_FALSE(exact.frictionStdError);
    EXPECT_FALSE(FitGradientMultipliers({}).ok());
}

// Air and water over a spread of bores, pressures, mass fluxes, gas
// fractions and inclinations, wide enough that no two methods' frictional
// gradients are in proportion over the points.
MeasuredData Points(bool inclined, std::size_t count = 60)
{
    MeasuredData data;
    data.hasGradient = true;
    constexpr double kInclinations[] = {0, 3, 10, 30, 60, 90};
    constexpr double kBores[] = {0.0525, 0.0779, 0.1541};  // m
    for (std::size_t i = 0; i < count; ++i) {
        const double bore = kBores[i % 3];
        const double flux = 300 + 150 * static_cast<double>(i % 11);  // kg/(m2 s)
        const double x = 0.005 + 0.02 * static_cast<double>(i % 7);
        const double gauge = 2e5 + 3e5 * static_cast<double>(i % 5);  // Pa
        const double inclination = inclined ? kInclinations[i % 6] : 0.0;
        const CaseInputs in = testing::AirWaterLine(flux, bore, gauge, inclination, x);
        data.points.push_back({"", in, std::nullopt, std::nullopt});
    }
    return data;
}

// The measurements of `method` with multipliers `c`, each off by a
// deterministic scatter of amplitude `noise`.
void Measure(MeasuredData &data, std::size_t method, const profile::Multipliers &c, double noise)
{
    MatchOptions options;
    options.multipliers[method] = c;
    for (std::size_t i = 0; i < data.points.size(); ++i) {
        const PointPrediction p = Predict(data.points[i].inputs, options);
        ASSERT_TRUE(p.gradients[method]);
        data.points[i].gradient = *p.gradients[method] * (1 + noise * std::sin(1.7 * static_cast<double>(i)));
    }
}

constexpr std::size_t kBeggsBrill = 4;  // in the results panel's order
static_assert(kGradientMethods[kBeggsBrill] == engine::ResultField::dpBeggsBrill);

TEST(Calibration, GivesBackTheMultipliersAMethodMadeTheDataWith)
{
    MeasuredData data = Points(true);
    Measure(data, kBeggsBrill, {1.2, 0.8}, 0.01);
    const CalibrationPoints points = CommonPointTerms(data, {});
    ASSERT_EQ(points.terms.size(), data.points.size());
    const std::vector<MethodCalibration> fits = Calibrate(points, RankBy::meanAbsError);
    ASSERT_EQ(fits.size(), kGradientMethods.size());
    EXPECT_EQ(fits[0].method, engine::ResultField::dpBeggsBrill);
    const MultiplierFit &fit = fits[0].fit;
    ASSERT_TRUE(fit.ok());
    EXPECT_TRUE(fit.headDetermined);
    // Within the scatter: 1 % on each point, a few standard errors at most.
    EXPECT_NEAR(fit.multipliers.friction, 1.2, 0.01);
    EXPECT_NEAR(fit.multipliers.head, 0.8, 0.01);
    ASSERT_TRUE(fit.frictionStdError && fit.headStdError);
    EXPECT_LT(*fit.frictionStdError, 0.005);
    EXPECT_LT(*fit.headStdError, 0.005);
    EXPECT_LT(std::fabs(fit.multipliers.friction - 1.2), 4 * *fit.frictionStdError);
    EXPECT_LT(std::fabs(fit.multipliers.head - 0.8), 4 * *fit.headStdError);
    // Before, the method is off by its multipliers; after, by the scatter.
    EXPECT_GT(*fits[0].before.meanAbsError, 5.0);
    EXPECT_LT(*fits[0].after.meanAbsError, 1.0);

    // "before" is the comparison's own statistics on the same points.
    const Comparison c = Compare(data, {});
    for (const MethodCalibration &m : fits)
        for (const MethodStatistics &s : c.gradients)
            if (s.method == m.method) {
                EXPECT_EQ(m.before.n, s.stats.n);
                EXPECT_EQ(*m.before.meanAbsError, *s.stats.meanAbsError);
                EXPECT_EQ(*m.before.relativePerformanceFactor, *s.stats.relativePerformanceFactor);
            }
}

TEST(Calibration, LeavesTheHeadMultiplierAtOneWithoutAnInclinedPoint)
{
    MeasuredData data = Points(false);
    Measure(data, kBeggsBrill, {1.2, 0.8}, 0.01);
    const std::vector<MethodCalibration> fits = Calibrate(CommonPointTerms(data, {}), RankBy::meanAbsError);
    ASSERT_EQ(fits[0].method, engine::ResultField::dpBeggsBrill);
    for (const MethodCalibration &m : fits) {
        SCOPED_TRACE(engine::resultFieldName(m.method));
        EXPECT_FALSE(m.fit.headDetermined);
        EXPECT_EQ(m.fit.multipliers.head, 1.0);
        EXPECT_FALSE(m.fit.headStdError);
    }
    EXPECT_NEAR(fits[0].fit.multipliers.friction, 1.2, 0.01);
}

// K = 2 on the table above: fold 0 holds points 0 and 2, fold 1 points 1
// and 3. Fitted on {0.75, 1}: c = 1.75 / 1.5625 = 1.12, held-out errors
// 1.12 * 1.25 - 1 = 0.4 and 1.12 * 1.5 - 1 = 0.68; fitted on {1.25, 1.5}:
// c = 2.75 / 3.8125 = 44/61, errors 33/61 - 1 = -28/61 and 44/61 - 1 =
// -17/61. meanAbsError = 100 (0.4 + 0.68 + 45/61) / 4, meanError = 100
// (0.4 + 0.68 - 45/61) / 4; in-sample (c = 36/43) 100 (36/43) / 4.
TEST(CrossValidation, EqualsAHandComputationOnASmallCase)
{
    CalibrationPoints points;
    for (const GradientTerms &t : LevelTable()) {
        std::array<GradientTerms, kGradientMethods.size()> row;
        row.fill(t);
        points.index.push_back(points.index.size());
        points.terms.push_back(row);
    }
    const std::vector<MethodStatistics> held = CrossValidate(points, 2, RankBy::meanAbsError);
    ASSERT_EQ(held.size(), kGradientMethods.size());
    const Statistics &s = held[0].stats;
    EXPECT_EQ(s.n, 4u);
    EXPECT_NEAR(*s.meanAbsError, 100 * (0.4 + 0.68 + 45.0 / 61.0) / 4, 1e-12);
    EXPECT_NEAR(*s.meanError, 100 * (0.4 + 0.68 - 45.0 / 61.0) / 4, 1e-12);
    const std::vector<MethodCalibration> fits = Calibrate(points, RankBy::meanAbsError);
    EXPECT_NEAR(*fits[0].after.meanAbsError, 100 * (36.0 / 43.0) / 4, 1e-12);
    EXPECT_GT(*s.meanAbsError, *fits[0].after.meanAbsError);
    // Folds that do not fit the points give nothing.
    EXPECT_TRUE(CrossValidate(points, 5, RankBy::meanAbsError).empty());
    EXPECT_TRUE(CrossValidate(points, 1, RankBy::meanAbsError).empty());
}

TEST(CrossValidation, OnNoisyDataHeldOutErrorExceedsTheFitsOwn)
{
    MeasuredData data = Points(true);
    Measure(data, kBeggsBrill, {1.2, 0.8}, 0.1);
    const CalibrationPoints points = CommonPointTerms(data, {});
    const std::vector<MethodCalibration> fits = Calibrate(points, RankBy::meanAbsError);
    for (const std::size_t folds : {2u, 5u, 10u}) {
        SCOPED_TRACE(folds);
        const std::vector<MethodStatistics> held = CrossValidate(points, folds, RankBy::meanAbsError);
        for (const MethodCalibration &m : fits)
            for (const MethodStatistics &h : held)
                if (h.method == m.method) {
                    SCOPED_TRACE(engine::resultFieldName(m.method));
                    EXPECT_EQ(h.stats.n, m.after.n);
                    EXPECT_GT(*h.stats.rmsError, *m.after.rmsError);
                }
    }
}

// The prediction is linear in the multipliers for every accelerational
// term (E_k does not depend on them): the point gradient with c_F and c_H is
// c_F a_i + c_H b_i from the terms of the methods as published.
TEST(Calibration, PredictionIsLinearInTheMultipliersForEveryAccelerationalTerm)
{
    const MeasuredData data = Points(true, 30);
    for (const auto &acceleration : profile::kAccelerationNames)
        for (const auto &head : profile::kHeadHoldupNames) {
            SCOPED_TRACE(std::string(acceleration.name) + " " + std::string(head.name));
            MatchOptions options;
            options.model.acceleration = acceleration.value;
            options.model.headHoldup = head.value;
            MeasuredData measured = data;
            for (MeasuredPoint &p : measured.points)
                p.gradient = 1000.0;  // any: the terms do not depend on it
            const CalibrationPoints points = CommonPointTerms(measured, options);
            ASSERT_GT(points.terms.size(), 20u);
            const profile::Multipliers c{1.3, 0.7};
            options.multipliers.fill(c);
            for (std::size_t j = 0; j < points.terms.size(); ++j) {
                const PointPrediction p = Predict(measured.points[points.index[j]].inputs, options);
                for (std::size_t m = 0; m < kGradientMethods.size(); ++m)
                    EXPECT_NEAR(points.terms[j][m].predicted(c), *p.gradients[m],
                                1e-12 * std::fabs(*p.gradients[m]) + 1e-9);
            }
        }
}

// With --frictional the data are G_f alone: the head is not fitted.
TEST(Calibration, OfFrictionalGradientsFitsTheFrictionMultiplierAlone)
{
    MeasuredData data = Points(true);
    MatchOptions frictional;
    frictional.frictional = true;
    frictional.multipliers[kBeggsBrill] = {1.3, 1};
    for (MeasuredPoint &p : data.points)
        p.gradient = *Predict(p.inputs, frictional).gradients[kBeggsBrill];
    frictional.multipliers = {};
    const std::vector<MethodCalibration> fits =
        Calibrate(CommonPointTerms(data, frictional), RankBy::meanAbsError);
    ASSERT_EQ(fits[0].method, engine::ResultField::dpBeggsBrill);
    EXPECT_FALSE(fits[0].fit.headDetermined);
    EXPECT_NEAR(fits[0].fit.multipliers.friction, 1.3, 1e-12);
}

}  // namespace
}  // namespace corvane::matching
