// corvane-calc calc: the engine on cases given as JSON or CSV, in SI. This
// file reads the options and prints the help; each way of reading cases has a
// file of its own (calc_json, calc_csv, calc_table; project files in
// project_command).

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/casefields.h"
#include "engine/parallelfor.h"
#include "tools/arguments.h"
#include "tools/calc_csv.h"
#include "tools/calc_json.h"
#include "tools/calc_methods.h"
#include "tools/calc_table.h"
#include "tools/calcinput.h"
#include "tools/commands.h"
#include "units/numbertext.h"

namespace corvane::tools {

namespace {

// More threads than this only cost memory.
constexpr double kMaxJobs = 1024;

// What "calc" is asked to do.
struct CalcArguments {
    // Left unset when FILE is omitted; runCalc then hands CalcInput an empty path.
    std::optional<std::string> path;
    bool csv = false;
    bool table = false;
    std::optional<std::string> project;
    // Only the --jobs reader sets this, so it lies in 1..1024 when present; when unset, runCalc
    // uses engine::DefaultThreadCount().
    std::optional<unsigned> jobs;
    // Filled by the --methods option; empty means only the usual results.
    std::vector<engine::Method> methods;
};

// Declared ahead because CalcText needs it, while its definition comes after PrintResultKinds.
std::string CalcDetails();

// Each option writes into a through captured references, so a must outlive parser.parse. runCalc
// and printCalcHelp both call this, which keeps the parsing and the printed help the same.
void DefineCalc(CommandParser &parser, CalcArguments &a)
{
    parser.argument("FILE", "the cases; standard input when left out or -", a.path);
    parser.flag("--csv", a.csv,
                "CSV in, as spreadsheets write it: a header line naming the fourteen input columns in any "
                "order, then one case per record; fields may be quoted (\"\" is a quote; commas and line "
                "breaks inside quotes are kept), blank lines are skipped, a leading UTF-8 byte-order mark is "
                "dropped. CSV out: the other columns of the input first (such as \"name\", as read, quoted "
                "where needed; a column named like a result is dropped and written afresh), then the inputs, "
                "every result column (empty where not set), then "
                "failed,failedStep,bakerX,bakerY,govierX,govierY.");
    parser.flag("--table", a.table, "JSON in as above; prints the results for a person to read.");
    parser.option("--project", "FILE",
                  "recalculates every line of a project file (.cvn, see 'show') and writes CSV, one row per "
                  "line: name, the 14 inputs (SI), the 15 numeric results (SI; holdups and the no-slip "
                  "fraction as fractions 0..1), the three flow patterns, failed (true/false) and failedStep "
                  "(1..14). A result the calculation did not reach is left empty. Text fields of a line that "
                  "do not spell a number are taken as 0. Exit status as for show.",
                  a.project);
    parser.option("--jobs", "N",
                  "with --csv or --project: calculates on N threads (every core unless given); the output is "
                  "the same for any N.",
                  [&a](const std::string &value) -> std::optional<ValueProblem> {
                      // The range 1..kMaxJobs is inclusive: "0" and "2.5" are refused, and "1e3"
                      // gives 1000. A refusal reads "--jobs takes a whole number of threads from 1
                      // to ..., not '0'".
                      const std::optional<double> n = WholeValue(value, 1, kMaxJobs);
                      if (!n)
                          return ValueProblem{
                              "a whole number of threads from 1 to " + units::FormatNumber(kMaxJobs), {}};
                      // The value is whole and at most 1024, so the conversion is exact.
                      a.jobs = static_cast<unsigned>(*n);
                      return std::nullopt;
                  });
    AddMethodsOption(
        parser, a.methods,
        "adds the results of methods of the method library, named in LIST separated by commas, or "
        "all of them: after the usual results, in the order given (JSON members, null where a "
        "method has no value; CSV columns after govierY, empty where none; rows of the table). "
        "dp... are frictional gradients in Pa/m, holdup... liquid volume fractions 0..1; the user "
        "guide's methods page gives each one's source and range. Without it the output is as "
        "above.");
}

CommandText CalcText()
{
    // No form starts with a space, so each gets its own "corvane-calc" line in the help.
    return {"calc",
            {"calc [FILE|-] [--methods LIST|all]", "calc --csv [FILE|-] [--jobs N] [--methods LIST|all]",
             "calc --table FILE [--methods LIST|all]", "calc --project FILE [--jobs N]"},
            "Runs the two-phase calculation on one or more pipe lines. JSON in (the default): one object, or "
            "an array of objects, each with the fourteen inputs below as numbers (other members, such as "
            "\"name\", are ignored). JSON out: an array with one object per case, in input order.",
            CalcDetails()};
}

}  // namespace

int runCalc(const Args &args, CommandIo io)
{
    CalcArguments a;
    CommandParser parser(CalcText());
    DefineCalc(parser, a);
    if (const std::optional<int> status = parser.parse(args, io))
        return *status;

    // Counts which options were given, not their values: "--csv --table" gives 1 + 1 = 2 and is
    // refused, while "--csv --csv" counts once.
    const auto modes = [&](const char *name) { return parser.given(name) ? 1 : 0; };
    if (modes("--csv") + modes("--table") + modes("--project") > 1)
        return parser.usageError(io, "choose one of --csv, --table and --project");
    // Only the CSV and project runs take a thread count; the JSON and table runs are called
    // without one.
    if (a.jobs && !a.csv && !a.project)
        return parser.usageError(io, "--jobs goes with --csv or --project");
    // Worked out before the branch because both runCalcProject and RunCalcCsv use it.
    const unsigned threads = a.jobs.value_or(engine::DefaultThreadCount());
    if (a.project) {
        // A project run reads only its own file, and --methods applies only to JSON, CSV and table
        // input, so both are refused here rather than ignored.
        if (a.path)
            return parser.usageError(io, "--project FILE is the one input file");
        if (!a.methods.empty())
            return parser.usageError(io, "--methods goes with JSON, --csv or --table input");
        return runCalcProject(*a.project, io, threads);
    }
    // Table input must be named, with "-" as the explicit way to read standard input; JSON and CSV
    // may leave FILE out.
    if (a.table && !a.path)
        return parser.usageError(io, "--table needs a FILE (or - for standard input)");

    const std::string path = a.path.value_or("");
    CalcInput input(path, io.in);
    // An input that cannot be opened ends with status 2, like a usage error, but without "; try
    // --help".
    if (!input.ok()) {
        io.err << kCalcMessagePrefix << "cannot open '" << Excerpt(path) << "'\n";
        return 2;
    }
    // The mode checks above leave at most one of csv and table set; neither means JSON.
    if (a.csv)
        return RunCalcCsv(input, io, threads, a.methods);
    if (a.table)
        return RunCalcTable(input, io, a.methods);
    return RunCalcJson(input, io, a.methods);
}

namespace {

// What the help says of each kind of result the output columns hold; the
// map points are described with the failure columns.
struct KindText {
    engine::ResultKind kind;
    const char *description;
};
// The order of these rows is the order in which the help lists the kinds of result.
constexpr KindText kKindTexts[] = {
    {engine::ResultKind::gradient, "frictional pressure gradient by method"},
    {engine::ResultKind::holdup, "liquid volume fraction, 0..1"},
    {engine::ResultKind::fraction, "no-slip liquid fraction, 0..1"},
    {engine::ResultKind::density, "average density from each holdup"},
    {engine::ResultKind::pattern, "flow pattern on each map"},
};
// Checked at compile time: each result in engine::kResults that is not a map point has exactly one
// row here. A result of a kind with no row, or a kind listed twice, stops the build.
static_assert(std::ranges::all_of(engine::kResults,
                                  [](const engine::ResultInfo &row) {
                                      return row.kind == engine::ResultKind::point ||
                                             std::ranges::count(kKindTexts, row.kind, &KindText::kind) == 1;
                                  }),
              "kKindTexts: a kind of result the help does not describe");

// The results of each kind by name, wrapped within 79 columns, then their SI
// unit ("text" for the patterns) and what they are; names short enough have
// these on their own line.
void PrintResultKinds(std::ostream &out)
{
    constexpr std::size_t kWidth = 79;
    for (const KindText &text : kKindTexts) {
        std::vector<std::string_view> names;
        std::string_view unit;
        // Names of this kind in kResults order; the unit shown is that of the last of them.
        for (const engine::ResultInfo &row : engine::kResults) {
            if (row.kind == text.kind) {
                names.push_back(row.name);
                unit = row.siUnit;
            }
        }
        std::string line = "    ";
        for (std::size_t i = 0; i < names.size(); ++i) {
            const bool last = i + 1 == names.size();
            // The room a name takes: the space before it (none for the first), the name, and its
            // comma unless it is last. Example: on a line of 70, a 7-letter name that is not last
            // needs 1+7+1 = 9 and fits at 79; a 10-letter one needs 12 and starts a new line.
            const std::size_t added = (i > 0 ? 1 : 0) + names[i].size() + (last ? 0 : 1);
            if (i > 0 && line.size() + added > kWidth) {
                out << line << '\n';
                line = "    ";
            } else if (i > 0) {
                line += ' ';
            }
            line += names[i];
            if (!last)
                line += ',';
        }
        // A names line of 26 characters or more leaves no room before the unit column, so it is
        // printed alone, and the unit and description go on a line of their own.
        if (line.size() >= 26) {
            out << line << '\n';
            line.clear();
        }
        // Columns 26 and 34 match the input lines and the failed and bakerPoint lines of
        // CalcDetails.
        line.resize(26, ' ');
        // An empty SI unit is shown as "text", as for the flow patterns.
        line += unit.empty() ? std::string_view("text") : unit;
        line.resize(34, ' ');
        out << line << text.description << '\n';
    }
}

}  // namespace

namespace {

std::string CalcDetails()
{
    std::ostringstream out;
    out << "  Inputs, SI:\n";
    // One line per input field, in kInputFields order: the name, the unit from column 26, the
    // caption from column 34.
    for (const auto &field : engine::kInputFields) {
        std::string line = "    " + std::string(field.name);
        line.resize(26, ' ');
        line += std::string(field.siUnit);
        line.resize(34, ' ');
        out << line << field.caption << '\n';
    }
    out << "  A number is written with a point and nothing else: an optional sign,\n"
           "  digits, an optional point with digits and an optional exponent (1.5,\n"
           "  -2e3, +.5, 4.6E-05). Spaces around a CSV value are allowed; \"inf\",\n"
           "  \"nan\", \"1,5\", \"+-5\" and hexadecimal are not numbers. Results are\n"
           "  written as the shortest text that reads back to the same double.\n"
           "\n"
           "  Outputs, SI (a result is present only when its step completed):\n";
    PrintResultKinds(out);
    out << "    failed                true when a step could not be computed\n"
           "    failedStep            1..14, the step that failed, or null/empty\n"
           "    bakerPoint            [Bx, By] (By in kg/m2 s), or null when not reached\n"
           "    govierPoint           [QG/QL, VsL] (VsL in m/s), or null when not reached\n"
           "  A case the calculation cannot complete is not an error: it is reported\n"
           "  with failed true and the results of the steps before the failing one.\n"
           "\n"
           "  Bad input (malformed JSON or CSV, a missing column or field, a value that\n"
           "  is not a finite number) stops with a message naming the case (counted\n"
           "  from 1) or the line and the field, and exit status 2. JSON and CSV files\n"
           "  are checked before anything is written; CSV read from standard input is\n"
           "  streamed, so the rows before a bad line have already been written.\n"
           "\n"
           "  Methods of the library (--methods):\n"
        << MethodNamesHelp();
    // Becomes CommandText::details, which HelpText appends after the options without rewrapping;
    // this is why the lines carry their own two-space indent and breaks.
    return out.str();
}

}  // namespace

void printCalcHelp(std::ostream &out)
{
    // This CalcArguments only gives the options their targets, and nothing is parsed, so the text
    // is what --help prints from runCalc.
    CalcArguments a;
    CommandParser parser(CalcText());
    DefineCalc(parser, a);
    out << parser.help();
}

}  // namespace corvane::tools
