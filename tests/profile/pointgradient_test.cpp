// The gradient at a point: the head holdups and the accelerational terms
// against hand calculations, and Flanigan's factor at its published values.

#include "profile/pointgradient.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/calculatecase.h"

namespace corvane::profile {
namespace {

using engine::CaseInputs;

// Air and water in a 3 in pipe at 5 bar(g) (data/examples/air-water.json).
constexpr CaseInputs kAirWater{2.0,    293.15, 500000.0, 101325.0, 998.0, 0.001,  0.072,
                               0.0779, 0.0055, 4.6e-5,   0.0,      7.0,   1.8e-5, 0.03};
constexpr double kPressure = 601325.0;  // Pa absolute

Slope SlopeOf(double degrees)
{
    return Slope{degrees, std::sin(degrees * 3.141592653589793 / 180)};
}

// E_k by hand for the example: G = W / A = 2 / (pi 0.0779^2 / 4)
// = 419.63 kg/(m^2 s); VsG = G x / rhoG = 1.7984 m/s; homogeneous E_k =
// G VsG / p = 1.2550e-3. The published form uses the method's density in
// place of G / Vm = rho_ns, so it is larger where the method's holdup is
// (the liquid lags), equal for the methods without slip.
TEST(PointGradient, TheAccelerationalTerms)
{
    const double area = engine::kPi * 0.0779 * 0.0779 / 4;
    const double flux = 2.0 / area;
    const double vsg = flux * 0.03 / 7.0;
    EXPECT_NEAR(flux * vsg / kPressure, 1.2550e-3, 1e-7);
    const engine::CaseResults calc = engine::CalculateCase(kAirWater);
    for (std::size_t m = 0; m < kMethodCount; ++m) {
        SCOPED_TRACE(engine::resultFieldName(engine::kGradients[m]));
        GradientModel model;
        const auto homogeneous = PointGradientAt(kAirWater, kPressure, SlopeOf(0), m, model);
        ASSERT_TRUE(homogeneous.value);
        EXPECT_NEAR(homogeneous.value->accelerationParameter, flux * vsg / kPressure, 1e-15);
        model.acceleration = Acceleration::published;
        const auto published = PointGradientAt(kAirWater, kPressure, SlopeOf(0), m, model);
        ASSERT_TRUE(published.value);
        const double holdup = *engine::numericResult(calc, engine::pairedHoldup(engine::kGradients[m]));
        const double density = holdup * 998 + (1 - holdup) * 7.0;
        const double vm = flux * (0.97 / 998 + 0.03 / 7.0);
        EXPECT_NEAR(published.value->accelerationParameter, density * vm * vsg / kPressure, 1e-12);
        model.acceleration = Acceleration::none;
        const auto none = PointGradientAt(kAirWater, kPressure, SlopeOf(0), m, model);
        EXPECT_EQ(none.value->accelerationParameter, 0.0);
        EXPECT_EQ(none.value->gradient, -none.value->frictionGradient);
        // dp/ds = -(G_f + head) / (1 - E_k)
        EXPECT_DOUBLE_EQ(homogeneous.value->gradient, -homogeneous.value->frictionGradient /
                                                          (1 - homogeneous.value->accelerationParameter));
    }
}

// Flanigan's holdup factor H_f = 1 / (1 + 0.3264 VsG^1.006), VsG in ft/s:
// 0.7539 at 1 ft/s, 0.2321 at 10 ft/s, 0.0339 at 85 ft/s, worked by hand
// from the published form (Flanigan's curve falls from 1 without gas to a few
// per cent at high gas velocity). Uphill the head is rhoL H_f g sin(theta);
// downhill and level it is nothing.
TEST(PointGradient, FlaniganHoldsUpLiquidUphillAndRecoversNothingDownhill)
{
    struct Case {
        double vsgFeet;  // ft/s
        double factor;   // H_f
    };
    // clang-format off
    const Case cases[] = {
        {1.0,  0.753920},
        {10.0, 0.232051},
        {85.0, 0.033905},
    };
    // clang-format on
    GradientModel model;
    model.headHoldup = HeadHoldup::flanigan;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.vsgFeet);
        EXPECT_NEAR(1 / (1 + 0.3264 * std::pow(c.vsgFeet, 1.006)), c.factor, 1e-6);
        // The line's gas flow set so that VsG is c.vsgFeet ft/s at p.
        CaseInputs line = kAirWater;
        const double area = engine::kPi * 0.0779 * 0.0779 / 4;  // m^2
        line.gasMassFraction = c.vsgFeet * 0.3048 * 7.0 * area / line.massFlow;
        const auto up = PointGradientAt(line, kPressure, SlopeOf(10), 0, model);
        ASSERT_TRUE(up.value);
        EXPECT_NEAR(*up.value->headDensity, 998 * c.factor, 1e-3);
        EXPECT_NEAR(up.value->elevationGradient, 998 * c.factor * kGravity * SlopeOf(10).sine, 1e-2);
        for (const double degrees : {0.0, -10.0}) {
            const auto other = PointGradientAt(line, kPressure, SlopeOf(degrees), 0, model);
            ASSERT_TRUE(other.value);
            EXPECT_EQ(other.value->elevationGradient, 0.0);
        }
    }
}

