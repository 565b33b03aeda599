#pragma once
// The field traverses of the benchmarks: 100 lines of air and water, each
// with 20 stations over a rolling 2 km route.

#include <cmath>
#include <string>
#include <vector>

#include "matching/traverses.h"
#include "profile/lineprofile.h"

namespace corvane::bench {

inline constexpr int kTraverses = 100;
inline constexpr int kStations = 20;

// Air and water in 3 to 6 in lines at 8 to 12 bar(g) over a rolling 2 km
// route, every station measured, 150 to 250 Pa/m falling along the line.
inline std::vector<matching::Traverse> HundredTraverses()
{
    std::vector<matching::Traverse> traverses;
    constexpr double kBores[] = {0.0779, 0.1023, 0.1541};  // m
    for (int t = 0; t < kTraverses; ++t) {
        const double bore = kBores[t % 3];
        const double gauge = 8e5 + 1e4 * (t % 40);  // Pa
        matching::Traverse traverse{"traverse " + std::to_string(t + 1),
                                    {2.0 + 0.05 * (t % 30), 293.15, gauge, 101325, 998, 0.001, 0.072, bore,
                                     0.005, 4.6e-5, 0, (gauge + 101325) * 1.19e-5, 1.8e-5,
                                     0.02 + 0.001 * (t % 20)},
                                    {}};
        const double gradient = 150 + (t % 11) * 10;  // Pa/m
        for (int i = 0; i < kStations; ++i) {
            const double distance = 2000.0 * i / (kStations - 1);                                // m
            const double elevation = 15 * std::sin(distance / 300 + t);                          // m
            const double pressure = gauge - gradient * distance * (1 + 0.03 * std::sin(i + t));  // Pa
            traverse.stations.push_back({distance, elevation, pressure});
        }
        traverses.push_back(std::move(traverse));
    }
    return traverses;
}

// The same lines and stations, measured as a calibration finds them in the
// field: each pressure from the VDI horizontal march (the first method)
// with its friction times 1.2 and its head times 0.8, off by up to 2 % of
// the drop.
inline std::vector<matching::Traverse> HundredCalibrationTraverses()
{
    std::vector<matching::Traverse> traverses = HundredTraverses();
    profile::ProfileOptions options;
    options.multipliers[0] = {1.2, 0.8};
    for (std::size_t t = 0; t < traverses.size(); ++t) {
        matching::Traverse &traverse = traverses[t];
        std::vector<profile::RoutePoint> route;
        for (const matching::Station &s : traverse.stations)
            route.push_back({s.distance, s.elevation});
        const profile::RouteMarch march = profile::MarchRoute(traverse.line, route, options, 0);
        const double start = traverse.line.gaugePressure;
        for (std::size_t i = 0; i < route.size(); ++i) {
            const auto &p = march.points.at(i);
            const double drop = p ? start - p->gaugePressure : 0;
            traverse.stations[i].measuredPressure =
                p ? std::optional(start - drop * (1 + 0.02 * std::sin(3.7 * double(i + t)))) : std::nullopt;
        }
    }
    return traverses;
}

}  // namespace corvane::bench
