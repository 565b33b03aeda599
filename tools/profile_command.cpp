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
#include "tools/arguments.h"
#include "tools/calibration_options.h"
#include "tools/commands.h"
#include "tools/jsontext.h"
#include "tools/model_options.h"
#include "units/csvtext.h"
#include "units/numbertext.h"

namespace corvane::tools {
namespace {

// The command's message prefix, which ends in ": ". Every error this command writes to standard
// error starts with it.
const std::string kPrefix = MessagePrefix("profile");

// A calibration in force: its file, its content, and the march without it.
struct Calibrated {
    // A Calibrated holds references only: it lives in runProfile beside the objects it points to
    // and must not outlive them.
    const std::string &path;
    const profile::Calibration &calibration;
    // This is the march of the same line and route with no multipliers. Its methods are indexed
    // like the calibrated result's.
    const profile::LineProfile &uncalibrated;
    // Its multipliers[m] are the friction and head factors the calibrated march used for method m.
    const profile::ProfileOptions &options;
};

// The point's members, in output order.
void AppendPointJson(std::string &out, const profile::ProfilePoint &p)
{
    // Each column table pairs a name with a pointer to member, so adding a column to a table adds
    // it to both the JSON and the CSV, in the same order.
    out += '{';
    for (const profile::PointNumber &column : profile::kPointNumbers) {
        // Only the first required number skips the separator. This needs kPointNumbers to be
        // non-empty and its first name not to be repeated.
        AppendJsonKey(out, column.name, column.name == profile::kPointNumbers[0].name);
        AppendJsonNumber(out, p.*column.member);
    }
    for (const profile::PointOptionalNumber &column : profile::kPointOptionalNumbers) {
        AppendJsonKey(out, column.name);
        // An absent value is written as null rather than leaving the key out, so every point
        // carries the same keys.
        AppendJsonNumberOrNull(out, p.*column.member);
    }
    for (const profile::PointPattern &column : profile::kPointPatterns) {
        AppendJsonKey(out, column.name);
        AppendJsonStringOrNull(out, p.*column.member);
    }
    out += '}';
}

// The method's members before its points, in output order.
void AppendMethodJson(std::string &out, const profile::MethodProfile &r, const Calibrated *calibrated,
                      std::size_t m)
{
    // "method" is the object's first member, so it takes no separator; the caller has already
    // written the opening brace.
    AppendJsonKey(out, "method", true);
    AppendJsonString(out, engine::resultFieldName(r.method));
    if (calibrated) {
        // The multipliers in force, and where the march gets without them.
        const profile::Multipliers &c = calibrated->options.multipliers[m];
        const profile::MethodProfile &u = calibrated->uncalibrated.methods[m];
        AppendJsonKey(out, "frictionMultiplier");
        AppendJsonNumber(out, c.friction);
        AppendJsonKey(out, "headMultiplier");
        AppendJsonNumber(out, c.head);
        AppendJsonKey(out, "inletGaugePressureUncalibrated");
        AppendJsonNumberOrNull(out, u.inletGaugePressure);
        AppendJsonKey(out, "outletGaugePressureUncalibrated");
        AppendJsonNumberOrNull(out, u.outletGaugePressure);
    }
    // Each entry becomes a number or null, in this array's order, so reordering the array reorders
    // the JSON members.
    const std::pair<std::string_view, std::optional<double>> numbers[] = {
        {"inletGaugePressure", r.inletGaugePressure},
        {"outletGaugePressure", r.outletGaugePressure},
        {"frictionDrop", r.frictionDrop},
        {"elevationDrop", r.elevationDrop},
        {"accelerationDrop", r.accelerationDrop},
        {"maxErosionalRatio", r.maxErosionalRatio},
        {"maxErosionalRatioAt", r.maxErosionalRatioAt},
        {"maxChokeRatio", r.maxChokeRatio},
        {"maxChokeRatioAt", r.maxChokeRatioAt},
    };
    for (const auto &[name, value] : numbers) {
        AppendJsonKey(out, name);
        AppendJsonNumberOrNull(out, value);
    }
    AppendJsonKey(out, "failed");
    // failure is written only when failed() is true, so a method that completed shows null
    // whatever its failure text holds.
    out += r.failed() ? "true" : "false";
    AppendJsonKey(out, "failedAt");
    AppendJsonNumberOrNull(out, r.failedAt);
    AppendJsonKey(out, "failure");
    AppendJsonStringOrNull(out, r.failed() ? std::optional(r.failure) : std::nullopt);
}

// Builds the whole JSON document in this order: model settings, then the optional calibration,
// then the spread of far-end pressures, then one object per method with its points. A separator
// goes before every element except the first. The closing text depends on emptiness, so an empty
// array closes on the line it opened.
std::string JsonText(const profile::LineProfile &profile, const profile::ProfileOptions &options,
                     const Calibrated *calibrated)
{
    std::string out = "{";
    AppendModelJson(out, options.model, true);
    if (calibrated) {
        out += ",\n ";
        AppendAppliedCalibrationJson(out, "calibration", calibrated->path, calibrated->calibration);
    }
    out += ",\n \"spread\": {\"at\": ";
    // atOutlet chooses which end the spread describes. Per the help text, that is the outlet for a
    // forward march and the inlet for a backward one.
    out += profile.spread.atOutlet ? "\"outlet\"" : "\"inlet\"";
    AppendJsonKey(out, "lowestGaugePressure");
    AppendJsonNumberOrNull(out, profile.spread.lowest);
    AppendJsonKey(out, "highestGaugePressure");
    AppendJsonNumberOrNull(out, profile.spread.highest);
    out += "},\n \"methods\": [";
    for (std::size_t m = 0; m < profile.methods.size(); ++m) {
        const profile::MethodProfile &r = profile.methods[m];
        out += m == 0 ? "\n  {" : ",\n  {";
        AppendMethodJson(out, r, calibrated, m);
        out += ",\n   \"points\": [";
        for (std::size_t i = 0; i < r.points.size(); ++i) {
            out += i == 0 ? "\n    " : ",\n    ";
            AppendPointJson(out, r.points[i]);
        }
        // An empty points array closes right after "[", while a non-empty one closes on its own
        // indented line.
        out += r.points.empty() ? "]}" : "\n   ]}";
    }
    out += profile.methods.empty() ? "]}\n" : "\n]}\n";
    return out;
}

// Writes one CSV row per point, with methods in order. The header is built from the same column
// tables in the same order as the rows, so the cells line up. A method with no points contributes
// no rows at all.
std::string CsvText(const profile::LineProfile &profile, const Calibrated *calibrated)
{
    std::string out = "method";
    for (const profile::PointNumber &column : profile::kPointNumbers)
        (out += ',') += column.name;
    for (const profile::PointOptionalNumber &column : profile::kPointOptionalNumbers)
        (out += ',') += column.name;
    for (const profile::PointPattern &column : profile::kPointPatterns)
        (out += ',') += column.name;
    // These four header columns match the four cells each row appends in the calibrated branch
    // below.
    if (calibrated)
        out += ",frictionMultiplier,headMultiplier,gaugePressureUncalibrated,calibration";
    out += '\n';
    for (std::size_t m = 0; m < profile.methods.size(); ++m) {
        const profile::MethodProfile &r = profile.methods[m];
        for (const profile::ProfilePoint &p : r.points) {
            out += engine::resultFieldName(r.method);
            for (const profile::PointNumber &column : profile::kPointNumbers) {
                out += ',';
                units::AppendNumber(out, p.*column.member);
            }
            for (const profile::PointOptionalNumber &column : profile::kPointOptionalNumbers) {
                out += ',';
                // The if-initializer binds a reference and tests it, so an absent value leaves the
                // cell empty between commas.
                if (const std::optional<double> &v = p.*column.member)
                    units::AppendNumber(out, *v);
            }
            for (const profile::PointPattern &column : profile::kPointPatterns) {
                out += ',';
                if (const std::optional<std::string> &pattern = p.*column.member)
                    units::AppendCsvField(out, *pattern);
            }
            if (calibrated) {
                // The uncalibrated march's pressure at the same distance,
                // where it has a point there.
                const profile::Multipliers &c = calibrated->options.multipliers[m];
                (out += ',') += units::FormatNumber(c.friction);
                (out += ',') += units::FormatNumber(c.head);
                out += ',';
                // The match needs exactly equal distances, and if none is found the cell stays
                // empty. Each row scans the whole uncalibrated list, so the cost grows with the
                // product of the two point counts.
                for (const profile::ProfilePoint &u : calibrated->uncalibrated.methods[m].points)
                    if (u.distance == p.distance) {
                        units::AppendNumber(out, u.gaugePressure);
                        break;
                    }
                out += ',';
                // The file path is written as a CSV field, the same way as the pattern names.
                units::AppendCsvField(out, calibrated->path);
            }
            out += '\n';
        }
    }
    return out;
}

}  // namespace

namespace {

// Holds everything the parser fills. One instance serves either a run or the help text.
struct ProfileArguments {
    // Left empty, it reads standard input: runProfile substitutes "-".
    std::optional<std::string> linePath;
    std::optional<std::string> routePath;
    // Receives --outlet-pressure and the model options while parsing; its multipliers are set only
    // after a calibration loads.
    profile::ProfileOptions options;
    bool csv = false;
    std::optional<std::string> calibrationPath;
};

// Registers the positional line and the options into `a`. runProfile and printProfileHelp both
// call it, so the help lists exactly what a run accepts.
void DefineProfile(CommandParser &parser, ProfileArguments &a)
{
    parser.argument("LINE.json",
                    "the line (the JSON input of 'calc', one object); standard input when left out or -",
                    a.linePath);
    parser.option(
        "--route", "ROUTE.csv",
        "the route: a CSV file with the header distance,elevation and one point per row in metres "
        "(distance along the pipe from the inlet, the first 0, increasing; no leg rising or falling "
        "more than its length)",
        a.routePath);
    parser.option("--outlet-pressure", "PA",
                  "marches backward from this gauge pressure at the outlet (above -atmospheric), not forward "
                  "from the line's gauge pressure at the inlet",
                  [&a](const std::string &value) -> std::optional<ValueProblem> {
                      // Its lower limit, -atmospheric, is the line's: LineProblem checks it.
                      a.options.outletGaugePressure = units::ParseNumber(value);
                      // ParseNumber yields no value for text that is not a number, and the problem
                      // then names what was expected.
                      if (!a.options.outletGaugePressure)
                          return ValueProblem{"a gauge pressure in Pa", {}};
                      return std::nullopt;
                  });
    // Head holdup and acceleration are the settings LoadCalibration is given. Per the help text, a
    // calibration fitted with other settings is refused.
    AddModelOptions(parser, a.options.model);
    parser.flag(
        "--csv", a.csv,
        "the points alone, one row per method and point, headed by the column names with method first");
    parser.option("--calibration", "FILE",
                  "each method with the friction and head multipliers of a calibration file ('match "
                  "--save-calibration'): dp/ds = -(c_F G_f + c_H rho_H g sin(theta)) / (1 - E_k)",
                  a.calibrationPath);
}

// ProfileText is declared here so runProfile can use it before its definition below.
CommandText ProfileText();

}  // namespace

// Parses the arguments, then reads the route before the line, checks the line against the options,
// and marches once, or twice with a calibration. Each failure writes one message to standard error
// and returns 2 before anything reaches standard output.
int runProfile(const Args &args, CommandIo io)
{
    ProfileArguments a;
    CommandParser parser(ProfileText());
    DefineProfile(parser, a);
    if (const std::optional<int> status = parser.parse(args, io))
        return *status;
    // Short names for the parsed fields. options stays mutable because the multipliers are added
    // to it later.
    const std::optional<std::string> &linePath = a.linePath;
    const std::optional<std::string> &routePath = a.routePath;
    profile::ProfileOptions &options = a.options;
    const bool csv = a.csv;
    const std::optional<std::string> &calibrationPath = a.calibrationPath;
    // The route is required even though it is passed as an option, so leaving it out is a usage
    // error.
    if (!routePath)
        return parser.usageError(io, "--route ROUTE.csv names the route");

    // The file is opened in binary so the route reader sees the bytes as stored, line endings
    // included.
    std::ifstream routeFile(*routePath, std::ios::binary);
    if (!routeFile) {
        io.err << kPrefix << "cannot open the route '" << Excerpt(*routePath) << "'\n";
        return 2;
    }
    const profile::RouteRead route = profile::ReadRouteCsv(routeFile);
    if (route.problem) {
        io.err << kPrefix << Excerpt(*routePath) << ' ' << profile::DescribeProblem(route) << '\n';
        return 2;
    }
    const auto line = ReadJsonLine(linePath.value_or("-"), "profile", io);
    if (!line)
        return 2;
    // LineProblem checks the line together with the options, including the outlet pressure's lower
    // limit.
    if (const std::string problem = profile::LineProblem(*line, options); !problem.empty()) {
        io.err << kPrefix << problem << '\n';
        return 2;
    }

    // Without a calibration there is a single march, and null tells both writers to add no
    // calibration members or columns.
    if (!calibrationPath) {
        const profile::LineProfile result = profile::CalculateProfile(*line, route.points, options);
        return WriteOutput(io, csv ? CsvText(result, nullptr) : JsonText(result, options, nullptr));
    }
    const std::optional<profile::Calibration> calibration =
        LoadCalibration(*calibrationPath, options.model, io.err, kPrefix);
    if (!calibration)
        return 2;
    // The uncalibrated march must run before the multipliers are set, because the same options
    // object feeds both marches.
    const profile::LineProfile uncalibrated = profile::CalculateProfile(*line, route.points, options);
    options.multipliers = profile::MultipliersOf(*calibration);
    const profile::LineProfile result = profile::CalculateProfile(*line, route.points, options);
    // options now carries the multipliers, which the writers read per method.
    const Calibrated calibrated{*calibrationPath, *calibration, uncalibrated, options};
    return WriteOutput(io, csv ? CsvText(result, &calibrated) : JsonText(result, options, &calibrated));
}

namespace {

CommandText ProfileText()
{
    return {
        "profile",
        {"profile LINE.json --route ROUTE.csv [--outlet-pressure PA]",
         "        [--head-holdup NAME] [--acceleration NAME] [--csv]", "        [--calibration FILE]"},
        "The pressure along a whole line by the six methods, marched over the route: forward from the "
        "line's gauge pressure at the inlet, or backward from --outlet-pressure at the outlet. At each "
        "point the line's inputs hold except the pressure, the gas density (proportional to the absolute "
        "pressure) and the inclination (the leg's); dp/ds = -(G_f + rho_H g sin(theta)) / (1 - E_k), each "
        "pressure within 1 Pa; a method stops where a step it needs fails, at critical flow (E_k reaching "
        "1) or where the absolute pressure reaches 0.",
        "  Assumptions: isothermal flow, a gas of constant compressibility\n"
        "  (density proportional to the absolute pressure),\n"
        "  no mass transfer between the phases.\n"
        "  JSON (the default): {headHoldup, acceleration, spread, methods}:\n"
        "  spread gives the lowest and highest gauge pressure of the methods at\n"
        "  the far end (at: outlet forward, inlet backward); methods has one\n"
        "  object per method in the order of the results panel: method,\n"
        "  inletGaugePressure, outletGaugePressure (Pa; null where the march did\n"
        "  not get), the drop over the length marched as frictionDrop,\n"
        "  elevationDrop and accelerationDrop (Pa), maxErosionalRatio and\n"
        "  maxChokeRatio with where they occur (maxErosionalRatioAt,\n"
        "  maxChokeRatioAt, m), failed, failedAt (m), failure (why it stopped),\n"
        "  and points at every route point and every 1 % of the length up to\n"
        "  where it stopped: distance, elevation (m), gaugePressure (Pa),\n"
        "  gasDensity (kg/m3), mixtureVelocity (m/s), holdup (the method's),\n"
        "  frictionGradient (Pa/m), headDensity (kg/m3), accelerationParameter\n"
        "  (E_k), erosionalRatio (Vm / Ve, API RP 14E with C = 100),\n"
        "  chokeRatio (G / G_c), patternBaker, patternTaitelDukler,\n"
        "  patternGovier.\n"
        "  With --calibration FILE the JSON adds calibration: {file, data,\n"
        "  dataModified, created, gradient, points}\n"
        "  and per method frictionMultiplier, headMultiplier and the pressures\n"
        "  of the march without them, inletGaugePressureUncalibrated and\n"
        "  outletGaugePressureUncalibrated; the CSV adds the columns\n"
        "  frictionMultiplier, headMultiplier, gaugePressureUncalibrated (at the\n"
        "  same distance) and calibration (the file). A calibration file that\n"
        "  cannot be read, was fitted with another --head-holdup or\n"
        "  --acceleration, or has a multiplier outside 0.2 to 5 is refused\n"
        "  (exit status 2). A calibration holds within the range of its data:\n"
        "  outside it (other pressures, flows, inclinations) it may be worse\n"
        "  than none.\n"
        "  Exit status: 0 done (a method that stops is not an error); 2 bad\n"
        "  usage, or a route or line that cannot be used (with a message naming\n"
        "  the row and the reason, nothing on standard output).\n"};
}

}  // namespace

// Builds a parser over a throwaway ProfileArguments only to print its help.
void printProfileHelp(std::ostream &out)
{
    ProfileArguments a;
    CommandParser parser(ProfileText());
    DefineProfile(parser, a);
    out << parser.help();
}

}  // namespace corvane::tools
