#include "project/casecolumns.h"

#include "units/csvtext.h"
#include "units/excerpt.h"
#include "units/numbertext.h"

namespace corvane::project {

using engine::kInputFields;

CaseColumnsRead FindCaseColumns(std::span<const std::string> header)
{
    CaseColumnsRead read;
    read.columns.count = header.size();
    std::array<std::optional<std::size_t>, kInputFields.size()> found;
    for (std::size_t c = 0; c < header.size(); ++c) {
        const std::string_view name = units::TrimCellSpaces(header[c]);
        const std::optional<std::size_t> input = engine::inputIndex(name);
        if (!input) {
            read.columns.others.push_back(c);
            continue;
        }
        auto &column = found[*input];
        if (column) {
            read.problem = "column '" + std::string(name) + "' appears twice";
            return read;
        }
        column = c;
    }
    for (std::size_t k = 0; k < kInputFields.size(); ++k) {
        if (!found[k]) {
            read.problem = "missing column '" + std::string(kInputFields[k].name) + "'";
            return read;
        }
        read.columns.input[k] = *found[k];
    }
    return read;
}

CaseRecord ReadCaseRecord(std::span<const std::string_view> fields, const CaseColumns &columns)
{
    CaseRecord record;
    for (std::size_t k = 0; k < kInputFields.size(); ++k) {
        const std::string_view text = units::TrimCellSpaces(fields[columns.input[k]]);
        record.text[k] = text;
        const auto value = units::ParseNumber(text);
        if (!value) {
            record.badInput = k;
            return record;
        }
        record.inputs.*kInputFields[k].member = *value;
    }
    return record;
}

std::string NotANumber(std::string_view cell)
{
    return (cell.empty() ? std::string("empty") : '\'' + units::Excerpt(cell) + '\'') +
           " is not a finite number";
}

}  // namespace corvane::project
