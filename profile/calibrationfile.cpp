/*
 * Reads and writes the calibration JSON. ReadCalibrationFile loads the bytes under a size cap and
 * hands them to ReadCalibration, which parses them without exceptions and passes the tree to
 * Parse. Parse checks the members in a fixed order and returns only the first problem it finds, as
 * a CalibrationRead. CalibrationText writes the same members back, listing only the methods that
 * carry a calibration. MultiplierProblem is the bounds check the reader applies to each method,
 * and MultipliersOf and CalibrationModelProblem turn a read calibration into per-method
 * multipliers and a check against the model in use.
 */
#include "profile/calibrationfile.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/casefields.h"
#include "units/excerpt.h"
#include "units/numbertext.h"

namespace corvane::profile {

namespace {

using Json = nlohmann::json;

std::string Range()
{
    // Built from the two bounds, so every message that quotes the range follows them if the
    // constants change.
    return units::FormatNumber(kMinMultiplier) + " to " + units::FormatNumber(kMaxMultiplier);
}

std::optional<std::size_t> MethodByName(std::string_view name)
{
    // Linear search over kGradients by result field name; the index found is the slot in
    // Calibration::methods, the same order CalibrationText writes, and an unknown name gives
    // nullopt.
    for (std::size_t m = 0; m < kMethodCount; ++m)
        if (engine::resultFieldName(engine::kGradients[m]) == name)
            return m;
    return std::nullopt;
}

// The member `key` of `object` as a string; empty with `problem` set when it
// is missing or of another type.
std::optional<std::string> StringMember(const Json &object, const char *key, std::string &problem)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        problem = std::string("\"") + key + "\" must be a text";
        return std::nullopt;
    }
    return it->get<std::string>();
}

CalibrationRead Refused(std::string problem)
{
    CalibrationRead r;
    r.problem = std::move(problem);
    return r;
}

template <class T, std::size_t N>
std::optional<T> NamedOption(const Json &object, const char *key, const std::array<OptionName<T>, N> &names,
                             std::string &problem)
{
    const std::optional<std::string> name = StringMember(object, key, problem);
    if (!name)
        return std::nullopt;
    // When the member is missing or not a text, StringMember has already set problem; an unknown
    // name instead gets a message listing the accepted names.
    if (const auto value = OptionByName(names, *name))
        return value;
    problem = std::string("\"") + key + "\" must be one of: " + AcceptedNames(names);
    return std::nullopt;
}

CalibrationRead Parse(const Json &root)
{
    if (!root.is_object())
        return Refused("the file is not a JSON object");
    std::string problem;
    const std::optional<std::string> format = StringMember(root, "format", problem);
    // A missing format and a wrong one give the same message, which replaces the one StringMember
    // set.
    if (!format || *format != kCalibrationFormat)
        return Refused("the file is not a calibration (\"format\" must be \"corvane-calibration\")");
    const auto version = root.find("version");
    // Only an integer member counts, so "version": 1.0 is refused like any other value.
    if (version == root.end() || !version->is_number_integer() ||
        version->get<long long>() != kCalibrationVersion)
        return Refused("the calibration's \"version\" must be 1");

    Calibration c;
    // The first member that is wrong is the one named.
    const std::optional<std::string> data = StringMember(root, "data", problem);
    if (!data)
        return Refused(problem);
    const std::optional<std::string> created = StringMember(root, "created", problem);
    if (!created)
        return Refused(problem);
    const std::optional<std::string> gradient = StringMember(root, "gradient", problem);
    if (!gradient)
        return Refused(problem);
    c.data = *data;
    c.created = *created;
    if (*gradient != "total" && *gradient != "frictional")
        return Refused("\"gradient\" must be \"total\" or \"frictional\"");
    c.frictional = *gradient == "frictional";
    // An absent member and an explicit null both leave dataModified empty.
    if (const auto modified = root.find("dataModified"); modified != root.end() && !modified->is_null()) {
        if (!modified->is_string())
            return Refused("\"dataModified\" must be a text or null");
        c.dataModified = modified->get<std::string>();
    }
    const auto head = NamedOption(root, "headHoldup", kHeadHoldupNames, problem);
    if (!head)
        return Refused(problem);
    const auto acceleration = NamedOption(root, "acceleration", kAccelerationNames, problem);
    if (!acceleration)
        return Refused(problem);
    c.model.headHoldup = *head;
    c.model.acceleration = *acceleration;
    const auto points = root.find("points");
    // nlohmann stores non-negative integers as unsigned, so this refuses negative, fractional and
    // text values alike.
    if (points == root.end() || !points->is_number_unsigned())
        return Refused("\"points\" must be a whole number");
    c.points = points->get<std::size_t>();

    const auto methods = root.find("methods");
    if (methods == root.end() || !methods->is_array())
        return Refused("\"methods\" must be a list");
    // An empty list is accepted, and every method then stays uncalibrated.
    for (const Json &entry : *methods) {
        if (!entry.is_object())
            return Refused("each of \"methods\" must be an object");
        const std::optional<std::string> name = StringMember(entry, "method", problem);
        if (!name)
            return Refused(problem);
        const std::optional<std::size_t> m = MethodByName(*name);
        if (!m)
            return Refused("\"" + units::Excerpt(*name) + "\" is not one of the six methods");
        // The slot is already filled when the same method appeared earlier in the list, so a
        // second entry is refused rather than overwriting the first.
        if (c.methods[*m])
            return Refused(*name + " is listed twice");
        MethodCalibration mc;
        const auto friction = entry.find("frictionMultiplier");
        const auto headMultiplier = entry.find("headMultiplier");
        const auto determined = entry.find("headDetermined");
        // is_number also accepts integers, so "frictionMultiplier": 1 reads as 1.0.
        if (friction == entry.end() || !friction->is_number() || headMultiplier == entry.end() ||
            !headMultiplier->is_number())
            return Refused(*name + ": \"frictionMultiplier\" and \"headMultiplier\" must be numbers");
        if (determined == entry.end() || !determined->is_boolean())
            return Refused(*name + ": \"headDetermined\" must be true or false");
        mc.multipliers = {friction->get<double>(), headMultiplier->get<double>()};
        mc.headDetermined = determined->get<bool>();
        // The same range check as MultiplierProblem; for example, a head multiplier of 7.3 refuses
        // the whole file, naming the method.
        if (const std::string bad = MultiplierProblem(mc.multipliers); !bad.empty())
            return Refused(*name + ": " + bad);
        c.methods[*m] = mc;
    }
    CalibrationRead r;
    r.calibration = std::move(c);
    return r;
}

}  // namespace

