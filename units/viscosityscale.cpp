// Empirical kinematic-viscosity scales. Every scale is one rational function
// of the viscosity nu in centistokes:
//   X(nu) = A*nu + (F + G*nu) / (B + C*nu + D*nu^2 + E*nu^3)
// The Saybolt rows are the conversion equations of ASTM D2161 (Universal at
// 100 °F, Furol at 122 °F and 210 °F); Redwood No. 2 is Redwood No. 1 with
// A / 10 and B..E * 10, so that its reading is a tenth of No. 1's.

#include <cmath>
#include <optional>

#include "units/unitconvert.h"

namespace corvane::units {
inline namespace CORVANE_UNITS_EDITION_NAMESPACE {
namespace {

struct ScaleCoefficients {
    double a, b, c, d, e, f, g;
};

ScaleCoefficients CoefficientsOf(std::string_view code)
{
    // clang-format off
    if (code == "SU100")  return {4.6324,  3930.2,   262.7,    23.97,    1.646,    100000, 3264};
    if (code == "FU122")  return {0.4717,  6816,     -72.59,   1,        0,        13924,  0};
    if (code == "FU210")  return {0.4792,  2130,     0,        1,        0,        5610,   0};
    if (code == "RED01")  return {4.0984,  0.038014, 0.001919, 0.000278, 5.21e-06, 1,      0};
    if (code == "RED02")  return {0.40984, 0.38014,  0.01919,  0.00278,  5.21e-05, 1,      0};
    if (code == "ENGLER") return {0.13158, 1.1326,   0.0104,   0.00656,  0,        1,      0};
    // clang-format on
    return {0, 0, 0, 0, 0, 0, 0};  // an unknown code: the formula is 0/0
}

// X(nu), or nothing when the denominator is 0 (a pole, or every coefficient 0)
// or the arithmetic leaves the double range.
std::optional<double> Reading(const ScaleCoefficients &k, double nu)
{
    const double q = k.b + k.c * nu + k.d * nu * nu + k.e * nu * nu * nu;
    if (q == 0 || !std::isfinite(q))
        return std::nullopt;
    const double x = k.a * nu + (k.f + k.g * nu) / q;
    if (!std::isfinite(x))
        return std::nullopt;
    return x;
}

// Solves X(nu) = reading for nu in centistokes: 15 bisection passes on
// [-100, 10000] cSt leave the last midpoint within about 0.31 cSt of a
// crossing; 10 Newton steps on h(x) = (X(x) - reading) * Q(x) then refine it.
// The step counts are fixed (no convergence test), so every reading costs the
// same and gives the same answer as every other copy of this routine.
std::optional<double> Viscosity(const ScaleCoefficients &k, double reading)
{
    constexpr double kLowest = -100;    // cSt
    constexpr double kHighest = 10000;  // cSt
    constexpr int kBisectionPasses = 15;
    constexpr int kNewtonSteps = 10;

    double lo = kLowest;
    double hi = kHighest;
    double x = 0;
    for (int pass = 0; pass < kBisectionPasses; ++pass) {
        const double mid = (hi + lo) / 2;
        const std::optional<double> m = Reading(k, mid);
        if (!m)
            return std::nullopt;
        if (reading < *m)
            hi = mid;
        if (*m < reading)
            lo = mid;
        x = mid;
    }

    const double r = reading;
    const double c4 = k.a * k.e;
    const double c3 = k.a * k.d - r * k.e;
    const double c2 = k.a * k.c - r * k.d;
    const double c1 = k.a * k.b + k.g - r * k.c;
    const double c0 = k.f - r * k.b;
    for (int step = 0; step < kNewtonSteps; ++step) {
        const double h = c4 * x * x * x * x + c3 * x * x * x + c2 * x * x + c1 * x + c0;
        const double slope = 4 * c4 * x * x * x + 3 * c3 * x * x + 2 * c2 * x + c1;
        if (slope == 0)
            return std::nullopt;
        x -= h / slope;
    }
    if (!std::isfinite(x))
        return std::nullopt;
    return x;
}

}  // namespace

double ViscosityScaleConvert(std::string_view code, std::string_view direction, double value)
{
    const ScaleCoefficients k = CoefficientsOf(code);
    const std::optional<double> result = direction == "INV" ? Viscosity(k, value) : Reading(k, value);
    return result.value_or(0);
}

}  // namespace CORVANE_UNITS_EDITION_NAMESPACE
}  // namespace corvane::units
