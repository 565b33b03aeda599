#pragma once
// The route of a line: the points of the pipe, by distance along it from the
// inlet and elevation, in metres. Between two points the pipe runs straight
// (a leg); its inclination is theta = asin(dz / ds), in degrees above the
// horizontal, negative downhill.
//
// Route files are CSV (RFC 4180, units/csvtext.h) with the header
// `distance,elevation` and one point per record, in metres, numbers by the
// rule of units/numbertext.h with spaces around them allowed; a UTF-8
// byte-order mark is dropped.

#include <cstddef>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvane::profile {

struct RoutePoint {
    double distance = 0;   // m along the pipe from the inlet
    double elevation = 0;  // m
};

// What is wrong with a route: the point (counted from 1, as the rows of a
// table) and why.
struct RouteProblem {
    std::size_t point = 0;
    std::string reason;
};

// A route can be marched when it has at least two points, the first at
// distance 0, every value finite, the distances strictly increasing and no
// leg rising or falling more than its own length. Empty when it can; else the
// first point that breaks a rule (the second point of a bad leg).
std::optional<RouteProblem> CheckRoute(std::span<const RoutePoint> route);

// The slope of the leg between two points, in the two forms the model uses:
// the inclination in degrees above the horizontal (negative downhill), as the
// calculation takes it, and its sine dz / ds, as the hydrostatic term takes it.
struct Slope {
    double degrees = 0;
    double sine = 0;
};
Slope LegSlope(const RoutePoint &from, const RoutePoint &to);

// A route file read: the points, or the problem with the line of the file
// where it is (counted from 1, the header being line 1) and, for a point
// that breaks a rule of CheckRoute, its number.
struct RouteRead {
    std::vector<RoutePoint> points;
    std::optional<RouteProblem> problem;  // problem->point 0 when the problem is not a point's
    long line = 0;                        // the file's line of the problem, 0 when none
};

// Reads and checks a route file. The header names the two columns, in
// either order, case and spaces aside; every later record holds the two
// numbers. Never throws.
[[nodiscard]] RouteRead ReadRouteCsv(std::istream &in);

// "line 5 (point 4): ..." or "point 4: ...", for messages.
std::string DescribeProblem(const RouteRead &read);

// The route as a route file: the header, then one record per point, numbers
// in the shortest text that reads back to the same double.
std::string RouteCsvText(std::span<const RoutePoint> route);

}  // namespace corvane::profile
