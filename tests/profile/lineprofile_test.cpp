// The march on the engine: its first step is the engine's number, it comes
// back to where it started when run backwards, its pressures stand when the
// tolerance is tightened, the inclined Beggs-Brill holdup and the
// accelerational term take part, and a method that stops leaves the others
// marching.

#include "profile/lineprofile.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/calculatecase.h"

namespace corvane::profile {
namespace {

using engine::CaseInputs;

// Air and water in a 3 in pipe at 5 bar(g) (data/examples/air-water.json).
constexpr CaseInputs kAirWater{2.0,    293.15, 500000.0, 101325.0, 998.0, 0.001,  0.072,
                               0.0779, 0.0055, 4.6e-5,   0.0,      7.0,   1.8e-5, 0.03};

// Gas and condensate in an 8 in pipe at 40 bar(g) (data/examples/gas-condensate.json).
constexpr CaseInputs kGasCondensate{12.0,   293.15, 4.0e6,  101325.0, 750.0, 0.0005, 0.02,
                                    0.2027, 0.0082, 4.6e-5, 0.0,      35.0,  1.2e-5, 0.7};

// data/examples/hilly-route.csv: 10 km in 20 legs.
std::vector<RoutePoint> HillyRoute()
{
    constexpr double kElevation[21] = {0,  15, 32, 20, 5, -10, 0,  25, 60, 45, 30,
                                       42, 55, 38, 20, 8, -5,  10, 30, 22, 12};
    std::vector<RoutePoint> route;
    for (int i = 0; i <= 20; ++i)
        route.push_back({500.0 * i, kElevation[i]});
    return route;
}

TEST(LineProfile, ALevelShortLegIsTheEnginesGradientTimesItsLength)
{
    const std::vector<RoutePoint> route{{0, 0}, {1, 0}};
    ProfileOptions options;
    options.acceleration = false;
    const LineProfile profile = CalculateProfile(kAirWater, route, options);
    const engine::CaseResults engine = engine::CalculateCase(kAirWater);
    ASSERT_EQ(profile.methods.size(), kMethodCount);
    for (std::size_t m = 0; m < kMethodCount; ++m) {
        const MethodProfile &r = profile.methods[m];
        SCOPED_TRACE(engine::resultInfo(engine::kGradients[m]).caption);
        const double gradient = *engine::numericResult(engine, engine::kGradients[m]);
        ASSERT_FALSE(r.failed()) << r.failure;
        ASSERT_FALSE(r.points.empty());
        EXPECT_EQ(r.points.front().frictionGradient, gradient);  // the same calculation at the same inputs
        EXPECT_NEAR(r.frictionDrop, gradient * 1.0, 1e-3 * gradient);
        EXPECT_NEAR(*r.inletGaugePressure - *r.outletGaugePressure, r.frictionDrop, 1e-6 * r.frictionDrop);
        EXPECT_EQ(r.elevationDrop, 0.0);
    }
}

TEST(LineProfile, ForwardThenBackwardReturnsToTheStartingPressure)
{
    const auto route = HillyRoute();
    const LineProfile forward = CalculateProfile(kGasCondensate, route, {});
    ASSERT_EQ(forward.methods.size(), kMethodCount);
    for (std::size_t m = 0; m < kMethodCount; ++m) {
        SCOPED_TRACE(engine::resultInfo(engine::kGradients[m]).caption);
        const MethodProfile &f = forward.methods[m];
        ASSERT_FALSE(f.failed()) << f.failure;
        ASSERT_EQ(f.points.size(), 101u);  // the 21 route points fall on the 1 % grid
        EXPECT_GT(f.frictionDrop, 1e5);
        ProfileOptions options;
        options.outletGaugePressure = *f.outletGaugePressure;
        const MethodProfile b = CalculateProfile(kGasCondensate, route, options).methods[m];
        ASSERT_FALSE(b.failed()) << b.failure;
        EXPECT_NEAR(*b.inletGaugePressure, kGasCondensate.gaugePressure, 2.0);
        ASSERT_EQ(b.points.size(), f.points.size());
        for (std::size_t i = 0; i < f.points.size(); ++i) {
            EXPECT_EQ(b.points[i].distance, f.points[i].distance);
            EXPECT_NEAR(b.points[i].gaugePressure, f.points[i].gaugePressure, 2.0);
        }
    }
}

// Every reported pressure stands when the tolerance is made a thousand
// times tighter: the march meets its 1 Pa on a real line, patterns and all.
TEST(LineProfile, EveryPressureIsWithinOnePascalOfTheRefinedMarch)
{
    const auto route = HillyRoute();
    ProfileOptions fine;
    fine.tolerance = 1e-3;
    for (const CaseInputs &line : {kGasCondensate, kAirWater}) {
        const LineProfile coarse = CalculateProfile(line, route, {});
        const LineProfile refined = CalculateProfile(line, route, fine);
        for (std::size_t m = 0; m < kMethodCount; ++m) {
            SCOPED_TRACE(engine::resultInfo(engine::kGradients[m]).caption);
            const MethodProfile &c = coarse.methods[m];
            const MethodProfile &r = refined.methods[m];
            ASSERT_EQ(c.stop, r.stop) << c.failure << " / " << r.failure;
            const std::size_t n = std::min(c.points.size(), r.points.size());
            ASSERT_GE(n + 1, c.points.size());
            for (std::size_t i = 0; i + 1 < n; ++i) {
                ASSERT_EQ(c.points[i].distance, r.points[i].distance);
                EXPECT_NEAR(c.points[i].gaugePressure, r.points[i].gaugePressure, 1.0)
                    << "at " << c.points[i].distance << " m";
            }
        }
    }
}

TEST(LineProfile, ARiserUsesTheInclinedBeggsBrillHoldupAndTheGasAccelerates)
{
    const std::vector<RoutePoint> riser{{0, 0}, {100, 50}};  // 30 degrees up
    const LineProfile profile = CalculateProfile(kAirWater, riser, {});
    const MethodProfile &bb = profile.methods[4];
    ASSERT_EQ(bb.method, engine::ResultField::dpBeggsBrill);
    ASSERT_FALSE(bb.failed()) << bb.failure;

    CaseInputs inclined = kAirWater;
    inclined.inclination = std::asin(0.5) * 180 / 3.141592653589793;
    const double holdup = *engine::CalculateCase(inclined).holdupBeggsBrill;
    EXPECT_NEAR(bb.points.front().holdup, holdup, 1e-12);
    EXPECT_GT(std::fabs(holdup - *engine::CalculateCase(kAirWater).holdupBeggsBrill), 1e-3);
    // The hydrostatic head of the mixture is most of the drop in a riser.
    EXPECT_GT(bb.elevationDrop, bb.frictionDrop);

    for (const MethodProfile &r : profile.methods) {
        SCOPED_TRACE(engine::resultFieldName(r.method));
        ASSERT_FALSE(r.failed()) << r.failure;
        // The gas expands as the pressure falls: the acceleration part is
        // positive and of the size E_k gives it, not zero.
        EXPECT_GT(r.accelerationDrop, 10.0);
        EXPECT_LT(r.accelerationDrop, 0.2 * (r.frictionDrop + r.elevationDrop));
    }

    ProfileOptions noAcceleration;
    noAcceleration.acceleration = false;
    for (const MethodProfile &r : CalculateProfile(kAirWater, riser, noAcceleration).methods)
        EXPECT_NEAR(r.accelerationDrop, 0.0, 1.0) << engine::resultFieldName(r.method);
}

// Down a steep leg the Beggs-Brill holdup of this line clamps to 0 and its
// gradient step fails; the calculation stops there, so Lockhart-Martinelli
// (later steps) stops too, while the four methods before it go on.
TEST(LineProfile, AMethodThatFailsStopsThereWithItsDistanceAndTheOthersGoOn)
{
    CaseInputs line = kAirWater;
    line.massFlow = 0.5;
    line.gasMassFraction = 0.05;
    const std::vector<RoutePoint> route{{0, 0}, {500, 0}, {1000, -250}};
    const LineProfile profile = CalculateProfile(line, route, {});
    for (const MethodProfile &r : profile.methods) {
        SCOPED_TRACE(engine::resultFieldName(r.method));
        const bool stops = r.method == engine::ResultField::dpBeggsBrill ||
                           r.method == engine::ResultField::dpLockhartMartinelli;
        ASSERT_EQ(r.failed(), stops) << r.failure;
        if (stops) {
            EXPECT_EQ(r.stop, StopReason::calculation);
            EXPECT_EQ(*r.failedAt, 500.0);
            EXPECT_EQ(r.failure, "the Beggs-Brill step of the calculation fails at 500 m");
            EXPECT_FALSE(r.outletGaugePressure);
            EXPECT_EQ(r.points.back().distance, 500.0);
            EXPECT_EQ(r.points.size(), 51u);
        } else {
            EXPECT_TRUE(r.outletGaugePressure);
            EXPECT_EQ(r.points.back().distance, 1000.0);
        }
    }
}

TEST(LineProfile, StopsWhereThePressureIsUsedUp)
{
    const std::vector<RoutePoint> route{{0, 0}, {10000, 0}};
    const LineProfile profile = CalculateProfile(kAirWater, route, {});
    for (const MethodProfile &r : profile.methods) {
        SCOPED_TRACE(engine::resultFieldName(r.method));
        ASSERT_EQ(r.stop, StopReason::pressureUsedUp) << r.failure;
        EXPECT_EQ(r.failure, "the pressure is used up at " + FormatDistance(*r.failedAt));
        EXPECT_GT(*r.failedAt, 100.0);
        EXPECT_LT(*r.failedAt, 10000.0);
        // Its last point is where it stopped, at the atmospheric pressure.
        EXPECT_EQ(r.points.back().distance, *r.failedAt);
        EXPECT_NEAR(r.points.back().gaugePressure, 0.0, 100.0);
        EXPECT_FALSE(r.outletGaugePressure);
    }
}

TEST(LineProfile, DistancesInMessages)
{
    EXPECT_EQ(FormatDistance(2340.4), "2,340 m");
    EXPECT_EQ(FormatDistance(1234567.0), "1,234,567 m");
    EXPECT_EQ(FormatDistance(500), "500 m");
    EXPECT_EQ(FormatDistance(3.14), "3.1 m");
}

}  // namespace
}  // namespace corvane::profile
