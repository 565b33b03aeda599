// The march on the engine: its first step is the engine's number, it comes
// back to where it started when run backwards, its pressures stand when the
// tolerance is tightened, the inclined Beggs-Brill holdup and the
// accelerational term take part, and a method that stops leaves the others
// marching.

#include "profile/lineprofile.h"

#include <algorithm>
#include <cmath>
#include <optional>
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
    options.model.acceleration = Acceleration::none;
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
    noAcceleration.model.acceleration = Acceleration::none;
    for (const MethodProfile &r : CalculateProfile(kAirWater, riser, noAcceleration).methods)
        EXPECT_NEAR(r.accelerationDrop, 0.0, 1.0) << engine::resultFieldName(r.method);
}

// Down a steep leg the Beggs-Brill holdup of this line clamps to 0 and its
// gradient step fails there: Beggs-Brill stops, and every other method,
// Lockhart-Martinelli included (its step comes later in the engine's order
// but does not need Beggs-Brill's), marches on.
TEST(LineProfile, AMethodThatFailsStopsThereWithItsDistanceAndTheOthersGoOn)
{
    CaseInputs line = kAirWater;
    line.massFlow = 0.5;
    line.gasMassFraction = 0.05;
    const std::vector<RoutePoint> route{{0, 0}, {500, 0}, {1000, -250}};
    const LineProfile profile = CalculateProfile(line, route, {});
    for (const MethodProfile &r : profile.methods) {
        SCOPED_TRACE(engine::resultFieldName(r.method));
        const bool stops = r.method == engine::ResultField::dpBeggsBrill;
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

// A 15.8 mm line at 0.05 kg/s, gas fraction 0.9, 5 bar a: the Hughmark
// iteration fails at every point. Only Dukler constant slip, which needs the
// Hughmark holdup, stops at the inlet; the homogeneous methods and the rest
// march to the end (of 5 m: the line chokes some 16 m on).
TEST(LineProfile, AFailingHughmarkStepStopsOnlyTheMethodThatNeedsIt)
{
    const CaseInputs line{0.05,   293.15, 500000 - 101325, 101325, 998,  0.001,  0.072,
                          0.0158, 0.002,  4.6e-5,          0,      5.95, 1.8e-5, 0.9};
    ASSERT_EQ(engine::CalculateCase(line).failedStep, engine::stepOf(engine::ResultField::holdupHughmark));
    const std::vector<RoutePoint> route{{0, 0}, {5, 0}};
    for (const MethodProfile &r : CalculateProfile(line, route, {}).methods) {
        SCOPED_TRACE(engine::resultFieldName(r.method));
        if (r.method == engine::ResultField::dpDuklerConstantSlip) {
            EXPECT_EQ(r.stop, StopReason::calculation);
            EXPECT_EQ(r.failedAt, 0.0);
            EXPECT_EQ(r.failure, "the Hughmark step of the calculation fails at 0 m");
        } else {
            EXPECT_FALSE(r.failed()) << r.failure;
            EXPECT_TRUE(r.outletGaugePressure);
        }
    }
}

// With E_k = G VsG / p and rhoG = rhoG_ref p / p_ref, E_k = K / p^2 with
// K = G^2 x p_ref / rhoG_ref, and dp/ds (1 - K / p^2) = -(G_f + head)
// integrates whatever G_f and the head are:
//   (p_in - p_out) = [friction + elevation] + K (1 / p_out - 1 / p_in)
// so the acceleration part of every method's drop is K (1/p_out - 1/p_in),
// the change of the homogeneous momentum flux G^2 / rho_ns, exactly.
TEST(LineProfile, TheHomogeneousAccelerationPartIsTheChangeOfMomentumFlux)
{
    for (const CaseInputs &line : {kGasCondensate, kAirWater}) {
        const double area = engine::kPi * line.innerDiameter * line.innerDiameter / 4;  // m^2
        const double flux = line.massFlow / area;                                       // G, kg/(m^2 s)
        const double pRef = line.gaugePressure + line.atmosphericPressure;              // Pa
        const double k = flux * flux * line.gasMassFraction * pRef / line.gasDensity;   // Pa^2
        const std::vector<RoutePoint> route =
            line.massFlow > 5 ? HillyRoute() : std::vector<RoutePoint>{{0, 0}, {400, 0}, {600, 30}};
        for (const MethodProfile &r : CalculateProfile(line, route, {}).methods) {
            SCOPED_TRACE(engine::resultFieldName(r.method));
            ASSERT_FALSE(r.failed()) << r.failure;
            const double pIn = *r.inletGaugePressure + line.atmosphericPressure;
            const double pOut = *r.outletGaugePressure + line.atmosphericPressure;
            const double expected = k * (1 / pOut - 1 / pIn);
            EXPECT_GT(expected, 50.0);
            // Each pressure within 1 Pa, the friction and head integrals to the same
            // local accuracy.
            EXPECT_NEAR(r.accelerationDrop, expected, 3.0);
        }
    }
}

// Liquid alone up a vertical leg with the no-slip head: rho_H = rhoL all the
// way, so the head is rhoL g dz exactly.
TEST(LineProfile, TheHeadOfAConstantHoldupOverAVerticalLegIsRhoGdz)
{
    CaseInputs water = kAirWater;
    water.gasMassFraction = 0;
    ProfileOptions options;
    options.model.headHoldup = HeadHoldup::noSlip;
    const std::vector<RoutePoint> riser{{0, 0}, {10, 0}, {60, 50}};
    const LineProfile profile = CalculateProfile(water, riser, options);
    ASSERT_FALSE(profile.methods[2].failed()) << profile.methods[2].failure;  // Dukler no slip
    for (const MethodProfile &r : profile.methods) {
        if (r.failed())
            continue;  // a method that has no value without gas
        EXPECT_NEAR(r.elevationDrop, 998.0 * kGravity * 50, 1e-9 * 998.0 * kGravity * 50)
            << engine::resultFieldName(r.method);
        EXPECT_NEAR(r.accelerationDrop, 0.0, 1.0);
    }
}

// A 4 in line, 2 kg/s of air and water, gas fraction 0.01, 5 bar a, 100 m at
// 15 degrees downhill. With each method's own holdup and density (the model
// as it was), the head recovered spreads threefold over the methods; with
// one inclined holdup for all they differ by friction and acceleration alone.
TEST(LineProfile, DownhillTheHeadComesFromOneHoldupForAllMethods)
{
    const CaseInputs line{2.0,    293.15, 500000 - 101325, 101325, 998,    0.001,  0.072,
                          0.1023, 0.006,  4.6e-5,          0,      5.9474, 1.8e-5, 0.01};
    const double sine = std::sin(15 * 3.141592653589793 / 180);
    const std::vector<RoutePoint> route{{0, 0}, {100, -100 * sine}};

    ProfileOptions own;
    own.model.headHoldup = HeadHoldup::own;
    own.model.acceleration = Acceleration::published;
    const LineProfile before = CalculateProfile(line, route, own);
    const LineProfile now = CalculateProfile(line, route, {});
    double lowest = 1e300, highest = -1e300;
    for (const MethodProfile &r : before.methods) {
        lowest = std::min(lowest, -r.elevationDrop);
        highest = std::max(highest, -r.elevationDrop);
    }
    EXPECT_GT(highest / lowest, 2.5);

    const double bbHead = -now.methods[4].elevationDrop;  // Pa recovered
    for (const MethodProfile &r : now.methods) {
        SCOPED_TRACE(engine::resultFieldName(r.method));
        ASSERT_FALSE(r.failed()) << r.failure;
        EXPECT_LT(r.elevationDrop, 0.0);
        EXPECT_NEAR(-r.elevationDrop, bbHead, 0.01 * bbHead);
        ASSERT_FALSE(r.points.empty());
        EXPECT_TRUE(r.points.front().headDensity);
    }
}

// A vacuum line (0.5 bar a) marches below atmospheric pressure and its
// gauge pressures are negative.
TEST(LineProfile, AVacuumLineMarchesBelowAtmosphericPressure)
{
    CaseInputs line = kAirWater;
    line.massFlow = 0.2;
    line.gaugePressure = -50000;             // Pa
    line.gasDensity = 7.0 * 51325 / 601325;  // kg/m^3, the example's air at 0.51 bar a
    const std::vector<RoutePoint> route{{0, 0}, {200, 0}, {300, 5}};
    const LineProfile profile = CalculateProfile(line, route, {});
    for (const MethodProfile &r : profile.methods) {
        SCOPED_TRACE(engine::resultFieldName(r.method));
        ASSERT_FALSE(r.failed()) << r.failure;
        EXPECT_LT(*r.outletGaugePressure, line.gaugePressure - 100);
        EXPECT_GT(*r.outletGaugePressure + line.atmosphericPressure, 0.0);
    }
    ASSERT_TRUE(profile.spread.lowest && profile.spread.highest);
    EXPECT_LE(*profile.spread.lowest, *profile.spread.highest);

    // And backward from a discharge to atmosphere, 0 gauge, or below it.
    for (const double outlet : {0.0, -20000.0}) {
        ProfileOptions backward;
        backward.outletGaugePressure = outlet;
        EXPECT_EQ(LineProblem(line, backward), "");
        for (const MethodProfile &r : CalculateProfile(line, route, backward).methods)
            EXPECT_GT(*r.inletGaugePressure, outlet) << engine::resultFieldName(r.method);
    }
    ProfileOptions beyond;
    beyond.outletGaugePressure = -line.atmosphericPressure;
    EXPECT_NE(LineProblem(line, beyond), "");
}

// Air and water blown down a long 3 in line: the gas expands until the
// homogeneous E_k reaches 1 and every method stops there as critical, its
// last point at a choke ratio of nearly 1.
TEST(LineProfile, StopsWhereTheFlowReachesCriticalVelocity)
{
    const std::vector<RoutePoint> route{{0, 0}, {10000, 0}};
    const LineProfile profile = CalculateProfile(kAirWater, route, {});
    for (const MethodProfile &r : profile.methods) {
        SCOPED_TRACE(engine::resultFieldName(r.method));
        ASSERT_EQ(r.stop, StopReason::critical) << r.failure;
        EXPECT_EQ(r.failure, "the flow reaches critical velocity at " + FormatDistance(*r.failedAt));
        EXPECT_GT(*r.failedAt, 100.0);
        EXPECT_LT(*r.failedAt, 10000.0);
        EXPECT_EQ(r.points.back().distance, *r.failedAt);
        EXPECT_GT(*r.points.back().chokeRatio, 0.97);
        EXPECT_GT(*r.maxChokeRatio, 0.97);
        EXPECT_EQ(*r.maxChokeRatioAt, *r.failedAt);
        EXPECT_FALSE(r.outletGaugePressure);
    }
}

// The march to the route points alone, which fits repeat many times, gives
// the profile's pressures at the route points to the bit, its friction and
// head drops to there, and its stop text: forward and backward on the hilly
// route, a method that stops on a steep fall, and lines that choke.
TEST(LineProfile, TheMarchToTheRoutePointsIsTheProfilesMarch)
{
    struct Case {
        const char *name;
        CaseInputs line;
        std::vector<RoutePoint> route;
        std::optional<double> outlet;
    };
    CaseInputs stopping = kAirWater;
    stopping.massFlow = 0.5;
    stopping.gasMassFraction = 0.05;
    const Case cases[] = {
        {"hilly forward", kAirWater, HillyRoute(), std::nullopt},
        {"hilly backward", kGasCondensate, HillyRoute(), 3.5e6},
        {"a method stops", stopping, {{0, 0}, {500, 0}, {1000, -250}}, std::nullopt},
        {"the line chokes", kAirWater, {{0, 0}, {4000, 0}, {10000, 0}}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProfileOptions options;
        options.outletGaugePressure = c.outlet;
        options.multipliers[1] = {1.1, 0.9};
        const LineProfile profile = CalculateProfile(c.line, c.route, options);
        ASSERT_EQ(profile.methods.size(), kMethodCount);
        for (std::size_t m = 0; m < kMethodCount; ++m) {
            const MethodProfile &full = profile.methods[m];
            SCOPED_TRACE(engine::resultFieldName(full.method));
            const RouteMarch march = MarchRoute(c.line, c.route, options, m);
            ASSERT_EQ(march.points.size(), c.route.size());
            EXPECT_EQ(march.failure, full.failure);
            std::size_t reached = 0;
            for (std::size_t i = 0; i < c.route.size(); ++i) {
                const auto at =
                    std::find_if(full.points.begin(), full.points.end(),
                                 [&](const ProfilePoint &p) { return p.distance == c.route[i].distance; });
                ASSERT_EQ(march.points[i].has_value(), at != full.points.end()) << "route point " << i;
                if (!march.points[i])
                    continue;
                ++reached;
                EXPECT_EQ(march.points[i]->gaugePressure, at->gaugePressure);
            }
            EXPECT_GE(reached, 1u);
            // The parts of the drop at the far end of a complete march are the profile's.
            const std::size_t end = c.outlet ? 0 : c.route.size() - 1;
            if (!full.failed()) {
                EXPECT_EQ(march.points[end]->frictionDrop, full.frictionDrop);
                EXPECT_EQ(march.points[end]->elevationDrop, full.elevationDrop);
            }
        }
    }
    // What CalculateProfile refuses gives no point.
    EXPECT_TRUE(MarchRoute(kAirWater, std::vector<RoutePoint>{{0, 0}}, {}, 0).points.empty());
    EXPECT_TRUE(MarchRoute(kAirWater, HillyRoute(), {}, kMethodCount).points.empty());
}

// The pressure's sensitivities to the multipliers that the march carries
// agree with central differences of whole marches, on the hilly route for
// every method (pattern changes included) and across the calibrated split
// of the drop: with c_F the friction part is c_F times the friction.
TEST(LineProfile, TheSensitivitiesToTheMultipliersAreThoseOfTheMarch)
{
    const std::vector<RoutePoint> route = HillyRoute();
    for (const CaseInputs &line : {kAirWater, kGasCondensate}) {
        for (std::size_t m = 0; m < kMethodCount; ++m) {
            SCOPED_TRACE(std::string(engine::resultFieldName(engine::kGradients[m])) +
                         (line.gasMassFraction > 0.5 ? " gas-condensate" : " air-water"));
            ProfileOptions options;
            options.multipliers[m] = {1.1, 0.9};
            const RouteMarch march = MarchRoute(line, route, options, m);
            constexpr double kStep = 0.0005;
            for (std::size_t k = 0; k < 2; ++k) {
                ProfileOptions up = options, down = options;
                (k == 0 ? up.multipliers[m].friction : up.multipliers[m].head) += kStep;
                (k == 0 ? down.multipliers[m].friction : down.multipliers[m].head) -= kStep;
                const RouteMarch above = MarchRoute(line, route, up, m);
                const RouteMarch below = MarchRoute(line, route, down, m);
                for (std::size_t i = 1; i < route.size(); ++i) {
                    if (!march.points[i] || !above.points[i] || !below.points[i])
                        continue;
                    const double difference =
                        (above.points[i]->gaugePressure - below.points[i]->gaugePressure) / (2 * kStep);
                    const double carried = march.points[i]->sensitivity[k];
                    // Within 0.2 %, or 20 Pa; the median is below 1e-5.
                    EXPECT_NEAR(carried, difference, 2e-3 * std::fabs(difference) + 20)
                        << (k == 0 ? "c_F" : "c_H") << " at route point " << i;
                }
            }
        }
    }
    // Level, no accelerational term: the whole drop is friction, c_F times it.
    ProfileOptions calibrated;
    calibrated.model.acceleration = Acceleration::none;
    calibrated.multipliers[2] = {1.3, 1.0};
    const std::vector<RoutePoint> level{{0, 0}, {1000, 0}};
    const LineProfile profile = CalculateProfile(kAirWater, level, calibrated);
    const MethodProfile &m = profile.methods[2];
    EXPECT_NEAR(m.frictionDrop, *m.inletGaugePressure - *m.outletGaugePressure, 1e-6);
    EXPECT_NEAR(m.accelerationDrop, 0, 1e-6);
}

// The erosional ratio at a point is Vm / Ve with Ve = C / sqrt(rho_ns) in
// field units, and its largest value along a falling pressure is at the end.
TEST(LineProfile, TheErosionalRatioAlongTheLine)
{
    const std::vector<RoutePoint> route{{0, 0}, {1000, 0}};
    const LineProfile profile = CalculateProfile(kGasCondensate, route, {});
    const MethodProfile &r = profile.methods[0];
    ASSERT_FALSE(r.failed());
    const ProfilePoint &p = r.points.front();
    const double lambda = (1 - 0.7) / 750.0 / ((1 - 0.7) / 750.0 + 0.7 / 35.0);
    const double rhoNs = lambda * 750 + (1 - lambda) * 35;                   // kg/m^3
    const double ve = 100 / std::sqrt(rhoNs / 16.018463373960138) * 0.3048;  // ft/s -> m/s
    EXPECT_NEAR(*p.erosionalRatio, p.mixtureVelocity / ve, 1e-12);
    EXPECT_EQ(*r.maxErosionalRatioAt, 1000.0);
    EXPECT_GT(*r.maxErosionalRatio, *p.erosionalRatio);
}

TEST(LineProfile, DistancesInMessages)
{
    EXPECT_EQ(FormatDistance(2340.4), "2340 m");
    EXPECT_EQ(FormatDistance(1234567.0), "1234567 m");
    EXPECT_EQ(FormatDistance(500), "500 m");
    EXPECT_EQ(FormatDistance(3.14), "3.1 m");
}

}  // namespace
// Each way a march stops, as the outputs word it.
TEST(LineProfile, StopTexts)
{
    const auto stopped = [](StopReason stop, int step = 0, std::string_view holdup = {}) {
        MethodProfile m;
        m.stop = stop;
        m.failedStep = step;
        m.failedHoldup = holdup;
        return StopText(m, "340 m");
    };
    EXPECT_EQ(stopped(StopReason::none), "");
    EXPECT_EQ(stopped(StopReason::pressureUsedUp), "the absolute pressure reaches zero at 340 m");
    EXPECT_EQ(stopped(StopReason::calculation, 3), "the Eaton step of the calculation fails at 340 m");
    EXPECT_EQ(stopped(StopReason::calculation, 0, "Steiner"), "the Steiner holdup has no value at 340 m");
    EXPECT_EQ(stopped(StopReason::critical), "the flow reaches critical velocity at 340 m");
}

}  // namespace corvane::profile
