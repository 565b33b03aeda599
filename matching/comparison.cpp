/*
 * Turns measured points into per-method predictions and error statistics. Compare calls Predict
 * once per point. It then ranks the gradient statistics over the common points and computes each
 * holdup's statistics over every point where that holdup predicted. ComputeStatistics reduces one
 * method's prediction/measurement pairs, SetRelativePerformanceFactors adds a normalised score
 * across a set of methods, and Rank orders them; RankOnCommonPoints chains these three.
 * GroupGradients repeats the same ranking on subsets of points selected by flow pattern or
 * inclination class, reusing the predictions already made.
 */
#include "matching/comparison.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

namespace corvane::matching {

namespace {

// The group of the points whose Taitel-Dukler pattern could not be found.
constexpr std::string_view kUnknownPattern = "unknown";

}  // namespace

PointPrediction Predict(const engine::CaseInputs &inputs, const MatchOptions &options)
{
    // The point as it stands: recomputing its gauge pressure as (gauge +
    // atmospheric) - atmospheric could change its last bit and with it the
    // Eaton holdup, so every number here is the one "calc" gives for the
    // same row.
    const profile::Slope slope{inputs.inclination,
                               std::sin(inputs.inclination * std::numbers::pi / 180.0)};  // degrees -> rad
    // Every lookup below reads from the steps of this single point. A step that failed yields an
    // empty value, which leaves only the predictions that depend on it empty.
    profile::LocalPoint point(inputs, slope);

    PointPrediction prediction;
    // An empty pattern string marks a failed pattern step; GroupOf later reports it as "unknown".
    if (auto pattern = point.steps().pattern(engine::ResultField::patternTaitelDukler))
        prediction.pattern = std::move(*pattern);
    for (std::size_t k = 0; k < kHoldupMethods.size(); ++k)
        prediction.holdups[k] = point.steps().number(kHoldupMethods[k]).value;

    // The index m is the method's position in kGradientMethods and also indexes
    // options.multipliers and point.gradient.
    for (std::size_t m = 0; m < kGradientMethods.size(); ++m) {
        // With `frictional`, G_f is read directly from the engine step and scaled by c_F alone,
        // and the head term plays no part. For example, c_F = 1.1 and G_f = 200 Pa/m give 220
        // Pa/m.
        if (options.frictional) {
            const std::optional<double> friction = point.steps().number(kGradientMethods[m]).value;
            if (friction)
                prediction.gradients[m] = options.multipliers[m].friction * *friction;
            continue;
        }
        // The total gradient applies both multipliers inside point.gradient; an empty r.value
        // leaves this method's prediction failed.
        const profile::PointGradientResult r = point.gradient(m, options.model, options.multipliers[m]);
        // dp/ds is negative where the pressure falls; the measurement is
        // positive there.
        if (r.value)
            prediction.gradients[m] = -r.value->gradient;
    }
    return prediction;
}

Statistics ComputeStatistics(std::span<const std::optional<double>> predicted,
                             std::span<const std::optional<double>> measured)
{
    Statistics s;
    double sumError = 0, sumAbs = 0, sumSquare = 0, sumRatio = 0, sumRatioSquare = 0;
    double sumDifference = 0, sumAbsDifference = 0;
    std::size_t within[3] = {0, 0, 0};
    constexpr double kBands[3] = {0.1, 0.2, 0.3};
    // Entries beyond the shorter span are ignored.
    const std::size_t count = std::min(predicted.size(), measured.size());
    for (std::size_t i = 0; i < count; ++i) {
        // The measurement is tested first: a point without one is left out entirely and is not
        // counted as failed, even when its prediction is also missing.
        if (!measured[i])
            continue;
        if (!predicted[i]) {
            ++s.failed;
            continue;
        }
        // Example: p = 110 and m = 100 give ratio 1.1 and e = 0.1, which falls in all three bands
        // because the test uses <=.
        const double ratio = *predicted[i] / *measured[i];
        const double e = RelativeError(*predicted[i], *measured[i]);
        ++s.n;
        sumError += e;
        sumAbs += std::fabs(e);
        sumSquare += e * e;
        sumRatio += ratio;
        sumRatioSquare += ratio * ratio;
        sumDifference += *predicted[i] - *measured[i];
        sumAbsDifference += std::fabs(*predicted[i] - *measured[i]);
        for (int b = 0; b < 3; ++b)
            if (std::fabs(e) <= kBands[b])
                ++within[b];
    }
    // With no compared point, every optional stays empty, which Rank and
    // SetRelativePerformanceFactors treat as having no value.
    if (s.n == 0)
        return s;

    const double n = static_cast<double>(s.n);
    const double mean = sumError / n;
    s.meanError = 100 * mean;
    s.meanAbsError = 100 * sumAbs / n;
    s.rmsError = 100 * std::sqrt(sumSquare / n);
    s.within10 = 100 * static_cast<double>(within[0]) / n;
    s.within20 = 100 * static_cast<double>(within[1]) / n;
    s.within30 = 100 * static_cast<double>(within[2]) / n;
    // Example: ratios 1.1 and 0.9 give 2.0 / 2.02 ≈ 0.990. The sum of squares is 0 only when every
    // prediction is 0.
    if (sumRatioSquare > 0)
        s.fitFactor = sumRatio / sumRatioSquare;
    const double meanDifference = sumDifference / n;
    s.meanDifference = meanDifference;
    s.meanAbsDifference = sumAbsDifference / n;
    if (s.n >= 2) {
        // A second pass about the means, which keeps the digits that
        // sum(e^2) - n mean^2 would cancel away when the errors are close.
        double sumDeviation = 0, sumDifferenceDeviation = 0;
        for (std::size_t i = 0; i < count; ++i)
            if (measured[i] && predicted[i]) {
                const double d = RelativeError(*predicted[i], *measured[i]) - mean;
                sumDeviation += d * d;
                const double dd = (*predicted[i] - *measured[i]) - meanDifference;
                sumDifferenceDeviation += dd * dd;
            }
        // This uses the sample divisor n - 1. With n = 1 both deviations stay empty, and
        // SetRelativePerformanceFactors then skips them for that method.
        s.stdError = 100 * std::sqrt(sumDeviation / (n - 1));
        s.stdDifference = std::sqrt(sumDifferenceDeviation / (n - 1));
    }
    return s;
}

void SetRelativePerformanceFactors(std::span<Statistics> stats)
{
    // E1..E6 in the order of Ansari et al.: three of the relative errors,
    // three of the differences; each term normalised over the methods that
    // have a value for it.
    constexpr std::optional<double> Statistics::*kTerms[2][3] = {
        {&Statistics::meanError, &Statistics::meanAbsError, &Statistics::stdError},
        {&Statistics::meanDifference, &Statistics::meanAbsDifference, &Statistics::stdDifference},
    };
    // Methods with points start from 0 so that terms can be added to them. A method without points
    // keeps an empty factor, and every loop below skips it because each one checks n > 0.
    for (Statistics &s : stats)
        s.relativePerformanceFactor = s.n > 0 ? std::optional(0.0) : std::nullopt;
    for (const auto &kind : kTerms) {
        // A spread within rounding of the largest statistic of its kind
        // tells no method apart: a scatter of 1e-16 against one of 0 is
        // the last bit of a division, not a worse method.
        double scale = 0;
        // The scale is the largest absolute value over all three terms of the kind and all
        // methods. For example, a meanError of -3, a meanAbsError of 12 and a stdError of 8 give a
        // scale of 12.
        for (const auto term : kind)
            for (const Statistics &s : stats)
                if (s.n > 0 && s.*term)
                    scale = std::max(scale, std::fabs(*(s.*term)));
        for (const auto term : kind) {
            // Absolute values are compared, so a bias of -5 % scores the same as one of +5 %.
            double low = std::numeric_limits<double>::infinity();
            double high = -low;
            for (const Statistics &s : stats)
                if (s.n > 0 && s.*term) {
                    low = std::min(low, std::fabs(*(s.*term)));
                    high = std::max(high, std::fabs(*(s.*term)));
                }
            // The negated test also skips a term that no method has: low stays at +infinity, so
            // high - low is -infinity.
            if (!(high - low > 1e-9 * scale))
                continue;  // the same for every method
            for (Statistics &s : stats)
                if (s.n > 0 && s.*term)
                    *s.relativePerformanceFactor += (std::fabs(*(s.*term)) - low) / (high - low);
        }
    }
}

std::vector<std::size_t> Rank(std::span<const Statistics> stats, RankBy by)
{
    std::vector<std::size_t> order(stats.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Statistics &x = stats[a];
        const Statistics &y = stats[b];
        // Methods without meanAbsError sort after those with one. Two without it compare equal, so
        // stable_sort keeps their input order.
        if (!x.meanAbsError || !y.meanAbsError)
            return x.meanAbsError.has_value() && !y.meanAbsError.has_value();
        // The factor decides only when both methods have one and the two differ; otherwise the
        // comparison falls through to meanAbsError and then rmsError.
        if (by == RankBy::relativePerformanceFactor && x.relativePerformanceFactor &&
            y.relativePerformanceFactor && *x.relativePerformanceFactor != *y.relativePerformanceFactor)
            return *x.relativePerformanceFactor < *y.relativePerformanceFactor;
        if (*x.meanAbsError != *y.meanAbsError)
            return *x.meanAbsError < *y.meanAbsError;
        // ComputeStatistics sets rmsError together with meanAbsError, so both are present here.
        return *x.rmsError < *y.rmsError;
    });
    return order;
}

