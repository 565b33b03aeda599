#pragma once
// Tables over the case records, for code that handles the fields by name or
// by position: the window (which writes results in step order into its
// QuantBar1 fields), the command-line tool and the tests.

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/caserecords.h"

namespace corvane::engine {

struct InputField {
    std::string_view name;  // the CaseInputs member name
    double CaseInputs::*member;
    std::string_view siUnit;   // "-" for plain numbers
    std::string_view caption;  // short description for help texts
};

// In CaseInputs order, which is the main window's QuantBox1 index order.
inline constexpr auto kInputFields = std::to_array<InputField>({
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
});

// Every double of CaseInputs has its row.
static_assert(sizeof(CaseInputs) == kInputFields.size() * sizeof(double),
              "kInputFields: one row per member of CaseInputs");

// The index in kInputFields of the input named `name`; empty for no input.
constexpr std::optional<std::size_t> inputIndex(std::string_view name)
{
    for (std::size_t k = 0; k < kInputFields.size(); ++k)
        if (kInputFields[k].name == name)
            return k;
    return std::nullopt;
}

// Every result the calculation can set, in the order of the rows of kResults.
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

using NumberMember = std::optional<double> CaseResults::*;
using PatternMember = std::optional<std::string> CaseResults::*;
using PointMember = std::optional<MapPoint> CaseResults::*;

// What a result is. Code that handles results by group (the gradients of the
// sizing and of a march along the line, the holdup rows of a table) selects
// them by kind, never by position.
enum class ResultKind {
    gradient,  // frictional pressure gradient by a method, Pa/m
    holdup,    // liquid volume fraction by a method, 0..1
    fraction,  // the no-slip liquid fraction lambda, 0..1
    density,   // average mixture density from a holdup, kg/m3
    pattern,   // flow-pattern name on a map
    point,     // operating point on a map, in the map's own axes
};

struct ResultInfo {
    ResultField field;
    std::string_view name;  // the CaseResults member name
    std::variant<NumberMember, PatternMember, PointMember> member;
    int step;  // the calculation step that writes it (see calculatecase.h)
    ResultKind kind;
    std::string_view siUnit;  // "-" for fractions; empty for texts and map points
    // How texts for people name it: the method (or map) that gives it, as
    // corvane-calc's table prints it.
    std::string_view caption;
    // The main window's caption for it, as the window's design spells it:
    // the row label of a number (a density shares its holdup's row), the
    // map's name over a pattern. Empty for the map points.
    std::string_view label;
    // The liquid fraction that goes with it: for a density, the holdup it is
    // computed from (H rhoL + (1 - H) rhoG); for a gradient, the holdup whose
    // mixture density a calculation along the line pairs with that gradient
    // (the no-slip fraction for the methods without slip: VDI and Dukler no
    // slip); a holdup or the no-slip fraction itself. Empty for patterns and
    // map points.
    std::optional<ResultField> holdup;
};

// Step 1 computes the derived flow quantities and writes no result.
inline constexpr int kDerivedFlowStep = 1;

// The one list of results. The numeric results come first, in the order of
// the main window's QuantBar1 fields (index 0..14); the CSV and JSON outputs
// name their columns after `name`.
// clang-format off
inline constexpr auto kResults = [] {
    using enum ResultField;
    using enum ResultKind;
    return std::to_array<ResultInfo>({
    // field                    name                         member                                   step kind      SI unit  caption                       label                holdup
    {dpVdiHorizontal,           "dpVdiHorizontal",           &CaseResults::dpVdiHorizontal,           8,  gradient, "Pa/m",  "VDI - Horizontal",           "VDI - Horizontal",  noSlipLiquidFraction},
    {dpVdiVertical,             "dpVdiVertical",             &CaseResults::dpVdiVertical,             8,  gradient, "Pa/m",  "VDI - Vertical",             "VDI - Vertical",    noSlipLiquidFraction},
    {dpDuklerNoSlip,            "dpDuklerNoSlip",            &CaseResults::dpDuklerNoSlip,            6,  gradient, "Pa/m",  "Dukler no slip",             "Duckler no slip",   noSlipLiquidFraction},
    {dpDuklerConstantSlip,      "dpDuklerConstantSlip",      &CaseResults::dpDuklerConstantSlip,      7,  gradient, "Pa/m",  "Dukler const. slip",         "Duckler const.sl.", holdupHughmark},
    {dpBeggsBrill,              "dpBeggsBrill",              &CaseResults::dpBeggsBrill,              9,  gradient, "Pa/m",  "Beggs-Brill",                "Beggs-Brill",       holdupBeggsBrill},
    {dpLockhartMartinelli,      "dpLockhartMartinelli",      &CaseResults::dpLockhartMartinelli,      10, gradient, "Pa/m",  "Lockhart-Martinelli",        "Lockh.-Martinelli", holdupLockhartMartinelli},
    {holdupLockhartMartinelli,  "holdupLockhartMartinelli",  &CaseResults::holdupLockhartMartinelli,  11, holdup,   "-",     "Lockhart-Martinelli",        "Lockh.-Martinelli", holdupLockhartMartinelli},
    {holdupHughmark,            "holdupHughmark",            &CaseResults::holdupHughmark,            2,  holdup,   "-",     "Hughmark",                   "Hughmark",          holdupHughmark},
    {holdupEaton,               "holdupEaton",               &CaseResults::holdupEaton,               3,  holdup,   "-",     "Eaton",                      "Eaton",             holdupEaton},
    {holdupBeggsBrill,          "holdupBeggsBrill",          &CaseResults::holdupBeggsBrill,          4,  holdup,   "-",     "Beggs-Brill",                "Beggs-Brill",       holdupBeggsBrill},
    {noSlipLiquidFraction,      "noSlipLiquidFraction",      &CaseResults::noSlipLiquidFraction,      5,  fraction, "-",     "% Liq. flow (no slip)",      "% Liq. Flow",       noSlipLiquidFraction},
    {densityLockhartMartinelli, "densityLockhartMartinelli", &CaseResults::densityLockhartMartinelli, 11, density,  "kg/m3", "Lockhart-Martinelli",        "Lockh.-Martinelli", holdupLockhartMartinelli},
    {densityHughmark,           "densityHughmark",           &CaseResults::densityHughmark,           2,  density,  "kg/m3", "Hughmark",                   "Hughmark",          holdupHughmark},
    {densityEaton,              "densityEaton",              &CaseResults::densityEaton,              3,  density,  "kg/m3", "Eaton",                      "Eaton",             holdupEaton},
    {densityBeggsBrill,         "densityBeggsBrill",         &CaseResults::densityBeggsBrill,         4,  density,  "kg/m3", "Beggs-Brill",                "Beggs-Brill",       holdupBeggsBrill},
    {patternBaker,              "patternBaker",              &CaseResults::patternBaker,              12, pattern,  "",      "Baker (horizontal)",         "Baker",             std::nullopt},
    {patternTaitelDukler,       "patternTaitelDukler",       &CaseResults::patternTaitelDukler,       13, pattern,  "",      "Taitel-Dukler (horizontal)", "Taitel-Duckler",    std::nullopt},
    {patternGovier,             "patternGovier",             &CaseResults::patternGovier,             14, pattern,  "",      "Govier (vertical)",          "Govier",            std::nullopt},
    {bakerPoint,                "bakerPoint",                &CaseResults::bakerPoint,                12, point,    "",      "Baker point (Bx, By)",       "",                  std::nullopt},
    {govierPoint,               "govierPoint",               &CaseResults::govierPoint,               14, point,    "",      "Govier point (QG/QL, VsL)",  "",                  std::nullopt},
    });
}();
// clang-format on

constexpr const ResultInfo &resultInfo(ResultField f)
{
    return kResults[static_cast<std::size_t>(f)];
}

constexpr bool isNumeric(const ResultInfo &info)
{
    return std::holds_alternative<NumberMember>(info.member);
}

constexpr bool isPattern(const ResultInfo &info)
{
    return std::holds_alternative<PatternMember>(info.member);
}

inline constexpr int kNumericResultCount =
    static_cast<int>(std::count_if(kResults.begin(), kResults.end(), isNumeric));

inline constexpr int kStepCount =
    std::max_element(kResults.begin(), kResults.end(), [](const ResultInfo &a, const ResultInfo &b) {
        return a.step < b.step;
    })->step;

static_assert(
    [] {
        for (std::size_t i = 0; i < kResults.size(); ++i) {
            const ResultInfo &row = kResults[i];
            // The rows are in ResultField order, numbers first, and each
            // member of CaseResults appears once.
            if (static_cast<std::size_t>(row.field) != i ||
                isNumeric(row) != (i < std::size_t{kNumericResultCount}))
                return false;
            for (std::size_t j = 0; j < i; ++j)
                if (kResults[j].member == row.member)
                    return false;
            // Step 1 writes nothing.
            if (row.step <= kDerivedFlowStep)
                return false;
        }
        return true;
    }(),
    "kResults: one row per ResultField in its order, numeric results first");

// Each kind goes with its kind of member; the holdup column names a holdup
// or the no-slip fraction for every number, and the row itself for those;
// a density is computed from a holdup by a method and shares its row.
static_assert(
    [] {
        const auto isHoldup = [](std::optional<ResultField> f) {
            return f && (kResults[std::size_t(*f)].kind == ResultKind::holdup ||
                         kResults[std::size_t(*f)].kind == ResultKind::fraction);
        };
        for (const ResultInfo &row : kResults) {
            // A kind has one SI unit.
            for (const ResultInfo &other : kResults)
                if (other.kind == row.kind && other.siUnit != row.siUnit)
                    return false;
            switch (row.kind) {
            case ResultKind::gradient:
                if (!isNumeric(row) || !isHoldup(row.holdup))
                    return false;
                break;
            case ResultKind::holdup:
            case ResultKind::fraction:
                if (!isNumeric(row) || row.holdup != row.field)
                    return false;
                break;
            case ResultKind::density: {
                if (!isNumeric(row) || !isHoldup(row.holdup))
                    return false;
                const ResultInfo &from = kResults[std::size_t(*row.holdup)];
                if (from.kind != ResultKind::holdup || from.label != row.label)
                    return false;
                break;
            }
            case ResultKind::pattern:
                if (!isPattern(row) || row.holdup)
                    return false;
                break;
            case ResultKind::point:
                if (!std::holds_alternative<PointMember>(row.member) || row.holdup)
                    return false;
                break;
            }
        }
        return true;
    }(),
    "kResults: a kind that does not fit its member or has two units, or a holdup column that names no holdup");

constexpr std::size_t countOfKind(ResultKind kind)
{
    return static_cast<std::size_t>(std::count_if(
        kResults.begin(), kResults.end(), [kind](const ResultInfo &row) { return row.kind == kind; }));
}

// The results of one kind, in kResults order.
template <ResultKind kind>
inline constexpr auto kResultsOfKind = [] {
    std::array<ResultField, countOfKind(kind)> fields{};
    std::size_t n = 0;
    for (const ResultInfo &row : kResults)
        if (row.kind == kind)
            fields[n++] = row.field;
    return fields;
}();

// The six frictional gradients, in the order of the results panel.
inline constexpr auto kGradients = kResultsOfKind<ResultKind::gradient>;

// The pattern names, in kResults order.
inline constexpr auto kPatternResults = kResultsOfKind<ResultKind::pattern>;

inline constexpr auto kResultFieldNames = [] {
    std::array<std::string_view, kResults.size()> names{};
    for (std::size_t i = 0; i < kResults.size(); ++i)
        names[i] = kResults[i].name;
    return names;
}();

constexpr std::string_view resultFieldName(ResultField f)
{
    return resultInfo(f).name;
}

// QuantBar1 index of a numeric result, -1 for the patterns and map points.
constexpr int quantBarIndex(ResultField f)
{
    return isNumeric(resultInfo(f)) ? static_cast<int>(f) : -1;
}

// Holdups and the no-slip fraction are fractions 0..1 (the window shows them x 100).
constexpr bool isFraction(ResultField f)
{
    const ResultKind kind = resultInfo(f).kind;
    return kind == ResultKind::holdup || kind == ResultKind::fraction;
}

// The liquid fraction whose mixture density goes with `gradient` (see
// ResultInfo::holdup): the no-slip fraction for VDI and Dukler no slip, the
// Hughmark holdup for Dukler with constant slip, the method's own holdup for
// Beggs-Brill and Lockhart-Martinelli. `gradient` must be one of kGradients.
constexpr ResultField pairedHoldup(ResultField gradient)
{
    return *resultInfo(gradient).holdup;
}

// The density the calculation computes from `holdup`; empty for the no-slip
// fraction, whose density is no result.
constexpr std::optional<ResultField> densityFrom(ResultField holdup)
{
    for (const ResultInfo &row : kResults)
        if (row.kind == ResultKind::density && row.holdup == holdup)
            return row.field;
    return std::nullopt;
}

// The mixture density that goes with `gradient` along a line: the average
// density H rhoL + (1 - H) rhoG of its paired holdup H, computed as the
// calculation computes its densities, so it is the very number of the
// holdup's density result where there is one (and the no-slip density of
// the Dukler and VDI steps for the methods without slip). Empty when the
// holdup was not reached or the density is not finite.
inline std::optional<double> PairedDensity(const CaseResults &results, const CaseInputs &inputs,
                                           ResultField gradient)
{
    const std::optional<double> &holdup =
        results.*std::get<NumberMember>(resultInfo(pairedHoldup(gradient)).member);
    if (!holdup)
        return std::nullopt;
    return AverageDensity(*holdup, inputs.liquidDensity, inputs.gasDensity);
}

// The calculation step that writes f, 2..kStepCount.
constexpr int stepOf(ResultField f)
{
    return resultInfo(f).step;
}

// The member of a numeric result; f must be one of the first kNumericResultCount.
inline const std::optional<double> &numericResult(const CaseResults &r, ResultField f)
{
    return r.*std::get<NumberMember>(resultInfo(f).member);
}

// The member of a pattern name; f must be patternBaker, patternTaitelDukler
// or patternGovier.
inline const std::optional<std::string> &patternResult(const CaseResults &r, ResultField f)
{
    return r.*std::get<PatternMember>(resultInfo(f).member);
}

namespace detail {

// The results grouped by the step that writes them, steps in order, each
// group in kResults order; step s owns [kStepEnd[s - 1], kStepEnd[s]).
inline constexpr auto kResultsByStep = [] {
    std::array<ResultField, kResults.size()> fields{};
    std::size_t n = 0;
    for (int step = 1; step <= kStepCount; ++step)
        for (const ResultInfo &row : kResults)
            if (row.step == step)
                fields[n++] = row.field;
    return fields;
}();

inline constexpr auto kStepEnd = [] {
    std::array<std::size_t, kStepCount + 1> end{};
    for (int step = 1; step <= kStepCount; ++step)
        end[step] = end[step - 1] + static_cast<std::size_t>(std::count_if(
                                        kResults.begin(), kResults.end(),
                                        [step](const ResultInfo &row) { return row.step == step; }));
    return end;
}();

}  // namespace detail

// Every step after the first writes at least one result, so that the
// calculation can name each step by a result it writes.
static_assert(
    [] {
        for (int step = kDerivedFlowStep + 1; step <= kStepCount; ++step)
            if (detail::kStepEnd[step] == detail::kStepEnd[step - 1])
                return false;
        return true;
    }(),
    "a step that writes no result");

// What each step of the calculation writes, in kResults order; the window
// writes the results step by step in this order. Nothing for step 1 and for
// numbers outside 1..kStepCount.
constexpr std::span<const ResultField> stepWrites(int step)
{
    if (step < 1 || step > kStepCount)
        return {};
    const std::size_t begin = detail::kStepEnd[step - 1];
    return std::span(detail::kResultsByStep).subspan(begin, detail::kStepEnd[step] - begin);
}

// What each step computes, by step number 1..kStepCount, for texts that say
// where a calculation stopped ("stopped at Eaton").
inline constexpr auto kStepMethods = std::to_array<std::string_view>({
    "flow quantities",             // 1
    "Hughmark",                    // 2
    "Eaton",                       // 3
    "Beggs-Brill holdup",          // 4
    "no-slip fraction",            // 5
    "Dukler no slip",              // 6
    "Dukler constant slip",        // 7
    "VDI",                         // 8
    "Beggs-Brill",                 // 9
    "Lockhart-Martinelli",         // 10
    "Lockhart-Martinelli holdup",  // 11
    "Baker",                       // 12
    "Taitel-Dukler",               // 13
    "Govier",                      // 14
});
static_assert(kStepMethods.size() == std::size_t{kStepCount}, "kStepMethods: one name per step");

// The method of a step; empty for numbers outside 1..kStepCount.
constexpr std::string_view stepMethod(int step)
{
    return step >= 1 && step <= kStepCount ? kStepMethods[std::size_t(step - 1)] : std::string_view();
}

}  // namespace corvane::engine
