#include "sizing/linesizing.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/calculatecase.h"
#include "engine/casefields.h"
#include "engine/derivedflow.h"
#include "refdata/referencedb.h"

namespace corvane::sizing {
namespace {

using engine::CaseInputs;
using engine::CaseResults;
using engine::ResultField;

const std::string kDatabase = CORVANE_TEST_REFERENCE_DATABASE;

// The air-water example line of data/examples, with 20 % gas by mass: in the
// smaller pipes the Hughmark step cannot be computed, so the table holds
// failed rows between calculated ones.
constexpr CaseInputs kAirWater{2.0,    293.15, 500000.0, 101325.0, 998.0, 0.001,   0.072,
                               0.0779, 0.0055, 4.6e-05,  0.0,      7.0,   1.8e-05, 0.2};

void ExpectSameResults(const CaseResults &actual, const CaseResults &expected)
{
    for (int i = 0; i < engine::kNumericResultCount; ++i) {
        const auto f = static_cast<ResultField>(i);
        SCOPED_TRACE(std::string(engine::resultFieldName(f)));
        // Bit for bit: the row is that calculation, not an estimate of it.
        EXPECT_EQ(engine::numericResult(actual, f), engine::numericResult(expected, f));
    }
    for (const ResultField f : engine::kPatternResults)
        EXPECT_EQ(engine::patternResult(actual, f), engine::patternResult(expected, f));
    EXPECT_EQ(actual.failedStep, expected.failedStep);
    EXPECT_EQ(actual.bakerPoint.has_value(), expected.bakerPoint.has_value());
    EXPECT_EQ(actual.govierPoint.has_value(), expected.govierPoint.has_value());
}

TEST(SizingTable, EveryRowIsTheCalculationOfThatPipe)
{
    std::vector<refdata::PipeSize> table;
    std::string error;
    ASSERT_TRUE(refdata::ReadPipeSizes(kDatabase, table, error)) << error;

    const std::vector<Pipe> pipes = StandardPipes(table);
    const std::vector<SizingRow> rows = SizeLine(kAirWater, pipes, kDefaultErosionalC);
    ASSERT_EQ(rows.size(), pipes.size());

    // Walk the table independently: one row per size and schedule with a
    // wall, in table order, lengths converted from inches here.
    std::size_t next = 0;
    int failed = 0;
    for (const refdata::PipeSize &size : table) {
        for (std::size_t s = 0; s < refdata::kScheduleCount; ++s) {
            const double wallInch = size.wallThicknessInch[s].value_or(0);
            if (wallInch == 0 || !size.outsideDiameterInch)
                continue;
            ASSERT_LT(next, rows.size());
            const SizingRow &row = rows[next++];
            SCOPED_TRACE(size.dnText + " " + std::string(refdata::kScheduleNames[s]));
            EXPECT_EQ(row.pipe.nps, size.dnText);
            EXPECT_EQ(row.pipe.schedule, refdata::kScheduleNames[s]);
            const double wall = wallInch * 0.0254;  // in -> m
            const double inner = *size.outsideDiameterInch * 0.0254 - 2 * wall;
            EXPECT_EQ(row.pipe.wallThickness, wall);
            EXPECT_EQ(row.pipe.innerDiameter, inner);

            CaseInputs in = kAirWater;
            in.innerDiameter = inner;
            in.wallThickness = wall;
            ExpectSameResults(row.c.results, engine::CalculateCase(in));
            const auto flow = engine::ComputeDerivedFlow(in);
            ASSERT_TRUE(flow);
            EXPECT_EQ(row.c.mixtureVelocity, flow->mixtureVelocity);
            failed += row.c.results.failed();
        }
    }
    EXPECT_EQ(next, rows.size());
    // The line reaches both kinds of row.
    EXPECT_GT(failed, 0);
    EXPECT_LT(failed, int(rows.size()));
}

TEST(StandardPipes, SkipSchedulesThatDoNotExistAndRowsWithoutABore)
{
    std::vector<refdata::PipeSize> table(4);
    table[0].dn = 1;
    table[0].dnText = "1";
    table[0].outsideDiameterInch = 1.315;
    table[0].wallThicknessInch[0] = 0.133;  // Std
    table[0].wallThicknessInch[1] = 0.0;    // XS: zero, no such pipe
    table[0].wallThicknessInch[6] = 0.133;  // Sch40, the same wall as Std: a row of its own
    table[1].dn = 2;
    table[1].dnText = "2";  // no outside diameter
    table[1].wallThicknessInch[0] = 0.154;
    table[2].dn = 0.5;
    table[2].dnText = "0.5";
    table[2].outsideDiameterInch = 0.84;
    table[2].wallThicknessInch[2] = 0.42;    // XXS: half the outside diameter, no bore
    table[2].wallThicknessInch[12] = 0.188;  // Sch160
    table[3].dn = 3;
    table[3].dnText = "3";
    table[3].outsideDiameterInch = 3.5;  // every wall blank

    const std::vector<Pipe> pipes = StandardPipes(table);
    ASSERT_EQ(pipes.size(), 3u);
    EXPECT_EQ(pipes[0].nps, "1");
    EXPECT_EQ(pipes[0].schedule, "Std");
    EXPECT_EQ(pipes[1].schedule, "Sch40");
    EXPECT_EQ(pipes[2].nps, "0.5");
    EXPECT_EQ(pipes[2].schedule, "Sch160");
    EXPECT_EQ(pipes[2].nominalInch, 0.5);
    EXPECT_EQ(pipes[2].outsideDiameter, 0.84 * 0.0254);
    EXPECT_EQ(pipes[2].innerDiameter, 0.84 * 0.0254 - 2 * (0.188 * 0.0254));
}

// A pipe by its size's value and its schedule's name, case aside; else what
// the table has.
TEST(FindPipe, BySizeValueAndScheduleNameOrWhatTheTableHas)
{
    const std::vector<Pipe> pipes = {
        {"0.5", 0.5, "Std", 0.02, 0.002, 0.016},
        {"3", 3, "Std", 0.09, 0.005, 0.08},
        {"3", 3, "Sch40", 0.09, 0.005, 0.08},
        {"3", 3, "Sch80", 0.09, 0.007, 0.076},
    };
    const struct {
        double nominal;
        const char *nps;
        const char *schedule;
        int index;  // -1: not found
        const char *problem;
    } cases[] = {
        {3, "3.0", "sch40", 2, ""},
        {3, "3", "Std", 1, ""},
        {0.5, ".5", "STD", 0, ""},
        {7, "7", "Sch40", -1, "no pipe of nominal size 7 in in the table; sizes: 0.5 3"},
        {3, "3.0", "Sch100", -1,
         "nominal size 3 in has no Sch100 wall in the table; schedules: Std Sch40 Sch80"},
    };
    for (const auto &c : cases) {
        const PipeLookup found = FindPipe(pipes, c.nominal, c.nps, c.schedule);
        EXPECT_EQ(found.pipe, c.index < 0 ? nullptr : &pipes[std::size_t(c.index)])
            << c.nps << ' ' << c.schedule;
        EXPECT_EQ(found.problem, c.problem);
    }
}

// API RP 14E: Ve = C / sqrt(rho_m), ft/s with rho_m in lb/ft3.
struct ErosionalRow {
    const char *source;
    double c;
    double densityLbPerFt3;
    double expectedFeetPerSecond;
    double tolerance;  // relative, from the precision of the worked value
};

void PrintTo(const ErosionalRow &row, std::ostream *os)
{
    *os << row.source;
}

class ErosionalVelocities : public ::testing::TestWithParam<ErosionalRow> {};

TEST_P(ErosionalVelocities, MatchTheHandWorkedValue)
{
    const ErosionalRow &row = GetParam();
    const double density = row.densityLbPerFt3 * 16.018463373960138;  // lb/ft3 -> kg/m3
    const auto ve = ErosionalVelocity(density, row.c);
    ASSERT_TRUE(ve);
    EXPECT_NEAR(*ve / 0.3048, row.expectedFeetPerSecond,
                row.tolerance * row.expectedFeetPerSecond);  // m/s -> ft/s
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ApiRp14e, ErosionalVelocities, ::testing::Values(
    // C = 100, rho_m = 6.25 lb/ft3 (100.115 kg/m3): Ve = 100 / 2.5 = 40 ft/s (12.192 m/s)
    ErosionalRow{"C 100, 6.25 lb/ft3",       100, 6.25,  40,        1e-14},
    // C = 100, rho_m = 1 lb/ft3: Ve = 100 ft/s
    ErosionalRow{"C 100, 1 lb/ft3",          100, 1,     100,       1e-14},
    // C = 125 (intermittent service), rho_m = 25 lb/ft3: Ve = 125 / 5 = 25 ft/s
    ErosionalRow{"C 125, 25 lb/ft3",         125, 25,    25,        1e-14},
    // C = 150, rho_m = 62.4 lb/ft3 (water): Ve = 150 / 7.899367 = 18.98886 ft/s
    ErosionalRow{"C 150, water 62.4 lb/ft3", 150, 62.4,  18.98886,  5e-7}
));
// clang-format on

TEST(ErosionalVelocity, HasNoValueWithoutAPositiveDensity)
{
    EXPECT_FALSE(ErosionalVelocity(0, 100));
    EXPECT_FALSE(ErosionalVelocity(-1, 100));
    EXPECT_FALSE(ErosionalVelocity(std::numeric_limits<double>::quiet_NaN(), 100));
    EXPECT_FALSE(ErosionalVelocity(std::numeric_limits<double>::infinity(), 100));
    EXPECT_FALSE(ErosionalVelocity(100, std::numeric_limits<double>::quiet_NaN()));
}

TEST(SweepCase, ErosionalRatioOfTheExampleLine)
{
    // The air-water example line (3 % gas by mass) worked by hand:
    //   QL = 2 x 0.97 / 998 = 0.00194389 m3/s,  QG = 2 x 0.03 / 7 = 0.00857143 m3/s
    //   rho_m = W / (QL + QG) = 2 / 0.01051532 = 190.199 kg/m3 = 11.8737 lb/ft3
    //   Ve = 100 / sqrt(11.8737) = 29.0206 ft/s = 8.84548 m/s
    //   Vm = 0.01051532 / (pi 0.0779^2 / 4) = 0.01051532 / 0.00476612 = 2.20626 m/s
    //   Vm / Ve = 2.20626 / 8.84548 = 0.249423
    CaseInputs line = kAirWater;
    line.gasMassFraction = 0.03;
    const SweepCase c = CalculateSweepCase(line, 100);
    ASSERT_TRUE(c.mixtureDensity && c.erosionalVelocity && c.mixtureVelocity && c.erosionalRatio);
    EXPECT_NEAR(*c.mixtureDensity, 190.199, 0.001);
    EXPECT_NEAR(*c.erosionalVelocity / 0.3048, 29.0206, 0.0001);
    EXPECT_NEAR(*c.mixtureVelocity, 2.20626, 0.00001);
    EXPECT_NEAR(*c.erosionalRatio, 0.249423, 0.000001);
    // The spread of the six gradients of this line (engine reference values):
    // Lockhart-Martinelli 163.626 over VDI horizontal 78.765 Pa/m.
    ASSERT_TRUE(c.gradientSpread);
    EXPECT_NEAR(*c.gradientSpread, 163.62579580144228 / 78.76535281989216, 1e-13);
}

// A small table of made-up rows for the criteria: internal diameter,
// gradients (all six the same but VDI horizontal), Vm and Vm/Ve.
SizingRow FixtureRow(const char *nps, double inner, double gradient, double vdiHorizontal, double vm,
                     double ratio, std::optional<int> failedStep = std::nullopt)
{
    SizingRow row;
    row.pipe.nps = nps;
    row.pipe.schedule = "Sch40";
    row.pipe.innerDiameter = inner;
    if (!failedStep) {
        for (const ResultField f : kGradients)
            row.c.results.*std::get<engine::NumberMember>(engine::resultInfo(f).member) = gradient;
        row.c.results.dpVdiHorizontal = vdiHorizontal;
    }
    row.c.results.failedStep = failedStep;
    row.c.mixtureVelocity = vm;
    row.c.erosionalRatio = ratio;
    return row;
}

const std::vector<SizingRow> &Fixture()
{
    // clang-format off
    static const std::vector<SizingRow> rows = {
        //          nps    ID m    dP/dL  VDI-H  Vm    Vm/Ve
        FixtureRow("1",    0.026, 9000,  8000,  12.0, 1.40),
        FixtureRow("1.5",  0.040, 2500,  5000,  7.0,  0.80),
        // the smallest bore that would pass everything, but its calculation failed
        FixtureRow("1.25", 0.035, 0,     0,     9.0,  0.90, 2),
        FixtureRow("2",    0.052, 800,   600,   4.0,  0.45),
        FixtureRow("2x",   0.052, 800,   600,   4.0,  0.45),  // the same bore, later in the table
        FixtureRow("3",    0.078, 150,   100,   1.8,  0.20),
        FixtureRow("4",    0.102, 40,    30,    1.0,  0.11),
    };
    // clang-format on
    return rows;
}

struct CriteriaRow {
    const char *why;
    Criteria criteria;
    std::vector<bool> meets;
    std::optional<std::size_t> smallest;
};

void PrintTo(const CriteriaRow &row, std::ostream *os)
{
    *os << row.why;
}

class CriteriaOnFixture : public ::testing::TestWithParam<CriteriaRow> {};

TEST_P(CriteriaOnFixture, MarkRowsAndPickTheSmallestBore)
{
    const CriteriaRow &row = GetParam();
    std::vector<bool> meets;
    for (const SizingRow &r : Fixture())
        meets.push_back(MeetsCriteria(r.c, row.criteria));
    EXPECT_EQ(meets, row.meets);
    EXPECT_EQ(SmallestMeeting(Fixture(), row.criteria), row.smallest);
}

constexpr auto kVdiH = ResultField::dpVdiHorizontal;
constexpr auto kNone = std::nullopt;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Limits, CriteriaOnFixture, ::testing::Values(
    CriteriaRow{"default: Vm/Ve up to 1",
        Criteria{},
        {false, true, false, true, true, true, true}, 1},
    CriteriaRow{"largest gradient up to 1000 Pa/m",
        Criteria{1000.0, kNone, 1.0, kNone},
        {false, false, false, true, true, true, true}, 3},
    CriteriaRow{"VDI horizontal up to 5000 Pa/m",
        Criteria{5000.0, kVdiH, 1.0, kNone},
        {false, true, false, true, true, true, true}, 1},
    CriteriaRow{"the limit itself passes",
        Criteria{800.0, kNone, 0.45, kNone},
        {false, false, false, true, true, true, true}, 3},
    CriteriaRow{"no erosional limit: the 1 in passes",
        Criteria{kNone, kNone, kNone, kNone},
        {true, true, false, true, true, true, true}, 0},
    CriteriaRow{"at least 1.5 m/s",
        Criteria{200.0, kNone, 1.0, 1.5},
        {false, false, false, false, false, true, false}, 5},
    CriteriaRow{"nothing passes",
        Criteria{10.0, kNone, 1.0, kNone},
        {false, false, false, false, false, false, false}, kNone}
));
// clang-format on

}  // namespace
}  // namespace corvane::sizing
