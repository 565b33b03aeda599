// corvane-calc convert / units: the program's own copy of the unit
// conversion, and the unit lists of the reference database.

#include <algorithm>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "refdata/referencedb.h"
#include "tools/arguments.h"
#include "tools/commands.h"
#include "units/numbertext.h"
#include "units/unitconvert.h"

namespace corvane::tools {
namespace {

// Batch mode: each non-blank input line gets exactly one output line, either the result or an
// empty line, so outputs can be paired with inputs. A bad line sets status 2, but the remaining
// lines are still converted.
int ConvertLines(CommandIo io)
{
    int status = 0;
    std::string line;
    int lineNumber = 0;
    while (std::getline(io.in, line)) {
        ++lineNumber;
        // A trailing carriage return is dropped, so lines from files with CRLF ends read the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines produce no output line at all.
        if (line.empty())
            continue;
        // For "bar<TAB>1.5<TAB>D" the tabs sit at 3 and 7, so VALUE is substr(4, 7 - 3 - 1), which
        // is "1.5"; without a second tab VALUE runs to the end of the line.
        const std::size_t firstTab = line.find('\t');
        const std::size_t secondTab =
            firstTab == std::string::npos ? firstTab : line.find('\t', firstTab + 1);
        const std::string_view text(line);
        const std::string_view valueText =
            firstTab == std::string::npos
                ? std::string_view()
                : text.substr(firstTab + 1, secondTab == std::string::npos ? std::string_view::npos
                                                                           : secondTab - firstTab - 1);
        // A line with no tab has no VALUE and is handled the same way as one whose VALUE is not a
        // number.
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
        // DIRECTION defaults to "A"; with a second tab it is everything after that tab, further
        // tabs included.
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
    // /proc/self/exe names the running executable on Linux; where it cannot be read, the error
    // makes the result empty.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string FindReferenceDatabase(const std::string &command, CommandIo io)
{
    const std::string programDir = ProgramDirectory();
    const std::string database = refdata::LocateReferenceDatabase(programDir);
    // The message is only written here; callers test the empty result and choose the exit status
    // themselves.
    if (database.empty())
        io.err << "corvane-calc " << command << ": the reference database "
               << refdata::kReferenceDatabaseFileName << " was not found in "
               << refdata::ProgramFileFoldersText(refdata::kReferenceDatabaseFileName, programDir) << '\n';
    return database;
}

namespace {

// Each field stays unset when its argument is not given, which runConvert uses to choose between
// batch and single mode.
struct ConvertArguments {
    std::optional<std::string> symbol;
    std::optional<std::string> value;
    std::optional<std::string> direction;
};

void DefineConvert(CommandParser &parser, ConvertArguments &a)
{
    parser.argument("SYMBOL",
                    "the unit, matched exactly (\"°C\", \"kgf/cm2\", \"\"); one that is not catalogued "
                    "gives 0",
                    a.symbol);
    parser.argument("VALUE", "a number as calc reads it (1.5, -2e3; not inf or nan)", a.value);
    parser.argument("DIRECTION",
                    "\"A\" (the default) takes VALUE in the unit SYMBOL to SI; any other text (\"D\") takes "
                    "an SI value to the unit",
                    a.direction);
}

CommandText ConvertText()
{
    return {"convert",
            {"convert SYMBOL VALUE [DIRECTION]", "convert"},
            "Converts VALUE with the program's own unit conversion. The result is the shortest text that "
            "reads back to the same number. Without arguments reads lines SYMBOL<TAB>VALUE[<TAB>DIRECTION] "
            "from standard input and writes one result per line; a line it cannot read gets an empty line "
            "and a message on standard error. Blank lines are skipped.",
            "  Exit status: 0 done, 2 bad usage or a value that is not a number.\n"};
}

struct UnitsArguments {
    std::optional<std::string> magnitude;
};

void DefineUnits(CommandParser &parser, UnitsArguments &a)
{
    parser.argument("MAGNITUDE", "a magnitude table of the database, by its name (\"Longitud\")",
                    a.magnitude);
}

CommandText UnitsText()
{
    return {"units",
            {"units [MAGNITUDE]"},
            "Without MAGNITUDE lists the magnitude tables of the reference database Dbase_01.mdb (looked for "
            "in the current directory, beside the program, then in ../share/corvane from the program). With "
            "it, lists the magnitude's units in list order, one per line: position<TAB>symbol<TAB>factor to "
            "SI<TAB>rule (temperature offset, density scale, viscometer scale, or not catalogued).",
            "  Exit status: 0 done, 2 bad usage, or a database or table that cannot be\n"
            "  read.\n"};
}

}  // namespace

int runConvert(const Args &args, CommandIo io)
{
    // Every argument but --help is SYMBOL, VALUE or DIRECTION, also one that
    // starts with '-' (-.5, -inf): "--" tells the parser so.
    Args spelled = args;
    // "--" is left out when help is asked for, since the parser would otherwise take --help as
    // SYMBOL instead of showing the help.
    if (std::ranges::none_of(args, [](const std::string &arg) { return arg == "--help" || arg == "-h"; }))
        spelled.insert(spelled.begin(), "--");
    ConvertArguments a;
    CommandParser parser(ConvertText());
    DefineConvert(parser, a);
    if (const std::optional<int> status = parser.parse(spelled, io))
        return *status;
    // No SYMBOL means no arguments at all, so lines are read from standard input.
    if (!a.symbol)
        return ConvertLines(io);
    if (!a.value)
        return parser.usageError(io, "VALUE is missing after SYMBOL");
    // VALUE is parsed separately, so a bad number is reported as a usage error quoting the text
    // given.
    const std::optional<double> value = units::ParseNumber(*a.value);
    if (!value)
        return parser.usageError(io, "VALUE takes a number (write it like 1.5 or -2e3), not '" +
                                         Excerpt(*a.value) + "'");
    // A DIRECTION argument is passed as written; its absence means "A".
    io.out << units::FormatNumber(units::UnitConvert(*a.symbol, *value, a.direction.value_or("A"))) << '\n';
    return 0;
}

int runUnits(const Args &args, CommandIo io)
{
    UnitsArguments a;
    CommandParser parser(UnitsText());
    DefineUnits(parser, a);
    if (const std::optional<int> status = parser.parse(args, io))
        return *status;
    // The database is needed in both modes, so it is located first; its message is already on
    // io.err when the result is empty.
    const std::string database = FindReferenceDatabase("units", io);
    if (database.empty())
        return 2;
    std::string error;
    if (!a.magnitude) {
        const std::vector<std::string> tables = refdata::ListMagnitudeTables(database, error);
        // A non-empty error text means the tables could not be read, whatever the list holds.
        if (!error.empty()) {
            io.err << "corvane-calc units: " << error << '\n';
            return 2;
        }
        // A database that opens but lists no magnitude table also gives exit status 2, so an empty
        // output never means success.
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
    // Failure is reported through both the return value and error, which holds the message.
    if (!refdata::ListMagnitudeUnits(database, *a.magnitude, symbols, error)) {
        io.err << "corvane-calc units: " << error << '\n';
        return 2;
    }
    // Positions start at 0 and follow the order in which the database lists the units.
    for (std::size_t position = 0; position < symbols.size(); ++position) {
        const units::CatalogueEntry *entry = units::FindUnit(symbols[position]);
        io.out << position << '\t' << symbols[position] << '\t';
        // A symbol missing from the program's catalogue still gets a line, with "-" as its factor,
        // matching convert's result of 0 for it.
        if (entry == nullptr)
            io.out << "-\tnot catalogued: converts to 0\n";
        else
            io.out << units::FormatNumber(entry->factor) << '\t' << units::UnitRuleText(entry->rule) << '\n';
    }
    return 0;
}

void printConvertHelp(std::ostream &out)
{
    // The help is built from the same definitions as the command itself; the parsed values are
    // thrown away.
    ConvertArguments a;
    CommandParser parser(ConvertText());
    DefineConvert(parser, a);
    out << parser.help();
}

void printUnitsHelp(std::ostream &out)
{
    UnitsArguments a;
    CommandParser parser(UnitsText());
    DefineUnits(parser, a);
    out << parser.help();
}

}  // namespace corvane::tools
