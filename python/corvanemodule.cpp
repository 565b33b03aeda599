// The Python module "corvane": the engine, the unit catalogue, the pipe-size
// table, line sizing, the line profile and project files, over the same C++
// as the program and corvane-calc, with the names corvane-calc uses. This
// file holds the module itself and the calculation of one line and of many;
// pyreferencedata.cpp the units, pipes, sizing and turndown, pyprojects.cpp
// the project files, pyprofile.cpp the line profile.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "engine/calculatecase.h"
#include "engine/casefields.h"
#include "engine/methodlibrary.h"
#include "engine/parallelfor.h"
#include "python/pyline.h"

namespace corvane::python {

namespace {

using engine::kInputFields;
using engine::kNumericResultCount;
using engine::kPatternResults;
using engine::ResultField;

constexpr std::string_view kNameKey = "name";

[[noreturn]] void RaiseUnknown(const char *function, const std::string &key)
{
    throw py::type_error(std::string(function) + "() got an unknown input '" + key +
                         "'; the inputs are massFlow, temperature, ... (see corvane.INPUTS)");
}

[[noreturn]] void RaiseMissing(const char *function, std::string_view name)
{
    throw py::type_error(std::string(function) + "() missing input '" + std::string(name) + "'");
}

// A Python value as a double: a float, an int, a NumPy scalar or anything
// with __float__; a text is refused rather than parsed.
double RealNumber(const py::handle &value, const char *function, std::string_view name)
{
    if (!py::isinstance<py::str>(value) && !py::isinstance<py::bytes>(value)) {
        const double v = PyFloat_AsDouble(value.ptr());
        if (!(v == -1.0 && PyErr_Occurred()))
            return v;
        PyErr_Clear();
    }
    throw py::type_error(std::string(function) + "(): " + std::string(name) + " must be a real number, not " +
                         std::string(py::str(value.get_type().attr("__name__"))));
}

[[noreturn]] void RaiseNotFinite(const char *function, const std::string &where, double v)
{
    throw py::value_error(std::string(function) + "(): " + where + " is " + (std::isnan(v) ? "nan" : "inf") +
                          ", not a finite number");
}

// One column of calculate_many's input: a 1-D array of doubles or one value
// for every case.
struct Column {
    py::array_t<double, py::array::c_style | py::array::forcecast> array;
    const double *data = nullptr;
    std::size_t size = 0;
    bool scalar = false;
};

Column ReadColumn(const py::handle &value, const char *function, const std::string &name)
{
    const py::array raw = py::array::ensure(value);
    if (!raw || std::string_view("biuf").find(raw.dtype().kind()) == std::string_view::npos)
        throw py::type_error(std::string(function) + "(): " + name +
                             " must be a number or an array of numbers");
    if (raw.ndim() > 1)
        throw py::value_error(std::string(function) + "(): " + name + " must be one-dimensional, not " +
                              std::to_string(raw.ndim()) + "-dimensional");
    Column c;
    c.array = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(raw);
    c.data = c.array.data();
    c.scalar = raw.ndim() == 0;
    c.size = c.scalar ? 1 : static_cast<std::size_t>(c.array.shape(0));
    for (std::size_t i = 0; i < c.size; ++i)
        if (!std::isfinite(c.data[i]))
            RaiseNotFinite(function, c.scalar ? name : name + "[" + std::to_string(i) + "]", c.data[i]);
    return c;
}

py::object OptionalPoint(const std::optional<engine::MapPoint> &p)
{
    return p ? py::object(py::make_tuple(p->x, p->y)) : py::object(py::none());
}

// The width of calculate_many's pattern arrays while they are filled; they
// are narrowed to the longest name afterwards.
constexpr std::size_t kPatternWidth = 32;

// Where calculate_many writes the results of case i; every pointer is a
// NumPy array's buffer, allocated before the GIL is released.
struct Outputs {
    std::array<double *, kNumericResultCount> numbers{};
    std::array<std::uint32_t *, kPatternResults.size()> patterns{};  // UCS-4, kPatternWidth per case
    bool *failed = nullptr;
    std::int32_t *failedStep = nullptr;
    std::array<double *, 4> points{};  // bakerX, bakerY, govierX, govierY

