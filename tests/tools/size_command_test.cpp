// The contract of "corvane-calc size" and "corvane-calc turndown", run
// in-process: every row is the sizing core's row for that pipe, the JSON and
// CSV names are the documented ones, the turndown ends are the calculation
// at those flows, and bad usage is a message with exit status 2.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/calculatecase.h"
#include "engine/casefields.h"
#include "engine/methodlibrary.h"
#include "refdata/referencedb.h"
#include "sizing/linesizing.h"
#include "sizing/turndown.h"
#include "tools/commands.h"

namespace corvane::tools {
namespace {

using engine::CaseInputs;
using engine::ResultField;

// The air-water example line with 20 % gas by mass: small pipes fail at the
// Hughmark step, the others calculate.
constexpr CaseInputs kLine{2.0,    293.15, 500000.0, 101325.0, 998.0, 0.001,   0.072,
                           0.0779, 0.0055, 4.6e-05,  0.0,      7.0,   1.8e-05, 0.2};

std::string LineJson(const CaseInputs &line)
{
    nlohmann::json object;
    for (const auto &field : engine::kInputFields)
        object[std::string(field.name)] = line.*field.member;
    return object.dump();
}

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

CommandRun RunCommand(int (*command)(const Args &, CommandIo), const Args &args, const std::string &input)
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = command(args, CommandIo{in, out, err});
    return {status, out.str(), err.str()};
}

std::vector<sizing::Pipe> ShippedPipes()
{
    const std::string database = refdata::LocateReferenceDatabase(ProgramDirectory());
    std::vector<refdata::PipeSize> rows;
    std::string error;
    EXPECT_TRUE(refdata::ReadPipeSizes(database, rows, error)) << error;
    return sizing::StandardPipes(rows);
}

// A JSON value that is absent when the core has none, and the same double
// when it has one (numbers are written to round-trip).
void ExpectNumber(const nlohmann::json &row, const char *name, const std::optional<double> &expected)
{
    SCOPED_TRACE(name);
    if (!expected) {
        EXPECT_FALSE(row.contains(name));
        return;
    }
    ASSERT_TRUE(row.contains(name));
    EXPECT_EQ(row[name].get<double>(), *expected);
}

void ExpectSweepCase(const nlohmann::json &row, const sizing::SweepCase &c)
{
    ExpectNumber(row, "mixtureVelocity", c.mixtureVelocity);
    ExpectNumber(row, "erosionalVelocity", c.erosionalVelocity);
    ExpectNumber(row, "erosionalRatio", c.erosionalRatio);
    ExpectNumber(row, "gradientSpread", c.gradientSpread);
    for (int i = 0; i < engine::kNumericResultCount; ++i) {
        const auto f = static_cast<ResultField>(i);
        ExpectNumber(row, std::string(engine::resultFieldName(f)).c_str(),
                     engine::numericResult(c.results, f));
    }
    for (const ResultField f : engine::kPatternResults) {
        const std::string name(engine::resultFieldName(f));
        const auto &pattern = engine::patternResult(c.results, f);
        EXPECT_EQ(row.contains(name), pattern.has_value()) << name;
        if (pattern) {
            EXPECT_EQ(row[name], *pattern);
        }
    }
    EXPECT_EQ(row["failed"], c.results.failed());
    if (c.results.failedStep) {
        EXPECT_EQ(row["failedStep"], *c.results.failedStep);
        EXPECT_EQ(row["failedMethod"], std::string(engine::stepMethod(*c.results.failedStep)));
    } else {
        EXPECT_TRUE(row["failedStep"].is_null());
        EXPECT_TRUE(row["failedMethod"].is_null());
    }
}

TEST(SizeCommand, EveryRowIsTheSizingOfThatPipeWithTheCriteriaGiven)
{
    const CommandRun run =
        RunCommand(runSize,
                   {"-", "--max-gradient", "300", "--method", "dpBeggsBrill", "--max-erosional-ratio", "0.8",
                    "--erosional-c", "125", "--min-velocity", "1"},
                   LineJson(kLine));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto rows = nlohmann::json::parse(run.out);

    const std::vector<sizing::Pipe> pipes = ShippedPipes();
    const std::vector<sizing::SizingRow> expected = sizing::SizeLine(kLine, pipes, 125);
    const sizing::Criteria criteria{300.0, ResultField::dpBeggsBrill, 0.8, 1.0};
    const auto smallest = sizing::SmallestMeeting(expected, criteria);
    ASSERT_TRUE(smallest);
    ASSERT_EQ(rows.size(), expected.size());
    int failed = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const sizing::SizingRow &e = expected[i];
        SCOPED_TRACE(e.pipe.nps + " " + e.pipe.schedule);
        EXPECT_EQ(rows[i]["nps"], e.pipe.nps);
        EXPECT_EQ(rows[i]["schedule"], e.pipe.schedule);
        EXPECT_EQ(rows[i]["innerDiameter"].get<double>(), e.pipe.innerDiameter);
        EXPECT_EQ(rows[i]["wallThickness"].get<double>(), e.pipe.wallThickness);
        ExpectSweepCase(rows[i], e.c);
        EXPECT_EQ(rows[i]["meetsCriteria"], sizing::MeetsCriteria(e.c, criteria));
        EXPECT_EQ(rows[i]["smallestMeetingCriteria"], i == *smallest);
        failed += e.c.results.failed();
    }
    EXPECT_GT(failed, 0);
}

