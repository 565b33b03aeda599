#pragma once
// The axes of the plots of the tool windows: where the ticks of a linear
// axis go. The values are in the axis's own (shown) unit.

#include <vector>

namespace corvane::ui {

// Evenly spaced "round" tick values (1, 2 or 5 times a power of ten) that
// cover [low, high]; at most about `count` + 2 of them. Empty when the range
// is not finite, not increasing, or `count` is below 1.
std::vector<double> NiceTicks(double low, double high, int count);

}  // namespace corvane::ui
