#include "matching/traversecalibration.h"

#include <algorithm>
#include <optional>
#include <span>

#include "engine/parallelfor.h"
#include "profile/lineprofile.h"

namespace corvane::matching {

namespace {

constexpr std::size_t kMethods = kGradientMethods.size();

// The relative error a station counts with where the march does not reach
// it (the line chokes or its pressure is used up before): 1000 %, more than
// any station the march reaches, so that the solver turns back from such
// multipliers.
constexpr double kUnreached = 10;

// A traverse as a fit marches it: the line at the first measured station's
// pressure, the route from there on, and its common stations (indices into
// the route) with their measured drops.
struct FitTraverse {
    engine::CaseInputs line{};
    std::vector<profile::RoutePoint> route;
    double start = 0;                   // Pa gauge at the first measured station
    std::vector<std::size_t> stations;  // route indices of the common stations
    std::vector<double> measured;       // their measured drops, Pa
};

bool Common(const TraverseDrops &drops, std::size_t i)
{
    return drops.measured[i] && std::all_of(drops.predicted[i].begin(), drops.predicted[i].end(),
                                            [](const std::optional<double> &p) { return p.has_value(); });
}

std::vector<FitTraverse> FitTraverses(const std::vector<Traverse> &traverses,
                                      const TraverseComparison &published)
{
    std::vector<FitTraverse> out(traverses.size());
    for (std::size_t t = 0; t < traverses.size() && t < published.traverses.size(); ++t) {
        const TraverseDrops &drops = published.traverses[t];
        const std::vector<Station> &stations = traverses[t].stations;
        if (drops.first >= stations.size())
            continue;
        FitTraverse &f = out[t];
        f.start = *stations[drops.first].measuredPressure;
        f.line = traverses[t].line;
        f.line.gaugePressure = f.start;
        for (std::size_t i = drops.first; i < stations.size(); ++i) {
            f.route.push_back({stations[i].distance - stations[drops.first].distance, stations[i].elevation});
            if (Common(drops, i)) {
                f.stations.push_back(i - drops.first);
                f.measured.push_back(*drops.measured[i]);
            }
        }
    }
    return out;
}

std::size_t StationCount(std::span<const FitTraverse *const> set)
{
    std::size_t n = 0;
    for (const FitTraverse *t : set)
        n += t->stations.size();
    return n;
}

profile::ProfileOptions MarchOptions(const MatchOptions &options, std::size_t method, profile::Multipliers c)
{
    profile::ProfileOptions o;
    o.model = options.model;
    o.multipliers[method] = c;
    return o;
}

// The terms of the linear start and of the head test: per common station of
// `set`, the friction and head parts of the method's published drop, and the
// measured drop less its accelerational part. Empty when a march falls short.
std::optional<std::vector<GradientTerms>> LinearTerms(std::span<const FitTraverse *const> set,
                                                      const MatchOptions &options, std::size_t method)
{
    std::vector<GradientTerms> terms;
    const profile::ProfileOptions o = MarchOptions(options, method, {});
    for (const FitTraverse *t : set) {
        const profile::RouteMarch march = profile::MarchRoute(t->line, t->route, o, method);
        if (march.points.empty())
            return std::nullopt;
        for (std::size_t j = 0; j < t->stations.size(); ++j) {
            const std::optional<profile::RouteMarch::Point> &p = march.points[t->stations[j]];
            if (!p)
                return std::nullopt;
            const double drop = t->start - p->gaugePressure;
            const double acceleration = drop - p->frictionDrop - p->elevationDrop;
            terms.push_back({p->frictionDrop, p->elevationDrop, 1.0, t->measured[j] - acceleration});
        }
    }
    return terms;
}

// One method's fit on the common stations of `set`.
MultiplierFit FitMethod(std::span<const FitTraverse *const> set, const MatchOptions &options,
                        std::size_t method)
{
    const std::size_t n = StationCount(set);
    const std::optional<std::vector<GradientTerms>> terms = LinearTerms(set, options, method);
    if (!terms) {
        MultiplierFit fit;
        fit.n = n;
        fit.problem = "the method does not reach every station it is fitted on";
        return fit;
    }
    const bool head = HeadDetermined(*terms);
    profile::Multipliers start;
    if (const MultiplierFit linear = FitGradientMultipliers(*terms);
        linear.ok() && linear.multipliers.friction > 0 && linear.multipliers.head > 0 &&
        linear.headDetermined == head)
        start = linear.multipliers;
    // Each evaluation marches every traverse once and keeps the residuals
    // and their Jacobian, -dp/dc / d_j from the march's own sensitivities
    // (profile/lineprofile.h), for the solver's next call at the same
    // multipliers: the Jacobian costs no march of its own.
    struct Evaluation {
        std::optional<profile::Multipliers> c;
        std::vector<double> residuals, jacobian;
        bool reachesEvery = true;
    } last{std::nullopt, std::vector<double>(n), std::vector<double>(2 * n), true};
    const auto evaluate = [&](const profile::Multipliers &c) {
        if (last.c && last.c->friction == c.friction && last.c->head == c.head)
            return;
        const profile::ProfileOptions o = MarchOptions(options, method, c);
        last.c = c;
        last.reachesEvery = true;
        std::size_t k = 0;
        for (const FitTraverse *t : set) {
            const profile::RouteMarch march = profile::MarchRoute(t->line, t->route, o, method);
            for (std::size_t j = 0; j < t->stations.size(); ++j, ++k) {
                const std::optional<profile::RouteMarch::Point> &p =
                    march.points.empty() ? std::nullopt : march.points[t->stations[j]];
                last.reachesEvery = last.reachesEvery && p.has_value();
                last.residuals[k] =
                    p ? RelativeError(t->start - p->gaugePressure, t->measured[j]) : kUnreached;
                last.jacobian[2 * k] = p ? -p->sensitivity[0] / t->measured[j] : 0.0;
                last.jacobian[2 * k + 1] = p ? -p->sensitivity[1] / t->measured[j] : 0.0;
            }
        }
    };
    const ResidualFunction residuals = [&](const profile::Multipliers &c, std::span<double> r,
                                           std::span<double> jacobian) {
        evaluate(c);
        std::copy(last.residuals.begin(), last.residuals.end(), r.begin());
        if (!jacobian.empty())
            std::copy(last.jacobian.begin(), last.jacobian.end(), jacobian.begin());
        return true;
    };
    // A start the march cannot follow to every station (the linear fit can
    // ask for more friction than the line's pressure holds) gives way to
    // the methods as published, which reach them all.
    evaluate(start);
    if (!last.reachesEvery)
        start = {};
    MultiplierFit fit = FitMultipliers(residuals, n, head, start, true);
    if (fit.ok()) {
        evaluate(fit.multipliers);
        if (!last.reachesEvery)
            fit.problem = "with the multipliers the fit tends to, the method does not reach every station";
    }
    return fit;
}

// The traverses of `all` with a common station, those of fold `fold` of
// `folds` (by their index among them) left out or taken alone.
std::vector<const FitTraverse *> Selection(const std::vector<FitTraverse> &all, std::size_t folds,
                                           std::size_t fold, bool heldOut)
{
    std::vector<const FitTraverse *> set;
    std::size_t index = 0;
    for (const FitTraverse &t : all) {
        if (t.stations.empty())
            continue;
        const bool in = folds == 0 || (index % folds == fold) == heldOut;
        if (in)
            set.push_back(&t);
        ++index;
    }
    return set;
}

// Per method, each fit of `fits` run on the cores at once: fits[m] = fit(m).
template <class Fit> std::array<MultiplierFit, kMethods> FitEachMethod(Fit &&fit)
{
    std::array<MultiplierFit, kMethods> fits;
    engine::ParallelFor(kMethods, engine::DefaultThreadCount(), 1,
                        [&](std::size_t, std::size_t begin, std::size_t end) {
                            for (std::size_t m = begin; m < end; ++m)
                                fits[m] = fit(m);
                        });
    return fits;
}

// `options` with the multipliers of the fits that succeeded, 1 and 1 for
// the others.
MatchOptions WithFits(const MatchOptions &options, const std::array<MultiplierFit, kMethods> &fits)
{
    MatchOptions calibrated = options;
    for (std::size_t m = 0; m < kMethods; ++m)
        calibrated.multipliers[m] = fits[m].ok() ? fits[m].multipliers : profile::Multipliers{};
    return calibrated;
}

// Each method's statistics over the common stations of `published`, its
// drops taken from `predicted` (one per traverse; a missing traverse or
// station is a failed prediction), with the stations it failed as published
// counted as failed as well.
std::array<Statistics, kMethods> DropStatistics(const TraverseComparison &published,
                                                const std::vector<const TraverseDrops *> &predicted)
{
    std::array<Statistics, kMethods> stats;
    for (std::size_t m = 0; m < kMethods; ++m) {
        std::vector<std::optional<double>> measured, method;
        std::size_t failedAsPublished = 0;
        for (std::size_t t = 0; t < published.traverses.size(); ++t) {
            const TraverseDrops &drops = published.traverses[t];
            for (std::size_t i = 0; i < drops.measured.size(); ++i) {
                if (!drops.measured[i])
                    continue;
                if (!Common(drops, i)) {
                    failedAsPublished += drops.predicted[i][m] ? 0 : 1;
                    continue;
                }
                measured.push_back(drops.measured[i]);
                method.push_back(predicted[t] ? predicted[t]->predicted[i][m] : std::nullopt);
            }
        }
        stats[m] = ComputeStatistics(method, measured);
        stats[m].failed += failedAsPublished;
    }
    return stats;
}

}  // namespace

std::size_t TraversesWithCommonStations(const TraverseComparison &published)
{
    std::size_t count = 0;
    for (const TraverseDrops &drops : published.traverses)
        for (std::size_t i = 0; i < drops.measured.size(); ++i)
            if (Common(drops, i)) {
                ++count;
                break;
            }
    return count;
}

std::vector<MethodCalibration> CalibrateTraverses(const std::vector<Traverse> &traverses,
                                                  const TraverseComparison &published,
                                                  const MatchOptions &options)
{
    const std::vector<FitTraverse> all = FitTraverses(traverses, published);
    const std::vector<const FitTraverse *> set = Selection(all, 0, 0, false);
    const std::array<MultiplierFit, kMethods> fits =
        FitEachMethod([&](std::size_t m) { return FitMethod(set, options, m); });
    const TraverseComparison after = CompareTraverses(traverses, WithFits(options, fits));

    std::vector<const TraverseDrops *> asPublished, fitted;
    for (std::size_t t = 0; t < published.traverses.size(); ++t) {
        asPublished.push_back(&published.traverses[t]);
        fitted.push_back(t < after.traverses.size() ? &after.traverses[t] : nullptr);
    }
    std::array<Statistics, kMethods> before = DropStatistics(published, asPublished);
    std::array<Statistics, kMethods> afterStats = DropStatistics(published, fitted);
    SetRelativePerformanceFactors(before);
    SetRelativePerformanceFactors(afterStats);
    std::vector<MethodCalibration> out;
    for (const std::size_t m : Rank(afterStats, options.rank))
        out.push_back({kGradientMethods[m], fits[m], before[m], afterStats[m]});
    return out;
}

std::vector<MethodStatistics> CrossValidateTraverses(const std::vector<Traverse> &traverses,
                                                     const TraverseComparison &published,
                                                     const MatchOptions &options, std::size_t folds)
{
    const std::vector<FitTraverse> all = FitTraverses(traverses, published);
    const std::size_t usable = Selection(all, 0, 0, false).size();
    if (folds < 2 || folds > usable)
        return {};
    // The index of each traverse among those with a common station.
    std::vector<std::optional<std::size_t>> order(all.size());
    for (std::size_t t = 0, index = 0; t < all.size(); ++t)
        if (!all[t].stations.empty())
            order[t] = index++;

    std::vector<TraverseDrops> heldOut(traverses.size());
    for (std::size_t k = 0; k < folds; ++k) {
        const std::vector<const FitTraverse *> training = Selection(all, folds, k, false);
        const std::array<MultiplierFit, kMethods> fits =
            FitEachMethod([&](std::size_t m) { return FitMethod(training, options, m); });
        std::vector<Traverse> held;
        std::vector<std::size_t> where;
        for (std::size_t t = 0; t < traverses.size(); ++t)
            if (order[t] && *order[t] % folds == k) {
                held.push_back(traverses[t]);
                where.push_back(t);
            }
        TraverseComparison predicted = CompareTraverses(held, WithFits(options, fits));
        for (std::size_t h = 0; h < where.size(); ++h)
            heldOut[where[h]] = std::move(predicted.traverses[h]);
    }
    std::vector<const TraverseDrops *> pointers;
    for (std::size_t t = 0; t < published.traverses.size(); ++t)
        pointers.push_back(order[t] ? &heldOut[t] : nullptr);
    std::array<Statistics, kMethods> stats = DropStatistics(published, pointers);
    SetRelativePerformanceFactors(stats);
    std::vector<MethodStatistics> out;
    for (const std::size_t m : Rank(stats, options.rank))
        out.push_back({kGradientMethods[m], stats[m]});
    return out;
}

}  // namespace corvane::matching
