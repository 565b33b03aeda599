// The contract of "corvane-calc profile", run in-process: the JSON shape and
// names, the numbers are the profile core's, the CSV holds the same points,
// and a route or line that cannot be used is a message naming the row and
// the reason, exit status 2 and nothing on standard output.

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "profile/lineprofile.h"
#include "tests/support/tempdir.h"
#include "tools/commands.h"

namespace corvane::tools {
namespace {

const std::string kExamples = CORVANE_EXAMPLES;
const std::string kLine = kExamples + "/gas-condensate.json";
const std::string kRoute = kExamples + "/hilly-route.csv";

struct ProfileRun {
    int status;
    std::string out;
    std::string err;
};

ProfileRun Profile(const Args &args, const std::string &input = {})
{
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = runProfile(args, CommandIo{in, out, err});
    return {status, out.str(), err.str()};
}

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProfileCommand, WritesTheSixMethodsAsTheCoreMarchesThem)
{
    const ProfileRun run = Profile({kLine, "--route", kRoute, "--outlet-pressure", "2e6"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json.at("headHoldup"), "beggs-brill");
    EXPECT_EQ(json.at("acceleration"), "homogeneous");
    const auto &methods = json.at("methods");
    ASSERT_EQ(methods.size(), profile::kMethodCount);

    std::istringstream routeText(ReadFile(kRoute));
    const auto route = profile::ReadRouteCsv(routeText);
    engine::CaseInputs line{12.0,   293.15, 4.0e6,  101325.0, 750.0, 0.0005, 0.02,
                            0.2027, 0.0082, 4.6e-5, 0.0,      35.0,  1.2e-5, 0.7};
    profile::ProfileOptions options;
    options.outletGaugePressure = 2e6;
    const auto expected = profile::CalculateProfile(line, route.points, options);
    for (std::size_t m = 0; m < methods.size(); ++m) {
        const auto &j = methods[m];
        const auto &e = expected.methods[m];
        SCOPED_TRACE(j.at("method").get<std::string>());
        EXPECT_EQ(j.at("method"), std::string(engine::resultFieldName(engine::kGradients[m])));
        for (const char *key :
             {"inletGaugePressure", "outletGaugePressure", "frictionDrop", "elevationDrop",
              "accelerationDrop", "maxErosionalRatio", "maxErosionalRatioAt", "maxChokeRatio",
              "maxChokeRatioAt", "failed", "failedAt", "failure", "points"})
            EXPECT_TRUE(j.contains(key)) << key;
        EXPECT_EQ(j.at("outletGaugePressure").get<double>(), 2e6);
        if (e.inletGaugePressure)
            EXPECT_EQ(j.at("inletGaugePressure").get<double>(), *e.inletGaugePressure);
        else
            EXPECT_TRUE(j.at("inletGaugePressure").is_null());
        EXPECT_EQ(j.at("failed").get<bool>(), e.failed());
        EXPECT_EQ(j.at("frictionDrop").get<double>(), e.frictionDrop);
        ASSERT_EQ(j.at("points").size(), e.points.size());
        const auto &first = j.at("points").front();
        for (const char *key :
             {"distance", "elevation", "gaugePressure", "gasDensity", "mixtureVelocity", "holdup",
              "frictionGradient", "headDensity", "accelerationParameter", "erosionalRatio", "chokeRatio",
              "patternBaker", "patternTaitelDukler", "patternGovier"})
            EXPECT_TRUE(first.contains(key)) << key;
        EXPECT_EQ(first.at("gaugePressure").get<double>(), e.points.front().gaugePressure);
        EXPECT_EQ(first.at("chokeRatio").get<double>(), *e.points.front().chokeRatio);
        EXPECT_EQ(j.at("maxErosionalRatio").get<double>(), *e.maxErosionalRatio);
    }
    // Backward, the spread is of the inlet pressures.
    EXPECT_EQ(json.at("spread").at("at"), "inlet");
    EXPECT_EQ(json.at("spread").at("lowestGaugePressure").get<double>(), *expected.spread.lowest);
    EXPECT_EQ(json.at("spread").at("highestGaugePressure").get<double>(), *expected.spread.highest);
}

// The model's options reach the march, and a bad value names the accepted ones.
TEST(ProfileCommand, TakesTheHeadHoldupAndTheAccelerationalTerm)
{
    const ProfileRun run =
        Profile({kLine, "--route", kRoute, "--head-holdup", "flanigan", "--acceleration", "published"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json.at("headHoldup"), "flanigan");
    EXPECT_EQ(json.at("acceleration"), "published");
    std::istringstream routeText(ReadFile(kRoute));
    const auto route = profile::ReadRouteCsv(routeText);
    profile::ProfileOptions options;
    options.model.headHoldup = profile::HeadHoldup::flanigan;
    options.model.acceleration = profile::Acceleration::published;
    const engine::CaseInputs line{12.0,   293.15, 4.0e6,  101325.0, 750.0, 0.0005, 0.02,
                                  0.2027, 0.0082, 4.6e-5, 0.0,      35.0,  1.2e-5, 0.7};
    const auto expected = profile::CalculateProfile(line, route.points, options);
    for (std::size_t m = 0; m < profile::kMethodCount; ++m)
        EXPECT_EQ(json.at("methods")[m].at("elevationDrop").get<double>(), expected.methods[m].elevationDrop);
}

TEST(ProfileCommand, ReadsTheLineFromStandardInputAndWritesCsv)
{
    const ProfileRun run = Profile({"-", "--route", kRoute, "--csv", "--no-acceleration"}, ReadFile(kLine));
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string header;
    std::getline(lines, header);
    EXPECT_EQ(header, "method,distance,elevation,gaugePressure,gasDensity,mixtureVelocity,holdup,"
                      "frictionGradient,headDensity,accelerationParameter,erosionalRatio,chokeRatio,"
                      "patternBaker,patternTaitelDukler,patternGovier");
    int rows = 0;
    for (std::string row; std::getline(lines, row);)
        ++rows;
    EXPECT_EQ(rows, 6 * 101);
}

struct BadUse {
    const char *name;
    std::string routeText;  // written to a route file; empty: the shipped route
    Args extra;
    const char *message;  // a part of the message
};

class ProfileCommandRefuses : public ::testing::TestWithParam<BadUse> {};

TEST_P(ProfileCommandRefuses, WithAMessageAndNothingOnStandardOutput)
{
    project::testing::TempDir dir;
    std::string route = kRoute;
    if (!GetParam().routeText.empty()) {
        route = dir.path("route.csv");
        std::ofstream(route, std::ios::binary) << GetParam().routeText;
    }
    Args args{kLine, "--route", route};
    args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
    const ProfileRun run = Profile(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ProfileCommand, ProfileCommandRefuses, ::testing::Values(
    BadUse{"steepLeg",       "distance,elevation\n0,0\n100,5\n150,70\n", {}, "line 4 (point 3): the leg rises 65 m over only 50 m of pipe"},
    BadUse{"notIncreasing",  "distance,elevation\n0,0\n100,5\n90,5\n",   {}, "line 4 (point 3): the distance 90 m must be beyond"},
    BadUse{"badNumber",      "distance,elevation\n0,0\n1O0,5\n",         {}, "line 3 (point 2): the distance is not a number"},
    BadUse{"badOutlet",      "", {"--outlet-pressure", "5 bar"},             "--outlet-pressure takes a gauge pressure in Pa, not '5 bar'"},
    BadUse{"belowVacuum",    "", {"--outlet-pressure", "-2e5"},              "the outlet pressure must be above -atmospheric"},
    BadUse{"badHead",        "", {"--head-holdup", "dukler"},                "--head-holdup takes one of: beggs-brill, no-slip, hughmark, eaton, lockhart-martinelli, own, flanigan, woldesemayat-ghajar, steiner, smith, zivi, chisholm, armand, nicklin-wilkes-davidson, gregory-scott, huq-loth, not 'dukler'"},
    BadUse{"badAcceleration","", {"--acceleration"},                         "--acceleration needs a value; try --help"},
    BadUse{"unknownOption",  "", {"--fast"},                                 "unknown option '--fast'"}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

TEST(ProfileCommand, NeedsARouteAndAUsableLine)
{
    ProfileRun run = Profile({kLine});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--route ROUTE.csv"), std::string::npos);
    run = Profile({"-", "--route", kRoute}, R"({"massFlow": 1, "gaugePressure": 1e5, "atmosphericPressure": 0,
        "temperature": 293, "liquidDensity": 998, "liquidViscosity": 0.001, "surfaceTension": 0.07,
        "innerDiameter": 0.1, "wallThickness": 0.005, "roughness": 4.6e-5, "inclination": 0, "gasDensity": 2,
        "gasViscosity": 1.8e-5, "gasMassFraction": 0.1})");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("atmospheric pressure must be a positive number"), std::string::npos) << run.err;
}

TEST(ProfileCommand, HelpStatesTheAssumptions)
{
    const ProfileRun run = Profile({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Assumptions: isothermal flow, a gas of constant compressibility"),
              std::string::npos);
    EXPECT_NE(run.out.find("no mass transfer between the phases"), std::string::npos);
}

}  // namespace
}  // namespace corvane::tools
