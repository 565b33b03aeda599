#pragma once
// Beggs-Brill liquid holdup and frictional pressure gradient (H. D. Beggs,
// J. P. Brill, "A study of two-phase flow in inclined pipes", Journal of
// Petroleum Technology 25(5), 1973). The only method in which the pipe
// inclination has an effect.

#include <optional>

#include "engine/caserecords.h"

namespace corvane::engine {

// Holdup corrected for inclination. From lambda, Fr, N_LV (the liquid velocity
// number of the Eaton step) and the inclination theta in degrees. With X = ln(lambda):
//   L1 = exp(-4.62 - 3.757 X - 0.481 X^2 - 0.0207 X^3)
//   L2 = exp(1.061 - 4.602 X - 1.609 X^2 - 0.179 X^3 + 0.000635 X^5)
//   horizontal holdups: segregated   0.98  lambda^0.4846 / Fr^0.0868
//                       intermittent 0.845 lambda^0.5351 / Fr^0.0173
//                       distributed  1.065 lambda^0.5824 / Fr^0.0609
//   uphill coefficients: C_seg = (1 - lambda) ln(0.011 N_LV^3.539 / lambda^3.768 / Fr^1.614)
//                        C_int = (1 - lambda) ln(2.96 lambda^0.305 Fr^0.0978 / N_LV^0.4473)
//   pattern: segregated when Fr < L1; intermittent when Fr < L2 and lambda > 0.01;
//            otherwise distributed (C = 0)
//   H0 = max(H0, lambda)
//   downhill (theta < 0, any pattern): C = (1 - lambda) ln(4.7 N_LV^0.1244 / lambda^0.3692 / Fr^0.5056)
//   C = max(C, 0);  s = sin(1.8 theta in radians);  psi = 1 + C (s - s^3 / 3)
//   H = H0 psi, clamped to 0..1.
// Returns H (0..1), or empty when an operation has no finite result
// (lambda = 0, N_LV = 0).
std::optional<double> BeggsBrillHoldup(const CaseInputs &in, const DerivedFlow &flow,
                                       double liquidVelocityNumber);

// Frictional gradient. From lambda, the Beggs-Brill holdup H and the Dukler
// no-slip gradient (Pa/m):
//   y = lambda / H^2
//   S = ln(2.2 y - 1.2) when 1 < y < 1.2, otherwise, with l = ln y,
//   S = l / (-0.0523 + 3.182 l - 0.8725 l^2 + 0.01853 l^4)
//   dP/dL = dP/dL_no-slip e^S                                        Pa/m
// Empty when an operation has no finite result (H = 0).
std::optional<double> BeggsBrillGradient(const DerivedFlow &flow, double beggsBrillHoldup,
                                         double duklerNoSlipGradient);

}  // namespace corvane::engine
