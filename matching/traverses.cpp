/*
 * Reads a JSON file of traverses into checked Traverse values, stopping at the first problem, and
 * marches each traverse's line by every method to set predicted pressure drops beside measured
 * ones. ReadTraverses parses the whole stream and walks the "traverses" list, handing each
 * traverse's stations to ReadStations; the helpers throw Refusal, which ReadTraverses turns into a
 * TraverseProblem while discarding everything read. PredictDrops marches one traverse from its
 * first measured station, CompareTraverses runs it on every traverse in parallel, and RankDrops
 * pools all traverses' stations for RankOnCommonPoints.
 */
#include "matching/traverses.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

#include <nlohmann/json.hpp>

#include "engine/parallelfor.h"
#include "profile/lineprofile.h"
#include "profile/route.h"
#include "project/casejson.h"
#include "units/numbertext.h"
#include "units/quoted.h"

namespace corvane::matching {

namespace {

using nlohmann::json;

std::string Metres(double value)
{
    return units::FormatNumber(value) + " m";
}

std::string Pascals(double value)
{
    return units::FormatNumber(value) + " Pa";
}

// Thrown inside the reader only, to leave it at the first problem.
struct Refusal {
    // Counted from 1 as the file lists the stations; 0 means the traverse as a whole, as in
    // TraverseProblem::station.
    std::size_t station = 0;
    std::string message;
};

// The member `key` of `object` as a finite number: empty when it is absent
// or null and `optional`, a refusal otherwise.
std::optional<double> NumberMember(const json &object, const char *key, bool optional, std::size_t station)
{
    const auto member = object.find(key);
    if (member == object.end() || member->is_null()) {
        if (optional)
            return std::nullopt;
        throw Refusal{station, "missing member " + units::Quoted(key)};
    }
    // A member that is present but not a number is refused even when it is optional; only absence
    // or null counts as empty.
    if (!member->is_number())
        throw Refusal{station, units::Quoted(key) + " is not a number"};
    const double value = member->get<double>();
    if (!std::isfinite(value))
        throw Refusal{station, units::Quoted(key) + " is not a finite number"};
    return value;
}

// Only used for members of a traverse itself, so the refusal names no station.
const json &Member(const json &object, const char *key)
{
    const auto member = object.find(key);
    if (member == object.end())
        throw Refusal{0, "missing member " + units::Quoted(key)};
    return *member;
}

// The stations of one traverse, read and checked (see the header).
std::vector<Station> ReadStations(const json &list, const engine::CaseInputs &line)
{
    if (!list.is_array())
        throw Refusal{0, units::Quoted("stations") + " is not a list"};
    std::vector<Station> stations;
    stations.reserve(list.size());
    for (const json &item : list) {
        // Since a refusal leaves the loop, the count so far plus one is the current item's
        // position in the file.
        const std::size_t number = stations.size() + 1;
        if (!item.is_object())
            throw Refusal{number, "a station is an object with \"distance\" and \"elevation\""};
        Station station;
        // Dereferencing is sound here: with `optional` false, NumberMember throws instead of
        // returning empty.
        station.distance = *NumberMember(item, "distance", false, number);
        station.elevation = *NumberMember(item, "elevation", false, number);
        station.measuredPressure = NumberMember(item, "measuredPressure", true, number);
        stations.push_back(station);
    }

    // `first` is found before the count; from the check below on there are at least two measured
    // stations, so `first` is never the end.
    const auto first = std::find_if(stations.begin(), stations.end(),
                                    [](const Station &s) { return s.measuredPressure.has_value(); });
    const auto measured = std::count_if(stations.begin(), stations.end(),
                                        [](const Station &s) { return s.measuredPressure.has_value(); });
    if (measured < 2)
        throw Refusal{0, "a traverse needs at least two stations with a measured pressure, not " +
                             std::to_string(measured)};

    // The rules of a route, on the distances from the first station; the
    // order of the distances first, so that a message gives them as the
    // file does.
    for (std::size_t i = 1; i < stations.size(); ++i)
        if (!(stations[i].distance > stations[i - 1].distance))
            throw Refusal{i + 1, "the distance " + Metres(stations[i].distance) +
                                     " must be beyond the previous station's " +
                                     Metres(stations[i - 1].distance)};
    // Distances are shifted by the first station's, so stations at 250 m and 400 m become 0 m and
    // 150 m.
    std::vector<profile::RoutePoint> route;
    route.reserve(stations.size());
    for (const Station &s : stations)
        route.push_back({s.distance - stations.front().distance, s.elevation});
    if (const auto problem = profile::CheckRoute(route))
        throw Refusal{problem->point, problem->reason};

    // Station number from 1 of the first measured station, for messages and as the start of the
    // loop below.
    const std::size_t firstNumber = static_cast<std::size_t>(first - stations.begin()) + 1;
    engine::CaseInputs start = line;
    start.gaugePressure = *first->measuredPressure;
    // The line is checked with its gauge pressure replaced by the first measured one, as that is
    // the pressure PredictDrops marches from.
    if (const std::string problem = profile::LineProblem(start, {}); !problem.empty())
        throw Refusal{firstNumber,
                      "the line cannot be marched from this station's measured pressure: " + problem};
    // Starting at firstNumber, the first station's index plus one, visits only the stations after
    // it; with the first measured at index 2 the loop begins at index 3.
    for (std::size_t i = firstNumber; i < stations.size(); ++i) {
        const std::optional<double> &p = stations[i].measuredPressure;
        if (!p)
            continue;
        // The absolute pressure must be positive: with an atmospheric pressure of 101325 Pa, a
        // gauge reading of -101325 Pa is refused.
        if (!(*p + line.atmosphericPressure > 0))
            throw Refusal{i + 1, "the measured pressure " + Pascals(*p) + " is not above -atmospheric (" +
                                     Pascals(-line.atmosphericPressure) + ")"};
        // An equal pressure gives a measured drop of zero, the divisor of the relative error.
        if (*p == *first->measuredPressure)
            throw Refusal{i + 1, "the measured pressure equals that of station " +
                                     std::to_string(firstNumber) +
                                     ", the first measured: a drop of zero cannot be compared"};
    }
    return stations;
}

}  // namespace

TraversesRead ReadTraverses(std::istream &in)
{
    TraversesRead read;
    // Clearing the traverses keeps the rule that a file with a problem yields nothing; the lambda
    // returns the result for the caller to return.
    const auto fail = [&](std::size_t traverse, std::string name, std::size_t station, std::string message) {
        read.traverses.clear();
        read.problem = TraverseProblem{traverse, std::move(name), station, std::move(message)};
        return read;
    };
    // The whole stream is read into memory first; bad() reports a read failure, not merely
    // reaching the end.
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return fail(0, {}, 0, "the file cannot be read");
    // A leading UTF-8 byte-order mark is dropped before parsing, as IsTraversesText also skips it.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error &e) {
        return fail(0, {}, 0, "the file is not JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const json::out_of_range &) {
        return fail(0, {}, 0, "the file is not JSON: a number is too large");
    } catch (const json::exception &) {
        return fail(0, {}, 0, "the file is not JSON");
    }
    if (!document.is_object())
        return fail(0, {}, 0, "the file must hold an object with the list \"traverses\"");
    const auto list = document.find("traverses");
    if (list == document.end())
        return fail(0, {}, 0, "missing member \"traverses\"");
    if (!list->is_array())
        return fail(0, {}, 0, "\"traverses\" is not a list");
    if (list->empty())
        return fail(0, {}, 0, "the list \"traverses\" is empty");

    // Traverses are read in file order and the first refusal returns at once, so later traverses
    // are never looked at.
    for (const json &item : *list) {
        const std::size_t number = read.traverses.size() + 1;
        Traverse traverse;
        try {
            if (!item.is_object())
                throw Refusal{0, "a traverse is an object with \"name\", \"line\" and \"stations\""};
            const json &name = Member(item, "name");
            if (!name.is_string())
                throw Refusal{0, "\"name\" is not a text"};
            traverse.name = name.get<std::string>();
            project::CaseJsonRead line = project::ReadCaseJson(Member(item, "line"));
            if (!line.message.empty())
                throw Refusal{0, "line: " + line.message};
            traverse.line = line.inputs;
            // The line is passed on so that the stations can be checked for marching from their
            // first measured pressure.
            traverse.stations = ReadStations(Member(item, "stations"), traverse.line);
        } catch (Refusal &refusal) {
            // The name is empty when the refusal came before it was read; DescribeProblem then
            // leaves it out.
            return fail(number, std::move(traverse.name), refusal.station, std::move(refusal.message));
        } catch (const json::exception &) {
            // Type errors the checks above did not catch are reported for the traverse as a whole,
            // with no station.
            return fail(number, std::move(traverse.name), 0, "a member has the wrong type");
        }
        read.traverses.push_back(std::move(traverse));
    }
    return read;
}

std::string DescribeProblem(const TraverseProblem &problem)
{
    std::string text;
    // Traverse 0 means the file as a whole, so the message is returned without a prefix.
    if (problem.traverse > 0) {
        text = "traverse " + std::to_string(problem.traverse);
        if (!problem.name.empty())
            text += " (" + units::Quoted(problem.name) + ")";
        if (problem.station > 0)
            text += ", station " + std::to_string(problem.station);
        text += ": ";
    }
    return text + problem.message;
}

bool IsTraversesText(std::string_view head)
{
    if (head.starts_with("\xEF\xBB\xBF"))
        head.remove_prefix(3);
    // Empty or all-white-space text has no such character and is not a file of traverses.
    const std::size_t at = head.find_first_not_of(" \t\r\n");
    return at != std::string_view::npos && head[at] == '{';
}

TraverseDrops PredictDrops(const Traverse &traverse, const MatchOptions &options)
{
    const std::vector<Station> &stations = traverse.stations;
    TraverseDrops drops;
    // Both vectors are sized to all stations so that their indices match the station indices;
    // entries before the first measured station stay empty.
    drops.measured.resize(stations.size());
    drops.predicted.resize(stations.size());
    const auto first = std::find_if(stations.begin(), stations.end(),
                                    [](const Station &s) { return s.measuredPressure.has_value(); });
    drops.first = static_cast<std::size_t>(first - stations.begin());
    // With no measured station, `first` equals the number of stations and every drop stays empty.
    if (first == stations.end())
        return drops;
    const double start = *first->measuredPressure;
    // The first station's own measured drop stays empty: its drop from itself would be zero.
    for (std::size_t i = drops.first + 1; i < stations.size(); ++i)
        if (stations[i].measuredPressure)
            drops.measured[i] = start - *stations[i].measuredPressure;

    std::vector<profile::RoutePoint> route;
    // The route starts at the first measured station, so march point j belongs to station first +
    // j, as used below.
    for (auto s = first; s != stations.end(); ++s)
        route.push_back({s->distance - first->distance, s->elevation});
    engine::CaseInputs line = traverse.line;
    line.gaugePressure = start;
    profile::ProfileOptions profileOptions;
    profileOptions.model = options.model;
    profileOptions.multipliers = options.multipliers;
    for (std::size_t m = 0; m < kGradientMethods.size(); ++m) {
        const profile::RouteMarch march = profile::MarchRoute(line, route, profileOptions, m);
        drops.stops[m] = march.failure;
        for (std::size_t j = 0; j < march.points.size(); ++j)
            if (march.points[j])
                drops.predicted[drops.first + j][m] = start - march.points[j]->gaugePressure;
    }
    return drops;
}

// Appending each traverse's vectors in turn keeps measured and predicted aligned station by
// station, so the common stations are chosen over all traverses at once.
std::vector<MethodStatistics> RankDrops(const std::vector<TraverseDrops> &drops, RankBy rank)
{
    std::vector<std::optional<double>> measured;
    std::vector<MethodValues> predicted;
    for (const TraverseDrops &t : drops) {
        measured.insert(measured.end(), t.measured.begin(), t.measured.end());
        predicted.insert(predicted.end(), t.predicted.begin(), t.predicted.end());
    }
    return RankOnCommonPoints(measured, predicted, rank);
}

TraverseComparison CompareTraverses(const std::vector<Traverse> &traverses, const MatchOptions &options)
{
    TraverseComparison c;
    c.traverses.resize(traverses.size());
    // Each traverse on its own, one at a time per thread, into its own slot:
    // the result does not depend on the number of threads.
    engine::ParallelFor(traverses.size(), engine::DefaultThreadCount(), 1,
                        [&](std::size_t, std::size_t begin, std::size_t end) {
                            for (std::size_t i = begin; i < end; ++i)
                                c.traverses[i] = PredictDrops(traverses[i], options);
                        });
    // Ranking waits until every slot is filled, after ParallelFor has returned.
    c.drops = RankDrops(c.traverses, options.rank);
    return c;
}

}  // namespace corvane::matching
