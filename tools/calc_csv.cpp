#include "tools/calc_csv.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/calculatecase.h"
#include "engine/casefields.h"
#include "engine/parallelfor.h"
#include "project/casecolumns.h"
#include "units/csvtext.h"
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
bool IsOutputColumn(std::string_view name, std::span<const engine::Method> methods)
{
    for (const engine::Method method : methods)
        if (name == engine::methodInfo(method).name)
            return true;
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

void AppendHeader(std::string &out, const std::vector<std::string> &header, const CsvLayout &layout,
                  std::span<const engine::Method> methods)
{
    for (const std::size_t c : layout.carriedColumns) {
        units::AppendCsvField(out, header[c]);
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
        if (i + 1 < kStatusColumns.size())
            out += ',';
    }
    for (const engine::Method method : methods) {
        out += ',';
        out += engine::methodInfo(method).name;
    }
    out += '\n';
}

// The inputs are echoed as they were written, without the spaces around
// them; the text passed the number rule, so it holds no comma or quote and
// reads back to the same double.
void AppendRow(std::string &out, const std::vector<std::string_view> &fields, const CsvLayout &layout,
               const std::array<std::string_view, kInputFields.size()> &inputText, const CaseResults &r,
               std::span<const std::optional<double>> methodValues)
{
    for (const std::size_t c : layout.carriedColumns) {
        units::AppendCsvField(out, fields[c]);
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
            units::AppendCsvField(out, *name);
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
    for (const std::optional<double> &value : methodValues) {
        out += ',';
        if (value)
            units::AppendNumber(out, *value);
    }
    out += '\n';
}

// The records of one stretch of the input, copied out of the reader (whose
// buffer holds only the current record), every record with the header's
// number of fields.
struct Chunk {
    std::string text;               // the fields, one after the other
    std::vector<std::size_t> ends;  // end of each field in text, record by record
    std::vector<long> lines;        // the line each record starts on
    std::optional<int> status;      // set when reading ended in this chunk: 0 the end, 2 an error
    std::string error;              // the message of an error that ended reading, written after the rows
    std::size_t records() const { return lines.size(); }
};

// Records a thread takes at a time.
constexpr std::size_t kBlockRecords = 256;

// What one thread made of its part of a chunk: the rows, and the message of
// the first bad field, which ends the part.
struct PartOutput {
    std::string rows;
    std::string error;
};

// One pass over the CSV input. With `write` false it only checks the input;
// otherwise it also calculates every line and writes the rows. With more
// than one job the main thread reads the next chunk while `jobs` threads
// check, calculate and format the one before; one job does it all on the
// calling thread. The parts are written in order, so the output is the same
// for any number of jobs.
int CsvPass(CalcInput &input, CommandIo io, bool write, unsigned jobs,
            std::span<const engine::Method> methods)
{
    units::CsvReader reader(input.stream());
    const auto where = [&](long line) {
        return std::string(kCalcMessagePrefix) + input.name() + ':' + std::to_string(line) + ": ";
    };
    const auto fail = [&](const std::string &what) {
        io.err << where(reader.lineNumber()) << what << '\n';
        return 2;
    };
    const auto readFailure = [&](units::CsvReader::Status status) {
        if (status == units::CsvReader::Status::ReadError)
            return std::string(kCalcMessagePrefix) + input.name() + ": read error";
        return where(reader.lineNumber()) + "unterminated quote";
    };

    const units::CsvReader::Status headerStatus = reader.next();
    if (headerStatus == units::CsvReader::Status::End) {
        io.err << kCalcMessagePrefix << input.name() << ": no header line\n";
        return 2;
    }
    if (headerStatus != units::CsvReader::Status::Record) {
        io.err << readFailure(headerStatus) << '\n';
        return 2;
    }

    // The header: the column of each input, in any order; the other columns
    // are carried through.
    // A copy: the reader's buffer holds only the current record.
    const std::vector<std::string> headerCells(reader.fields().begin(), reader.fields().end());
    project::CaseColumnsRead found = project::FindCaseColumns(headerCells);
    if (!found.problem.empty())
        return fail(found.problem);
    CsvLayout layout{std::move(found.columns), {}};
    for (const std::size_t c : layout.columns.others)
        if (!IsOutputColumn(units::TrimCellSpaces(headerCells[c]), methods))
            layout.carriedColumns.push_back(c);
    if (write) {
        std::string header;
        AppendHeader(header, headerCells, layout, methods);
        io.out.write(header.data(), static_cast<std::streamsize>(header.size()));
    }

    const auto readChunk = [&](Chunk &chunk) {
        chunk.text.clear();
        chunk.ends.clear();
        chunk.lines.clear();
        chunk.error.clear();
        chunk.status.reset();
        while (chunk.records() < kCsvChunkRecords) {
            const units::CsvReader::Status status = reader.next();
            if (status == units::CsvReader::Status::End) {
                chunk.status = 0;
                return;
            }
            if (status != units::CsvReader::Status::Record) {
                chunk.status = 2;
                chunk.error = readFailure(status);
                return;
            }
            const std::vector<std::string_view> &fields = reader.fields();
            if (fields.size() != layout.columns.count) {
                chunk.status = 2;
                chunk.error = where(reader.lineNumber()) + std::to_string(fields.size()) +
                              " fields where the header has " + std::to_string(layout.columns.count);
                return;
            }
            for (const std::string_view field : fields) {
                chunk.text += field;
                chunk.ends.push_back(chunk.text.size());
            }
            chunk.lines.push_back(reader.lineNumber());
        }
    };

    // Checks (and with `write` calculates and formats) records [begin, end)
    // of a chunk.
    const auto runPart = [&](const Chunk &chunk, std::size_t begin, std::size_t end, PartOutput &part) {
        part.rows.clear();
        part.error.clear();
        std::vector<std::string_view> fields(layout.columns.count);
        std::vector<std::optional<double>> methodValues(methods.size());
        for (std::size_t r = begin; r < end; ++r) {
            std::size_t start = r == 0 ? 0 : chunk.ends[r * layout.columns.count - 1];
            for (std::size_t c = 0; c < layout.columns.count; ++c) {
                const std::size_t stop = chunk.ends[r * layout.columns.count + c];
                fields[c] = std::string_view(chunk.text).substr(start, stop - start);
                start = stop;
            }
            const project::CaseRecord record = project::ReadCaseRecord(fields, layout.columns);
            if (record.badInput) {
                part.error = where(chunk.lines[r]) + "field '" +
                             std::string(kInputFields[*record.badInput].name) +
                             "': " + project::NotANumber(record.text[*record.badInput]);
                return;
            }
            if (write) {
                engine::EvaluateMethods(methods, record.inputs, methodValues);
                AppendRow(part.rows, fields, layout, record.text, engine::CalculateCase(record.inputs),
                          methodValues);
            }
        }
    };

    // Two chunks, each with its parts' output. With more than one job the
    // threads calculate one chunk while the main thread writes the rows of
    // the one before and reads the next. Rows already calculated are
    // complete; they are written before an error is reported, so that
    // standard-input runs keep every finished row.
    std::array<Chunk, 2> chunks;
    std::array<std::vector<PartOutput>, 2> parts;
    parts[0].resize(engine::BlockCount(kCsvChunkRecords, kBlockRecords));
    parts[1].resize(parts[0].size());
    const auto work = [&](std::size_t c) {
        engine::ParallelFor(chunks[c].records(), jobs, kBlockRecords,
                            [&](std::size_t part, std::size_t begin, std::size_t end) {
                                runPart(chunks[c], begin, end, parts[c][part]);
                            });
    };
    // Writes the rows of chunk c up to its first bad field; false after
    // reporting one.
    const auto writeRows = [&](std::size_t c) {
        const std::size_t partCount = engine::BlockCount(chunks[c].records(), kBlockRecords);
        for (std::size_t p = 0; p < partCount; ++p) {
            const PartOutput &part = parts[c][p];
            io.out.write(part.rows.data(), static_cast<std::streamsize>(part.rows.size()));
            if (!part.error.empty()) {
                io.out.flush();
                io.err << part.error << '\n';
                return false;
            }
        }
        return true;
    };
    const auto hasError = [&](std::size_t c) {
        const auto end =
            parts[c].begin() + std::ptrdiff_t(engine::BlockCount(chunks[c].records(), kBlockRecords));
        return std::any_of(parts[c].begin(), end, [](const PartOutput &p) { return !p.error.empty(); });
    };

    std::size_t current = 0;
    readChunk(chunks[current]);
    std::thread workers;
    if (jobs > 1)
        workers = std::thread(work, current);
    for (;;) {
        const bool more = !chunks[current].status;
        if (jobs == 1) {
            // One job is one thread: the chunk, its rows, then the next.
            work(current);
            if (more)
                readChunk(chunks[1 - current]);
        } else {
            if (more)
                readChunk(chunks[1 - current]);
            workers.join();
            if (more && !hasError(current))
                workers = std::thread(work, 1 - current);
        }
        if (!writeRows(current)) {
            if (workers.joinable())
                workers.join();
            return 2;
        }
        if (!more) {
            io.out.flush();
            if (*chunks[current].status != 0) {
                io.err << chunks[current].error << '\n';
                return 2;
            }
            break;
        }
        current = 1 - current;
    }
    if (write && !io.out)
        return 2;  // the program reports an output it could not write
    return 0;
}

}  // namespace

int RunCalcCsv(CalcInput &input, CommandIo io, unsigned jobs, std::span<const engine::Method> methods)
{
    if (input.seekable()) {
        if (const int status = CsvPass(input, io, false, jobs, methods); status != 0)
            return status;
        if (!input.rewind()) {
            io.err << kCalcMessagePrefix << input.name() << ": cannot read the file again\n";
            return 2;
        }
    }
    return CsvPass(input, io, true, jobs, methods);
}

}  // namespace corvane::tools
