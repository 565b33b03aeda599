// Matching with measurements: 10,000 measured points through the six
// gradients and the holdups, with the statistics and the ranking, as
// "corvane-calc match" and the window compare a plant's data; the same
// points read from their CSV file first; and 100 field traverses of 20
// stations over 2 km, each marched by the six methods.

#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>
#include <string>

#include "bench/benchtraverses.h"
#include "engine/casefields.h"
#include "matching/calibration.h"
#include "matching/comparison.h"
#include "matching/measureddata.h"
#include "matching/traverses.h"
#include "tests/support/airwaterline.h"
#include "units/numbertext.h"

namespace {

using namespace corvane;

constexpr int kPoints = 10000;

// Air and water over a spread of flows, gas fractions, bores and
// inclinations, each measurement 5 % off a smooth function of the inputs.
matching::MeasuredData Points()
{
    matching::MeasuredData data;
    data.hasGradient = data.hasHoldup = true;
    constexpr double kBores[] = {0.0525, 0.0779, 0.1023, 0.1541};  // m
    for (int i = 0; i < kPoints; ++i) {
        const double bore = kBores[i % 4];
        const double flux = 400 + 26 * (i % 100);  // kg/(m2 s)
        const double x = 0.005 + 0.001 * (i % 80);
        const double inclination = -10 + 5 * (i % 7);  // degrees
        const double gauge = 3e5 + 1e4 * (i % 50);     // Pa
        const engine::CaseInputs in = testing::AirWaterLine(flux, bore, gauge, inclination, x);
        data.points.push_back({"", in, 1.05 * flux * flux / (2000 * bore), 0.45 + 0.35 * std::sin(i)});
    }
    return data;
}

void BM_CompareTenThousandPoints(benchmark::State &state)
{
    const matching::MeasuredData data = Points();
    const matching::MatchOptions options{state.range(0) != 0};
    for (auto _ : state) {
        const matching::Comparison c = matching::Compare(data, options);
        benchmark::DoNotOptimize(c.gradients.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_CompareTenThousandPoints)->ArgName("frictional")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadAndCompareTenThousandPoints(benchmark::State &state)
{
    std::string text;
    for (const auto &field : engine::kInputFields) {
        text += field.name;
        text += ',';
    }
    text += "measuredGradient,measuredHoldup\n";
    for (const matching::MeasuredPoint &p : Points().points) {
        for (const auto &field : engine::kInputFields) {
            units::AppendNumber(text, p.inputs.*field.member);
            text += ',';
        }
        units::AppendNumber(text, *p.gradient);
        text += ',';
        units::AppendNumber(text, *p.holdup);
        text += '\n';
    }
    for (auto _ : state) {
        std::istringstream in(text);
        const matching::DataRead read = matching::ReadMeasuredData(in);
        if (read.problem) {
            state.SkipWithError(matching::DescribeProblem(*read.problem).c_str());
            break;
        }
        const matching::Comparison c = matching::Compare(read.data, {});
        benchmark::DoNotOptimize(c.gradients.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ReadAndCompareTenThousandPoints)->Unit(benchmark::kMillisecond);

// "match --calibrate --folds 5" on the same points: the terms of every
// method at every point, the six linear fits, and five more per method for
// the cross-validation.
void BM_CalibrateTenThousandPoints(benchmark::State &state)
{
    const matching::MeasuredData data = Points();
    for (auto _ : state) {
        const matching::CalibrationPoints points = matching::CommonPointTerms(data, {});
        const auto fits = matching::Calibrate(points, matching::RankBy::meanAbsError);
        const auto held = matching::CrossValidate(points, 5, matching::RankBy::meanAbsError);
        benchmark::DoNotOptimize(fits.data());
        benchmark::DoNotOptimize(held.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_CalibrateTenThousandPoints)->Unit(benchmark::kMillisecond);

void BM_CompareHundredTraverses(benchmark::State &state)
{
    const std::vector<matching::Traverse> traverses = bench::HundredTraverses();
    std::size_t compared = 0;
    for (auto _ : state) {
        const matching::TraverseComparison c = matching::CompareTraverses(traverses, {});
        benchmark::DoNotOptimize(c.drops.data());
        compared = c.drops.front().stats.n;
    }
    state.SetItemsProcessed(state.iterations() * bench::kTraverses);
    // The stations every method reached, of the 1,900 measured after the first.
    state.counters["common"] = static_cast<double>(compared);
}
BENCHMARK(BM_CompareHundredTraverses)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
