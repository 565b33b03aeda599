// corvane.profile: the pressure along a whole line by the six methods,
// marched over a route by the same code as the Line Profile window and
// 'corvane-calc profile', with the command's names and SI units.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "engine/casefields.h"
#include "profile/calibrationfile.h"
#include "profile/lineprofile.h"
#include "profile/route.h"
#include "python/pyline.h"

namespace corvane::python {

namespace {

// The route from a file name (a route CSV, read and checked as the command
// reads it) or from a sequence of (distance, elevation) pairs in metres
// (checked by the same rules). Raises ValueError naming the point or the
// file's line and the reason, TypeError for a route of another shape.
std::vector<profile::RoutePoint> RouteOf(const py::object &route)
{
    // A str, or any object with __fspath__ such as a pathlib.Path, is taken as a file name. This
    // test has to come before the sequence test, because a str is itself a sequence.
    if (py::isinstance<py::str>(route) || py::hasattr(route, "__fspath__")) {
        const auto path = route.cast<std::filesystem::path>();
        std::ifstream file(path, std::ios::binary);
        if (!file)
            throw py::value_error("profile(): cannot open the route '" + path.string() + "'");
        profile::RouteRead read = profile::ReadRouteCsv(file);
        // A reading problem raises ValueError with the path first and then the reader's
        // description, which names the line and the reason.
        if (read.problem)
            throw py::value_error("profile(): " + path.string() + ' ' + profile::DescribeProblem(read));
        return std::move(read.points);
    }
    // Any iterable is accepted, generators included, because the points are read through py::iter
    // in a single pass.
    if (!py::isinstance<py::sequence>(route) && !py::isinstance<py::iterable>(route))
        throw py::type_error("profile(): route must be a route CSV file's name or a sequence of "
                             "(distance, elevation) pairs in metres");
    std::vector<profile::RoutePoint> points;
    for (const py::handle item : py::iter(route)) {
        // Points are numbered from 1 in messages. points.size() + 1 is the number of the item
        // being read, so a fault in the third item gives "profile(): point 3".
        const std::string where = "profile(): point " + std::to_string(points.size() + 1);
        // Each item must be a sequence of exactly two that is not a str. A two-character str such
        // as "12" would otherwise pass the length test.
        if (py::isinstance<py::str>(item) || !py::isinstance<py::sequence>(item) || py::len(item) != 2)
            throw py::type_error(where + ": a (distance, elevation) pair is needed");
        const py::sequence pair = py::reinterpret_borrow<py::sequence>(item);
        profile::RoutePoint point;
        // A cast failure on either member is turned into TypeError naming the point.
        try {
            point.distance = pair[0].cast<double>();
            point.elevation = pair[1].cast<double>();
        } catch (const py::cast_error &) {
            throw py::type_error(where + ": distance and elevation must be numbers");
        }
        points.push_back(point);
    }
    // The route as a whole is checked only after every pair has been read. Its rules need the
    // neighbouring points, such as a first distance of 0 and distances strictly increasing.
    if (const auto problem = profile::CheckRoute(points))
        throw py::value_error("profile(): point " + std::to_string(problem->point) + ": " + problem->reason);
    return points;
}

// Makes one dict per profile point. Keys and values come from three column tables through pointers
// to members: plain numbers, optional numbers (None when empty, through the optional caster of
// pybind11/stl.h), and pattern columns.
py::dict PointDict(const profile::ProfilePoint &p)
{
    py::dict d;
    for (const profile::PointNumber &column : profile::kPointNumbers)
        d[py::str(column.name.data(), column.name.size())] = p.*column.member;
    for (const profile::PointOptionalNumber &column : profile::kPointOptionalNumbers)
        d[py::str(column.name.data(), column.name.size())] = p.*column.member;
    for (const profile::PointPattern &column : profile::kPointPatterns)
        d[py::str(column.name.data(), column.name.size())] = p.*column.member;
    return d;
}

py::dict MethodDict(const profile::MethodProfile &r)
{
    py::dict d;
    // The method is given by calc's result name, the same names calculate() returns.
    d["method"] = std::string(engine::resultFieldName(r.method));
    d["inletGaugePressure"] = r.inletGaugePressure;
    d["outletGaugePressure"] = r.outletGaugePressure;
    d["frictionDrop"] = r.frictionDrop;
    d["elevationDrop"] = r.elevationDrop;
    d["accelerationDrop"] = r.accelerationDrop;
    d["maxErosionalRatio"] = r.maxErosionalRatio;
    d["maxErosionalRatioAt"] = r.maxErosionalRatioAt;
    d["maxChokeRatio"] = r.maxChokeRatio;
    d["maxChokeRatioAt"] = r.maxChokeRatioAt;
    // failed() decides both "failed" and whether "failure" carries the reason; for a method that
    // did not fail, "failure" is None.
    d["failed"] = r.failed();
    d["failedAt"] = r.failedAt;
    d["failure"] = r.failed() ? std::optional(r.failure) : std::nullopt;
    py::list points;
    for (const profile::ProfilePoint &p : r.points)
        points.append(PointDict(p));
    d["points"] = points;
    return d;
}

// An option given by its name, as corvane-calc takes it.
template <class T, std::size_t N>
T OptionOf(const std::string &name, const std::array<profile::OptionName<T>, N> &names, const char *argument)
{
    if (const auto value = profile::OptionByName(names, name))
        return *value;
    // The message has the same shape as match()'s, with the prefix "profile(): ".
    throw py::value_error(std::string("profile(): ") + argument +
                          " takes one of: " + profile::AcceptedNames(names) + ", not '" + name + "'");
}

// The calibration file at `path`, checked against `model`; ValueError with
// the reason when it cannot be used.
profile::Calibration CalibrationOf(const std::filesystem::path &path, const profile::GradientModel &model)
{
    // An empty problem means the file was read. Only then is the calibration checked against the
    // chosen model, so *read.calibration is dereferenced only after a successful read.
    profile::CalibrationRead read = profile::ReadCalibrationFile(path.string());
    if (read.problem.empty())
        read.problem = profile::CalibrationModelProblem(*read.calibration, model);
    if (!read.problem.empty())
        throw py::value_error("profile(): calibration '" + path.string() + "': " + read.problem);
    return std::move(*read.calibration);
}

py::dict Profile(const py::dict &line, const py::object &route, const std::optional<double> &outletPressure,
                 const py::object &acceleration, const std::string &headHoldup,
                 const std::optional<std::filesystem::path> &calibrationPath)
{
    // The line is checked first and then the route, so a bad line is reported even when the route
    // is also bad.
    const engine::CaseInputs inputs = InputsFromMapping(line, "profile");
    const std::vector<profile::RoutePoint> points = RouteOf(route);
    profile::ProfileOptions options;
    // True and False, the older form: the default term, or none.
    if (py::isinstance<py::bool_>(acceleration))
        options.model.acceleration =
            acceleration.cast<bool>() ? profile::Acceleration::homogeneous : profile::Acceleration::none;
    else if (py::isinstance<py::str>(acceleration))
        options.model.acceleration =
            OptionOf(acceleration.cast<std::string>(), profile::kAccelerationNames, "acceleration");
    else
        throw py::type_error("profile(): acceleration takes a name (str) or a bool");
    // head_holdup is looked up by name only; unlike acceleration, it takes no bool.
    options.model.headHoldup = OptionOf(headHoldup, profile::kHeadHoldupNames, "head_holdup");
    // None marches forward from the line's inlet gauge pressure; a value marches backward from the
    // outlet at that gauge pressure.
    options.outletGaugePressure = outletPressure;
    // The line is checked together with the options, so inputs that the march cannot use raise
    // ValueError before any calculation.
    if (const std::string problem = profile::LineProblem(inputs, options); !problem.empty())
        throw py::value_error("profile(): " + problem);

    // The calibration is read and checked against options.model before the march, so a file fitted
    // with another head holdup or acceleration raises before any work is done.
    std::optional<profile::Calibration> calibration;
    if (calibrationPath)
        calibration = CalibrationOf(*calibrationPath, options.model);

    profile::LineProfile result, uncalibrated;
    {
        // The march is pure C++; other Python threads run meanwhile.
        py::gil_scoped_release release;
        // With a calibration the profile is marched twice. The first march runs before
        // options.multipliers is set, which gives the uncalibrated pressures; the second uses the
        // file's multipliers. Swapping the two would make the uncalibrated pressures calibrated.
        if (calibration) {
            uncalibrated = profile::CalculateProfile(inputs, points, options);
            options.multipliers = profile::MultipliersOf(*calibration);
        }
        result = profile::CalculateProfile(inputs, points, options);
    }
    py::list methods;
    // The same index m reads result.methods, uncalibrated.methods and options.multipliers, so all
    // three follow one method order.
    for (std::size_t m = 0; m < result.methods.size(); ++m) {
        py::dict d = MethodDict(result.methods[m]);
        if (calibration) {
            d["frictionMultiplier"] = options.multipliers[m].friction;
            d["headMultiplier"] = options.multipliers[m].head;
            d["inletGaugePressureUncalibrated"] = uncalibrated.methods[m].inletGaugePressure;
            d["outletGaugePressureUncalibrated"] = uncalibrated.methods[m].outletGaugePressure;
        }
        methods.append(d);
    }
    py::dict out;
    // The option names in force are read back from the name tables, so acceleration=True comes
    // back as "homogeneous" and False as "none".
    out["headHoldup"] =
        std::string(profile::OptionNameOf(profile::kHeadHoldupNames, options.model.headHoldup));
    out["acceleration"] =
        std::string(profile::OptionNameOf(profile::kAccelerationNames, options.model.acceleration));
    py::dict spread;
    // atOutlet is true for a forward march, where the pressures compared are at the outlet, and
    // false for a backward one, at the inlet.
    spread["at"] = result.spread.atOutlet ? "outlet" : "inlet";
    spread["lowestGaugePressure"] = result.spread.lowest;
    spread["highestGaugePressure"] = result.spread.highest;
    out["spread"] = spread;
    if (calibration) {
        py::dict applied;
        // Records which calibration file was applied and what it was fitted on, copied from the
        // file as read.
        applied["file"] = calibrationPath->string();
        applied["data"] = calibration->data;
        applied["dataModified"] = calibration->dataModified;
        applied["created"] = calibration->created;
        applied["gradient"] = calibration->frictional ? "frictional" : "total";
        applied["points"] = calibration->points;
        out["calibration"] = applied;
    }
    out["methods"] = methods;
    return out;
}

}  // namespace

void AddProfile(py::module_ &m)
{
    using namespace pybind11::literals;
    // Sets the assumptions text as a module attribute, which profile()'s docstring points to.
    m.attr("PROFILE_ASSUMPTIONS") = std::string(profile::kAssumptions);
    m.def(
        "profile", &Profile, "line"_a, "route"_a, py::kw_only(), "outlet_pressure"_a = py::none(),
        "acceleration"_a = "homogeneous", "head_holdup"_a = "beggs-brill", "calibration"_a = py::none(),
        R"doc(profile(line, route, *, outlet_pressure=None, acceleration="homogeneous", head_holdup="beggs-brill", calibration=None) -> dict

The pressure along a whole line by the six methods, as the Line Profile
window and 'corvane-calc profile' compute it. `line` is a dict of the
fourteen inputs (as calculate() takes them); `route` the name of a route CSV
file (header distance,elevation, metres) or a sequence of (distance,
elevation) pairs in metres: distance along the pipe from the inlet, the
first 0, strictly increasing, no leg rising or falling more than its length.

Forward from the line's gauge pressure at the inlet, or backward from
`outlet_pressure` (gauge, Pa, above -atmospheric) at the outlet. At each
point the line's inputs hold except the pressure, the gas density
(proportional to the absolute pressure) and the inclination (the leg's):
    dp/ds = -(G_f + rho_H g sin(theta)) / (1 - E_k)
every pressure within 1 Pa. `head_holdup` chooses the holdup of the head
rho_H for all six methods: "beggs-brill" (inclined), "no-slip", "hughmark",
"eaton", "lockhart-martinelli", "own" (each method's paired holdup),
"flanigan" (uphill legs only) or a holdup of the method library
("woldesemayat-ghajar", "steiner", "smith", "zivi", "chisholm", "armand",
"nicklin-wilkes-davidson", "gregory-scott", "huq-loth"); `acceleration` chooses E_k: "homogeneous"
(G VsG / p), "published" (each method's density, rho_m Vm VsG / p) or
"none" (True and False mean "homogeneous" and "none").
Assumptions: PROFILE_ASSUMPTIONS.

`calibration`, the path of a calibration file ('corvane-calc match
--save-calibration'), marches each method with its friction and head
multipliers: dp/ds = -(c_F G_f + c_H rho_H g sin(theta)) / (1 - E_k). The
result then holds "calibration" ({"file", "data", "dataModified",
"created", "gradient", "points"}) and per method "frictionMultiplier",
"headMultiplier" and the pressures without them,
"inletGaugePressureUncalibrated" and "outletGaugePressureUncalibrated". A
file that cannot be used (unreadable, fitted with another head holdup or
acceleration, a multiplier outside 0.2 to 5) raises ValueError.

Returns {"headHoldup", "acceleration", "spread", "methods"}: the options in
force; spread the lowest and highest gauge pressure of the methods at the
far end ("at": "outlet" forward, "inlet" backward); one dict per method in the order of the results
panel: "method" (calc's result name), "inletGaugePressure" and
"outletGaugePressure" (Pa; None where the march did not get), the drop over
the length marched as "frictionDrop", "elevationDrop" and "accelerationDrop"
(Pa), "maxErosionalRatio", "maxChokeRatio" and where they occur
("maxErosionalRatioAt", "maxChokeRatioAt", m), "failed", "failedAt" (m or
None) and "failure" (why it stopped, or None), and "points" at every route point and every 1 % of the length up to
where it stopped: "distance", "elevation" (m), "gaugePressure" (Pa),
"gasDensity" (kg/m3), "mixtureVelocity" (m/s), "holdup" (the method's),
"frictionGradient" (Pa/m), "headDensity" (kg/m3), "accelerationParameter"
(E_k), "erosionalRatio" (Vm / Ve, API RP 14E, C = 100), "chokeRatio"
(G / G_c), "patternBaker", "patternTaitelDukler",
"patternGovier". A method that stops is not an error; a line or route that
cannot be used raises ValueError (TypeError for a wrong type), naming the
input or the route point and the reason.)doc");
}

}  // namespace corvane::python
