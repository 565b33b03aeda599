// Field traverses: a traverse made from one method's own march gives that
// method no error and the first rank; a method that stops before a station
// counts it as failed and takes it out of the common stations; the reader's
// refusals name the traverse, the station and the reason.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/casefields.h"
#include "matching/traverses.h"
#include "profile/lineprofile.h"
#include "profile/route.h"

namespace corvane::matching {
namespace {

using engine::CaseInputs;

// Air and water in a 3 in pipe at 5 bar(g): the first line of
// data/examples/lines.csv.
CaseInputs AirWater()
{
    return {2.0, 293.15, 500000, 101325, 998, 0.001, 0.072, 0.0779, 0.0055, 4.6e-5, 0, 7.0, 1.8e-5, 0.03};
}

// A hilly route of 1.2 km, stations every 200 m.
const std::vector<profile::RoutePoint> kRoute = {{0, 0},    {200, 6},  {400, 15}, {600, 9},
                                                 {800, -4}, {1000, 2}, {1200, 20}};

// The traverse whose measured pressures are method `method`'s own march
// over kRoute from the line's pressure, at every station but the second
// (a route point only); the stations start 350 m along the pipe.
Traverse OwnMarch(std::size_t method, const profile::ProfileOptions &options = {})
{
    const profile::LineProfile march = profile::CalculateProfile(AirWater(), kRoute, options);
    Traverse t{"own march", AirWater(), {}};
    for (const profile::RoutePoint &r : kRoute) {
        Station s{350 + r.distance, r.elevation, std::nullopt};
        for (const profile::ProfilePoint &p : march.methods.at(method).points)
            if (p.distance == r.distance && t.stations.size() != 1)
                s.measuredPressure = p.gaugePressure;
        t.stations.push_back(s);
    }
    t.stations.front().measuredPressure = AirWater().gaugePressure;
    return t;
}

TEST(Traverses, AMethodsOwnMarchHasNoErrorAndRanksFirst)
{
    for (std::size_t method = 0; method < kGradientMethods.size(); ++method) {
        SCOPED_TRACE(engine::resultFieldName(kGradientMethods[method]));
        MatchOptions options;
        const TraverseComparison c = CompareTraverses({OwnMarch(method)}, options);
        ASSERT_EQ(c.drops.size(), kGradientMethods.size());
        EXPECT_EQ(c.drops.front().method, kGradientMethods[method]);
        const Statistics &s = c.drops.front().stats;
        EXPECT_EQ(s.n, 5u);  // seven stations, the first the start, the second unmeasured
        EXPECT_EQ(s.failed, 0u);
        EXPECT_NEAR(*s.meanAbsError, 0, 1e-6);
        EXPECT_NEAR(*s.meanAbsDifference, 0, 1e-3);  // Pa
        EXPECT_GT(*c.drops[1].stats.meanAbsError, 1e-3);
        // Under the other ranking too.
        options.rank = RankBy::relativePerformanceFactor;
        EXPECT_EQ(RankDrops(c.traverses, options.rank).front().method, kGradientMethods[method]);
    }
}

TEST(Traverses, TheDropsFollowTheModelOptionsAndTheMultipliers)
{
    // A march under another head holdup and a calibration is recovered only
    // under the same options.
    profile::ProfileOptions profileOptions;
    profileOptions.model.headHoldup = profile::HeadHoldup::noSlip;
    profileOptions.multipliers[2] = {1.3, 0.8};
    const Traverse t = OwnMarch(2, profileOptions);
    MatchOptions options;
    options.model = profileOptions.model;
    options.multipliers = profileOptions.multipliers;
    const TraverseDrops same = PredictDrops(t, options);
    const TraverseDrops plain = PredictDrops(t, MatchOptions{});
    for (std::size_t i = 2; i < t.stations.size(); ++i) {
        EXPECT_NEAR(*same.predicted[i][2], *same.measured[i], 1e-6 * std::abs(*same.measured[i]));
        EXPECT_GT(std::abs(*plain.predicted[i][2] - *plain.measured[i]), 1.0);
    }
}

TEST(Traverses, AMethodThatStopsCountsTheStationsBeyondAsFailed)
{
    // A friction multiplier of 4 on the first method uses the pressure up
    // within the route; the others reach every station.
    Traverse t = OwnMarch(4);
    MatchOptions options;
    options.multipliers[0].friction = 4;
    const TraverseDrops drops = PredictDrops(t, options);
    EXPECT_FALSE(drops.stops[0].empty());
    EXPECT_FALSE(drops.predicted.back()[0].has_value());
    std::size_t reached = 0;
    for (std::size_t i = 2; i < t.stations.size(); ++i)
        reached += drops.predicted[i][0].has_value() ? 1 : 0;
    ASSERT_LT(reached, 5u);
    ASSERT_GT(reached, 0u);
    for (std::size_t m = 1; m < kGradientMethods.size(); ++m) {
        EXPECT_TRUE(drops.stops[m].empty());
        EXPECT_TRUE(drops.predicted.back()[m].has_value());
    }

    const std::vector<MethodStatistics> ranked = RankDrops({drops}, RankBy::meanAbsError);
    for (const MethodStatistics &m : ranked) {
        SCOPED_TRACE(engine::resultFieldName(m.method));
        EXPECT_EQ(m.stats.n, reached);  // the common stations only
        EXPECT_EQ(m.stats.failed, m.method == kGradientMethods[0] ? 5 - reached : 0u);
    }
    EXPECT_EQ(ranked.front().method, kGradientMethods[4]);
}

const std::string kLine =
    R"({"massFlow": 2, "temperature": 293.15, "gaugePressure": 500000, "atmosphericPressure": 101325,
        "liquidDensity": 998, "liquidViscosity": 0.001, "surfaceTension": 0.072, "innerDiameter": 0.0779,
        "wallThickness": 0.0055, "roughness": 4.6e-5, "inclination": 0, "gasDensity": 7,
        "gasViscosity": 1.8e-5, "gasMassFraction": 0.03})";

