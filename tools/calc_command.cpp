// corvane-calc calc: the engine on cases given as JSON or CSV, in SI. This
// file reads the options and prints the help; each way of reading cases has a
// file of its own (calc_json, calc_csv, calc_table; project files in
// project_command).

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/casefields.h"
#include "engine/parallelfor.h"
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

}  // namespace

int runCalc(const Args &args, CommandIo io)
{
    enum class Mode { Json, Csv, Table, Project } mode = Mode::Json;
    std::string path;
    bool havePath = false;
    std::optional<unsigned> jobs;
    std::vector<engine::Method> methods;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--help" || arg == "-h") {
            printCalcHelp(io.out);
            return 0;
        }
        if (arg == "--csv" || arg == "--table") {
            if (mode != Mode::Json) {
                io.err << kCalcMessagePrefix << "choose one of --csv, --table and --project\n";
                return 2;
            }
            mode = arg == "--csv" ? Mode::Csv : Mode::Table;
        } else if (arg == "--project") {
            if (mode != Mode::Json || i + 1 >= args.size()) {
                io.err << kCalcMessagePrefix << "--project needs a FILE and no other mode; try --help\n";
                return 2;
            }
            mode = Mode::Project;
            path = args[++i];
            havePath = true;
        } else if (arg == "--jobs") {
            const auto n = i + 1 < args.size() ? units::ParseNumber(args[i + 1]) : std::nullopt;
            if (!n || *n != std::floor(*n) || *n < 1 || *n > kMaxJobs) {
                io.err << kCalcMessagePrefix << "--jobs takes a whole number of threads from 1 to "
                       << kMaxJobs << "; try --help\n";
                return 2;
            }
            jobs = static_cast<unsigned>(*n);
            ++i;
        } else if (arg == "--methods") {
            if (i + 1 >= args.size()) {
                io.err << kCalcMessagePrefix << "--methods needs a LIST of names or all; try --help\n";
                return 2;
            }
            MethodListRead read = ReadMethodList(args[++i]);
            if (!read.ok) {
                io.err << kCalcMessagePrefix << "--methods: " << read.message << '\n';
                return 2;
            }
            methods = std::move(read.methods);
        } else if (arg.size() > 1 && arg[0] == '-') {
            io.err << kCalcMessagePrefix << "unknown option '" << Excerpt(arg) << "'; try --help\n";
            return 2;
        } else if (havePath) {
            io.err << kCalcMessagePrefix << "one input file at most; try --help\n";
            return 2;
        } else {
            path = arg;
            havePath = true;
        }
    }

    if (jobs && mode != Mode::Csv && mode != Mode::Project) {
        io.err << kCalcMessagePrefix << "--jobs goes with --csv or --project; try --help\n";
        return 2;
    }
    const unsigned threads = jobs.value_or(engine::DefaultThreadCount());
    if (mode == Mode::Project) {
        if (!methods.empty()) {
            io.err << kCalcMessagePrefix << "--methods goes with JSON, --csv or --table input; try --help\n";
            return 2;
        }
        return runCalcProject(path, io, threads);
    }
    if (mode == Mode::Table && !havePath) {
        io.err << kCalcMessagePrefix << "--table needs a FILE (or - for standard input)\n";
        return 2;
    }

    CalcInput input(path, io.in);
    if (!input.ok()) {
        io.err << kCalcMessagePrefix << "cannot open '" << path << "'\n";
        return 2;
    }
    switch (mode) {
    case Mode::Csv:
        return RunCalcCsv(input, io, threads, methods);
    case Mode::Table:
        return RunCalcTable(input, io, methods);
    default:
        return RunCalcJson(input, io, methods);
    }
}

namespace {

// What the help says of each kind of result the output columns hold; the
// map points are described with the failure columns.
struct KindText {
    engine::ResultKind kind;
    const char *description;
};
constexpr KindText kKindTexts[] = {
    {engine::ResultKind::gradient, "frictional pressure gradient by method"},
    {engine::ResultKind::holdup, "liquid volume fraction, 0..1"},
    {engine::ResultKind::fraction, "no-slip liquid fraction, 0..1"},
    {engine::ResultKind::density, "average density from each holdup"},
    {engine::ResultKind::pattern, "flow pattern on each map"},
};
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
        for (const engine::ResultInfo &row : engine::kResults) {
            if (row.kind == text.kind) {
                names.push_back(row.name);
                unit = row.siUnit;
            }
        }
        std::string line = "    ";
        for (std::size_t i = 0; i < names.size(); ++i) {
            const bool last = i + 1 == names.size();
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
        if (line.size() >= 26) {
            out << line << '\n';
            line.clear();
        }
        line.resize(26, ' ');
        line += unit.empty() ? std::string_view("text") : unit;
        line.resize(34, ' ');
        out << line << text.description << '\n';
    }
}

}  // namespace

void printCalcHelp(std::ostream &out)
{
    out << "corvane-calc calc [FILE|-] [--methods LIST|all]\n"
           "corvane-calc calc --csv [FILE|-] [--jobs N] [--methods LIST|all]\n"
           "corvane-calc calc --table FILE [--methods LIST|all]\n"
           "corvane-calc calc --project FILE [--jobs N]\n"
           "  Runs the two-phase calculation on one or more pipe lines. Without FILE,\n"
           "  or with -, the cases are read from standard input.\n"
           "\n"
           "  (default)      JSON in: one object, or an array of objects, each with the\n"
           "                 fourteen inputs below as numbers (other members, such as\n"
           "                 \"name\", are ignored). JSON out: an array with one object\n"
           "                 per case, in input order.\n"
           "  --csv          CSV in, as spreadsheets write it: a header line naming the\n"
           "                 fourteen input columns in any order, then one case per\n"
           "                 record; fields may be quoted (\"\" is a quote; commas and\n"
           "                 line breaks inside quotes are kept), blank lines are\n"
           "                 skipped, a leading UTF-8 byte-order mark is dropped. CSV\n"
           "                 out: the other columns of the input first (such as \"name\",\n"
           "                 as read, quoted where needed; a column named like a result\n"
           "                 is dropped and written afresh), then the inputs, every\n"
           "                 result column (empty where not set), then\n"
           "                 failed,failedStep,bakerX,bakerY,govierX,govierY.\n"
           "  --table        JSON in as above; prints the results for a person to read.\n"
           "  --project      recalculates every line of a project file (see 'show').\n"
           "  --jobs N       with --csv or --project: calculates on N threads (every\n"
           "                 core unless given); the output is the same for any N.\n"
           "  --methods LIST adds the results of methods of the method library, named\n"
           "                 in LIST separated by commas, or all of them: after the\n"
           "                 usual results, in the order given (JSON members, null\n"
           "                 where a method has no value; CSV columns after govierY,\n"
           "                 empty where none; rows of the table). dp... are\n"
           "                 frictional gradients in Pa/m, holdup... liquid volume\n"
           "                 fractions 0..1; the user guide's methods page gives each\n"
           "                 one's source and range. Without it the output is as above.\n"
           "\n"
           "  Inputs, SI:\n";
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
}

}  // namespace corvane::tools
