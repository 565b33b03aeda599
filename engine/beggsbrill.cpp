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

    const Checked hSegregated = 0.98 * pow(lambda, 0.4846) / pow(Fr, 0.0868);
    const Checked hIntermittent = 0.845 * pow(lambda, 0.5351) / pow(Fr, 0.0173);
    const Checked hDistributed = 1.065 * pow(lambda, 0.5824) / pow(Fr, 0.0609);

    const Checked cSegregated =
        (1 - lambda) * log(0.011 * pow(nLV, 3.539) / pow(lambda, 3.768) / pow(Fr, 1.614));
    const Checked cIntermittent =
        (1 - lambda) * log(2.96 * pow(lambda, 0.305) * pow(Fr, 0.0978) / pow(nLV, 0.4473));

    double h0 = hDistributed.value();
    double c = 0;
    if (Fr < L1) {
        h0 = hSegregated.value();
        c = cSegregated.value();
    } else if (Fr < L2 && lambda > 0.01) {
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
