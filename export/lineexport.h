#pragma once
// "Print": every line of a project written into a copy of the workbook
// template "Corvane.xlsx". For each line the named cells of the template's
// active sheet receive the line's values, in the units the main window's
// fields show (each with its unit symbol in the cell beside it), and the
// block "TABLA" that holds those cells is copied to A4 + 16 * r. The named
// cells keep the last line's values.
//
// The workbook is built in memory and written to a temporary file beside the
// output, which is then renamed over it: a failure at any step leaves no new
// or changed file, and the message names the file and the reason.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/cellref.h"
#include "project/linerecord.h"
#include "project/unitpreset.h"

namespace corvane::exporting {

inline constexpr const char *kTemplateFileName = "Corvane.xlsx";

// The area every export clears, and where the copies of "TABLA" go: line r
// at row kFirstBlockRow + kBlockRows * r of column A.
inline constexpr CellRange kOutputArea{{4, 1}, {2000, 13}};  // A4:M2000
inline constexpr int kFirstBlockRow = 4;
inline constexpr int kBlockRows = 16;

// The unit symbol each field of the main window shows (its "MagVal"), in
// preset order: QuantBox1(0..13), then QuantBar1(0..14). Entry k belongs to
// line field k + 2.
using UnitSymbols = std::array<std::string, project::kPresetPositions>;

// What one named cell receives.
enum class CellValue {
    Text,       // the field as text (line name, flow patterns)
    Converted,  // the stored SI value in the field's current unit, via Compri
    Stored,     // the stored value as it is (fields without a unit box)
};

struct NamedCell {
    std::string_view valueName;  // the defined name of the value cell
    std::string_view unitName;   // the defined name of its unit cell; empty for none
    int field;                   // LineRecord field number, 1..33
    CellValue value;
};

// The named cells of one line in the order they are written. "FTTAIT" takes
// the Taitel-Dukler pattern (field 33) and "FTGOV" the Govier pattern (32).
// clang-format off
inline constexpr std::array<NamedCell, 33> kNamedCells{{
    {"Nombre",   "",          1,  CellValue::Text},
    {"Qm",       "QmR",       2,  CellValue::Converted},
    {"Temp",     "TempR",     3,  CellValue::Converted},
    {"Press",    "PressR",    4,  CellValue::Converted},
    {"Pressa",   "PressaR",   5,  CellValue::Converted},
    {"LiqDen",   "LiqDenR",   6,  CellValue::Converted},
    {"LiqVis",   "LiqVisR",   7,  CellValue::Converted},
    {"LiqSurf",  "LiqSurfR",  8,  CellValue::Converted},
    {"DiaInt",   "DiaIntR",   9,  CellValue::Converted},
    {"Thick",    "ThikR",     10, CellValue::Converted},
    {"Rough",    "RoughR",    11, CellValue::Converted},
    {"Ang",      "",          12, CellValue::Stored},
    {"GasDen",   "GasDenR",   13, CellValue::Converted},
    {"GasVis",   "GasVisR",   14, CellValue::Converted},
    {"GasMfR",   "",          15, CellValue::Stored},
    {"FPVDIHoz", "FPVDIHozR", 16, CellValue::Converted},
    {"FPVDIVet", "FPVDIVetR", 17, CellValue::Converted},
    {"FPDuckNS", "FPDuckNSR", 18, CellValue::Converted},
    {"FPDuckCS", "FPDuckCSR", 19, CellValue::Converted},
    {"FPBB",     "FPBBR",     20, CellValue::Converted},
    {"FPLM",     "FPLMR",     21, CellValue::Converted},
    {"LVLM",     "",          22, CellValue::Stored},
    {"LVHUG",    "",          23, CellValue::Stored},
    {"LVEAT",    "",          24, CellValue::Stored},
    {"LVBB",     "",          25, CellValue::Stored},
    {"LVFLO",    "",          26, CellValue::Stored},
    {"AVLM",     "AVLMR",     27, CellValue::Converted},
    {"AVHUG",    "AVHUGR",    28, CellValue::Converted},
    {"AVEAT",    "AVEATR",    29, CellValue::Converted},
    {"AVBB",     "AVBBR",     30, CellValue::Converted},
    {"FTBAK",    "",          31, CellValue::Text},
    {"FTTAIT",   "",          33, CellValue::Text},
    {"FTGOV",    "",          32, CellValue::Text},
}};
// clang-format on

inline constexpr const char *kJobNameCell = "JobName";
inline constexpr const char *kBlockName = "TABLA";

// The stored SI value `stored` in the unit `unitSymbol`: UnitConvert(unit,
// stored, "D") of the program's own unit library.
double Compri(std::string_view unitSymbol, double stored);

struct ExportRequest {
    std::string templatePath;  // named in messages as given
    std::string outputPath;
    std::string jobName;                     // UTF-8
    std::vector<project::LineRecord> lines;  // the lines, in list order (at most 50 fit the area)
    UnitSymbols units;
};

struct ExportResult {
    bool ok = false;
    // For a failure: "The lines were not exported.\r" and why, naming the
    // template or the output file, or the line and field at fault.
    std::string message;
};

inline constexpr const char *kNotExported = "The lines were not exported.\r";

// The whole export: reads the template, builds the workbook, writes it.
[[nodiscard]] ExportResult ExportLines(const ExportRequest &request);

// The workbook built from the bytes of the template, without touching any
// file. Nothing when it cannot be built, with `reason` naming the template
// (by request.templatePath) or the line and field at fault.
[[nodiscard]] std::optional<std::string> BuildWorkbook(std::string_view templateBytes,
                                                       const ExportRequest &request, std::string &reason);

// Where the template is looked for: refdata::LocateProgramFile from
// `programDir` (the current directory, `programDir`, then its
// ../share/corvane); an empty string when it is in none of them.
std::string LocateTemplate(const std::string &programDir);

// "The template \"Corvane.xlsx\" was not found in A, B and C.", naming the
// places LocateTemplate looked in from `programDir`.
std::string TemplateNotFoundReason(const std::string &programDir);

// The unit symbols at `positions` of the fields' magnitude tables in the
// reference database `dbPath`. Nothing, with `error` naming the field, when
// a table cannot be read or a position is outside its list.
std::optional<UnitSymbols> UnitSymbolsAt(const std::string &dbPath, const project::UnitPositions &positions,
                                         std::string &error);

}  // namespace corvane::exporting
