// corvane-calc calc: the engine on cases given as JSON or CSV, in SI.
//
// JSON: the whole input is read and checked before anything is written, so a
// bad case leaves stdout empty. CSV: streamed line by line for large batches;
// a file is checked in a first pass before any row is written, while standard
// input cannot be read twice, so there the rows before a bad line have
// already been written (each one complete) when the error is reported.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/calculatecase.h"
#include "engine/casefields.h"
#include "tools/commands.h"
#include "units/numbertext.h"

namespace corvane::tools {
namespace {

using engine::CaseInputs;
using engine::CaseResults;
using engine::kInputFields;
using engine::kNumericResultCount;
using engine::ResultField;

constexpr std::string_view kCommand = "corvane-calc calc: ";

// ---- Numbers as text ------------------------------------------------------

// Fixed-point text with about four significant digits, for people.
std::string HumanNumber(double value)
{
    const double magnitude = std::fabs(value);
    int decimals = 0;
    if (magnitude > 0 && magnitude < 1000)
        decimals = std::min(6, 3 - static_cast<int>(std::floor(std::log10(magnitude))));
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// ---- Input ----------------------------------------------------------------

// Opens FILE, or standard input for "-" (and when no file is given).
class Source {
public:
    Source(const std::string &path, std::istream &standardInput) : m_path(path.empty() ? "-" : path)
    {
        if (m_path == "-") {
            m_stream = &standardInput;
        } else {
            m_file = std::make_unique<std::ifstream>(m_path, std::ios::binary);
            if (*m_file)
                m_stream = m_file.get();
        }
    }

    bool ok() const { return m_stream != nullptr; }
    bool seekable() const { return m_file != nullptr; }
    std::istream &stream() { return *m_stream; }
    // How messages name the input.
    std::string name() const { return m_path == "-" ? std::string("<stdin>") : m_path; }

    bool rewind()
    {
        if (!m_file)
            return false;
        m_file->clear();
        m_file->seekg(0);
        return static_cast<bool>(*m_file);
    }

private:
    std::string m_path;
    std::unique_ptr<std::ifstream> m_file;
    std::istream *m_stream = nullptr;
};

struct JsonCase {
    CaseInputs inputs;
    std::string name;  // optional "name" member, shown by --table
};

// Reads one object or an array of objects, each with the fourteen inputs.
// Other members are ignored. On a problem writes the message and returns
// nothing.
std::optional<std::vector<JsonCase>> ReadJsonCases(Source &source, std::ostream &err)
{
    std::ostringstream text;
    text << source.stream().rdbuf();
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception &e) {
        err << kCommand << source.name() << ": malformed JSON: " << e.what() << '\n';
        return std::nullopt;
    }

    std::vector<const nlohmann::json *> objects;
    if (document.is_array()) {
        for (const auto &item : document)
            objects.push_back(&item);
    } else {
        objects.push_back(&document);
    }

    std::vector<JsonCase> cases;
    cases.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const nlohmann::json &object = *objects[i];
        const auto where = [&] {
            std::ostringstream s;
            s << kCommand << source.name() << ": case " << (i + 1) << ": ";
            return s.str();
        };
        if (!object.is_object()) {
            err << where() << "expected an object with the input fields\n";
            return std::nullopt;
        }
        JsonCase c;
        for (const auto &field : kInputFields) {
            const auto member = object.find(std::string(field.name));
            if (member == object.end()) {
                err << where() << "field '" << field.name << "' is missing\n";
                return std::nullopt;
            }
            if (!member->is_number()) {
                err << where() << "field '" << field.name << "' is not a number\n";
                return std::nullopt;
            }
            const double value = member->get<double>();
            if (!std::isfinite(value)) {
                err << where() << "field '" << field.name << "' is not a finite number\n";
                return std::nullopt;
            }
            c.inputs.*field.member = value;
        }
        const auto name = object.find("name");
        if (name != object.end() && name->is_string())
            c.name = name->get<std::string>();
        cases.push_back(std::move(c));
    }
    return cases;
}

// ---- JSON output ----------------------------------------------------------

void AppendJsonString(std::string &out, std::string_view text)
{
    out += '"';
    for (const char ch : text) {
        if (ch == '"' || ch == '\\')
            out += '\\';
        out += ch;
    }
    out += '"';
}

void AppendPoint(std::string &out, const std::optional<engine::MapPoint> &point)
{
    if (!point) {
        out += "null";
        return;
    }
    out += '[';
    units::AppendNumber(out, point->x);
    out += ", ";
    units::AppendNumber(out, point->y);
    out += ']';
}

void AppendJsonResults(std::string &out, const CaseResults &r)
{
    out += '{';
    for (int i = 0; i < kNumericResultCount; ++i) {
        const auto field = static_cast<ResultField>(i);
        if (const auto &value = engine::numericResult(r, field)) {
            AppendJsonString(out, engine::resultFieldName(field));
            out += ": ";
            units::AppendNumber(out, *value);
            out += ", ";
        }
    }
    for (const ResultField field : engine::kPatternResults) {
        if (const auto &name = engine::patternResult(r, field)) {
            AppendJsonString(out, engine::resultFieldName(field));
            out += ": ";
            AppendJsonString(out, *name);
            out += ", ";
        }
    }
    out += r.failed() ? "\"failed\": true, \"failedStep\": " : "\"failed\": false, \"failedStep\": ";
    if (r.failedStep)
        out += std::to_string(*r.failedStep);
    else
        out += "null";
    out += ", \"bakerPoint\": ";
    AppendPoint(out, r.bakerPoint);
    out += ", \"govierPoint\": ";
    AppendPoint(out, r.govierPoint);
    out += '}';
}

int RunJson(Source &source, CommandIo io)
{
    const auto cases = ReadJsonCases(source, io.err);
    if (!cases)
        return 2;
    std::string out = "[";
    for (std::size_t i = 0; i < cases->size(); ++i) {
        out += i == 0 ? "\n  " : ",\n  ";
        AppendJsonResults(out, engine::CalculateCase((*cases)[i].inputs));
    }
    out += cases->empty() ? "]\n" : "\n]\n";
    io.out << out;
    io.out.flush();
    return io.out ? 0 : 2;
}

// ---- CSV ------------------------------------------------------------------

// Splits one CSV line into fields, in place: fields may be quoted with '"'
// ("" inside quotes is one quote); spaces around a field are dropped.
// Returns false on an unterminated quote.
bool SplitCsv(std::string_view line, std::vector<std::string_view> &fields, std::string &scratch)
{
    fields.clear();
    scratch.clear();
    // Quoted fields with doubled quotes are unescaped into scratch; reserve
    // so that views into it stay valid.
    scratch.reserve(line.size());
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && line[pos] == ' ')
            ++pos;
        if (pos < line.size() && line[pos] == '"') {
            const std::size_t start = scratch.size();
            ++pos;
            bool closed = false;
            while (pos < line.size()) {
                if (line[pos] == '"') {
                    if (pos + 1 < line.size() && line[pos + 1] == '"') {
                        scratch += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    closed = true;
                    break;
                }
                scratch += line[pos++];
            }
            if (!closed)
                return false;
            fields.emplace_back(scratch.data() + start, scratch.size() - start);
            while (pos < line.size() && line[pos] != ',')
                ++pos;
        } else {
            const std::size_t comma = line.find(',', pos);
            std::size_t end = comma == std::string_view::npos ? line.size() : comma;
            std::size_t last = end;
            while (last > pos && line[last - 1] == ' ')
                --last;
            fields.push_back(line.substr(pos, last - pos));
            pos = end;
        }
        if (pos >= line.size())
            return true;
        ++pos;  // the comma
    }
}

