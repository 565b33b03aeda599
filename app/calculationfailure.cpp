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

// Input indices: 0 flow, 1 temperature, 2 gauge pressure, 3 atmospheric
// pressure, 4 liquid density, 5 liquid viscosity, 6 surface tension,
// 7 diameter, 8 thickness, 9 roughness, 10 angle, 11 gas density, 12 gas
// viscosity, 13 mass fraction.
constexpr std::array<bool, 14> uses(std::initializer_list<int> inputs)
{
    std::array<bool, 14> used{};
    for (const int i : inputs)
        used[std::size_t(i)] = true;
    return used;
}

// Every step past the first works from the flow quantities of step 1, and
// through them from the flow, the two densities, the diameter and the mass
// fraction; the roughness enters through the roughness factor of the
// pressure-drop steps.
const std::array<StepInputs, engine::kStepCount> kSteps{{
    {"The flow quantities", uses({0, 4, 7, 9, 11, 13})},
    {"Hughmark holdup", uses({0, 4, 5, 7, 11, 12, 13})},
    {"Eaton holdup", uses({0, 2, 3, 4, 5, 6, 7, 11, 13})},
    {"Beggs-Brill holdup", uses({0, 4, 6, 7, 10, 11, 13})},
    {"The no-slip liquid fraction", uses({0, 4, 7, 11, 13})},
    {"Dukler pressure drop without slip", uses({0, 4, 5, 7, 9, 11, 12, 13})},
    {"Dukler pressure drop with constant slip", uses({0, 4, 5, 7, 9, 11, 12, 13})},
    {"VDI pressure drop", uses({0, 4, 5, 6, 7, 9, 11, 12, 13})},
    {"Beggs-Brill pressure drop", uses({0, 4, 5, 6, 7, 9, 10, 11, 12, 13})},
    {"Lockhart-Martinelli pressure drop", uses({0, 4, 5, 7, 9, 11, 12, 13})},
    {"Lockhart-Martinelli holdup", uses({0, 4, 5, 7, 9, 11, 12, 13})},
    {"Baker flow pattern", uses({0, 4, 5, 6, 7, 11, 13})},
    {"Taitel-Dukler flow pattern", uses({0, 4, 5, 7, 9, 11, 12, 13})},
    {"Govier flow pattern", uses({0, 4, 7, 11, 13})},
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
