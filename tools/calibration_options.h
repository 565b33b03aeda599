#pragma once
// The calibration options of "match" (--calibrate, --folds K,
// --save-calibration FILE, --overwrite, --calibration FILE) and "profile"
// (--calibration FILE): reading them, the JSON they add, and the saving of a
// calibration file (profile/calibrationfile.h).

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "matching/calibration.h"
#include "matching/comparison.h"
#include "matching/measureddata.h"
#include "matching/traverses.h"
#include "profile/calibrationfile.h"
#include "tools/commands.h"
#include "tools/model_options.h"

namespace corvane::tools {

struct CalibrationRequest {
    bool calibrate = false;                // --calibrate (implied by --folds, --save-calibration)
    std::optional<std::size_t> folds;      // --folds K
    std::optional<std::string> savePath;   // --save-calibration FILE
    bool overwrite = false;                // --overwrite
    std::optional<std::string> applyPath;  // --calibration FILE
};

// Adds the calibration options of "match" to it, read into `request`.
void AddCalibrationOptions(CommandParser &parser, CalibrationRequest &request);

// Whether the options go together (a message on err when not): --calibrate
// writes JSON (not with --csv) and fits the methods as published (not with
// --calibration); --overwrite goes with --save-calibration; a file to save
// that exists is replaced only with --overwrite.
bool CheckCalibrationRequest(const CalibrationRequest &request, bool csv, std::ostream &err,
                             std::string_view prefix);

// The calibration file at `path`, checked against `model`; on a problem a
// message on err ("<prefix>calibration '<file>': <reason>") and nothing.
std::optional<profile::Calibration> LoadCalibration(const std::string &path,
                                                    const profile::GradientModel &model, std::ostream &err,
                                                    std::string_view prefix);

// What --calibrate found: each method's fit, ranked after it; with --folds
// the statistics of the held-out predictions, ranked; and the number of
// points (or stations) fitted.
struct CalibrationOutcome {
    std::vector<matching::MethodCalibration> fits;
    std::vector<matching::MethodStatistics> heldOut;
    std::size_t fitted = 0;
};

// The calibration on measured points (matching/calibration.h) or on
// traverses (matching/traversecalibration.h, from their comparison as
// published) that `request` asks for; nothing, with a message on err, when
// --folds asks for more folds than the data have points or traverses.
std::optional<CalibrationOutcome> CalibratePoints(const matching::MeasuredData &data,
                                                  const matching::MatchOptions &options,
                                                  const CalibrationRequest &request, std::ostream &err,
                                                  std::string_view prefix);
std::optional<CalibrationOutcome> CalibrateTraverses(const std::vector<matching::Traverse> &traverses,
                                                     const matching::TraverseComparison &published,
                                                     const matching::MatchOptions &options,
                                                     const CalibrationRequest &request, std::ostream &err,
                                                     std::string_view prefix);

// The JSON members "calibration" (and with --folds "crossValidation") of
// "match", each followed by ",\n", into `out`, and the calibration file
// saved when asked. `dataPath` is the data file's path ("-" for standard
// input). False, with a message on err, when the file cannot be saved.
bool CalibrationJson(std::string &out, const CalibrationOutcome &outcome, const std::string &dataPath,
                     const matching::MatchOptions &options, const CalibrationRequest &request,
                     std::ostream &err, std::string_view prefix);

// The member "calibrationApplied" of "match --calibration FILE" and
// "calibration" of "profile --calibration FILE": {"file", "data",
// "dataModified", "created", "gradient", "points"}.
void AppendAppliedCalibrationJson(std::string &out, std::string_view key, const std::string &path,
                                  const profile::Calibration &calibration);

}  // namespace corvane::tools
