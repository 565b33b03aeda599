// corvane-calc pipes: the pipe-size table "Diámetros" of the reference
// database, read through the same reader as the diameter selection window,
// in table order with its lengths in metres.

#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "refdata/referencedb.h"
#include "tools/arguments.h"
#include "tools/commands.h"
#include "units/numbertext.h"
#include "units/unitconvert.h"

namespace corvane::tools {
namespace {

// A length of the table (inches) in metres, as the shortest text that reads
// back to the same double; `null` for an empty cell.
void AppendLength(std::string &out, const std::optional<double> &inches, const char *null)
{
    if (!inches) {
        out += null;
        return;
    }
    units::AppendNumber(out, units::UnitConvert("in", *inches, "A"));
}

// One object per line: {"nps": "3", "outsideDiameter": 0.0889, "walls": {"Std": 0.0054864, ...}}.
// The texts are the reader's number texts and the fixed schedule names, so
// they need no escaping.
std::string JsonText(const std::vector<refdata::PipeSize> &rows)
{
    std::string out = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const refdata::PipeSize &row = rows[i];
        out += i == 0 ? "\n  " : ",\n  ";
        out += "{\"nps\": \"" + row.dnText + "\", \"outsideDiameter\": ";
        AppendLength(out, row.outsideDiameterInch, "null");
        out += ", \"walls\": {";
        for (std::size_t s = 0; s < refdata::kScheduleCount; ++s) {
            out += s == 0 ? "\"" : ", \"";
            out += refdata::kScheduleNames[s];
            out += "\": ";
            AppendLength(out, row.wallThicknessInch[s], "null");
        }
        out += "}}";
    }
    out += rows.empty() ? "]\n" : "\n]\n";
    return out;
}

// A header row, then one row per size: nps, outsideDiameter and a wall
// column per schedule, an empty cell where the schedule does not exist.
std::string CsvText(const std::vector<refdata::PipeSize> &rows)
{
    std::string out = "nps,outsideDiameter";
    for (const std::string_view schedule : refdata::kScheduleNames) {
        out += ',';
        out += schedule;
    }
    out += '\n';
    for (const refdata::PipeSize &row : rows) {
        out += row.dnText + ',';
        AppendLength(out, row.outsideDiameterInch, "");
        for (const std::optional<double> &wall : row.wallThicknessInch) {
            out += ',';
            AppendLength(out, wall, "");
        }
        out += '\n';
    }
    return out;
}

}  // namespace

namespace {

CommandText PipesText()
{
    return {
        "pipes",
        {"pipes [--csv]"},
        "Prints the pipe-size table \"Diámetros\" of the reference database Dbase_01.mdb (looked for as "
        "by 'units') in table order, lengths in metres. JSON (the default): an array of {\"nps\": nominal "
        "size as text, \"outsideDiameter\": m, \"walls\": {\"Std\": m, \"XS\": m, ... \"Sch160\": m}}, "
        "null where the schedule does not exist for the size.",
        "  Exit status: 0 done, 2 bad usage or a database or table that cannot be\n"
        "  read.\n"};
}

void DefinePipes(CommandParser &parser, bool &csv)
{
    parser.flag(
        "--csv", csv,
        "a header row, then one row per size with nps, outsideDiameter and a wall column per schedule, "
        "empty where the schedule does not exist");
}

}  // namespace

int runPipes(const Args &args, CommandIo io)
{
    bool csv = false;
    CommandParser parser(PipesText());
    DefinePipes(parser, csv);
    if (const std::optional<int> status = parser.parse(args, io))
        return *status;
    const std::string database = FindReferenceDatabase("pipes", io);
    if (database.empty())
        return 2;
    std::vector<refdata::PipeSize> rows;
    std::string error;
    if (!refdata::ReadPipeSizes(database, rows, error)) {
        io.err << "corvane-calc pipes: " << error << '\n';
        return 2;
    }
    return WriteOutput(io, csv ? CsvText(rows) : JsonText(rows));
}

void printPipesHelp(std::ostream &out)
{
    bool csv = false;
    CommandParser parser(PipesText());
    DefinePipes(parser, csv);
    out << parser.help();
}

}  // namespace corvane::tools
