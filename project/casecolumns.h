#pragma once
// The fourteen input columns of a table of cases in CSV (units/csvtext.h):
// corvane-calc's batch of cases and the files of measured points share this
// one reading of them.
//
// The header names each input column by its CaseInputs name ("massFlow",
// "innerDiameter", ...; engine/casefields.h), in any order, with spaces and
// tabs around the name allowed; every other column is the caller's. A cell
// of an input column is a number by the rule of units/numbertext.h, with
// spaces and tabs around it allowed, in the input's SI unit.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/casefields.h"
#include "engine/caserecords.h"

namespace corvane::project {

// Where the header put the columns.
struct CaseColumns {
    std::array<std::size_t, engine::kInputFields.size()> input{};  // in kInputFields order
    std::vector<std::size_t> others;                               // the other columns, in header order
    std::size_t count = 0;                                         // columns in the header
};

struct CaseColumnsRead {
    CaseColumns columns;
    // Why the header cannot be used ("missing column 'gaugePressure'",
    // "column 'massFlow' appears twice"); empty when it can.
    std::string problem;
};

[[nodiscard]] CaseColumnsRead FindCaseColumns(std::span<const std::string> header);

// The inputs of one record, as numbers and as the text they were read from
// (the cell without the spaces around it; it points into `fields`).
struct CaseRecord {
    engine::CaseInputs inputs;
    std::array<std::string_view, engine::kInputFields.size()> text;
    // The first input whose cell is not a number (an index into
    // kInputFields); empty when every input was read.
    std::optional<std::size_t> badInput;
};

// `fields` holds the record's cells, as many as the header has columns.
CaseRecord ReadCaseRecord(std::span<const std::string_view> fields, const CaseColumns &columns);

// What is wrong with a cell that should hold a number, for messages:
// "empty is not a finite number", "'1,5' is not a finite number" (a long text
// cut by units/excerpt.h).
std::string NotANumber(std::string_view cell);

}  // namespace corvane::project
