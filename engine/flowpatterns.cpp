#include "engine/flowpatterns.h"

#include "engine/checked.h"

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
    const Checked psi = (0.073 / sigma) * pow((muL / 0.001) * (densityRatio * densityRatio), 1.0 / 3);
    const Checked lambdaB = pow((rhoG / 1.2) * (rhoL / 1000), 0.5);
    const Checked bx = (GL / Gg) * lambdaB * psi;
    const Checked by = Gg / lambdaB;  // kg/(m^2 s)

    const Checked stratified = 28.5 * pow(bx, -0.71);
    const Checked wave = pow(0.011 + 0.00122 * pow(bx, 1.42), -0.5);
    const Checked bubble = 2600 / bx;
    const Checked plug = 2.55 * pow(bx, -0.19);
    const Checked slug = 0.03 * pow(bx, 1.25) + stratified;  // + 28.5 Bx^-0.71
    const Checked annular = pow(3030 * pow(bx, -1.44) + 818, 0.55);

    const char *name;
    if (by < stratified) {
        name = by < wave ? "Stratified" : "Waves";
    } else {
        name = by < slug ? "Slug" : by < annular ? "Annular" : "Mist";
        if (bx > 150) {
            if (by > bubble)
                name = "Bubbles";
            if (by < plug)
                name = "Plug";
        }
    }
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

    const Checked T = pow((g(lm.liquidGradient) / (rhoL - rhoG)) / kStandardGravity, 0.5);
    const Checked F =
        g(flow.gasSuperficialVelocity) * pow(rhoG / ((rhoL - rhoG) * D * kStandardGravity), 0.5);
    const Checked K = F * pow(g(lm.liquidReynolds), 0.5);

    const Checked fB = pow(1.28 * (pow(X, 0.1) + pow(X, 1.12)), -1.42);
    const Checked kB = pow(0.145 * pow(X, -0.36) + 0.24 * pow(X, 0.36), -1.8);
    const Checked tB = pow(0.01 * X + 0.52 * pow(X, 0.28), -0.5);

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
    const Checked R = g(flow.gasVolumeFlow) / g(flow.liquidVolumeFlow);

    const Checked rPower = pow(R, -0.9);
    const Checked wave = 6.5 * rPower;
    const Checked foam = 5 * rPower;
    const Checked plug =
        pow(0.0016 * pow(R, 3.6) + 0.031 * pow(R, 4.0) * pow(1 + 1580 * pow(R, -3.25), -1.24), -0.25);
    const Checked bubble = 0.24 * pow(R, -1.2);

    const char *name = "Annular/M";
    if (VsL < bubble)
        name = "Bubbles";
    else if (VsL < plug)
        name = "Plug";
    else if (VsL < foam)
        name = "Foam";
    else if (VsL < wave)
        name = "Waves";
    return g.result(PatternResult{MapPoint{R.value(), VsL.value()}, name});
}

}  // namespace corvane::engine