std::string File(const std::string &stations, const std::string &name = R"("A")",
                 const std::string &line = kLine)
{
    return R"({"traverses": [{"name": "ok", "line": )" + kLine +
           R"(, "stations": [{"distance": 0, "elevation": 0, "measuredPressure": 5e5},
                             {"distance": 100, "elevation": 0, "measuredPressure": 4.9e5}]},
                            {"name": )" +
           name + R"(, "line": )" + line + R"(, "stations": )" + stations + "}]}";
}

const std::string kStations = R"([{"distance": 50, "elevation": 1},
    {"distance": 150, "elevation": 2, "measuredPressure": 400000},
    {"distance": 300, "elevation": 5, "measuredPressure": null},
    {"distance": 450, "elevation": 3, "measuredPressure": 380000}])";

TEST(Traverses, AGoodFileIsReadWithItsRoutePoints)
{
    std::istringstream in("\xEF\xBB\xBF" + File(kStations));
    const TraversesRead read = ReadTraverses(in);
    ASSERT_FALSE(read.problem) << DescribeProblem(*read.problem);
    ASSERT_EQ(read.traverses.size(), 2u);
    const Traverse &t = read.traverses[1];
    EXPECT_EQ(t.name, "A");
    EXPECT_EQ(t.line.innerDiameter, 0.0779);
    ASSERT_EQ(t.stations.size(), 4u);
    EXPECT_FALSE(t.stations[0].measuredPressure);
    EXPECT_FALSE(t.stations[2].measuredPressure);
    EXPECT_EQ(t.stations[3].measuredPressure, 380000);
    const TraverseDrops drops = PredictDrops(t, MatchOptions{});
    EXPECT_EQ(drops.first, 1u);
    EXPECT_FALSE(drops.predicted[0][0]);  // before the first measured station
    EXPECT_TRUE(drops.predicted[2][0]);   // a route point is marched through
    EXPECT_EQ(drops.measured[3], 20000);
}

