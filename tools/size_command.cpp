// corvane-calc size and turndown: one line calculated in every standard pipe
// of the pipe-size table with the sizing criteria, and the turndown of one
// pipe, its mass flow swept over a range. The same sweep as the Line Sizing
// window (sizing/), SI throughout like "calc".

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/casefields.h"
#include "refdata/referencedb.h"
#include "sizing/linesizing.h"
#include "sizing/turndown.h"
#include "tools/arguments.h"
#include "tools/calc_methods.h"
#include "tools/commands.h"
#include "tools/jsontext.h"
#include "units/csvtext.h"
#include "units/numbertext.h"

namespace corvane::tools {
namespace {

using engine::ResultField;

using units::ParseNumber;

// One output row: its columns in order, each a number, a text, a flag or
// empty. JSON leaves an empty value out (as "calc" does with results that
// were not set), except the few that are always there and read null.
struct Cell {
    enum class Kind { Empty, Number, Text, Flag, Null };
    std::string name;
    Kind kind = Kind::Empty;
    double number = 0;
    std::string text;
    bool flag = false;
};

class Row {
public:
    static Cell named(std::string_view name, Cell::Kind kind = Cell::Kind::Empty)
    {
        Cell c;
        c.name = std::string(name);
        c.kind = kind;
        return c;
    }

    void number(std::string_view name, std::optional<double> v)
    {
        Cell c = named(name);
        if (v) {
            c.kind = Cell::Kind::Number;
            c.number = *v;
        }
        m_cells.push_back(std::move(c));
    }
    void text(std::string_view name, std::optional<std::string> v, bool nullWhenEmpty = false)
    {
        Cell c = named(name);
        if (v) {
            c.kind = Cell::Kind::Text;
            c.text = std::move(*v);
        } else if (nullWhenEmpty) {
            c.kind = Cell::Kind::Null;
        }
        m_cells.push_back(std::move(c));
    }
    void flag(std::string_view name, bool v)
    {
        Cell c = named(name, Cell::Kind::Flag);
        c.flag = v;
        m_cells.push_back(std::move(c));
    }
    // A number that reads null in JSON (empty in CSV) when there is none.
    void numberOrNull(std::string_view name, std::optional<double> v)
    {
        number(name, v);
        if (!v)
            m_cells.back().kind = Cell::Kind::Null;
    }
    void step(std::optional<int> failedStep)
    {
        Cell c = named("failedStep", failedStep ? Cell::Kind::Number : Cell::Kind::Null);
        c.number = failedStep.value_or(0);
        m_cells.push_back(std::move(c));
    }
    void point(std::string_view name, const std::optional<engine::MapPoint> &p)
    {
        number(std::string(name) + "X", p ? std::optional(p->x) : std::nullopt);
        number(std::string(name) + "Y", p ? std::optional(p->y) : std::nullopt);
    }

