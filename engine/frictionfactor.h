#pragma once
// Darcy (Moody) friction factor of single-phase flow in a round pipe.
//
// Laminar: f = 64 / Re (Hagen-Poiseuille) for Re <= 2000.
// Turbulent: the Colebrook equation (C. F. Colebrook, 1939),
//   1 / sqrt(f) = -2 log10( eps / (3.7 D) + 2.51 / (Re sqrt(f)) ),
// solved by fixed-point iteration from f = 0.2, for Re >= 4000.
// Transition, 2000 < Re < 4000: the straight line in Re from 0.032 at 2000 to
// the Colebrook value at Re = 4000 (the equation is always solved at 4000
// there, never at Re itself):
//   f = 0.032 + (f_4000 - 0.032) (Re - 2000) / 2000.
//
// The two-phase correlations call it with zero roughness and apply the wall
// roughness afterwards through the roughness factor Kr.

#include <optional>

namespace corvane::engine {

// roughness eps in m, diameter D in m, Reynolds number Re (-).
// Returns f (-), or empty when an operation has no finite result
// (Re = 0, D = 0, a non-positive Colebrook log argument).
std::optional<double> FrictionFactor(double roughness, double diameter, double reynolds);

}  // namespace corvane::engine
