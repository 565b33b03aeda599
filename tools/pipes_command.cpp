// corvane-calc pipes: the pipe-size table "Diámetros" of the reference
// database, read through the same reader as the diameter selection window,
// in table order with its lengths in metres.

#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "refdata/referencedb.h"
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

int runPipes(const Args &args, CommandIo io)
{
    const bool csv = args.size() == 1 && args[0] == "--csv";
    if (!args.empty() && !csv) {
        io.err << "usage: corvane-calc pipes [--csv]\n";
        return 2;
    }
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
    out << "Pipe sizes:\n"
           "  corvane-calc pipes [--csv]\n"
           "      Prints the pipe-size table \"Diámetros\" of the reference database\n"
           "      Dbase_01.mdb (looked for as by 'units') in table order, lengths in\n"
           "      metres. JSON (the default): an array of {\"nps\": nominal size as\n"
           "      text, \"outsideDiameter\": m,\n"
           "      \"walls\": {\"Std\": m, \"XS\": m, ... \"Sch160\": m}}, null where the\n"
           "      schedule does not exist for the size. --csv: a header row, then one\n"
           "      row per size with nps, outsideDiameter and a wall column per\n"
           "      schedule, empty where the schedule does not exist.\n"
           "      Exit status: 0 done, 2 bad usage or a database or table that cannot\n"
           "      be read.\n";
}

}  // namespace corvane::tools
