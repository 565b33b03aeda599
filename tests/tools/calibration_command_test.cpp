// The calibration through corvane-calc, run in-process: "match --calibrate"
// gives back the multipliers a method made the data with and ranks it
// first, "--folds" adds the held-out statistics, "--save-calibration" writes
// a file that "profile --calibration" and "match --calibration" apply as the
// multipliers set by hand would, an existing file is not replaced without
// --overwrite, and a calibration file that cannot be used is exit status 2
// with a message.

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/casefields.h"
#include "matching/comparison.h"
#include "profile/calibrationfile.h"
#include "profile/lineprofile.h"
#include "tests/support/airwaterline.h"
#include "tests/support/tempdir.h"
#include "tools/commands.h"
#include "units/numbertext.h"

namespace corvane::tools {
namespace {

// Every path below is built on the examples directory named by CORVANE_EXAMPLES, and the refusal
// cases reuse this same line and route so that only the calibration file or options differ between
// runs.
const std::string kExamples = CORVANE_EXAMPLES;
const std::string kLine = kExamples + "/gas-condensate.json";
const std::string kRoute = kExamples + "/hilly-route.csv";

// Holds the exit status and everything the command wrote to each stream, so a test can check that
// a refused command left out empty and wrote exactly one message to err.
struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

// Gives the command an empty input stream and fresh output streams, so each call starts with no
// input and its output is captured apart from other calls; the command's return value is taken as
// the exit status.
template <class Command> CommandRun Call(Command command, const Args &args)
{
    std::istringstream in;
    std::ostringstream out, err;
    const int status = command(args, CommandIo{in, out, err});
    return {status, out.str(), err.str()};
}

// Reads in binary so that byte-for-byte comparisons see exactly what was written, including the
// trailing space appended in the overwrite check; a file that cannot be opened reads as an empty
// string.
std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The static_assert ties this index to dpBeggsBrill, so reordering kGradients fails the build
// instead of letting the tests check the wrong method.
constexpr std::size_t kBeggsBrill = 4;  // in kGradients, the results panel's order
static_assert(engine::kGradients[kBeggsBrill] == engine::ResultField::dpBeggsBrill);

// Forty air-water points over three bores, several pressures, fluxes and
// gas fractions, level and inclined (every fifth level), measured as
// Beggs-Brill with c_F = 1.2 and c_H = 0.8 predicts them, 1 % scatter.
std::string MadeData()
{
    // The header is each input field name followed by a comma, then measuredGradient as the last
    // column, in the same order that the values of each row are appended below.
    std::string text;
    for (const auto &field : engine::kInputFields)
        (text += field.name) += ',';
    text += "measuredGradient\n";
    // Only the Beggs-Brill slot gets multipliers; the other methods keep the options' defaults, so
    // the made data match Beggs-Brill scaled and no other method exactly.
    matching::MatchOptions options;
    options.multipliers[kBeggsBrill] = {1.2, 0.8};
    constexpr double kInclinations[] = {0, 5, 20, 45, 90};
    constexpr double kBores[] = {0.0525, 0.0779, 0.1541};  // m
    // The moduli 3, 4, 11, 5 and 7 are chosen so that bores, pressures, fluxes, inclinations and
    // gas fractions vary out of step; for i = 7: bore 0.0779 m, gauge 2e5 + 3e5·3 = 1.1e6 Pa,
    // first argument 300 + 150·7 = 1350, inclination 20, fraction 0.005 + 0.02·0 = 0.005.
    for (int i = 0; i < 40; ++i) {
        const double bore = kBores[i % 3];
        const double gauge = 2e5 + 3e5 * (i % 4);  // Pa
        const engine::CaseInputs in = testing::AirWaterLine(300 + 150 * (i % 11), bore, gauge,
                                                            kInclinations[i % 5], 0.005 + 0.02 * (i % 7));
        // The member pointer in each field reads the matching input, so values come out in the
        // header's column order.
        for (const auto &field : engine::kInputFields) {
            units::AppendNumber(text, in.*field.member);
            text += ',';
        }
        // The optional is dereferenced without a check, so every made point is taken to have a
        // Beggs-Brill prediction.
        const auto p = matching::Predict(in, options).gradients[kBeggsBrill];
        // The factor 1 + 0.01·sin(1.3·i) stays within ±1 % and is the same on every run, so the
        // test is repeatable; for i = 1 it is about 1.0096.
        units::AppendNumber(text, *p * (1 + 0.01 * std::sin(1.3 * i)));
        text += '\n';
    }
    return text;
}

TEST(CalibrationCommand, FitsRanksCrossValidatesAndSaves)
{
    project::testing::TempDir dir;
    const std::string data = dir.path("made.csv");
    // The temporary stream is flushed and closed at the end of this statement, before runMatch
    // opens the file.
    std::ofstream(data, std::ios::binary) << MadeData();
    const std::string saved = dir.path("calibration.json");

    // One call fits, runs five-fold cross-validation and saves, so all three results must agree
    // with the same fit.
    const CommandRun run = Call(runMatch, {data, "--calibrate", "--folds", "5", "--save-calibration", saved});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    const auto &calibration = json.at("calibration");
    // Six entries, ranked best first; because the data were made by Beggs-Brill, it is expected to
    // rank first.
    ASSERT_EQ(calibration.size(), 6u);
    const auto &best = calibration[0];
    EXPECT_EQ(best.at("method"), "dpBeggsBrill");
    // The 0.01 tolerance leaves room for the 1 % scatter added to the measurements.
    EXPECT_NEAR(best.at("frictionMultiplier").get<double>(), 1.2, 0.01);
    EXPECT_NEAR(best.at("headMultiplier").get<double>(), 0.8, 0.01);
    EXPECT_GT(best.at("frictionMultiplierStdError").get<double>(), 0);
    // The inclined rows are what let the head multiplier be fitted; the level-only test below
    // expects the opposite.
    EXPECT_TRUE(best.at("headDetermined").get<bool>());
    // "before" and "after" have the keys of the per-method statistics.
    const auto &ranked = json.at("gradients")[0];
    for (const char *side : {"before", "after"})
        for (const auto &[key, value] : ranked.items()) {
            if (key != "method") {
                EXPECT_TRUE(best.at(side).contains(key)) << side << ' ' << key;
            }
        }
    // The "before" statistics must equal the uncalibrated Beggs-Brill row exactly, not merely
    // closely.
    for (const auto &m : json.at("gradients")) {
        if (m.at("method") == "dpBeggsBrill") {
            EXPECT_EQ(m.at("meanAbsError"), best.at("before").at("meanAbsError"));
        }
    }
    EXPECT_LT(best.at("after").at("meanAbsError").get<double>(), 1.0);

    const auto &held = json.at("crossValidation");
    EXPECT_EQ(held.at("folds"), 5);
    ASSERT_EQ(held.at("methods").size(), 6u);
    EXPECT_EQ(held.at("methods")[0].at("method"), "dpBeggsBrill");
    // Each fold predicts points left out of its own fit, so its RMS error is expected to be no
    // better than the in-sample error after fitting all points.
    EXPECT_GE(held.at("methods")[0].at("rmsError").get<double>(),
              best.at("after").at("rmsError").get<double>());

    // The file holds the fit, with the data's name and the options.
    const profile::CalibrationRead read = profile::ReadCalibrationFile(saved);
    ASSERT_EQ(read.problem, "");
    // Only the data file's name is stored, not the temporary directory it lives in.
    EXPECT_EQ(read.calibration->data, "made.csv");
    EXPECT_TRUE(read.calibration->dataModified);
    EXPECT_EQ(read.calibration->points, 40u);
    // Exact equality: the saved multiplier must read back as the same double that the JSON output
    // printed.
    EXPECT_EQ(read.calibration->methods[kBeggsBrill]->multipliers.friction,
              best.at("frictionMultiplier").get<double>());

    // Saved again: refused without --overwrite, the file untouched.
    const std::string before = ReadFile(saved);
    // Appending a space makes the file differ from anything a save would write, so the later
    // comparison with before + ' ' shows the refused call left it untouched.
    std::ofstream(saved, std::ios::binary) << before << ' ';
    const CommandRun again = Call(runMatch, {data, "--save-calibration", saved});
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "corvane-calc match: '" + saved + "' exists; add --overwrite to replace it\n");
    EXPECT_EQ(ReadFile(saved), before + ' ');
    EXPECT_EQ(Call(runMatch, {data, "--save-calibration", saved, "--overwrite"}).status, 0);
    // With --overwrite the whole file is rewritten, so it ends in a newline again instead of the
    // appended space.
    EXPECT_EQ(ReadFile(saved).back(), '\n');
}

TEST(CalibrationCommand, LeavesTheHeadAloneOnLevelData)
{
    project::testing::TempDir dir;
    const std::string data = dir.path("level.csv");
    std::string text = MadeData();
    // Only the level rows (every fifth from the first).
    std::istringstream lines(text);
    std::string line, level;
    // The header row is kept as it is.
    std::getline(lines, line);
    level = line + '\n';
    // i counts data rows from 0, so i % 5 == 0 picks the rows MadeData built with inclination
    // kInclinations[0] = 0: eight of the forty.
    for (int i = 0; std::getline(lines, line); ++i)
        if (i % 5 == 0)
            level += line + '\n';
    std::ofstream(data, std::ios::binary) << level;
    const CommandRun run = Call(runMatch, {data, "--calibrate"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json out = nlohmann::json::parse(run.out);
    for (const auto &m : out.at("calibration")) {
        // With no inclined rows the head term cannot be fitted for any method, so it stays at 1.0
        // with a null standard error.
        EXPECT_FALSE(m.at("headDetermined").get<bool>());
        EXPECT_EQ(m.at("headMultiplier").get<double>(), 1.0);
        EXPECT_TRUE(m.at("headMultiplierStdError").is_null());
    }
}

// A calibration file of the given multipliers for Beggs-Brill.
std::string WriteCalibration(const project::testing::TempDir &dir, const profile::Multipliers &c,
                             profile::HeadHoldup head = profile::HeadHoldup::beggsBrill)
{
    // A fixed creation time keeps the written text the same on every run.
    profile::Calibration calibration;
    calibration.data = "field.csv";
    calibration.created = "2026-12-14T04:00:00Z";
    calibration.model.headHoldup = head;
    calibration.points = 20;
    // Only the Beggs-Brill entry is set; the other methods are left without a calibration.
    calibration.methods[kBeggsBrill] = profile::MethodCalibration{c, true};
    // The same name is used on every call, so writing twice in one directory replaces the earlier
    // file.
    const std::string path = dir.path("calibration.json");
    std::ofstream(path, std::ios::binary) << profile::CalibrationText(calibration);
    return path;
}

TEST(CalibrationCommand, ProfileWithACalibrationIsTheProfileWithItsMultipliers)
{
    project::testing::TempDir dir;
    const std::string path = WriteCalibration(dir, {1.2, 0.8});
    const CommandRun run = Call(runProfile, {kLine, "--route", kRoute, "--calibration", path});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json.at("calibration").at("file"), path);
    EXPECT_EQ(json.at("calibration").at("data"), "field.csv");

    std::istringstream routeText(ReadFile(kRoute));
    const auto route = profile::ReadRouteCsv(routeText);
    // These inputs are expected to be the line in gas-condensate.json, so the direct calculations
    // below start from the same case that the command reads.
    const engine::CaseInputs line{12.0,   293.15, 4.0e6,  101325.0, 750.0, 0.0005, 0.02,
                                  0.2027, 0.0082, 4.6e-5, 0.0,      35.0,  1.2e-5, 0.7};
    profile::ProfileOptions options;
    const auto plain = profile::CalculateProfile(line, route.points, options);
    options.multipliers[kBeggsBrill] = {1.2, 0.8};
    const auto byHand = profile::CalculateProfile(line, route.points, options);
    for (std::size_t m = 0; m < profile::kMethodCount; ++m) {
        const auto &j = json.at("methods")[m];
        SCOPED_TRACE(j.at("method").get<std::string>());
        // Exact equality: a calibration file must act precisely as the same multipliers set by
        // hand.
        EXPECT_EQ(j.at("outletGaugePressure").get<double>(), *byHand.methods[m].outletGaugePressure);
        EXPECT_EQ(j.at("elevationDrop").get<double>(), byHand.methods[m].elevationDrop);
        EXPECT_EQ(j.at("outletGaugePressureUncalibrated").get<double>(),
                  *plain.methods[m].outletGaugePressure);
        EXPECT_EQ(j.at("frictionMultiplier").get<double>(), m == kBeggsBrill ? 1.2 : 1.0);
        EXPECT_EQ(j.at("headMultiplier").get<double>(), m == kBeggsBrill ? 0.8 : 1.0);
    }
    // Guards the comparisons above; if the multipliers changed nothing, they would pass even with
    // the calibration ignored.
    EXPECT_NE(*byHand.methods[kBeggsBrill].outletGaugePressure,
              *plain.methods[kBeggsBrill].outletGaugePressure);

    // The CSV says so on every row.
    const CommandRun csv = Call(runProfile, {kLine, "--route", kRoute, "--calibration", path, "--csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::istringstream rows(csv.out);
    std::string header, row;
    std::getline(rows, header);
    EXPECT_NE(header.find(",frictionMultiplier,headMultiplier,gaugePressureUncalibrated,calibration"),
              std::string::npos);
    std::getline(rows, row);
    // The calibration path is the last column, and only the first data row is checked against it.
    EXPECT_EQ(row.substr(row.size() - path.size()), path);
}

TEST(CalibrationCommand, MatchWithACalibrationPredictsWithItsMultipliers)
{
    project::testing::TempDir dir;
    const std::string path = WriteCalibration(dir, {1.2, 0.8});
    const std::string data = kExamples + "/matching-synthetic.csv";
    const CommandRun run = Call(runMatch, {data, "--calibration", path});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json.at("calibrationApplied").at("file"), path);
    std::ifstream file(data, std::ios::binary);
    const matching::DataRead read = matching::ReadMeasuredData(file);
    matching::MatchOptions options;
    options.multipliers[kBeggsBrill] = {1.2, 0.8};
    const matching::Comparison expected = matching::Compare(read.data, options);
    // Points with no Beggs-Brill prediction are skipped; index i pairs each measured point with
    // the same entry in the output's "points".
    for (std::size_t i = 0; i < read.data.points.size(); ++i)
        if (const auto p = expected.predictions[i].gradients[kBeggsBrill]) {
            EXPECT_EQ(json.at("points")[i].at("dpBeggsBrill").get<double>(), *p);
        }
}

struct BadCalibration {
    const char *name;
    // Text that names no file and a rejection reason for it.
    std::string text;  // the calibration file; empty: none at that path
    Args extra;
    const char *reason;
};

class CalibrationRefused : public ::testing::TestWithParam<BadCalibration> {};

TEST_P(CalibrationRefused, ByProfileAndMatchWithExitStatus2)
{
    project::testing::TempDir dir;
    const std::string path = dir.path("calibration.json");
    // The Missing case writes nothing, so the command finds no file at the path.
    if (!GetParam().text.empty())
        std::ofstream(path, std::ios::binary) << GetParam().text;
    Args profileArgs = {kLine, "--route", kRoute, "--calibration", path};
    Args matchArgs = {kExamples + "/matching-synthetic.csv", "--calibration", path};
    // The same extra options go to both commands, so both must refuse for the same reason.
    for (const std::string &a : GetParam().extra) {
        profileArgs.push_back(a);
        matchArgs.push_back(a);
    }
    const std::pair<const char *, CommandRun> runs[] = {{"profile", Call(runProfile, profileArgs)},
                                                        {"match", Call(runMatch, matchArgs)}};
    // Both commands must give the same message, which differs only in the command name.
    for (const auto &[command, run] : runs) {
        SCOPED_TRACE(command);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string("corvane-calc ") + command + ": calibration '" + path +
                               "': " + GetParam().reason + '\n');
    }
}

// A usable file; each bad case changes one thing in it or pairs it with a conflicting option.
const std::string kGood = R"({"format": "corvane-calibration", "version": 1, "data": "f.csv",
  "dataModified": null, "created": "", "gradient": "total", "headHoldup": "beggs-brill",
  "acceleration": "homogeneous", "points": 3, "methods": [{"method": "dpBeggsBrill",
  "frictionMultiplier": 1.2, "headMultiplier": 0.8, "headDetermined": true}]})";