    const std::vector<Cell> &cells() const { return m_cells; }

private:
    std::vector<Cell> m_cells;
};

// The engine's results of a sweep case, named as "calc" names them.
void AddResults(Row &row, const sizing::SweepCase &c)
{
    row.number("mixtureVelocity", c.mixtureVelocity);
    row.number("erosionalVelocity", c.erosionalVelocity);
    row.number("erosionalRatio", c.erosionalRatio);
    row.number("gradientSpread", c.gradientSpread);
    for (int i = 0; i < engine::kNumericResultCount; ++i) {
        const auto f = static_cast<ResultField>(i);
        row.number(engine::resultFieldName(f), engine::numericResult(c.results, f));
    }
    for (const ResultField f : engine::kPatternResults)
        row.text(engine::resultFieldName(f), engine::patternResult(c.results, f));
    row.flag("failed", c.results.failed());
    row.step(c.results.failedStep);
    row.text("failedMethod",
             c.results.failedStep ? std::optional(std::string(engine::stepMethod(*c.results.failedStep)))
                                  : std::nullopt,
             true);
}

std::string JsonText(const std::vector<Row> &rows)
{
    std::string out = "[";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        out += r == 0 ? "\n  {" : ",\n  {";
        bool first = true;
        for (const Cell &c : rows[r].cells()) {
            if (c.kind == Cell::Kind::Empty)
                continue;
            if (!first)
                out += ", ";
            first = false;
            AppendJsonString(out, c.name);
            out += ": ";
            switch (c.kind) {
            case Cell::Kind::Number:
                AppendJsonNumber(out, c.number);
                break;
            case Cell::Kind::Text:
                AppendJsonString(out, c.text);
                break;
            case Cell::Kind::Flag:
                out += c.flag ? "true" : "false";
                break;
            default:
                out += "null";
                break;
            }
        }
        out += '}';
    }
    out += rows.empty() ? "]\n" : "\n]\n";
    return out;
}

std::string CsvText(const std::vector<Row> &rows)
{
    std::string out;
    if (rows.empty())
        return out;
    for (std::size_t i = 0; i < rows.front().cells().size(); ++i)
        out += (i ? "," : "") + rows.front().cells()[i].name;
    out += '\n';
    for (const Row &row : rows) {
        for (std::size_t i = 0; i < row.cells().size(); ++i) {
            const Cell &c = row.cells()[i];
            if (i)
                out += ',';
            if (c.kind == Cell::Kind::Number)
                units::AppendNumber(out, c.number);
            else if (c.kind == Cell::Kind::Text)
                units::AppendCsvField(out, c.text);
            else if (c.kind == Cell::Kind::Flag)
                out += c.flag ? "true" : "false";
        }
        out += '\n';
    }
    return out;
}

// The options both commands share: the input, the output form, C.
struct Common {
    std::optional<std::string> path;
    bool csv = false;
    double erosionalC = sizing::kDefaultErosionalC;
};

// The reader of an option that takes a positive number.
template <class T> ValueReader PositiveNumber(T &target)
{
    return [&target](const std::string &value) -> std::optional<ValueProblem> {
        const std::optional<double> number = PositiveValue(value);
        if (!number)
            return ValueProblem{"a positive number", {}};
        target = *number;
        return std::nullopt;
    };
}

// FILE, --erosional-c and --csv; the command's own options come between.
void DefineInput(CommandParser &parser, Common &common)
{
    parser.argument("FILE",
                    "the line (the JSON input of 'calc': one object); standard input when left out or -",
                    common.path);
}
void DefineOutput(CommandParser &parser, Common &common)
{
    parser.option("--erosional-c", "C", "sets C of the erosional velocity (100 unless given)",
                  PositiveNumber(common.erosionalC));
    parser.flag("--csv", common.csv,
                "a header row, then one row per pipe or point, empty where a value is not set");
}

// Reads the pipe sizes and makes the standard pipes; a message and nothing
// on failure.
std::optional<std::vector<sizing::Pipe>> ReadPipes(const std::string &command, CommandIo io)
{
    const std::string database = FindReferenceDatabase(command, io);
    if (database.empty())
        return std::nullopt;
    std::vector<refdata::PipeSize> rows;
    std::string error;
    if (!refdata::ReadPipeSizes(database, rows, error)) {
        io.err << "corvane-calc " << command << ": " << error << '\n';
        return std::nullopt;
    }
    return sizing::StandardPipes(rows);
}

int Write(const std::vector<Row> &rows, bool csv, CommandIo io)
{
    return WriteOutput(io, csv ? CsvText(rows) : JsonText(rows));
}

// "dpVdiHorizontal, dpVdiVertical, ..."
std::string GradientNames()
{
    std::string names;
    for (const ResultField f : sizing::kGradients)
        names += (names.empty() ? "" : ", ") + std::string(engine::resultFieldName(f));
    return names;
}

}  // namespace

