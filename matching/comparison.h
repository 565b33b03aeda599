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
// measurement m_i exist, with the relative error e_i = (p_i - m_i) / m_i and
// the difference d_i = p_i - m_i (in the data's unit: Pa/m for gradients, a
// fraction for holdups):
//   meanError    = 100 (1/n) sum e_i                         bias, %       (E1)
//   meanAbsError = 100 (1/n) sum |e_i|                       %             (E2)
//   stdError     = 100 sqrt(sum (e_i - mean e)^2 / (n - 1))  %, n >= 2     (E3)
//   meanDifference    = (1/n) sum d_i                        bias, unit    (E4)
//   meanAbsDifference = (1/n) sum |d_i|                      unit          (E5)
//   stdDifference     = sqrt(sum (d_i - mean d)^2 / (n - 1)) unit, n >= 2  (E6)
//   rmsError     = 100 sqrt((1/n) sum e_i^2)                 %
//   within10, within20, within30: 100 (count of |e_i| <= 0.1, 0.2, 0.3) / n
//   fitFactor    = sum (p_i/m_i) / sum (p_i/m_i)^2
// E1 to E6 are the average percent error, the absolute average percent
// error, the standard deviation of the percent errors, the average error,
// the absolute average error and the standard deviation of the errors by
// which the multiphase literature evaluates its methods against measured
// pressure drops: A. M. Ansari, N. D. Sylvester, C. Sarica, O. Shoham and
// J. P. Brill, "A Comprehensive Mechanistic Model for Upward Two-Phase Flow
// in Wellbores", SPE Production & Facilities 9(2) (May 1994) 143, against a
// bank of 1,712 well cases; L. E. Gomez, O. Shoham, Z. Schmidt, R. N. Chokshi
// and T. Northug, "Unified Mechanistic Model for Steady-State Two-Phase Flow:
// Horizontal to Vertical Upward Flow", SPE Journal 5(3) (2000) 339, the same
// six. The relative errors alone mislead where a measurement is near zero (a
// downhill point where the weight of the mixture nearly balances friction):
// there a small difference is a large percentage, and such points dominate
// E1 to E3; E4 to E6 weigh every point by its difference in the data's unit.
// rmsError and the shares within 10, 20 and 30 % are the usual companions of
// these. The fit factor is the multiplier c that minimises
// sum ((c p_i - m_i) / m_i)^2: setting the derivative 2 sum (c r_i - 1) r_i
// with r_i = p_i / m_i to zero gives c = sum r_i / sum r_i^2, what the
// method's result would need to be multiplied by to fit the data in the
// least-squares sense of the relative error.
//
// Relative performance factor (Ansari et al. 1994, the same paper; Gomez et
// al. 2000 rank by it too), over the methods compared on the same points:
//   F_rp = sum over k = 1..6 of (|E_k| - min|E_k|) / (max|E_k| - min|E_k|)
// with the minimum and the maximum taken over the methods. It is 0 for a
// method that is best in all six statistics and 6 for one that is worst in
// all six. A statistic that is the same for every method (max = min, one
// method only, or E3 and E6 with n = 1) adds 0 to every method, as does
// one whose max - min is within 1e-9 times the largest of the three statistics
// of its kind (E1..E3 or E4..E6) over the methods: such a spread is the
// rounding of the divisions (a scatter of 1e-16 % where the errors are all
// alike), and normalising it would rank methods by their last bits. A
// method with no point compared has none.
//
// Common points. The gradients are compared on the common points: those
// with a measured gradient where every method's prediction succeeded. So n
// is the same for all six, and a method that fails on the hard points (low
// pressure, high gas fraction) is not ranked on the easy ones alone; its
// `failed` counts the measured points where it could not predict. The
// holdups, which are not ranked, are each compared on every point where
// they predicted (their factor, taken over the five, compares them on the
// same points unless one failed somewhere).
//
// Ranking. The gradients are ranked by meanAbsError (the default) or by the
// relative performance factor, smallest first; ties by rmsError (after the
// factor by meanAbsError, then rmsError), remaining ties in the order of
// the results panel; a method with no point compared (n = 0) comes last.
//
// Groups. The gradients' statistics can also be taken per group of points:
// by the Taitel-Dukler flow pattern at the point (as CalculateCase gives
// it; "unknown" where that step failed), or by the pipe's inclination class
// at the point: downhill below -1 deg, horizontal from -1 to +1 deg, uphill
// above +1 up to 80 deg, vertical above 80 deg. Each group is ranked on its
// own common points, its factor taken over its own statistics.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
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

// What the gradients are ranked by.
enum class RankBy { meanAbsError, relativePerformanceFactor };

// How the points are grouped for the statistics per group.
enum class GroupBy { pattern, inclination };

