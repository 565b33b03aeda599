#pragma once
// Tables over the case records, for code that handles the fields by name or
// by position: the window (which writes results in step order into its
// QuantBar1 fields), the command-line tool and the tests.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/caserecords.h"

namespace corvane::engine {

struct InputField {
    std::string_view name;  // the CaseInputs member name
    double CaseInputs::*member;
    std::string_view siUnit;   // "-" for plain numbers
    std::string_view caption;  // short description for help texts
};

// In CaseInputs order, which is the main window's QuantBox1 index order.
inline constexpr std::array<InputField, 14> kInputFields{{
    {"massFlow", &CaseInputs::massFlow, "kg/s", "total mass flow, gas + liquid"},
    {"temperature", &CaseInputs::temperature, "K", "temperature (not used by any correlation)"},
    {"gaugePressure", &CaseInputs::gaugePressure, "Pa", "gauge pressure (Eaton only)"},
    {"atmosphericPressure", &CaseInputs::atmosphericPressure, "Pa", "atmospheric pressure (Eaton only)"},
    {"liquidDensity", &CaseInputs::liquidDensity, "kg/m3", "liquid density"},
    {"liquidViscosity", &CaseInputs::liquidViscosity, "Pa s", "liquid dynamic viscosity"},
    {"surfaceTension", &CaseInputs::surfaceTension, "N/m", "surface tension"},
    {"innerDiameter", &CaseInputs::innerDiameter, "m", "pipe internal diameter"},
    {"wallThickness", &CaseInputs::wallThickness, "m", "pipe wall thickness (not used by any correlation)"},
    {"roughness", &CaseInputs::roughness, "m", "absolute wall roughness"},
    {"inclination", &CaseInputs::inclination, "deg",
     "angle above horizontal, negative downhill (Beggs-Brill only)"},
    {"gasDensity", &CaseInputs::gasDensity, "kg/m3", "gas density"},
    {"gasViscosity", &CaseInputs::gasViscosity, "Pa s", "gas dynamic viscosity"},
    {"gasMassFraction", &CaseInputs::gasMassFraction, "-", "gas share of the total mass flow, 0..1"},
}};

// Every result the calculation can set. The first fifteen are the numeric
// results in the order of the main window's QuantBar1 fields (index 0..14).
enum class ResultField {
    dpVdiHorizontal,
    dpVdiVertical,
    dpDuklerNoSlip,
    dpDuklerConstantSlip,
    dpBeggsBrill,
    dpLockhartMartinelli,
    holdupLockhartMartinelli,
    holdupHughmark,
    holdupEaton,
    holdupBeggsBrill,
    noSlipLiquidFraction,
    densityLockhartMartinelli,
    densityHughmark,
    densityEaton,
    densityBeggsBrill,
    patternBaker,
    patternTaitelDukler,
    patternGovier,
    bakerPoint,
    govierPoint,
};

inline constexpr int kNumericResultCount = 15;

inline constexpr std::array<std::string_view, 20> kResultFieldNames{
    "dpVdiHorizontal",
    "dpVdiVertical",
    "dpDuklerNoSlip",
    "dpDuklerConstantSlip",
    "dpBeggsBrill",
    "dpLockhartMartinelli",
    "holdupLockhartMartinelli",
    "holdupHughmark",
    "holdupEaton",
    "holdupBeggsBrill",
    "noSlipLiquidFraction",
    "densityLockhartMartinelli",
    "densityHughmark",
    "densityEaton",
    "densityBeggsBrill",
    "patternBaker",
    "patternTaitelDukler",
    "patternGovier",
    "bakerPoint",
    "govierPoint",
};

constexpr std::string_view resultFieldName(ResultField f)
{
    return kResultFieldNames[static_cast<int>(f)];
}

// QuantBar1 index of a numeric result, -1 for the patterns and map points.
constexpr int quantBarIndex(ResultField f)
{
    const int i = static_cast<int>(f);
    return i < kNumericResultCount ? i : -1;
}

// Holdups and the no-slip fraction are fractions 0..1 (the window shows them x 100).
constexpr bool isFraction(ResultField f)
{
    return f >= ResultField::holdupLockhartMartinelli && f <= ResultField::noSlipLiquidFraction;
}

// The member of a numeric result; f must be one of the first fifteen.
inline const std::optional<double> &numericResult(const CaseResults &r, ResultField f)
{
    static constexpr std::array<std::optional<double> CaseResults::*, kNumericResultCount> members{
        &CaseResults::dpVdiHorizontal,
        &CaseResults::dpVdiVertical,
        &CaseResults::dpDuklerNoSlip,
        &CaseResults::dpDuklerConstantSlip,
        &CaseResults::dpBeggsBrill,
        &CaseResults::dpLockhartMartinelli,
        &CaseResults::holdupLockhartMartinelli,
        &CaseResults::holdupHughmark,
        &CaseResults::holdupEaton,
        &CaseResults::holdupBeggsBrill,
        &CaseResults::noSlipLiquidFraction,
        &CaseResults::densityLockhartMartinelli,
        &CaseResults::densityHughmark,
        &CaseResults::densityEaton,
        &CaseResults::densityBeggsBrill,
    };
    return r.*members[static_cast<int>(f)];
}

// The member of a pattern name; f must be patternBaker, patternTaitelDukler
// or patternGovier.
inline const std::optional<std::string> &patternResult(const CaseResults &r, ResultField f)
{
    if (f == ResultField::patternBaker)
        return r.patternBaker;
    if (f == ResultField::patternTaitelDukler)
        return r.patternTaitelDukler;
    return r.patternGovier;
}

// What each step of the calculation writes, in the order the window writes
// it. Index 0 is step 1, which writes nothing.
inline constexpr int kStepCount = 14;

inline std::span<const ResultField> stepWrites(int step)
{
    using F = ResultField;
    static constexpr F s2[] = {F::holdupHughmark, F::densityHughmark};
    static constexpr F s3[] = {F::holdupEaton, F::densityEaton};
    static constexpr F s4[] = {F::holdupBeggsBrill, F::densityBeggsBrill};
    static constexpr F s5[] = {F::noSlipLiquidFraction};
    static constexpr F s6[] = {F::dpDuklerNoSlip};
    static constexpr F s7[] = {F::dpDuklerConstantSlip};
    static constexpr F s8[] = {F::dpVdiHorizontal, F::dpVdiVertical};
    static constexpr F s9[] = {F::dpBeggsBrill};
    static constexpr F s10[] = {F::dpLockhartMartinelli};
    static constexpr F s11[] = {F::holdupLockhartMartinelli, F::densityLockhartMartinelli};
    static constexpr F s12[] = {F::bakerPoint, F::patternBaker};
    static constexpr F s13[] = {F::patternTaitelDukler};
    static constexpr F s14[] = {F::govierPoint, F::patternGovier};
    switch (step) {
    case 2:
        return s2;
    case 3:
        return s3;
    case 4:
        return s4;
    case 5:
        return s5;
    case 6:
        return s6;
    case 7:
        return s7;
    case 8:
        return s8;
    case 9:
        return s9;
    case 10:
        return s10;
    case 11:
        return s11;
    case 12:
        return s12;
    case 13:
        return s13;
    case 14:
        return s14;
    default:
        return {};
    }
}

}  // namespace corvane::engine
