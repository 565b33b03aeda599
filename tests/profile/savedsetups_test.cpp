// The line routes saved beside a project: what is written reads back the
// same, wrong files are refused with the line and the reason and keep
// nothing, and the routes come back in SI.

#include <string>

#include <gtest/gtest.h>

#include "profile/savedsetups.h"

using namespace corvane::profile;

namespace {

SavedSetup Example()
{
    SavedSetup setup;
    setup.line = "Riser \"A\" – 2\"";  // quotes and a character outside Latin-1
    setup.distanceUnit = "ft";
    setup.elevationUnit = "m";
    setup.rows = {{SavedCell{"0", 0.0}, SavedCell{"0", 0.0}},
                  {SavedCell{"1000", 304.8}, SavedCell{"12.5", 12.5}},
                  {SavedCell{"", std::nullopt}, SavedCell{"", std::nullopt}},
                  {SavedCell{"2,000", std::nullopt}, SavedCell{"x", std::nullopt}}};
    setup.backward = true;
    setup.outletGaugePressure = 0.1 + 0.2;  // not a short decimal
    setup.outletPressureUnit = "bar";
    setup.headHoldup = HeadHoldup::flanigan;
    setup.acceleration = Acceleration::none;
    return setup;
}

}  // namespace

TEST(SavedSetups, WrittenSetupsReadBackTheSame)
{
    SavedSetup plain;
    plain.line = "Line 2";
    const std::vector<SavedSetup> setups{Example(), plain};
    const SavedSetupsRead read = DecodeSavedSetups(EncodeSavedSetups(setups));
    ASSERT_EQ(read.problem, "");
    EXPECT_EQ(read.setups, setups);
    EXPECT_EQ(read.setups[0].outletGaugePressure, 0.1 + 0.2);
    EXPECT_FALSE(read.setups[1].outletGaugePressure);
}

// A calibration handed to the Line Profile is saved with the routes and
// reads back to the same numbers; a file without one reads without one.
TEST(SavedSetups, TheCalibrationReadsBackTheSame)
{
    Calibration calibration;
    calibration.data = "field.csv";
    calibration.created = "2026-12-14T10:00:00Z";
    calibration.model.headHoldup = HeadHoldup::noSlip;
    calibration.points = 48;
    calibration.methods[2] = MethodCalibration{{1.0 / 3.0 + 1, 0.8}, true};
    calibration.methods[4] = MethodCalibration{{1.2, 1.0}, false};
    const std::vector<SavedSetup> setups{Example()};
    const SavedSetupsRead read = DecodeSavedSetups(EncodeSavedSetups(setups, calibration));
    ASSERT_EQ(read.problem, "");
    EXPECT_EQ(read.setups, setups);
    ASSERT_TRUE(read.calibration);
    EXPECT_EQ(CalibrationText(*read.calibration), CalibrationText(calibration));
    EXPECT_EQ(read.calibration->methods[2]->multipliers.friction, 1.0 / 3.0 + 1);
    EXPECT_FALSE(DecodeSavedSetups(EncodeSavedSetups(setups)).calibration);
    // A calibration and no route.
    EXPECT_TRUE(DecodeSavedSetups(EncodeSavedSetups({}, calibration)).calibration);
}

TEST(SavedSetups, PathBesideTheProject)
{
    EXPECT_EQ(SavedSetupsPath("/p/Plant.cvn"), "/p/Plant.routes.json");
    EXPECT_EQ(SavedSetupsPath("/p/Plant.CVN"), "/p/Plant.routes.json");
    EXPECT_EQ(SavedSetupsPath("/p/Plant.dat"), "/p/Plant.dat.routes.json");
    EXPECT_EQ(SavedSetupsPath("/p/.cvn"), "/p/.cvn.routes.json");
}

TEST(SavedSetups, RouteInSIWithEmptyRowsLeftOut)
{
    SavedSetup setup = Example();
    EXPECT_FALSE(SavedRoute(setup)) << "a row with text that is no number";
    setup.rows.pop_back();
    const auto route = SavedRoute(setup);
    ASSERT_TRUE(route);
    ASSERT_EQ(route->size(), 2u);
    EXPECT_EQ((*route)[1].distance, 304.8);
    EXPECT_EQ((*route)[1].elevation, 12.5);
}

TEST(SavedSetups, WrongFilesAreRefusedWithTheReason)
{
    const std::string line =
        R"({"line": "L", "distanceUnit": "m", "elevationUnit": "m", "rows": [], "direction": "forward",)"
        R"( "headHoldup": "beggs-brill", "acceleration": "homogeneous")";
    const auto file = [](const std::string &lines, const std::string &version = "1") {
        return R"({"format": "corvane line routes", "version": )" + version + R"(, "lines": [)" + lines +
               "]}";
    };
    const struct {
        std::string text;
        std::string problem;
    } cases[] = {
        {"", "the file is not JSON"},
        {"[1]", "the file is not a JSON object"},
        {R"({"format": "x", "version": 1, "lines": []})",
         R"(the file is not a file of line routes ("format" is not "corvane line routes"))"},
        {file("", "2"), "the file was written by a later version of the program (format version 2)"},
        {file("", "1.5"), R"("version" is not a whole number from 1)"},
        {file(line + "}," + line + "}"), R"(line "L" appears twice)"},
        {file("3"), "line 1: not an object"},
        {file(R"({"line": 3})"), R"(line 1: "line" is not a text)"},
        {file(R"({"line": "L"})"), R"(line "L": missing "distanceUnit")"},
        {file(line + R"(, "distanceUnit": "bar"})"), R"(line "L": "bar" is no unit of length)"},
        {file(line + R"(, "outletPressureUnit": "m"})"), R"(line "L": "m" is no unit of pressure)"},
        {file(line + R"(, "direction": "up"})"),
         R"(line "L": "direction" is "up", not "forward" or "backward")"},
        {file(line + R"(, "headHoldup": "guess"})"), R"(line "L": "headHoldup" is "guess", not one of )"},
        {file(line + R"(, "outletGaugePressure": "1"})"),
         R"(line "L": "outletGaugePressure" is not a number)"},
        {file(line + R"(, "rows": [{"distance": 0, "distanceText": "0", "elevation": 0}]})"),
         R"(line "L": row 1: missing "elevationText")"},
        {R"({"format": "corvane line routes", "version": 1, "lines": [], "calibration": 1})",
         "the calibration: "},
        {R"({"format": "corvane line routes", "version": 1, "lines": [], "calibration": {"format": "x"}})",
         "the calibration: "},
        {file(line + R"(, "rows": [{"distance": 1e999, "distanceText": "0", "elevation": 0, )"
                     R"("elevationText": "0"}]})"),
         "the file is not JSON"},
    };
    for (const auto &c : cases) {
        const SavedSetupsRead read = DecodeSavedSetups(c.text);
        EXPECT_EQ(read.problem.substr(0, c.problem.size()), c.problem) << c.text;
        EXPECT_FALSE(read.problem.empty()) << c.text;
        EXPECT_TRUE(read.setups.empty()) << c.text;
    }
}