std::string MultiplierProblem(const Multipliers &m)
{
    const std::pair<const char *, double> values[] = {{"friction", m.friction}, {"head", m.head}};
    // The comparison is written negated so that a NaN fails it and is refused; friction is checked
    // before head, so only the first bad value is named.
    for (const auto &[name, value] : values)
        if (!(value >= kMinMultiplier && value <= kMaxMultiplier))
            return std::string("the ") + name + " multiplier " + units::FormatNumber(value) + " is outside " +
                   Range() + ": the method does not describe the data";
    return {};
}

CalibrationRead ReadCalibration(std::string_view text)
{
    // Checked before parsing, so an oversized text is never handed to the JSON parser.
    if (text.size() > kMaxCalibrationBytes)
        return Refused("the file is larger than a calibration can be");
    // Without exceptions: a parse error gives a discarded value.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded())
        return Refused("the file is not JSON");
    try {
        return Parse(root);
    } catch (const Json::exception &) {
        // A number too large for its type; Parse checks the types first.
        return Refused("the file is not a calibration");
    }
}

CalibrationRead ReadCalibrationFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Refused("cannot open the file");
    std::string text;
    char buffer[4096];
    // read() returns false on the final partial block, but gcount() is still positive, so that
    // tail is appended; the loop ends when a read yields nothing. Checking after each block keeps
    // at most one block beyond the cap in memory.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (text.size() > kMaxCalibrationBytes)
            return Refused("the file is larger than a calibration can be");
    }
    // End of file also sets failbit, which ends the loop; only badbit marks a real read error.
    if (file.bad())
        return Refused("the file cannot be read");
    return ReadCalibration(text);
}

std::string CalibrationText(const Calibration &c)
{
    Json root = Json::object();
    root["format"] = kCalibrationFormat;
    root["version"] = kCalibrationVersion;
    root["data"] = c.data;
    // A missing modification time is written as null, which Parse reads back as empty.
    root["dataModified"] = c.dataModified ? Json(*c.dataModified) : Json(nullptr);
    root["created"] = c.created;
    root["gradient"] = c.frictional ? "frictional" : "total";
    root["headHoldup"] = OptionNameOf(kHeadHoldupNames, c.model.headHoldup);
    root["acceleration"] = OptionNameOf(kAccelerationNames, c.model.acceleration);
    // Written as an unsigned number, which the reader's is_number_unsigned check accepts.
    root["points"] = c.points;
    Json methods = Json::array();
    for (std::size_t m = 0; m < kMethodCount; ++m) {
        // Methods without a calibration are left out, and the reader treats a missing entry as
        // uncalibrated.
        if (!c.methods[m])
            continue;
        Json entry = Json::object();
        entry["method"] = engine::resultFieldName(engine::kGradients[m]);
        entry["frictionMultiplier"] = c.methods[m]->multipliers.friction;
        entry["headMultiplier"] = c.methods[m]->multipliers.head;
        entry["headDetermined"] = c.methods[m]->headDetermined;
        methods.push_back(std::move(entry));
    }
    root["methods"] = std::move(methods);
    // Text that is not UTF-8 (a file name) is written with U+FFFD.
    return root.dump(1, ' ', false, Json::error_handler_t::replace) + '\n';
}

std::array<Multipliers, kMethodCount> MultipliersOf(const Calibration &c)
{
    // A method that is not calibrated keeps the value-initialized Multipliers.
    std::array<Multipliers, kMethodCount> out{};
    for (std::size_t m = 0; m < kMethodCount; ++m)
        if (c.methods[m])
            out[m] = c.methods[m]->multipliers;
    return out;
}

std::string CalibrationModelProblem(const Calibration &c, const GradientModel &model)
{
    // A fit on frictional gradients has no head term, so it applies under any model options.
    if (c.frictional)
        return {};
    // Head holdup is compared before the accelerational term, so only the first difference is
    // reported.
    if (c.model.headHoldup != model.headHoldup)
        return std::string("the calibration was fitted with the head holdup ") +
               std::string(OptionNameOf(kHeadHoldupNames, c.model.headHoldup)) + ", not " +
               std::string(OptionNameOf(kHeadHoldupNames, model.headHoldup));
    if (c.model.acceleration != model.acceleration)
        return std::string("the calibration was fitted with the accelerational term ") +
               std::string(OptionNameOf(kAccelerationNames, c.model.acceleration)) + ", not " +
               std::string(OptionNameOf(kAccelerationNames, model.acceleration));
    return {};
}

}  // namespace corvane::profile
