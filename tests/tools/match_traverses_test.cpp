// "corvane-calc match --traverses": the JSON has the drops' statistics and
// the measured stations as the matching core has them, the CSV the same
// statistics, the model options are the profile's, and a file that cannot be
// used is a message naming the traverse and the station, exit status 2 (also
// from the built program) and nothing on standard output.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/casefields.h"
#include "matching/comparison.h"
#include "matching/comparisontext.h"
#include "matching/traversecalibration.h"
#include "matching/traverses.h"
#include "tests/support/tempdir.h"
#include "tools/commands.h"

namespace corvane::tools {
namespace {

// CORVANE_EXAMPLES is defined by the build; this is the example traverse file.
const std::string kTraverses = std::string(CORVANE_EXAMPLES) + "/traverses-synthetic.json";

struct MatchRun {
    int status;
    std::string out;
    std::string err;
};

MatchRun Match(const Args &args, const std::string &input = {})
{
    std::istringstream in(input);
    std::ostringstream out, err;
    // input is standard input, which the command reads for "--traverses -".
    const int status = runMatch(args, CommandIo{in, out, err});
    return {status, out.str(), err.str()};
}

std::vector<matching::Traverse> ExampleTraverses()
{
    std::ifstream file(kTraverses, std::ios::binary);
    matching::TraversesRead read = matching::ReadTraverses(file);
    // The streamed message is evaluated only when the expectation fails, that is, only when
    // problem holds a value.
    EXPECT_FALSE(read.problem) << matching::DescribeProblem(*read.problem);
    return std::move(read.traverses);
}

TEST(MatchTraverses, WritesTheRankedDropsAndTheStationsAsTheCoreHasThem)
{
    const std::vector<matching::Traverse> traverses = ExampleTraverses();
    for (const bool rpf : {false, true}) {
        matching::MatchOptions options;
        // The command is run with no-slip head holdup and the chosen ranking, and each option is
        // matched here in the core's options.
        options.model.headHoldup = profile::HeadHoldup::noSlip;
        options.rank = rpf ? matching::RankBy::relativePerformanceFactor : matching::RankBy::meanAbsError;
        const matching::TraverseComparison expected = matching::CompareTraverses(traverses, options);
        const MatchRun run =
            Match({"--traverses", kTraverses, "--head-holdup", "no-slip", "--rank", rpf ? "rpf" : "error"});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto json = nlohmann::json::parse(run.out);
        EXPECT_EQ(json.at("headHoldup"), "no-slip");
        // No --acceleration was given, so the output reports the default, homogeneous.
        EXPECT_EQ(json.at("acceleration"), "homogeneous");
        // In traverse mode the output has drops and stations in place of gradients and points.
        EXPECT_FALSE(json.contains("gradients"));
        EXPECT_FALSE(json.contains("points"));
        ASSERT_EQ(json.at("drops").size(), expected.drops.size());
        for (std::size_t i = 0; i < expected.drops.size(); ++i) {
            const matching::MethodStatistics &e = expected.drops[i];
            const nlohmann::json &j = json.at("drops")[i];
            EXPECT_EQ(j.at("method"), std::string(engine::resultFieldName(e.method)));
            EXPECT_EQ(j.at("n").get<std::size_t>(), e.stats.n);
            EXPECT_EQ(j.at("failed").get<std::size_t>(), e.stats.failed);
            // Each column is read through its pointer to member, so every statistic the text form
            // knows is checked, null wherever the core has none.
            for (const matching::StatisticsColumn &column : matching::kStatisticsColumns) {
                const std::optional<double> &value = e.stats.*column.member;
                if (value)
                    EXPECT_EQ(j.at(std::string(column.name)).get<double>(), *value) << column.name;
                else
                    EXPECT_TRUE(j.at(std::string(column.name)).is_null()) << column.name;
            }
        }

        // One entry per measured station after each traverse's first.
        const nlohmann::json &stations = json.at("stations");
        // k walks the output's stations in order: traverses in file order, stations in their own
        // order, skipping those with no measured drop.
        std::size_t k = 0;
        for (std::size_t t = 0; t < traverses.size(); ++t)
            for (std::size_t i = 0; i < traverses[t].stations.size(); ++i) {
                const std::optional<double> &measured = expected.traverses[t].measured[i];
                if (!measured)
                    continue;
                ASSERT_LT(k, stations.size());
                const nlohmann::json &s = stations[k++];
                EXPECT_EQ(s.at("traverse"), traverses[t].name);
                EXPECT_EQ(s.at("distance").get<double>(), traverses[t].stations[i].distance);
                EXPECT_EQ(s.at("measuredDrop").get<double>(), *measured);
                for (std::size_t m = 0; m < matching::kGradientMethods.size(); ++m) {
                    const nlohmann::json &p =
                        s.at(std::string(engine::resultFieldName(matching::kGradientMethods[m])));
                    const std::optional<double> &e = expected.traverses[t].predicted[i][m];
                    if (e)
                        EXPECT_EQ(p.get<double>(), *e);
                    else
                        EXPECT_TRUE(p.is_null());
                }
            }
        // All output stations were matched and none are extra; more than ten ensures the check did
        // not pass on a near-empty list.
        EXPECT_EQ(k, stations.size());
        EXPECT_GT(k, 10u);
    }
}

TEST(MatchTraverses, ReadsStandardInputAndWritesTheStatisticsAsCsv)
{
    std::ifstream file(kTraverses, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The file's text is fed through standard input, with no acceleration term and CSV output.
    const MatchRun run = Match({"--traverses", "-", "--csv", "--acceleration", "none"}, text);
    ASSERT_EQ(run.status, 0) << run.err;
    matching::MatchOptions options;
    options.model.acceleration = profile::Acceleration::none;
    matching::Comparison statistics;
    statistics.gradients = matching::CompareTraverses(ExampleTraverses(), options).drops;
    // The CSV must equal the core's statistics text when the drops stand in the gradients' place,
    // so points and traverses share one CSV form.
    EXPECT_EQ(run.out, matching::StatisticsText(statistics, matching::TextForm::Csv));
}

struct BadTraverses {
    const char *name;
    // When data is not empty, "--traverses" and the written file's path are put before the other
    // arguments.
    std::string data;  // written to a file given to --traverses; empty: none
    Args args;
    const char *message;  // a part of the message
};

class MatchTraversesRefuses : public ::testing::TestWithParam<BadTraverses> {};

TEST_P(MatchTraversesRefuses, WithAMessageAndNothingOnStandardOutput)
{
    project::testing::TempDir dir;
    Args args = GetParam().args;
    if (!GetParam().data.empty()) {
        const std::string path = dir.path("traverses.json");
        std::ofstream(path, std::ios::binary) << GetParam().data;
        args.insert(args.begin(), {"--traverses", path});
    }
    const MatchRun run = Match(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("corvane-calc match: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// One traverse with two stations, only the first of which has a measured pressure, so it has one
// measured station where two are needed. The cases below also refuse CSV text as JSON, a second
// data file, and the options that apply only to points.
const std::string kOneStation =
    R"({"traverses": [{"name": "T", "line": {"massFlow": 2, "temperature": 293.15, "gaugePressure": 5e5,
       "atmosphericPressure": 101325, "liquidDensity": 998, "liquidViscosity": 0.001, "surfaceTension": 0.072,
       "innerDiameter": 0.0779, "wallThickness": 0.0055, "roughness": 4.6e-5, "inclination": 0,
       "gasDensity": 7, "gasViscosity": 1.8e-5, "gasMassFraction": 0.03},
       "stations": [{"distance": 0, "elevation": 0, "measuredPressure": 5e5}, {"distance": 10, "elevation": 0}]}]})";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, MatchTraversesRefuses, ::testing::Values(
    BadTraverses{"NotJson",     "massFlow,temperature\n1,2\n", {}, "traverses.json: the file is not JSON (at byte 1)"},
    BadTraverses{"OneMeasured", kOneStation, {"--csv"},
                 "traverses.json: traverse 1 (\"T\"): a traverse needs at least two stations with a measured pressure, not 1"},
    BadTraverses{"Missing",     "", {"--traverses", "/nonexistent/t.json"}, "cannot open '/nonexistent/t.json'"},
    BadTraverses{"NoFile",      "", {"--traverses"}, "--traverses needs a value; try --help"},
    BadTraverses{"AndPoints",   "", {"--traverses", "t.json", "data.csv"}, "--traverses FILE is the one data file"},
    BadTraverses{"Frictional",  "", {"--traverses", "t.json", "--frictional"},
                 "--frictional applies to measured points, not to traverses"},
    BadTraverses{"ByGroup",     "", {"--traverses", "t.json", "--by", "pattern"},
                 "--by applies to measured points, not to traverses"}
), [](const auto &info) { return std::string(info.param.name); });
// clang-format on