    void write(std::size_t i, const engine::CaseResults &r, std::size_t &longestPattern) const
    {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        for (int k = 0; k < kNumericResultCount; ++k)
            numbers[k][i] = engine::numericResult(r, static_cast<ResultField>(k)).value_or(nan);
        for (std::size_t p = 0; p < kPatternResults.size(); ++p) {
            std::uint32_t *cell = patterns[p] + i * kPatternWidth;
            std::fill(cell, cell + kPatternWidth, 0);
            if (const auto &name = engine::patternResult(r, kPatternResults[p])) {
                // The names are ASCII and shorter than the width (a test holds
                // them to it); a longer one is cut rather than overrun.
                const std::size_t n = std::min(name->size(), kPatternWidth);
                std::copy_n(name->begin(), n, cell);
                longestPattern = std::max(longestPattern, n);
            }
        }
        failed[i] = r.failed();
        failedStep[i] = r.failedStep.value_or(0);
        const std::array<std::optional<engine::MapPoint>, 2> maps = {r.bakerPoint, r.govierPoint};
        for (std::size_t m = 0; m < 2; ++m) {
            points[2 * m][i] = maps[m] ? maps[m]->x : nan;
            points[2 * m + 1][i] = maps[m] ? maps[m]->y : nan;
        }
    }
};

constexpr std::array<const char *, 4> kPointColumns = {"bakerX", "bakerY", "govierX", "govierY"};

constexpr const char *kMethodsKey = "methods";

// The "methods" argument, taken out of `kwargs` (see MethodsArgument).
std::vector<engine::Method> TakeMethods(py::dict &kwargs, const char *function)
{
    if (!kwargs.contains(kMethodsKey))
        return {};
    const py::object value = kwargs[kMethodsKey];
    PyDict_DelItemString(kwargs.ptr(), kMethodsKey);
    return MethodsArgument(value, function);
}

py::dict Calculate(const py::kwargs &kwargs)
{
    py::dict arguments(kwargs);
    const std::vector<engine::Method> methods = TakeMethods(arguments, "calculate");
    const engine::CaseInputs inputs = InputsFromMapping(arguments, "calculate");
    py::dict result = ResultsDict(engine::CalculateCase(inputs));
    if (!methods.empty()) {
        std::vector<std::optional<double>> values(methods.size());
        engine::EvaluateMethods(methods, inputs, values);
        for (std::size_t i = 0; i < methods.size(); ++i)
            result[py::str(std::string(engine::methodInfo(methods[i]).name))] = values[i];
    }
    if (arguments.contains(kNameKey))
        result[py::str(kNameKey)] = arguments[py::str(kNameKey)];
    return result;
}

// The catalogue of the method library, one dict per method.
py::list MethodCatalogue()
{
    py::list list;
    for (const engine::MethodInfo &row : engine::kMethods) {
        py::dict d;
        d["name"] = std::string(row.name);
        d["caption"] = std::string(row.caption);
        d["kind"] = row.kind == engine::MethodKind::gradient ? "gradient" : "holdup";
        d["citation"] = std::string(row.citation);
        d["range"] = row.range.empty() ? py::object(py::none()) : py::object(py::str(std::string(row.range)));
        list.append(d);
    }
    return list;
}

py::dict CalculateMany(py::kwargs kwargs)
{
    const char *function = "calculate_many";
    unsigned threads = engine::DefaultThreadCount();
    if (kwargs.contains("threads")) {
        const py::object t = kwargs["threads"];
        if (!t.is_none()) {
            if (!py::isinstance<py::int_>(t) || t.cast<long long>() < 1)
                throw py::value_error(
                    "calculate_many(): threads must be a whole number of at least 1, or None");
            threads = static_cast<unsigned>(std::min<long long>(t.cast<long long>(), 1024));
        }
        PyDict_DelItemString(kwargs.ptr(), "threads");
    }
    const std::vector<engine::Method> methods = TakeMethods(kwargs, function);

    std::array<std::optional<Column>, kInputFields.size()> columns;
    for (const auto &[key, value] : kwargs) {
        const std::string name = py::str(key);
        if (name == kNameKey)
            continue;  // a DataFrame's name column: carried by the caller's own frame
        const std::optional<std::size_t> k = engine::inputIndex(name);
        if (!k)
            RaiseUnknown(function, name);
        columns[*k] = ReadColumn(value, function, name);
    }

    // Scalars stand for every case; the arrays must agree on the count.
    std::optional<std::size_t> count;
    std::string countFrom;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (!columns[k])
            RaiseMissing(function, kInputFields[k].name);
        if (columns[k]->scalar)
            continue;
        if (count && *count != columns[k]->size)
            throw py::value_error(std::string(function) + "(): " + std::string(kInputFields[k].name) +
                                  " has " + std::to_string(columns[k]->size) + " values where " + countFrom +
                                  " has " + std::to_string(*count));
        count = columns[k]->size;
        countFrom = kInputFields[k].name;
    }
    const std::size_t n = count.value_or(1);