void AppendCsvHeader(std::string &out)
{
    for (const auto &field : kInputFields) {
        out += field.name;
        out += ',';
    }
    for (int i = 0; i < kNumericResultCount; ++i) {
        out += engine::resultFieldName(static_cast<ResultField>(i));
        out += ',';
    }
    for (const ResultField field : engine::kPatternResults) {
        out += engine::resultFieldName(field);
        out += ',';
    }
    out += "failed,failedStep,bakerX,bakerY,govierX,govierY\n";
}

// The inputs are echoed as they were written (without quotes or spaces);
// the text is what was read, so it reads back to the same double.
void AppendCsvRow(std::string &out, const std::array<std::string_view, kInputFields.size()> &inputText,
                  const CaseResults &r)
{
    for (const std::string_view text : inputText) {
        out += text;
        out += ',';
    }
    for (int i = 0; i < kNumericResultCount; ++i) {
        if (const auto &value = engine::numericResult(r, static_cast<ResultField>(i)))
            units::AppendNumber(out, *value);
        out += ',';
    }
    for (const ResultField field : engine::kPatternResults) {
        if (const auto &name = engine::patternResult(r, field))
            out += *name;  // pattern names hold no comma or quote
        out += ',';
    }
    out += r.failed() ? "true," : "false,";
    if (r.failedStep)
        out += std::to_string(*r.failedStep);
    for (const auto &point : {r.bakerPoint, r.govierPoint}) {
        out += ',';
        if (point)
            units::AppendNumber(out, point->x);
        out += ',';
        if (point)
            units::AppendNumber(out, point->y);
    }
    out += '\n';
}

