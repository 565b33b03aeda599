// The reader of files of traverses. Any bytes give either traverses or one
// problem, never both; the traverses it keeps are those its header comment
// promises: at least one, each line's inputs finite, the stations' distances
// increasing and finite, at least two measured pressures in each, none of
// them at or below -atmospheric and none equal to the first measured.

#include <cmath>
#include <sstream>
#include <string>

#include "engine/casefields.h"
#include "matching/traverses.h"
#include "tests/fuzz/fuzzcheck.h"

using namespace corvane;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::istringstream in{std::string(fuzz::Bytes(data, size))};
    const matching::TraversesRead read = matching::ReadTraverses(in);
    if (read.problem) {
        Check(read.traverses.empty(), "a refused file keeps no traverses");
        Check(!read.problem->message.empty(), "a problem says why");
        Check(!matching::DescribeProblem(*read.problem).empty(), "a problem is described");
        return 0;
    }
    Check(!read.traverses.empty(), "a file read has traverses");
    for (const matching::Traverse &t : read.traverses) {
        for (const auto &input : engine::kInputFields)
            Check(std::isfinite(t.line.*(input.member)), "every input is finite");
        std::size_t measured = 0;
        const double *first = nullptr;
        for (std::size_t i = 0; i < t.stations.size(); ++i) {
            const matching::Station &s = t.stations[i];
            Check(std::isfinite(s.distance) && std::isfinite(s.elevation), "a station's numbers are finite");
            Check(i == 0 || s.distance > t.stations[i - 1].distance, "the distances increase");
            if (!s.measuredPressure)
                continue;
            ++measured;
            Check(*s.measuredPressure + t.line.atmosphericPressure > 0, "an absolute pressure above 0");
            Check(!first || *s.measuredPressure != *first, "no drop of zero");
            if (!first)
                first = &*s.measuredPressure;
        }
        Check(measured >= 2, "two measured stations at least");
    }
    return 0;
}