    py::dict out;
    Outputs o;
    std::vector<py::array> patternArrays;
    for (int k = 0; k < kNumericResultCount; ++k) {
        py::array_t<double> a(static_cast<py::ssize_t>(n));
        o.numbers[k] = a.mutable_data();
        out[py::str(std::string(engine::resultFieldName(static_cast<ResultField>(k))))] = a;
    }
    for (std::size_t p = 0; p < kPatternResults.size(); ++p) {
        py::array a(py::dtype("<U" + std::to_string(kPatternWidth)),
                    std::vector<py::ssize_t>{static_cast<py::ssize_t>(n)});
        o.patterns[p] = static_cast<std::uint32_t *>(a.mutable_data());
        patternArrays.push_back(a);
    }
    py::array_t<bool> failed(static_cast<py::ssize_t>(n));
    py::array_t<std::int32_t> failedStep(static_cast<py::ssize_t>(n));
    o.failed = failed.mutable_data();
    o.failedStep = failedStep.mutable_data();
    std::array<py::array_t<double>, 4> points;
    for (std::size_t c = 0; c < points.size(); ++c) {
        points[c] = py::array_t<double>(static_cast<py::ssize_t>(n));
        o.points[c] = points[c].mutable_data();
    }

    std::vector<double *> methodData;
    for (const engine::Method method : methods) {
        py::array_t<double> a(static_cast<py::ssize_t>(n));
        methodData.push_back(a.mutable_data());
        out[py::str(std::string(engine::methodInfo(method).name))] = a;
    }

    std::array<const double *, kInputFields.size()> data{};
    std::array<std::size_t, kInputFields.size()> stride{};
    for (std::size_t k = 0; k < columns.size(); ++k) {
        data[k] = columns[k]->data;
        stride[k] = columns[k]->scalar ? 0 : 1;
    }
    constexpr std::size_t kBlock = 1024;  // cases a thread takes at a time
    std::vector<std::size_t> longest(std::max<std::size_t>(1, engine::BlockCount(n, kBlock)), 0);
    {
        py::gil_scoped_release release;
        engine::ParallelFor(n, threads, kBlock, [&](std::size_t part, std::size_t begin, std::size_t end) {
            std::size_t partLongest = 0;
            std::vector<std::optional<double>> values(methods.size());
            for (std::size_t i = begin; i < end; ++i) {
                engine::CaseInputs in;
                for (std::size_t k = 0; k < kInputFields.size(); ++k)
                    in.*kInputFields[k].member = data[k][i * stride[k]];
                o.write(i, engine::CalculateCase(in), partLongest);
                if (!methods.empty()) {
                    engine::EvaluateMethods(methods, in, values);
                    for (std::size_t m = 0; m < methods.size(); ++m)
                        methodData[m][i] = values[m].value_or(std::numeric_limits<double>::quiet_NaN());
                }
            }
            longest[part] = partLongest;
        });
    }