// One pass over the CSV input. With `out` empty it only checks the input;
// otherwise it also calculates every line and writes the rows.
int CsvPass(Source &source, CommandIo io, bool write)
{
    constexpr std::size_t kFlushSize = 1 << 20;
    std::istream &in = source.stream();
    std::string line;
    std::vector<std::string_view> fields;
    std::string scratch;
    std::string out;
    if (write)
        out.reserve(kFlushSize + 4096);

    // The header: the column of each input, in any order; other columns
    // are ignored.
    std::array<std::size_t, kInputFields.size()> column{};
    std::size_t columnCount = 0;
    long lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos)
            break;
    }
    if (lineNumber == 0 || line.find_first_not_of(" \t") == std::string::npos) {
        io.err << kCommand << source.name() << ": no header line\n";
        return 2;
    }
    if (!SplitCsv(line, fields, scratch)) {
        io.err << kCommand << source.name() << ':' << lineNumber << ": unterminated quote\n";
        return 2;
    }
    columnCount = fields.size();
    for (std::size_t k = 0; k < kInputFields.size(); ++k) {
        std::optional<std::size_t> found;
        for (std::size_t c = 0; c < fields.size(); ++c) {
            if (fields[c] != kInputFields[k].name)
                continue;
            if (found) {
                io.err << kCommand << source.name() << ':' << lineNumber << ": column '"
                       << kInputFields[k].name << "' appears twice\n";
                return 2;
            }
            found = c;
        }
        if (!found) {
            io.err << kCommand << source.name() << ':' << lineNumber << ": missing column '"
                   << kInputFields[k].name << "'\n";
            return 2;
        }
        column[k] = *found;
    }
    if (write)
        AppendCsvHeader(out);

    // Rows already calculated are complete; they are written before the
    // error is reported so that standard-input runs keep every finished row.
    const auto flushAndFail = [&] {
        io.out.write(out.data(), static_cast<std::streamsize>(out.size()));
        io.out.flush();
        return 2;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;  // blank lines carry no case
        if (!SplitCsv(line, fields, scratch)) {
            io.err << kCommand << source.name() << ':' << lineNumber << ": unterminated quote\n";
            return flushAndFail();
        }
        if (fields.size() != columnCount) {
            io.err << kCommand << source.name() << ':' << lineNumber << ": " << fields.size()
                   << " fields where the header has " << columnCount << '\n';
            return flushAndFail();
        }
        CaseInputs inputs;
        std::array<std::string_view, kInputFields.size()> inputText;
        for (std::size_t k = 0; k < kInputFields.size(); ++k) {
            const std::string_view text = fields[column[k]];
            inputText[k] = text;
            const auto value = units::ParseNumber(text);
            if (!value) {
                io.err << kCommand << source.name() << ':' << lineNumber << ": field '"
                       << kInputFields[k].name
                       << "': " << (text.empty() ? std::string("empty") : "'" + std::string(text) + "'")
                       << " is not a finite number\n";
                return flushAndFail();
            }
            inputs.*kInputFields[k].member = *value;
        }
        if (!write)
            continue;
        AppendCsvRow(out, inputText, engine::CalculateCase(inputs));
        if (out.size() >= kFlushSize) {
            io.out.write(out.data(), static_cast<std::streamsize>(out.size()));
            out.clear();
        }
    }
    if (in.bad()) {
        io.err << kCommand << source.name() << ": read error\n";
        return 2;
    }
    if (write) {
        io.out.write(out.data(), static_cast<std::streamsize>(out.size()));
        io.out.flush();
        if (!io.out) {
            io.err << kCommand << "write error\n";
            return 2;
        }
    }
    return 0;
}

