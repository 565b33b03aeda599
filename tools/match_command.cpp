// corvane-calc match: the six methods and the holdups against a file of
// measured points (matching/), error statistics per method and the gradients
// ranked, SI throughout like "calc".

#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/casefields.h"
#include "matching/comparison.h"
#include "matching/comparisontext.h"
#include "matching/measureddata.h"
#include "matching/traverses.h"
#include "tools/arguments.h"
#include "tools/calibration_options.h"
#include "tools/commands.h"
#include "tools/jsontext.h"
#include "tools/model_options.h"

namespace corvane::tools {
namespace {

const std::string kPrefix = MessagePrefix("match");

void AppendStatisticsJson(std::string &out, std::string_view key,
                          const std::vector<matching::MethodStatistics> &methods)
{
    AppendJsonString(out, key);
    out += ": [";
    for (std::size_t i = 0; i < methods.size(); ++i) {
        const matching::Statistics &s = methods[i].stats;
        out += i == 0 ? "\n  {\"method\": " : ",\n  {\"method\": ";
        AppendJsonString(out, engine::resultFieldName(methods[i].method));
        out += ", \"n\": " + std::to_string(s.n) + ", \"failed\": " + std::to_string(s.failed);
        for (const matching::StatisticsColumn &column : matching::kStatisticsColumns) {
            AppendJsonKey(out, column.name);
            AppendJsonNumberOrNull(out, s.*column.member);
        }
        out += '}';
    }
    out += methods.empty() ? "]" : "\n]";
}

// The statistics per group, as the list "groups".
void AppendGroupsJson(std::string &out, matching::GroupBy by,
                      const std::vector<matching::GroupStatistics> &groups)
{
    out += "\"groups\": [";
    for (std::size_t g = 0; g < groups.size(); ++g) {
        out += g == 0 ? "\n{\"by\": " : ",\n{\"by\": ";
        AppendJsonString(out, matching::GroupByName(by));
        AppendJsonKey(out, "group");
        AppendJsonString(out, groups[g].group);
        out += ",\n";
        AppendStatisticsJson(out, "gradients", groups[g].gradients);
        out += '}';
    }
    out += groups.empty() ? "],\n" : "\n],\n";
}

std::string JsonText(const matching::MeasuredData &data, const matching::Comparison &c,
                     const matching::MatchOptions &options, const std::optional<matching::GroupBy> &by,
                     const std::vector<matching::GroupStatistics> &groups, const std::string &calibration)
{
    std::string out = "{\"gradient\": ";
    out += options.frictional ? "\"frictional\"" : "\"total\"";
    out += ", ";
    AppendModelJson(out, options.model, true);
    out += ",\n";
    AppendStatisticsJson(out, "gradients", c.gradients);
    out += ",\n";
    AppendStatisticsJson(out, "holdups", c.holdups);
    out += ",\n";
    if (by)
        AppendGroupsJson(out, *by, groups);
    out += calibration;
    out += "\"points\": [";
    for (std::size_t i = 0; i < data.points.size(); ++i) {
        const matching::MeasuredPoint &point = data.points[i];
        const matching::PointPrediction &p = c.predictions[i];
        out += i == 0 ? "\n  {\"name\": " : ",\n  {\"name\": ";
        if (data.hasNames)
            AppendJsonString(out, point.name);
        else
            out += "null";
        const auto number = [&](std::string_view name, const std::optional<double> &v) {
            AppendJsonKey(out, name);
            AppendJsonNumberOrNull(out, v);
        };
        number(matching::kMeasuredGradientColumn, point.gradient);
        number(matching::kMeasuredHoldupColumn, point.holdup);
        for (std::size_t m = 0; m < matching::kGradientMethods.size(); ++m)
            number(engine::resultFieldName(matching::kGradientMethods[m]), p.gradients[m]);
        for (std::size_t k = 0; k < matching::kHoldupMethods.size(); ++k)
            number(engine::resultFieldName(matching::kHoldupMethods[k]), p.holdups[k]);
        out += '}';
    }
    out += data.points.empty() ? "]}\n" : "\n]}\n";
    return out;
}

// The traverses' comparison: the options, the drops ranked, the members a
// calibration adds, and one entry per measured station after each
// traverse's first.
std::string TraversesJsonText(const std::vector<matching::Traverse> &traverses,
                              const matching::TraverseComparison &c, const matching::MatchOptions &options,
                              const std::string &calibration)
{
    std::string out = "{";
    AppendModelJson(out, options.model, true);
    out += ",\n";
    AppendStatisticsJson(out, "drops", c.drops);
    out += ",\n";
    out += calibration;
    out += "\"stations\": [";
    bool first = true;
    for (std::size_t t = 0; t < traverses.size() && t < c.traverses.size(); ++t) {
        const matching::TraverseDrops &drops = c.traverses[t];
        for (std::size_t i = 0; i < drops.measured.size(); ++i) {
            if (!drops.measured[i])
                continue;
            out += first ? "\n  {\"traverse\": " : ",\n  {\"traverse\": ";
            first = false;
            AppendJsonString(out, traverses[t].name);
            AppendJsonKey(out, "distance");
            AppendJsonNumber(out, traverses[t].stations[i].distance);
            AppendJsonKey(out, "measuredDrop");
            AppendJsonNumber(out, *drops.measured[i]);
            for (std::size_t m = 0; m < matching::kGradientMethods.size(); ++m) {
                AppendJsonKey(out, engine::resultFieldName(matching::kGradientMethods[m]));
                AppendJsonNumberOrNull(out, drops.predicted[i][m]);
            }
            out += '}';
        }
    }
    out += first ? "]}\n" : "\n]}\n";
    return out;
}

// The members the calibration options add to the JSON, each followed by
// ",\n": "calibrationApplied" with --calibration, and with --calibrate
// those of what `calibrate` finds (CalibrationJson, which also saves it).
// Nothing, the message written, when the calibration or its saving fails.
template <class Calibrate>
std::optional<std::string> CalibrationMembers(const CalibrationRequest &request,
                                              const std::optional<profile::Calibration> &applied,
                                              const std::string &dataPath,
                                              const matching::MatchOptions &options, Calibrate &&calibrate,
                                              std::ostream &err)
{
    std::string out;
    if (applied) {
        AppendAppliedCalibrationJson(out, "calibrationApplied", *request.applyPath, *applied);
        out += ",\n";
    }
    if (request.calibrate) {
        const std::optional<CalibrationOutcome> outcome = calibrate();
        if (!outcome || !CalibrationJson(out, *outcome, dataPath, options, request, err, kPrefix))
            return std::nullopt;
    }
    return out;
}

// match --traverses FILE: reads the file, or says what is wrong with it
// (exit status 2), then writes the comparison, with the multipliers of an
// applied calibration, and the calibration when asked.
int RunTraverses(const std::string &path, const matching::MatchOptions &options, bool csv,
                 const CalibrationRequest &calibration, const std::optional<profile::Calibration> &applied,
                 CommandIo io)
{
    matching::TraversesRead read;
    if (path == "-") {
        read = matching::ReadTraverses(io.in);
    } else {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            io.err << kPrefix << "cannot open '" << Excerpt(path) << "'\n";
            return 2;
        }
        read = matching::ReadTraverses(file);
    }
    if (read.problem) {
        io.err << kPrefix << (path == "-" ? std::string("<stdin>") : Excerpt(path)) << ": "
               << matching::DescribeProblem(*read.problem) << '\n';
        return 2;
    }
    const matching::TraverseComparison comparison = matching::CompareTraverses(read.traverses, options);
    if (csv) {
        matching::Comparison statistics;
        statistics.gradients = comparison.drops;
        return WriteOutput(io, matching::StatisticsText(statistics, matching::TextForm::Csv,
                                                        applied ? &options.multipliers : nullptr));
    }
    const std::optional<std::string> calibrationJson = CalibrationMembers(
        calibration, applied, path, options,
        [&] { return CalibrateTraverses(read.traverses, comparison, options, calibration, io.err, kPrefix); },
        io.err);
    if (!calibrationJson)
        return 2;
    return WriteOutput(io, TraversesJsonText(read.traverses, comparison, options, *calibrationJson));
}

}  // namespace

