// corvane.convert, convert_from_si, units, pipes, size and turndown: the unit
// catalogue, the pipe-size table and the line sizing, with the names and
// numbers of corvane-calc convert, units, pipes, size and turndown.

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "engine/casefields.h"
#include "python/pyline.h"
#include "refdata/referencedb.h"
#include "sizing/linesizing.h"
#include "sizing/turndown.h"
#include "units/numbertext.h"
#include "units/unitconvert.h"

namespace corvane::python {

namespace {

using engine::ResultField;

// The folder this module was loaded from.
std::string ModuleDirectory()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&ModuleDirectory), &info) == 0 || info.dli_fname == nullptr)
        return {};
    std::error_code ec;
    const auto path = std::filesystem::canonical(info.dli_fname, ec);
    return ec ? std::string() : path.parent_path().string();
}

const units::CatalogueEntry &Unit(const std::string &symbol, const char *function)
{
    const units::CatalogueEntry *entry = units::FindUnit(symbol);
    if (entry == nullptr)
        throw py::value_error(std::string(function) + "(): the unit '" + symbol +
                              "' is not catalogued (symbols are matched exactly, as 'kgf/cm2' or '°C')");
    return *entry;
}

// UnitConvert on a number or on every element of an array.
py::object Convert(const py::object &value, const std::string &symbol, const char *direction,
                   const char *function)
{
    Unit(symbol, function);
    const auto one = [&](double v) {
        if (!std::isfinite(v))
            throw py::value_error(std::string(function) + "(): value is " + (std::isnan(v) ? "nan" : "inf") +
                                  ", not a finite number");
        return units::UnitConvert(symbol, v, direction);
    };
    if (py::isinstance<py::float_>(value) || py::isinstance<py::int_>(value))
        return py::float_(one(value.cast<double>()));
    const py::array raw = py::array::ensure(value);
    if (!raw || std::string_view("biuf").find(raw.dtype().kind()) == std::string_view::npos)
        throw py::type_error(std::string(function) + "(): value must be a number or an array of numbers");
    const auto in = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(raw);
    if (in.ndim() == 0)
        return py::float_(one(*in.data()));
    py::array_t<double> out(std::vector<py::ssize_t>(in.shape(), in.shape() + in.ndim()));
    const double *src = in.data();
    double *dst = out.mutable_data();
    for (py::ssize_t i = 0; i < in.size(); ++i)
        dst[i] = one(src[i]);
    return out;
}

py::list Units(const std::optional<std::string> &magnitude, const std::optional<std::string> &database)
{
    const std::string db = ReferenceDatabase(database);
    std::string error;
    py::list out;
    if (!magnitude) {
        const std::vector<std::string> tables = refdata::ListMagnitudeTables(db, error);
        if (!error.empty())
            throw py::value_error("units(): " + error);
        for (const std::string &table : tables)
            out.append(table);
        return out;
    }
    std::vector<std::string> symbols;
    if (!refdata::ListMagnitudeUnits(db, *magnitude, symbols, error))
        throw py::value_error("units(): " + error);
    for (std::size_t position = 0; position < symbols.size(); ++position) {
        const units::CatalogueEntry *entry = units::FindUnit(symbols[position]);
        py::dict unit;
        unit["position"] = position;
        unit["symbol"] = symbols[position];
        unit["factor"] = entry ? py::object(py::float_(entry->factor)) : py::object(py::none());
        unit["rule"] = entry ? std::string(units::UnitRuleText(entry->rule)) : std::string("not catalogued");
        out.append(unit);
    }
    return out;
}

std::vector<refdata::PipeSize> PipeRows(const std::optional<std::string> &database, const char *function)
{
    std::vector<refdata::PipeSize> rows;
    std::string error;
    if (!refdata::ReadPipeSizes(ReferenceDatabase(database), rows, error))
        throw py::value_error(std::string(function) + "(): " + error);
    return rows;
}

