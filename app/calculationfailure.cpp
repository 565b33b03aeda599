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

}  // namespace

QString calculationFailureDetail(int failedStep)
{
    if (failedStep < 1 || failedStep > engine::kStepCount)
        return {};
    const StepInputs &step = engine::kStepInputs[std::size_t(failedStep - 1)];
    QStringList inputs;
    for (std::size_t i = 0; i < kInputNames.size(); ++i)
        if (step.uses[i])
            inputs << QLatin1String(kInputNames[i]);
    return QStringLiteral("%1 could not be computed from %2.")
        .arg(QLatin1String(step.method.data(), qsizetype(step.method.size())),
             inputs.join(QStringLiteral(", ")));
}

}  // namespace corvane::app
