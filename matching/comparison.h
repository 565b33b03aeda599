#pragma once
// The six methods and the holdups against measured points: what each method
// predicts at every point, how far off it is, and which method fits best.
//
// Predictions. Each point's fourteen inputs are taken as they stand (its own
// gauge pressure, gas density and inclination) and calculated through
// profile/pointgradient.h, the line profile's gradient at a point, so the
// comparison and the profile share one model and its options:
//   total gradient (the default), Pa/m, positive where the pressure falls:
//       (G_f + rho_H g sin(theta)) / (1 - E_k)
//     with G_f the method's frictional gradient, rho_H the head density of
//     the chosen head holdup and E_k the chosen accelerational term (all as
//     profile/pointgradient.h defines them; MatchOptions::model); a point
//     below atmospheric pressure is as good as any, as long as its absolute
//     pressure is above 0;
//   frictional gradient (MatchOptions::frictional), Pa/m: G_f alone, for
//     data that report the friction part only;
//   holdups: the Hughmark, Eaton, Beggs-Brill (with its inclination
//     correction) and Lockhart-Martinelli liquid volume fractions and the
//     no-slip fraction lambda, as CalculateCase gives them.
// Each prediction needs only the engine's steps it depends on
// (engine/casesteps.h): one step that fails at a point takes away the
// predictions that need it, not the others. A prediction is missing (failed)
// where a step it needs fails, or for the total gradient at critical flow
// (E_k >= 1). A failed prediction is no fault of the file; it counts in the
// method's `failed` and stays out of its statistics.
//
// Statistics, over the n points where both the prediction p_i and the
// measurement m_i exist, with the relative error e_i = (p_i - m_i) / m_i:
//   meanError    = 100 (1/n) sum e_i                         bias, %
//   meanAbsError = 100 (1/n) sum |e_i|                       %
//   stdError     = 100 sqrt(sum (e_i - mean e)^2 / (n - 1))  %, n >= 2
//   rmsError     = 100 sqrt((1/n) sum e_i^2)                 %
//   within10, within20, within30: 100 (count of |e_i| <= 0.1, 0.2, 0.3) / n
//   fitFactor    = sum (p_i/m_i) / sum (p_i/m_i)^2
// The first three are the average percent error, the absolute average
// percent error and the standard deviation of the percent errors by which
// the multiphase literature evaluates its correlations against measured
// pressure drops: A. M. Ansari, N. D. Sylvester, C. Sarica, O. Shoham and
// J. P. Brill, "A Comprehensive Mechanistic Model for Upward Two-Phase Flow
// in Wellbores", SPE Production & Facilities (May 1994), against a bank of
// 1,712 well cases; L. E. Gomez, O. Shoham, Z. Schmidt, R. N. Chokshi and
// T. Northug, "Unified Mechanistic Model for Steady-State Two-Phase Flow:
// Horizontal to Vertical Upward Flow", SPE Journal 5(3) (2000) 339, the
// average error, absolute average error and standard deviation. rmsError and
// the shares within 10, 20 and 30 % are the usual companions of these. The
// fit factor is the multiplier c that minimises sum ((c p_i - m_i) / m_i)^2:
// setting the derivative 2 sum (c r_i - 1) r_i with r_i = p_i / m_i to zero
// gives c = sum r_i / sum r_i^2, what the method's result would need to be
// multiplied by to fit the data in the least-squares sense of the relative
// error.
//
// Ranking. The gradients are ranked by meanAbsError, smallest first, ties
// by rmsError, remaining ties in the order of the results panel; a method
// with no point compared (n = 0) comes last.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/casefields.h"
#include "engine/caserecords.h"
#include "matching/measureddata.h"
#include "profile/pointgradient.h"

namespace corvane::matching {

// The six gradients, in the order of the results panel: the methods of the
// line profile, whose index each one's position is.
inline constexpr auto kGradientMethods = engine::kGradients;

// The holdups compared with a measured liquid volume fraction.
inline constexpr std::array<engine::ResultField, 5> kHoldupMethods = {
    engine::ResultField::holdupHughmark,       engine::ResultField::holdupEaton,
    engine::ResultField::holdupBeggsBrill,     engine::ResultField::holdupLockhartMartinelli,
    engine::ResultField::noSlipLiquidFraction,
};
static_assert(
    [] {
        for (const engine::ResultField f : kHoldupMethods)
            if (!engine::isFraction(f))
                return false;
        return true;
    }(),
    "kHoldupMethods: holdups and the no-slip fraction");

struct MatchOptions {
    bool frictional = false;       // compare the measured gradient with G_f alone
    profile::GradientModel model;  // the head holdup and accelerational term of the total gradient
};

// What the methods predict at one point; an empty value is a failed
// prediction.
struct PointPrediction {
    std::array<std::optional<double>, kGradientMethods.size()> gradients;  // Pa/m, kGradientMethods order
    std::array<std::optional<double>, kHoldupMethods.size()> holdups;      // kHoldupMethods order
};

PointPrediction Predict(const engine::CaseInputs &inputs, const MatchOptions &options);

// (p - m) / m.
inline double RelativeError(double predicted, double measured)
{
    return (predicted - measured) / measured;
}

// The statistics of one method over a set of points; the percentages and
// the fit factor are empty when no point was compared (n = 0), stdError also
// when n = 1.
struct Statistics {
    std::size_t n = 0;                   // points with both a prediction and a measurement
    std::size_t failed = 0;              // points with a measurement whose prediction failed
    std::optional<double> meanError;     // %
    std::optional<double> meanAbsError;  // %
    std::optional<double> stdError;      // %
    std::optional<double> rmsError;      // %
    std::optional<double> within10;      // % of the n points
    std::optional<double> within20;      // %
    std::optional<double> within30;      // %
    std::optional<double> fitFactor;
};

// The statistics after n and failed, by the names the outputs give them, in
// the order of their columns.
struct StatisticsColumn {
    std::string_view name;
    std::optional<double> Statistics::*member;
};
inline constexpr StatisticsColumn kStatisticsColumns[] = {
    {"meanError", &Statistics::meanError}, {"meanAbsError", &Statistics::meanAbsError},
    {"stdError", &Statistics::stdError},   {"rmsError", &Statistics::rmsError},
    {"within10", &Statistics::within10},   {"within20", &Statistics::within20},
    {"within30", &Statistics::within30},   {"fitFactor", &Statistics::fitFactor},
};

// The statistics of the pairs (predicted[i], measured[i]): a pair without a
// measurement is left out, one with a measurement but without a prediction
// counts in `failed`. The two spans have the same length.
Statistics ComputeStatistics(std::span<const std::optional<double>> predicted,
                             std::span<const std::optional<double>> measured);

// Indices into `stats` in the order of the ranking above.
std::vector<std::size_t> RankByError(std::span<const Statistics> stats);

struct MethodStatistics {
    engine::ResultField method;
    Statistics stats;
};

struct Comparison {
    std::vector<PointPrediction> predictions;  // one per point, in file order
    // The gradients ranked; empty when the data has no measuredGradient column.
    std::vector<MethodStatistics> gradients;
    // The holdups in kHoldupMethods order; empty when the data has no
    // measuredHoldup column.
    std::vector<MethodStatistics> holdups;
};

// Every point through every method. Never throws.
Comparison Compare(const MeasuredData &data, const MatchOptions &options);

}  // namespace corvane::matching
