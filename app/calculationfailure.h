#pragma once
// What the user is told when a calculation stops: which method could not be
// computed and which of the fourteen inputs it works from, so that the input
// to correct can be found.

#include <array>
#include <string_view>

#include <QString>

#include "engine/casefields.h"
#include "engine/stepinputs.h"

namespace corvane::app {

using engine::StepInputs;

// Step k of the calculation is entry k - 1.
inline const std::array<StepInputs, engine::kStepCount> &calculationSteps()
{
    return engine::kStepInputs;
}

// "Eaton holdup could not be computed from Flow, Pressure (g), ..., Mass
// Fraction." for step 3; the second line under "Please, enter the correct
// data". Steps outside 1..14 give an empty text.
QString calculationFailureDetail(int failedStep);

}  // namespace corvane::app