    const std::size_t width = std::max<std::size_t>(1, *std::max_element(longest.begin(), longest.end()));
    for (std::size_t p = 0; p < kPatternResults.size(); ++p)
        out[py::str(std::string(engine::resultFieldName(kPatternResults[p])))] =
            patternArrays[p].attr("astype")("<U" + std::to_string(width));
    out["failed"] = failed;
    out["failedStep"] = failedStep;
    for (std::size_t c = 0; c < points.size(); ++c)
        out[kPointColumns[c]] = points[c];
    // The library's methods after the usual results, in the order asked.
    for (std::size_t m = 0; m < methods.size(); ++m) {
        const py::str key(std::string(engine::methodInfo(methods[m]).name));
        const py::object array = out[key];
        PyDict_DelItem(out.ptr(), key.ptr());
        out[key] = array;
    }
    return out;
}

constexpr const char *kModuleDoc = R"doc(Corvane: two-phase (gas-liquid) frictional pressure drop in pipes.

The same engine as the Corvane program and corvane-calc, with the names of
corvane-calc and SI units throughout (kg/s, K, Pa, kg/m3, Pa s, N/m, m, deg).

One line:
    >>> import corvane
    >>> line = dict(massFlow=2.0, temperature=293.15, gaugePressure=5e5,
    ...             atmosphericPressure=101325, liquidDensity=998,
    ...             liquidViscosity=1e-3, surfaceTension=0.072,
    ...             innerDiameter=0.0779, wallThickness=0.0055, roughness=4.6e-5,
    ...             inclination=0, gasDensity=7.0, gasViscosity=1.8e-5,
    ...             gasMassFraction=0.03)
    >>> corvane.calculate(**line)["dpBeggsBrill"]       # Pa/m

Many lines, on every core, as NumPy arrays (scalars stand for every case):
    >>> r = corvane.calculate_many(**{**line, "massFlow": np.linspace(0.5, 5, 1000)})
    >>> r["dpLockhartMartinelli"], r["patternBaker"], r["failedStep"]

A pandas DataFrame with one column per input works as it is:
    >>> r = corvane.calculate_many(**df)        # or **df[list(corvane.INPUTS)]
    >>> df = df.assign(**r)

Also: convert / convert_from_si / units (the unit catalogue), pipes, size and
turndown (line sizing over the pipe-size table), profile (the pressure along
a whole line over its route), read_project and write_project (.cvn files,
read and written as the program does).
INPUTS, RESULTS and PATTERNS name the inputs and outputs in their order;
METHODS the method library's, which calculate and calculate_many add with
methods=[...] or methods="all".
)doc";

constexpr const char *kCalculateDoc = R"doc(calculate(**inputs) -> dict

Calculates one pipe line, exactly as the program's Calculate and
'corvane-calc calc' do.

Keyword arguments: the fourteen inputs of corvane.INPUTS, SI (massFlow kg/s,
temperature K, gaugePressure and atmosphericPressure Pa, liquidDensity kg/m3,
liquidViscosity Pa s, surfaceTension N/m, innerDiameter, wallThickness and
roughness m, inclination degrees above horizontal, gasDensity kg/m3,
gasViscosity Pa s, gasMassFraction 0..1). "name" may come along and is
returned as given.

Returns a dict: the fifteen numeric results of corvane.RESULTS (gradients
Pa/m, holdups and the no-slip fraction 0..1, densities kg/m3), the three
patterns of corvane.PATTERNS (text), "failed" (bool), "failedStep" (1..14) and
"failedMethod" (the step's method), "bakerPoint" (Bx, By in kg/m2 s) and
"govierPoint" (QG/QL, VsL in m/s). A result whose step was not reached is
None: a line the calculation cannot complete is not an error, it comes back
with failed True and the results of the steps before.

methods="all" or a list of names of corvane.METHODS adds the method
library's values after those, by name: dp... frictional gradients in Pa/m,
holdup... liquid volume fractions 0..1, None where a method has no value.
corvane.method_catalogue() gives each method's caption, kind, source and
confirmed range.

Raises TypeError for a missing or unknown input or a value that is not a
number, ValueError for NaN or infinity; the message names the input.
)doc";

constexpr const char *kCalculateManyDoc =
    R"doc(calculate_many(*, threads=None, methods=None, **inputs) -> dict of numpy arrays

Calculates many lines at once, on `threads` threads (None: every core), with
the GIL released. Each input of corvane.INPUTS is a 1-D array (list, NumPy
array, pandas Series) or one number that stands for every line; the arrays
must have one length. A "name" column is allowed and not used, so
calculate_many(**df) takes a pandas DataFrame as it is.

Returns a dict of arrays in input order, each case bit for bit what
calculate() gives for it: the numeric results as float64 (NaN where the step
was not reached), the patterns as str arrays ("" where not reached),
"failed" (bool), "failedStep" (int32, 0 when every step completed, else
1..14) and "bakerX", "bakerY", "govierX", "govierY" (float64, NaN when the
step was not reached); then, with methods as calculate() takes it, one
float64 array per method (NaN where it has no value).

Raises as calculate() does; a message names the input and, for arrays, the
index of the bad value.
)doc";

}  // namespace

