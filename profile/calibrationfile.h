#pragma once
// A calibration file: the friction and head multipliers c_F and c_H of the
// six methods (pointgradient.h: dp/ds = -(c_F G_f + c_H rho_H g sin(theta)) /
// (1 - E_k)), fitted on measured gradients by "corvane-calc match
// --calibrate --save-calibration FILE" (matching/calibration.h) and read back
// by "corvane-calc profile --calibration FILE", "corvane-calc match
// --calibration FILE" and the Python module's profile(calibration=...).
//
// JSON in UTF-8, one object:
//   {"format": "corvane-calibration", "version": 1,
//    "data": the measured data file's name,
//    "dataModified": its modification time, "2026-12-01T10:00:00Z", or null,
//    "created": when the calibration was made, the same form,
//    "gradient": "total" or "frictional" (what the data measured),
//    "headHoldup", "acceleration": the model options the fit was made with,
//    "points": the number of points fitted,
//    "methods": [{"method": "dpBeggsBrill" (calc's result name),
//                 "frictionMultiplier": c_F, "headMultiplier": c_H,
//                 "headDetermined": false where the data held no inclined
//                 point and c_H stayed 1}, ...]}
// A method not listed is not calibrated (1 and 1). The multipliers belong to
// the model options they were fitted with: a calibration of the total
// gradient applies only with the same head holdup and accelerational term
// (CalibrationModelProblem); one of the frictional gradient has no head term
// and applies with any.
//
// Each multiplier must be a finite number from 0.2 to 5: a method that needs
// more than five times or less than a fifth of its own friction or head to
// match the data does not describe them, and a multiplier does not mend it.
// Reading refuses such a file as it refuses one that is not of this form.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "profile/pointgradient.h"

namespace corvane::profile {

inline constexpr double kMinMultiplier = 0.2;
inline constexpr double kMaxMultiplier = 5;
inline constexpr std::string_view kCalibrationFormat = "corvane-calibration";
inline constexpr int kCalibrationVersion = 1;
// Larger files are refused unread: a calibration is a few hundred bytes.
inline constexpr std::size_t kMaxCalibrationBytes = 1 << 20;

struct MethodCalibration {
    Multipliers multipliers;
    bool headDetermined = true;
};

struct Calibration {
    std::string data;                         // the measured data file's name
    std::optional<std::string> dataModified;  // its modification time, UTC
    std::string created;                      // when the calibration was made, UTC
    bool frictional = false;                  // fitted on frictional gradients
    GradientModel model;                      // headHoldup and acceleration of the fit
    std::size_t points = 0;                   // points fitted
    // engine::kGradients order; empty for a method the file does not list.
    std::array<std::optional<MethodCalibration>, kMethodCount> methods{};
};

struct CalibrationRead {
    std::optional<Calibration> calibration;  // set when problem is empty
    std::string problem;                     // why the file cannot be used
};

// Why `m` cannot be used ("the friction multiplier 7.3 is outside 0.2 to 5:
// the method does not describe the data"), or an empty text.
[[nodiscard]] std::string MultiplierProblem(const Multipliers &m);

// The calibration in `text`, or why it cannot be used. Never throws.
[[nodiscard]] CalibrationRead ReadCalibration(std::string_view text);

// The file at `path` read as above; "cannot open" or "cannot be read" as
// problems of their own.
[[nodiscard]] CalibrationRead ReadCalibrationFile(const std::string &path);

// The file's text for `calibration`; its methods' multipliers must pass
// MultiplierProblem. Reads back to the same numbers, bit for bit.
std::string CalibrationText(const Calibration &calibration);

// The multipliers per method, 1 and 1 for a method not listed.
std::array<Multipliers, kMethodCount> MultipliersOf(const Calibration &calibration);

// Why `calibration` does not apply under `model` (its head holdup or
// accelerational term differs from the one it was fitted with), or an empty
// text.
[[nodiscard]] std::string CalibrationModelProblem(const Calibration &calibration, const GradientModel &model);

}  // namespace corvane::profile
