// corvane-calc profile: the pressure along a whole line by the six methods,
// marched over a route (profile/), SI throughout like "calc".

#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "engine/casefields.h"
#include "profile/lineprofile.h"
#include "profile/route.h"
#include "tools/commands.h"
#include "tools/csvtext.h"
#include "tools/jsontext.h"
#include "units/numbertext.h"

namespace corvane::tools {
namespace {

const std::string kPrefix = "corvane-calc profile: ";

// The point's members, in output order.
void AppendPointJson(std::string &out, const profile::ProfilePoint &p)
{
    out += '{';
    for (const profile::PointNumber &column : profile::kPointNumbers) {
        AppendJsonKey(out, column.name, column.name == profile::kPointNumbers[0].name);
        AppendJsonNumber(out, p.*column.member);
    }
    for (const profile::PointPattern &column : profile::kPointPatterns) {
        AppendJsonKey(out, column.name);
        AppendJsonStringOrNull(out, p.*column.member);
    }
    out += '}';
}

// The method's members before its points, in output order.
void AppendMethodJson(std::string &out, const profile::MethodProfile &r)
{
    AppendJsonKey(out, "method", true);
    AppendJsonString(out, engine::resultFieldName(r.method));
    const std::pair<std::string_view, std::optional<double>> numbers[] = {
        {"inletGaugePressure", r.inletGaugePressure},
        {"outletGaugePressure", r.outletGaugePressure},
        {"frictionDrop", r.frictionDrop},
        {"elevationDrop", r.elevationDrop},
        {"accelerationDrop", r.accelerationDrop},
    };
    for (const auto &[name, value] : numbers) {
        AppendJsonKey(out, name);
        AppendJsonNumberOrNull(out, value);
    }
    AppendJsonKey(out, "failed");
    out += r.failed() ? "true" : "false";
    AppendJsonKey(out, "failedAt");
    AppendJsonNumberOrNull(out, r.failedAt);
    AppendJsonKey(out, "failure");
    AppendJsonStringOrNull(out, r.failed() ? std::optional(r.failure) : std::nullopt);
}

std::string JsonText(const profile::LineProfile &profile)
{
    std::string out = "{\"methods\": [";
    for (std::size_t m = 0; m < profile.methods.size(); ++m) {
        const profile::MethodProfile &r = profile.methods[m];
        out += m == 0 ? "\n  {" : ",\n  {";
        AppendMethodJson(out, r);
        out += ",\n   \"points\": [";
        for (std::size_t i = 0; i < r.points.size(); ++i) {
            out += i == 0 ? "\n    " : ",\n    ";
            AppendPointJson(out, r.points[i]);
        }
        out += r.points.empty() ? "]}" : "\n   ]}";
    }
    out += profile.methods.empty() ? "]}\n" : "\n]}\n";
    return out;
}

std::string CsvText(const profile::LineProfile &profile)
{
    std::string out = "method";
    for (const profile::PointNumber &column : profile::kPointNumbers)
        (out += ',') += column.name;
    for (const profile::PointPattern &column : profile::kPointPatterns)
        (out += ',') += column.name;
    out += '\n';
    for (const profile::MethodProfile &r : profile.methods) {
        for (const profile::ProfilePoint &p : r.points) {
            out += engine::resultFieldName(r.method);
            for (const profile::PointNumber &column : profile::kPointNumbers) {
                out += ',';
                units::AppendNumber(out, p.*column.member);
            }
            for (const profile::PointPattern &column : profile::kPointPatterns) {
                out += ',';
                if (const std::optional<std::string> &pattern = p.*column.member)
                    AppendCsvField(out, *pattern);
            }
            out += '\n';
        }
    }
    return out;
}

}  // namespace

int runProfile(const Args &args, CommandIo io)
{
    std::optional<std::string> linePath;
    std::optional<std::string> routePath;
    profile::ProfileOptions options;
    bool csv = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--help" || arg == "-h") {
            printProfileHelp(io.out);
            return 0;
        }
        if (arg == "--csv") {
            csv = true;
        } else if (arg == "--no-acceleration") {
            options.acceleration = false;
        } else if (arg == "--route" || arg == "--outlet-pressure") {
            if (i + 1 >= args.size()) {
                io.err << kPrefix << arg << " needs a value; try --help\n";
                return 2;
            }
            const std::string &value = args[++i];
            if (arg == "--route") {
                routePath = value;
            } else {
                const auto pressure = units::ParseNumber(value);
                if (!pressure || !(*pressure > 0)) {
                    io.err << kPrefix << "--outlet-pressure takes a gauge pressure above 0 Pa, not '"
                           << Excerpt(value) << "'\n";
                    return 2;
                }
                options.outletGaugePressure = pressure;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            io.err << kPrefix << "unknown option '" << Excerpt(arg) << "'; try --help\n";
            return 2;
        } else if (linePath) {
            io.err << kPrefix << "one line file at most; try --help\n";
            return 2;
        } else {
            linePath = arg;
        }
    }
    if (!routePath) {
        io.err << kPrefix << "--route ROUTE.csv names the route; try --help\n";
        return 2;
    }