std::vector<engine::Method> MethodsArgument(const py::object &value, const char *function)
{
    std::vector<engine::Method> methods;
    if (value.is_none())
        return methods;
    if (py::isinstance<py::str>(value)) {
        if (value.cast<std::string>() != "all")
            throw py::value_error(std::string(function) +
                                  "(): methods must be \"all\" or a list of names of corvane.METHODS");
        methods.assign(engine::kAllMethods.begin(), engine::kAllMethods.end());
        return methods;
    }
    if (!py::isinstance<py::iterable>(value))
        throw py::type_error(std::string(function) + "(): methods must be \"all\" or a list of names");
    for (const py::handle item : value) {
        if (!py::isinstance<py::str>(item))
            throw py::type_error(std::string(function) + "(): methods must name methods by str");
        const std::string name = item.cast<std::string>();
        const std::optional<engine::Method> method = engine::methodByName(name);
        if (!method)
            throw py::value_error(std::string(function) + "(): unknown method '" + name +
                                  "' (see corvane.METHODS)");
        if (std::find(methods.begin(), methods.end(), *method) != methods.end())
            throw py::value_error(std::string(function) + "(): method '" + name + "' is given twice");
        methods.push_back(*method);
    }
    return methods;
}

engine::CaseInputs InputsFromMapping(const py::dict &values, const char *function)
{
    engine::CaseInputs in;
    std::array<bool, kInputFields.size()> seen{};
    for (const auto &[key, value] : values) {
        const std::string name = py::str(key);
        if (name == kNameKey)
            continue;
        const std::optional<std::size_t> k = engine::inputIndex(name);
        if (!k)
            RaiseUnknown(function, name);
        const double v = RealNumber(value, function, name);
        if (!std::isfinite(v))
            RaiseNotFinite(function, name, v);
        in.*kInputFields[*k].member = v;
        seen[*k] = true;
    }
    for (std::size_t k = 0; k < seen.size(); ++k)
        if (!seen[k])
            RaiseMissing(function, kInputFields[k].name);
    return in;
}

py::dict ResultsDict(const engine::CaseResults &r)
{
    py::dict d;
    for (int k = 0; k < kNumericResultCount; ++k) {
        const auto f = static_cast<ResultField>(k);
        d[py::str(std::string(engine::resultFieldName(f)))] = engine::numericResult(r, f);
    }
    for (const ResultField f : kPatternResults) {
        const auto &name = engine::patternResult(r, f);
        d[py::str(std::string(engine::resultFieldName(f)))] =
            name ? py::object(py::str(*name)) : py::object(py::none());
    }
    d["failed"] = r.failed();
    d["failedStep"] = r.failedStep ? py::object(py::int_(*r.failedStep)) : py::object(py::none());
    d["failedMethod"] = r.failedStep ? py::object(py::str(std::string(engine::stepMethod(*r.failedStep))))
                                     : py::object(py::none());
    d["bakerPoint"] = OptionalPoint(r.bakerPoint);
    d["govierPoint"] = OptionalPoint(r.govierPoint);
    return d;
}

}  // namespace corvane::python

using namespace corvane;
using namespace corvane::python;

PYBIND11_MODULE(corvane, m)
{
    m.doc() = kModuleDoc;
    m.attr("__version__") = CORVANE_VERSION;

    py::tuple inputs(engine::kInputFields.size());
    for (std::size_t k = 0; k < engine::kInputFields.size(); ++k)
        inputs[k] = py::str(std::string(engine::kInputFields[k].name));
    m.attr("INPUTS") = inputs;
    py::tuple results(engine::kNumericResultCount);
    for (int k = 0; k < engine::kNumericResultCount; ++k)
        results[k] = py::str(std::string(engine::resultFieldName(static_cast<engine::ResultField>(k))));
    m.attr("RESULTS") = results;
    py::tuple patterns(engine::kPatternResults.size());
    for (std::size_t p = 0; p < engine::kPatternResults.size(); ++p)
        patterns[p] = py::str(std::string(engine::resultFieldName(engine::kPatternResults[p])));
    m.attr("PATTERNS") = patterns;

    py::tuple methodNames(engine::kMethods.size());
    for (std::size_t k = 0; k < engine::kMethods.size(); ++k)
        methodNames[k] = py::str(std::string(engine::kMethods[k].name));
    m.attr("METHODS") = methodNames;

    m.def("calculate", &Calculate, kCalculateDoc);
    m.def(
        "method_catalogue", &MethodCatalogue,
        "method_catalogue() -> list of dict: the method library, one dict per method of corvane.METHODS "
        "(name, caption, kind \"gradient\" or \"holdup\", citation, range or None where none is confirmed).");
    m.def("calculate_many", &CalculateMany, kCalculateManyDoc);
    AddReferenceData(m);
    AddProjects(m);
    AddProfile(m);
    AddMatch(m);
}
