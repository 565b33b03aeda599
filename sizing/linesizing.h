#pragma once
// Line sizing: one pipe line calculated in every standard pipe of the
// pipe-size table, with the erosional-velocity check and the criteria that
// pick the smallest pipe that will do. Plain C++ on SI doubles; every number
// of a row comes from the engine's CalculateCase (and its step 1, the derived
// flow quantities), so the table and the main window can never disagree.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/casefields.h"
#include "engine/caserecords.h"
#include "engine/erosionalvelocity.h"
#include "refdata/referencedb.h"

namespace corvane::sizing {

// One nominal size x schedule of the pipe-size table, lengths in metres.
struct Pipe {
    std::string nps;             // the table's "DN" text, "3", "0.5"
    double nominalInch = 0;      // the "DN" value, in
    std::string schedule;        // "Std", "Sch40"
    double outsideDiameter = 0;  // m
    double wallThickness = 0;    // m
    double innerDiameter = 0;    // m, outside diameter - 2 x wall
};

// Every pipe of the table, sizes in table order and each size's schedules in
// column order. A schedule whose wall is blank or zero does not exist for
// that size and is skipped, as is a size without an outside diameter and a
// wall that leaves no bore (a damaged row). Inches become metres with the
// program's conversion, and the internal diameter is the outside diameter
// less twice the wall, as the diameter selection computes it, so a pipe
// handed back from here is the same pipe to the last bit.
std::vector<Pipe> StandardPipes(std::span<const refdata::PipeSize> rows);

// One pipe of `pipes` by its nominal size in inches and its schedule: the
// size by its value ("3" and "3.0" are one size), the schedule by its name,
// case aside ("sch40" is "Sch40"). Else a problem naming what the table
// has: "no pipe of nominal size 7 in in the table; sizes: 0.5 0.75 ...",
// "nominal size 3 in has no Sch100 wall in the table; schedules: Std Sch40 ...".
struct PipeLookup {
    const Pipe *pipe = nullptr;  // into `pipes`; null when there is a problem
    std::string problem;
};
[[nodiscard]] PipeLookup FindPipe(std::span<const Pipe> pipes, double nominalInch, std::string_view nps,
                                  std::string_view schedule);

// The erosional velocity of API RP 14E lives in the engine, where the line
// profile checks it at every point too.
using engine::ErosionalVelocity;
using engine::kDefaultErosionalC;
using engine::kFootInMetres;
using engine::kPoundPerCubicFootInSI;

// One calculation of a line: the engine's results and what the sizing adds.
struct SweepCase {
    engine::CaseResults results;
    std::optional<double> mixtureVelocity;    // Vm, no-slip, m/s; empty when step 1 failed
    std::optional<double> mixtureDensity;     // rho_m = lambda rhoL + (1 - lambda) rhoG, kg/m3
    std::optional<double> erosionalVelocity;  // Ve, m/s
    std::optional<double> erosionalRatio;     // Vm / Ve
    std::optional<double> gradientSpread;     // largest over smallest of the six gradients
};

// CalculateCase on `line`, plus the mixture velocity and density of its
// step 1, the erosional velocity for `erosionalC` and the gradients' spread.
// Never throws.
SweepCase CalculateSweepCase(const engine::CaseInputs &line, double erosionalC);

// The six frictional gradients, in the order of the results panel.
using engine::kGradients;

// The gradient a criterion looks at: one method's, or with no method the
// largest of the six (empty unless all six are set). Pa/m.
std::optional<double> CriterionGradient(const engine::CaseResults &results,
                                        std::optional<engine::ResultField> method);

// What a pipe must meet. Each limit is optional; a pipe whose calculation
// failed meets nothing, whatever the limits.
struct Criteria {
    std::optional<double> maxGradient;              // Pa/m
    std::optional<engine::ResultField> method;      // one of kGradients; empty: the largest of the six
    std::optional<double> maxErosionalRatio = 1.0;  // Vm / Ve
    std::optional<double> minMixtureVelocity;       // m/s
};

bool MeetsCriteria(const SweepCase &c, const Criteria &criteria);

// One row of the sizing table.
struct SizingRow {
    Pipe pipe;
    SweepCase c;  // the line in this pipe
};

// The line in every pipe: the line's internal diameter and wall thickness
// replaced by the pipe's, everything else as given.
std::vector<SizingRow> SizeLine(const engine::CaseInputs &line, std::span<const Pipe> pipes,
                                double erosionalC);

// The line with `pipe`'s internal diameter and wall thickness.
engine::CaseInputs InPipe(engine::CaseInputs line, const Pipe &pipe);

// The row of the smallest internal diameter among those that meet the
// criteria; the first such row in table order on a tie. Empty when none does.
std::optional<std::size_t> SmallestMeeting(std::span<const SizingRow> rows, const Criteria &criteria);

}  // namespace corvane::sizing
