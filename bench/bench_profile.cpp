// The line profile: the six methods marched over a 10 km route of 20 legs
// (data/examples/hilly-route.csv, the gas-condensate example line), each
// pressure to 1 Pa, as the window recomputes it while the route is edited.

#include <benchmark/benchmark.h>

#include <vector>

#include "profile/lineprofile.h"

namespace {

using namespace corvane;

constexpr engine::CaseInputs kLine{12.0,   293.15, 4.0e6,  101325.0, 750.0, 0.0005, 0.02,
                                   0.2027, 0.0082, 4.6e-5, 0.0,      35.0,  1.2e-5, 0.7};

std::vector<profile::RoutePoint> HillyRoute()
{
    constexpr double kElevation[21] = {0,  15, 32, 20, 5, -10, 0,  25, 60, 45, 30,
                                       42, 55, 38, 20, 8, -5,  10, 30, 22, 12};
    std::vector<profile::RoutePoint> route;
    for (int i = 0; i <= 20; ++i)
        route.push_back({500.0 * i, kElevation[i]});
    return route;
}

// Arg: the accelerational term, by its index in kAccelerationNames
// (homogeneous, published, none); the limits are computed at every point.
void BM_ProfileSixMethods(benchmark::State &state)
{
    const auto route = HillyRoute();
    profile::ProfileOptions options;
    options.model.acceleration = profile::kAccelerationNames[std::size_t(state.range(0))].value;
    for (auto _ : state) {
        const auto profile = profile::CalculateProfile(kLine, route, options);
        benchmark::DoNotOptimize(profile.methods.data());
    }
}
BENCHMARK(BM_ProfileSixMethods)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ProfileBackward(benchmark::State &state)
{
    const auto route = HillyRoute();
    profile::ProfileOptions options;
    options.outletGaugePressure = 2.0e6;
    for (auto _ : state) {
        const auto profile = profile::CalculateProfile(kLine, route, options);
        benchmark::DoNotOptimize(profile.methods.data());
    }
}
BENCHMARK(BM_ProfileBackward)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