    std::ifstream routeFile(*routePath, std::ios::binary);
    if (!routeFile) {
        io.err << kPrefix << "cannot open the route '" << *routePath << "'\n";
        return 2;
    }
    const profile::RouteRead route = profile::ReadRouteCsv(routeFile);
    if (route.problem) {
        io.err << kPrefix << *routePath << ' ' << profile::DescribeProblem(route) << '\n';
        return 2;
    }
    const auto line = ReadJsonLine(linePath.value_or("-"), "profile", io);
    if (!line)
        return 2;
    if (const std::string problem = profile::LineProblem(*line, options); !problem.empty()) {
        io.err << kPrefix << problem << '\n';
        return 2;
    }

    const profile::LineProfile result = profile::CalculateProfile(*line, route.points, options);
    return WriteOutput(io, csv ? CsvText(result) : JsonText(result));
}

void printProfileHelp(std::ostream &out)
{
    out << "Line profile:\n"
           "  corvane-calc profile LINE.json --route ROUTE.csv [--outlet-pressure PA]\n"
           "                       [--no-acceleration] [--csv]\n"
           "      The pressure along a whole line by the six methods: the line (the JSON\n"
           "      input of 'calc', one object; '-' reads standard input) marched over\n"
           "      the route, a CSV file with the header distance,elevation and one\n"
           "      point per row in metres (distance along the pipe from the inlet, the\n"
           "      first 0, increasing; no leg rising or falling more than its length).\n"
           "      Forward from the line's gauge pressure at the inlet, or backward from\n"
           "      --outlet-pressure PA (gauge) at the outlet. At each point the line's\n"
           "      inputs hold except the pressure, the gas density (proportional to the\n"
           "      absolute pressure) and the inclination (the leg's);\n"
           "      dp/ds = -(G_f + rho_m g sin(theta)) / (1 - E_k), E_k = rho_m Vm VsG / p\n"
           "      (0 with --no-acceleration), each pressure within 1 Pa.\n"
           "      Assumptions: "
        << profile::kAssumptions
        << "\n"
           "      JSON (the default): {\"methods\": [...]}, one object per method in the\n"
           "      order of the results panel: method, inletGaugePressure,\n"
           "      outletGaugePressure (Pa; null where the march did not get), the drop\n"
           "      over the length marched as frictionDrop, elevationDrop and\n"
           "      accelerationDrop (Pa), failed, failedAt (m), failure (why it stopped:\n"
           "      a step of the calculation failing, the pressure used up, critical\n"
           "      flow), and points at every route point and every 1 % of the length\n"
           "      up to where it stopped: distance, elevation (m), gaugePressure (Pa),\n"
           "      gasDensity (kg/m3), mixtureVelocity (m/s), holdup (the method's),\n"
           "      frictionGradient (Pa/m), patternBaker, patternTaitelDukler,\n"
           "      patternGovier. --csv: the points alone, one row per method and\n"
           "      point, headed by the column names with method first.\n"
           "      Exit status: 0 done (a method that stops is not an error); 2 bad\n"
           "      usage, or a route or line that cannot be used (with a message naming\n"
           "      the row and the reason, nothing on standard output).\n";
}

}  // namespace corvane::tools
