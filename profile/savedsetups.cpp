/*
 * Writes the Line Profile set-ups of a project as one JSON document and reads them back, refusing
 * the whole file at its first fault. Reading parses without exceptions, then SetupsOf walks the
 * document through small readers that each check one value and throw a Refusal naming where it is;
 * DecodeSavedSetups catches it, records the text and clears whatever was read. Writing builds,
 * from each SavedSetup, the keys the readers look up. SavedSetupsPath names the file from the
 * project path, and SavedRoute turns a read set-up's rows into points.
 */
#include "profile/savedsetups.h"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "units/unitconvert.h"

namespace corvane::profile {
namespace {

using Json = nlohmann::json;

// A file whose "format" differs is refused; a "version" from 1 up to kVersion is read and a higher
// one is refused as written by a later program.
constexpr std::string_view kFormat = "corvane line routes";
constexpr int kVersion = 1;
// The unit tables' names of the quantities a set-up shows.
constexpr std::string_view kLengthMagnitude = "Longitud";
constexpr std::string_view kPressureMagnitude = "Presión";

// A problem found while reading: the reader stops at the first one.
struct Refusal {
    std::string text;
};

// Refusal is caught only in DecodeSavedSetups, so any reader below can end the whole read from any
// depth.
[[noreturn]] void Refuse(std::string text)
{
    throw Refusal{std::move(text)};
}

// A symbol counts only when one catalogue entry has both that symbol and the quantity asked, so a
// pressure symbol given as a distance unit is refused.
bool IsUnitOf(std::string_view symbol, std::string_view magnitude)
{
    for (const units::CatalogueEntry &entry : units::Catalogue())
        if (entry.symbol == symbol && entry.magnitude == magnitude)
            return true;
    return false;
}

// `where` starts the message with the line and row being read; the top-level keys pass an empty
// one.
const Json &Member(const Json &object, std::string_view key, const std::string &where)
{
    const auto found = object.find(key);
    if (found == object.end())
        Refuse(where + "missing \"" + std::string(key) + "\"");
    return *found;
}

std::string Text(const Json &value, std::string_view key, const std::string &where)
{
    if (!value.is_string())
        Refuse(where + "\"" + std::string(key) + "\" is not a text");
    std::string text = value.get<std::string>();
    // The limit counts bytes of the text, not characters.
    if (text.size() > kMaxSavedText)
        Refuse(where + "\"" + std::string(key) + "\" is longer than " + std::to_string(kMaxSavedText) +
               " bytes");
    return text;
}

std::optional<double> NumberOrNull(const Json &value, std::string_view key, const std::string &where)
{
    // null is the saved form of a value with no number and reads as empty; any other non-number is
    // refused.
    if (value.is_null())
        return std::nullopt;
    if (!value.is_number())
        Refuse(where + "\"" + std::string(key) + "\" is not a number");
    const double number = value.get<double>();
    if (!std::isfinite(number))
        Refuse(where + "\"" + std::string(key) + "\" is not a finite number");
    return number;
}

std::string UnitOf(const Json &line, std::string_view key, std::string_view magnitude,
                   const std::string &where)
{
    std::string unit = Text(Member(line, key, where), key, where);
    if (!IsUnitOf(unit, magnitude))
        Refuse(where + "\"" + unit + "\" is no unit of " +
               (magnitude == kLengthMagnitude ? std::string("length") : std::string("pressure")));
    return unit;
}

template <typename T, std::size_t N>
T OptionOf(const Json &line, std::string_view key, const std::array<OptionName<T>, N> &names,
           const std::string &where)
{
    const std::string name = Text(Member(line, key, where), key, where);
    // The name is looked up in the same table OptionNameOf writes from, and a name outside it is
    // refused with the accepted names listed.
    const std::optional<T> value = OptionByName(names, name);
    if (!value)
        Refuse(where + "\"" + std::string(key) + "\" is \"" + name + "\", not one of " +
               AcceptedNames(names));
    return *value;
}

SavedCell CellOf(const Json &row, std::string_view numberKey, std::string_view textKey,
                 const std::string &where)
{
    SavedCell cell;
    // The text is read first, so a row missing both keys is reported for its text; the number key
    // must be present even when null.
    cell.text = Text(Member(row, textKey, where), textKey, where);
    cell.si = NumberOrNull(Member(row, numberKey, where), numberKey, where);
    return cell;
}

SavedSetup SetupOf(const Json &line, std::size_t index)
{
    std::string where = "line " + std::to_string(index + 1) + ": ";
    if (!line.is_object())
        Refuse(where + "not an object");
    SavedSetup setup;
    setup.line = Text(Member(line, "line", where), "line", where);
    where = "line \"" + setup.line + "\": ";
    setup.distanceUnit = UnitOf(line, "distanceUnit", kLengthMagnitude, where);
    setup.elevationUnit = UnitOf(line, "elevationUnit", kLengthMagnitude, where);

    const Json &rows = Member(line, "rows", where);
    if (!rows.is_array())
        Refuse(where + "\"rows\" is not a list");
    // The count is checked before reserve, so the reserve never asks for more than kMaxSavedRows
    // rows.
    if (rows.size() > kMaxSavedRows)
        Refuse(where + "more than " + std::to_string(kMaxSavedRows) + " rows");
    setup.rows.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string rowWhere = where + "row " + std::to_string(r + 1) + ": ";
        if (!rows[r].is_object())
            Refuse(rowWhere + "not an object");
        setup.rows.push_back({CellOf(rows[r], "distance", "distanceText", rowWhere),
                              CellOf(rows[r], "elevation", "elevationText", rowWhere)});
    }

