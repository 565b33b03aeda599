// The spreadsheet export of a full project, 50 lines: the shipped template
// read, 50 lines written into the named cells and 50 copies of the block,
// the workbook packed and written. BM_ExportFiftyLines is what "Print" and
// corvane-calc export do, file writing (with its flush to disk) included;
// BM_BuildFiftyLines is the same work in memory, without the two files.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "export/lineexport.h"
#include "project/linetable.h"
#include "project/startunits.h"

namespace {

using namespace corvane;

const std::string kOutputDir = CORVANE_OUTPUT_DIR;

exporting::ExportRequest FiftyLines()
{
    exporting::ExportRequest request;
    request.templatePath = kOutputDir + "/Corvane.xlsx";
    request.outputPath = kOutputDir + "/bench_export.xlsx";
    request.jobName = "Benchmark";
    for (int r = 0; r < project::kMaxLines; ++r) {
        project::InputValues inputs{1.0 + r, 300.0,  4.0e5,   101325.0, 998.2, 0.001,   0.0728,
                                    0.0779,  0.0055, 4.57e-5, 0.0,      7.0,   1.81e-5, 0.05};
        project::ResultValues results{};
        for (int i = 0; i < project::kResultCount; ++i)
            results[i] = 10.0 * r + i;
        request.lines.push_back(project::LineRecord::fromWindow("P-" + std::to_string(100 + r), inputs,
                                                                results, "Annular", "Bubble", "Slug"));
    }
    std::string error;
    const auto units =
        exporting::UnitSymbolsAt(kOutputDir + "/Dbase_01.mdb", project::StartUnitPositions(), error);
    if (units)
        request.units = *units;
    return request;
}

void BM_ExportFiftyLines(benchmark::State &state)
{
    const exporting::ExportRequest request = FiftyLines();
    for (auto _ : state) {
        const exporting::ExportResult result = exporting::ExportLines(request);
        if (!result.ok) {
            state.SkipWithError(result.message.c_str());
            break;
        }
    }
    std::remove(request.outputPath.c_str());
    state.SetItemsProcessed(state.iterations() * project::kMaxLines);
}
BENCHMARK(BM_ExportFiftyLines)->Unit(benchmark::kMillisecond);

void BM_BuildFiftyLines(benchmark::State &state)
{
    const exporting::ExportRequest request = FiftyLines();
    std::ifstream in(request.templatePath, std::ios::binary);
    const std::string templateBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string reason;
    for (auto _ : state) {
        const auto workbook = exporting::BuildWorkbook(templateBytes, request, reason);
        if (!workbook) {
            state.SkipWithError(reason.c_str());
            break;
        }
        benchmark::DoNotOptimize(workbook->data());
    }
    state.SetItemsProcessed(state.iterations() * project::kMaxLines);
}
BENCHMARK(BM_BuildFiftyLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
