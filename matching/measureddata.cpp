/*
 * Parses a CSV of measured points into MeasuredData, stopping at the first bad header or cell and
 * returning a DataProblem with no data in its place. ReadMeasuredData reads the header first.
 * FindCaseColumns claims the input columns, and the leftover columns are sorted into name,
 * gradient and holdup slots. Each later record is checked for its field count, then for its inputs
 * through ReadCaseRecord, then for its measured cells through ReadMeasurement. DescribeProblem
 * turns a DataProblem into a message, naming the row, line and column only when they are set.
 */
#include "matching/measureddata.h"

#include <tuple>
#include <utility>

#include "project/casecolumns.h"
#include "units/csvtext.h"
#include "units/excerpt.h"
#include "units/numbertext.h"

namespace corvane::matching {
namespace {

// The columns besides the inputs.
struct ExtraColumns {
    std::optional<std::size_t> name;
    std::optional<std::size_t> gradient;
    std::optional<std::size_t> holdup;
};

// Reads one measured cell: empty for a blank cell, else a number that is not
// zero (and for a holdup not outside 0..1), or the reason it is refused.
struct Measurement {
    std::optional<double> value;
    std::string problem;
};

// `fraction` turns on the holdup range check. For example, "0.4" with fraction gives 0.4, and
// "1.5" with fraction is refused. A cell of spaces gives neither a value nor a problem, so the
// caller leaves that measurement unset.
Measurement ReadMeasurement(std::string_view cell, bool fraction)
{
    const std::string_view text = units::TrimCellSpaces(cell);
    if (text.empty())
        return {};
    const auto value = units::ParseNumber(text);
    if (!value)
        return {std::nullopt, project::NotANumber(text)};
    if (*value == 0)
        return {std::nullopt, "a measurement of zero cannot be compared (the relative error divides by it)"};
    // The accepted range is above 0 and up to 1, so 1 passes and 0 was already refused above.
    // Gradients skip this test, so a negative gradient is kept.
    if (fraction && !(*value > 0 && *value <= 1))
        return {std::nullopt, units::Excerpt(text) + " is not a liquid volume fraction from 0 to 1"};
    return {value, {}};
}

}  // namespace

DataRead ReadMeasuredData(std::istream &in)
{
    DataRead read;
    units::CsvReader reader(in);
    // Clearing `read.data` means a failure keeps none of the points gathered so far. The line is
    // taken from the reader at the moment of failure, and row 0 stands for the header.
    const auto fail = [&](std::size_t row, std::string column, std::string reason) {
        read.data = {};
        read.problem = DataProblem{reader.lineNumber(), row, std::move(column), std::move(reason)};
        return read;
    };
    // A read error concerns the whole file, so it names no line or row. Any other status that is
    // not a record is reported as an unclosed quoted field.
    const auto readFailure = [&](units::CsvReader::Status status, std::size_t row) {
        if (status == units::CsvReader::Status::ReadError) {
            read.data = {};
            read.problem = DataProblem{0, 0, {}, "the file could not be read"};
            return read;
        }
        return fail(row, {}, "a quoted field is not closed");
    };

    const units::CsvReader::Status headerStatus = reader.next();
    // End on the very first record means the stream held nothing at all, and no data has been
    // gathered yet to clear.
    if (headerStatus == units::CsvReader::Status::End) {
        read.problem = DataProblem{0, 0, {}, "the file is empty: no header row"};
        return read;
    }
    if (headerStatus != units::CsvReader::Status::Record)
        return readFailure(headerStatus, 0);

    const std::vector<std::string> header(reader.fields().begin(), reader.fields().end());
    const project::CaseColumnsRead found = project::FindCaseColumns(header);
    if (!found.problem.empty())
        return fail(0, {}, found.problem);
    ExtraColumns extra;
    // Only the columns FindCaseColumns did not take as inputs are examined. Names are compared
    // after trimming spaces, so " name " counts as the name column.
    for (const std::size_t c : found.columns.others) {
        const std::string_view name = units::TrimCellSpaces(header[c]);
        std::optional<std::size_t> *slot = name == kNameColumn               ? &extra.name
                                           : name == kMeasuredGradientColumn ? &extra.gradient
                                           : name == kMeasuredHoldupColumn   ? &extra.holdup
                                                                             : nullptr;
        if (!slot) {
            // An unrecognised column is skipped unless its name starts with "measured". The
            // comparison is case-sensitive: "measuredGrad" is refused, while "MeasuredGrad" is
            // ignored.
            if (name.starts_with("measured"))
                return fail(0, {},
                            "unknown column '" + units::Excerpt(name) + "': the measured columns are '" +
                                std::string(kMeasuredGradientColumn) + "' and '" +
                                std::string(kMeasuredHoldupColumn) + "'");
            continue;
        }
        // A repeated column is refused rather than letting the later one replace the earlier one.
        if (*slot)
            return fail(0, {}, "column '" + std::string(name) + "' appears twice");
        *slot = c;
    }
    if (!extra.gradient && !extra.holdup)
        return fail(0, {},
                    "no measured column: the header needs '" + std::string(kMeasuredGradientColumn) +
                        "' or '" + std::string(kMeasuredHoldupColumn) + "' or both");
    // These flags are set before any record is read. A later failure resets them through `fail`.
    read.data.hasGradient = extra.gradient.has_value();
    read.data.hasHoldup = extra.holdup.has_value();
    read.data.hasNames = extra.name.has_value();

    // Rows count from 1 at the first record after the header, matching DataProblem.row. The line
    // number comes from the reader separately.
    for (std::size_t row = 1;; ++row) {
        const units::CsvReader::Status status = reader.next();
        if (status == units::CsvReader::Status::End)
            break;
        if (status != units::CsvReader::Status::Record)
            return readFailure(status, row);
        const std::vector<std::string_view> &fields = reader.fields();
        // Rows are never padded or cut: any record with more or fewer fields than the header is
        // refused.
        if (fields.size() != found.columns.count)
            return fail(row, {},
                        std::to_string(fields.size()) + " fields where the header has " +
                            std::to_string(found.columns.count));
        const project::CaseRecord record = project::ReadCaseRecord(fields, found.columns);
        // badInput is the index of the first input cell that is not a number. That index also
        // names the column through engine::kInputFields.
        if (record.badInput)
            return fail(row, std::string(engine::kInputFields[*record.badInput].name),
                        project::NotANumber(record.text[*record.badInput]));

        MeasuredPoint point;
        point.inputs = record.inputs;
        if (extra.name)
            point.name = units::TrimCellSpaces(fields[*extra.name]);
        // Each tuple holds the column index (if present), the column name for messages, the field
        // of `point` to fill, and whether the holdup range applies. Absent columns are skipped, so
        // their optional stays empty.
        for (const auto &[column, name, target, fraction] :
             {std::tuple{extra.gradient, kMeasuredGradientColumn, &point.gradient, false},
              std::tuple{extra.holdup, kMeasuredHoldupColumn, &point.holdup, true}}) {
            if (!column)
                continue;
            Measurement m = ReadMeasurement(fields[*column], fraction);
            if (!m.problem.empty())
                return fail(row, std::string(name), std::move(m.problem));
            *target = m.value;
        }
        read.data.points.push_back(std::move(point));
    }
    // Every record becomes a point, even one whose measured cells are all blank. So the list is
    // empty only when nothing follows the header.
    if (read.data.points.empty()) {
        read.data = {};
        read.problem = DataProblem{0, 0, {}, "no points: the file has a header but no rows after it"};
    }
    return read;
}

std::string DescribeProblem(const DataProblem &problem)
{
    std::string text;
    if (problem.row > 0)
        text = "row " + std::to_string(problem.row) + " (line " + std::to_string(problem.line) + ")";
    else if (problem.line > 0)
        text = "line " + std::to_string(problem.line);
    if (!problem.column.empty())
        text += ", column '" + problem.column + "'";
    return text.empty() ? problem.message : text + ": " + problem.message;
}

}  // namespace corvane::matching
