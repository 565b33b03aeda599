// corvane-calc size and turndown: one line calculated in every standard pipe
// of the pipe-size table with the sizing criteria, and the turndown of one
// pipe, its mass flow swept over a range. The same sweep as the Line Sizing
// window (sizing/), SI throughout like "calc".

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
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
    std::string path;
    bool havePath = false;
    bool csv = false;
    double erosionalC = sizing::kDefaultErosionalC;
};

// What a positive number option reads; a message and nothing otherwise.
std::optional<double> PositiveOption(const std::string &prefix, const std::string &option,
                                     const std::string &text, std::ostream &err)
{
    const auto value = ParseNumber(text);
    if (!value || !(*value > 0)) {
        err << prefix << option << " takes a positive number, not '" << text << "'\n";
        return std::nullopt;
    }
    return value;
}

// Reads the arguments both commands share: --help (prints the help and ends
// with 0), --csv and at most one input file. Every option named in `valued`
// is handed with its value to `take`, which writes its own message and
// returns false when the value is bad. Returns the exit status when the
// command ends here, nothing when it goes on.
std::optional<int> ReadArguments(const Args &args, const std::string &prefix,
                                 std::initializer_list<std::string_view> valued,
                                 const std::function<bool(const std::string &, const std::string &)> &take,
                                 Common &common, CommandIo io)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--help" || arg == "-h") {
            printSizeHelp(io.out);
            return 0;
        }
        if (arg == "--csv") {
            common.csv = true;
            continue;
        }
        if (std::find(valued.begin(), valued.end(), arg) != valued.end()) {
            if (i + 1 >= args.size()) {
                io.err << prefix << arg << " needs a value; try --help\n";
                return 2;
            }
            if (!take(arg, args[++i]))
                return 2;
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            io.err << prefix << "unknown option '" << arg << "'; try --help\n";
            return 2;
        }
        if (common.havePath) {
            io.err << prefix << "one input file at most; try --help\n";
            return 2;
        }
        common.path = arg;
        common.havePath = true;
    }
    return std::nullopt;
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

