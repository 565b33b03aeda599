#pragma once
// Turndown: one line in one pipe, its total mass flow swept over a range
// while everything else stays fixed. Each point is a full CalculateCase.

#include <optional>
#include <string>
#include <vector>

#include "engine/caserecords.h"
#include "sizing/linesizing.h"

namespace corvane::sizing {

// Fractions of the line's own mass flow; `points` evenly spaced from `from`
// to `to`, both ends included.
struct TurndownRange {
    double from = 0.10;
    double to = 1.50;
    int points = 100;
};

inline constexpr int kMaxTurndownPoints = 100000;

// Why a range cannot be swept, or an empty text when it can: both fractions
// finite and positive, `from` below `to`, 2..kMaxTurndownPoints points.
[[nodiscard]] std::string CheckTurndownRange(const TurndownRange &range);

struct TurndownPoint {
    double flowFraction = 0;  // of the line's mass flow
    double massFlow = 0;      // kg/s
    SweepCase c;
};

// The sweep, from `range.from` to `range.to`; the mass flow of each point is
// the line's mass flow times its fraction, and the end fractions are exactly
// `from` and `to`. Empty when the range does not pass CheckTurndownRange.
std::vector<TurndownPoint> Turndown(const engine::CaseInputs &lineInPipe, const TurndownRange &range,
                                    double erosionalC);

}  // namespace corvane::sizing
