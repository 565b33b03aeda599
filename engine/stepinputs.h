#pragma once
// Each step of the calculation as a sentence names it, and the inputs it
// computes from: what a front-end tells the user when a calculation stops
// ("Eaton holdup could not be computed from Flow, ..."), and which results
// an edited input takes away. Every step past the first works from the flow
// quantities of step 1, and through them from the flow, the two densities,
// the diameter and the mass fraction; the roughness enters through the
// roughness factor of the pressure-drop steps. The temperature and the wall
// thickness enter no step.

#include <array>
#include <initializer_list>
#include <string_view>

#include "engine/casefields.h"
#include "engine/caserecords.h"

namespace corvane::engine {

struct StepInputs {
    std::string_view method;  // "Eaton holdup"
    // The inputs (kInputFields order) the step computes from, directly or
    // through the flow quantities of step 1 it uses.
    std::array<bool, kInputFields.size()> uses;
};

namespace detail {

using Input = double CaseInputs::*;

constexpr std::array<bool, kInputFields.size()> Uses(std::initializer_list<Input> inputs)
{
    std::array<bool, kInputFields.size()> used{};
    for (const Input input : inputs)
        for (std::size_t k = 0; k < used.size(); ++k)
            if (kInputFields[k].member == input)
                used[k] = true;
    return used;
}

inline constexpr Input kFlow = &CaseInputs::massFlow;
inline constexpr Input kPressure = &CaseInputs::gaugePressure;
inline constexpr Input kAtmospheric = &CaseInputs::atmosphericPressure;
inline constexpr Input kLiquidDensity = &CaseInputs::liquidDensity;
inline constexpr Input kLiquidViscosity = &CaseInputs::liquidViscosity;
inline constexpr Input kSurfaceTension = &CaseInputs::surfaceTension;
inline constexpr Input kDiameter = &CaseInputs::innerDiameter;
inline constexpr Input kRoughness = &CaseInputs::roughness;
inline constexpr Input kAngle = &CaseInputs::inclination;
inline constexpr Input kGasDensity = &CaseInputs::gasDensity;
inline constexpr Input kGasViscosity = &CaseInputs::gasViscosity;
inline constexpr Input kMassFraction = &CaseInputs::gasMassFraction;

}  // namespace detail

// Step k of the calculation is entry k - 1.
inline constexpr std::array<StepInputs, kStepCount> kStepInputs = [] {
    using namespace detail;
    return std::array<StepInputs, kStepCount>{{
        {"The flow quantities",
         Uses({kFlow, kLiquidDensity, kDiameter, kRoughness, kGasDensity, kMassFraction})},
        {"Hughmark holdup", Uses({kFlow, kLiquidDensity, kLiquidViscosity, kDiameter, kGasDensity,
                                  kGasViscosity, kMassFraction})},
        {"Eaton holdup", Uses({kFlow, kPressure, kAtmospheric, kLiquidDensity, kLiquidViscosity,
                               kSurfaceTension, kDiameter, kGasDensity, kMassFraction})},
        {"Beggs-Brill holdup",
         Uses({kFlow, kLiquidDensity, kSurfaceTension, kDiameter, kAngle, kGasDensity, kMassFraction})},
        {"The no-slip liquid fraction", Uses({kFlow, kLiquidDensity, kDiameter, kGasDensity, kMassFraction})},
        {"Dukler pressure drop without slip", Uses({kFlow, kLiquidDensity, kLiquidViscosity, kDiameter,
                                                    kRoughness, kGasDensity, kGasViscosity, kMassFraction})},
        {"Dukler pressure drop with constant slip",
         Uses({kFlow, kLiquidDensity, kLiquidViscosity, kDiameter, kRoughness, kGasDensity, kGasViscosity,
               kMassFraction})},
        {"VDI pressure drop", Uses({kFlow, kLiquidDensity, kLiquidViscosity, kSurfaceTension, kDiameter,
                                    kRoughness, kGasDensity, kGasViscosity, kMassFraction})},
        {"Beggs-Brill pressure drop",
         Uses({kFlow, kLiquidDensity, kLiquidViscosity, kSurfaceTension, kDiameter, kRoughness, kAngle,
               kGasDensity, kGasViscosity, kMassFraction})},
        {"Lockhart-Martinelli pressure drop", Uses({kFlow, kLiquidDensity, kLiquidViscosity, kDiameter,
                                                    kRoughness, kGasDensity, kGasViscosity, kMassFraction})},
        {"Lockhart-Martinelli holdup", Uses({kFlow, kLiquidDensity, kLiquidViscosity, kDiameter, kRoughness,
                                             kGasDensity, kGasViscosity, kMassFraction})},
        {"Baker flow pattern", Uses({kFlow, kLiquidDensity, kLiquidViscosity, kSurfaceTension, kDiameter,
                                     kGasDensity, kMassFraction})},
        {"Taitel-Dukler flow pattern", Uses({kFlow, kLiquidDensity, kLiquidViscosity, kDiameter, kRoughness,
                                             kGasDensity, kGasViscosity, kMassFraction})},
        {"Govier flow pattern", Uses({kFlow, kLiquidDensity, kDiameter, kGasDensity, kMassFraction})},
    }};
}();

}  // namespace corvane::engine
