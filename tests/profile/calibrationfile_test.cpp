// The calibration file: what is written reads back to the same numbers, bit
// for bit, and every file that is not a usable calibration is refused with
// its reason.

#include <string>

#include <gtest/gtest.h>

#include "profile/calibrationfile.h"

namespace corvane::profile {
namespace {

const std::string kHead =
    R"({"format": "corvane-calibration", "version": 1, "data": "field.csv", "dataModified": null,
        "created": "2026-12-14T04:00:00Z", "gradient": "total", "headHoldup": "beggs-brill",
        "acceleration": "homogeneous", "points": 12, "methods": )";

TEST(CalibrationFile, ReadsBackWhatItWrites)
{
    Calibration c;
    c.data = "field \"A\".csv";
    c.dataModified = "2026-12-01T10:00:00Z";
    c.created = "2026-12-14T04:00:00Z";
    c.model.headHoldup = HeadHoldup::flanigan;
    c.model.acceleration = Acceleration::published;
    c.points = 42;
    c.methods[1] = MethodCalibration{{1.0 / 3.0, 4.999999999999}, true};
    c.methods[3] = MethodCalibration{{0.2, 1.0}, false};
    const CalibrationRead r = ReadCalibration(CalibrationText(c));
    ASSERT_TRUE(r.problem.empty()) << r.problem;
    const Calibration &back = *r.calibration;
    EXPECT_EQ(back.data, c.data);
    EXPECT_EQ(back.dataModified, c.dataModified);
    EXPECT_EQ(back.created, c.created);
    EXPECT_FALSE(back.frictional);
    EXPECT_EQ(back.model.headHoldup, HeadHoldup::flanigan);
    EXPECT_EQ(back.model.acceleration, Acceleration::published);
    EXPECT_EQ(back.points, 42u);
    for (std::size_t m = 0; m < kMethodCount; ++m) {
        ASSERT_EQ(back.methods[m].has_value(), c.methods[m].has_value());
        if (!c.methods[m])
            continue;
        EXPECT_EQ(back.methods[m]->multipliers.friction, c.methods[m]->multipliers.friction);
        EXPECT_EQ(back.methods[m]->multipliers.head, c.methods[m]->multipliers.head);
        EXPECT_EQ(back.methods[m]->headDetermined, c.methods[m]->headDetermined);
    }
    const auto multipliers = MultipliersOf(back);
    EXPECT_EQ(multipliers[0].friction, 1.0);  // not listed: not calibrated
    EXPECT_EQ(multipliers[1].friction, 1.0 / 3.0);

    GradientModel model = c.model;
    EXPECT_EQ(CalibrationModelProblem(back, model), "");
    model.acceleration = Acceleration::none;
    EXPECT_EQ(CalibrationModelProblem(back, model),
              "the calibration was fitted with the accelerational term published, not none");
    model = {};
    EXPECT_EQ(CalibrationModelProblem(back, model),
              "the calibration was fitted with the head holdup flanigan, not beggs-brill");
}

struct BadFile {
    const char *name;
    std::string text;
    const char *reason;
};

class CalibrationFileRefuses : public ::testing::TestWithParam<BadFile> {};

TEST_P(CalibrationFileRefuses, WithItsReason)
{
    const CalibrationRead r = ReadCalibration(GetParam().text);
    EXPECT_FALSE(r.calibration);
    EXPECT_EQ(r.problem, GetParam().reason);
}

const std::string kMethod = R"({"method": "dpBeggsBrill", "headDetermined": true, )";

INSTANTIATE_TEST_SUITE_P(
    Cases, CalibrationFileRefuses,
    ::testing::Values(
        BadFile{"empty", "", "the file is not JSON"},
        BadFile{"notJson", "{\"format\": ", "the file is not JSON"},
        BadFile{"array", "[1, 2]", "the file is not a JSON object"},
        BadFile{"otherFormat", R"({"format": "corvane-project", "version": 1})",
                "the file is not a calibration (\"format\" must be \"corvane-calibration\")"},
        BadFile{"version2", R"({"format": "corvane-calibration", "version": 2})",
                "the calibration's \"version\" must be 1"},
        BadFile{"noData", R"({"format": "corvane-calibration", "version": 1})", "\"data\" must be a text"},
        BadFile{
            "badHead", std::string(kHead).replace(kHead.find("beggs-brill"), 11, "steep") + "[]}",
            "\"headHoldup\" must be one of: beggs-brill, no-slip, hughmark, eaton, lockhart-martinelli, own, "
            "flanigan, woldesemayat-ghajar, steiner, smith, zivi, chisholm, armand, nicklin-wilkes-davidson, "
            "gregory-scott, huq-loth"},
        BadFile{"negativePoints",
                std::string(kHead).replace(kHead.find("\"points\": 12") + 10, 2, "-1") + "[]}",
                "\"points\" must be a whole number"},
        BadFile{"methodsNotList", kHead + "{}}", "\"methods\" must be a list"},
        BadFile{"unknownMethod", kHead + R"([{"method": "dpFanning"}]})",
                "\"dpFanning\" is not one of the six methods"},
        BadFile{"twice",
                kHead + "[" + kMethod + R"("frictionMultiplier": 1, "headMultiplier": 1}, )" + kMethod +
                    R"("frictionMultiplier": 1, "headMultiplier": 1}]})",
                "dpBeggsBrill is listed twice"},
        BadFile{"textMultiplier",
                kHead + "[" + kMethod + R"("frictionMultiplier": "1.2", "headMultiplier": 1}]})",
                "dpBeggsBrill: \"frictionMultiplier\" and \"headMultiplier\" must be numbers"},
        BadFile{
            "tooLarge", kHead + "[" + kMethod + R"("frictionMultiplier": 5.01, "headMultiplier": 1}]})",
            "dpBeggsBrill: the friction multiplier 5.01 is outside 0.2 to 5: the method does not describe the data"},
        BadFile{
            "tooSmall", kHead + "[" + kMethod + R"("frictionMultiplier": 1, "headMultiplier": 0.19}]})",
            "dpBeggsBrill: the head multiplier 0.19 is outside 0.2 to 5: the method does not describe the data"},
        BadFile{
            "negative", kHead + "[" + kMethod + R"("frictionMultiplier": -1.2, "headMultiplier": 1}]})",
            "dpBeggsBrill: the friction multiplier -1.2 is outside 0.2 to 5: the method does not describe the data"},
        BadFile{"hugeNumber",
                kHead + "[" + kMethod + R"("frictionMultiplier": 1e999, "headMultiplier": 1}]})",
                "the file is not JSON"},
        BadFile{"noDetermined",
                kHead + R"([{"method": "dpBeggsBrill", "frictionMultiplier": 1, "headMultiplier": 1}]})",
                "dpBeggsBrill: \"headDetermined\" must be true or false"},
        BadFile{"tooLong", std::string(kMaxCalibrationBytes + 1, ' '),
                "the file is larger than a calibration can be"}),
    [](const ::testing::TestParamInfo<BadFile> &info) { return std::string(info.param.name); });

TEST(CalibrationFile, ThatDoesNotOpenIsRefused)
{
    EXPECT_EQ(ReadCalibrationFile("/nonexistent/calibration.json").problem, "cannot open the file");
}

}  // namespace
}  // namespace corvane::profile