py::object Metres(const std::optional<double> &inches)
{
    return inches ? py::object(py::float_(units::UnitConvert("in", *inches, "A"))) : py::object(py::none());
}

py::list Pipes(const std::optional<std::string> &database)
{
    py::list out;
    for (const refdata::PipeSize &row : PipeRows(database, "pipes")) {
        py::dict pipe;
        pipe["nps"] = row.dnText;
        pipe["outsideDiameter"] = Metres(row.outsideDiameterInch);
        py::dict walls;
        for (std::size_t s = 0; s < refdata::kScheduleCount; ++s)
            walls[py::str(std::string(refdata::kScheduleNames[s]))] = Metres(row.wallThicknessInch[s]);
        pipe["walls"] = walls;
        out.append(pipe);
    }
    return out;
}

double Positive(double v, const char *function, const char *name)
{
    if (!std::isfinite(v) || !(v > 0))
        throw py::value_error(std::string(function) + "(): " + name + " must be a positive number");
    return v;
}

std::optional<double> OptionalPositive(const std::optional<double> &v, const char *function, const char *name)
{
    return v ? std::optional(Positive(*v, function, name)) : std::nullopt;
}

// A sweep case as corvane-calc size and turndown write it: the sizing's own
// values, then calculate()'s results under the same names.
py::dict SweepDict(const sizing::SweepCase &c)
{
    py::dict d;
    d["mixtureVelocity"] = c.mixtureVelocity;
    d["erosionalVelocity"] = c.erosionalVelocity;
    d["erosionalRatio"] = c.erosionalRatio;
    d["gradientSpread"] = c.gradientSpread;
    for (const auto &[key, value] : ResultsDict(c.results))
        d[key] = value;
    return d;
}

std::optional<ResultField> Method(const std::string &method)
{
    if (method == "largest")
        return std::nullopt;
    const auto found = std::find_if(sizing::kGradients.begin(), sizing::kGradients.end(),
                                    [&](ResultField f) { return engine::resultFieldName(f) == method; });
    if (found == sizing::kGradients.end()) {
        std::string names = "largest";
        for (const ResultField f : sizing::kGradients)
            names += ", " + std::string(engine::resultFieldName(f));
        throw py::value_error("size(): unknown method '" + method + "'; one of " + names);
    }
    return *found;
}

py::list Size(const py::dict &line, const std::optional<double> &maxGradient, const std::string &method,
              double erosionalC, const std::optional<double> &maxErosionalRatio,
              const std::optional<double> &minVelocity, const std::optional<std::string> &database,
              const py::object &methodsArgument)
{
    const engine::CaseInputs in = InputsFromMapping(line, "size");
    const std::vector<engine::Method> methods = MethodsArgument(methodsArgument, "size");
    sizing::Criteria criteria;
    criteria.maxGradient = OptionalPositive(maxGradient, "size", "max_gradient");
    criteria.method = Method(method);
    criteria.maxErosionalRatio = OptionalPositive(maxErosionalRatio, "size", "max_erosional_ratio");
    criteria.minMixtureVelocity = OptionalPositive(minVelocity, "size", "min_velocity");
    Positive(erosionalC, "size", "erosional_c");
    const std::vector<sizing::Pipe> pipes = sizing::StandardPipes(PipeRows(database, "size"));

    std::vector<sizing::SizingRow> table;
    {
        py::gil_scoped_release release;
        table = sizing::SizeLine(in, pipes, erosionalC);
    }
    const auto smallest = sizing::SmallestMeeting(table, criteria);
    py::list out;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const sizing::SizingRow &t = table[i];
        py::dict row;
        row["nps"] = t.pipe.nps;
        row["schedule"] = t.pipe.schedule;
        row["innerDiameter"] = t.pipe.innerDiameter;
        row["wallThickness"] = t.pipe.wallThickness;
        for (const auto &[key, value] : SweepDict(t.c))
            row[key] = value;
        row["meetsCriteria"] = sizing::MeetsCriteria(t.c, criteria);
        row["smallestMeetingCriteria"] = smallest && *smallest == i;
        std::vector<std::optional<double>> values(methods.size());
        engine::EvaluateMethods(methods, sizing::InPipe(in, t.pipe), values);
        for (std::size_t m = 0; m < methods.size(); ++m)
            row[py::str(std::string(engine::methodInfo(methods[m]).name))] = values[m];
        out.append(row);
    }
    return out;
}

