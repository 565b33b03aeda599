#pragma once
// Frictional pressure gradients of two-phase flow in horizontal and in
// vertical pipes as given in the VDI-Waermeatlas (VDI Heat Atlas, Verein
// Deutscher Ingenieure, VDI-Verlag): a homogeneous-flow gradient with a
// blended single-phase friction factor, times a two-phase factor Phi that
// depends on the liquid-to-gas mass-flux ratio. Horizontal and vertical differ
// only in the coefficients of Phi. The inclination is not used.

#include <optional>

#include "engine/caserecords.h"

namespace corvane::engine {

struct VdiResult {
    double horizontal = 0;  // Pa/m
    double vertical = 0;    // Pa/m
};

// From x, muL, muG, rhoL, rhoG, sigma, D, Vm, Gt, GL, Gg, Fr, Kr and the
// no-slip density rho_ns (kg/m^3) of the Dukler no-slip gradient:
//   mu_mc = muG muL / (x (muL - muG) + muG)     (1/mu_mc = x/muG + (1-x)/muL)
//   Re = D Vm rho_ns / mu_mc;   We = Gt^2 D / rho_ns / sigma
//   rr = rhoG / rhoL;  mr = muL / muG;  xi = GL / Gg
//   horizontal: a = 0.6 Fr^0.08 mr;  b = 1.6 Fr^0.4 rr^0.6 mr^0.3;  c = 0.02 Fr^0.2 We^0.17 rr^0.47
//   vertical:   a = 50 Fr^-0.37 rr^0.2 mr;  b = 4.1 rr^0.55 mr;  c = 0.01 Fr^0.2 We^0.05
//   Phi = [ (1 + a xi^0.4)^-1 + (b xi^-0.8 + c xi)^-2 + (1 + 16 xi^-0.4)^-1 ]^-0.25
//   f = [ (64/Re)^2 + (0.3164/Re^0.25)^2 + (0.036/Re^0.1)^2 ]^0.5  (laminar,
//       Blasius 1913 and a rough-turbulent term, at every Re)
//   dP0 = f rho_ns Vm^2 / 2 / D;  dP/dL = Kr Phi dP0                    Pa/m
// Empty when an operation has no finite result (muG = 0, sigma = 0, Gg = 0).
std::optional<VdiResult> VdiGradients(const CaseInputs &in, const DerivedFlow &flow, double noSlipDensity);

}  // namespace corvane::engine
