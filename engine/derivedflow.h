#pragma once
// The flow quantities every correlation shares, computed from the inputs
// before any correlation runs (step 1 of the calculation).

#include <optional>

#include "engine/caserecords.h"

namespace corvane::engine {

// In SI, in this order:
//   Wg = W x;  WL = W (1 - x);  QL = WL / rhoL;  QG = Wg / rhoG;  Q = QL + QG;
//   A = pi D^2 / 4;  Vm = Q / A;  Gt = W / A;  Gg = Wg / A;  GL = WL / A;
//   VsL = QL / A;  VsG = QG / A;  lambda = QL / Q;  1 - lambda;
//   Kr = (1 + 51 (eps / D)^0.8)^0.5, the roughness factor that multiplies every
//        smooth-pipe friction factor of the turbulent branches;
//   Fr = (Vm^2 / D) / g, the mixture Froude number.
// Empty when any operation has no finite result (D = 0, W = 0, rhoL = 0, ...).
std::optional<DerivedFlow> ComputeDerivedFlow(const CaseInputs &in);

}  // namespace corvane::engine