std::vector<MethodStatistics> RankOnCommonPoints(std::span<const std::optional<double>> measured,
                                                 std::span<const MethodValues> predicted, RankBy rank)
{
    const std::size_t count = std::min(measured.size(), predicted.size());
    std::vector<std::optional<double>> common(count);
    // A point is common only if it has a measurement and all six predictions. One method failing
    // at a point removes that point from every method's statistics.
    for (std::size_t i = 0; i < count; ++i)
        if (measured[i] && std::all_of(predicted[i].begin(), predicted[i].end(),
                                       [](const std::optional<double> &p) { return p.has_value(); }))
            common[i] = measured[i];
    std::vector<Statistics> stats;
    std::vector<std::optional<double>> method(count);
    for (std::size_t m = 0; m < kGradientMethods.size(); ++m) {
        // The failures are counted against all measured points. On `common`, those points carry no
        // measurement, so the count from ComputeStatistics is replaced below.
        std::size_t failed = 0;
        for (std::size_t i = 0; i < count; ++i) {
            method[i] = predicted[i][m];
            if (measured[i] && !method[i])
                ++failed;
        }
        Statistics s = ComputeStatistics(method, common);
        s.failed = failed;
        stats.push_back(s);
    }
    // The factors are set before ranking because Rank may order by them.
    SetRelativePerformanceFactors(stats);
    std::vector<MethodStatistics> ranked;
    for (const std::size_t m : Rank(stats, rank))
        ranked.push_back({kGradientMethods[m], stats[m]});
    return ranked;
}

