// The spreadsheet template reader on a damaged workbook: the zip archive as
// any bytes, or the shipped template with its sheet or its workbook part (the
// defined names) replaced by any text. An archive that reads writes back to
// the same entries; a workbook that loads also takes the lines of an export
// and gives bytes that load again.
//
// Input: the first byte picks the mode (0 archive bytes, 1 the sheet part,
// 2 the workbook part), the rest is the content.

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "export/lineexport.h"
#include "export/spreadsheetlink.h"
#include "export/ziparchive.h"
#include "project/linerecord.h"
#include "tests/fuzz/fuzzcheck.h"

using namespace corvane;
using fuzz::Check;

namespace {

const std::vector<exporting::ZipEntry> &TemplateEntries()
{
    static const std::vector<exporting::ZipEntry> entries = [] {
        std::ifstream in(CORVANE_WORKBOOK_TEMPLATE, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string error;
        const auto read = exporting::ReadZipArchive(bytes, error);
        Check(read.has_value(), "the shipped template reads");
        return *read;
    }();
    return entries;
}

// The template with the part `name` holding `content`.
std::string TemplateWith(const char *name, std::string_view content)
{
    std::vector<exporting::ZipEntry> entries = TemplateEntries();
    for (exporting::ZipEntry &entry : entries)
        if (entry.name == name)
            entry.bytes = std::string(content);
    std::string error;
    const auto archive = exporting::WriteZipArchive(entries, error);
    Check(archive.has_value(), "an archive is written");
    return *archive;
}

exporting::ExportRequest Request()
{
    exporting::ExportRequest request;
    request.templatePath = "Corvane.xlsx";
    request.outputPath = "out.xlsx";
    request.jobName = "Job =1+1 <&>";
    project::InputValues inputs{};
    project::ResultValues results{};
    for (std::size_t i = 0; i < inputs.size(); ++i)
        inputs[i] = 1.5 * static_cast<double>(i + 1);
    for (std::size_t i = 0; i < results.size(); ++i)
        results[i] = 0.25 * static_cast<double>(i + 1);
    request.lines = {project::LineRecord::fromWindow("A", inputs, results, "Slug", "Bubble", "Plug"),
                     project::LineRecord::fromWindow("=B", inputs, results, "", "", "")};
    for (std::string &unit : request.units)
        unit = "m";
    return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view content = fuzz::Bytes(data + 1, size - 1);
    std::string bytes;
    switch (data[0] % 3) {
    case 1:
        bytes = TemplateWith("xl/worksheets/sheet1.xml", content);
        break;
    case 2:
        bytes = TemplateWith("xl/workbook.xml", content);
        break;
    default:
        bytes = std::string(content);
        break;
    }

    std::string error;
    if (const auto entries = exporting::ReadZipArchive(bytes, error)) {
        const auto rewritten = exporting::WriteZipArchive(*entries, error);
        Check(rewritten.has_value(), "entries that read are written");
        const auto again = exporting::ReadZipArchive(*rewritten, error);
        Check(again && again->size() == entries->size(), "a written archive reads");
        for (std::size_t i = 0; i < entries->size(); ++i)
            Check((*again)[i].name == (*entries)[i].name && (*again)[i].bytes == (*entries)[i].bytes,
                  "an archive keeps its entries");
    }

    exporting::SpreadsheetLink link;
    if (!link.load(bytes, error)) {
        Check(!error.empty(), "a refused workbook says why");
        return 0;
    }
    const auto saved = link.save(error);
    Check(saved.has_value(), "a loaded workbook saves");
    exporting::SpreadsheetLink reloaded;
    Check(reloaded.load(*saved, error), "a saved workbook loads");

    const auto built = exporting::BuildWorkbook(bytes, Request(), error);
    if (!built) {
        Check(!error.empty(), "a failed export says why");
        return 0;
    }
    exporting::SpreadsheetLink exported;
    Check(exported.load(*built, error), "an exported workbook loads");
    return 0;
}
