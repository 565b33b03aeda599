/*
 * Computes the Lockhart-Martinelli gradient and holdup on Checked numbers. The gradient builds
 * each phase's superficial Reynolds number and alone-flow gradient, then X and the multiplier. It
 * returns those intermediates as well, so TaitelDuklerPattern can reuse them. The holdup needs
 * only X.
 */
#include "engine/lockhartmartinelli.h"

#include "engine/checked.h"

namespace corvane::engine {

std::optional<LockhartMartinelliResult> LockhartMartinelliGradient(const CaseInputs &in,
                                                                   const DerivedFlow &flow)
{
    FiniteGuard g;
    const Checked D = g(in.innerDiameter);
    const Checked VsL = g(flow.liquidSuperficialVelocity);
    const Checked VsG = g(flow.gasSuperficialVelocity);
    const Checked rhoL = g(in.liquidDensity);
    const Checked rhoG = g(in.gasDensity);
    const Checked Kr = g(flow.roughnessFactor);

    const Checked reL = D * VsL * rhoL / g(in.liquidViscosity);
    const Checked reG = D * VsG * rhoG / g(in.gasViscosity);

    // A phase is laminar below 1000, or below 2000 when the other phase is also below 2000. Re_L =
    // 1500 with Re_G = 3000 makes the liquid turbulent.
    const bool liquidLaminar = reL < 1000 || (reL < 2000 && reG < 2000);
    const Checked fL = liquidLaminar ? 64 / reL : Kr * 0.184 / pow(reL, 0.2);
    const bool gasLaminar = reG < 1000 || (reG < 2000 && reL < 2000);
    const Checked fG = gasLaminar ? 64 / reG : Kr * 0.184 / pow(reG, 0.2);

    const Checked dpL = fL * rhoL * (VsL * VsL) / 2 / D;
    const Checked dpG = fG * rhoG * (VsG * VsG) / 2 / D;
    const Checked X = pow(dpL / dpG, 0.5);

    double n = 0.55;
    double m = 1.815;
    // The tests are strict. Re_L = 2000 exactly with Re_G = 5000 fails both branches and keeps n =
    // 0.55, m = 1.815.
    if (reL < 2000 && reG < 2000) {
        n = 0.66;
        m = 1.51;
    } else if (reL > 2000 && reG > 1000) {
        n = 0.504;
        m = 1.98;
    }
    const Checked phiG2 = pow(1 + pow(X, n), 2 * m);
    const Checked gradient = phiG2 * dpG;
    return g.result(LockhartMartinelliResult{gradient.value(), reL.value(), reG.value(), dpL.value(),
                                             dpG.value(), X.value()});
}

std::optional<double> LockhartMartinelliHoldup(double parameterX)
{
    FiniteGuard g;
    const Checked X = g(parameterX);
    // l is evaluated before the branch, so X <= 0 fails even though X < 0.07 would otherwise
    // choose alpha = 1.
    const Checked l = log(X);

    Checked alpha = g(0);
    if (X < 0.07) {
        alpha = g(1);
    } else if (X > 100) {
        alpha = g(0);
    } else {
        alpha = exp(-(0.2594 + l * (0.1435 + l * (0.02693 + l * (0.00238 + 5.805e-5 * pow(l, 3.0))))));
    }
    const Checked holdup = 1 - alpha;
    return g.result(holdup.value());
}

}  // namespace corvane::engine
