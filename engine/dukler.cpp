/*
 * Computes the two Dukler gradients as f rho Vm^2 / (2 D), with f = 64/Re up to Re = 2000 and Kr
 * times FrictionFactor above it. The no-slip case weights density and viscosity by lambda and
 * returns both for later steps. The constant-slip case weights the densities by lambda^2/H and (1
 * - lambda)^2/(1 - H), uses the no-slip viscosity, and scales f by a factor r built from ln
 * lambda.
 */
#include "engine/dukler.h"

#include "engine/checked.h"
#include "engine/frictionfactor.h"

namespace corvane::engine {

std::optional<DuklerNoSlipResult> DuklerNoSlipGradient(const CaseInputs &in, const DerivedFlow &flow)
{
    FiniteGuard g;
    const Checked lambda = g(flow.noSlipLiquidFraction);
    const Checked D = g(in.innerDiameter);
    const Checked Vm = g(flow.mixtureVelocity);

    const Checked rhoNs = lambda * g(in.liquidDensity) + (1 - lambda) * g(in.gasDensity);
    const Checked muNs = lambda * g(in.liquidViscosity) + (1 - lambda) * g(in.gasViscosity);
    const Checked reNs = D * Vm * rhoNs / muNs;
    // Kr is applied to the turbulent branch only.
    const Checked fNs = reNs > 2000
                            ? g(flow.roughnessFactor) * g.take(FrictionFactor(0, D.value(), reNs.value()))
                            : 64 / reNs;
    // A Reynolds number of exactly 2000 took the laminar branch above.
    const Checked gradient = fNs * rhoNs * (Vm * Vm) / 2 / D;
    return g.result(DuklerNoSlipResult{gradient.value(), rhoNs.value(), muNs.value()});
}

std::optional<double> DuklerConstantSlipGradient(const CaseInputs &in, const DerivedFlow &flow,
                                                 double hughmarkHoldup, double noSlipViscosity)
{
    FiniteGuard g;
    const Checked lambda = g(flow.noSlipLiquidFraction);
    const Checked hH = g(hughmarkHoldup);
    const Checked D = g(in.innerDiameter);
    const Checked Vm = g(flow.mixtureVelocity);

    // A Hughmark holdup of exactly 0 or 1 divides by zero here and fails the step.
    const Checked rhoK = (lambda * lambda / hH) * g(in.liquidDensity) +
                         ((1 - lambda) * (1 - lambda) / (1 - hH)) * g(in.gasDensity);
    const Checked muNs = g(noSlipViscosity);
    const Checked reK = D * Vm * rhoK / muNs;
    // lambda = 0 (all gas) makes the logarithm fail, while lambda = 1 gives l = 0 and so r = 1.
    const Checked l = log(lambda);
    const Checked r =
        1 - l / (1.281 + 0.478 * l + 0.444 * (l * l) + 0.094 * pow(l, 3.0) + 0.00843 * pow(l, 4.0));
    const Checked fK = reK > 2000
                           ? r * g(flow.roughnessFactor) * g.take(FrictionFactor(0, D.value(), reK.value()))
                           : r * 64 / reK;
    const Checked gradient = fK * rhoK * (Vm * Vm) / 2 / D;
    return g.result(gradient.value());
}

}  // namespace corvane::engine
