#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/methodlibrary.h"

namespace corvane::engine {
namespace {

// The Colebrook equation's residual 1/sqrt(f) + 2 log10(eD/3.7 + 2.51/(Re sqrt(f))),
// relative to 1/sqrt(f).
double ColebrookResidual(double f, double reynolds, double eD)
{
    const double inverseRoot = 1 / std::sqrt(f);
    return (inverseRoot + 2 * std::log10(eD / 3.7 + 2.51 * inverseRoot / reynolds)) / inverseRoot;
}

TEST(DarcyFrictionFactor, SolvesColebrookToMachinePrecisionAboveRe2040)
{
    for (const double reynolds : {2040.0, 4000.0, 1e5, 1e6, 1e8})
        for (const double eD : {0.0, 1e-6, 1e-4, 1e-2, 5e-2}) {
            const auto f = DarcyFrictionFactor(reynolds, eD);
            ASSERT_TRUE(f) << reynolds << ' ' << eD;
            EXPECT_LT(std::fabs(ColebrookResidual(*f, reynolds, eD)), 1e-14) << reynolds << ' ' << eD;
        }
    // The Moody chart: a smooth pipe at Re 1e5 about 0.018.
    EXPECT_NEAR(*DarcyFrictionFactor(1e5, 0), 0.01799, 1e-4);
}

TEST(DarcyFrictionFactor, LaminarBelowRe2040AndEmptyWithoutFlow)
{
    EXPECT_EQ(DarcyFrictionFactor(1000, 0.01), 0.064);
    EXPECT_EQ(DarcyFrictionFactor(2039, 0), 64 / 2039.0);
    EXPECT_FALSE(DarcyFrictionFactor(0, 0));
    EXPECT_FALSE(DarcyFrictionFactor(-5, 0));
    EXPECT_FALSE(DarcyFrictionFactor(std::numeric_limits<double>::quiet_NaN(), 0));
    EXPECT_FALSE(DarcyFrictionFactor(1e5, std::numeric_limits<double>::infinity()));
}

TEST(MethodCatalogue, TwentyGradientsNineHoldupsFoundByName)
{
    int gradients = 0, holdups = 0;
    for (const MethodInfo &row : kMethods) {
        (row.kind == MethodKind::gradient ? gradients : holdups) += 1;
        EXPECT_EQ(methodByName(row.name), row.method) << row.name;
        EXPECT_FALSE(row.caption.empty()) << row.name;
        EXPECT_FALSE(row.citation.empty()) << row.name;
        EXPECT_EQ(row.name.substr(0, row.kind == MethodKind::gradient ? 2 : 6),
                  row.kind == MethodKind::gradient ? "dp" : "holdup");
    }
    EXPECT_EQ(gradients, 20);
    EXPECT_EQ(holdups, 9);
    EXPECT_FALSE(methodByName("dpBeggsBrill"));  // one of the six, not of the library
    EXPECT_FALSE(methodByName("dpfriedel"));
    EXPECT_FALSE(methodByName(""));
}

CaseInputs AirWater(double x)
{
    CaseInputs in;
    in.massFlow = 0.6;
    in.temperature = 293;
    in.gaugePressure = 2e5;
    in.atmosphericPressure = 101325;
    in.liquidDensity = 998;
    in.liquidViscosity = 1e-3;
    in.surfaceTension = 0.072;
    in.innerDiameter = 0.05;
    in.wallThickness = 0.004;
    in.roughness = 4.6e-5;
    in.inclination = 10;
    in.gasDensity = 3.5;
    in.gasViscosity = 1.8e-5;
    in.gasMassFraction = x;
    return in;
}

bool SameBits(std::optional<double> a, std::optional<double> b)
{
    return a.has_value() == b.has_value() &&
           (!a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b));
}

// Evaluating many methods at once shares the single-phase gradients; every
// value must be the one the method gives alone, failures included.
TEST(EvaluateMethods, GivesEachMethodsOwnValue)
{
    for (const double x : {0.0, 1e-3, 0.1, 0.5, 0.999, 1.0}) {
        const CaseInputs in = AirWater(x);
        std::array<std::optional<double>, kMethods.size()> all;
        EvaluateMethods(kAllMethods, in, all);
        for (const MethodInfo &row : kMethods)
            EXPECT_TRUE(SameBits(all[std::size_t(row.method)], EvaluateMethod(row.method, in)))
                << row.name << " at x = " << x;
    }
}

// All liquid: the methods written as a multiplier on the liquid-only gradient
// give that gradient, which is the homogeneous model's at x = 0; the
// drift-flux and homogeneous holdups give 1. All gas: the gas-only gradient.
TEST(EvaluateMethod, SinglePhaseLimits)
{
    for (const double x : {0.0, 1.0}) {
        const CaseInputs in = AirWater(x);
        const auto single = EvaluateMethod(Method::dpHomogeneous, in);
        ASSERT_TRUE(single);
        const double rho = x == 0 ? in.liquidDensity : in.gasDensity;
        const double mu = x == 0 ? in.liquidViscosity : in.gasViscosity;
        const double flux = in.massFlow / (std::numbers::pi / 4 * in.innerDiameter * in.innerDiameter);
        const double f = *DarcyFrictionFactor(flux * in.innerDiameter / mu, in.roughness / in.innerDiameter);
        EXPECT_NEAR(*single, f * flux * flux / (2 * in.innerDiameter * rho), 1e-12 * *single);
        for (const Method m : {Method::dpMullerSteinhagenHeck, Method::dpTheissing})
            EXPECT_NEAR(*EvaluateMethod(m, in), *single, 1e-12 * *single) << methodInfo(m).name << ' ' << x;
        if (x == 0) {
            for (const Method m :
                 {Method::dpFriedel, Method::dpGronnerud, Method::dpTran, Method::dpChisholm}) {
                EXPECT_NEAR(*EvaluateMethod(m, in), *single, 1e-12 * *single) << methodInfo(m).name;
            }
        }
    }
    for (const Method m : {Method::holdupSteiner, Method::holdupArmand, Method::holdupNicklinWilkesDavidson,
                           Method::holdupGregoryScott, Method::holdupHuqLoth})
        EXPECT_EQ(EvaluateMethod(m, AirWater(0)), 1.0) << methodInfo(m).name;
    // The separated-flow forms need both phases: no value at x = 0.
    for (const Method m :
         {Method::dpKimMudawar, Method::dpMishimaHibiki, Method::dpYuFrance, Method::holdupZivi})
        EXPECT_FALSE(EvaluateMethod(m, AirWater(0))) << methodInfo(m).name;
}

// An input that is not finite gives no value, never a number.
TEST(EvaluateMethod, NoValueFromNonFiniteInputs)
{
    CaseInputs in = AirWater(0.2);
    in.liquidDensity = std::numeric_limits<double>::quiet_NaN();
    for (const MethodInfo &row : kMethods)
        EXPECT_FALSE(EvaluateMethod(row.method, in)) << row.name;
}

}  // namespace
}  // namespace corvane::engine