int runSize(const Args &args, CommandIo io)
{
    const std::string prefix = "corvane-calc size: ";
    Common common;
    sizing::Criteria criteria;
    std::vector<engine::Method> methods;
    const auto take = [&](const std::string &option, const std::string &value) {
        if (option == "--methods") {
            MethodListRead read = ReadMethodList(value);
            if (!read.ok)
                io.err << prefix << "--methods: " << read.message << '\n';
            methods = std::move(read.methods);
            return read.ok;
        }
        if (option == "--method") {
            if (value == "largest") {
                criteria.method.reset();
                return true;
            }
            const auto found =
                std::find_if(sizing::kGradients.begin(), sizing::kGradients.end(),
                             [&](ResultField f) { return engine::resultFieldName(f) == value; });
            if (found == sizing::kGradients.end()) {
                io.err << prefix << "unknown method '" << value << "'; one of largest, " << GradientNames()
                       << '\n';
                return false;
            }
            criteria.method = *found;
            return true;
        }
        const auto number = PositiveOption(prefix, option, value, io.err);
        if (!number)
            return false;
        if (option == "--max-gradient")
            criteria.maxGradient = number;
        else if (option == "--erosional-c")
            common.erosionalC = *number;
        else if (option == "--max-erosional-ratio")
            criteria.maxErosionalRatio = number;
        else
            criteria.minMixtureVelocity = number;
        return true;
    };
    if (const auto status = ReadArguments(args, prefix,
                                          {"--max-gradient", "--method", "--methods", "--erosional-c",
                                           "--max-erosional-ratio", "--min-velocity"},
                                          take, common, io))
        return *status;

    const auto line = ReadJsonLine(common.path, "size", io);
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

int runTurndown(const Args &args, CommandIo io)
{
    const std::string prefix = "corvane-calc turndown: ";
    Common common;
    sizing::TurndownRange range;
    std::optional<std::string> nps;
    std::optional<std::string> schedule;
    const auto take = [&](const std::string &option, const std::string &value) {
        if (option == "--nps") {
            nps = value;
        } else if (option == "--schedule") {
            schedule = value;
        } else if (option == "--points") {
            const auto number = ParseNumber(value);
            if (!number || *number != std::floor(*number) || *number < 2 ||
                *number > sizing::kMaxTurndownPoints) {
                io.err << prefix << "--points takes a whole number from 2 to " << sizing::kMaxTurndownPoints
                       << ", not '" << value << "'\n";
                return false;
            }
            range.points = int(*number);
        } else {
            const auto number = PositiveOption(prefix, option, value, io.err);
            if (!number)
                return false;
            if (option == "--from")
                range.from = *number;
            else if (option == "--to")
                range.to = *number;
            else
                common.erosionalC = *number;
        }
        return true;
    };
    if (const auto status = ReadArguments(
            args, prefix, {"--nps", "--schedule", "--from", "--to", "--points", "--erosional-c"}, take,
            common, io))
        return *status;
    if (!nps || !schedule) {
        io.err << prefix << "--nps and --schedule name the pipe; try --help\n";
        return 2;
    }
    if (const std::string problem = sizing::CheckTurndownRange(range); !problem.empty()) {
        io.err << prefix << problem << '\n';
        return 2;
    }
    const auto nominal = ParseNumber(*nps);
    if (!nominal) {
        io.err << prefix << "--nps takes the nominal size in inches as a number, not '" << *nps << "'\n";
        return 2;
    }

    const auto line = ReadJsonLine(common.path, "turndown", io);
    if (!line)
        return 2;
    const auto pipes = ReadPipes("turndown", io);
    if (!pipes)
        return 2;

    const sizing::PipeLookup found = sizing::FindPipe(*pipes, *nominal, *nps, *schedule);
    if (!found.pipe) {
        io.err << prefix << found.problem << '\n';
        return 2;
    }

    std::vector<Row> rows;
    for (const sizing::TurndownPoint &p :
         sizing::Turndown(sizing::InPipe(*line, *found.pipe), range, common.erosionalC)) {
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
    out << "Line sizing:\n"
           "  corvane-calc size [FILE|-] [--max-gradient PA_PER_M] [--method NAME]\n"
           "                    [--erosional-c C] [--max-erosional-ratio R]\n"
           "                    [--min-velocity M_PER_S] [--methods LIST|all] [--csv]\n"
           "      Calculates one line (the JSON input of 'calc': one object) in every\n"
           "      standard pipe of the pipe-size table of Dbase_01.mdb (looked for as by\n"
           "      'units'): each nominal size and schedule with a wall, in table order.\n"
           "      JSON (the default): an array with one object per pipe; --csv: a\n"
           "      header row, then one row per pipe, empty where a value is not set.\n"
           "      SI throughout. Per pipe:\n"
           "        nps, schedule            the table's nominal size (text) and schedule\n"
           "        innerDiameter, wallThickness                                     m\n"
           "        mixtureVelocity          no-slip mixture velocity Vm            m/s\n"
           "        erosionalVelocity        API RP 14E Ve = C / sqrt(rho_m), with\n"
           "                                 ft/s and lb/ft3, rho_m the no-slip\n"
           "                                 mixture density                        m/s\n"
           "        erosionalRatio           Vm / Ve\n"
           "        gradientSpread           largest over smallest of the six gradients\n"
           "        dpVdiHorizontal ... patternGovier, failed, failedStep\n"
           "                                 the results of 'calc'; failedMethod names\n"
           "                                 the step that failed\n"
           "        meetsCriteria            the pipe calculates and meets every limit\n"
           "        smallestMeetingCriteria  the smallest internal diameter that meets\n"
           "                                 them (the first in table order on a tie)\n"
           "        then, with --methods, each method of the library named in LIST (or\n"
           "        all of them) as 'calc --methods' gives it, null where it has none\n"
           "      Criteria: --max-gradient PA_PER_M by --method NAME (largest, the\n"
           "      default, or one of "
        << GradientNames()
        << "),\n"
           "      --max-erosional-ratio R (1 unless given), --min-velocity M_PER_S.\n"
           "      --erosional-c C sets C (100 unless given).\n"
           "\n"
           "  corvane-calc turndown [FILE|-] --nps N --schedule S [--from F] [--to F]\n"
           "                        [--points N] [--erosional-c C] [--csv]\n"
           "      The line in one pipe of the table (nominal size N in inches, schedule\n"
           "      S) with its total mass flow swept from F to F times its own (0.1 to\n"
           "      1.5 unless given) in N evenly spaced points (100), everything else\n"
           "      fixed. Per point: flowFraction, massFlow (kg/s), the values above from\n"
           "      mixtureVelocity to failedMethod, and the map points bakerX, bakerY\n"
           "      (By in kg/m2 s), govierX, govierY (VsL in m/s).\n"
           "\n"
           "      Exit status of both: 0 done; 2 bad usage, bad input, a pipe that is\n"
           "      not in the table or a database that cannot be read (with a message).\n"
           "      A pipe or point whose calculation fails is not an error: it is\n"
           "      reported with failed true.\n";
}

}  // namespace corvane::tools
