// The route file reader of the line profile. Any bytes give either a route
// that can be marched or one problem with the line and the point where it
// is, never both; a route read writes back as a route file that reads to the
// same points, bit for bit.

#include <cmath>
#include <sstream>
#include <string>

#include "profile/route.h"
#include "tests/fuzz/fuzzcheck.h"

using namespace corvane;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::istringstream in{std::string(fuzz::Bytes(data, size))};
    const profile::RouteRead read = profile::ReadRouteCsv(in);
    if (read.problem) {
        Check(read.points.empty(), "a refused file keeps no points");
        Check(!read.problem->reason.empty(), "a problem says why");
        Check(!profile::DescribeProblem(read).empty(), "a problem is described");
        return 0;
    }
    Check(read.line == 0, "a route read has no problem line");
    Check(read.points.size() >= 2, "a route read has at least two points");
    Check(!profile::CheckRoute(read.points), "a route read can be marched");
    for (const auto &point : read.points)
        Check(std::isfinite(point.distance) && std::isfinite(point.elevation), "a point is finite");

    std::istringstream written{profile::RouteCsvText(read.points)};
    const profile::RouteRead again = profile::ReadRouteCsv(written);
    Check(!again.problem && again.points.size() == read.points.size(), "a written route reads back");
    for (std::size_t i = 0; i < read.points.size(); ++i)
        Check(again.points[i].distance == read.points[i].distance &&
                  again.points[i].elevation == read.points[i].elevation,
              "a written route reads back to the same numbers");
    return 0;
}