namespace {

// The gradients' statistics on the common points among those `in` selects,
// each method's `failed` over all of them, ranked.
std::vector<MethodStatistics> RankedGradients(const MeasuredData &data,
                                              std::span<const PointPrediction> predictions,
                                              const std::vector<bool> &in, RankBy rank)
{
    const std::size_t count = std::min(data.points.size(), predictions.size());
    std::vector<std::optional<double>> measured(count);
    std::vector<MethodValues> predicted(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Unselected points get no measurement, so ComputeStatistics neither compares them nor
        // counts them as failed. Predictions are copied for every point regardless.
        if (in[i])
            measured[i] = data.points[i].gradient;
        predicted[i] = predictions[i].gradients;
    }
    return RankOnCommonPoints(measured, predicted, rank);
}

}  // namespace

Comparison Compare(const MeasuredData &data, const MatchOptions &options)
{
    Comparison c;
    c.predictions.reserve(data.points.size());
    // The predictions are kept in the result so that RankGradients and GroupGradients can reuse
    // them without predicting again.
    for (const MeasuredPoint &point : data.points)
        c.predictions.push_back(Predict(point.inputs, options));

    if (data.hasGradient)
        c.gradients = RankGradients(data, c.predictions, options.rank);
    // Each holdup uses every point where both it and the measurement exist, so the holdups may
    // differ in n. They are not ranked and stay in kHoldupMethods order.
    if (data.hasHoldup) {
        // Both buffers are reused for each method, and the inner loop overwrites every element.
        std::vector<std::optional<double>> measured(data.points.size());
        std::vector<std::optional<double>> predicted(data.points.size());
        std::vector<Statistics> stats;
        for (std::size_t k = 0; k < kHoldupMethods.size(); ++k) {
            for (std::size_t i = 0; i < data.points.size(); ++i) {
                measured[i] = data.points[i].holdup;
                predicted[i] = c.predictions[i].holdups[k];
            }
            stats.push_back(ComputeStatistics(predicted, measured));
        }
        SetRelativePerformanceFactors(stats);
        for (std::size_t k = 0; k < kHoldupMethods.size(); ++k)
            c.holdups.push_back({kHoldupMethods[k], stats[k]});
    }
    return c;
}