struct MatchOptions {
    bool frictional = false;       // compare the measured gradient with G_f alone
    profile::GradientModel model;  // the head holdup and accelerational term of the total gradient
    RankBy rank = RankBy::meanAbsError;
    // A calibration's multipliers per method (kGradientMethods order), 1
    // and 1 without one: c_F multiplies G_f (also with `frictional`), c_H
    // the head term.
    std::array<profile::Multipliers, kGradientMethods.size()> multipliers{};
};

// What the methods predict at one point; an empty value is a failed
// prediction.
struct PointPrediction {
    std::array<std::optional<double>, kGradientMethods.size()> gradients;  // Pa/m, kGradientMethods order
    std::array<std::optional<double>, kHoldupMethods.size()> holdups;      // kHoldupMethods order
    std::string pattern;  // the Taitel-Dukler pattern at the point; empty where that step failed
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
    std::optional<double> meanDifference;     // the data's unit (Pa/m, fraction)
    std::optional<double> meanAbsDifference;  // the data's unit
    std::optional<double> stdDifference;      // the data's unit
    // Set over a set of methods by SetRelativePerformanceFactors.
    std::optional<double> relativePerformanceFactor;
};

// The statistics after n and failed, by the names the outputs give them, in
// the order of their columns.
struct StatisticsColumn {
    std::string_view name;
    std::optional<double> Statistics::*member;
};
inline constexpr StatisticsColumn kStatisticsColumns[] = {
    {"meanError", &Statistics::meanError},
    {"meanAbsError", &Statistics::meanAbsError},
    {"stdError", &Statistics::stdError},
    {"rmsError", &Statistics::rmsError},
    {"within10", &Statistics::within10},
    {"within20", &Statistics::within20},
    {"within30", &Statistics::within30},
    {"fitFactor", &Statistics::fitFactor},
    {"meanDifference", &Statistics::meanDifference},
    {"meanAbsDifference", &Statistics::meanAbsDifference},
    {"stdDifference", &Statistics::stdDifference},
    {"relativePerformanceFactor", &Statistics::relativePerformanceFactor},
};

// The statistics of the pairs (predicted[i], measured[i]): a pair without a
// measurement is left out, one with a measurement but without a prediction
// counts in `failed`. The two spans have the same length.
Statistics ComputeStatistics(std::span<const std::optional<double>> predicted,
                             std::span<const std::optional<double>> measured);

// Sets each method's relativePerformanceFactor over `stats`, the methods
// compared on the same points (see above).
void SetRelativePerformanceFactors(std::span<Statistics> stats);

// Indices into `stats` in the order of the ranking above.
std::vector<std::size_t> Rank(std::span<const Statistics> stats, RankBy by);
inline std::vector<std::size_t> RankByError(std::span<const Statistics> stats)
{
    return Rank(stats, RankBy::meanAbsError);
}

struct MethodStatistics {
    engine::ResultField method;
    Statistics stats;
};

// The six methods' predictions of one measured quantity, kGradientMethods
// order; an empty value is a failed prediction.
using MethodValues = std::array<std::optional<double>, kGradientMethods.size()>;

// The six methods' statistics on the common points of `measured` and
// `predicted` (one entry each per point): those with a measurement where
// every method predicted. Each method's `failed` counts the points with a
// measurement where it did not. Ranked by `rank`, with the factors set over
// the six.
std::vector<MethodStatistics> RankOnCommonPoints(std::span<const std::optional<double>> measured,
                                                 std::span<const MethodValues> predicted, RankBy rank);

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

// The gradients' statistics on the common points of `data` with its
// `predictions` (one per point), ranked by `rank`: what Compare gives in
// `gradients`, again without predicting, for another ranking.
std::vector<MethodStatistics> RankGradients(const MeasuredData &data,
                                            std::span<const PointPrediction> predictions, RankBy rank);

// The inclination class of a pipe at `degrees` (see above): "downhill",
// "horizontal", "uphill" or "vertical".
std::string_view InclinationClass(double degrees);

// The group of a point with its prediction: its inclination class, or the
// Taitel-Dukler pattern at it ("unknown" where that step failed).
std::string GroupOf(const MeasuredPoint &point, const PointPrediction &prediction, GroupBy by);

// The name of a grouping as the outputs give it: "pattern", "inclination".
std::string_view GroupByName(GroupBy by);

struct GroupStatistics {
    std::string group;                        // the pattern's name or the inclination class
    std::size_t points = 0;                   // the group's points with a measured gradient
    std::vector<MethodStatistics> gradients;  // ranked on the group's common points
};

// The gradients' statistics per group of the points with a measured
// gradient, from a comparison of `data`: inclination classes in the order
// downhill, horizontal, uphill, vertical; patterns in alphabetical order,
// "unknown" last; a group without a point is left out. Empty when the data
// has no measured gradient.
std::vector<GroupStatistics> GroupGradients(const MeasuredData &data,
                                            std::span<const PointPrediction> predictions, GroupBy by,
                                            RankBy rank);

}  // namespace corvane::matching
