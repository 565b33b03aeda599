#include "sizing/turndown.h"

#include <cmath>

namespace corvane::sizing {

std::string CheckTurndownRange(const TurndownRange &range)
{
    if (!std::isfinite(range.from) || !std::isfinite(range.to) || !(range.from > 0) || !(range.to > 0))
        return "the flow range must be two positive fractions of the line's flow";
    if (!(range.from < range.to))
        return "the flow range must run from a smaller to a larger flow";
    if (range.points < 2 || range.points > kMaxTurndownPoints)
        return "the sweep takes 2 to " + std::to_string(kMaxTurndownPoints) + " points";
    return {};
}

std::vector<TurndownPoint> Turndown(const engine::CaseInputs &lineInPipe, const TurndownRange &range,
                                    double erosionalC)
{
    std::vector<TurndownPoint> points;
    if (!CheckTurndownRange(range).empty())
        return points;
    points.reserve(std::size_t(range.points));
    const double last = range.points - 1;
    for (int i = 0; i < range.points; ++i) {
        // std::lerp gives `from` and `to` exactly at the two ends.
        const double fraction = std::lerp(range.from, range.to, i / last);
        engine::CaseInputs in = lineInPipe;
        in.massFlow = lineInPipe.massFlow * fraction;
        points.push_back(TurndownPoint{fraction, in.massFlow, CalculateSweepCase(in, erosionalC)});
    }
    return points;
}

}  // namespace corvane::sizing
