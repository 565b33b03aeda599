// corvane-calc calc --csv on one thread, with and without every method of the
// method library (--methods all), in lines per second: the command as run on
// a file of 200,000 varied lines (checked in a first pass, then calculated
// and written), its output discarded; the rate is per second of the
// process's CPU time, which a loaded machine inflates less than the wall
// clock. And the library alone on those lines.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/casefields.h"
#include "engine/methodlibrary.h"
#include "tools/commands.h"
#include "units/numbertext.h"

namespace {

using namespace corvane;

constexpr int kLines = 200000;

// Gas-liquid lines over a spread of flows, qualities, bores, pressures and
// fluids; the same every run.
std::vector<engine::CaseInputs> Lines()
{
    std::vector<engine::CaseInputs> lines;
    constexpr double kBores[] = {0.0266, 0.0525, 0.0779, 0.1023, 0.1541, 0.3033};  // m
    for (int i = 0; i < kLines; ++i) {
        const double bore = kBores[i % 6];
        const double flux = 50 + 37 * (i % 97);        // kg/(m2 s)
        const double x = 0.002 + 0.0125 * (i % 79);    // 0.002..0.977
        const double gauge = 2e5 + 4.1e4 * (i % 113);  // Pa
        const double rhoL = 600 + 5 * (i % 89);        // kg/m3
        lines.push_back({flux * 0.785398 * bore * bore, 300, gauge, 101325, rhoL, 2e-4 + 1e-5 * (i % 83),
                         0.015 + 0.0005 * (i % 101), bore, 0.005, 4.6e-5, -10.0 + 5 * (i % 7),
                         (gauge + 101325) * 1.2e-5 * (1 + (i % 5)), 1e-5 + 1e-7 * (i % 71), x});
    }
    return lines;
}

std::string LinesCsv()
{
    std::string text;
    for (std::size_t k = 0; k < engine::kInputFields.size(); ++k)
        text += std::string(k ? "," : "") + std::string(engine::kInputFields[k].name);
    text += '\n';
    for (const engine::CaseInputs &in : Lines()) {
        for (std::size_t k = 0; k < engine::kInputFields.size(); ++k) {
            if (k)
                text += ',';
            units::AppendNumber(text, in.*engine::kInputFields[k].member);
        }
        text += '\n';
    }
    return text;
}

// Output that goes nowhere, as to /dev/null, without the cost of a file.
class NullBuffer : public std::streambuf {
protected:
    std::streamsize xsputn(const char *, std::streamsize n) override { return n; }
    int overflow(int c) override { return c; }
};

void RunCalcCsv(benchmark::State &state, bool methods)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("corvane-bench-calc-" + std::to_string(::getpid()) + ".csv");
    std::ofstream(file, std::ios::binary) << LinesCsv();
    tools::Args args = {"--csv", file.string(), "--jobs", "1"};
    if (methods) {
        args.push_back("--methods");
        args.push_back("all");
    }
    NullBuffer sink;
    std::ostream out(&sink);
    std::istringstream in;
    std::ostringstream err;
    for (auto _ : state) {
        if (tools::runCalc(args, {in, out, err}) != 0)
            state.SkipWithError(err.str().c_str());
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["lines"] = kLines;
}

void BM_CalcCsvOneJob(benchmark::State &state)
{
    RunCalcCsv(state, false);
}
BENCHMARK(BM_CalcCsvOneJob)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_CalcCsvOneJobAllMethods(benchmark::State &state)
{
    RunCalcCsv(state, true);
}
BENCHMARK(BM_CalcCsvOneJobAllMethods)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The 29 methods alone on each line, without reading or writing.
void BM_EvaluateAllMethods(benchmark::State &state)
{
    const std::vector<engine::CaseInputs> lines = Lines();
    std::array<std::optional<double>, engine::kMethods.size()> values;
    std::size_t i = 0;
    for (auto _ : state) {
        engine::EvaluateMethods(engine::kAllMethods, lines[i], values);
        benchmark::DoNotOptimize(values);
        i = (i + 1) % lines.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateAllMethods);

// Each method alone, by its index in kMethods (the label names it).
void BM_EvaluateMethod(benchmark::State &state)
{
    const std::vector<engine::CaseInputs> lines = Lines();
    const engine::MethodInfo &info = engine::kMethods[std::size_t(state.range(0))];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::EvaluateMethod(info.method, lines[i]));
        i = (i + 1) % lines.size();
    }
    state.SetLabel(std::string(info.name));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateMethod)->DenseRange(0, int(engine::kMethods.size()) - 1);

}  // namespace

BENCHMARK_MAIN();
