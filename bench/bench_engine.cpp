// Cases per second of the whole calculation, over a fixed set of realistic
// lines: air-water, oil-gas and steam-water in pipes from 1 to 12 inches,
// from nearly all liquid to nearly all gas, horizontal and inclined. The set
// reaches every pattern of the three maps and a few lines that fail.

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/calculatecase.h"

namespace {

using corvane::engine::CaseInputs;

struct Fluid {
    double liquidDensity;    // kg/m^3
    double liquidViscosity;  // Pa s
    double surfaceTension;   // N/m
    double gasDensity;       // kg/m^3
    double gasViscosity;     // Pa s
    double gaugePressure;    // Pa
};

std::vector<CaseInputs> benchLines()
{
    const Fluid fluids[] = {
        {998, 1.0e-3, 0.072, 7.0, 1.8e-5, 5e5},   // air-water, 6 bar(a)
        {850, 5.0e-3, 0.025, 25.0, 1.2e-5, 3e6},  // crude and gas, 31 bar(a)
        {890, 1.5e-4, 0.045, 4.6, 1.5e-5, 8e5},   // steam-water, 9 bar(a)
        {1100, 0.05, 0.040, 1.2, 1.8e-5, 0},      // viscous brine and air, atmospheric
    };
    const double diameters[] = {0.0266, 0.0525, 0.0779, 0.1541, 0.3048};  // m, 1 to 12 in
    const double massFluxes[] = {30, 300, 3000};                          // kg/(m^2 s)
    const double gasFractions[] = {0.0005, 0.01, 0.05, 0.2, 0.5, 0.95};
    const double inclinations[] = {0, 10, -5};  // degrees

    std::vector<CaseInputs> lines;
    for (const Fluid &f : fluids)
        for (double d : diameters)
            for (double g : massFluxes)
                for (double x : gasFractions)
                    for (double theta : inclinations) {
                        CaseInputs in;
                        in.massFlow = g * 3.14159265358979 * d * d / 4;  // kg/s
                        in.temperature = 300;
                        in.gaugePressure = f.gaugePressure;
                        in.atmosphericPressure = 101325;
                        in.liquidDensity = f.liquidDensity;
                        in.liquidViscosity = f.liquidViscosity;
                        in.surfaceTension = f.surfaceTension;
                        in.innerDiameter = d;
                        in.wallThickness = 0.005;
                        in.roughness = 4.6e-5;  // commercial steel, m
                        in.inclination = theta;
                        in.gasDensity = f.gasDensity;
                        in.gasViscosity = f.gasViscosity;
                        in.gasMassFraction = x;
                        lines.push_back(in);
                    }
    return lines;
}

void BM_CalculateCase(benchmark::State &state)
{
    const std::vector<CaseInputs> lines = benchLines();
    std::size_t i = 0;
    for (auto _ : state) {
        auto results = corvane::engine::CalculateCase(lines[i]);
        benchmark::DoNotOptimize(results);
        if (++i == lines.size())
            i = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_CalculateCase);

// The coverage of the set, printed once so that a change to the lines that
// loses a pattern shows up in the benchmark log.
void BM_PatternCoverage(benchmark::State &state)
{
    std::map<std::string, int> seen;
    int failed = 0;
    for (auto _ : state) {
        seen.clear();
        failed = 0;
        for (const CaseInputs &in : benchLines()) {
            const auto r = corvane::engine::CalculateCase(in);
            failed += r.failed();
            if (r.patternBaker)
                ++seen["Baker " + *r.patternBaker];
            if (r.patternTaitelDukler)
                ++seen["Taitel-Dukler " + *r.patternTaitelDukler];
            if (r.patternGovier)
                ++seen["Govier " + *r.patternGovier];
        }
    }
    for (const auto &[name, count] : seen)
        state.counters[name] = count;
    state.counters["failed"] = failed;
}
BENCHMARK(BM_PatternCoverage)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
