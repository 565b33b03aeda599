// corvane.match: the six methods against measurements, a file of measured
// points or a file of traverses, by the same code as the Compare with
// Measurements window and 'corvane-calc match', in the shape of the
// command's JSON.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "engine/casefields.h"
#include "matching/comparison.h"
#include "matching/measureddata.h"
#include "matching/traverses.h"
#include "profile/pointgradient.h"
#include "python/pyline.h"

namespace corvane::python {

namespace {

// Builds a Python str from a string_view by pointer and length, because a string_view need not end
// in a NUL. Every key taken from the engine's and the matcher's name tables goes through it.
py::str Key(std::string_view name)
{
    return py::str(name.data(), name.size());
}

// Makes one dict per method, in the order the comparison gives them. It holds "method" (calc's
// result name), "n", "failed", and one entry for each column of matching::kStatisticsColumns, read
// through that column's pointer to member. So the keys and their order follow the column table,
// and a column added there shows up here with no change.
py::list StatisticsList(const std::vector<matching::MethodStatistics> &methods)
{
    py::list list;
    for (const matching::MethodStatistics &m : methods) {
        py::dict d;
        d["method"] = Key(engine::resultFieldName(m.method));
        d["n"] = m.stats.n;
        d["failed"] = m.stats.failed;
        for (const matching::StatisticsColumn &column : matching::kStatisticsColumns)
            d[Key(column.name)] = m.stats.*column.member;
        list.append(d);
    }
    return list;
}

// Looks up an option by its name in the option's name table. An unknown name raises ValueError
// listing the accepted names under the Python keyword `argument`: head_holdup="x" gives "match():
// head_holdup takes one of: ..., not 'x'".
template <class T, std::size_t N>
T OptionOf(const std::string &name, const std::array<profile::OptionName<T>, N> &names, const char *argument)
{
    if (const auto value = profile::OptionByName(names, name))
        return *value;
    throw py::value_error(std::string("match(): ") + argument +
                          " takes one of: " + profile::AcceptedNames(names) + ", not '" + name + "'");
}

// Writes back the names of the options in force, read from the same tables OptionOf looks names up
// in, so a name given to match() comes back the same.
void AddModel(py::dict &out, const matching::MatchOptions &options)
{
    out["headHoldup"] = Key(profile::OptionNameOf(profile::kHeadHoldupNames, options.model.headHoldup));
    out["acceleration"] = Key(profile::OptionNameOf(profile::kAccelerationNames, options.model.acceleration));
}

// `path` is used only in error messages; the text comes from `in`. A reading problem raises
// ValueError before anything is calculated.
py::dict MatchPoints(std::istream &in, const std::string &path, const matching::MatchOptions &options,
                     const std::optional<matching::GroupBy> &by)
{
    matching::DataRead read = matching::ReadMeasuredData(in);
    if (read.problem)
        throw py::value_error("match(): " + path + ": " + matching::DescribeProblem(*read.problem));
    matching::Comparison c;
    std::vector<matching::GroupStatistics> groups;
    {
        // The comparison and the grouping are pure C++ and run with the GIL released, so other
        // Python threads run meanwhile. No Python object is touched inside this block; the dicts
        // are built after it closes and the GIL is held again.
        py::gil_scoped_release release;
        c = matching::Compare(read.data, options);
        // The grouping reads the per-point predictions that Compare produced, so it has to come
        // after it. It ranks each group by the same rank option as the overall statistics.
        if (by)
            groups = matching::GroupGradients(read.data, c.predictions, *by, options.rank);
    }
    py::dict out;
    // "gradient" says which measured gradient was compared: the frictional part alone, or the
    // total.
    out["gradient"] = options.frictional ? "frictional" : "total";
    AddModel(out, options);
    out["gradients"] = StatisticsList(c.gradients);
    out["holdups"] = StatisticsList(c.holdups);
    if (by) {
        py::list list;
        for (const matching::GroupStatistics &g : groups) {
            py::dict d;
            d["by"] = Key(matching::GroupByName(*by));
            d["group"] = g.group;
            d["gradients"] = StatisticsList(g.gradients);
            list.append(d);
        }
        out["groups"] = list;
    }
    // Makes one dict per measured point, in file order. Point i is paired with c.predictions[i],
    // so the predictions are indexed exactly as read.data.points.
    py::list points;
    for (std::size_t i = 0; i < read.data.points.size(); ++i) {
        const matching::MeasuredPoint &point = read.data.points[i];
        const matching::PointPrediction &p = c.predictions[i];
        py::dict d;
        // When the file has no name column, every point's "name" is None rather than an empty
        // string.
        d["name"] = read.data.hasNames ? py::object(py::str(point.name)) : py::object(py::none());
        d[Key(matching::kMeasuredGradientColumn)] = point.gradient;
        d[Key(matching::kMeasuredHoldupColumn)] = point.holdup;
        // Each method's predicted gradient is keyed by its calc result name. Index m runs over
        // kGradientMethods, and p.gradients is read with the same m; holdups do the same over
        // kHoldupMethods.
        for (std::size_t m = 0; m < matching::kGradientMethods.size(); ++m)
            d[Key(engine::resultFieldName(matching::kGradientMethods[m]))] = p.gradients[m];
        for (std::size_t k = 0; k < matching::kHoldupMethods.size(); ++k)
            d[Key(engine::resultFieldName(matching::kHoldupMethods[k]))] = p.holdups[k];
        points.append(d);
    }
    out["points"] = points;
    return out;
}

// Does the same for a traverses file: read, a ValueError on a problem, the comparison with the GIL
// released, then the dicts.
py::dict MatchTraverses(std::istream &in, const std::string &path, const matching::MatchOptions &options)
{
    matching::TraversesRead read = matching::ReadTraverses(in);
    if (read.problem)
        throw py::value_error("match(): " + path + ": " + matching::DescribeProblem(*read.problem));
    matching::TraverseComparison c;
    {
        py::gil_scoped_release release;
        c = matching::CompareTraverses(read.traverses, options);
    }
    py::dict out;
    AddModel(out, options);
    out["drops"] = StatisticsList(c.drops);
    py::list stations;
    // Flattens the stations of all traverses into one list, traverse by traverse and then station
    // by station. drops.measured, drops.predicted and the traverse's stations share the index i.
    for (std::size_t t = 0; t < read.traverses.size(); ++t) {
        const matching::TraverseDrops &drops = c.traverses[t];
        for (std::size_t i = 0; i < drops.measured.size(); ++i) {
            // A station without a measured drop is left out of "stations"; only stations that have
            // one are compared.
            if (!drops.measured[i])
                continue;
            py::dict d;
            d["traverse"] = read.traverses[t].name;
            d["distance"] = read.traverses[t].stations[i].distance;
            d["measuredDrop"] = *drops.measured[i];
            for (std::size_t m = 0; m < matching::kGradientMethods.size(); ++m)
                d[Key(engine::resultFieldName(matching::kGradientMethods[m]))] = drops.predicted[i][m];
            stations.append(d);
        }
    }
    out["stations"] = stations;
    return out;
}

// Checks every option before the file is opened, so a bad option raises ValueError even for a path
// that does not exist.
py::dict Match(const std::filesystem::path &path, const std::string &headHoldup,
               const std::string &acceleration, bool frictional, const std::string &rank,
               const std::optional<std::string> &by)
{
    matching::MatchOptions options;
    options.model.headHoldup = OptionOf(headHoldup, profile::kHeadHoldupNames, "head_holdup");
    options.model.acceleration = OptionOf(acceleration, profile::kAccelerationNames, "acceleration");
    options.frictional = frictional;
    // rank takes exactly two names: "rpf" ranks by the relative performance factor, and "error" by
    // the mean absolute error.
    if (rank != "error" && rank != "rpf")
        throw py::value_error("match(): rank takes 'error' or 'rpf', not '" + rank + "'");
    options.rank =
        rank == "rpf" ? matching::RankBy::relativePerformanceFactor : matching::RankBy::meanAbsError;
    // When `by` is None, no grouping is done and the result has no "groups" key.
    std::optional<matching::GroupBy> groupBy;
    if (by) {
        if (*by != "pattern" && *by != "inclination")
            throw py::value_error("match(): by takes 'pattern', 'inclination' or None, not '" + *by + "'");
        groupBy = *by == "pattern" ? matching::GroupBy::pattern : matching::GroupBy::inclination;
    }

    // Opens the file in binary and reads it whole into memory. The content is inspected first to
    // choose the reader, and then the chosen reader reads it again from an in-memory stream.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw py::value_error("match(): cannot open '" + path.string() + "'");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::istringstream in(text);
    // Any text that is not recognised as traverses is read as a CSV of measured points.
    if (!matching::IsTraversesText(text))
        return MatchPoints(in, path.string(), options, groupBy);
    // frictional and by apply only to measured points, so either one raises ValueError for a
    // traverses file. When both are given, the message names by.
    if (frictional || groupBy)
        throw py::value_error(std::string("match(): ") + (groupBy ? "by" : "frictional") +
                              " applies to measured points, not to traverses");
    return MatchTraverses(in, path.string(), options);
}

}  // namespace

void AddMatch(py::module_ &m)
{
    using namespace pybind11::literals;
    // Registers match() with path as the only positional argument and every option keyword-only.
    // These defaults are what Match receives when Python leaves them out.
    m.def(
        "match", &Match, "path"_a, py::kw_only(), "head_holdup"_a = "beggs-brill",
        "acceleration"_a = "homogeneous", "frictional"_a = false, "rank"_a = "error", "by"_a = py::none(),
        R"doc(match(path, *, head_holdup="beggs-brill", acceleration="homogeneous", frictional=False, rank="error", by=None) -> dict

How far each of the six methods is off measurements, as 'corvane-calc match'
and the Compare with Measurements window compute it, as a dict of the
command's JSON. `path` names either kind of file, told apart by its content:

- a CSV of measured points (header row, the fourteen inputs of calc by their
  names in SI, measuredGradient in Pa/m and/or measuredHoldup, an optional
  name): returns {"gradient", "headHoldup", "acceleration", "gradients",
  "holdups", "groups" (with `by` only), "points"};
- a JSON file of traverses, {"traverses": [{"name", "line", "stations":
  [{"distance", "elevation", "measuredPressure"}]}]} (m, m, Pa gauge; a
  station without measuredPressure is a route point only): each method
  marches as profile() does from the first measured station, starting at its
  pressure, and its drop from there to each later measured station is
  compared with the measured drop. Returns {"headHoldup", "acceleration",
  "drops", "stations"}, a station being {"traverse", "distance",
  "measuredDrop", and each method's drop by its calc name (None where it
  stopped before the station)}.

The statistics are lists of {"method", "n", "failed", "meanError",
"meanAbsError", "stdError", "rmsError", "within10", "within20", "within30",
"fitFactor", "meanDifference", "meanAbsDifference", "stdDifference",
"relativePerformanceFactor"}, the gradients and drops ranked by `rank`
("error": meanAbsError, "rpf": the relative performance factor), on the
common points (those every method predicted). `head_holdup` and
`acceleration` choose the gradient's head and accelerational terms as in
profile(); `frictional` compares measured gradients with the frictional
gradient alone and `by` ("pattern" or "inclination") adds the statistics per
group: both for measured points only. A file that cannot be used raises
ValueError naming the row and column, or the traverse and station, and the
reason.)doc");
}

}  // namespace corvane::python