    const std::string direction = Text(Member(line, "direction", where), "direction", where);
    if (direction != "forward" && direction != "backward")
        Refuse(where + "\"direction\" is \"" + direction + "\", not \"forward\" or \"backward\"");
    setup.backward = direction == "backward";

    // A missing or null outletGaugePressure leaves the optional empty, and a missing or null
    // outletPressureUnit leaves the unit an empty string.
    if (const auto pressure = line.find("outletGaugePressure"); pressure != line.end())
        setup.outletGaugePressure = NumberOrNull(*pressure, "outletGaugePressure", where);
    if (const auto unit = line.find("outletPressureUnit"); unit != line.end() && !unit->is_null()) {
        setup.outletPressureUnit = Text(*unit, "outletPressureUnit", where);
        if (!IsUnitOf(setup.outletPressureUnit, kPressureMagnitude))
            Refuse(where + "\"" + setup.outletPressureUnit + "\" is no unit of pressure");
    }
    setup.headHoldup = OptionOf(line, "headHoldup", kHeadHoldupNames, where);
    setup.acceleration = OptionOf(line, "acceleration", kAccelerationNames, where);
    return setup;
}

std::vector<SavedSetup> SetupsOf(const Json &document)
{
    if (!document.is_object())
        Refuse("the file is not a JSON object");
    const Json &format = Member(document, "format", "");
    if (!format.is_string() || format.get<std::string>() != kFormat)
        Refuse("the file is not a file of line routes (\"format\" is not \"" + std::string(kFormat) + "\")");
    const Json &version = Member(document, "version", "");
    // is_number_integer refuses 1.0 as well as texts, and the lower bound refuses 0 and negatives
    // before the later-version test.
    if (!version.is_number_integer() || version.get<long long>() < 1)
        Refuse("\"version\" is not a whole number from 1");
    if (version.get<long long>() > kVersion)
        Refuse("the file was written by a later version of the program (format version " +
               std::to_string(version.get<long long>()) + ")");
    const Json &lines = Member(document, "lines", "");
    if (!lines.is_array())
        Refuse("\"lines\" is not a list");
    if (lines.size() > kMaxSavedLines)
        Refuse("more than " + std::to_string(kMaxSavedLines) + " lines");
    std::vector<SavedSetup> setups;
    std::set<std::string> names;
    // Lines are read in order and the first fault ends the read, so the message names the first
    // bad line.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SavedSetup setup = SetupOf(lines[i], i);
        if (!names.insert(setup.line).second)
            Refuse("line \"" + setup.line + "\" appears twice");
        setups.push_back(std::move(setup));
    }
    return setups;
}

Json NumberOrNullJson(const std::optional<double> &value)
{
    // The inverse of NumberOrNull: an empty value is written as null.
    return value ? Json(*value) : Json(nullptr);
}

}  // namespace

std::string SavedSetupsPath(std::string_view projectPath)
{
    std::string path(projectPath);
    constexpr std::string_view kExtension = ".cvn";
    // The extension is matched without regard to ASCII case: "/p/Plant.CVN" gives
    // "/p/Plant.routes.json". The length and slash tests keep a name that is the extension alone,
    // so ".cvn" and "/p/.cvn" get ".routes.json" appended whole; only '/' counts as a separator.
    if (path.size() > kExtension.size()) {
        std::string tail = path.substr(path.size() - kExtension.size());
        for (char &c : tail)
            c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        const char before = path[path.size() - kExtension.size() - 1];
        if (tail == kExtension && before != '/')
            path.resize(path.size() - kExtension.size());
    }
    return path + ".routes.json";
}