// --methods: each pipe's row ends with the library's values for the line in
// that pipe, null where a method has none; without it the rows are as before.
TEST(SizeCommand, MethodsAreTheLibrarysValuesInEachPipe)
{
    const CommandRun plain = RunCommand(runSize, {}, LineJson(kLine));
    const CommandRun run = RunCommand(runSize, {"--methods", "dpKimMudawar,holdupZivi"}, LineJson(kLine));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = nlohmann::json::parse(run.out);
    const auto plainRows = nlohmann::json::parse(plain.out);
    const std::vector<sizing::Pipe> pipes = ShippedPipes();
    ASSERT_EQ(rows.size(), pipes.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(pipes[i].nps + " " + pipes[i].schedule);
        nlohmann::json row = rows[i];
        for (const engine::Method m : {engine::Method::dpKimMudawar, engine::Method::holdupZivi}) {
            const std::string name(engine::methodInfo(m).name);
            const std::optional<double> expected = engine::EvaluateMethod(m, sizing::InPipe(kLine, pipes[i]));
            ASSERT_TRUE(row.contains(name));
            if (expected) {
                EXPECT_EQ(row[name].get<double>(), *expected);
            } else {
                EXPECT_TRUE(row[name].is_null());
            }
            row.erase(name);
        }
        EXPECT_EQ(row, plainRows[i]);
    }
    const CommandRun bad = RunCommand(runSize, {"--methods", "dpBeggsBrill"}, LineJson(kLine));
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err,
              "corvane-calc size: --methods takes names of the method library separated by commas, or all, "
              "not 'dpBeggsBrill': unknown method 'dpBeggsBrill'; try --help\n");
    // Not an option of the turndown.
    EXPECT_EQ(
        RunCommand(runTurndown, {"--methods", "all", "--nps", "3", "--schedule", "Sch40"}, LineJson(kLine))
            .status,
        2);
}

TEST(SizeCommand, CsvNamesTheColumnsAsJsonDoes)
{
    const CommandRun run = RunCommand(runSize, {"--csv"}, LineJson(kLine));
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream text(run.out);
    std::string header;
    std::getline(text, header);
    std::string expected = "nps,schedule,innerDiameter,wallThickness,mixtureVelocity,erosionalVelocity,"
                           "erosionalRatio,gradientSpread";
    for (int i = 0; i < engine::kNumericResultCount; ++i)
        expected += "," + std::string(engine::resultFieldName(static_cast<ResultField>(i)));
    expected +=
        ",patternBaker,patternTaitelDukler,patternGovier,failed,failedStep,failedMethod,meetsCriteria,"
        "smallestMeetingCriteria";
    EXPECT_EQ(header, expected);

    // A failed row: its method named, the results after it empty.
    std::string line;
    std::size_t rows = 0;
    bool sawFailed = false;
    while (std::getline(text, line)) {
        ++rows;
        if (line.find(",true,2,Hughmark,false,false") != std::string::npos)
            sawFailed = true;
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), std::count(header.begin(), header.end(), ','));
    }
    EXPECT_EQ(rows, ShippedPipes().size());
    EXPECT_TRUE(sawFailed);
}

