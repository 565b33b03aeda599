// Conversions per second of the program's copy of UnitConvert: plain
// factors, the temperature offsets, and the viscometer scales both ways (the
// inverse runs 15 bisection passes and 10 Newton steps per call).

#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "units/unitconvert.h"

namespace {

using corvane::units::UnitConvert;

std::vector<std::string_view> PlainSymbols()
{
    std::vector<std::string_view> symbols;
    for (const corvane::units::CatalogueEntry &entry : corvane::units::Catalogue())
        if (entry.rule == corvane::units::UnitRule::Plain)
            symbols.push_back(entry.symbol);
    return symbols;
}

// Every plain symbol in turn, to SI and back, so the lookup sees the whole
// catalogue rather than one hot entry.
void BM_PlainFactor(benchmark::State &state)
{
    const std::vector<std::string_view> symbols = PlainSymbols();
    std::size_t i = 0;
    double value = 1.25;
    for (auto _ : state) {
        const std::string_view symbol = symbols[i];
        i = i + 1 == symbols.size() ? 0 : i + 1;
        value = UnitConvert(symbol, UnitConvert(symbol, value, "A"), "D");
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_PlainFactor);

void BM_Temperature(benchmark::State &state)
{
    double kelvin = 300;
    for (auto _ : state) {
        const double celsius = UnitConvert("°C", kelvin, "D");
        const double fahrenheit = UnitConvert("°F", UnitConvert("°C", celsius, "A"), "D");
        kelvin = UnitConvert("°F", fahrenheit, "A");
        benchmark::DoNotOptimize(kelvin);
    }
    state.SetItemsProcessed(4 * state.iterations());
}
BENCHMARK(BM_Temperature);

const std::string_view kViscometerSymbols[] = {"SU", "SF122", "SF210", "Redwood No.1", "Redwood No.2", "Eng"};

// Reading -> m2/s: the numerical inverse.
void BM_ViscosityScaleInverse(benchmark::State &state)
{
    std::vector<double> readings;
    for (const std::string_view symbol : kViscometerSymbols)
        readings.push_back(UnitConvert(symbol, 250e-06, "D"));  // 250 cSt
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UnitConvert(kViscometerSymbols[i], readings[i], "A"));
        i = i + 1 == readings.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ViscosityScaleInverse);

// m2/s -> reading: one evaluation of the scale formula.
void BM_ViscosityScaleDirect(benchmark::State &state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UnitConvert(kViscometerSymbols[i], 250e-06, "D"));
        i = i + 1 == std::size(kViscometerSymbols) ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ViscosityScaleDirect);

}  // namespace

BENCHMARK_MAIN();