// Each head holdup is the engine's holdup at the point, the Beggs-Brill one
// at the leg's inclination; the calibration multiplies friction and head.
TEST(PointGradient, TheHeadHoldupsAndTheMultipliers)
{
    CaseInputs inclined = kAirWater;
    inclined.inclination = 20;
    const engine::CaseResults calc = engine::CalculateCase(inclined);
    struct Case {
        HeadHoldup head;
        engine::ResultField holdup;
    };
    const Case cases[] = {
        {HeadHoldup::beggsBrill, engine::ResultField::holdupBeggsBrill},
        {HeadHoldup::noSlip, engine::ResultField::noSlipLiquidFraction},
        {HeadHoldup::hughmark, engine::ResultField::holdupHughmark},
        {HeadHoldup::eaton, engine::ResultField::holdupEaton},
        {HeadHoldup::lockhartMartinelli, engine::ResultField::holdupLockhartMartinelli},
    };
    for (const Case &c : cases) {
        GradientModel model;
        model.headHoldup = c.head;
        const double h = *engine::numericResult(calc, c.holdup);
        const auto g = PointGradientAt(kAirWater, kPressure, SlopeOf(20), 2, model);
        ASSERT_TRUE(g.value);
        EXPECT_DOUBLE_EQ(*g.value->headDensity, h * 998 + (1 - h) * 7.0)
            << OptionNameOf(kHeadHoldupNames, c.head);

        const auto tuned =
            PointGradientAt(kAirWater, kPressure, SlopeOf(20), 2, model, Multipliers{1.2, 0.8});
        ASSERT_TRUE(tuned.value);
        EXPECT_DOUBLE_EQ(tuned.value->gradient,
                         -(1.2 * g.value->frictionGradient + 0.8 * g.value->elevationGradient) /
                             (1 - g.value->accelerationParameter));
    }
}

// A head holdup of the method library is that method at the point's own
// state: the local pressure, gas density and the leg's inclination.
TEST(PointGradient, TheLibraryHoldupsAtThePointsState)
{
    const double pressure = 0.5 * kPressure;  // downstream of the line's own pressure
    const CaseInputs local = LocalInputs(kAirWater, pressure, 20);
    int library = 0;
    for (const OptionName<HeadHoldup> &row : kHeadHoldupNames) {
        const std::optional<engine::Method> method = LibraryHoldup(row.value);
        if (!method)
            continue;
        ++library;
        GradientModel model;
        model.headHoldup = row.value;
        const double h = *engine::EvaluateMethod(*method, local);
        const auto g = PointGradientAt(kAirWater, pressure, SlopeOf(20), 2, model);
        ASSERT_TRUE(g.value) << row.name;
        EXPECT_EQ(*g.value->headDensity, h * 998 + (1 - h) * local.gasDensity) << row.name;
        EXPECT_EQ(g.value->elevationGradient, *g.value->headDensity * kGravity * SlopeOf(20).sine)
            << row.name;
        // The caption is the library's.
        EXPECT_EQ(row.caption, engine::kMethods[std::size_t(*method)].caption) << row.name;
    }
    EXPECT_EQ(library, 9);
}

TEST(PointGradient, NoValueWithoutAnAbsolutePressure)
{
    const auto g = PointGradientAt(kAirWater, 0.0, SlopeOf(0), 0, {});
    EXPECT_EQ(g.failure, GradientFailure::pressureUsedUp);
    // Below atmospheric is a pressure like any other.
    EXPECT_TRUE(PointGradientAt(kAirWater, 50000.0, SlopeOf(5), 0, {}).value);
}

}  // namespace
}  // namespace corvane::profile