namespace {

struct MatchArguments {
    std::optional<std::string> path;
    matching::MatchOptions options;
    bool csv = false;
    std::optional<matching::GroupBy> by;
    CalibrationRequest calibration;
    std::optional<std::string> traverses;
};

void DefineMatch(CommandParser &parser, MatchArguments &a)
{
    parser.argument("DATA.csv", "the measured points; - for standard input", a.path);
    parser.option("--traverses", "TRAVERSES.json",
                  "compares the drops along lines in service instead (below); - for standard input",
                  a.traverses);
    parser.flag("--frictional", a.options.frictional,
                "compares the measured gradient with the frictional gradient G_f alone");
    parser.option(
        "--rank", "error|rpf",
        "error (the default) ranks the gradients by meanAbsError, smallest first (ties by rmsError); "
        "rpf by relativePerformanceFactor (ties by meanAbsError)",
        [&a](const std::string &value) -> std::optional<ValueProblem> {
            if (value != "error" && value != "rpf")
                return ValueProblem{"one of: error, rpf", {}};
            a.options.rank =
                value == "rpf" ? matching::RankBy::relativePerformanceFactor : matching::RankBy::meanAbsError;
            return std::nullopt;
        });
    parser.option(
        "--by", "pattern|inclination",
        "the gradients' statistics also per group of points, each ranked on its own common points: by "
        "the Taitel-Dukler pattern at the point ('unknown' where it failed), or by inclination: "
        "downhill below -1 deg, horizontal -1 to 1 deg, uphill up to 80 deg, vertical above",
        [&a](const std::string &value) -> std::optional<ValueProblem> {
            if (value != "pattern" && value != "inclination")
                return ValueProblem{"one of: pattern, inclination", {}};
            a.by = value == "pattern" ? matching::GroupBy::pattern : matching::GroupBy::inclination;
            return std::nullopt;
        });
    AddModelOptions(parser, a.options.model);
    AddCalibrationOptions(parser, a.calibration);
    parser.flag(
        "--csv", a.csv,
        "the statistics alone, a header row then one row per method, the gradients ranked, then the "
        "holdups; with --by the groups' rows, each after the columns by and group; with --calibration "
        "FILE two columns more, frictionMultiplier and headMultiplier, the multipliers each gradient "
        "was predicted with");
}

CommandText MatchText();

}  // namespace