int RunCsv(Source &source, CommandIo io)
{
    if (source.seekable()) {
        if (const int status = CsvPass(source, io, false); status != 0)
            return status;
        if (!source.rewind()) {
            io.err << kCommand << source.name() << ": cannot read the file again\n";
            return 2;
        }
    }
    return CsvPass(source, io, true);
}

// ---- Table for people ---------------------------------------------------

struct TableRow {
    std::string label;
    std::string value;
    std::string unit;
};

void AppendPair(std::string &out, const TableRow &left, const TableRow &right)
{
    auto cell = [](const TableRow &row) {
        std::string s = "  " + row.label;
        s.resize(22, ' ');
        std::string v = row.value;
        if (v.size() < 11)
            v.insert(0, 11 - v.size(), ' ');
        s += v + ' ' + row.unit;
        return s;
    };
    std::string l = cell(left);
    if (!right.label.empty()) {
        l.resize(44, ' ');
        l += cell(right);
    }
    out += l;
    out += '\n';
}

// A label and two values right-aligned in columns of 14.
std::string Columns(std::string label, const std::string &first, const std::string &second)
{
    label.resize(std::max<std::size_t>(label.size(), 26), ' ');
    label += std::string(std::max<std::size_t>(1, 14 - first.size()), ' ') + first;
    if (!second.empty())
        label += std::string(std::max<std::size_t>(1, 14 - second.size()), ' ') + second;
    return label + '\n';
}

std::string ValueOr(const std::optional<double> &v, double scale = 1)
{
    return v ? HumanNumber(*v * scale) : std::string("-");
}

