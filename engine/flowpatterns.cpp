/*
 * Classifies one case on three flow-pattern maps. Each function reads its inputs into a
 * FiniteGuard, computes the map coordinates on Checked numbers, and passes them to the boundary
 * decisions shared with the charts. It then returns through g.result, which is empty when any
 * step, including the boundary curves, had no finite result. TaitelDuklerPattern needs a
 * LockhartMartinelliResult computed first, because its dPL, X and Re_L come from it.
 */
#include "engine/flowpatterns.h"

#include "engine/checked.h"
#include "engine/mapboundaries.h"

namespace corvane::engine {

std::optional<PatternResult> BakerPattern(const CaseInputs &in, const DerivedFlow &flow)
{
    FiniteGuard g;
    const Checked sigma = g(in.surfaceTension);
    const Checked muL = g(in.liquidViscosity);
    const Checked rhoL = g(in.liquidDensity);
    const Checked rhoG = g(in.gasDensity);
    const Checked GL = g(flow.liquidMassFlux);
    const Checked Gg = g(flow.gasMassFlux);

    // Baker's property corrections, relative to water (0.073 N/m, 1 mPa s,
    // 1000 kg/m^3) and air (1.2 kg/m^3).
    const Checked densityRatio = 1000 / rhoL;
    // For water (0.073 N/m, 0.001 Pa s, 1000 kg/m^3) every ratio here is 1, so psi = 1 and it only
    // departs from 1 as the liquid departs from water.
    const Checked psi = (0.073 / sigma) * pow((muL / 0.001) * (densityRatio * densityRatio), 1.0 / 3);
    // Air over water gives (1 x 1)^0.5 = 1. A gas ten times denser than air over water gives
    // lambdaB = sqrt(10) = 3.16, which lowers By.
    const Checked lambdaB = pow((rhoG / 1.2) * (rhoL / 1000), 0.5);
    const Checked bx = (GL / Gg) * lambdaB * psi;
    const Checked by = Gg / lambdaB;  // kg/(m^2 s)

    // BakerRegion runs on Checked values, so its six curves are checked too. Bx = 0, for example,
    // makes Bx^-0.71 infinite and empties the result even though a name was picked.
    const char *name = BakerRegion(bx, by);
    return g.result(PatternResult{MapPoint{bx.value(), by.value()}, name});
}

std::optional<const char *> TaitelDuklerPattern(const CaseInputs &in, const DerivedFlow &flow,
                                                const LockhartMartinelliResult &lm)
{
    FiniteGuard g;
    const Checked rhoL = g(in.liquidDensity);
    const Checked rhoG = g(in.gasDensity);
    const Checked D = g(in.innerDiameter);
    const Checked X = g(lm.parameterX);

    // rhoL - rhoG sits under a square root here and in F. Equal densities divide by zero, and rhoL
    // < rhoG gives a negative base, so both fail.
    const Checked T = pow((g(lm.liquidGradient) / (rhoL - rhoG)) / kStandardGravity, 0.5);
    const Checked F =
        g(flow.gasSuperficialVelocity) * pow(rhoG / ((rhoL - rhoG) * D * kStandardGravity), 0.5);
    const Checked K = F * pow(g(lm.liquidReynolds), 0.5);

    const Checked fB = pow(1.28 * (pow(X, 0.1) + pow(X, 1.12)), -1.42);
    const Checked kB = pow(0.145 * pow(X, -0.36) + 0.24 * pow(X, 0.36), -1.8);
    const Checked tB = pow(0.01 * X + 0.52 * pow(X, 0.28), -0.5);

    // Starting from the fallback and overwriting down an else-if chain reproduces the first-match
    // order. T and T_b only decide once F >= F_b and X >= 1.6.
    const char *name = "Intermitent";
    if (F < fB && K < kB)
        name = "Stratified";
    else if (F < fB)
        name = "Waves";
    else if (X < 1.6)
        name = "Annular/M.";
    else if (T > tB)
        name = "Bubbles";
    return g.result(name);
}

std::optional<PatternResult> GovierPattern(const DerivedFlow &flow)
{
    FiniteGuard g;
    const Checked VsL = g(flow.liquidSuperficialVelocity);  // m/s
    // R is a ratio of volume flows. QL = 0 makes it non-finite and empties the result.
    const Checked R = g(flow.gasVolumeFlow) / g(flow.liquidVolumeFlow);

    const char *name = GovierRegion(R, VsL);
    return g.result(PatternResult{MapPoint{R.value(), VsL.value()}, name});
}

}  // namespace corvane::engine