int runMatch(const Args &args, CommandIo io)
{
    MatchArguments a;
    CommandParser parser(MatchText());
    DefineMatch(parser, a);
    if (const std::optional<int> status = parser.parse(args, io))
        return *status;
    const std::optional<std::string> &path = a.path;
    matching::MatchOptions &options = a.options;
    const bool csv = a.csv;
    const std::optional<matching::GroupBy> &by = a.by;
    const CalibrationRequest &calibration = a.calibration;
    const std::optional<std::string> &traverses = a.traverses;
    if (traverses) {
        if (path)
            return parser.usageError(io, "--traverses FILE is the one data file");
        if (options.frictional || by)
            return parser.usageError(io, std::string(by ? "--by" : "--frictional") +
                                             " applies to measured points, not to traverses");
    } else if (!path) {
        return parser.usageError(io, "name the file of measured points (DATA.csv, or - for standard input)");
    }
    if (!CheckCalibrationRequest(calibration, csv, io.err, kPrefix))
        return 2;
    std::optional<profile::Calibration> applied;
    if (calibration.applyPath) {
        applied = LoadCalibration(*calibration.applyPath, options.model, io.err, kPrefix);
        if (!applied)
            return 2;
        options.multipliers = profile::MultipliersOf(*applied);
    }
    if (traverses)
        return RunTraverses(*traverses, options, csv, calibration, applied, io);

    matching::DataRead read;
    if (*path == "-") {
        read = matching::ReadMeasuredData(io.in);
    } else {
        std::ifstream file(*path, std::ios::binary);
        if (!file) {
            io.err << kPrefix << "cannot open '" << Excerpt(*path) << "'\n";
            return 2;
        }
        read = matching::ReadMeasuredData(file);
    }
    if (read.problem) {
        io.err << kPrefix << (*path == "-" ? std::string("<stdin>") : Excerpt(*path)) << ": "
               << matching::DescribeProblem(*read.problem) << '\n';
        return 2;
    }

    const matching::Comparison comparison = matching::Compare(read.data, options);
    const std::vector<matching::GroupStatistics> groups =
        by ? matching::GroupGradients(read.data, comparison.predictions, *by, options.rank)
           : std::vector<matching::GroupStatistics>();
    // With a calibration applied, the table gives each method's multipliers.
    const matching::MethodMultipliers *multipliers = applied ? &options.multipliers : nullptr;
    if (csv)
        return WriteOutput(
            io, by ? matching::GroupStatisticsText(*by, groups, matching::TextForm::Csv, multipliers)
                   : matching::StatisticsText(comparison, matching::TextForm::Csv, multipliers));
    const std::optional<std::string> calibrationJson = CalibrationMembers(
        calibration, applied, *path, options,
        [&] { return CalibratePoints(read.data, options, calibration, io.err, kPrefix); }, io.err);
    if (!calibrationJson)
        return 2;
    return WriteOutput(io, JsonText(read.data, comparison, options, by, groups, *calibrationJson));
}

