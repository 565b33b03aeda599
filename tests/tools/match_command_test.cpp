// The contract of "corvane-calc match", run in-process: the JSON shape and
// names (calc's result names), the numbers are the matching core's, the
// gradients ranked, the CSV holds the same statistics, and a file that
// cannot be used is a message naming the row and the column, exit status 2
// and nothing on standard output.

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/casefields.h"
#include "matching/comparison.h"
#include "matching/measureddata.h"
#include "tests/support/tempdir.h"
#include "tools/commands.h"

namespace corvane::tools {
namespace {

// CORVANE_EXAMPLES names the examples directory and is defined by the build, not in this file.
const std::string kData = std::string(CORVANE_EXAMPLES) + "/matching-synthetic.csv";
const std::string kInputHeader =
    "massFlow,temperature,gaugePressure,atmosphericPressure,liquidDensity,liquidViscosity,surfaceTension,"
    "innerDiameter,wallThickness,roughness,inclination,gasDensity,gasViscosity,gasMassFraction";
// One row of values in the order of kInputHeader; tests append measured columns to it to build
// small CSV files.
const std::string kInputs = "2,293.15,500000,101325,998,0.001,0.072,0.0779,0.0055,4.6e-5,0,7,1.8e-5,0.03";

struct MatchRun {
    int status;
    std::string out;
    std::string err;
};

// input becomes standard input, which the command reads when the file argument is "-".
MatchRun Match(const Args &args, const std::string &input = {})
{
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = runMatch(args, CommandIo{in, out, err});
    return {status, out.str(), err.str()};
}

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened yields an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

matching::MeasuredData ExampleData()
{
    std::ifstream file(kData, std::ios::binary);
    // A read problem is recorded as a test failure, but whatever data were read are still
    // returned.
    matching::DataRead read = matching::ReadMeasuredData(file);
    EXPECT_FALSE(read.problem);
    return std::move(read.data);
}

matching::Comparison Expected(bool frictional, matching::RankBy rank = matching::RankBy::meanAbsError)
{
    // Aggregate-initializes MatchOptions with the frictional flag, a value-initialized middle
    // member and the ranking, giving the core's result for comparison with the command's output.
    return matching::Compare(ExampleData(), {frictional, {}, rank});
}

// The statistics of one method as the core has them, field by field.
void ExpectStatistics(const nlohmann::json &j, const matching::MethodStatistics &e)
{
    SCOPED_TRACE(engine::resultFieldName(e.method));
    EXPECT_EQ(j.at("method"), std::string(engine::resultFieldName(e.method)));
    EXPECT_EQ(j.at("n").get<std::size_t>(), e.stats.n);
    EXPECT_EQ(j.at("failed").get<std::size_t>(), e.stats.failed);
    const std::pair<const char *, std::optional<double>> values[] = {
        {"meanError", e.stats.meanError},
        {"meanAbsError", e.stats.meanAbsError},
        {"stdError", e.stats.stdError},
        {"rmsError", e.stats.rmsError},
        {"within10", e.stats.within10},
        {"within20", e.stats.within20},
        {"within30", e.stats.within30},
        {"fitFactor", e.stats.fitFactor},
        {"meanDifference", e.stats.meanDifference},
        {"meanAbsDifference", e.stats.meanAbsDifference},
        {"stdDifference", e.stats.stdDifference},
        {"relativePerformanceFactor", e.stats.relativePerformanceFactor},
    };
    for (const auto &[key, value] : values) {
        // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
        // to the next method.
        ASSERT_TRUE(j.contains(key)) << key;
        if (value)
            EXPECT_EQ(j.at(key).get<double>(), *value) << key;
        else
            EXPECT_TRUE(j.at(key).is_null()) << key;
    }
}

// The point gradients are the profile's with the same options.
TEST(MatchCommand, TakesTheProfilesHeadHoldupAndAccelerationalTerm)
{
    const MatchRun run = Match({kData, "--head-holdup", "own", "--acceleration", "published"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json.at("headHoldup"), "own");
    EXPECT_EQ(json.at("acceleration"), "published");
    std::ifstream file(kData, std::ios::binary);
    const matching::DataRead read = matching::ReadMeasuredData(file);
    matching::MatchOptions options;
    options.model.headHoldup = profile::HeadHoldup::own;
    options.model.acceleration = profile::Acceleration::published;
    // The expected values are computed with the same two model options the command was given, so
    // any gap lies in how the options are parsed or passed on.
    const matching::Comparison expected = matching::Compare(read.data, options);
    const auto &points = json.at("points");
    ASSERT_EQ(points.size(), expected.predictions.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t m = 0; m < matching::kGradientMethods.size(); ++m) {
            const auto &value =
                points[i].at(std::string(engine::resultFieldName(matching::kGradientMethods[m])));
            // Where the core has no prediction for a method at a point, the command must write
            // null.
            if (expected.predictions[i].gradients[m])
                EXPECT_EQ(value.get<double>(), *expected.predictions[i].gradients[m]);
            else
                EXPECT_TRUE(value.is_null());
        }

    // An unknown value is refused with status 2, and the message lists the accepted values.
    const MatchRun bad = Match({kData, "--acceleration", "fast"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--acceleration takes one of: homogeneous, published, none, not 'fast'"),
              std::string::npos)
        << bad.err;
}

TEST(MatchCommand, WritesTheRankedStatisticsAndThePointsAsTheCoreHasThem)
{
    for (const bool frictional : {false, true}) {
        SCOPED_TRACE(frictional ? "frictional" : "total");
        const MatchRun run = Match(frictional ? Args{kData, "--frictional"} : Args{kData});
        ASSERT_EQ(run.status, 0) << run.err;
        // A successful run writes nothing to standard error.
        EXPECT_EQ(run.err, "");
        const auto json = nlohmann::json::parse(run.out);
        EXPECT_EQ(json.at("gradient"), frictional ? "frictional" : "total");

        const matching::Comparison expected = Expected(frictional);
        const auto &gradients = json.at("gradients");
        ASSERT_EQ(gradients.size(), matching::kGradientMethods.size());
        for (std::size_t i = 0; i < gradients.size(); ++i) {
            ExpectStatistics(gradients[i], expected.gradients[i]);
            // The default ranking is meanAbsError, so each method's value must be no smaller than
            // the value before it.
            if (i > 0) {
                EXPECT_LE(gradients[i - 1].at("meanAbsError").get<double>(),
                          gradients[i].at("meanAbsError").get<double>());
            }
        }
        const auto &holdups = json.at("holdups");
        ASSERT_EQ(holdups.size(), matching::kHoldupMethods.size());
        for (std::size_t k = 0; k < holdups.size(); ++k)
            ExpectStatistics(holdups[k], expected.holdups[k]);

        const auto &points = json.at("points");
        ASSERT_EQ(points.size(), expected.predictions.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto &p = points[i];
            // In the example data every point has a value for every method, so these entries are
            // read as numbers.
            for (std::size_t m = 0; m < matching::kGradientMethods.size(); ++m)
                EXPECT_EQ(
                    p.at(std::string(engine::resultFieldName(matching::kGradientMethods[m]))).get<double>(),
                    *expected.predictions[i].gradients[m]);
            for (std::size_t k = 0; k < matching::kHoldupMethods.size(); ++k)
                EXPECT_EQ(
                    p.at(std::string(engine::resultFieldName(matching::kHoldupMethods[k]))).get<double>(),
                    *expected.predictions[i].holdups[k]);
        }
    }
}

// The example file's rows as they stand: names, measurements and the empty
// cells as null.
TEST(MatchCommand, EchoesEachPointsNameAndMeasurements)
{
    const MatchRun run = Match({kData});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto points = nlohmann::json::parse(run.out).at("points");
    EXPECT_EQ(points[0].at("name"), "S01 2 in, 3 bar(g), x 0.01, 0 deg");
    EXPECT_EQ(points[0].at("measuredGradient").get<double>(), 572.6);
    EXPECT_EQ(points[0].at("measuredHoldup").get<double>(), 0.437);
    // In the example file, row 2 has no measured holdup and row 13 no measured gradient; their
    // empty cells must come out as null.
    EXPECT_TRUE(points[2].at("measuredHoldup").is_null());
    EXPECT_TRUE(points[13].at("measuredGradient").is_null());
}

TEST(MatchCommand, ReadsStandardInputAndWritesTheStatisticsAsCsv)
{
    // "-" makes the command read the CSV from standard input, here the example file's own bytes.
    const MatchRun run = Match({"-", "--csv"}, ReadFile(kData));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(Match({kData}).out);
    std::istringstream lines(run.out);
    std::string header;
    std::getline(lines, header);
    EXPECT_EQ(header, "method,n,failed,meanError,meanAbsError,stdError,rmsError,within10,within20,within30,"
                      "fitFactor,meanDifference,meanAbsDifference,stdDifference,relativePerformanceFactor");
    std::vector<std::string> methods;
    // The first field of each CSV row is the method. The rows must list the JSON gradients and
    // then the JSON holdups, in the same order.
    for (std::string row; std::getline(lines, row);)
        methods.push_back(row.substr(0, row.find(',')));
    std::vector<std::string> expected;
    for (const char *list : {"gradients", "holdups"})
        for (const auto &m : json.at(list))
            expected.push_back(m.at("method"));
    EXPECT_EQ(methods, expected);
}

// Without a measuredHoldup column there is no holdup comparison, and a
// file without names gives null names.
TEST(MatchCommand, LeavesOutTheComparisonWhoseColumnIsAbsent)
{
    // No name column and no measuredHoldup column. The second row leaves measuredGradient empty,
    // so only the first row has a gradient to compare.
    const MatchRun run =
        Match({"-"}, kInputHeader + ",measuredGradient\n" + kInputs + ",900\n" + kInputs + ",\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json.at("gradients").size(), 6u);
    for (const auto &m : json.at("gradients"))
        EXPECT_EQ(m.at("n").get<int>() + m.at("failed").get<int>(), 1);
    EXPECT_TRUE(json.at("holdups").empty());
    ASSERT_EQ(json.at("points").size(), 2u);
    EXPECT_TRUE(json.at("points")[0].at("name").is_null());
    EXPECT_TRUE(json.at("points")[0].at("measuredHoldup").is_null());
    EXPECT_TRUE(json.at("points")[1].at("measuredGradient").is_null());
}

// --rank rpf orders the same statistics by the relative performance
// factor; every method is compared on the same points.
TEST(MatchCommand, RanksByTheRelativePerformanceFactorWhenAsked)
{
    const MatchRun run = Match({kData, "--rank", "rpf"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto gradients = nlohmann::json::parse(run.out).at("gradients");
    const matching::Comparison expected = Expected(false, matching::RankBy::relativePerformanceFactor);
    ASSERT_EQ(gradients.size(), expected.gradients.size());
    for (std::size_t i = 0; i < gradients.size(); ++i) {
        ExpectStatistics(gradients[i], expected.gradients[i]);
        // Every method is compared on the same points, so n matches the first method's n.
        EXPECT_EQ(gradients[i].at("n"), gradients[0].at("n"));
        if (i > 0) {
            EXPECT_LE(gradients[i - 1].at("relativePerformanceFactor").get<double>(),
                      gradients[i].at("relativePerformanceFactor").get<double>());
        }
    }
}

// --by adds the list "groups", each group's statistics the core's, and
// in CSV the groups' rows after the columns by and group.
TEST(MatchCommand, GivesTheStatisticsPerGroupWhenAsked)
{
    const matching::MeasuredData data = ExampleData();
    const matching::Comparison comparison = Expected(false);
    for (const auto &[name, by] : {std::pair{"pattern", matching::GroupBy::pattern},
                                   std::pair{"inclination", matching::GroupBy::inclination}}) {
        SCOPED_TRACE(name);
        // The expected groups come from the core's GroupGradients on the same predictions with the
        // default ranking.
        const auto expected =
            matching::GroupGradients(data, comparison.predictions, by, matching::RankBy::meanAbsError);
        ASSERT_FALSE(expected.empty());
        const MatchRun run = Match({kData, "--by", name});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto groups = nlohmann::json::parse(run.out).at("groups");
        ASSERT_EQ(groups.size(), expected.size());
        for (std::size_t g = 0; g < groups.size(); ++g) {
            EXPECT_EQ(groups[g].at("by"), name);
            EXPECT_EQ(groups[g].at("group"), expected[g].group);
            ASSERT_EQ(groups[g].at("gradients").size(), expected[g].gradients.size());
            for (std::size_t i = 0; i < expected[g].gradients.size(); ++i)
                ExpectStatistics(groups[g].at("gradients")[i], expected[g].gradients[i]);
        }
        const MatchRun csv = Match({kData, "--by", name, "--csv"});
        ASSERT_EQ(csv.status, 0) << csv.err;
        // rfind with start 0 can match only at position 0, so this is a prefix test on the CSV
        // header.
        EXPECT_EQ(csv.out.rfind("by,group,method,n,failed,", 0), 0u) << csv.out;
        // The first group row is the --by name, then the first group, then that group's
        // best-ranked method.
        const std::string firstRow = std::string(name) + "," + expected[0].group + "," +
                                     std::string(engine::resultFieldName(expected[0].gradients[0].method)) +
                                     ",";
        EXPECT_NE(csv.out.find("\n" + firstRow), std::string::npos) << csv.out;
    }
    // Without --by the JSON has no "groups" key at all.
    EXPECT_FALSE(nlohmann::json::parse(Match({kData}).out).contains("groups"));
}

struct BadUse {
    const char *name;
    // When data is not empty, it is written to data.csv and that path is put before the other
    // arguments.
    std::string data;  // written to a file given as the argument; empty: no file
    Args args;
    const char *message;  // a part of the message
};

class MatchCommandRefuses : public ::testing::TestWithParam<BadUse> {};

TEST_P(MatchCommandRefuses, WithAMessageAndNothingOnStandardOutput)
{
    project::testing::TempDir dir;
    Args args = GetParam().args;
    if (!GetParam().data.empty()) {
        const std::string path = dir.path("data.csv");
        std::ofstream(path, std::ios::binary) << GetParam().data;
        args.insert(args.begin(), path);
    }
    const MatchRun run = Match(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Every refusal message starts with the command's prefix.
    EXPECT_EQ(run.err.rfind("corvane-calc match: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

const std::string kHeader = "name," + kInputHeader + ",measuredGradient,measuredHoldup\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, MatchCommandRefuses, ::testing::Values(
    BadUse{"NotANumber",  kHeader + "a," + kInputs + ",900,0.4\nb," + kInputs + ",9OO,0.4\n", {},
           "data.csv: row 2 (line 3), column 'measuredGradient': '9OO' is not a finite number"},
    BadUse{"Zero",        kHeader + "a," + kInputs + ",900,0\n", {"--csv"},
           "row 1 (line 2), column 'measuredHoldup': a measurement of zero"},
    BadUse{"InputEmpty",  kHeader + "a," + kInputs.substr(0, kInputs.rfind(',') + 1) + ",900,0.4\n", {},
           "row 1 (line 2), column 'gasMassFraction': empty is not a finite number"},
    BadUse{"NoMeasured",  kInputHeader + ",name\n" + kInputs + ",a\n", {}, "line 1: no measured column"},
    BadUse{"NoFile",      "", {}, "name the file of measured points"},
    BadUse{"Missing",     "", {"/nonexistent/data.csv"}, "cannot open '/nonexistent/data.csv'"},
    BadUse{"TwoFiles",    "", {"a.csv", "b.csv"}, "unexpected argument 'b.csv'; try --help"},
    BadUse{"Unknown",     "", {"a.csv", "--total"}, "unknown option '--total'; try --help"},
    BadUse{"BadRank",     "", {"a.csv", "--rank", "rms"}, "--rank takes one of: error, rpf, not 'rms'; try --help"},
    BadUse{"NoRank",      "", {"a.csv", "--rank"}, "--rank needs a value; try --help"},
    BadUse{"BadGroup",    "", {"a.csv", "--by", "flow"}, "--by takes one of: pattern, inclination, not 'flow'; try --help"}
), [](const auto &info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace corvane::tools
