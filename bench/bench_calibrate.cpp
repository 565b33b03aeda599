// Calibration on field traverses: 100 traverses of 20 stations over 2 km
// (measured as the VDI horizontal march with its friction times 1.2 and its
// head times 0.8, with a 2 % scatter), each method's friction and head
// multipliers fitted to the measured drops (every fit a series of marches
// of all 100 lines), with the statistics
// before and after, as "corvane-calc match --traverses FILE --calibrate"
// computes them; the comparison it starts from is made once, outside the
// timing.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/benchtraverses.h"
#include "matching/traversecalibration.h"
#include "profile/lineprofile.h"

namespace {

using namespace corvane;

void BM_CalibrateHundredTraverses(benchmark::State &state)
{
    const std::vector<matching::Traverse> traverses = bench::HundredCalibrationTraverses();
    const matching::MatchOptions options;
    const matching::TraverseComparison published = matching::CompareTraverses(traverses, options);
    std::size_t fitted = 0;
    for (auto _ : state) {
        const std::vector<matching::MethodCalibration> fits =
            matching::CalibrateTraverses(traverses, published, options);
        benchmark::DoNotOptimize(fits.data());
        fitted = 0;
        for (const matching::MethodCalibration &c : fits)
            fitted += c.fit.ok() && c.fit.headDetermined ? 1 : 0;
    }
    state.SetItemsProcessed(state.iterations() * bench::kTraverses);
    // The methods with both multipliers fitted, of six.
    state.counters["fitted"] = static_cast<double>(fitted);
}
BENCHMARK(BM_CalibrateHundredTraverses)->Unit(benchmark::kMillisecond)->UseRealTime();

// What one evaluation of a fit costs: one method marched over the 100
// traverses to their stations, on one core.
void BM_MarchHundredTraversesOneMethod(benchmark::State &state)
{
    const std::vector<matching::Traverse> traverses = bench::HundredTraverses();
    for (auto _ : state)
        for (const matching::Traverse &t : traverses) {
            std::vector<profile::RoutePoint> route;
            for (const matching::Station &s : t.stations)
                route.push_back({s.distance, s.elevation});
            const profile::RouteMarch march = profile::MarchRoute(t.line, route, {}, 0);
            benchmark::DoNotOptimize(march.points.data());
        }
    state.SetItemsProcessed(state.iterations() * bench::kTraverses);
}
BENCHMARK(BM_MarchHundredTraversesOneMethod)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