py::list Turndown(const py::dict &line, const std::string &nps, const std::string &schedule, double from,
                  double to, int points, double erosionalC, const std::optional<std::string> &database)
{
    const engine::CaseInputs in = InputsFromMapping(line, "turndown");
    const sizing::TurndownRange range{from, to, points};
    if (const std::string problem = sizing::CheckTurndownRange(range); !problem.empty())
        throw py::value_error("turndown(): " + problem);
    Positive(erosionalC, "turndown", "erosional_c");
    const std::vector<sizing::Pipe> pipes = sizing::StandardPipes(PipeRows(database, "turndown"));

    const auto nominal = units::ParseNumber(nps);
    if (!nominal)
        throw py::value_error("turndown(): nps takes the nominal size in inches, such as \"3\", not '" + nps +
                              "'");
    // Found as corvane-calc turndown finds it.
    const sizing::PipeLookup found = sizing::FindPipe(pipes, *nominal, nps, schedule);
    if (!found.pipe)
        throw py::value_error("turndown(): " + found.problem);
    const sizing::Pipe *pipe = found.pipe;

    std::vector<sizing::TurndownPoint> sweep;
    {
        py::gil_scoped_release release;
        sweep = sizing::Turndown(sizing::InPipe(in, *pipe), range, erosionalC);
    }
    py::list out;
    for (const sizing::TurndownPoint &p : sweep) {
        py::dict row;
        row["flowFraction"] = p.flowFraction;
        row["massFlow"] = p.massFlow;
        for (const auto &[key, value] : SweepDict(p.c))
            row[key] = value;
        out.append(row);
    }
    return out;
}

}  // namespace

std::string ReferenceDatabase(const std::optional<std::string> &explicitPath)
{
    if (explicitPath) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*explicitPath, ec))
            throw py::value_error("the reference database '" + *explicitPath + "' is not a file");
        return *explicitPath;
    }
    const std::string moduleDir = ModuleDirectory();
    std::string found = refdata::LocateReferenceDatabase(moduleDir);
    // Installed, the module sits in Python's folder and the data where the
    // package puts the programs' data.
    const std::string installed = moduleDir.empty()
                                      ? std::string()
                                      : (std::filesystem::path(moduleDir) / CORVANE_PYTHON_DATA_FOLDER /
                                         refdata::kReferenceDatabaseFileName)
                                            .lexically_normal()
                                            .string();
    std::error_code ec;
    if (found.empty() && !installed.empty() && std::filesystem::is_regular_file(installed, ec))
        found = installed;
    if (found.empty()) {
        PyErr_SetString(PyExc_FileNotFoundError,
                        (std::string("the reference database ") + refdata::kReferenceDatabaseFileName +
                         " was not found in " +
                         refdata::ProgramFileFoldersText(refdata::kReferenceDatabaseFileName, moduleDir) +
                         (installed.empty() ? "" : " nor as " + installed) + "; pass database=PATH")
                            .c_str());
        throw py::error_already_set();
    }
    return found;
}