void AppendTable(std::string &out, std::size_t index, const JsonCase &c, const CaseResults &r)
{
    const CaseInputs &in = c.inputs;
    out += "Line " + std::to_string(index + 1);
    if (!c.name.empty())
        out += ": " + c.name;
    out += '\n';

    out += "Inputs\n";
    // Shown in the units an engineer reads at a glance; the JSON stays SI.
    AppendPair(out, {"Mass flow", HumanNumber(in.massFlow), "kg/s"},
               {"Gas mass fraction", HumanNumber(in.gasMassFraction * 100), "%"});
    AppendPair(out, {"Temperature", HumanNumber(in.temperature), "K"},
               {"Inclination", HumanNumber(in.inclination), "deg"});
    AppendPair(out, {"Gauge pressure", HumanNumber(in.gaugePressure / 1000), "kPa"},
               {"Atmospheric", HumanNumber(in.atmosphericPressure / 1000), "kPa"});
    AppendPair(out, {"Liquid density", HumanNumber(in.liquidDensity), "kg/m3"},
               {"Gas density", HumanNumber(in.gasDensity), "kg/m3"});
    AppendPair(out, {"Liquid viscosity", HumanNumber(in.liquidViscosity * 1000), "mPa s"},
               {"Gas viscosity", HumanNumber(in.gasViscosity * 1000), "mPa s"});
    AppendPair(out, {"Surface tension", HumanNumber(in.surfaceTension * 1000), "mN/m"}, {});
    AppendPair(out, {"Inner diameter", HumanNumber(in.innerDiameter * 1000), "mm"},
               {"Wall thickness", HumanNumber(in.wallThickness * 1000), "mm"});
    AppendPair(out, {"Roughness", HumanNumber(in.roughness * 1000), "mm"}, {});

    out += Columns("Friction pressure lost", "Pa/m", "kPa/100 m");
    const std::pair<const char *, const std::optional<double> *> gradients[] = {
        {"VDI - Horizontal", &r.dpVdiHorizontal}, {"VDI - Vertical", &r.dpVdiVertical},
        {"Dukler no slip", &r.dpDuklerNoSlip},    {"Dukler const. slip", &r.dpDuklerConstantSlip},
        {"Beggs-Brill", &r.dpBeggsBrill},         {"Lockhart-Martinelli", &r.dpLockhartMartinelli},
    };
    for (const auto &[label, value] : gradients) {
        const std::string line = std::string("  ") + label;
        std::string pa = ValueOr(*value);
        std::string kpa = ValueOr(*value, 0.1);  // 1 Pa/m = 0.1 kPa per 100 m
        out += Columns(line, pa, kpa);
    }

    out += Columns("Liquid volume, avg. density", "% liquid", "kg/m3");
    const std::tuple<const char *, const std::optional<double> *, const std::optional<double> *> holdups[] = {
        {"Lockhart-Martinelli", &r.holdupLockhartMartinelli, &r.densityLockhartMartinelli},
        {"Hughmark", &r.holdupHughmark, &r.densityHughmark},
        {"Eaton", &r.holdupEaton, &r.densityEaton},
        {"Beggs-Brill", &r.holdupBeggsBrill, &r.densityBeggsBrill},
        {"% Liq. flow (no slip)", &r.noSlipLiquidFraction, nullptr},
    };
    for (const auto &[label, holdup, density] : holdups) {
        const std::string line = std::string("  ") + label;
        std::string h = ValueOr(*holdup, 100);
        std::string d = density ? ValueOr(*density) : std::string();
        out += Columns(line, h, d);
    }

    out += "Flow type\n";
    auto pattern = [&](const char *label, const std::optional<std::string> &name,
                       const std::optional<engine::MapPoint> &point, const char *xName, const char *yName,
                       const char *yUnit) {
        std::string line = std::string("  ") + label;
        line.resize(30, ' ');
        line += name ? *name : std::string("-");
        if (point) {
            line.resize(44, ' ');
            line += std::string("(") + xName + ' ' + HumanNumber(point->x) + ", " + yName + ' ' +
                    HumanNumber(point->y) + ' ' + yUnit + ')';
        }
        out += line + '\n';
    };
    pattern("Baker (horizontal)", r.patternBaker, r.bakerPoint, "Bx", "By", "kg/m2 s");
    pattern("Taitel-Dukler (horizontal)", r.patternTaitelDukler, std::nullopt, "", "", "");
    pattern("Govier (vertical)", r.patternGovier, r.govierPoint, "QG/QL", "VsL", "m/s");
    if (r.failed())
        out += "Calculation stopped at step " + std::to_string(r.failedStep.value_or(0)) +
               ": Please, enter the correct data\n";
}

int RunTable(Source &source, CommandIo io)
{
    const auto cases = ReadJsonCases(source, io.err);
    if (!cases)
        return 2;
    std::string out;
    for (std::size_t i = 0; i < cases->size(); ++i) {
        if (i > 0)
            out += '\n';
        AppendTable(out, i, (*cases)[i], engine::CalculateCase((*cases)[i].inputs));
    }
    io.out << out;
    io.out.flush();
    return io.out ? 0 : 2;
}

}  // namespace

