/*
 * Wires the calibration options of "match" and "profile" into a CalibrationRequest, then serves
 * the steps a command takes with it, in order. CheckCalibrationRequest rejects option combinations
 * before any work, and LoadCalibration reads a file to predict with. CalibratePoints or
 * CalibrateTraverses fit the multipliers into a CalibrationOutcome, and CalibrationJson turns that
 * outcome into JSON members and, when asked, a saved calibration file. --folds and
 * --save-calibration both set calibrate, so the checks on --calibrate cover them too. Problems go
 * to err behind the caller's prefix, and each failing step returns false or nothing so the caller
 * can stop.
 */
#include "tools/calibration_options.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/casefields.h"
#include "matching/calibration.h"
#include "matching/traversecalibration.h"
#include "project/atomicfile.h"
#include "tools/jsontext.h"
#include "units/numbertext.h"

namespace corvane::tools {

namespace {

// "2026-12-14T04:05:06Z".
std::string UtcText(std::chrono::system_clock::time_point when)
{
    // Converted with gmtime_r, so the text is in UTC and no shared std::tm is touched; the format
    // gives 20 characters, well inside the 32-byte buffer with its terminator.
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// The members of a statistics object after its opening brace.
void AppendStatisticsMembers(std::string &out, const matching::Statistics &s)
{
    // The counts come first; then each column listed in matching::kStatisticsColumns is read
    // through its member pointer, so a column added to that list appears here without a change.
    out += "\"n\": " + std::to_string(s.n) + ", \"failed\": " + std::to_string(s.failed);
    for (const matching::StatisticsColumn &column : matching::kStatisticsColumns) {
        AppendJsonKey(out, column.name);
        AppendJsonNumberOrNull(out, s.*column.member);
    }
}

// Why the fit of a method is not saved, or an empty text.
std::string FitProblem(const matching::MultiplierFit &fit)
{
    // A failed fit reports its own problem; a fit that succeeded can still be refused by
    // profile::MultiplierProblem on its multipliers, and the text is empty only when both pass.
    return fit.ok() ? profile::MultiplierProblem(fit.multipliers) : fit.problem;
}

}  // namespace

void AddCalibrationOptions(CommandParser &parser, CalibrationRequest &request)
{
    parser.flag(
        "--calibrate", request.calibrate,
        "fits per method a friction multiplier c_F (on G_f) and a head multiplier c_H (on rho_H g "
        "sin(theta)) to the measured gradients on the common points, by least squares on the relative "
        "errors, and adds \"calibration\" (below)");
    parser.option("--folds", "K",
                  "also \"crossValidation\" (below): the statistics of predictions on data the multipliers "
                  "were not fitted to; implies --calibrate",
                  [&request](const std::string &value) -> std::optional<ValueProblem> {
                      // The bounds 2 and 1e6 go to WholeValue; when it gives nothing, the message
                      // names only the lower bound.
                      const std::optional<double> k = WholeValue(value, 2, 1e6);
                      if (!k)
                          return ValueProblem{"a whole number from 2", {}};
                      request.folds = static_cast<std::size_t>(*k);
                      // Setting calibrate here makes CheckCalibrationRequest treat --folds alone
                      // like --calibrate, refusing it with --csv or --calibration.
                      request.calibrate = true;
                      return std::nullopt;
                  });
    parser.option(
        "--save-calibration", "FILE",
        "writes the multipliers, with the data file's name and date and the options they belong to, "
        "to FILE (a method whose multipliers are outside 0.2 to 5 is left out, with a message); "
        "implies --calibrate",
        [&request](const std::string &value) -> std::optional<ValueProblem> {
            request.savePath = value;
            // The same implication as --folds, so saving also runs the fit and meets the same
            // checks.
            request.calibrate = true;
            return std::nullopt;
        });
    parser.flag("--overwrite", request.overwrite,
                "with --save-calibration: replaces an existing FILE, which is otherwise refused");
    parser.option(
        "--calibration", "FILE",
        "predicts with the multipliers of a calibration file and adds \"calibrationApplied\" (below)",
        request.applyPath);
}

bool CheckCalibrationRequest(const CalibrationRequest &request, bool csv, std::ostream &err,
                             std::string_view prefix)
{
    // The checks run in order and stop at the first failure, so only one message is written.
    if (request.calibrate && csv) {
        err << prefix << "--calibrate writes JSON; leave out --csv\n";
        return false;
    }
    if (request.calibrate && request.applyPath) {
        err << prefix << "--calibrate fits the methods as published; leave out --calibration\n";
        return false;
    }
    if (request.overwrite && !request.savePath) {
        err << prefix << "--overwrite goes with --save-calibration FILE\n";
        return false;
    }
    if (request.savePath && !request.overwrite) {
        std::error_code ec;
        // symlink_status tests the link itself, so a symbolic link whose target is gone still
        // counts as existing and is not replaced without --overwrite.
        if (std::filesystem::exists(std::filesystem::symlink_status(*request.savePath, ec))) {
            err << prefix << "'" << Excerpt(*request.savePath) << "' exists; add --overwrite to replace it\n";
            return false;
        }
    }
    return true;
}

std::optional<profile::Calibration> LoadCalibration(const std::string &path,
                                                    const profile::GradientModel &model, std::ostream &err,
                                                    std::string_view prefix)
{
    profile::CalibrationRead read = profile::ReadCalibrationFile(path);
    // The model is checked only after a read with no problem, because only then is
    // read.calibration dereferenced.
    if (read.problem.empty())
        read.problem = profile::CalibrationModelProblem(*read.calibration, model);
    if (!read.problem.empty()) {
        err << prefix << "calibration '" << Excerpt(path) << "': " << read.problem << '\n';
        return std::nullopt;
    }
    return std::move(read.calibration);
}

std::optional<CalibrationOutcome> CalibratePoints(const matching::MeasuredData &data,
                                                  const matching::MatchOptions &options,
                                                  const CalibrationRequest &request, std::ostream &err,
                                                  std::string_view prefix)
{
    const matching::CalibrationPoints points = matching::CommonPointTerms(data, options);
    // Every fold needs at least one point: --folds 5 on 3 common points is refused here, before
    // any fit.
    if (request.folds && *request.folds > points.terms.size()) {
        err << prefix << "--folds " << *request.folds << " needs as many common points; the data have "
            << points.terms.size() << '\n';
        return std::nullopt;
    }
    CalibrationOutcome outcome;
    // The fit always covers all common points; cross-validation runs in addition, only with
    // --folds.
    outcome.fits = matching::Calibrate(points, options.rank);
    if (request.folds)
        outcome.heldOut = matching::CrossValidate(points, *request.folds, options.rank);
    // The number of common points fitted, which is saved later as the file's point count.
    outcome.fitted = points.terms.size();
    return outcome;
}

std::optional<CalibrationOutcome> CalibrateTraverses(const std::vector<matching::Traverse> &traverses,
                                                     const matching::TraverseComparison &published,
                                                     const matching::MatchOptions &options,
                                                     const CalibrationRequest &request, std::ostream &err,
                                                     std::string_view prefix)
{
    // Only traverses with a station every method reaches can hold out data, so they bound K, not
    // the total number of traverses.
    const std::size_t usable = matching::TraversesWithCommonStations(published);
    if (request.folds && *request.folds > usable) {
        err << prefix << "--folds " << *request.folds
            << " needs as many traverses with a station every method reaches; the data have " << usable
            << '\n';
        return std::nullopt;
    }
    CalibrationOutcome outcome;
    outcome.fits = matching::CalibrateTraverses(traverses, published, options);
    if (request.folds)
        outcome.heldOut = matching::CrossValidateTraverses(traverses, published, options, *request.folds);
    // The count comes from the statistics of the first entry of published.drops, and is 0 when
    // that list is empty.
    outcome.fitted = published.drops.empty() ? 0 : published.drops.front().stats.n;
    return outcome;
}

bool CalibrationJson(std::string &out, const CalibrationOutcome &outcome, const std::string &dataPath,
                     const matching::MatchOptions &options, const CalibrationRequest &request,
                     std::ostream &err, std::string_view prefix)
{
    const std::vector<matching::MethodCalibration> &fits = outcome.fits;
    out += "\"calibration\": [";
    for (std::size_t i = 0; i < fits.size(); ++i) {
        const matching::MethodCalibration &c = fits[i];
        // Each element after the first is preceded by a comma, so the array stays valid JSON for
        // any count.
        out += i == 0 ? "\n  {\"method\": " : ",\n  {\"method\": ";
        AppendJsonString(out, engine::resultFieldName(c.method));
        const auto value = [&](std::string_view key, std::optional<double> v) {
            AppendJsonKey(out, key);
            // When a fit is not ok, all four numbers are written as null, whatever the multipliers
            // hold.
            AppendJsonNumberOrNull(out, c.fit.ok() ? v : std::nullopt);
        };
        value("frictionMultiplier", c.fit.multipliers.friction);
        value("headMultiplier", c.fit.multipliers.head);
        value("frictionMultiplierStdError", c.fit.frictionStdError);
        value("headMultiplierStdError", c.fit.headStdError);
        AppendJsonKey(out, "headDetermined");
        out += c.fit.headDetermined ? "true" : "false";
        AppendJsonKey(out, "problem");
        const std::string problem = FitProblem(c.fit);
        AppendJsonStringOrNull(out, problem.empty() ? std::nullopt : std::optional(problem));
        out += ",\n   \"before\": {";
        AppendStatisticsMembers(out, c.before);
        out += "},\n   \"after\": {";
        AppendStatisticsMembers(out, c.after);
        out += "}}";
    }
    // An empty list closes as "[]," on the same line; otherwise the closing bracket goes on its
    // own line.
    out += fits.empty() ? "],\n" : "\n],\n";

    if (request.folds) {
        const std::vector<matching::MethodStatistics> &held = outcome.heldOut;
        out += "\"crossValidation\": {\"folds\": " + std::to_string(*request.folds) + ", \"methods\": [";
        for (std::size_t i = 0; i < held.size(); ++i) {
            out += i == 0 ? "\n  {\"method\": " : ",\n  {\"method\": ";
            AppendJsonString(out, engine::resultFieldName(held[i].method));
            out += ", ";
            AppendStatisticsMembers(out, held[i].stats);
            out += '}';
        }
        out += held.empty() ? "]},\n" : "\n]},\n";
    }

    // Without --save-calibration the JSON is all there is, and nothing can fail.
    if (!request.savePath)
        return true;
    profile::Calibration file;
    // Only the file name is kept, not its folder; standard input is recorded as "<stdin>".
    file.data =
        dataPath == "-" ? std::string("<stdin>") : std::filesystem::path(dataPath).filename().string();
    if (dataPath != "-") {
        std::error_code ec;
        // The modification time is read only for a real file; on an error dataModified is left
        // unset instead of failing the save.
        const auto modified = std::filesystem::last_write_time(dataPath, ec);
        if (!ec)
            file.dataModified = UtcText(std::chrono::file_clock::to_sys(modified));
    }
    // The creation time is taken at saving, in the same UTC text as the data's date.
    file.created = UtcText(std::chrono::system_clock::now());
    file.frictional = options.frictional;
    file.model = options.model;
    file.points = outcome.fitted;
    bool any = false;
    for (const matching::MethodCalibration &c : fits) {
        // A method with a problem is named on err and skipped before any is set, so it neither
        // enters the file nor counts as usable.
        if (const std::string problem = FitProblem(c.fit); !problem.empty()) {
            err << prefix << engine::resultFieldName(c.method) << " is left out of '"
                << Excerpt(*request.savePath) << "': " << problem << '\n';
            continue;
        }
        // Each method's multipliers go in the slot of its position in matching::kGradientMethods.
        for (std::size_t m = 0; m < matching::kGradientMethods.size(); ++m)
            if (matching::kGradientMethods[m] == c.method)
                file.methods[m] = profile::MethodCalibration{c.fit.multipliers, c.fit.headDetermined};
        any = true;
    }
    // With every method left out, the file is not written at all and the command gets false.
    if (!any) {
        err << prefix << "no method has multipliers that can be used; nothing was saved\n";
        return false;
    }
    // Written through project::WriteFileAtomically; its message is passed on when it fails.
    const project::FileWriteResult written =
        project::WriteFileAtomically(*request.savePath, profile::CalibrationText(file));
    if (!written.ok) {
        err << prefix << written.message << '\n';
        return false;
    }
    return true;
}

void AppendAppliedCalibrationJson(std::string &out, std::string_view key, const std::string &path,
                                  const profile::Calibration &calibration)
{
    AppendJsonString(out, key);
    out += ": {\"file\": ";
    AppendJsonString(out, path);
    AppendJsonKey(out, "data");
    AppendJsonString(out, calibration.data);
    AppendJsonKey(out, "dataModified");
    AppendJsonStringOrNull(out, calibration.dataModified);
    AppendJsonKey(out, "created");
    AppendJsonString(out, calibration.created);
    AppendJsonKey(out, "gradient");
    out += calibration.frictional ? "\"frictional\"" : "\"total\"";
    AppendJsonKey(out, "points");
    out += std::to_string(calibration.points);
    out += '}';
}

}  // namespace corvane::tools
