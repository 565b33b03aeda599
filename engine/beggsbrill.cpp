#include "engine/beggsbrill.h"

#include "engine/checked.h"

namespace corvane::engine {

std::optional<double> BeggsBrillHoldup(const CaseInputs &in, const DerivedFlow &flow,
                                       double liquidVelocityNumber)
{
    FiniteGuard g;
    const Checked lambda = g(flow.noSlipLiquidFraction);
    const Checked Fr = g(flow.froude);
    const Checked nLV = g(liquidVelocityNumber);
    const Checked theta = g(in.inclination);

    const Checked X = log(lambda);
    const Checked L1 = exp(-4.62 - X * (3.757 + X * (0.481 + 0.0207 * X)));
    const Checked L2 = exp(1.061 + X * (-4.602 + X * (-1.609 + X * (-0.179 + 0.000635 * (X * X)))));

    const bool segregated = Fr < L1;
    const bool intermittent = !segregated && Fr < L2 && lambda > 0.01;

    // Each horizontal holdup is a power below 1 of lambda over a power below
    // 1 of Fr. With both positive (and finite, as everything the guard
    // passed) each is finite: (1.8e308)^0.5824 < 1e180 and
    // (4.9e-324)^0.0868 > 1e-29. Then only the one that applies is computed;
    // otherwise all three are, so that a failure in any of them fails the
    // step as before.
    const bool computeAll = !(lambda > 0 && Fr > 0);
    const auto horizontalHoldup = [&](bool applies, double a, double lambdaPower, double froudePower) {
        return applies || computeAll ? a * pow(lambda, lambdaPower) / pow(Fr, froudePower) : g(0);
    };
    const Checked hSegregated = horizontalHoldup(segregated, 0.98, 0.4846, 0.0868);
    const Checked hIntermittent = horizontalHoldup(intermittent, 0.845, 0.5351, 0.0173);
    const Checked hDistributed = horizontalHoldup(!segregated && !intermittent, 1.065, 0.5824, 0.0609);

    const Checked cSegregated =
        (1 - lambda) * log(0.011 * pow(nLV, 3.539) / pow(lambda, 3.768) / pow(Fr, 1.614));
    const Checked cIntermittent =
        (1 - lambda) * log(2.96 * pow(lambda, 0.305) * pow(Fr, 0.0978) / pow(nLV, 0.4473));

    double h0 = hDistributed.value();
    double c = 0;
    if (segregated) {
        h0 = hSegregated.value();
        c = cSegregated.value();
    } else if (intermittent) {
        h0 = hIntermittent.value();
        c = cIntermittent.value();
    }
    // The horizontal holdup is never below the no-slip fraction.
    if (h0 < lambda.value())
        h0 = lambda.value();

    const Checked cDownhill =
        (1 - lambda) * log(4.7 * pow(nLV, 0.1244) / pow(lambda, 0.3692) / pow(Fr, 0.5056));
    if (theta < 0)
        c = cDownhill.value();
    if (!(c > 0))
        c = 0;

    // 0.0314159265 = 1.8 pi / 180, degrees -> radians of 1.8 theta, kept to
    // these nine digits.
    const Checked s = sin(0.0314159265 * theta);
    const Checked psi = 1 + g(c) * (s - pow(s, 3.0) / 3);
    Checked H = g(h0) * psi;
    if (H < 0)
        H = g(0);
    if (H > 1)
        H = g(1);
    return g.result(H.value());
}

std::optional<double> BeggsBrillGradient(const DerivedFlow &flow, double beggsBrillHoldup,
                                         double duklerNoSlipGradient)
{
    FiniteGuard g;
    const Checked lambda = g(flow.noSlipLiquidFraction);
    const Checked H = g(beggsBrillHoldup);

    const Checked y = lambda / (H * H);
    Checked S = g(0);
    if (y <= 1 || y >= 1.2) {
        const Checked l = log(y);
        S = l / (-0.0523 + 3.182 * l - 0.8725 * (l * l) + 0.01853 * pow(l, 4.0));
    } else {
        S = log(2.2 * y - 1.2);
    }
    const Checked gradient = g(duklerNoSlipGradient) * exp(S);
    return g.result(gradient.value());
}

}  // namespace corvane::engine
