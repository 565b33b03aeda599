#pragma once
// The erosional velocity of API RP 14E ("Recommended Practice for Design and
// Installation of Offshore Production Platform Piping Systems", 5th ed.,
// 1991, sec. 2.5): Ve = C / sqrt(rho_m), Ve in ft/s, rho_m in lb/ft3, C in
// (ft/s)(lb/ft3)^0.5; 100 for continuous service is the usual choice. Line
// sizing checks each pipe with it and the line profile each point.

#include <cmath>
#include <optional>

namespace corvane::engine {

inline constexpr double kDefaultErosionalC = 100;                     // (ft/s)(lb/ft3)^0.5
inline constexpr double kFootInMetres = 0.3048;                       // m per ft, exact
inline constexpr double kPoundPerCubicFootInSI = 16.018463373960138;  // kg/m3 per lb/ft3

// Ve in m/s for a mixture density rho_m in kg/m3. Empty when the density is
// not positive or either argument is not finite.
inline std::optional<double> ErosionalVelocity(double mixtureDensity, double c)
{
    if (!(mixtureDensity > 0) || !std::isfinite(mixtureDensity) || !std::isfinite(c))
        return std::nullopt;
    const double densityLbPerFt3 = mixtureDensity / kPoundPerCubicFootInSI;  // kg/m3 -> lb/ft3
    const double veFeetPerSecond = c / std::sqrt(densityLbPerFt3);           // ft/s
    const double ve = veFeetPerSecond * kFootInMetres;                       // ft/s -> m/s
    if (!std::isfinite(ve))
        return std::nullopt;
    return ve;
}

}  // namespace corvane::engine
