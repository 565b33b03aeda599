#pragma once
// Liquid holdup (liquid volume fraction) by Hughmark and by Eaton.

#include <optional>

#include "engine/caserecords.h"

namespace corvane::engine {

// Hughmark holdup (G. A. Hughmark, "Holdup in gas-liquid flow", Chemical
// Engineering Progress 58(4), 1962), iterated on the holdup-weighted
// viscosity. From D, Gt, muL, muG, Fr and lambda. Starting from H = 0.2632665,
// exactly ten passes of
//   Re_H = D Gt / (H muL + (1 - H) muG)
//   Z    = Re_H^(1/6) Fr^(1/8) / lambda^(1/4)
//   K    = (439 Z^-4 + 3.81 Z^-0.27)^(-1/3)
//   H    = 1 - (1 - lambda) K
// Returns H (0..1), or empty when an operation has no finite result
// (lambda = 0, a zero weighted viscosity).
std::optional<double> HughmarkHoldup(const CaseInputs &in, const DerivedFlow &flow);

struct EatonResult {
    double holdup = 0;                // H_E, 0..1
    double liquidVelocityNumber = 0;  // N_LV (-), reused by Beggs-Brill
};

// Eaton holdup (B. A. Eaton, D. E. Andrews, C. R. Knowles, I. H. Silberberg,
// K. E. Brown, "The prediction of flow patterns, liquid holdup and pressure
// losses occurring during continuous two-phase flow in horizontal pipelines",
// J. Petroleum Technology, 1967). From VsL, VsG (m/s), rhoL (kg/m^3),
// muL (Pa s), sigma (N/m), D (m), Pg and Patm (Pa); g = 9.80665 m/s^2.
//   N_LV = VsL ((rhoL / g) / sigma)^0.25      N_GV = VsG ((rhoL / g) / sigma)^0.25
//   N_d  = D ((rhoL g) / sigma)^0.5           N_L  = muL ((g / rhoL) / sigma^3)^0.25
//   Xe = (N_LV^0.575 / (N_GV N_d^0.0277)) ((Pg + Patm) / 101008)^0.05 (N_L / 0.00226)^0.1
//   L = ln Xe, M = ln(0.11512 / Xe)
//   H_low  = 0.7726 + 0.264 L + 0.005081 L^2 - 0.005968 L^3 - 0.00050523 L^4
//   H_high = 0.2274 - 0.264 M - 0.005081 M^2 + 0.005968 M^3 + 0.00050523 M^4
//   H_E = 0 when Xe < 0.006, H_low when Xe < 0.3393, H_high when Xe < 116.67, else 1.
// Empty when an operation has no finite result (VsG = 0, sigma = 0, a
// negative absolute pressure).
std::optional<EatonResult> EatonHoldup(const CaseInputs &in, const DerivedFlow &flow);

// The last part of EatonHoldup: the fitted curve H_E(Xe) with its thresholds,
// from L = ln Xe and M = ln(0.11512 / Xe) (both evaluated for every Xe).
// Empty when Xe is not positive.
std::optional<double> EatonCurve(double correlatingGroup);

}  // namespace corvane::engine