TEST(Traverses, BadFilesAreRefusedWithTheTraverseTheStationAndTheReason)
{
    // clang-format off
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "the file is not JSON (at byte 1)"},
        {"{\"traverses\": [", "the file is not JSON (at byte 16)"},
        {"[1, 2]", "the file must hold an object with the list \"traverses\""},
        {"{}", "missing member \"traverses\""},
        {"{\"traverses\": {}}", "\"traverses\" is not a list"},
        {"{\"traverses\": []}", "the list \"traverses\" is empty"},
        {"{\"traverses\": [3]}", "traverse 1: a traverse is an object with \"name\", \"line\" and \"stations\""},
        {File(kStations, "7"), "traverse 2: \"name\" is not a text"},
        {R"({"traverses": [{"name": "X", "stations": []}]})", "traverse 1 (\"X\"): missing member \"line\""},
        {File(kStations, R"("B")", R"({"massFlow": 1})"), "traverse 2 (\"B\"): line: field 'temperature' is missing"},
        {File("{}"), "traverse 2 (\"A\"): \"stations\" is not a list"},
        {File(R"([{"distance": 0, "elevation": 0, "measuredPressure": 5e5}, 4])"),
         "traverse 2 (\"A\"), station 2: a station is an object with \"distance\" and \"elevation\""},
        {File(R"([{"distance": 0, "measuredPressure": 5e5}])"), "traverse 2 (\"A\"), station 1: missing member \"elevation\""},
        {File(R"([{"distance": "0", "elevation": 0}])"), "traverse 2 (\"A\"), station 1: \"distance\" is not a number"},
        {File(R"([{"distance": 1e999, "elevation": 0}])"), "the file is not JSON: a number is too large"},
        {File(R"([{"distance": 0, "elevation": 0, "measuredPressure": true}])"),
         "traverse 2 (\"A\"), station 1: \"measuredPressure\" is not a number"},
        {File(R"([{"distance": 0, "elevation": 0, "measuredPressure": 5e5}, {"distance": 10, "elevation": 0}])"),
         "traverse 2 (\"A\"): a traverse needs at least two stations with a measured pressure, not 1"},
        {File(R"([{"distance": 0, "elevation": 0, "measuredPressure": 5e5},
                  {"distance": 0, "elevation": 0, "measuredPressure": 4e5}])"),
         "traverse 2 (\"A\"), station 2: the distance 0 m must be beyond the previous station's 0 m"},
        {File(R"([{"distance": 100, "elevation": 0, "measuredPressure": 5e5},
                  {"distance": 90, "elevation": 0, "measuredPressure": 4e5}])"),
         "traverse 2 (\"A\"), station 2: the distance 90 m must be beyond the previous station's 100 m"},
        {File(R"([{"distance": 0, "elevation": 0, "measuredPressure": 5e5},
                  {"distance": 10, "elevation": 20, "measuredPressure": 4e5}])"),
         "traverse 2 (\"A\"), station 2: the leg rises 20 m over only 10 m of pipe"},
        {File(R"([{"distance": 0, "elevation": 0, "measuredPressure": -2e5},
                  {"distance": 10, "elevation": 0, "measuredPressure": -3e5}])"),
         "traverse 2 (\"A\"), station 1: the line cannot be marched from this station's measured pressure: "
         "the line's absolute pressure (gauge + atmospheric) must be positive"},
        {File(R"([{"distance": 0, "elevation": 0, "measuredPressure": 5e5},
                  {"distance": 10, "elevation": 0, "measuredPressure": -2e5}])"),
         "traverse 2 (\"A\"), station 2: the measured pressure -200000 Pa is not above -atmospheric (-101325 Pa)"},
        {File(R"([{"distance": 0, "elevation": 0, "measuredPressure": 5e5},
                  {"distance": 10, "elevation": 0, "measuredPressure": 4e5},
                  {"distance": 20, "elevation": 0, "measuredPressure": 5e5}])"),
         "traverse 2 (\"A\"), station 3: the measured pressure equals that of station 1, the first measured: "
         "a drop of zero cannot be compared"},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        const TraversesRead read = ReadTraverses(in);
        ASSERT_TRUE(read.problem);
        EXPECT_TRUE(read.traverses.empty());
        EXPECT_EQ(DescribeProblem(*read.problem), c.message);
    }
}

TEST(Traverses, AFileOfTraversesIsToldFromACsvOfPoints)
{
    EXPECT_TRUE(IsTraversesText("{\"traverses\": []}"));
    EXPECT_TRUE(IsTraversesText("\xEF\xBB\xBF \r\n\t{"));
    EXPECT_FALSE(IsTraversesText("massFlow,temperature\n"));
    EXPECT_FALSE(IsTraversesText("\xEF\xBB\xBFname,massFlow"));
    EXPECT_FALSE(IsTraversesText("  "));
}

}  // namespace
}  // namespace corvane::matching