namespace {

struct SizeArguments {
    Common common;
    sizing::Criteria criteria;
    std::vector<engine::Method> methods;
};

void DefineSize(CommandParser &parser, SizeArguments &a)
{
    DefineInput(parser, a.common);
    parser.option("--max-gradient", "PA_PER_M",
                  "the largest gradient of a pipe that meets the criteria, by --method",
                  PositiveNumber(a.criteria.maxGradient));
    parser.option(
        "--method", "NAME",
        "the gradient --max-gradient limits: largest (the default, the largest of the six) or one of " +
            GradientNames(),
        [&a](const std::string &value) -> std::optional<ValueProblem> {
            if (value == "largest") {
                a.criteria.method.reset();
                return std::nullopt;
            }
            const auto found =
                std::find_if(sizing::kGradients.begin(), sizing::kGradients.end(),
                             [&](ResultField f) { return engine::resultFieldName(f) == value; });
            if (found == sizing::kGradients.end())
                return ValueProblem{"largest or one of: " + GradientNames(), {}};
            a.criteria.method = *found;
            return std::nullopt;
        });
    parser.option("--max-erosional-ratio", "R",
                  "the largest erosionalRatio of a pipe that meets the criteria (1 unless given)",
                  PositiveNumber(a.criteria.maxErosionalRatio));
    parser.option("--min-velocity", "M_PER_S",
                  "the smallest mixtureVelocity of a pipe that meets the criteria",
                  PositiveNumber(a.criteria.minMixtureVelocity));
    AddMethodsOption(
        parser, a.methods,
        "adds each method of the library named in LIST (or all of them; 'corvane-calc calc --help' "
        "lists them) as 'calc --methods' gives it, null where it has none");
    DefineOutput(parser, a.common);
}

CommandText SizeText()
{
    return {
        "size",
        {"size [FILE|-] [--max-gradient PA_PER_M] [--method NAME]",
         "     [--erosional-c C] [--max-erosional-ratio R]",
         "     [--min-velocity M_PER_S] [--methods LIST|all] [--csv]"},
        "Calculates one line in every standard pipe of the pipe-size table of Dbase_01.mdb (looked for as "
        "by 'units'): each nominal size and schedule with a wall, in table order. JSON (the default): an "
        "array with one object per pipe. SI throughout.",
        "  Per pipe:\n"
        "    nps, schedule            the table's nominal size (text) and schedule\n"
        "    innerDiameter, wallThickness                                     m\n"
        "    mixtureVelocity          no-slip mixture velocity Vm            m/s\n"
        "    erosionalVelocity        API RP 14E Ve = C / sqrt(rho_m), with\n"
        "                             ft/s and lb/ft3, rho_m the no-slip\n"
        "                             mixture density                        m/s\n"
        "    erosionalRatio           Vm / Ve\n"
        "    gradientSpread           largest over smallest of the six gradients\n"
        "    dpVdiHorizontal ... patternGovier, failed, failedStep\n"
        "                             the results of 'calc'; failedMethod names\n"
        "                             the step that failed\n"
        "    meetsCriteria            the pipe calculates and meets every limit\n"
        "    smallestMeetingCriteria  the smallest internal diameter that meets\n"
        "                             them (the first in table order on a tie)\n"
        "    then, with --methods, the methods of the library asked for\n"
        "  Exit status: 0 done; 2 bad usage, bad input or a database that cannot be\n"
        "  read (with a message). A pipe whose calculation fails is not an error:\n"
        "  it is reported with failed true.\n"};
}

}  // namespace

int runSize(const Args &args, CommandIo io)
{
    SizeArguments a;
    CommandParser parser(SizeText());
    DefineSize(parser, a);
    if (const std::optional<int> status = parser.parse(args, io))
        return *status;
    const Common &common = a.common;
    const sizing::Criteria &criteria = a.criteria;
    const std::vector<engine::Method> &methods = a.methods;

    const auto line = ReadJsonLine(common.path.value_or(""), "size", io);
    if (!line)
        return 2;
    const auto pipes = ReadPipes("size", io);
    if (!pipes)
        return 2;

    const std::vector<sizing::SizingRow> table = sizing::SizeLine(*line, *pipes, common.erosionalC);
    const auto smallest = sizing::SmallestMeeting(table, criteria);
    std::vector<Row> rows;
    rows.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const sizing::SizingRow &t = table[i];
        Row row;
        row.text("nps", t.pipe.nps);
        row.text("schedule", t.pipe.schedule);
        row.number("innerDiameter", t.pipe.innerDiameter);
        row.number("wallThickness", t.pipe.wallThickness);
        AddResults(row, t.c);
        row.flag("meetsCriteria", sizing::MeetsCriteria(t.c, criteria));
        row.flag("smallestMeetingCriteria", smallest && *smallest == i);
        // The library's methods asked for, on the line in this pipe.
        const std::vector<std::optional<double>> values =
            MethodValues(methods, sizing::InPipe(*line, t.pipe));
        for (std::size_t m = 0; m < methods.size(); ++m)
            row.numberOrNull(engine::methodInfo(methods[m]).name, values[m]);
        rows.push_back(std::move(row));
    }
    return Write(rows, common.csv, io);
}

