#pragma once
// Files of measured points: a plant's or a laboratory's pressure gradients
// and liquid holdups, each with the fourteen inputs of the line where it was
// measured.
//
// CSV as "corvane-calc calc --csv" reads it (RFC 4180, units/csvtext.h; a
// UTF-8 byte-order mark at the start is dropped): a header row, then one
// point per record. The header names
//   - the fourteen input columns by their CaseInputs names, in SI
//     (project/casecolumns.h);
//   - "measuredGradient": the measured pressure gradient, Pa/m, positive
//     where the pressure falls in the direction of flow;
//   - "measuredHoldup": the measured liquid volume fraction, 0 to 1;
//   - optionally "name", a label for the point.
// At least one of the two measured columns must be there. Other columns are
// left alone (a date, a remark), except one whose name starts with
// "measured", which is taken for a misspelt measurement and refused.
//
// A measured cell that is empty (or holds only spaces) leaves the point out
// of that comparison only. A measured cell that is not a finite number, a
// measurement of zero (the relative error divides by it) and a holdup outside
// 0..1 are refused, as is an input cell that is not a finite number, with the
// row and the column named. A measured gradient may be negative: downhill
// the pressure can rise along the flow.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/caserecords.h"

namespace corvane::matching {

inline constexpr std::string_view kMeasuredGradientColumn = "measuredGradient";
inline constexpr std::string_view kMeasuredHoldupColumn = "measuredHoldup";
inline constexpr std::string_view kNameColumn = "name";

struct MeasuredPoint {
    std::string name;  // empty when the file has no name column
    engine::CaseInputs inputs;
    std::optional<double> gradient;  // Pa/m, positive where the pressure falls
    std::optional<double> holdup;    // liquid volume fraction, 0 < H <= 1
};

struct MeasuredData {
    std::vector<MeasuredPoint> points;  // in file order
    bool hasGradient = false;           // the file has a measuredGradient column
    bool hasHoldup = false;             // and a measuredHoldup column
    bool hasNames = false;              // and a name column
};

// What is wrong with a file: where and why.
struct DataProblem {
    long line = 0;        // the file's line (from 1, the header is line 1); 0 for the file as a whole
    std::size_t row = 0;  // the point's row (from 1, the first after the header); 0 for the header
    std::string column;   // the column of a bad cell; empty otherwise
    std::string message;  // why, a sentence for the user
};

struct DataRead {
    MeasuredData data;                   // empty when there is a problem
    std::optional<DataProblem> problem;  // the first one found
};

// Reads a whole file of measured points, or says what is wrong with it and
// keeps nothing. A file without points is refused. Never throws.
[[nodiscard]] DataRead ReadMeasuredData(std::istream &in);

// "row 3 (line 4), column 'measuredHoldup': 1.5 is not a fraction from 0 to 1",
// "line 1: missing column 'massFlow'", for messages.
std::string DescribeProblem(const DataProblem &problem);

}  // namespace corvane::matching
