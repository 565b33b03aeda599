/*
 * Turns the pipe-size table into metric pipes, finds one pipe by size and schedule, and calculates
 * a line once in each pipe. CalculateSweepCase wraps the engine's CalculateCase and adds the
 * mixture velocity and density, the erosional ratio and the gradient spread. MeetsCriteria judges
 * one result, and SmallestMeeting picks the narrowest bore that passes. SizeLine joins these
 * steps: each pipe's dimensions go into a copy of the line through InPipe before it is calculated.
 */
#include "sizing/linesizing.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/calculatecase.h"
#include "engine/derivedflow.h"
#include "units/unitconvert.h"

namespace corvane::sizing {

namespace {

// The pipe-size table keeps its lengths in inches.
double InchesToMetres(double inches)
{
    return units::UnitConvert("in", inches, "A");
}

std::optional<double> Finite(double v)
{
    // Infinities and NaN become empty, so a division that blew up reads as "no value".
    return std::isfinite(v) ? std::optional(v) : std::nullopt;
}

}  // namespace

std::vector<Pipe> StandardPipes(std::span<const refdata::PipeSize> rows)
{
    std::vector<Pipe> pipes;
    for (const refdata::PipeSize &row : rows) {
        if (!row.outsideDiameterInch)
            continue;
        const double outside = InchesToMetres(*row.outsideDiameterInch);
        for (std::size_t s = 0; s < refdata::kScheduleCount; ++s) {
            // A blank wall is read as 0 and then skipped, just like a wall the table gives as
            // zero.
            const double wall = InchesToMetres(row.wallThicknessInch[s].value_or(0.0));
            if (wall == 0.0)
                continue;
            // Example in inches: outside 3.5 and wall 0.216 leave a bore of 3.5 - 0.432 = 3.068,
            // before conversion to metres.
            const double inner = outside - 2.0 * wall;
            if (!(inner > 0.0) || !(wall > 0.0))
                continue;
            pipes.push_back(
                Pipe{row.dnText, row.dn, std::string(refdata::kScheduleNames[s]), outside, wall, inner});
        }
    }
    return pipes;
}

PipeLookup FindPipe(std::span<const Pipe> pipes, double nominalInch, std::string_view nps,
                    std::string_view schedule)
{
    const auto sameName = [](std::string_view a, std::string_view b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    };
    PipeLookup lookup;
    std::string schedules;
    for (const Pipe &pipe : pipes) {
        // Sizes are matched by exact equality of the parsed value, not by their text.
        if (pipe.nominalInch != nominalInch)
            continue;
        schedules += ' ' + pipe.schedule;
        // The first pipe whose schedule matches, ignoring case, is kept. Every schedule of that
        // size is still collected for the message.
        if (!lookup.pipe && sameName(pipe.schedule, schedule))
            lookup.pipe = &pipe;
    }
    if (schedules.empty()) {
        lookup.problem = "no pipe of nominal size " + std::string(nps) + " in in the table; sizes:";
        std::string_view last;
        // A size is listed once per run of equal text, so the list depends on StandardPipes
        // keeping each size's schedules together.
        for (const Pipe &pipe : pipes)
            if (pipe.nps != last)
                lookup.problem += ' ' + std::string(last = pipe.nps);
    } else if (!lookup.pipe) {
        // At least one pipe has this size here, because `schedules` is not empty, so `first` is
        // valid. Its text gives the size as the table writes it.
        const auto first = std::find_if(pipes.begin(), pipes.end(),
                                        [&](const Pipe &pipe) { return pipe.nominalInch == nominalInch; });
        lookup.problem = "nominal size " + first->nps + " in has no " + std::string(schedule) +
                         " wall in the table; schedules:" + schedules;
    }
    return lookup;
}

SweepCase CalculateSweepCase(const engine::CaseInputs &line, double erosionalC)
{
    SweepCase c;
    c.results = engine::CalculateCase(line);
    // Step 1 of the calculation, run again for the two quantities the
    // results do not carry; it is the same function on the same inputs.
    if (const auto flow = engine::ComputeDerivedFlow(line)) {
        c.mixtureVelocity = flow->mixtureVelocity;
        // The no-slip density, as the Dukler no-slip step computes it.
        const double lambda = flow->noSlipLiquidFraction;
        // Example: lambda 0.1, liquid 800 and gas 50 kg/m3 give 0.1 x 800 + 0.9 x 50 = 125 kg/m3.
        c.mixtureDensity = Finite(lambda * line.liquidDensity + (1 - lambda) * line.gasDensity);
    }
    if (c.mixtureDensity)
        c.erosionalVelocity = ErosionalVelocity(*c.mixtureDensity, erosionalC);
    // The ratio needs both velocities and an erosional velocity above zero.
    if (c.mixtureVelocity && c.erosionalVelocity && *c.erosionalVelocity > 0)
        c.erosionalRatio = Finite(*c.mixtureVelocity / *c.erosionalVelocity);

    std::optional<double> smallest;
    std::optional<double> largest;
    bool all = true;
    for (const engine::ResultField f : kGradients) {
        const auto &g = engine::numericResult(c.results, f);
        if (!g) {
            all = false;
            break;
        }
        // value_or seeds the first comparison with the value itself.
        smallest = std::min(smallest.value_or(*g), *g);
        largest = std::max(largest.value_or(*g), *g);
    }
    // The spread is set only when every gradient is present and the smallest is above zero.
    // Example: 20 and 50 Pa/m give 2.5.
    if (all && *smallest > 0)
        c.gradientSpread = Finite(*largest / *smallest);
    return c;
}

std::optional<double> CriterionGradient(const engine::CaseResults &results,
                                        std::optional<engine::ResultField> method)
{
    if (method)
        return engine::numericResult(results, *method);
    std::optional<double> largest;
    for (const engine::ResultField f : kGradients) {
        const auto &g = engine::numericResult(results, f);
        // With no method, one missing gradient leaves the criterion empty rather than judging on
        // the others.
        if (!g)
            return std::nullopt;
        largest = std::max(largest.value_or(*g), *g);
    }
    return largest;
}

bool MeetsCriteria(const SweepCase &c, const Criteria &criteria)
{
    if (c.results.failed())
        return false;
    if (criteria.maxGradient) {
        const auto gradient = CriterionGradient(c.results, criteria.method);
        // The negated <= also rejects a NaN gradient. An empty gradient fails whenever a limit is
        // set.
        if (!gradient || !(*gradient <= *criteria.maxGradient))
            return false;
    }
    // A set limit needs a ratio to judge; a row without one fails.
    if (criteria.maxErosionalRatio && !(c.erosionalRatio && *c.erosionalRatio <= *criteria.maxErosionalRatio))
        return false;
    if (criteria.minMixtureVelocity &&
        !(c.mixtureVelocity && *c.mixtureVelocity >= *criteria.minMixtureVelocity))
        return false;
    return true;
}

// The line is taken by value, so the caller's inputs are left unchanged.
engine::CaseInputs InPipe(engine::CaseInputs line, const Pipe &pipe)
{
    line.innerDiameter = pipe.innerDiameter;
    line.wallThickness = pipe.wallThickness;
    return line;
}

std::vector<SizingRow> SizeLine(const engine::CaseInputs &line, std::span<const Pipe> pipes,
                                double erosionalC)
{
    std::vector<SizingRow> rows;
    rows.reserve(pipes.size());
    for (const Pipe &pipe : pipes)
        rows.push_back(SizingRow{pipe, CalculateSweepCase(InPipe(line, pipe), erosionalC)});
    return rows;
}

std::optional<std::size_t> SmallestMeeting(std::span<const SizingRow> rows, const Criteria &criteria)
{
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!MeetsCriteria(rows[i].c, criteria))
            continue;
        // The strict < keeps the earlier row when bores are equal.
        if (!best || rows[i].pipe.innerDiameter < rows[*best].pipe.innerDiameter)
            best = i;
    }
    return best;
}

}  // namespace corvane::sizing