namespace {

struct TurndownArguments {
    Common common;
    sizing::TurndownRange range;
    std::optional<std::string> nps;
    std::optional<double> nominal;  // --nps as a number
    std::optional<std::string> schedule;
};

void DefineTurndown(CommandParser &parser, TurndownArguments &a)
{
    DefineInput(parser, a.common);
    parser.option("--nps", "N",
                  "the pipe's nominal size in inches, matched by its value (\"3\" and \"3.0\" are one size)",
                  [&a](const std::string &value) -> std::optional<ValueProblem> {
                      a.nominal = units::ParseNumber(value);
                      if (!a.nominal)
                          return ValueProblem{"the nominal size in inches as a number", {}};
                      a.nps = value;
                      return std::nullopt;
                  });
    parser.option("--schedule", "S", "the pipe's schedule, matched by its name in any letter case",
                  a.schedule);
    parser.option("--from", "F", "the smallest flow, as a fraction of the line's own (0.1 unless given)",
                  PositiveNumber(a.range.from));
    parser.option("--to", "F", "the largest flow, as a fraction of the line's own (1.5 unless given)",
                  PositiveNumber(a.range.to));
    parser.option("--points", "N", "evenly spaced points from --from to --to (100 unless given)",
                  [&a](const std::string &value) -> std::optional<ValueProblem> {
                      const std::optional<double> n = WholeValue(value, 2, sizing::kMaxTurndownPoints);
                      if (!n)
                          return ValueProblem{
                              "a whole number from 2 to " + std::to_string(sizing::kMaxTurndownPoints), {}};
                      a.range.points = static_cast<int>(*n);
                      return std::nullopt;
                  });
    DefineOutput(parser, a.common);
}

CommandText TurndownText()
{
    return {"turndown",
            {"turndown [FILE|-] --nps N --schedule S [--from F] [--to F]",
             "         [--points N] [--erosional-c C] [--csv]"},
            "The line in one pipe of the table, its total mass flow swept over a range of fractions of its "
            "own, everything else fixed. JSON (the default): an array with one object per point. SI "
            "throughout.",
            "  Per point: flowFraction, massFlow (kg/s), the values of 'size' from\n"
            "  mixtureVelocity to failedMethod, and the map points bakerX, bakerY\n"
            "  (By in kg/m2 s), govierX, govierY (VsL in m/s).\n"
            "  Exit status: 0 done; 2 bad usage, bad input, a pipe that is not in the\n"
            "  table or a database that cannot be read (with a message). A point whose\n"
            "  calculation fails is not an error: it is reported with failed true.\n"};
}

}  // namespace

int runTurndown(const Args &args, CommandIo io)
{
    TurndownArguments a;
    CommandParser parser(TurndownText());
    DefineTurndown(parser, a);
    if (const std::optional<int> status = parser.parse(args, io))
        return *status;
    const std::string &prefix = parser.prefix();
    const Common &common = a.common;
    if (!a.nps || !a.schedule)
        return parser.usageError(io, "--nps and --schedule name the pipe");
    if (const std::string problem = sizing::CheckTurndownRange(a.range); !problem.empty()) {
        io.err << prefix << problem << '\n';
        return 2;
    }

    const auto line = ReadJsonLine(common.path.value_or(""), "turndown", io);
    if (!line)
        return 2;
    const auto pipes = ReadPipes("turndown", io);
    if (!pipes)
        return 2;

    const sizing::PipeLookup found = sizing::FindPipe(*pipes, *a.nominal, *a.nps, *a.schedule);
    if (!found.pipe) {
        io.err << prefix << found.problem << '\n';
        return 2;
    }

    std::vector<Row> rows;
    for (const sizing::TurndownPoint &p :
         sizing::Turndown(sizing::InPipe(*line, *found.pipe), a.range, common.erosionalC)) {
        Row row;
        row.number("flowFraction", p.flowFraction);
        row.number("massFlow", p.massFlow);
        AddResults(row, p.c);
        row.point("baker", p.c.results.bakerPoint);
        row.point("govier", p.c.results.govierPoint);
        rows.push_back(std::move(row));
    }
    return Write(rows, common.csv, io);
}

void printSizeHelp(std::ostream &out)
{
    SizeArguments a;
    CommandParser parser(SizeText());
    DefineSize(parser, a);
    out << parser.help();
}

void printTurndownHelp(std::ostream &out)
{
    TurndownArguments a;
    CommandParser parser(TurndownText());
    DefineTurndown(parser, a);
    out << parser.help();
}

}  // namespace corvane::tools
