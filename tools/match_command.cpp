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
#include "tools/commands.h"
#include "tools/jsontext.h"
#include "tools/model_options.h"

namespace corvane::tools {
namespace {

const std::string kPrefix = "corvane-calc match: ";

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

std::string JsonText(const matching::MeasuredData &data, const matching::Comparison &c,
                     const matching::MatchOptions &options)
{
    std::string out = "{\"gradient\": ";
    out += options.frictional ? "\"frictional\"" : "\"total\"";
    out += ", ";
    AppendModelJson(out, options.model, true);
    out += ",\n";
    AppendStatisticsJson(out, "gradients", c.gradients);
    out += ",\n";
    AppendStatisticsJson(out, "holdups", c.holdups);
    out += ",\n\"points\": [";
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

}  // namespace

int runMatch(const Args &args, CommandIo io)
{
    std::optional<std::string> path;
    matching::MatchOptions options;
    bool csv = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--help" || arg == "-h") {
            printMatchHelp(io.out);
            return 0;
        }
        if (const OptionUse use = TakeModelOption(args, i, options.model, io.err, kPrefix);
            use != OptionUse::notThis) {
            if (use == OptionUse::bad)
                return 2;
        } else if (arg == "--csv") {
            csv = true;
        } else if (arg == "--frictional") {
            options.frictional = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            io.err << kPrefix << "unknown option '" << Excerpt(arg) << "'; try --help\n";
            return 2;
        } else if (path) {
            io.err << kPrefix << "one data file at most; try --help\n";
            return 2;
        } else {
            path = arg;
        }
    }
    if (!path) {
        io.err << kPrefix
               << "name the file of measured points (DATA.csv, or - for standard input); try --help\n";
        return 2;
    }

    matching::DataRead read;
    if (*path == "-") {
        read = matching::ReadMeasuredData(io.in);
    } else {
        std::ifstream file(*path, std::ios::binary);
        if (!file) {
            io.err << kPrefix << "cannot open '" << *path << "'\n";
            return 2;
        }
        read = matching::ReadMeasuredData(file);
    }
    if (read.problem) {
        io.err << kPrefix << (*path == "-" ? std::string("<stdin>") : *path) << ": "
               << matching::DescribeProblem(*read.problem) << '\n';
        return 2;
    }

    const matching::Comparison comparison = matching::Compare(read.data, options);
    return WriteOutput(io, csv ? matching::StatisticsText(comparison, matching::TextForm::Csv)
                               : JsonText(read.data, comparison, options));
}

void printMatchHelp(std::ostream &out)
{
    out << "Matching with measurements:\n"
           "  corvane-calc match DATA.csv [--frictional] [--head-holdup NAME]\n"
           "                     [--acceleration NAME] [--csv]\n"
           "      How far each method is off a file of measured points ('-' reads\n"
           "      standard input): CSV with a header row, the fourteen input columns\n"
           "      of 'calc --csv' by their names in SI, an optional 'name' column, and\n"
           "      measuredGradient (Pa/m, positive where the pressure falls along the\n"
           "      flow), measuredHoldup (liquid volume fraction, 0 to 1) or both. An\n"
           "      empty measured cell leaves the point out of that comparison only.\n"
           "      The measured gradient is compared with each method's total gradient\n"
           "      at the point, (G_f + rho_H g sin(theta)) / (1 - E_k) as 'profile'\n"
           "      defines it, at the point's own pressure and inclination; with\n"
           "      --frictional with the frictional gradient G_f alone. The measured\n"
           "      holdup is compared with the Hughmark, Eaton, Beggs-Brill and\n"
           "      Lockhart-Martinelli holdups and the no-slip fraction.\n"
        << ModelOptionsHelp()
        << "      Per method, with e = (predicted - measured) / measured over the n\n"
           "      points where both exist: meanError = 100 mean(e) (%), meanAbsError =\n"
           "      100 mean(|e|), stdError = 100 x the sample standard deviation of e\n"
           "      (n - 1), rmsError = 100 sqrt(mean(e^2)), within10/20/30 = % of the\n"
           "      points with |e| <= 0.1/0.2/0.3, fitFactor = sum(p/m) / sum((p/m)^2),\n"
           "      the multiplier that fits the method's result to the data; failed =\n"
           "      the points where the method's calculation failed (not in the\n"
           "      statistics). null where a statistic has no value (n = 0; stdError\n"
           "      also for n = 1).\n"
           "      JSON (the default): {\"gradient\": \"total\" or \"frictional\",\n"
           "      \"headHoldup\", \"acceleration\" (the options in force),\n"
           "      \"gradients\": [...] ranked by meanAbsError, smallest first (ties by\n"
           "      rmsError), \"holdups\": [...], each {\"method\", \"n\", \"failed\",\n"
           "      the statistics above}, and \"points\": [...] one per row: name,\n"
           "      measuredGradient, measuredHoldup and each method's prediction under\n"
           "      its 'calc' result name (null where it failed)}. A list is empty when\n"
           "      its measured column is absent. --csv: the statistics alone, a header\n"
           "      row then one row per method, the gradients ranked, then the holdups.\n"
           "      Exit status: 0 done; 2 bad usage or a file that cannot be used (a\n"
           "      message naming the row and the column, nothing on standard output):\n"
           "      a missing column, a cell that is not a finite number, a measurement\n"
           "      of zero, a holdup outside 0 to 1.\n";
}

}  // namespace corvane::tools
