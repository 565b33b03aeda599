// CalculateCase with any fourteen doubles: it returns (libFuzzer's timeout
// catches a hang); the results of the steps before a failure are set and
// those of the failing step and after are not; a non-finite input that a
// correlation uses always ends as a reported failure; and a calculation that
// does not fail sets every result, each number finite.
//
// Input: the fourteen inputs as doubles in CaseInputs order, missing bytes 0.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/calculatecase.h"
#include "engine/casefields.h"
#include "tests/fuzz/fuzzcheck.h"

using namespace corvane;
using fuzz::Check;

namespace {

// Read by no correlation: a NaN there changes nothing.
bool IsUnused(double engine::CaseInputs::*member)
{
    return member == &engine::CaseInputs::temperature || member == &engine::CaseInputs::wallThickness;
}

// Set, and when it is a number or a point, finite.
bool IsSet(const engine::CaseResults &r, const engine::ResultInfo &info, bool &finite)
{
    finite = true;
    if (const auto *number = std::get_if<engine::NumberMember>(&info.member)) {
        const std::optional<double> &value = r.**number;
        finite = !value || std::isfinite(*value);
        return value.has_value();
    }
    if (const auto *pattern = std::get_if<engine::PatternMember>(&info.member))
        return (r.**pattern).has_value();
    const std::optional<engine::MapPoint> &point = r.*std::get<engine::PointMember>(info.member);
    finite = !point || (std::isfinite(point->x) && std::isfinite(point->y));
    return point.has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    double values[engine::kInputFields.size()] = {};
    std::memcpy(values, data, std::min(size, sizeof values));
    engine::CaseInputs inputs;
    bool nonFiniteUsed = false;
    for (std::size_t i = 0; i < engine::kInputFields.size(); ++i) {
        inputs.*engine::kInputFields[i].member = values[i];
        if (!std::isfinite(values[i]) && !IsUnused(engine::kInputFields[i].member))
            nonFiniteUsed = true;
    }

    const engine::CaseResults r = engine::CalculateCase(inputs);
    const int failedStep = r.failedStep.value_or(engine::kStepCount + 1);
    Check(failedStep >= 1 && failedStep <= engine::kStepCount + 1, "a failure names one of the steps");
    Check(r.failed() || !nonFiniteUsed, "a non-finite input that is used ends as a failure");
    for (const engine::ResultInfo &info : engine::kResults) {
        bool finite = true;
        Check(IsSet(r, info, finite) == (info.step < failedStep),
              "exactly the steps before a failure set results");
        Check(finite, "every result that is set is finite");
    }
    return 0;
}
