// Calibration on traverses: traverses made from one method's march with
// known multipliers give them back, within the scatter put on the drops,
// and that method ranks first after the fit; level lines leave c_H alone;
// cross-validation predicts each fold of traverses with the fit on the
// others and does worse than the fit in-sample on scattered data.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/casefields.h"
#include "matching/traversecalibration.h"
#include "profile/lineprofile.h"
#include "tests/support/airwaterline.h"

namespace corvane::matching {
namespace {

constexpr double kTrueFriction = 1.2;
constexpr double kTrueHead = 0.8;

// Method `method`'s march with c_F = 1.2 and c_H = 0.8 over `route` for
// `count` lines of air and water (3 and 4 in bores, 4 to 7 bar(g), 200 to
// 360 kg/(m2 s), far from choking), every station measured, each measured drop off by `scatter`
// times a fixed pseudo-random number in [-1, 1].
std::vector<Traverse> Made(std::size_t method, const std::vector<profile::RoutePoint> &route,
                           std::size_t count, double scatter)
{
    std::vector<Traverse> traverses;
    profile::ProfileOptions options;
    options.multipliers[method] = {kTrueFriction, kTrueHead};
    for (std::size_t t = 0; t < count; ++t) {
        const double bore = t % 2 == 0 ? 0.0779 : 0.1023;
        const double gauge = 4e5 + 1e5 * static_cast<double>(t % 4);
        const engine::CaseInputs line =
            testing::AirWaterLine(200 + 40.0 * static_cast<double>(t % 5), bore, gauge, 0,
                                  0.01 + 0.004 * static_cast<double>(t % 3));
        const profile::RouteMarch march = profile::MarchRoute(line, route, options, method);
        Traverse traverse{"line " + std::to_string(t + 1), line, {}};
        for (std::size_t i = 0; i < route.size(); ++i) {
            std::optional<double> pressure;
            if (march.points.at(i)) {
                const double drop = gauge - march.points[i]->gaugePressure;
                const double noise = std::sin(12.9898 * static_cast<double>(7 * t + i) + 78.233);
                pressure = gauge - drop * (1 + scatter * noise);
            }
            traverse.stations.push_back({route[i].distance, route[i].elevation, pressure});
        }
        traverses.push_back(std::move(traverse));
    }
    return traverses;
}

// 1.5 km rising and falling by tens of metres, stations every 250 m.
const std::vector<profile::RoutePoint> kHilly = {{0, 0},     {250, 18},  {500, 40}, {750, 22},
                                                 {1000, 45}, {1250, 70}, {1500, 52}};
const std::vector<profile::RoutePoint> kLevel = {{0, 0}, {250, 0}, {500, 0}, {750, 0}, {1000, 0}};

const MethodCalibration &Of(const std::vector<MethodCalibration> &fits, std::size_t method)
{
    for (const MethodCalibration &c : fits)
        if (c.method == kGradientMethods[method])
            return c;
    throw std::logic_error("method missing");
}

TEST(TraverseCalibration, GivesBackTheMultipliersTheDropsWereMadeWith)
{
    // Without scatter exactly, to the march's tolerance; with 1 % scatter
    // within it. Beggs-Brill and Dukler no slip: a method with a holdup of
    // its own and one without.
    struct Case {
        std::size_t method;
        double scatter;
        double within;
    };
    for (const Case &k : {Case{0, 0, 1e-3}, Case{4, 0, 1e-3}, Case{4, 0.01, 0.03}, Case{2, 0.01, 0.03}}) {
        SCOPED_TRACE(std::string(engine::resultFieldName(kGradientMethods[k.method])) + " scatter " +
                     std::to_string(k.scatter));
        const std::vector<Traverse> traverses = Made(k.method, kHilly, 8, k.scatter);
        const MatchOptions options;
        const TraverseComparison published = CompareTraverses(traverses, options);
        const std::vector<MethodCalibration> fits = CalibrateTraverses(traverses, published, options);
        ASSERT_EQ(fits.size(), kGradientMethods.size());
        const MethodCalibration &c = Of(fits, k.method);
        ASSERT_TRUE(c.fit.ok()) << c.fit.problem;
        EXPECT_TRUE(c.fit.headDetermined);
        EXPECT_EQ(c.fit.n, published.drops.front().stats.n);
        EXPECT_GE(c.fit.n, 30u);
        EXPECT_NEAR(c.fit.multipliers.friction, kTrueFriction, k.within);
        EXPECT_NEAR(c.fit.multipliers.head, kTrueHead, k.within);
        ASSERT_TRUE(c.fit.frictionStdError && c.fit.headStdError);
        // The standard errors measure the scatter: small without, a few
        // hundredths with 1 %.
        EXPECT_LT(*c.fit.frictionStdError, k.scatter == 0 ? 1e-3 : 0.03);
        // Without scatter the method the data were made with fits them to
        // the march's tolerance, and no other can; with scatter another
        // method's own fit may come as close.
        if (k.scatter == 0) {
            EXPECT_EQ(fits.front().method, kGradientMethods[k.method]);
        }
        EXPECT_LT(*c.after.meanAbsError, *c.before.meanAbsError);
        EXPECT_LT(*c.after.meanAbsError, k.scatter * 100 + 0.05);  // %
        EXPECT_EQ(c.before.n, c.after.n);
    }
}

TEST(TraverseCalibration, LevelLinesLeaveTheHeadMultiplierAtOne)
{
    const std::vector<Traverse> traverses = Made(0, kLevel, 4, 0.005);
    const MatchOptions options;
    const TraverseComparison published = CompareTraverses(traverses, options);
    for (const MethodCalibration &c : CalibrateTraverses(traverses, published, options)) {
        SCOPED_TRACE(engine::resultFieldName(c.method));
        ASSERT_TRUE(c.fit.ok()) << c.fit.problem;
        EXPECT_FALSE(c.fit.headDetermined);
        EXPECT_EQ(c.fit.multipliers.head, 1.0);
        EXPECT_FALSE(c.fit.headStdError);
        EXPECT_TRUE(c.fit.frictionStdError);
    }
    // Beggs-Brill's own friction, level: c_H has nothing to do there.
    EXPECT_NEAR(Of(CalibrateTraverses(traverses, published, options), 0).fit.multipliers.friction,
                kTrueFriction, 0.02);
}

TEST(TraverseCalibration, CrossValidationPredictsEachFoldWithTheFitOnTheOthers)
{
    const std::vector<Traverse> traverses = Made(3, kHilly, 6, 0.03);
    const MatchOptions options;
    const TraverseComparison published = CompareTraverses(traverses, options);
    ASSERT_EQ(TraversesWithCommonStations(published), 6u);
    const std::vector<MethodStatistics> held = CrossValidateTraverses(traverses, published, options, 3);
    ASSERT_EQ(held.size(), kGradientMethods.size());

    // By hand: traverses 0 and 3 are fold 0, 1 and 4 fold 1, 2 and 5 fold 2.
    std::vector<std::optional<double>> predicted, measured;
    std::vector<std::optional<double>> perFold(traverses.size());
    for (std::size_t k = 0; k < 3; ++k) {
        std::vector<Traverse> training, out;
        for (std::size_t t = 0; t < traverses.size(); ++t)
            (t % 3 == k ? out : training).push_back(traverses[t]);
        const TraverseComparison trainingPublished = CompareTraverses(training, options);
        MatchOptions calibrated = options;
        calibrated.multipliers[3] =
            Of(CalibrateTraverses(training, trainingPublished, options), 3).fit.multipliers;
        const TraverseComparison outPublished = CompareTraverses(out, options);
        const TraverseComparison outPredicted = CompareTraverses(out, calibrated);
        for (std::size_t t = 0; t < out.size(); ++t) {
            // The stations every method reaches as published.
            const TraverseDrops &asPublished = outPublished.traverses[t];
            for (std::size_t i = 0; i < asPublished.measured.size(); ++i)
                if (asPublished.measured[i] &&
                    std::all_of(asPublished.predicted[i].begin(), asPublished.predicted[i].end(),
                                [](const std::optional<double> &p) { return p.has_value(); })) {
                    predicted.push_back(outPredicted.traverses[t].predicted[i][3]);
                    measured.push_back(asPublished.measured[i]);
                }
        }
    }
    const Statistics byHand = ComputeStatistics(predicted, measured);
    const Statistics &crossValidated = [&]() -> const Statistics & {
        for (const MethodStatistics &m : held)
            if (m.method == kGradientMethods[3])
                return m.stats;
        throw std::logic_error("method missing");
    }();
    EXPECT_EQ(crossValidated.n, byHand.n);
    EXPECT_NEAR(*crossValidated.meanAbsError, *byHand.meanAbsError, 1e-9);
    EXPECT_NEAR(*crossValidated.meanError, *byHand.meanError, 1e-9);

    // Held out, the scattered data are predicted worse than in-sample.
    const std::vector<MethodCalibration> fits = CalibrateTraverses(traverses, published, options);
    EXPECT_GT(*crossValidated.rmsError, *Of(fits, 3).after.rmsError);
    // Folds must be from 2 to the number of traverses.
    EXPECT_TRUE(CrossValidateTraverses(traverses, published, options, 1).empty());
    EXPECT_TRUE(CrossValidateTraverses(traverses, published, options, 7).empty());
}

}  // namespace
}  // namespace corvane::matching