// Each case is named after its name field so that failures say which file was refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalibrationRefused,
    ::testing::Values(
        BadCalibration{"Missing", "", {}, "cannot open the file"},
        BadCalibration{"NotJson", "friction = 1.2\n", {}, "the file is not JSON"},
        BadCalibration{
            "OutOfRange",
            std::string(kGood).replace(kGood.find("1.2"), 3, "5.5"),
            {},
            "dpBeggsBrill: the friction multiplier 5.5 is outside 0.2 to 5: the method does not describe "
            "the data"},
        BadCalibration{"OtherHeadHoldup",
                       kGood,
                       {"--head-holdup", "no-slip"},
                       "the calibration was fitted with the head holdup beggs-brill, not no-slip"},
        BadCalibration{"OtherAcceleration",
                       kGood,
                       {"--acceleration", "none"},
                       "the calibration was fitted with the accelerational term homogeneous, not none"}),
    [](const auto &info) { return std::string(info.param.name); });

struct BadOptions {
    const char *name;
    Args args;
    const char *message;
};

class CalibrationOptionsRefused : public ::testing::TestWithParam<BadOptions> {};

TEST_P(CalibrationOptionsRefused, WithAMessage)
{
    // The data file comes first, and each case's options follow it.
    Args args = {kExamples + "/matching-synthetic.csv"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const CommandRun run = Call(runMatch, args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("corvane-calc match: ") + GetParam().message + '\n');
}

// TooManyFolds relies on matching-synthetic.csv having 23 common points, which its message states.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalibrationOptionsRefused,
    ::testing::Values(
        BadOptions{"Csv", {"--calibrate", "--csv"}, "--calibrate writes JSON; leave out --csv"},
        BadOptions{"Both",
                   {"--calibrate", "--calibration", "x.json"},
                   "--calibrate fits the methods as published; leave out --calibration"},
        BadOptions{"OverwriteAlone", {"--overwrite"}, "--overwrite goes with --save-calibration FILE"},
        BadOptions{"OneFold", {"--folds", "1"}, "--folds takes a whole number from 2, not '1'; try --help"},
        BadOptions{
            "HalfFold", {"--folds", "2.5"}, "--folds takes a whole number from 2, not '2.5'; try --help"},
        BadOptions{"TooManyFolds",
                   {"--folds", "1000"},
                   "--folds 1000 needs as many common points; the data have 23"},
        BadOptions{"NoFile", {"--save-calibration"}, "--save-calibration needs a value; try --help"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane::tools
