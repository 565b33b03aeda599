#include "matching/comparison.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace corvane::matching {

PointPrediction Predict(const engine::CaseInputs &inputs, const MatchOptions &options)
{
    // The point as it stands: recomputing its gauge pressure as (gauge +
    // atmospheric) - atmospheric could change its last bit and with it the
    // Eaton holdup, so every number here is the one "calc" gives for the
    // same row.
    const profile::Slope slope{inputs.inclination,
                               std::sin(inputs.inclination * std::numbers::pi / 180.0)};  // degrees -> rad
    profile::LocalPoint point(inputs, slope);

    PointPrediction prediction;
    for (std::size_t k = 0; k < kHoldupMethods.size(); ++k)
        prediction.holdups[k] = point.steps().number(kHoldupMethods[k]).value;

    for (std::size_t m = 0; m < kGradientMethods.size(); ++m) {
        if (options.frictional) {
            prediction.gradients[m] = point.steps().number(kGradientMethods[m]).value;
            continue;
        }
        const profile::PointGradientResult r = point.gradient(m, options.model);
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
    std::size_t within[3] = {0, 0, 0};
    constexpr double kBands[3] = {0.1, 0.2, 0.3};
    const std::size_t count = std::min(predicted.size(), measured.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!measured[i])
            continue;
        if (!predicted[i]) {
            ++s.failed;
            continue;
        }
        const double ratio = *predicted[i] / *measured[i];
        const double e = RelativeError(*predicted[i], *measured[i]);
        ++s.n;
        sumError += e;
        sumAbs += std::fabs(e);
        sumSquare += e * e;
        sumRatio += ratio;
        sumRatioSquare += ratio * ratio;
        for (int b = 0; b < 3; ++b)
            if (std::fabs(e) <= kBands[b])
                ++within[b];
    }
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
    if (sumRatioSquare > 0)
        s.fitFactor = sumRatio / sumRatioSquare;
    if (s.n >= 2) {
        // A second pass about the mean, which keeps the digits that
        // sum(e^2) - n mean^2 would cancel away when the errors are close.
        double sumDeviation = 0;
        for (std::size_t i = 0; i < count; ++i)
            if (measured[i] && predicted[i]) {
                const double d = RelativeError(*predicted[i], *measured[i]) - mean;
                sumDeviation += d * d;
            }
        s.stdError = 100 * std::sqrt(sumDeviation / (n - 1));
    }
    return s;
}

std::vector<std::size_t> RankByError(std::span<const Statistics> stats)
{
    std::vector<std::size_t> order(stats.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Statistics &x = stats[a];
        const Statistics &y = stats[b];
        if (!x.meanAbsError || !y.meanAbsError)
            return x.meanAbsError.has_value() && !y.meanAbsError.has_value();
        if (*x.meanAbsError != *y.meanAbsError)
            return *x.meanAbsError < *y.meanAbsError;
        return *x.rmsError < *y.rmsError;
    });
    return order;
}

Comparison Compare(const MeasuredData &data, const MatchOptions &options)
{
    Comparison c;
    c.predictions.reserve(data.points.size());
    for (const MeasuredPoint &point : data.points)
        c.predictions.push_back(Predict(point.inputs, options));

    std::vector<std::optional<double>> measured(data.points.size());
    std::vector<std::optional<double>> predicted(data.points.size());
    const auto statisticsOf = [&](auto measurement, auto prediction) {
        for (std::size_t i = 0; i < data.points.size(); ++i) {
            measured[i] = data.points[i].*measurement;
            predicted[i] = prediction(c.predictions[i]);
        }
        return ComputeStatistics(predicted, measured);
    };

    if (data.hasGradient) {
        std::vector<Statistics> stats;
        for (std::size_t m = 0; m < kGradientMethods.size(); ++m)
            stats.push_back(statisticsOf(&MeasuredPoint::gradient,
                                         [m](const PointPrediction &p) { return p.gradients[m]; }));
        for (const std::size_t m : RankByError(stats))
            c.gradients.push_back({kGradientMethods[m], stats[m]});
    }
    if (data.hasHoldup) {
        for (std::size_t k = 0; k < kHoldupMethods.size(); ++k)
            c.holdups.push_back(
                {kHoldupMethods[k], statisticsOf(&MeasuredPoint::holdup,
                                                 [k](const PointPrediction &p) { return p.holdups[k]; })});
    }
    return c;
}

}  // namespace corvane::matching