std::string EncodeSavedSetups(std::span<const SavedSetup> setups,
                              const std::optional<Calibration> &calibration)
{
    Json lines = Json::array();
    for (const SavedSetup &setup : setups) {
        Json rows = Json::array();
        for (const auto &[distance, elevation] : setup.rows)
            rows.push_back({{"distance", NumberOrNullJson(distance.si)},
                            {"distanceText", distance.text},
                            {"elevation", NumberOrNullJson(elevation.si)},
                            {"elevationText", elevation.text}});
        // nlohmann's default object keeps its keys sorted, so members are written alphabetically,
        // not in this order; the reader looks them up by key. An empty outletPressureUnit is
        // written as null, which reads back as an empty string.
        Json line = {
            {"line", setup.line},
            {"distanceUnit", setup.distanceUnit},
            {"elevationUnit", setup.elevationUnit},
            {"rows", std::move(rows)},
            {"direction", setup.backward ? "backward" : "forward"},
            {"outletGaugePressure", NumberOrNullJson(setup.outletGaugePressure)},
            {"outletPressureUnit",
             setup.outletPressureUnit.empty() ? Json(nullptr) : Json(setup.outletPressureUnit)},
            {"headHoldup", std::string(OptionNameOf(kHeadHoldupNames, setup.headHoldup))},
            {"acceleration", std::string(OptionNameOf(kAccelerationNames, setup.acceleration))},
        };
        lines.push_back(std::move(line));
    }
    Json document = {{"format", kFormat}, {"version", kVersion}, {"lines", std::move(lines)}};
    // The calibration file's text is parsed back into JSON, so the calibration sits in the
    // document as an object rather than a quoted string.
    if (calibration)
        document["calibration"] = Json::parse(CalibrationText(*calibration));
    // Texts the user typed may hold bytes that are not UTF-8: they are
    // written as U+FFFD rather than failing the save.
    return document.dump(1, ' ', false, Json::error_handler_t::replace) + '\n';
}

SavedSetupsRead DecodeSavedSetups(std::string_view text)
{
    SavedSetupsRead read;
    // The size is checked before parsing, so an oversized text is refused without building its
    // tree; 64 << 20 bytes is given as 64 MiB.
    if (text.size() > kMaxSavedFileBytes) {
        read.problem = "the file is larger than " + std::to_string(kMaxSavedFileBytes >> 20) + " MiB";
        return read;
    }
    // With exceptions off, a syntax error yields a discarded value instead of throwing.
    const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        read.problem = "the file is not JSON";
        return read;
    }
    try {
        read.setups = SetupsOf(document);
        // The calibration is read only after every line passed, and a null member means none; it
        // is dumped back to text and read by the calibration file's own rules.
        if (const auto calibration = document.find("calibration");
            calibration != document.end() && !calibration->is_null()) {
            CalibrationRead c = ReadCalibration(calibration->dump());
            if (!c.problem.empty())
                Refuse("the calibration: " + c.problem);
            read.calibration = std::move(c.calibration);
        }
    } catch (const Refusal &refusal) {
        read.problem = refusal.text;
    } catch (const std::exception &error) {
        // What nlohmann may throw on a value it cannot convert.
        read.problem = error.what();
    }
    // Any refusal clears the set-ups and calibration read so far, so a caller gets all or nothing.
    if (!read.problem.empty()) {
        read.setups.clear();
        read.calibration.reset();
    }
    return read;
}

std::optional<std::vector<RoutePoint>> SavedRoute(const SavedSetup &setup)
{
    std::vector<RoutePoint> route;
    route.reserve(setup.rows.size());
    for (const auto &[distance, elevation] : setup.rows) {
        // A row is skipped only when both texts are empty and neither cell has a value; a text of
        // spaces alone is not empty here.
        if (distance.text.empty() && elevation.text.empty() && !distance.si && !elevation.si)
            continue;
        // One missing value fails the whole route, as the table's route() refuses a row with a
        // cell that is no number.
        if (!distance.si || !elevation.si)
            return std::nullopt;
        route.push_back({*distance.si, *elevation.si});
    }
    return route;
}

}  // namespace corvane::profile
