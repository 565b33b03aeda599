#include "profile/pointgradient.h"

#include <algorithm>
#include <cmath>

#include "engine/calculatecase.h"
#include "engine/derivedflow.h"

namespace corvane::profile {

engine::CaseInputs LocalInputs(const engine::CaseInputs &line, double pressure, double degrees)
{
    engine::CaseInputs in = line;
    const double reference = line.gaugePressure + line.atmosphericPressure;  // p_ref, Pa absolute
    in.gaugePressure = pressure - line.atmosphericPressure;
    in.gasDensity = line.gasDensity * (pressure / reference);
    in.inclination = degrees;
    return in;
}

LocalCase CalculateLocal(const engine::CaseInputs &line, double pressure, double degrees)
{
    LocalCase local;
    local.inputs = LocalInputs(line, pressure, degrees);
    local.results = engine::CalculateCase(local.inputs);
    // Step 1 again, for the two velocities the results do not carry; the
    // same function on the same inputs.
    if (const auto flow = engine::ComputeDerivedFlow(local.inputs)) {
        local.mixtureVelocity = flow->mixtureVelocity;
        local.gasSuperficialVelocity = flow->gasSuperficialVelocity;
    }
    return local;
}

PointGradientResult GradientOf(const LocalCase &local, double pressure, const Slope &slope,
                               std::size_t method, bool acceleration)
{
    PointGradientResult r;
    if (!(pressure > local.inputs.atmosphericPressure)) {
        r.failure = GradientFailure::pressureUsedUp;
        return r;
    }
    const engine::ResultField gradientField = engine::kGradients[method];
    const engine::ResultField holdupField = engine::pairedHoldup(gradientField);
    // The last step the method needs: its gradient's and its holdup's.
    const int needed = std::max(engine::stepOf(gradientField), engine::stepOf(holdupField));
    if (local.results.failedStep && *local.results.failedStep <= needed) {
        r.failure = GradientFailure::calculation;
        r.failedStep = *local.results.failedStep;
        return r;
    }
    const auto &gradient = engine::numericResult(local.results, gradientField);
    const auto &holdup = engine::numericResult(local.results, holdupField);
    const auto density = engine::PairedDensity(local.results, local.inputs, gradientField);
    if (!gradient || !density || !local.mixtureVelocity || !local.gasSuperficialVelocity) {
        r.failure = GradientFailure::calculation;
        r.failedStep = engine::kDerivedFlowStep;
        return r;
    }

    PointGradient g;
    g.frictionGradient = *gradient;
    g.holdup = *holdup;
    g.mixtureDensity = *density;
    g.elevationGradient = g.mixtureDensity * kGravity * slope.sine;
    g.kineticEnergy =
        acceleration ? g.mixtureDensity * *local.mixtureVelocity * *local.gasSuperficialVelocity / pressure
                     : 0.0;
    if (!(g.kineticEnergy < 1)) {
        r.failure = GradientFailure::critical;
        return r;
    }
    g.gradient = -(g.frictionGradient + g.elevationGradient) / (1 - g.kineticEnergy);
    if (!std::isfinite(g.gradient) || !std::isfinite(g.kineticEnergy)) {
        r.failure = GradientFailure::calculation;
        r.failedStep = engine::kDerivedFlowStep;
        return r;
    }
    r.value = g;
    return r;
}

PointGradientResult PointGradientAt(const engine::CaseInputs &line, double pressure, const Slope &slope,
                                    std::size_t method, bool acceleration)
{
    return GradientOf(CalculateLocal(line, pressure, slope.degrees), pressure, slope, method, acceleration);
}

}  // namespace corvane::profile
