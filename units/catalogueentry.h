#pragma once
// One row of the unit catalogue: a unit symbol, the magnitude it belongs to,
// its place in that magnitude's unit list and how a value in it reaches SI.
// The same layout serves both editions of the catalogue.

#include <string_view>

namespace corvane::units {

// How a symbol converts besides (or instead of) its plain factor.
enum class UnitRule : unsigned char {
    Plain,           // value * factor gives SI
    Temperature,     // "°C", "°F": factor first, then the offset to kelvin
    DensityScale,    // "°Be", "°be", "°API": factor first, then the scale formula
    ViscosityScale,  // "SU" ... "Eng": an empirical viscometer reading
};

// How a rule is named in listings: "" for a plain factor.
constexpr std::string_view UnitRuleText(UnitRule rule)
{
    switch (rule) {
    case UnitRule::Temperature:
        return "temperature offset";
    case UnitRule::DensityScale:
        return "density scale";
    case UnitRule::ViscosityScale:
        return "viscometer scale";
    case UnitRule::Plain:
        break;
    }
    return "";
}

struct CatalogueEntry {
    std::string_view symbol;     // UTF-8, compared exactly ("°" is U+00B0)
    std::string_view group;      // English group name, e.g. "Length"
    std::string_view magnitude;  // reference table name, e.g. "Longitud"
    std::string_view siUnit;     // the group's SI unit as plain text, e.g. "m"
    int position;                // place in the group's unit list, 0 first
    double factor;               // value in this unit * factor = SI value
    UnitRule rule;
    bool firstEditionOnly;  // catalogued only by the first edition
};

}  // namespace corvane::units
