#pragma once
// What the user is told when a calculation stops: which method could not be
// computed and which of the fourteen inputs it works from, so that the input
// to correct can be found.

#include <array>
#include <string_view>

#include <QString>

#include "engine/casefields.h"

namespace corvane::app {

struct StepInputs {
    std::string_view method;  // "Eaton holdup"
    // The inputs (QuantBox1 indices) the step computes from, directly or
    // through the flow quantities of step 1 it uses.
    std::array<bool, engine::kInputFields.size()> uses;
};

// Step k of the calculation is entry k - 1.
const std::array<StepInputs, engine::kStepCount> &calculationSteps();

// "Eaton holdup could not be computed from Flow, Pressure (g), ..., Mass
// Fraction." for step 3; the second line under "Please, enter the correct
// data". Steps outside 1..14 give an empty text.
QString calculationFailureDetail(int failedStep);

}  // namespace corvane::app
