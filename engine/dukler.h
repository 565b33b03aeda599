#pragma once
// Frictional pressure gradients after Dukler, Wicks and Cleveland
// ("Frictional pressure drop in two-phase flow: A. A comparison of existing
// correlations" and "B. An approach through similarity analysis",
// AIChE Journal 10(1), 1964): case I without slip (homogeneous) and
// case II with constant slip.

#include <optional>

#include "engine/caserecords.h"

namespace corvane::engine {

struct DuklerNoSlipResult {
    double gradient = 0;         // Pa/m
    double noSlipDensity = 0;    // rho_ns, kg/m^3, reused by the VDI gradients
    double noSlipViscosity = 0;  // mu_ns, Pa s, reused by the constant-slip gradient
};

// Without slip. From lambda, rhoL, rhoG, muL, muG, D, Vm and Kr:
//   rho_ns = lambda rhoL + (1 - lambda) rhoG
//   mu_ns  = lambda muL + (1 - lambda) muG
//   Re_ns  = D Vm rho_ns / mu_ns
//   f_ns   = Kr FrictionFactor(0, D, Re_ns) when Re_ns > 2000, else 64 / Re_ns
//   dP/dL  = f_ns rho_ns Vm^2 / 2 / D                                   Pa/m
// Empty when an operation has no finite result (a zero mixture viscosity
// or Reynolds number).
std::optional<DuklerNoSlipResult> DuklerNoSlipGradient(const CaseInputs &in, const DerivedFlow &flow);

// With constant slip, the slip holdup being the Hughmark holdup H_H. From
// lambda, H_H, rhoL, rhoG, mu_ns (of the no-slip gradient), D, Vm and Kr:
//   rho_k = (lambda^2 / H_H) rhoL + ((1 - lambda)^2 / (1 - H_H)) rhoG
//   Re_k  = D Vm rho_k / mu_ns
//   r     = 1 - ln(lambda) / (1.281 + 0.478 ln(lambda) + 0.444 ln(lambda)^2
//                               + 0.094 ln(lambda)^3 + 0.00843 ln(lambda)^4)
//   f_k   = r Kr FrictionFactor(0, D, Re_k) when Re_k > 2000, else r 64 / Re_k
//   dP/dL = f_k rho_k Vm^2 / 2 / D                                      Pa/m
// Empty when an operation has no finite result (H_H exactly 0 or 1,
// lambda = 0).
std::optional<double> DuklerConstantSlipGradient(const CaseInputs &in, const DerivedFlow &flow,
                                                 double hughmarkHoldup, double noSlipViscosity);

}  // namespace corvane::engine
