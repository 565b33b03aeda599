/*
 * Tests UnitConvert, which turns a value in a catalogued unit into SI for direction "A" and from
 * SI for any other direction, against worked examples, the units' definitions and the rule-based
 * temperature, density and viscometer scales. Several tests also call the first-edition copy
 * through test::FirstEditionConvert and walk its catalogue, checking that both editions agree
 * except on entries marked firstEditionOnly, which only the first edition converts. The tables
 * also fix the failure contract: unknown symbols, overflow, non-finite input and division by zero
 * all give 0. The tests share only constants and need no call order.
 */
#include "units/unitconvert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "tests/units/firstedition.h"

namespace corvane::units {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One worked conversion: symbol, input, direction, the expected result, and a label printed on
// failure naming where the expected number comes from.
struct ConvertCase {
    const char *symbol;
    double value;
    const char *direction;
    double expected;
    double tolerance;  // absolute; 0 means the exact double
    const char *source;
};

// Prints symbol, value, direction and source, so the trace in the test identifies the failing row.
std::ostream &operator<<(std::ostream &out, const ConvertCase &c)
{
    return out << '"' << c.symbol << "\", " << c.value << ", \"" << c.direction << "\" (" << c.source << ')';
}

// The Examples rows show the direction rule ("A" to SI, anything else, even "a" or "", from SI),
// that "" and "----" pass values through unchanged, and that density scales return 0 for readings
// that have no value, such as 0 kg/m3 or a density on the wrong side of the 998.95 kg/m3 water
// reference. The NotCatalogued rows show that symbols are matched exactly, case and spaces
// included.
class UnitConvertCases : public testing::TestWithParam<ConvertCase> {};

TEST_P(UnitConvertCases, GivesTheExpectedValue)
{
    const ConvertCase &c = GetParam();
    // PrintToString uses the operator<< above, so every failure in this test carries the row's
    // symbol, value, direction and source.
    SCOPED_TRACE(testing::PrintToString(c));
    const double result = UnitConvert(c.symbol, c.value, c.direction);
    // A tolerance of 0 demands the exact double, so rows whose factor is exactly representable,
    // such as 101325 for atm, pin the catalogue's constant itself.
    if (c.tolerance == 0) {
        EXPECT_EQ(result, c.expected);
    } else {
        EXPECT_NEAR(result, c.expected, c.tolerance);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Examples, UnitConvertCases, testing::Values(
    // plain factors
    ConvertCase{"m",       5,      "A", 5,             0,     "identity"},
    ConvertCase{"in",      1,      "A", 0.0254,        0,     "1 in = 25.4 mm exactly"},
    ConvertCase{"in",      0.0254, "D", 1,             0,     "1 in = 25.4 mm exactly"},
    ConvertCase{"m",       5,      "X", 5,             0,     "any direction but A is from SI"},
    ConvertCase{"km",      5,      "X", 0.005,         1e-18, "any direction but A is from SI"},
    ConvertCase{"km",      5,      "a", 0.005,         1e-18, "direction is case sensitive"},
    ConvertCase{"km",      5,      "",  0.005,         1e-18, "empty direction is from SI"},
    ConvertCase{"psi",     1,      "A", 6894.75729317, 0,     "lbf/in2"},
    ConvertCase{"atm",     1,      "A", 101325,        0,     "standard atmosphere"},
    ConvertCase{"kgf/cm2", 1,      "A", 98066.5,       0,     "9.80665 N / 1e-4 m2"},
    ConvertCase{"USgal",   1,      "A", 0.003785411784, 0,    "231 in3"},
    ConvertCase{"lb",      2,      "A", 0.90718474,    1e-16, "0.45359237 kg"},
    ConvertCase{"kg/h",    3600,   "A", 1,             1e-15, "hour"},
    ConvertCase{"cp",      1,      "A", 0.001,         0,     "mPa*s"},
    ConvertCase{"kgf/cm2/km", 1,   "A", 98.0665,       0,     "98066.5 Pa / 1000 m"},
    ConvertCase{"sp.gr.",  1,      "A", 998.95,        0,     "water reference density"},
    ConvertCase{"R",       9,      "A", 5,             1e-13, "5/9 K"},
    ConvertCase{"",        7.5,    "A", 7.5,           0,     "dimensionless"},
    ConvertCase{"",        7.5,    "D", 7.5,           0,     "dimensionless"},
    ConvertCase{"----",    -3,     "A", -3,            0,     "dimensionless"},
    ConvertCase{"----",    -3,     "D", -3,            0,     "dimensionless"},
    // temperatures
    ConvertCase{"°C",      0,      "A", 273.15,        0,     "0 °C = 273.15 K"},
    ConvertCase{"°C",      300,    "D", 26.85,         1e-12, "0 °C = 273.15 K"},
    ConvertCase{"°F",      212,    "A", 373.15,        1e-12, "boiling water"},
    ConvertCase{"°F",      273.15, "D", 32,            1e-12, "freezing water"},
    ConvertCase{"°F",      -40,    "A", 233.15,        1e-12, "-40 °F = -40 °C"},
    // density scales: 998.95 kg/m3 reference
    ConvertCase{"°API",    10,     "A", 998.95,        1e-10, "141.5/(API+131.5)"},
    ConvertCase{"°API",    998.95, "D", 10,            1e-12, "141.5/(API+131.5)"},
    ConvertCase{"°be",     10,     "A", 998.95,        1e-10, "140/(Be+130)"},
    ConvertCase{"°be",     998.95, "D", 10,            1e-12, "140/(Be+130)"},
    ConvertCase{"°be",     1200,   "D", 0,             0,     "heavier than water: no light-Baume reading"},
    ConvertCase{"°Be",     0,      "A", 998.95,        1e-10, "145/(145-Be)"},
    ConvertCase{"°Be",     998.95, "D", 0,             0,     "not heavier than water"},
    ConvertCase{"°Be",     500,    "D", 0,             0,     "not heavier than water"},
    ConvertCase{"°Be",     1200,   "D", 145 - 144847.75 / 1200, 1e-12, "145/(145-Be)"},
    ConvertCase{"°API",    0,      "D", 0,             0,     "no density: 0 instead of a division by 0"},
    ConvertCase{"°be",     0,      "D", 0,             0,     "no density: 0 instead of a division by 0"},
    // kinematic viscosity: ASTM D2161 table, 20 cSt = 97.8 SUS
    ConvertCase{"cs",      20,     "A", 20e-06,        1e-20, "mm2/s"},
    ConvertCase{"SU",      20e-06, "D", 97.8,          0.05,  "ASTM D2161 table"},
    ConvertCase{"SUG",     20e-06, "D", 97.8,          0.05,  "ASTM D2161 table"},
    ConvertCase{"SU",      97.82,  "A", 20e-06,        1e-09, "ASTM D2161 table"},
    ConvertCase{"SF122",   92e-06, "D", 45.0,          0.1,   "Saybolt Furol at 122 °F"},
    ConvertCase{"SF122",   638e-06, "D", 301,          0.5,   "Saybolt Furol at 122 °F"}
));

// Symbols not catalogued by the second edition, the program's: 0 both ways.
INSTANTIATE_TEST_SUITE_P(NotCatalogued, UnitConvertCases, testing::Values(
    ConvertCase{"M",        5, "A", 0, 0, "case counts"},
    ConvertCase{"°c",       5, "A", 0, 0, "case counts"},
    ConvertCase{"kg ",      5, "D", 0, 0, "trailing space counts"},
    ConvertCase{" kg",      5, "A", 0, 0, "leading space counts"},
    ConvertCase{"sp.gr",    5, "A", 0, 0, "the point is part of the symbol"},
    ConvertCase{"°C/atm",   5, "A", 0, 0, "first edition only"},
    ConvertCase{"g/cm3",    1, "A", 0, 0, "first edition only"},
    ConvertCase{"g/cm3",    1, "D", 0, 0, "first edition only"},
    ConvertCase{"m3/kg",    1, "D", 0, 0, "first edition only"},
    ConvertCase{"K/Pa",     1, "A", 0, 0, "first edition only"}
));
// clang-format on

struct RuleCase {
    const char *symbol;
    double reading;   // in the unit
    double siValue;   // K, kg/m3 or m2/s
    double relative;  // relative tolerance of both directions
};

// Each RuleCase is checked in both directions: reading to SI near siValue, and siValue back near
// reading, each within the row's relative tolerance.
class RuleSymbols : public testing::TestWithParam<RuleCase> {};

// Rows are built from the scale formulas; for "°be", 998.95 * 140 / 800 = 174.81625, minus 130
// gives the 44.81625 reading that corresponds to 800 kg/m3.
TEST_P(RuleSymbols, ConvertBothWays)
{
    const RuleCase &c = GetParam();
    SCOPED_TRACE(c.symbol);
    // Tolerances scale with the expected value, so for the -273.15 °C row, whose SI value is 0,
    // the "A" check needs an exact 0, while the "D" check allows 273.15 * 1e-14, about 2.7e-12.
    EXPECT_NEAR(UnitConvert(c.symbol, c.reading, "A"), c.siValue, std::abs(c.siValue) * c.relative);
    EXPECT_NEAR(UnitConvert(c.symbol, c.siValue, "D"), c.reading, std::abs(c.reading) * c.relative);
}

// Viscometer readings from the scale formulas' definition (ASTM D2161 for the
// Saybolt scales): X(nu) = A*nu + (F + G*nu)/(B + C*nu + D*nu^2 + E*nu^3).
double Su100(double nu)
{
    // nu is in cSt: the rows pass 20 and 350 and compare the readings against 20e-06 and 350e-06
    // m2/s; the 1e-5 scales the whole divisor.
    return 4.6324 * nu +
           (1 + 0.03264 * nu) / ((3930.2 + 262.7 * nu + 23.97 * nu * nu + 1.646 * nu * nu * nu) * 1e-5);
}
double Fu210(double nu)
{
    // Same form with G = 0: a constant numerator over nu squared plus a constant.
    return 0.4792 * nu + 5610 / (nu * nu + 2130);
}
double Redwood1(double nu)
{
    // Numerator 1 and no G term; the Redwood No.2 row divides this reading by 10.
    return 4.0984 * nu + 1 / (0.038014 + 0.001919 * nu + 0.000278 * nu * nu + 5.21e-06 * nu * nu * nu);
}
double Engler(double nu)
{
    // Numerator 1 with a quadratic divisor; the row compares 8 cSt against 8e-06 m2/s.
    return 0.13158 * nu + 1 / (1.1326 + 0.0104 * nu + 0.00656 * nu * nu);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(AllRules, RuleSymbols, testing::Values(
    RuleCase{"°C",           25,                         298.15,                  1e-14},
    RuleCase{"°C",           -273.15,                    0,                       1e-14},
    RuleCase{"°F",           -40,                        233.15,                  1e-14},
    RuleCase{"°F",           98.6,                       310.15,                  1e-14},
    RuleCase{"°Be",          10,                         998.95 * 145 / 135,      1e-13},
    RuleCase{"°be",          44.81625,                   800,                     1e-13},
    RuleCase{"°API",         30,                         998.95 * 141.5 / 161.5,  1e-13},
    RuleCase{"SU",           Su100(20),                  20e-06,                  1e-9},
    RuleCase{"SUG",          Su100(350),                 350e-06,                 1e-9},
    RuleCase{"SF210",        Fu210(1500),                1500e-06,                1e-9},
    RuleCase{"Redwood No.1", Redwood1(75),               75e-06,                  1e-9},
    RuleCase{"Redwood No.2", Redwood1(75) / 10,          75e-06,                  1e-9},
    RuleCase{"Eng",          Engler(8),                  8e-06,                   1e-9}
));
// clang-format on

TEST(UnitConvert, SayboltUniversalHasTwoSymbolsForOneScale)
{
    // Exact equality over 1 to 9000 cSt: SU and SUG must give identical doubles, not merely close
    // ones.
    for (const double cSt : {1.0, 4.2, 33.0, 500.0, 9000.0}) {
        EXPECT_EQ(UnitConvert("SU", cSt * 1e-06, "D"), UnitConvert("SUG", cSt * 1e-06, "D"));
        // The reading produced by "D" is fed back through "A", so the inverse is compared on a
        // value the scale itself produces.
        const double reading = UnitConvert("SU", cSt * 1e-06, "D");
        EXPECT_EQ(UnitConvert("SU", reading, "A"), UnitConvert("SUG", reading, "A"));
    }
}

TEST(UnitConvert, RedwoodNo2ReadsATenthOfNo1)
{
    // The tolerance is 1e-13 of the No.1 reading, so small and large viscosities are held to the
    // same relative precision.
    for (const double cSt : {2.0, 40.0, 800.0, 6000.0})
        EXPECT_NEAR(UnitConvert("Redwood No.2", cSt * 1e-06, "D"),
                    UnitConvert("Redwood No.1", cSt * 1e-06, "D") / 10,
                    UnitConvert("Redwood No.1", cSt * 1e-06, "D") * 1e-13);
}

// Every plain-factor symbol of both editions converts by a factor alone: "A"
// scales with no offset, "D" divides by the same factor, the two are inverse,
// and the editions agree. Which factor each symbol has is checked against the
// unit definitions below, and against the catalogue's source in catalogue_test.
TEST(UnitConvert, PlainSymbolsRoundTripInBothEditions)
{
    // Counts the Plain entries actually visited, so an entry added to the catalogue, removed from
    // it or given another rule changes the final count.
    int checked = 0;
    for (const CatalogueEntry &entry : test::FirstEditionCatalogue()) {
        // Only Plain entries convert by one factor; the rule-based symbols have offsets or
        // formulas and are tested by the tables above.
        if (entry.rule != UnitRule::Plain)
            continue;
        SCOPED_TRACE(std::string(entry.symbol));
        // The "A" result for 1 is the entry's factor; every check below is stated in terms of it.
        const double oneUnit = test::FirstEditionConvert(entry.symbol, 1, "A");  // in SI
        // Since failures give 0, a 0 here means the symbol is not converted at all, and the
        // divisions by oneUnit below would be meaningless.
        ASSERT_NE(oneUnit, 0);
        for (const double value : {1.0, -2.5, 1234.5678, 3e-7}) {
            const double si = test::FirstEditionConvert(entry.symbol, value, "A");
            // Exact equality: "A" must be the single product value * factor, with no offset and no
            // further rounding.
            EXPECT_EQ(si, value * oneUnit);
            // "D" must equal one division by the same factor, so a conversion that rounded
            // differently, for example through a stored reciprocal, would fail here.
            EXPECT_EQ(test::FirstEditionConvert(entry.symbol, si, "D"), si / oneUnit);
            // Two roundings separate value from si / oneUnit, so the round trip is allowed 4e-16
            // relative, a few units in the last place.
            EXPECT_NEAR(test::FirstEditionConvert(entry.symbol, si, "D"), value, std::abs(value) * 4e-16);
            const double secondEdition = UnitConvert(entry.symbol, value, "A");
            // For shared symbols the second edition must give the identical double; for entries
            // marked firstEditionOnly, which it does not catalogue, it must give 0.
            EXPECT_EQ(secondEdition, entry.firstEditionOnly ? 0 : si);
        }
        ++checked;
    }
    EXPECT_EQ(checked, 249 - 2 - 3 - 7);  // all but the T, B and V symbols
}

// Units by their definitions, independent of the catalogue. Sources:
// - international yard and pound (1959): 1 yd = 0.9144 m, 1 lb = 0.45359237 kg;
// - standard acceleration of gravity (3rd CGPM, 1901): 9.80665 m/s^2;
// - International Table calorie and Btu (5th International Conference on the
//   Properties of Steam, 1956): 4.1868 J and 1055.05585262 J;
// - NIST Special Publication 811 (2008), Appendix B, for the others;
// - temperatures (ITS-90 scales, NIST SP 811): T/K = t/°C + 273.15,
//   T/K = (t/°F + 459.67) / 1.8, T/K = (T/°R) / 1.8.
constexpr double kInch = 0.0254;                           // m
// Built from kInch, so every foot-based definition below follows from the exact 0.0254 m.
constexpr double kFoot = 12 * kInch;                       // m
constexpr double kPound = 0.45359237;                      // kg
constexpr double kGravity = 9.80665;                       // m/s^2
constexpr double kPoundForce = kPound * kGravity;          // N, 4.4482216152605
constexpr double kUsGallon = 231 * kInch * kInch * kInch;  // m3
constexpr double kBtu = 1055.05585262;                     // J
constexpr double kAtmosphere = 101325;                     // Pa
// One Rankine degree in kelvin; 491.67 °R / 1.8 gives 273.15 K, the ice point.
constexpr double kRankine = 1 / 1.8;                       // K

// One unit definition: a reading in the unit, its SI value worked out from the constants above, a
// tolerance chosen by how many digits the catalogue gives, and a label naming the definition.
struct DefinitionCase {
    const char *symbol;
    double reading;   // in the unit
    double si;        // by the definition
    double relative;  // tolerance, relative to the larger of the value and 1
    const char *source;
};

// Exact definitions differ from the catalogue's double by rounding only;
// where the catalogue prints fewer digits, the tolerance says how many.
constexpr double kExact = 1e-15;
constexpr double k15Digits = 1e-14;
constexpr double k12Digits = 1e-11;
constexpr double k8Digits = 1e-7;
constexpr double k6Digits = 1e-6;

// Prints the row as symbol, reading, SI value and source for the failure trace.
std::ostream &operator<<(std::ostream &out, const DefinitionCase &c)
{
    return out << '"' << c.symbol << "\" " << c.reading << " = " << c.si << " SI (" << c.source << ')';
}

class UnitDefinitions : public testing::TestWithParam<DefinitionCase> {};

TEST_P(UnitDefinitions, BothEditionsConvertBothWays)
{
    const DefinitionCase &c = GetParam();
    SCOPED_TRACE(testing::PrintToString(c));
    // Tolerances are relative but floored at 1, so small values get an absolute bound: for "cp",
    // si = 0.001 gives 1e-15, not 1e-18.
    const double siTolerance = c.relative * std::max(std::abs(c.si), 1.0);
    const double readingTolerance = c.relative * std::max(std::abs(c.reading), 1.0);
    // Both editions must meet the same definition in both directions, so a factor that differs
    // between the two copies beyond the tolerance fails here.
    EXPECT_NEAR(UnitConvert(c.symbol, c.reading, "A"), c.si, siTolerance);
    EXPECT_NEAR(UnitConvert(c.symbol, c.si, "D"), c.reading, readingTolerance);
    EXPECT_NEAR(test::FirstEditionConvert(c.symbol, c.reading, "A"), c.si, siTolerance);
    EXPECT_NEAR(test::FirstEditionConvert(c.symbol, c.si, "D"), c.reading, readingTolerance);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ByDefinition, UnitDefinitions, testing::Values(
    // length and area: international inch and foot
    DefinitionCase{"in",       1,      kInch,                         kExact,    "1 in = 0.0254 m"},
    DefinitionCase{"ft",       10,     10 * kFoot,                    kExact,    "1 ft = 12 in"},
    DefinitionCase{"mi",       1,      5280 * kFoot,                  kExact,    "1 mi = 5280 ft"},
    DefinitionCase{"na.mi",    1,      1852,                          kExact,    "international nautical mile"},
    DefinitionCase{"ft2",      1,      kFoot * kFoot,                 kExact,    "1 ft2"},
    DefinitionCase{"acre",     1,      43560 * (1200.0 / 3937) * (1200.0 / 3937), k12Digits,
                                                                                  "43560 US survey ft2, 1 ft = 1200/3937 m"},
    // volume
    DefinitionCase{"USgal",    1,      kUsGallon,                     kExact,    "231 in3"},
    DefinitionCase{"ft3",      2,      2 * kFoot * kFoot * kFoot,     kExact,    "1 ft3"},
    DefinitionCase{"Imp.gal",  1,      4.546092e-3,                   kExact,    "4.546092 l, UK Weights and Measures Act 1963"},
    DefinitionCase{"bbl",      1,      42 * kUsGallon,                k8Digits,  "42 US gal"},
    DefinitionCase{"quart",    4,      kUsGallon,                     k8Digits,  "1/4 US gal"},
    // mass and force
    DefinitionCase{"lb",       1,      kPound,                        kExact,    "1 lb = 0.45359237 kg"},
    DefinitionCase{"oz",       16,     kPound,                        kExact,    "1/16 lb"},
    DefinitionCase{"grain",    7000,   kPound,                        kExact,    "1/7000 lb"},
    DefinitionCase{"sh.ton",   1,      2000 * kPound,                 kExact,    "2000 lb"},
    DefinitionCase{"lo.ton",   1,      2240 * kPound,                 kExact,    "2240 lb"},
    DefinitionCase{"slug",     1,      kPoundForce / kFoot,           k15Digits,    "1 lbf s2/ft"},
    DefinitionCase{"lbf",      1,      kPoundForce,                   k12Digits, "1 lb * 9.80665 m/s2 = 4.4482216152605 N"},
    DefinitionCase{"kgf",      1,      kGravity,                      kExact,    "1 kg * 9.80665 m/s2"},
    DefinitionCase{"poundal",  1,      kPound * kFoot,                kExact,    "1 lb ft/s2"},
    // energy and power
    DefinitionCase{"Btu",      1,      kBtu,                          kExact,    "IT Btu"},
    DefinitionCase{"cal",      1,      4.1868,                        kExact,    "IT calorie"},
    DefinitionCase{"ter.cal",  1,      4.184,                         kExact,    "thermochemical calorie"},
    DefinitionCase{"ft*lbf",   1,      kFoot * kPoundForce,           k12Digits, "1 ft lbf"},
    DefinitionCase{"hp",       1,      550 * kFoot * kPoundForce,     k12Digits, "550 ft lbf/s"},
    DefinitionCase{"CV",       1,      75 * kGravity,                 k6Digits,  "metric horsepower, 75 kgf m/s"},
    DefinitionCase{"Btu/h",    1,      kBtu / 3600,                   k12Digits, "IT Btu per hour"},
    DefinitionCase{"ton.ref",  1,      12000 * kBtu / 3600,           kExact,    "12000 Btu/h"},
    // pressure
    DefinitionCase{"psi",      1,      kPoundForce / (kInch * kInch), k12Digits, "1 lbf/in2 = 6894.757293168 Pa"},
    DefinitionCase{"ksi",      1,      1000 * kPoundForce / (kInch * kInch), k12Digits, "1000 lbf/in2"},
    DefinitionCase{"psf",      1,      kPoundForce / (kFoot * kFoot), k15Digits,    "1 lbf/ft2"},
    DefinitionCase{"atm",      1,      kAtmosphere,                   kExact,    "standard atmosphere, 101325 Pa"},
    DefinitionCase{"bar",      1,      1e5,                           kExact,    "1 bar = 1e5 Pa"},
    DefinitionCase{"kgf/cm2",  1,      kGravity / 1e-4,               kExact,    "1 kgf/cm2"},
    DefinitionCase{"torr",     760,    kAtmosphere,                   k15Digits,    "1 atm = 760 torr"},
    DefinitionCase{"mmH2O",    1,      kGravity,                      kExact,    "conventional: 1 mm of 1000 kg/m3 water"},
    // viscosity
    DefinitionCase{"cp",       1,      0.001,                         kExact,    "1 cP = 0.001 Pa s"},
    DefinitionCase{"poise",    1,      0.1,                           kExact,    "1 P = 0.1 Pa s"},
    DefinitionCase{"lb/(ft*s)", 1,     kPound / kFoot,                k15Digits,    "1 lb/(ft s)"},
    DefinitionCase{"lbf*s/ft2", 1,     kPoundForce / (kFoot * kFoot), k15Digits,    "1 lbf s/ft2"},
    DefinitionCase{"cs",       1,      1e-6,                          kExact,    "1 cSt = 1 mm2/s"},
    DefinitionCase{"stoke",    1,      1e-4,                          kExact,    "1 St = 1 cm2/s"},
    // density and flows
    DefinitionCase{"lb/ft3",   1,      kPound / (kFoot * kFoot * kFoot), k15Digits, "1 lb/ft3"},
    DefinitionCase{"lb/USgal", 1,      kPound / kUsGallon,            k8Digits,  "1 lb/US gal"},
    DefinitionCase{"lb/h",     3600,   kPound,                        k15Digits,    "1 lb/h"},
    DefinitionCase{"kg/h",     3600,   1,                             kExact,    "1 kg/h"},
    DefinitionCase{"ft3/min",  1,      kFoot * kFoot * kFoot / 60,    kExact,    "1 ft3/min"},
    DefinitionCase{"USgal/min", 1,     kUsGallon / 60,                k8Digits,  "1 US gal/min"},
    DefinitionCase{"bpd",      1,      42 * kUsGallon / 86400,        k8Digits,  "1 bbl/d"},
    DefinitionCase{"dyn/cm",   1,      0.001,                         kExact,    "1 dyn/cm = 1 mN/m"},
    DefinitionCase{"psi/100ft", 1,     kPoundForce / (kInch * kInch) / (100 * kFoot), k12Digits, "1 psi per 100 ft"},
    DefinitionCase{"kgf/cm2/km", 1,    kGravity / 1e-4 / 1000,        kExact,    "1 kgf/cm2 per km"},
    // heat
    DefinitionCase{"Btu/lb",   1,      2326,                          kExact,    "IT Btu/lb = 2.326 kJ/kg exactly"},
    DefinitionCase{"Btu/(lb*°F)", 1,   4186.8,                        kExact,    "IT Btu/(lb °F) = 4.1868 kJ/(kg K)"},
    DefinitionCase{"Btu/(h*ft2)", 1,   kBtu / 3600 / (kFoot * kFoot), kExact,    "1 Btu/(h ft2)"},
    DefinitionCase{"Btu/(h*ft*°F)", 1, kBtu / 3600 / kFoot * 1.8,     kExact,    "1 Btu/(h ft °F)"},
    DefinitionCase{"Btu/(h*ft2*°F)", 1, kBtu / 3600 / (kFoot * kFoot) * 1.8, kExact, "1 Btu/(h ft2 °F)"},
    // temperature: offsets and the Rankine and kelvin scales
    DefinitionCase{"°C",       0,      273.15,                        kExact,    "ice point"},
    DefinitionCase{"°C",       100,    373.15,                        kExact,    "t/°C + 273.15"},
    DefinitionCase{"°F",       32,     273.15,                        kExact,    "ice point"},
    DefinitionCase{"°F",       212,    373.15,                        kExact,    "(t/°F + 459.67) / 1.8"},
    DefinitionCase{"°F",       -459.67, 0,                            kExact,    "absolute zero"},
    DefinitionCase{"R",        491.67, 491.67 * kRankine,             k15Digits,    "T/°R / 1.8"},
    DefinitionCase{"K",        273.15, 273.15,                        kExact,    "kelvin"}
));
// clang-format on

TEST(UnitConvert, SlugIsTheMassThatOnePoundForceAcceleratesAtOneFootPerSecondSquared)
{
    // 1 slug = 1 lbf * s^2 / ft = 4.4482216152605 N / 0.3048 m/s^2
    EXPECT_EQ(UnitConvert("slug", 1, "A"), 14.5939029372064);
    // The catalogue's value must also agree, to 1e-12, with the quotient of the rounded
    // pound-force and foot constants.
    EXPECT_NEAR(UnitConvert("slug", 1, "A"), 4.4482216152605 / 0.3048, 1e-12);
    // Reading the SI mass back must give 1 slug to within 1e-15.
    EXPECT_NEAR(UnitConvert("slug", 14.5939029372064, "D"), 1, 1e-15);
    // The first-edition copy must give the identical double.
    EXPECT_EQ(test::FirstEditionConvert("slug", 1, "A"), 14.5939029372064);
}

// Failures never reach the caller: overflow, 0/0 and poles give 0, and no
// result is ever NaN or infinite.
TEST(UnitConvert, FailuresGiveZero)
{
    // Rows that must fail; there is no tolerance, since the result must be exactly 0.
    struct Case {
        const char *symbol;
        double value;
        const char *direction;
    };
    // clang-format off
    const Case cases[] = {
        {"km",  1e306, "A"},  // product overflows
        {"mm",  1e306, "D"},  // quotient overflows
        {"m",   kInf,  "A"},
        {"m",   kNaN,  "D"},
        {"°C",  kNaN,  "A"},
        {"°F",  -kInf, "D"},
        {"°be", 0,     "D"},  // 0 kg/m3
        {"°API", 0,    "D"},
        {"°API", -0.0, "D"},
        {"SU",  kInf,  "A"},
        {"Eng", kNaN,  "D"},
        // The density scales' rules use the SI value itself, but the step
        // before them, SI value / factor, already leaves the double range.
        {"°Be",  1e305,  "D"},
        {"°API", 1e305,  "D"},
        {"°API", -1e305, "D"},
        {"°be",  -1e305, "D"},
    };
    // clang-format on
    for (const Case &c : cases) {
        // The trace names symbol and direction, since values such as 1e306 alone do not say which
        // row failed.
        SCOPED_TRACE(std::string(c.symbol) + " " + c.direction);
        // Both editions are held to the same contract; for example "km" 1e306 "A" multiplies by
        // 1000 to 1e309, above the double maximum near 1.8e308, and must give 0 rather than
        // infinity.
        EXPECT_EQ(UnitConvert(c.symbol, c.value, c.direction), 0);
        EXPECT_EQ(test::FirstEditionConvert(c.symbol, c.value, c.direction), 0);
    }
}

TEST(UnitConvert, ReadingsAtThePolesOfTheDensityScalesGiveFiniteNumbers)
{
    // 145 °Be, -130 °be and -131.5 °API have no density; whatever comes back
    // must be a number.
    for (const auto &[symbol, reading] :
         {std::pair{"°Be", 145.0}, std::pair{"°be", -130.0}, std::pair{"°API", -131.5}}) {
        // Each pole is where the scale's formula divides by zero; nextafter steps one double
        // towards zero, just inside it, where the divisor is tiny.
        SCOPED_TRACE(symbol);
        // Only finiteness is required, both at the pole and one step inside it; the value itself
        // is not fixed.
        EXPECT_TRUE(std::isfinite(UnitConvert(symbol, reading, "A")));
        EXPECT_TRUE(std::isfinite(UnitConvert(symbol, std::nextafter(reading, 0.0), "A")));
    }
}

TEST(UnitConvert, EditionsDifferOnlyInTheFirstEditionSymbols)
{
    EXPECT_EQ(test::FirstEditionNumber(), 1);
    EXPECT_EQ(Edition(), 2);
    // "g/cm3" has factor 1000 in the first edition and is unknown to the second, which therefore
    // gives 0.
    EXPECT_EQ(test::FirstEditionConvert("g/cm3", 1, "A"), 1000);
    EXPECT_EQ(UnitConvert("g/cm3", 1, "A"), 0);
    // ft3/lb to m3/kg is kFoot cubed over kPound: 0.028316846592 / 0.45359237 =
    // 0.0624279605761446.
    EXPECT_NEAR(test::FirstEditionConvert("ft3/lb", 1, "A"), 0.0624279605761446, 1e-15);  // m3/kg
    EXPECT_EQ(test::FirstEditionConvert("°C/Pa", 3, "A"), 3);  // a compound: no temperature offset

    // Counts entries marked firstEditionOnly; the final check pins it at 13, so marking or
    // unmarking any entry changes the result.
    int firstEditionOnly = 0;
    for (const CatalogueEntry &entry : test::FirstEditionCatalogue()) {
        SCOPED_TRACE(std::string(entry.symbol));
        // Shared entries only need first == second, but first-edition-only entries must give a
        // nonzero result, which an input of 0 could not show.
        const double value = 1.75;
        const double second = UnitConvert(entry.symbol, value, "D");
        const double first = test::FirstEditionConvert(entry.symbol, value, "D");
        if (entry.firstEditionOnly) {
            ++firstEditionOnly;
            EXPECT_NE(first, 0);
            EXPECT_EQ(second, 0);
            // The second edition's FindUnit must not know the symbol, tying its 0 to the catalogue
            // rather than to a failed conversion.
            EXPECT_EQ(FindUnit(entry.symbol), nullptr);
        } else {
            // Shared symbols must give the identical double, even rule-based ones where both
            // return 0, as "°Be" does for 1.75 kg/m3, which is lighter than water.
            EXPECT_EQ(first, second);
        }
    }
    EXPECT_EQ(firstEditionOnly, 13);
}

}  // namespace
}  // namespace corvane::units
