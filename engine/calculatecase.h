#pragma once
// The calculation of one pipe line: from the fourteen SI inputs to every
// result of the results panel.
//
// Steps, in this order (each sets its fields only when it completes):
//    1  derived flow quantities
//    2  Hughmark holdup and density
//    3  Eaton holdup and density (computes N_LV)
//    4  Beggs-Brill holdup and density
//    5  no-slip liquid fraction
//    6  Dukler gradient without slip (computes rho_ns and mu_ns)
//    7  Dukler gradient with constant slip (uses the Hughmark holdup)
//    8  VDI gradients, horizontal and vertical
//    9  Beggs-Brill gradient (uses steps 4 and 6)
//   10  Lockhart-Martinelli gradient
//   11  Lockhart-Martinelli holdup and density
//   12  Baker point and pattern
//   13  Taitel-Dukler pattern (uses step 10)
//   14  Govier point and pattern
// The first step with an operation that has no finite result stops the
// calculation: `failedStep` names the step (so `failed()` is true), and the fields
// of that step and of all later steps stay empty. No input is validated
// beforehand; that rule is the only guard.

#include "engine/caserecords.h"

namespace corvane::engine {

// Never throws; keeps no state between calls.
CaseResults CalculateCase(const CaseInputs &in);

}  // namespace corvane::engine