// --calibrate on traverses gives the core's fits, --folds the fits by
// traverse, --save-calibration a file that --calibration then predicts
// with: the drops are then those of the calibrated marches, and the CSV
// gives the multipliers beside each method's statistics.
TEST(MatchTraverses, CalibratesOnTheDropsAndPredictsWithTheSavedCalibration)
{
    const std::vector<matching::Traverse> traverses = ExampleTraverses();
    const matching::MatchOptions options;
    // The reference results come from the core: the published comparison, the fits on it, and
    // three-fold cross-validation.
    const matching::TraverseComparison published = matching::CompareTraverses(traverses, options);
    const std::vector<matching::MethodCalibration> fits =
        matching::CalibrateTraverses(traverses, published, options);
    const std::vector<matching::MethodStatistics> held =
        matching::CrossValidateTraverses(traverses, published, options, 3);

    project::testing::TempDir dir;
    const std::string saved = dir.path("calibration.json");
    // One run calibrates, cross-validates with three folds and saves the calibration to a file.
    const MatchRun run =
        Match({"--traverses", kTraverses, "--calibrate", "--folds", "3", "--save-calibration", saved});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const nlohmann::json json = nlohmann::json::parse(run.out);
    const nlohmann::json &calibration = json.at("calibration");
    ASSERT_EQ(calibration.size(), fits.size());
    for (std::size_t i = 0; i < fits.size(); ++i) {
        SCOPED_TRACE(i);
        const nlohmann::json &c = calibration[i];
        EXPECT_EQ(c.at("method"), engine::resultFieldName(fits[i].method));
        EXPECT_EQ(c.at("frictionMultiplier").get<double>(), fits[i].fit.multipliers.friction);
        EXPECT_EQ(c.at("headMultiplier").get<double>(), fits[i].fit.multipliers.head);
        EXPECT_EQ(c.at("headDetermined").get<bool>(), fits[i].fit.headDetermined);
        // Each method's "before" count must equal the first method's published count.
        EXPECT_EQ(c.at("before").at("n").get<std::size_t>(), published.drops.front().stats.n);
        EXPECT_EQ(c.at("after").at("meanAbsError").get<double>(), *fits[i].after.meanAbsError);
    }
    EXPECT_EQ(json.at("crossValidation").at("folds"), 3);
    const nlohmann::json &crossValidation = json.at("crossValidation").at("methods");
    ASSERT_EQ(crossValidation.size(), held.size());
    for (std::size_t i = 0; i < held.size(); ++i)
        EXPECT_EQ(crossValidation[i].at("meanAbsError").get<double>(), *held[i].stats.meanAbsError);

    // The saved file, applied: the drops of the calibrated marches.
    matching::MethodMultipliers multipliers{};
    // The multipliers are placed by each method's position in kGradientMethods, and only fits that
    // are ok are used; other methods keep value-initialized multipliers.
    for (const matching::MethodCalibration &c : fits)
        for (std::size_t m = 0; m < matching::kGradientMethods.size(); ++m)
            if (matching::kGradientMethods[m] == c.method && c.fit.ok())
                multipliers[m] = c.fit.multipliers;
    matching::MatchOptions calibratedOptions = options;
    calibratedOptions.multipliers = multipliers;
    const matching::TraverseComparison calibrated = matching::CompareTraverses(traverses, calibratedOptions);
    const MatchRun applied = Match({"--traverses", kTraverses, "--calibration", saved});
    ASSERT_EQ(applied.status, 0) << applied.err;
    const nlohmann::json appliedJson = nlohmann::json::parse(applied.out);
    // The points reported under calibrationApplied equal the published number of compared drops.
    EXPECT_EQ(appliedJson.at("calibrationApplied").at("points"), published.drops.front().stats.n);
    EXPECT_EQ(appliedJson.at("drops")[0].at("meanAbsError").get<double>(),
              *calibrated.drops.front().stats.meanAbsError);
    const MatchRun csv = Match({"--traverses", kTraverses, "--calibration", saved, "--csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    matching::Comparison statistics;
    statistics.gradients = calibrated.drops;
    // Given the multipliers, the CSV text adds the friction and head multiplier columns after each
    // method's statistics.
    EXPECT_EQ(csv.out, matching::StatisticsText(statistics, matching::TextForm::Csv, &multipliers));
    EXPECT_NE(csv.out.find(",frictionMultiplier,headMultiplier\n"), std::string::npos);

    // More folds than traverses.
    const MatchRun folds = Match({"--traverses", kTraverses, "--folds", "4"});
    EXPECT_EQ(folds.status, 2);
    EXPECT_EQ(folds.out, "");
    EXPECT_EQ(folds.err, "corvane-calc match: --folds 4 needs as many traverses with a station every method "
                         "reaches; the data have 3\n");
}

// Runs the built program through the shell, so the real process exit status is checked and not
// only runMatch's return value.
TEST(MatchTraverses, TheProgramExitsWithStatusTwoOnABadFile)
{
    project::testing::TempDir dir;
    const std::string path = dir.path("bad.json");
    // An empty traverse list is a bad file.
    std::ofstream(path, std::ios::binary) << R"({"traverses": []})";
    // The paths are single-quoted for the shell, and the two output streams are redirected to
    // files in the temporary directory.
    const std::string command = std::string(CORVANE_CALC) + " match --traverses '" + path + "' >'" +
                                dir.path("out") + "' 2>'" + dir.path("err") + "'";
    // std::system returns a wait status here, so WIFEXITED and WEXITSTATUS are needed to read the
    // exit code.
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    std::ifstream err(dir.path("err"));
    const std::string message{std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>()};
    EXPECT_EQ(message, "corvane-calc match: " + path + ": the list \"traverses\" is empty\n");
    // peek returns end of file only when the redirected standard output is empty.
    EXPECT_EQ(std::ifstream(dir.path("out")).peek(), std::char_traits<char>::eof());
}

}  // namespace
}  // namespace corvane::tools
