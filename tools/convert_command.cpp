// corvane-calc convert / units: the program's own copy of the unit
// conversion, and the unit lists of the reference database.

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "refdata/referencedb.h"
#include "tools/commands.h"
#include "units/numbertext.h"
#include "units/unitconvert.h"

namespace corvane::tools {
namespace {

int ConvertLines(CommandIo io)
{
    int status = 0;
    std::string line;
    int lineNumber = 0;
    while (std::getline(io.in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::size_t firstTab = line.find('\t');
        const std::size_t secondTab =
            firstTab == std::string::npos ? firstTab : line.find('\t', firstTab + 1);
        const std::string_view text(line);
        const std::string_view valueText =
            firstTab == std::string::npos
                ? std::string_view()
                : text.substr(firstTab + 1, secondTab == std::string::npos ? std::string_view::npos
                                                                           : secondTab - firstTab - 1);
        const std::optional<double> value =
            firstTab == std::string::npos ? std::nullopt : units::ParseNumber(valueText);
        if (!value) {
            io.err << "corvane-calc convert: line " << lineNumber
                   << ": expected SYMBOL<TAB>VALUE[<TAB>DIRECTION] with a number as VALUE, got '"
                   << Excerpt(line) << "'\n";
            io.out << '\n';  // keep one output line per input line
            status = 2;
            continue;
        }
        const std::string_view symbol = text.substr(0, firstTab);
        const std::string_view direction =
            secondTab == std::string::npos ? std::string_view("A") : text.substr(secondTab + 1);
        io.out << units::FormatNumber(units::UnitConvert(symbol, *value, direction)) << '\n';
    }
    return status;
}

}  // namespace

std::string ProgramDirectory()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string FindReferenceDatabase(const std::string &command, CommandIo io)
{
    const std::string programDir = ProgramDirectory();
    const std::string database = refdata::LocateReferenceDatabase(programDir);
    if (database.empty())
        io.err << "corvane-calc " << command << ": the reference database "
               << refdata::kReferenceDatabaseFileName << " was not found in "
               << refdata::ProgramFileFoldersText(refdata::kReferenceDatabaseFileName, programDir) << '\n';
    return database;
}

int runConvert(const Args &args, CommandIo io)
{
    if (args.empty())
        return ConvertLines(io);
    if (args.size() < 2 || args.size() > 3) {
        io.err << "usage: corvane-calc convert SYMBOL VALUE [DIRECTION]\n";
        return 2;
    }
    const std::optional<double> value = units::ParseNumber(args[1]);
    if (!value) {
        io.err << "corvane-calc convert: '" << Excerpt(args[1])
               << "' is not a number (write it like 1.5 or -2e3)\n";
        return 2;
    }
    const std::string direction = args.size() == 3 ? args[2] : "A";
    io.out << units::FormatNumber(units::UnitConvert(args[0], *value, direction)) << '\n';
    return 0;
}

int runUnits(const Args &args, CommandIo io)
{
    if (args.size() > 1) {
        io.err << "usage: corvane-calc units [MAGNITUDE]\n";
        return 2;
    }
    const std::string database = FindReferenceDatabase("units", io);
    if (database.empty())
        return 2;
    std::string error;
    if (args.empty()) {
        const std::vector<std::string> tables = refdata::ListMagnitudeTables(database, error);
        if (!error.empty()) {
            io.err << "corvane-calc units: " << error << '\n';
            return 2;
        }
        if (tables.empty()) {
            io.err << "corvane-calc units: the reference database \"" << database
                   << "\" holds no magnitude table\n";
            return 2;
        }
        for (const std::string &table : tables)
            io.out << table << '\n';
        return 0;
    }
    std::vector<std::string> symbols;
    if (!refdata::ListMagnitudeUnits(database, args[0], symbols, error)) {
        io.err << "corvane-calc units: " << error << '\n';
        return 2;
    }
    for (std::size_t position = 0; position < symbols.size(); ++position) {
        const units::CatalogueEntry *entry = units::FindUnit(symbols[position]);
        io.out << position << '\t' << symbols[position] << '\t';
        if (entry == nullptr)
            io.out << "-\tnot catalogued: converts to 0\n";
        else
            io.out << units::FormatNumber(entry->factor) << '\t' << units::UnitRuleText(entry->rule) << '\n';
    }
    return 0;
}

void printUnitsHelp(std::ostream &out)
{
    out << "Units:\n"
           "  corvane-calc convert SYMBOL VALUE [DIRECTION]\n"
           "      Converts VALUE with the program's own unit conversion. DIRECTION \"A\"\n"
           "      (the default) takes VALUE in the unit SYMBOL to SI; any other text\n"
           "      (\"D\") takes an SI value to the unit. Symbols are matched exactly\n"
           "      (\"°C\", \"kgf/cm2\", \"\"); one that is not catalogued gives 0. VALUE\n"
           "      is a number as calc reads it (1.5, -2e3; not inf or nan). The result\n"
           "      is the shortest text that reads back to the same number.\n"
           "  corvane-calc convert\n"
           "      Reads lines SYMBOL<TAB>VALUE[<TAB>DIRECTION] from standard input and\n"
           "      writes one result per line; a line it cannot read gets an empty line\n"
           "      and a message on standard error. Blank lines are skipped.\n"
           "  corvane-calc units [MAGNITUDE]\n"
           "      Without MAGNITUDE lists the magnitude tables of the reference database\n"
           "      Dbase_01.mdb (looked for in the current directory, beside the program,\n"
           "      then in ../share/corvane from the program). With it, lists the\n"
           "      magnitude's units in list order, one per line:\n"
           "      position<TAB>symbol<TAB>factor to SI<TAB>rule (temperature\n"
           "      offset, density scale, viscometer scale, or not catalogued).\n"
           "      Exit status: 0 done, 2 bad usage, a value that is not a number, or a\n"
           "      database or table that cannot be read.\n";
}

}  // namespace corvane::tools
