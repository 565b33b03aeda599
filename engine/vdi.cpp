#include "engine/vdi.h"

#include "engine/checked.h"

namespace corvane::engine {

namespace {

// The powers of the mass-flux ratio that both directions share, so that
// each is computed once.
struct XiTerms {
    Checked xi;
    Checked xi04;        // xi^0.4
    Checked xiM08;       // xi^-0.8
    Checked commonTerm;  // (1 + 16 xi^-0.4)^-1, the same in both directions
};

// Phi = [ (1 + a xi^0.4)^-1 + (b xi^-0.8 + c xi)^-2 + (1 + 16 xi^-0.4)^-1 ]^-0.25
Checked Phi(Checked a, Checked b, Checked c, const XiTerms &t)
{
    return pow(pow(1 + a * t.xi04, -1.0) + pow(b * t.xiM08 + c * t.xi, -2.0) + t.commonTerm, -0.25);
}

}  // namespace

std::optional<VdiResult> VdiGradients(const CaseInputs &in, const DerivedFlow &flow, double noSlipDensity)
{
    FiniteGuard g;
    const Checked x = g(in.gasMassFraction);
    const Checked muL = g(in.liquidViscosity);
    const Checked muG = g(in.gasViscosity);
    const Checked rhoL = g(in.liquidDensity);
    const Checked rhoG = g(in.gasDensity);
    const Checked sigma = g(in.surfaceTension);
    const Checked D = g(in.innerDiameter);
    const Checked Vm = g(flow.mixtureVelocity);
    const Checked Gt = g(flow.totalMassFlux);
    const Checked Fr = g(flow.froude);
    const Checked rhoNs = g(noSlipDensity);

    const Checked muMc = muG * muL / (x * (muL - muG) + muG);
    const Checked re = D * Vm * rhoNs / muMc;
    const Checked we = Gt * Gt * D / rhoNs / sigma;
    const Checked rr = rhoG / rhoL;
    const Checked mr = muL / muG;
    const Checked xi = g(flow.liquidMassFlux) / g(flow.gasMassFlux);
    const XiTerms xiTerms{xi, pow(xi, 0.4), pow(xi, -0.8), pow(1 + 16 * pow(xi, -0.4), -1.0)};
    const Checked frFifth = pow(Fr, 0.2);

    const Checked aH = 0.6 * pow(Fr, 0.08) * mr;
    const Checked bH = 1.6 * pow(Fr, 0.4) * pow(rr, 0.6) * pow(mr, 0.3);
    const Checked cH = 0.02 * frFifth * pow(we, 0.17) * pow(rr, 0.47);
    const Checked phiH = Phi(aH, bH, cH, xiTerms);

    const Checked aV = 50 * pow(Fr, -0.37) * pow(rr, 0.2) * mr;
    const Checked bV = 4.1 * pow(rr, 0.55) * mr;
    const Checked cV = 0.01 * frFifth * pow(we, 0.05);
    const Checked phiV = Phi(aV, bV, cV, xiTerms);

    const Checked laminar = 64 / re;
    const Checked blasius = 0.3164 / pow(re, 0.25);
    const Checked third = 0.036 / pow(re, 0.1);
    const Checked f = pow(laminar * laminar + blasius * blasius + third * third, 0.5);
    const Checked dp0 = f * rhoNs * (Vm * Vm) / 2 / D;

    const Checked Kr = g(flow.roughnessFactor);
    const Checked horizontal = Kr * phiH * dp0;
    const Checked vertical = Kr * phiV * dp0;
    return g.result(VdiResult{horizontal.value(), vertical.value()});
}

}  // namespace corvane::engine