namespace {

CommandText MatchText()
{
    return {
        "match",
        {"match DATA.csv [--frictional] [--rank error|rpf]",
         "      [--by pattern|inclination] [--head-holdup NAME]",
         "      [--acceleration NAME] [--csv] [--calibrate]",
         "      [--folds K] [--save-calibration FILE [--overwrite]]", "      [--calibration FILE]",
         "match --traverses TRAVERSES.json [--rank error|rpf]",
         "      [--head-holdup NAME] [--acceleration NAME] [--csv]",
         "      [--calibrate] [--folds K] [--save-calibration FILE [--overwrite]]",
         "      [--calibration FILE]"},
        "How far each method is off a file of measured points: CSV with a header row, the fourteen input "
        "columns of 'calc --csv' by their names in SI, an optional 'name' column, and measuredGradient "
        "(Pa/m, positive where the pressure falls along the flow), measuredHoldup (liquid volume fraction, "
        "0 to 1) or both. An empty measured cell leaves the point out of that comparison only.",
        "  The measured gradient is compared with each method's total gradient\n"
        "  at the point, (G_f + rho_H g sin(theta)) / (1 - E_k) as 'profile'\n"
        "  defines it, at the point's own pressure and inclination; with\n"
        "  --frictional with the frictional gradient G_f alone. The measured\n"
        "  holdup is compared with the Hughmark, Eaton, Beggs-Brill and\n"
        "  Lockhart-Martinelli holdups and the no-slip fraction.\n"
        "  The gradients are compared on the common points: those with a\n"
        "  measured gradient where every method's calculation succeeded, so n is\n"
        "  the same for all six; each method's failed = the measured points\n"
        "  where its calculation failed. Each holdup is compared on every point\n"
        "  where it was predicted.\n"
        "  Per method, with e = (predicted - measured) / measured and d =\n"
        "  predicted - measured over the n points compared: meanError = 100\n"
        "  mean(e) (%), meanAbsError = 100 mean(|e|), stdError = 100 x the\n"
        "  sample standard deviation of e (n - 1), rmsError = 100\n"
        "  sqrt(mean(e^2)), within10/20/30 = % of the points with |e| <=\n"
        "  0.1/0.2/0.3, fitFactor = sum(p/m) / sum((p/m)^2), the multiplier that\n"
        "  fits the method's result to the data; meanDifference = mean(d),\n"
        "  meanAbsDifference = mean(|d|), stdDifference = sample standard\n"
        "  deviation of d, in the data's unit (Pa/m, fraction);\n"
        "  relativePerformanceFactor = the sum over meanError, meanAbsError,\n"
        "  stdError, meanDifference, meanAbsDifference and stdDifference of\n"
        "  (|E| - min|E|) / (max|E| - min|E|) over the methods (Ansari et al.\n"
        "  1994): 0 best in all six, 6 worst in all six. null where a statistic\n"
        "  has no value (n = 0; the standard deviations also for n = 1).\n"
        "  JSON (the default): {\"gradient\": \"total\" or \"frictional\",\n"
        "  \"headHoldup\", \"acceleration\" (the options in force),\n"
        "  \"gradients\": [...] ranked, \"holdups\": [...], each {\"method\",\n"
        "  \"n\", \"failed\", the statistics above}, with --by \"groups\": [...]\n"
        "  each {\"by\", \"group\", \"gradients\": [...]}, and \"points\": [...]\n"
        "  one per row: name, measuredGradient, measuredHoldup and each\n"
        "  method's prediction under its 'calc' result name (null where it\n"
        "  failed)}. A list is empty when its measured column is absent.\n"
        "  With --calibrate the JSON adds \"calibration\": [...] ranked after the\n"
        "  fit, each {\"method\", \"frictionMultiplier\", \"headMultiplier\",\n"
        "  \"frictionMultiplierStdError\", \"headMultiplierStdError\" (from\n"
        "  sigma^2 (J^T J)^-1, sigma^2 = RSS / (n - p); null for n = p),\n"
        "  \"headDetermined\" (false where no point is inclined: c_H stays 1),\n"
        "  \"problem\" (null, or why the multipliers cannot be used: outside\n"
        "  0.2 to 5), \"before\" and \"after\" (the statistics above)}.\n"
        "  With --folds K also \"crossValidation\": {\"folds\", \"methods\": [...]},\n"
        "  the statistics of the held-out predictions, ranked: the j-th common\n"
        "  point in file order is in fold j mod K, each fold predicted with the\n"
        "  multipliers fitted on the others. These, not the fit's own, tell\n"
        "  how the calibration does on data it was not fitted to.\n"
        "  With --calibration FILE the JSON adds \"calibrationApplied\": {\"file\",\n"
        "  \"data\", \"dataModified\", \"created\", \"gradient\", \"points\"}. A\n"
        "  calibration file that cannot be read, was fitted with another\n"
        "  --head-holdup or\n"
        "  --acceleration, or has a multiplier outside 0.2 to 5 is refused\n"
        "  (exit status 2).\n"
        "  --traverses: pressures measured along lines in service, JSON\n"
        "  {\"traverses\": [{\"name\", \"line\" (the fourteen\n"
        "  inputs as 'calc' reads them), \"stations\": [{\"distance\", \"elevation\"\n"
        "  (m, as in a route file), \"measuredPressure\" (Pa gauge; a station\n"
        "  without it is a route point only)}]}]}. Each method marches as\n"
        "  'profile' does from the first station with a measured pressure,\n"
        "  starting at that pressure, over the route from there on; at every\n"
        "  later measured station its drop from the first station is compared\n"
        "  with the measured drop (Pa). A method that stops before a station\n"
        "  counts it as failed, and the station leaves the common stations.\n"
        "  The drops' statistics are those above (d in Pa), ranked as the\n"
        "  gradients are. JSON: {\"headHoldup\", \"acceleration\", \"drops\": [...]\n"
        "  ranked, \"stations\": [...] one per measured station after each\n"
        "  traverse's first: traverse, distance, measuredDrop and each method's\n"
        "  drop (null where it stopped before)}; --csv the statistics alone.\n"
        "  The calibration options work on the drops as on the gradients: the\n"
        "  multipliers are fitted to the drops at the common stations (each\n"
        "  evaluation a march of every traverse), and with --folds K the t-th\n"
        "  traverse in file order is in fold t mod K, so that each traverse is\n"
        "  predicted by a fit on the others.\n"
        "  --frictional and --by apply to measured points only.\n"
        "  Exit status: 0 done; 2 bad usage or a file that cannot be used (a\n"
        "  message naming the row and the column, nothing on standard output):\n"
        "  a missing column, a cell that is not a finite number, a measurement\n"
        "  of zero, a holdup outside 0 to 1; for traverses, naming the traverse\n"
        "  and the station: text that is not JSON, a missing member or one of\n"
        "  the wrong type, a number that is not finite, distances that do not\n"
        "  increase, fewer than two measured stations in a traverse, a measured\n"
        "  drop of zero, no traverse.\n"};
}

}  // namespace

void printMatchHelp(std::ostream &out)
{
    MatchArguments a;
    CommandParser parser(MatchText());
    DefineMatch(parser, a);
    out << parser.help();
}

}  // namespace corvane::tools
