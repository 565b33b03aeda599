/*
 * Computes the step 1 quantities and the mixture density, each under one FiniteGuard, so any
 * non-finite intermediate empties the whole result. For W = 2 kg/s, x = 0.1, rhoL = 1000, rhoG =
 * 10 and D = 0.1 m: QL = 0.0018, QG = 0.02, A ≈ 0.0078540, Vm ≈ 2.776 m/s and lambda ≈ 0.0826.
 */
#include "engine/derivedflow.h"

#include "engine/checked.h"

namespace corvane::engine {

std::optional<DerivedFlow> ComputeDerivedFlow(const CaseInputs &in)
{
    FiniteGuard g;
    const Checked W = g(in.massFlow);
    const Checked x = g(in.gasMassFraction);
    const Checked D = g(in.innerDiameter);

    const Checked Wg = W * x;
    const Checked WL = W * (1 - x);
    const Checked QL = WL / g(in.liquidDensity);
    const Checked QG = Wg / g(in.gasDensity);
    const Checked Q = QL + QG;
    const Checked A = kPi * (D * D) / 4;
    const Checked Vm = Q / A;
    const Checked Gt = W / A;
    const Checked Gg = Wg / A;
    const Checked GL = WL / A;
    const Checked VsL = QL / A;
    const Checked VsG = QG / A;
    const Checked lambda = QL / Q;
    const Checked gasFraction = 1 - lambda;
    // Zero roughness gives Kr = 1. A negative roughness raises a negative number to 0.8 and fails
    // the step.
    const Checked Kr = pow(1 + 51 * pow(g(in.roughness) / D, 0.8), 0.5);
    const Checked Fr = (Vm * Vm / D) / kStandardGravity;

    return g.result(DerivedFlow{Wg.value(), WL.value(), QL.value(), QG.value(), Q.value(), A.value(),
                                Vm.value(), Gt.value(), Gg.value(), GL.value(), VsL.value(), VsG.value(),
                                lambda.value(), gasFraction.value(), Kr.value(), Fr.value()});
}

std::optional<double> AverageDensity(double holdup, double liquidDensity, double gasDensity)
{
    FiniteGuard g;
    const Checked H = g(holdup);
    // H is checked only for finiteness, not for lying in 0..1.
    const Checked rho = H * g(liquidDensity) + (1 - H) * g(gasDensity);
    return g.result(rho.value());
}

}  // namespace corvane::engine