int runCalc(const Args &args, CommandIo io)
{
    enum class Mode { Json, Csv, Table, Project } mode = Mode::Json;
    std::string path;
    bool havePath = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--help" || arg == "-h") {
            printCalcHelp(io.out);
            return 0;
        }
        if (arg == "--csv" || arg == "--table") {
            if (mode != Mode::Json) {
                io.err << kCommand << "choose one of --csv, --table and --project\n";
                return 2;
            }
            mode = arg == "--csv" ? Mode::Csv : Mode::Table;
        } else if (arg == "--project") {
            if (mode != Mode::Json || i + 1 >= args.size()) {
                io.err << kCommand << "--project needs a FILE and no other mode; try --help\n";
                return 2;
            }
            mode = Mode::Project;
            path = args[++i];
            havePath = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            io.err << kCommand << "unknown option '" << arg << "'; try --help\n";
            return 2;
        } else if (havePath) {
            io.err << kCommand << "one input file at most; try --help\n";
            return 2;
        } else {
            path = arg;
            havePath = true;
        }
    }

    if (mode == Mode::Project)
        return runCalcProject(path, io);
    if (mode == Mode::Table && !havePath) {
        io.err << kCommand << "--table needs a FILE (or - for standard input)\n";
        return 2;
    }

    Source source(path, io.in);
    if (!source.ok()) {
        io.err << kCommand << "cannot open '" << path << "'\n";
        return 2;
    }
    switch (mode) {
    case Mode::Csv:
        return RunCsv(source, io);
    case Mode::Table:
        return RunTable(source, io);
    default:
        return RunJson(source, io);
    }
}

void printCalcHelp(std::ostream &out)
{
    out << "corvane-calc calc [FILE|-]\n"
           "corvane-calc calc --csv [FILE|-]\n"
           "corvane-calc calc --table FILE\n"
           "corvane-calc calc --project FILE\n"
           "  Runs the two-phase calculation on one or more pipe lines. Without FILE,\n"
           "  or with -, the cases are read from standard input.\n"
           "\n"
           "  (default)      JSON in: one object, or an array of objects, each with the\n"
           "                 fourteen inputs below as numbers (other members, such as\n"
           "                 \"name\", are ignored). JSON out: an array with one object\n"
           "                 per case, in input order.\n"
           "  --csv          CSV in: a header line naming the fourteen input columns in\n"
           "                 any order (other columns are ignored), then one case per\n"
           "                 line; fields may be quoted, blank lines are skipped. CSV out:\n"
           "                 the inputs, every result column (empty where not set), then\n"
           "                 failed,failedStep,bakerX,bakerY,govierX,govierY.\n"
           "  --table        JSON in as above; prints the results for a person to read.\n"
           "  --project      recalculates every line of a project file (see 'show').\n"
           "\n"
           "  Inputs, SI:\n";
    for (const auto &field : kInputFields) {
        std::string line = "    " + std::string(field.name);
        line.resize(26, ' ');
        line += std::string(field.siUnit);
        line.resize(34, ' ');
        out << line << field.caption << '\n';
    }
    out << "\n"
           "  Outputs, SI (a result is present only when its step completed):\n"
           "    dpVdiHorizontal, dpVdiVertical, dpDuklerNoSlip, dpDuklerConstantSlip,\n"
           "    dpBeggsBrill, dpLockhartMartinelli\n"
           "                          Pa/m    frictional pressure gradient by method\n"
           "    holdupLockhartMartinelli, holdupHughmark, holdupEaton, holdupBeggsBrill\n"
           "                          -       liquid volume fraction, 0..1\n"
           "    noSlipLiquidFraction  -       no-slip liquid fraction, 0..1\n"
           "    densityLockhartMartinelli, densityHughmark, densityEaton, densityBeggsBrill\n"
           "                          kg/m3   average density from each holdup\n"
           "    patternBaker, patternTaitelDukler, patternGovier\n"
           "                          text    flow pattern on each map\n"
           "    failed                true when a step could not be computed\n"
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
           "  streamed, so the rows before a bad line have already been written.\n";
}

}  // namespace corvane::tools
