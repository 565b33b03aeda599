#include "engine/holdup.h"

#include "engine/checked.h"

#include <bit>
#include <cstdint>

namespace corvane::engine {

std::optional<double> HughmarkHoldup(const CaseInputs &in, const DerivedFlow &flow)
{
    FiniteGuard g;
    const Checked D = g(in.innerDiameter);
    const Checked Gt = g(flow.totalMassFlux);
    const Checked muL = g(in.liquidViscosity);
    const Checked muG = g(in.gasViscosity);
    const Checked Fr = g(flow.froude);
    const Checked lambda = g(flow.noSlipLiquidFraction);

    // Fr^(1/8) and lambda^(1/4) are the same in every pass; a failure in
    // either fails the first pass just the same.
    const Checked froudeEighth = pow(Fr, 1.0 / 8);
    const Checked lambdaQuarter = pow(lambda, 1.0 / 4);

    // Ten passes. A pass depends on H alone, so once one gives H back to the
    // last bit, so would every later one: the loop may stop there with the
    // same result. A failed pass decides the outcome at once.
    Checked H = g(0.2632665);
    for (int pass = 0; pass < 10 && g.ok(); ++pass) {
        const Checked reH = D * Gt / (H * muL + (1 - H) * muG);
        const Checked Z = pow(reH, 1.0 / 6) * froudeEighth / lambdaQuarter;
        const Checked K = pow(439 * pow(Z, -4.0) + 3.81 * pow(Z, -0.27), -1.0 / 3);
        const Checked next = 1 - (1 - lambda) * K;
        const bool settled =
            std::bit_cast<std::uint64_t>(next.value()) == std::bit_cast<std::uint64_t>(H.value());
        H = next;
        if (settled)
            break;
    }
    return g.result(H.value());
}

std::optional<EatonResult> EatonHoldup(const CaseInputs &in, const DerivedFlow &flow)
{
    FiniteGuard g;
    const Checked VsL = g(flow.liquidSuperficialVelocity);
    const Checked VsG = g(flow.gasSuperficialVelocity);
    const Checked rhoL = g(in.liquidDensity);
    const Checked muL = g(in.liquidViscosity);
    const Checked sigma = g(in.surfaceTension);
    const Checked D = g(in.innerDiameter);

    const Checked velocityScale = pow((rhoL / kStandardGravity) / sigma, 0.25);  // s/m
    const Checked nLV = VsL * velocityScale;
    const Checked nGV = VsG * velocityScale;
    const Checked nD = D * pow((rhoL * kStandardGravity) / sigma, 0.5);
    const Checked nL = muL * pow((kStandardGravity / rhoL) / pow(sigma, 3.0), 0.25);
    const Checked absolutePressure = g(in.gaugePressure) + g(in.atmosphericPressure);  // Pa
    const Checked Xe = (pow(nLV, 0.575) / (nGV * pow(nD, 0.0277))) * pow(absolutePressure / 101008, 0.05) *
                       pow(nL / 0.00226, 0.1);
    const Checked holdup = g.take(EatonCurve(Xe.value()));
    return g.result(EatonResult{holdup.value(), nLV.value()});
}

std::optional<double> EatonCurve(double correlatingGroup)
{
    FiniteGuard g;
    const Checked Xe = g(correlatingGroup);
    const Checked L = log(Xe);
    const Checked M = log(0.11512 / Xe);
    const Checked hLow = 0.7726 + L * (0.264 + L * (0.005081 + L * (-0.005968 - 0.00050523 * L)));
    const Checked hHigh = 0.2274 + M * (-0.264 + M * (-0.005081 + M * (0.005968 + 0.00050523 * M)));

    double holdup = 1;
    if (Xe < 0.006)
        holdup = 0;
    else if (Xe < 0.3393)
        holdup = hLow.value();
    else if (Xe < 116.67)
        holdup = hHigh.value();
    return g.result(holdup);
}

}  // namespace corvane::engine
