/*
 * Checks a route of distance and elevation points, gives a leg's slope, reads a route from CSV
 * text and writes one back. ReadRouteCsv parses the header and each data row, then runs the parsed
 * points through CheckRoute and maps the failing point back to the file line it came from.
 * DescribeProblem turns that result into one message. RouteCsvText writes the same two-column
 * header that ReadRouteCsv requires.
 */
#include "profile/route.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string_view>

#include "units/csvtext.h"
#include "units/numbertext.h"

namespace corvane::profile {

namespace {

std::string Metres(double value)
{
    return units::FormatNumber(value) + " m";
}

// Compares ASCII letters case-insensitively; the four-iterator std::equal also requires equal
// lengths, so "Distance" matches but "distances" does not.
bool SameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

// Returns the first problem, with a 1-based row, or row 0 when the whole route is too short.
std::optional<RouteProblem> CheckRoute(std::span<const RoutePoint> route)
{
    if (route.size() < 2)
        return RouteProblem{0, "a route needs at least two points"};
    for (std::size_t i = 0; i < route.size(); ++i) {
        const RoutePoint &p = route[i];
        const std::size_t row = i + 1;
        if (!std::isfinite(p.distance) || !std::isfinite(p.elevation))
            return RouteProblem{row, "the distance and the elevation must be numbers"};
        if (i == 0) {
            if (p.distance != 0)
                return RouteProblem{row,
                                    "the first point must be at distance 0 m, not " + Metres(p.distance)};
            continue;
        }
        const RoutePoint &previous = route[i - 1];
        const double run = p.distance - previous.distance;
        // Rejects zero and backward legs; a run that overflows to infinity passes here and is
        // caught just below.
        if (!(run > 0))
            return RouteProblem{row, "the distance " + Metres(p.distance) +
                                         " must be beyond the previous point's " + Metres(previous.distance)};
        if (!std::isfinite(run))
            return RouteProblem{row, "the leg from the previous point is too long"};
        const double rise = p.elevation - previous.elevation;
        // Keeps the sine LegSlope computes within [-1, 1]; a leg rising 30 m over 20 m of pipe is
        // refused, and so is an infinite rise.
        if (!(std::fabs(rise) <= run))
            return RouteProblem{row, "the leg " + std::string(rise > 0 ? "rises " : "falls ") +
                                         Metres(std::fabs(rise)) + " over only " + Metres(run) + " of pipe"};
    }
    return std::nullopt;
}

// The sine is rise over distance along the pipe, so the route must have passed CheckRoute: a leg
// from 500 m to 1000 m rising 250 m gives sine 0.5 and 30 degrees.
Slope LegSlope(const RoutePoint &from, const RoutePoint &to)
{
    const double sine = (to.elevation - from.elevation) / (to.distance - from.distance);
    return Slope{std::asin(sine) * 180.0 / std::numbers::pi, sine};  // rad -> degrees
}

RouteRead ReadRouteCsv(std::istream &in)
{
    RouteRead read;
    units::CsvReader reader(in);
    // Clears the points so a failed read never hands back part of a route.
    const auto fail = [&](long line, std::size_t point, std::string reason) {
        read.points.clear();
        read.problem = RouteProblem{point, std::move(reason)};
        read.line = line;
        return read;
    };
    const auto status = reader.next();
    if (status == units::CsvReader::Status::ReadError)
        return fail(0, 0, "the file cannot be read");
    if (status != units::CsvReader::Status::Record)
        return fail(1, 0, "the file is empty; it starts with the header distance,elevation");
    int distanceColumn = -1;
    int elevationColumn = -1;
    const auto &header = reader.fields();
    // A header with other than two cells leaves both columns unset and fails below; the two names
    // may come in either order, and a repeated name leaves the other column unset.
    for (std::size_t c = 0; c < header.size() && header.size() == 2; ++c) {
        const std::string_view name = units::TrimCellSpaces(header[c]);
        if (SameName(name, "distance") && distanceColumn < 0)
            distanceColumn = static_cast<int>(c);
        else if (SameName(name, "elevation") && elevationColumn < 0)
            elevationColumn = static_cast<int>(c);
    }
    if (distanceColumn < 0 || elevationColumn < 0)
        return fail(reader.lineNumber(), 0, "the header must be distance,elevation (metres)");

    std::vector<long> lines;
    for (;;) {
        const auto next = reader.next();
        if (next == units::CsvReader::Status::End)
            break;
        // The 1-based number of the data row being read, the same numbering CheckRoute uses.
        const std::size_t point = read.points.size() + 1;
        if (next == units::CsvReader::Status::ReadError)
            return fail(reader.lineNumber(), point, "the file cannot be read");
        if (next == units::CsvReader::Status::UnterminatedQuote)
            return fail(reader.lineNumber(), point, "a quoted field is not closed");
        const auto &fields = reader.fields();
        if (fields.size() != 2)
            return fail(reader.lineNumber(), point,
                        "a point is two numbers, distance and elevation, not " +
                            std::to_string(fields.size()) + " fields");
        const auto distance = units::ParseNumber(units::TrimCellSpaces(fields[std::size_t(distanceColumn)]));
        const auto elevation =
            units::ParseNumber(units::TrimCellSpaces(fields[std::size_t(elevationColumn)]));
        if (!distance)
            return fail(reader.lineNumber(), point, "the distance is not a number");
        if (!elevation)
            return fail(reader.lineNumber(), point, "the elevation is not a number");
        read.points.push_back(RoutePoint{*distance, *elevation});
        lines.push_back(reader.lineNumber());
    }
    if (const auto problem = CheckRoute(read.points)) {
        const long line = problem->point >= 1 && problem->point <= lines.size() ? lines[problem->point - 1]
                          : lines.empty()                                       ? 1
                                                                                : lines.back();
        return fail(line, problem->point, problem->reason);
    }
    return read;
}

std::string DescribeProblem(const RouteRead &read)
{
    if (!read.problem)
        return {};
    std::string text;
    if (read.line > 0)
        text = "line " + std::to_string(read.line);
    if (read.problem->point > 0)
        text += (text.empty() ? "point " : " (point ") + std::to_string(read.problem->point) +
                (read.line > 0 ? ")" : "");
    return text + (text.empty() ? "" : ": ") + read.problem->reason;
}

std::string RouteCsvText(std::span<const RoutePoint> route)
{
    // Values are written in metres under the header ReadRouteCsv accepts, so the text reads back
    // as the same route.
    std::string text = "distance,elevation\n";
    for (const RoutePoint &p : route) {
        units::AppendNumber(text, p.distance);
        text += ',';
        units::AppendNumber(text, p.elevation);
        text += '\n';
    }
    return text;
}

}  // namespace corvane::profile
