#include "app/calculationfailure.h"

#include <QStringList>

namespace corvane::app {

namespace {

// The inputs as the window names them; the two densities and viscosities
// carry their group.
constexpr std::array<const char *, engine::kInputFields.size()> kInputNames{
    "Flow",           "Temperature",      "Pressure (g)",    "Atm. Pressure",
    "Liquid Density", "Liquid Viscosity", "Surface tension", "Int. Diameter",
    "Thickness",      "Roughness",        "Angle",           "Gas Density",
    "Gas Viscosity",  "Mass Fraction",
};

using engine::CaseInputs;
using Input = double CaseInputs::*;

// The inputs a step works from, as flags in kInputFields order.
constexpr std::array<bool, engine::kInputFields.size()> uses(std::initializer_list<Input> inputs)
{
    std::array<bool, engine::kInputFields.size()> used{};
    for (const Input input : inputs)
        for (std::size_t k = 0; k < used.size(); ++k)
            if (engine::kInputFields[k].member == input)
                used[k] = true;
    return used;
}

constexpr Input kFlow = &CaseInputs::massFlow;
constexpr Input kPressure = &CaseInputs::gaugePressure;
constexpr Input kAtmospheric = &CaseInputs::atmosphericPressure;
constexpr Input kLiquidDensity = &CaseInputs::liquidDensity;
constexpr Input kLiquidViscosity = &CaseInputs::liquidViscosity;
constexpr Input kSurfaceTension = &CaseInputs::surfaceTension;
constexpr Input kDiameter = &CaseInputs::innerDiameter;
constexpr Input kRoughness = &CaseInputs::roughness;
constexpr Input kAngle = &CaseInputs::inclination;
constexpr Input kGasDensity = &CaseInputs::gasDensity;
constexpr Input kGasViscosity = &CaseInputs::gasViscosity;
constexpr Input kMassFraction = &CaseInputs::gasMassFraction;

// Every step past the first works from the flow quantities of step 1, and
// through them from the flow, the two densities, the diameter and the mass
// fraction; the roughness enters through the roughness factor of the
// pressure-drop steps.
const std::array<StepInputs, engine::kStepCount> kSteps{{
    {"The flow quantities", uses({kFlow, kLiquidDensity, kDiameter, kRoughness, kGasDensity, kMassFraction})},
    {"Hughmark holdup",
     uses({kFlow, kLiquidDensity, kLiquidViscosity, kDiameter, kGasDensity, kGasViscosity, kMassFraction})},
    {"Eaton holdup", uses({kFlow, kPressure, kAtmospheric, kLiquidDensity, kLiquidViscosity, kSurfaceTension,
                           kDiameter, kGasDensity, kMassFraction})},
    {"Beggs-Brill holdup",
     uses({kFlow, kLiquidDensity, kSurfaceTension, kDiameter, kAngle, kGasDensity, kMassFraction})},
    {"The no-slip liquid fraction", uses({kFlow, kLiquidDensity, kDiameter, kGasDensity, kMassFraction})},
    {"Dukler pressure drop without slip", uses({kFlow, kLiquidDensity, kLiquidViscosity, kDiameter,
                                                kRoughness, kGasDensity, kGasViscosity, kMassFraction})},
    {"Dukler pressure drop with constant slip",
     uses({kFlow, kLiquidDensity, kLiquidViscosity, kDiameter, kRoughness, kGasDensity, kGasViscosity,
           kMassFraction})},
    {"VDI pressure drop", uses({kFlow, kLiquidDensity, kLiquidViscosity, kSurfaceTension, kDiameter,
                                kRoughness, kGasDensity, kGasViscosity, kMassFraction})},
    {"Beggs-Brill pressure drop", uses({kFlow, kLiquidDensity, kLiquidViscosity, kSurfaceTension, kDiameter,
                                        kRoughness, kAngle, kGasDensity, kGasViscosity, kMassFraction})},
    {"Lockhart-Martinelli pressure drop", uses({kFlow, kLiquidDensity, kLiquidViscosity, kDiameter,
                                                kRoughness, kGasDensity, kGasViscosity, kMassFraction})},
    {"Lockhart-Martinelli holdup", uses({kFlow, kLiquidDensity, kLiquidViscosity, kDiameter, kRoughness,
                                         kGasDensity, kGasViscosity, kMassFraction})},
    {"Baker flow pattern",
     uses({kFlow, kLiquidDensity, kLiquidViscosity, kSurfaceTension, kDiameter, kGasDensity, kMassFraction})},
    {"Taitel-Dukler flow pattern", uses({kFlow, kLiquidDensity, kLiquidViscosity, kDiameter, kRoughness,
                                         kGasDensity, kGasViscosity, kMassFraction})},
    {"Govier flow pattern", uses({kFlow, kLiquidDensity, kDiameter, kGasDensity, kMassFraction})},
}};

}  // namespace

const std::array<StepInputs, engine::kStepCount> &calculationSteps()
{
    return kSteps;
}

QString calculationFailureDetail(int failedStep)
{
    if (failedStep < 1 || failedStep > engine::kStepCount)
        return {};
    const StepInputs &step = kSteps[std::size_t(failedStep - 1)];
    QStringList inputs;
    for (std::size_t i = 0; i < kInputNames.size(); ++i)
        if (step.uses[i])
            inputs << QLatin1String(kInputNames[i]);
    return QStringLiteral("%1 could not be computed from %2.")
        .arg(QLatin1String(step.method.data(), qsizetype(step.method.size())),
             inputs.join(QStringLiteral(", ")));
}

}  // namespace corvane::app
