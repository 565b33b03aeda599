#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "units/unitconvert.h"

namespace corvane::units {
namespace {

const char *const kScales[] = {"SU100", "FU122", "FU210", "RED01", "RED02", "ENGLER"};

TEST(ViscosityScale, DirectValuesAtZeroViscosityAreFOverB)
{
    EXPECT_DOUBLE_EQ(ViscosityScaleConvert("SU100", "DI", 0), 100000 / 3930.2);
    EXPECT_DOUBLE_EQ(ViscosityScaleConvert("ENGLER", "DI", 0), 1 / 1.1326);
    EXPECT_DOUBLE_EQ(ViscosityScaleConvert("FU210", "DI", 0), 5610.0 / 2130);
}

TEST(ViscosityScale, SayboltFurolAt122FMatchesThePublishedTable)
{
    EXPECT_NEAR(ViscosityScaleConvert("FU122", "DI", 92), 45.0, 0.1);
    EXPECT_NEAR(ViscosityScaleConvert("FU122", "DI", 638), 301, 0.5);
    // Any direction text but "INV" is the direct way.
    EXPECT_EQ(ViscosityScaleConvert("FU122", "xyz", 92), ViscosityScaleConvert("FU122", "DI", 92));
}

// The inverse (15 bisection passes, then 10 Newton steps) recovers the
// viscosity of a direct reading within 0.01 cSt over 1 to 10000 cSt.
TEST(ViscosityScale, InverseRecoversTheViscosityOnEveryScale)
{
    for (const char *scale : kScales) {
        SCOPED_TRACE(scale);
        double worst = 0;
        double worstAt = 0;
        auto check = [&](double cSt) {
            const double reading = ViscosityScaleConvert(scale, "DI", cSt);
            const double back = ViscosityScaleConvert(scale, "INV", reading);
            if (!(std::abs(back - cSt) <= worst)) {
                worst = std::abs(back - cSt);
                worstAt = cSt;
            }
        };
        for (int cSt = 1; cSt <= 10000; ++cSt)
            check(cSt);
        for (double cSt = 1; cSt <= 10000; cSt *= 1.0137)
            check(cSt);
        EXPECT_LT(worst, 0.01) << "worst at " << worstAt << " cSt";
    }
}

TEST(ViscosityScale, ReadingsBeyondTheBracketStillGiveNumbers)
{
    for (const char *scale : kScales) {
        SCOPED_TRACE(scale);
        const double top = ViscosityScaleConvert(scale, "DI", 10000);
        EXPECT_TRUE(std::isfinite(ViscosityScaleConvert(scale, "INV", top * 3)));
        EXPECT_TRUE(std::isfinite(ViscosityScaleConvert(scale, "INV", -1e6)));
        EXPECT_TRUE(std::isfinite(ViscosityScaleConvert(scale, "INV", 0)));
    }
}

TEST(ViscosityScale, FailuresGiveZero)
{
    // An unknown code has every coefficient 0: the direct way is 0/0, the
    // inverse meets a zero denominator in its first bisection pass.
    EXPECT_EQ(ViscosityScaleConvert("SU210", "DI", 20), 0);
    EXPECT_EQ(ViscosityScaleConvert("SU210", "INV", 20), 0);
    EXPECT_EQ(ViscosityScaleConvert("", "INV", 20), 0);
    EXPECT_EQ(ViscosityScaleConvert("su100", "DI", 20), 0);
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (const char *scale : kScales) {
        SCOPED_TRACE(scale);
        EXPECT_EQ(ViscosityScaleConvert(scale, "DI", kNaN), 0);
        EXPECT_EQ(ViscosityScaleConvert(scale, "DI", kInf), 0);
        EXPECT_EQ(ViscosityScaleConvert(scale, "INV", kNaN), 0);
        EXPECT_EQ(ViscosityScaleConvert(scale, "INV", kInf), 0);
    }
}

// The Saybolt Universal and Redwood denominators are cubics with a real root
// at a negative viscosity: at and around that pole the direct way still
// returns a number.
TEST(ViscosityScale, AtAPoleTheResultIsFinite)
{
    struct Cubic {
        const char *scale;
        double b, c, d, e;
    };
    // clang-format off
    const Cubic cubics[] = {
        {"SU100", 3930.2,   262.7,    23.97,    1.646},
        {"RED01", 0.038014, 0.001919, 0.000278, 5.21e-06},
        {"RED02", 0.38014,  0.01919,  0.00278,  5.21e-05},
    };
    // clang-format on
    for (const Cubic &k : cubics) {
        SCOPED_TRACE(k.scale);
        auto q = [&](double nu) { return k.b + k.c * nu + k.d * nu * nu + k.e * nu * nu * nu; };
        double lo = -1000;  // q < 0
        double hi = 0;      // q > 0
        while (std::nextafter(lo, hi) < hi) {
            const double mid = lo + (hi - lo) / 2;
            if (mid == lo || mid == hi)
                break;
            (q(mid) < 0 ? lo : hi) = mid;
        }
        double nu = lo;
        for (int i = 0; i < 8; ++i, nu = std::nextafter(nu, 0.0)) {
            EXPECT_TRUE(std::isfinite(ViscosityScaleConvert(k.scale, "DI", nu))) << nu;
            EXPECT_TRUE(std::isfinite(UnitConvert("SU", nu * 1e-06, "D"))) << nu;
        }
    }
}

}  // namespace
}  // namespace corvane::units