std::vector<MethodStatistics> RankGradients(const MeasuredData &data,
                                            std::span<const PointPrediction> predictions, RankBy rank)
{
    // Selecting every point makes this the same gradient ranking that Compare performs.
    return RankedGradients(data, predictions, std::vector<bool>(data.points.size(), true), rank);
}

std::string_view InclinationClass(double degrees)
{
    // The boundaries are inclusive on the lower class: -1 and +1 are horizontal and 80 is uphill,
    // while 80.5 is vertical and -1.5 is downhill.
    if (degrees < -1)
        return "downhill";
    if (degrees <= 1)
        return "horizontal";
    if (degrees <= 80)
        return "uphill";
    return "vertical";
}

std::string GroupOf(const MeasuredPoint &point, const PointPrediction &prediction, GroupBy by)
{
    if (by == GroupBy::inclination)
        return std::string(InclinationClass(point.inputs.inclination));
    return prediction.pattern.empty() ? std::string(kUnknownPattern) : prediction.pattern;
}

std::string_view GroupByName(GroupBy by)
{
    return by == GroupBy::pattern ? "pattern" : "inclination";
}

std::vector<GroupStatistics> GroupGradients(const MeasuredData &data,
                                            std::span<const PointPrediction> predictions, GroupBy by,
                                            RankBy rank)
{
    std::vector<GroupStatistics> groups;
    if (!data.hasGradient)
        return groups;
    const std::size_t count = std::min(data.points.size(), predictions.size());
    std::vector<std::string> names(count);
    for (std::size_t i = 0; i < count; ++i)
        names[i] = GroupOf(data.points[i], predictions[i], by);
    std::vector<std::string> order;
    if (by == GroupBy::inclination) {
        // One representative angle per class gives the fixed order downhill, horizontal, uphill,
        // vertical, and taking the names from InclinationClass keeps them identical to those
        // GroupOf assigns.
        for (const double degrees : {-90.0, 0.0, 45.0, 90.0})
            order.emplace_back(InclinationClass(degrees));
    } else {
        order = names;
        // Names other than kUnknownPattern are sorted alphabetically, and kUnknownPattern goes
        // after all of them. After sorting, std::unique drops adjacent duplicates, leaving each
        // pattern once.
        std::sort(order.begin(), order.end(), [&](const std::string &a, const std::string &b) {
            return (a == kUnknownPattern) != (b == kUnknownPattern) ? b == kUnknownPattern : a < b;
        });
        order.erase(std::unique(order.begin(), order.end()), order.end());
    }
    for (const std::string &name : order) {
        std::vector<bool> in(count);
        std::size_t points = 0;
        for (std::size_t i = 0; i < count; ++i) {
            in[i] = names[i] == name;
            if (in[i] && data.points[i].gradient)
                ++points;
        }
        // Only points with a measured gradient count, so a class with no points, or with
        // unmeasured points only, is left out. Each kept group is ranked on its own common points,
        // because RankedGradients treats the points outside `in` as unmeasured.
        if (points > 0)
            groups.push_back({name, points, RankedGradients(data, predictions, in, rank)});
    }
    return groups;
}

}  // namespace corvane::matching
