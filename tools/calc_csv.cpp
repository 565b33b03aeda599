#include "tools/calc_csv.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/calculatecase.h"
#include "engine/casefields.h"
#include "project/casecolumns.h"
#include "tools/csvtext.h"
#include "units/numbertext.h"

namespace corvane::tools {
namespace {

using engine::CaseResults;
using engine::kInputFields;
using engine::kNumericResultCount;
using engine::ResultField;

// The columns after the results.
constexpr std::array<std::string_view, 6> kStatusColumns = {"failed", "failedStep", "bakerX",
                                                            "bakerY", "govierX",    "govierY"};

// True for the name of a column that the output writes itself.
bool IsOutputColumn(std::string_view name)
{
    for (int i = 0; i < kNumericResultCount; ++i)
        if (name == engine::resultFieldName(static_cast<ResultField>(i)))
            return true;
    for (const ResultField field : engine::kPatternResults)
        if (name == engine::resultFieldName(field))
            return true;
    return std::find(kStatusColumns.begin(), kStatusColumns.end(), name) != kStatusColumns.end();
}

// Where the header put each column.
struct CsvLayout {
    project::CaseColumns columns;
    std::vector<std::size_t> carriedColumns;  // in input order
};

void AppendHeader(std::string &out, const std::vector<std::string> &header, const CsvLayout &layout)
{
    for (const std::size_t c : layout.carriedColumns) {
        AppendCsvField(out, header[c]);
        out += ',';
    }
    for (const auto &field : kInputFields) {
        out += field.name;
        out += ',';
    }
    for (int i = 0; i < kNumericResultCount; ++i) {
        out += engine::resultFieldName(static_cast<ResultField>(i));
        out += ',';
    }
    for (const ResultField field : engine::kPatternResults) {
        out += engine::resultFieldName(field);
        out += ',';
    }
    for (std::size_t i = 0; i < kStatusColumns.size(); ++i) {
        out += kStatusColumns[i];
        out += i + 1 < kStatusColumns.size() ? ',' : '\n';
    }
}

// The inputs are echoed as they were written, without the spaces around
// them; the text passed the number rule, so it holds no comma or quote and
// reads back to the same double.
void AppendRow(std::string &out, const std::vector<std::string_view> &fields, const CsvLayout &layout,
               const std::array<std::string_view, kInputFields.size()> &inputText, const CaseResults &r)
{
    for (const std::size_t c : layout.carriedColumns) {
        AppendCsvField(out, fields[c]);
        out += ',';
    }
    for (const std::string_view text : inputText) {
        out += text;
        out += ',';
    }
    for (int i = 0; i < kNumericResultCount; ++i) {
        if (const auto &value = engine::numericResult(r, static_cast<ResultField>(i)))
            units::AppendNumber(out, *value);
        out += ',';
    }
    for (const ResultField field : engine::kPatternResults) {
        if (const auto &name = engine::patternResult(r, field))
            AppendCsvField(out, *name);
        out += ',';
    }
    out += r.failed() ? "true," : "false,";
    if (r.failedStep)
        out += std::to_string(*r.failedStep);
    for (const auto &point : {r.bakerPoint, r.govierPoint}) {
        out += ',';
        if (point)
            units::AppendNumber(out, point->x);
        out += ',';
        if (point)
            units::AppendNumber(out, point->y);
    }
    out += '\n';
}

// One pass over the CSV input. With `write` false it only checks the input;
// otherwise it also calculates every line and writes the rows.
int CsvPass(CalcInput &input, CommandIo io, bool write)
{
    constexpr std::size_t kFlushSize = 1 << 20;
    CsvReader reader(input.stream());
    std::string out;
    if (write)
        out.reserve(kFlushSize + 4096);

    const auto fail = [&](const std::string &what) {
        io.err << kCalcMessagePrefix << input.name() << ':' << reader.lineNumber() << ": " << what << '\n';
        return 2;
    };
    const auto readFailure = [&](CsvReader::Status status) {
        if (status == CsvReader::Status::ReadError) {
            io.err << kCalcMessagePrefix << input.name() << ": read error\n";
            return 2;
        }
        return fail("unterminated quote");
    };

    const CsvReader::Status headerStatus = reader.next();
    if (headerStatus == CsvReader::Status::End) {
        io.err << kCalcMessagePrefix << input.name() << ": no header line\n";
        return 2;
    }
    if (headerStatus != CsvReader::Status::Record)
        return readFailure(headerStatus);

    // The header: the column of each input, in any order; the other columns
    // are carried through.
    // A copy: the reader's buffer holds only the current record.
    const std::vector<std::string> headerCells(reader.fields().begin(), reader.fields().end());
    project::CaseColumnsRead found = project::FindCaseColumns(headerCells);
    if (!found.problem.empty())
        return fail(found.problem);
    CsvLayout layout{std::move(found.columns), {}};
    for (const std::size_t c : layout.columns.others)
        if (!IsOutputColumn(project::TrimCellSpaces(headerCells[c])))
            layout.carriedColumns.push_back(c);
    if (write)
        AppendHeader(out, headerCells, layout);

    // Rows already calculated are complete; they are written before the
    // error is reported so that standard-input runs keep every finished row.
    const auto flushAndFail = [&](int status) {
        io.out.write(out.data(), static_cast<std::streamsize>(out.size()));
        io.out.flush();
        return status;
    };
    for (;;) {
        const CsvReader::Status status = reader.next();
        if (status == CsvReader::Status::End)
            break;
        if (status != CsvReader::Status::Record)
            return flushAndFail(readFailure(status));
        const std::vector<std::string_view> &fields = reader.fields();
        if (fields.size() != layout.columns.count)
            return flushAndFail(fail(std::to_string(fields.size()) + " fields where the header has " +
                                     std::to_string(layout.columns.count)));
        const project::CaseRecord record = project::ReadCaseRecord(fields, layout.columns);
        if (record.badInput)
            return flushAndFail(fail("field '" + std::string(kInputFields[*record.badInput].name) +
                                     "': " + project::NotANumber(record.text[*record.badInput])));
        if (!write)
            continue;
        AppendRow(out, fields, layout, record.text, engine::CalculateCase(record.inputs));
        if (out.size() >= kFlushSize) {
            io.out.write(out.data(), static_cast<std::streamsize>(out.size()));
            out.clear();
        }
    }
    if (write) {
        io.out.write(out.data(), static_cast<std::streamsize>(out.size()));
        io.out.flush();
        if (!io.out)
            return 2;  // the program reports an output it could not write
    }
    return 0;
}

}  // namespace

int RunCalcCsv(CalcInput &input, CommandIo io)
{
    if (input.seekable()) {
        if (const int status = CsvPass(input, io, false); status != 0)
            return status;
        if (!input.rewind()) {
            io.err << kCalcMessagePrefix << input.name() << ": cannot read the file again\n";
            return 2;
        }
    }
    return CsvPass(input, io, true);
}

}  // namespace corvane::tools
