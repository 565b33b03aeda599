#include "units/unitconvert.h"

#include <cmath>

namespace corvane::units {
inline namespace CORVANE_UNITS_EDITION_NAMESPACE {
namespace {

constexpr double kCelsiusZero = 273.15;         // K at 0 °C
constexpr double kFahrenheitPerKelvin = 1.8;    // °F per K
constexpr double kFahrenheitFreezing = 32;      // °F at 0 °C
constexpr double kWaterDensity = 998.95;        // kg/m3, reference of the density scales
constexpr double kBaumeHeavyScale = 144847.75;  // 145 * 998.95, kg/m3
constexpr double kBaumeLightScale = 139853;     // 140 * 998.95, kg/m3
constexpr double kApiScale = 141351.425;        // 141.5 * 998.95, kg/m3
constexpr double kCentistokes = 1e-06;          // m2/s per cSt

// The viscometer scale behind each reading symbol ("SU" and "SUG" are one scale).
std::string_view ViscosityScaleCode(std::string_view symbol)
{
    if (symbol == "SU" || symbol == "SUG")
        return "SU100";
    if (symbol == "SF122")
        return "FU122";
    if (symbol == "SF210")
        return "FU210";
    if (symbol == "Redwood No.1")
        return "RED01";
    if (symbol == "Redwood No.2")
        return "RED02";
    if (symbol == "Eng")
        return "ENGLER";
    return {};
}

double ToSi(const CatalogueEntry &entry, double value)
{
    const double r = value * entry.factor;
    switch (entry.rule) {
    case UnitRule::Plain:
        return r;
    case UnitRule::Temperature:
        if (entry.symbol == "°C")
            return r + kCelsiusZero;
        return (r - kFahrenheitFreezing) / kFahrenheitPerKelvin + kCelsiusZero;
    case UnitRule::DensityScale:
        // Each scale's factor is 1/(its scale constant), so r is the reading
        // divided by that constant.
        if (entry.symbol == "°Be")
            return 1 / (1 / kWaterDensity - r);
        if (entry.symbol == "°be")
            return 1 / (r + 130 / kBaumeLightScale);
        return 1 / (r + 131.5 / kApiScale);
    case UnitRule::ViscosityScale:
        return ViscosityScaleConvert(ViscosityScaleCode(entry.symbol), "INV", r) * kCentistokes;
    }
    return 0;
}

double FromSi(const CatalogueEntry &entry, double value)
{
    const double r = value / entry.factor;
    // The quotient comes first for every symbol, also for the density scales
    // whose readings are then worked out from the SI value itself: when it
    // leaves the double range the result is 0.
    if (!std::isfinite(r))
        return 0;
    switch (entry.rule) {
    case UnitRule::Plain:
        return r;
    case UnitRule::Temperature:
        if (entry.symbol == "°C")
            return r - kCelsiusZero;
        return (r - kCelsiusZero) * kFahrenheitPerKelvin + kFahrenheitFreezing;
    case UnitRule::DensityScale:
        // The scales are defined on the density itself, not on r.
        if (entry.symbol == "°Be")
            return value > kWaterDensity ? 145 - kBaumeHeavyScale / value : 0;
        if (entry.symbol == "°be")
            return value <= kWaterDensity ? kBaumeLightScale / value - 130 : 0;
        return kApiScale / value - 131.5;
    case UnitRule::ViscosityScale:
        return ViscosityScaleConvert(ViscosityScaleCode(entry.symbol), "DI", r / kCentistokes);
    }
    return 0;
}

}  // namespace

double UnitConvert(std::string_view symbol, double value, std::string_view direction)
{
    const CatalogueEntry *entry = FindUnit(symbol);
    double result = 0;
    if (direction == "A") {
        if (entry == nullptr)
            return 0;
        result = ToSi(*entry, value);
    } else {
        if (entry == nullptr || entry->factor == 0)
            return 0;
        result = FromSi(*entry, value);
    }
    // An overflow, a 0/0 or a division at a pole of a scale formula leaves a
    // non-finite number behind; the caller gets 0 instead.
    return std::isfinite(result) ? result : 0;
}

}  // namespace CORVANE_UNITS_EDITION_NAMESPACE
}  // namespace corvane::units
