// The reader of files of measured points. Any bytes give either points or
// one problem, never both; the points it keeps are those its header comment
// promises: at least one, each input finite, a measured gradient finite and
// not zero, a measured holdup a fraction above 0 and at most 1.

#include <cmath>
#include <sstream>
#include <string>

#include "engine/casefields.h"
#include "matching/measureddata.h"
#include "tests/fuzz/fuzzcheck.h"

using namespace corvane;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::istringstream in{std::string(fuzz::Bytes(data, size))};
    const matching::DataRead read = matching::ReadMeasuredData(in);
    if (read.problem) {
        Check(read.data.points.empty(), "a refused file keeps no points");
        Check(!read.problem->message.empty(), "a problem says why");
        Check(!matching::DescribeProblem(*read.problem).empty(), "a problem is described");
        return 0;
    }
    const matching::MeasuredData &measured = read.data;
    Check(!measured.points.empty(), "a file read has points");
    Check(measured.hasGradient || measured.hasHoldup, "a file read has a measured column");
    for (const auto &point : measured.points) {
        Check(!point.gradient || measured.hasGradient, "a gradient only from its column");
        Check(!point.holdup || measured.hasHoldup, "a holdup only from its column");
        Check(point.name.empty() || measured.hasNames, "a name only from its column");
        if (point.gradient)
            Check(std::isfinite(*point.gradient) && *point.gradient != 0, "a measured gradient");
        if (point.holdup)
            Check(*point.holdup > 0 && *point.holdup <= 1, "a measured holdup");
        for (const auto &input : engine::kInputFields)
            Check(std::isfinite(point.inputs.*(input.member)), "every input is finite");
    }
    return 0;
}