TEST(TurndownCommand, EndsAreTheCalculationAtThoseFlows)
{
    const CommandRun run = RunCommand(
        runTurndown, {"--nps", "4", "--schedule", "sch40", "--from", "0.2", "--to", "1.2", "--points", "11"},
        LineJson(kLine));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto points = nlohmann::json::parse(run.out);
    ASSERT_EQ(points.size(), 11u);

    const std::vector<sizing::Pipe> pipes = ShippedPipes();
    const auto pipe = std::find_if(pipes.begin(), pipes.end(), [](const sizing::Pipe &p) {
        return p.nps == "4" && p.schedule == "Sch40";
    });
    ASSERT_NE(pipe, pipes.end());
    for (const auto &[index, fraction] : {std::pair{0u, 0.2}, std::pair{10u, 1.2}}) {
        SCOPED_TRACE(fraction);
        CaseInputs in = sizing::InPipe(kLine, *pipe);
        in.massFlow = kLine.massFlow * fraction;
        const auto &point = points[index];
        EXPECT_EQ(point["flowFraction"].get<double>(), fraction);
        EXPECT_EQ(point["massFlow"].get<double>(), in.massFlow);
        ExpectSweepCase(point, sizing::CalculateSweepCase(in, sizing::kDefaultErosionalC));
        const engine::CaseResults r = engine::CalculateCase(in);
        ASSERT_TRUE(r.bakerPoint && r.govierPoint);
        EXPECT_EQ(point["bakerX"].get<double>(), r.bakerPoint->x);
        EXPECT_EQ(point["bakerY"].get<double>(), r.bakerPoint->y);
        EXPECT_EQ(point["govierX"].get<double>(), r.govierPoint->x);
        EXPECT_EQ(point["govierY"].get<double>(), r.govierPoint->y);
    }
}

struct BadUsage {
    const char *why;
    bool turndown;
    Args args;
    std::string input;  // empty: the example line
    const char *message;
};

void PrintTo(const BadUsage &row, std::ostream *os)
{
    *os << row.why;
}

class BadUsages : public ::testing::TestWithParam<BadUsage> {};

TEST_P(BadUsages, AreAMessageAndExitStatusTwo)
{
    const BadUsage &row = GetParam();
    const CommandRun run = RunCommand(row.turndown ? runTurndown : runSize, row.args,
                                      row.input.empty() ? LineJson(kLine) : row.input);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(row.turndown ? "corvane-calc turndown: " : "corvane-calc size: ", 0), 0u)
        << run.err;
    EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
}

const Args kPipe{"--nps", "3", "--schedule", "Sch40"};

Args With(Args args, const Args &more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Commands, BadUsages, ::testing::Values(
    BadUsage{"gradient not a number",   false, {"--max-gradient", "abc"},        "", "--max-gradient takes a positive number"},
    BadUsage{"gradient negative",       false, {"--max-gradient", "-5"},         "", "--max-gradient takes a positive number"},
    BadUsage{"option without value",    false, {"--erosional-c"},                "", "--erosional-c needs a value; try --help"},
    BadUsage{"zero C",                  false, {"--erosional-c", "0"},           "", "--erosional-c takes a positive number"},
    BadUsage{"unknown method",          false, {"--method", "dpHughmark"},       "", "--method takes largest or one of: dpVdiHorizontal, dpVdiVertical, dpDuklerNoSlip, dpDuklerConstantSlip, dpBeggsBrill, dpLockhartMartinelli, not 'dpHughmark'; try --help"},
    BadUsage{"unknown option",          false, {"--bogus"},                      "", "unknown option '--bogus'; try --help"},
    BadUsage{"two files",               false, {"a.json", "b.json"},             "", "unexpected argument 'b.json'; try --help"},
    BadUsage{"missing file",            false, {"/nonexistent/line.json"},       "", "cannot open"},
    BadUsage{"malformed JSON",          false, {},                               "{\"massFlow\": ", "malformed JSON"},
    BadUsage{"missing input field",     false, {},                               "{\"massFlow\": 2}", "is missing"},
    BadUsage{"two lines",               false, {},                               "[{}, {}]", "is missing"},
    BadUsage{"no pipe named",           true,  {},                               "", "--nps and --schedule"},
    BadUsage{"size not a number",       true,  {"--nps", "3in", "--schedule", "Sch40"}, "", "--nps takes the nominal size"},
    BadUsage{"size not in the table",   true,  {"--nps", "7", "--schedule", "Sch40"},   "", "no pipe of nominal size 7"},
    BadUsage{"schedule not for size",   true,  {"--nps", "3", "--schedule", "Sch100"},  "", "has no Sch100 wall"},
    BadUsage{"range backwards",         true,  With(kPipe, {"--from", "1.5", "--to", "0.1"}), "", "smaller to a larger flow"},
    BadUsage{"one point",               true,  With(kPipe, {"--points", "1"}),   "", "--points takes a whole number"},
    BadUsage{"fractional points",       true,  With(kPipe, {"--points", "2.5"}), "", "--points takes a whole number"},
    BadUsage{"negative fraction",       true,  With(kPipe, {"--from", "-0.1"}),  "", "--from takes a positive number"}
));
// clang-format on

TEST(SizeCommand, TwoLinesAreRefusedByCount)
{
    const CommandRun run = RunCommand(runSize, {}, "[" + LineJson(kLine) + "," + LineJson(kLine) + "]");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("expected one line, found 2"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace corvane::tools