void AddReferenceData(py::module_ &m)
{
    using namespace pybind11::literals;
    m.def(
        "convert",
        [](const py::object &value, const std::string &unit) { return Convert(value, unit, "A", "convert"); },
        "value"_a, "unit"_a,
        R"doc(convert(value, unit) -> float or numpy array

A value in `unit` converted to SI with the program's own conversion, as
'corvane-calc convert UNIT VALUE' does: convert(14.7, "psi") gives Pa.
`value` may be a number or an array. Symbols are matched exactly ("°C",
"kgf/cm2"); a symbol that is not catalogued raises ValueError (the command
line gives 0), as does a NaN or infinite value.)doc");
    m.def(
        "convert_from_si",
        [](const py::object &value, const std::string &unit) {
            return Convert(value, unit, "D", "convert_from_si");
        },
        "value"_a, "unit"_a,
        R"doc(convert_from_si(value, unit) -> float or numpy array

An SI value converted to `unit`, as 'corvane-calc convert UNIT VALUE D' does:
convert_from_si(101325, "psi"). Raises as convert() does.)doc");
    m.def("units", &Units, "magnitude"_a = py::none(), "database"_a = py::none(),
          R"doc(units(magnitude=None, database=None) -> list

Without `magnitude`: the magnitude names of the reference database
("Longitud", "Presión", ...). With it: that magnitude's units in list order,
each a dict with "position" (0 first), "symbol", "factor" (to SI; None when
the unit is not catalogued) and "rule" ("", "temperature offset", "density
scale", "viscometer scale" or "not catalogued"), as 'corvane-calc units'.

The database Dbase_01.mdb is looked for as the programs look for it (the
current directory, beside the module, the installed data folder) unless
`database` names the file. Raises FileNotFoundError when it is nowhere,
ValueError when it or the table cannot be read.)doc");
    m.def("pipes", &Pipes, "database"_a = py::none(),
          R"doc(pipes(database=None) -> list of dict

The pipe-size table of the reference database in table order, lengths in m,
as 'corvane-calc pipes': each {"nps": nominal size as text,
"outsideDiameter": m or None, "walls": {"Std": m or None, "XS": ..., ...,
"Sch160": ...}}. `database` as for units().)doc");
    m.def("size", &Size, "line"_a, py::kw_only(), "max_gradient"_a = py::none(), "method"_a = "largest",
          "erosional_c"_a = sizing::kDefaultErosionalC, "max_erosional_ratio"_a = 1.0,
          "min_velocity"_a = py::none(), "database"_a = py::none(), "methods"_a = py::none(),
          R"doc(size(line, *, max_gradient=None, method="largest", erosional_c=100,
     max_erosional_ratio=1.0, min_velocity=None, database=None, methods=None) -> list of dict

The line (a dict of the fourteen inputs, as calculate() takes them) in every
standard pipe of the pipe-size table, as 'corvane-calc size' and the Line
Sizing window compute it. One dict per pipe: "nps", "schedule",
"innerDiameter" and "wallThickness" (m), "mixtureVelocity" (m/s, no-slip),
"erosionalVelocity" (API RP 14E, m/s), "erosionalRatio", "gradientSpread",
calculate()'s results, "meetsCriteria" and "smallestMeetingCriteria".

Criteria: max_gradient (Pa/m) by `method` ("largest" of the six, or one of
dpVdiHorizontal, dpVdiVertical, dpDuklerNoSlip, dpDuklerConstantSlip,
dpBeggsBrill, dpLockhartMartinelli), max_erosional_ratio (None: no limit),
min_velocity (m/s). erosional_c is C of Ve = C / sqrt(rho_m). methods, as
calculate() takes it, adds the method library's values for the line in
each pipe, by name, None where a method has none.)doc");
    m.def("turndown", &Turndown, "line"_a, py::kw_only(), "nps"_a, "schedule"_a, "from_"_a = 0.10,
          "to"_a = 1.50, "points"_a = 100, "erosional_c"_a = sizing::kDefaultErosionalC,
          "database"_a = py::none(),
          R"doc(turndown(line, *, nps, schedule, from_=0.1, to=1.5, points=100,
         erosional_c=100, database=None) -> list of dict

The line in one pipe of the table (nps the nominal size in inches as text,
"3"; schedule such as "Sch40", case aside) with its mass flow swept from
from_ to `to` times its own in `points` evenly spaced points, as
'corvane-calc turndown'. One dict per point: "flowFraction", "massFlow"
(kg/s) and the values size() gives per pipe, from "mixtureVelocity" on.)doc");
}

}  // namespace corvane::python
