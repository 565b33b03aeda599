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
    out += "\"n\": " + std::to_string(s.n) + ", \"failed\": " + std::to_string(s.failed);
    for (const matching::StatisticsColumn &column : matching::kStatisticsColumns) {
        AppendJsonKey(out, column.name);
        AppendJsonNumberOrNull(out, s.*column.member);
    }
}

// Why the fit of a method is not saved, or an empty text.
std::string FitProblem(const matching::MultiplierFit &fit)
{
    return fit.ok() ? profile::MultiplierProblem(fit.multipliers) : fit.problem;
}

}  // namespace

OptionUse TakeCalibrationOption(const Args &args, std::size_t &i, CalibrationRequest &request,
                                std::ostream &err, std::string_view prefix)
{
    const std::string &arg = args[i];
    if (arg == "--calibrate") {
        request.calibrate = true;
        return OptionUse::taken;
    }
    if (arg == "--overwrite") {
        request.overwrite = true;
        return OptionUse::taken;
    }
    if (arg != "--folds" && arg != "--save-calibration" && arg != "--calibration")
        return OptionUse::notThis;
    if (i + 1 >= args.size()) {
        err << prefix << arg << " needs a value; try --help\n";
        return OptionUse::bad;
    }
    const std::string &value = args[++i];
    if (arg == "--folds") {
        const auto k = units::ParseNumber(value);
        if (!k || *k < 2 || *k > 1e6 || *k != std::floor(*k)) {
            err << prefix << "--folds takes a whole number from 2, not '" << Excerpt(value) << "'\n";
            return OptionUse::bad;
        }
        request.folds = static_cast<std::size_t>(*k);
        request.calibrate = true;
    } else if (arg == "--save-calibration") {
        request.savePath = value;
        request.calibrate = true;
    } else {
        request.applyPath = value;
    }
    return OptionUse::taken;
}

bool CheckCalibrationRequest(const CalibrationRequest &request, bool csv, std::ostream &err,
                             std::string_view prefix)
{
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
        if (std::filesystem::exists(std::filesystem::symlink_status(*request.savePath, ec))) {
            err << prefix << "'" << *request.savePath << "' exists; add --overwrite to replace it\n";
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
    if (read.problem.empty())
        read.problem = profile::CalibrationModelProblem(*read.calibration, model);
    if (!read.problem.empty()) {
        err << prefix << "calibration '" << path << "': " << read.problem << '\n';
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
    if (request.folds && *request.folds > points.terms.size()) {
        err << prefix << "--folds " << *request.folds << " needs as many common points; the data have "
            << points.terms.size() << '\n';
        return std::nullopt;
    }
    CalibrationOutcome outcome;
    outcome.fits = matching::Calibrate(points, options.rank);
    if (request.folds)
        outcome.heldOut = matching::CrossValidate(points, *request.folds, options.rank);
    outcome.fitted = points.terms.size();
    return outcome;
}

std::optional<CalibrationOutcome> CalibrateTraverses(const std::vector<matching::Traverse> &traverses,
                                                     const matching::TraverseComparison &published,
                                                     const matching::MatchOptions &options,
                                                     const CalibrationRequest &request, std::ostream &err,
                                                     std::string_view prefix)
{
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
        out += i == 0 ? "\n  {\"method\": " : ",\n  {\"method\": ";
        AppendJsonString(out, engine::resultFieldName(c.method));
        const auto value = [&](std::string_view key, std::optional<double> v) {
            AppendJsonKey(out, key);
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

    if (!request.savePath)
        return true;
    profile::Calibration file;
    file.data =
        dataPath == "-" ? std::string("<stdin>") : std::filesystem::path(dataPath).filename().string();
    if (dataPath != "-") {
        std::error_code ec;
        const auto modified = std::filesystem::last_write_time(dataPath, ec);
        if (!ec)
            file.dataModified = UtcText(std::chrono::file_clock::to_sys(modified));
    }
    file.created = UtcText(std::chrono::system_clock::now());
    file.frictional = options.frictional;
    file.model = options.model;
    file.points = outcome.fitted;
    bool any = false;
    for (const matching::MethodCalibration &c : fits) {
        if (const std::string problem = FitProblem(c.fit); !problem.empty()) {
            err << prefix << engine::resultFieldName(c.method) << " is left out of '" << *request.savePath
                << "': " << problem << '\n';
            continue;
        }
        for (std::size_t m = 0; m < matching::kGradientMethods.size(); ++m)
            if (matching::kGradientMethods[m] == c.method)
                file.methods[m] = profile::MethodCalibration{c.fit.multipliers, c.fit.headDetermined};
        any = true;
    }
    if (!any) {
        err << prefix << "no method has multipliers that can be used; nothing was saved\n";
        return false;
    }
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

std::string_view CalibrationOptionsHelp()
{
    return "      --calibrate: fits per method a friction multiplier c_F (on G_f) and a\n"
           "      head multiplier c_H (on rho_H g sin(theta)) to the measured\n"
           "      gradients on the common points, by least squares on the relative\n"
           "      errors, and adds \"calibration\": [...] ranked after the fit, each\n"
           "      {\"method\", \"frictionMultiplier\", \"headMultiplier\",\n"
           "      \"frictionMultiplierStdError\", \"headMultiplierStdError\" (from\n"
           "      sigma^2 (J^T J)^-1, sigma^2 = RSS / (n - p); null for n = p),\n"
           "      \"headDetermined\" (false where no point is inclined: c_H stays 1),\n"
           "      \"problem\" (null, or why the multipliers cannot be used: outside\n"
           "      0.2 to 5), \"before\" and \"after\" (the statistics above)}.\n"
           "      --folds K: also \"crossValidation\": {\"folds\", \"methods\": [...]},\n"
           "      the statistics of the held-out predictions, ranked: the j-th common\n"
           "      point in file order is in fold j mod K, each fold predicted with the\n"
           "      multipliers fitted on the others. These, not the fit's own, tell\n"
           "      how the calibration does on data it was not fitted to.\n"
           "      --save-calibration FILE: writes the multipliers, with the data\n"
           "      file's name and date and the options they belong to, to FILE (a\n"
           "      method whose multipliers are outside 0.2 to 5 is left out, with a\n"
           "      message); an existing FILE is replaced only with --overwrite.\n"
           "      --calibration FILE: predicts with the multipliers of a calibration\n"
           "      file and adds \"calibrationApplied\": {\"file\", \"data\",\n"
           "      \"dataModified\", \"created\", \"gradient\", \"points\"}. A calibration\n"
           "      file that cannot be read, was fitted with another --head-holdup or\n"
           "      --acceleration, or has a multiplier outside 0.2 to 5 is refused\n"
           "      (exit status 2).\n";
}

}  // namespace corvane::tools
