/*
 * Writes the human-readable --table form: one block per case, showing the inputs in everyday
 * units, friction gradients, liquid holdups beside the densities derived from them, flow patterns
 * with map points, and any requested library methods. RunCalcTable reads every case through
 * ReadJsonCases before calculating, so a bad case writes nothing. It then builds all blocks into
 * one string, separated by blank lines, and writes that string once. AppendPair and Columns lay
 * out the fixed-width columns by padding with spaces.
 */
#include "tools/calc_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/calculatecase.h"
#include "engine/casefields.h"
#include "tools/calc_json.h"
#include "tools/calc_methods.h"

namespace corvane::tools {
namespace {

using engine::CaseInputs;
using engine::CaseResults;
using engine::ResultField;

// Fixed-point text with about four significant digits, for people.
std::string HumanNumber(double value)
{
    // Decimals are 3 − floor(log10 |v|), capped at 6. For example, 12.345 gets 2 decimals
    // ("12.35"), 0.5 gets 4 ("0.5000") and 0.00001 is capped at 6 ("0.000010"). Zero, magnitudes
    // of 1000 and above, and NaN get no decimals, so 2500.7 becomes "2501".
    const double magnitude = std::fabs(value);
    int decimals = 0;
    if (magnitude > 0 && magnitude < 1000)
        decimals = std::min(6, 3 - static_cast<int>(std::floor(std::log10(magnitude))));
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // A value whose fixed text overflows the 64-byte buffer, such as 1e300, prints as "?".
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

struct TableRow {
    std::string label;
    std::string value;
    std::string unit;
};

void AppendPair(std::string &out, const TableRow &left, const TableRow &right)
{
    // The label, indented two spaces, is padded or cut to 22 characters. The value is
    // right-aligned in 11, then a space and the unit follow. The right cell starts at column 44.
    // An empty right label, as in the {} rows, leaves only the left cell.
    auto cell = [](const TableRow &row) {
        std::string s = "  " + row.label;
        s.resize(22, ' ');
        std::string v = row.value;
        if (v.size() < 11)
            v.insert(0, 11 - v.size(), ' ');
        s += v + ' ' + row.unit;
        return s;
    };
    std::string l = cell(left);
    if (!right.label.empty()) {
        l.resize(44, ' ');
        l += cell(right);
    }
    out += l;
    out += '\n';
}

// A label and two values right-aligned in columns of 14.
std::string Columns(std::string label, const std::string &first, const std::string &second)
{
    // The label is padded to at least 26 characters and never cut. Each value is right-aligned in
    // 14, with at least one space before it even when longer. An empty second value writes
    // nothing.
    label.resize(std::max<std::size_t>(label.size(), 26), ' ');
    label += std::string(std::max<std::size_t>(1, 14 - first.size()), ' ') + first;
    if (!second.empty())
        label += std::string(std::max<std::size_t>(1, 14 - second.size()), ' ') + second;
    return label + '\n';
}

std::string ValueOr(const std::optional<double> &v, double scale = 1)
{
    // The value is scaled before formatting, so 0.25 with scale 100 shows as "25.00"; a missing
    // value shows as "-".
    return v ? HumanNumber(*v * scale) : std::string("-");
}

void AppendTable(std::string &out, std::size_t index, const JsonCase &c, const CaseResults &r,
                 std::span<const engine::Method> methods)
{
    const CaseInputs &in = c.inputs;
    // Cases are numbered from 1, and a case's name follows only when one was given.
    out += "Line " + std::to_string(index + 1);
    if (!c.name.empty())
        out += ": " + c.name;
    out += '\n';

    out += "Inputs\n";
    // Shown in the units an engineer reads at a glance; the JSON stays SI.
    AppendPair(out, {"Mass flow", HumanNumber(in.massFlow), "kg/s"},
               {"Gas mass fraction", HumanNumber(in.gasMassFraction * 100), "%"});
    AppendPair(out, {"Temperature", HumanNumber(in.temperature), "K"},
               {"Inclination", HumanNumber(in.inclination), "deg"});
    AppendPair(out, {"Gauge pressure", HumanNumber(in.gaugePressure / 1000), "kPa"},
               {"Atmospheric", HumanNumber(in.atmosphericPressure / 1000), "kPa"});
    AppendPair(out, {"Liquid density", HumanNumber(in.liquidDensity), "kg/m3"},
               {"Gas density", HumanNumber(in.gasDensity), "kg/m3"});
    AppendPair(out, {"Liquid viscosity", HumanNumber(in.liquidViscosity * 1000), "mPa s"},
               {"Gas viscosity", HumanNumber(in.gasViscosity * 1000), "mPa s"});
    AppendPair(out, {"Surface tension", HumanNumber(in.surfaceTension * 1000), "mN/m"}, {});
    AppendPair(out, {"Inner diameter", HumanNumber(in.innerDiameter * 1000), "mm"},
               {"Wall thickness", HumanNumber(in.wallThickness * 1000), "mm"});
    AppendPair(out, {"Roughness", HumanNumber(in.roughness * 1000), "mm"}, {});

    out += Columns("Friction pressure lost", "Pa/m", "kPa/100 m");
    for (const ResultField f : engine::kGradients) {
        const std::optional<double> &value = engine::numericResult(r, f);
        const std::string line = "  " + std::string(engine::resultInfo(f).caption);
        std::string pa = ValueOr(value);
        std::string kpa = ValueOr(value, 0.1);  // 1 Pa/m = 0.1 kPa per 100 m
        out += Columns(line, pa, kpa);
    }

    // Each holdup beside the density computed from it; the no-slip fraction
    // has none.
    out += Columns("Liquid volume, avg. density", "% liquid", "kg/m3");
    for (const engine::ResultInfo &row : engine::kResults) {
        // Only holdup and fraction rows of kResults are listed, in catalogue order. Holdups are
        // shown as percent.
        if (row.kind != engine::ResultKind::holdup && row.kind != engine::ResultKind::fraction)
            continue;
        const std::string line = "  " + std::string(row.caption);
        std::string h = ValueOr(engine::numericResult(r, row.field), 100);
        const std::optional<ResultField> density = engine::densityFrom(row.field);
        std::string d = density ? ValueOr(engine::numericResult(r, *density)) : std::string();
        out += Columns(line, h, d);
    }

    out += "Flow type\n";
    // The pattern name starts at column 30 and a map point at column 44. Taitel-Dukler is given no
    // point, so its axis names are never printed.
    auto pattern = [&](ResultField f, const std::optional<engine::MapPoint> &point, const char *xName,
                       const char *yName, const char *yUnit) {
        std::string line = "  " + std::string(engine::resultInfo(f).caption);
        line.resize(30, ' ');
        const std::optional<std::string> &name = engine::patternResult(r, f);
        line += name ? *name : std::string("-");
        if (point) {
            line.resize(44, ' ');
            line += std::string("(") + xName + ' ' + HumanNumber(point->x) + ", " + yName + ' ' +
                    HumanNumber(point->y) + ' ' + yUnit + ')';
        }
        out += line + '\n';
    };
    pattern(ResultField::patternBaker, r.bakerPoint, "Bx", "By", "kg/m2 s");
    pattern(ResultField::patternTaitelDukler, std::nullopt, "", "", "");
    pattern(ResultField::patternGovier, r.govierPoint, "QG/QL", "VsL", "m/s");
    if (r.failed())
        out += "Calculation stopped at step " + std::to_string(r.failedStep.value_or(0)) +
               ": Please, enter the correct data\n";

    // The library's methods, each kind under its heading ("-" where a method
    // has no value).
    const std::vector<std::optional<double>> values = MethodValues(methods, in);
    // Two passes over the kinds list every gradient method before any holdup method, whatever
    // order was given. Each heading appears once, and only if a method of its kind was requested.
    for (const engine::MethodKind kind : {engine::MethodKind::gradient, engine::MethodKind::holdup}) {
        bool headed = false;
        for (std::size_t i = 0; i < methods.size(); ++i) {
            const engine::MethodInfo &info = engine::methodInfo(methods[i]);
            if (info.kind != kind)
                continue;
            if (!headed) {
                out += kind == engine::MethodKind::gradient
                           ? Columns("Library: friction", "Pa/m", "kPa/100 m")
                           : Columns("Library: liquid volume", "% liquid", "");
                headed = true;
            }
            const std::string line = "  " + std::string(info.caption);
            if (kind == engine::MethodKind::gradient)
                out += Columns(line, ValueOr(values[i]), ValueOr(values[i], 0.1));
            else
                out += Columns(line, ValueOr(values[i], 100), "");
        }
    }
}

}  // namespace

int RunCalcTable(CalcInput &input, CommandIo io, std::span<const engine::Method> methods)
{
    const auto cases = ReadJsonCases(input, io.err);
    if (!cases)
        return 2;
    std::string out;
    for (std::size_t i = 0; i < cases->size(); ++i) {
        // A blank line separates blocks. An empty array produces empty output, which still goes
        // through WriteOutput.
        if (i > 0)
            out += '\n';
        AppendTable(out, i, (*cases)[i], engine::CalculateCase((*cases)[i].inputs), methods);
    }
    return WriteOutput(io, out);
}

}  // namespace corvane::tools
