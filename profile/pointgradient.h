#pragma once
// The pressure gradient at one point of a line, for each of the six methods:
// the line's inputs at the local pressure and inclination, calculated by the
// engine's CalculateCase, with the hydrostatic and accelerational terms added.
// The line profile marches with it; anything that compares a method with
// pressures measured along a line uses the same function.
//
// Local state. The line's fourteen inputs hold everywhere except:
//   p        absolute pressure, Pa; the line's own p_ref = gaugePressure +
//            atmosphericPressure is the reference
//   gaugePressure = p - atmosphericPressure
//   gasDensity    rhoG(p) = rhoG_ref p / p_ref   (isothermal gas of constant
//                 compressibility; the gas mass fraction stays: no mass
//                 transfer between the phases)
//   inclination   the leg's theta, degrees
//
// Gradient, Pa/m, along the flow (negative when the pressure falls):
//   dp/ds = -(G_f + rho_m g sin(theta)) / (1 - E_k)
//   G_f   the method's frictional gradient from CalculateCase (Pa/m)
//   rho_m the mixture density paired with the method's holdup H:
//         rho_m = H rhoL + (1 - H) rhoG, with H the no-slip fraction lambda for
//         VDI horizontal, VDI vertical and Dukler without slip, the Hughmark
//         holdup for Dukler with constant slip, the Beggs-Brill holdup (with
//         its inclination correction) for Beggs-Brill and the
//         Lockhart-Martinelli holdup for Lockhart-Martinelli
//   g     9.80665 m/s^2
//   E_k = rho_m Vm VsG / p, the accelerational term as H. D. Beggs and
//         J. P. Brill published it ("A Study of Two-Phase Flow in Inclined
//         Pipes", J. Pet. Technol. 25(5) (1973) 607-617), with Vm the no-slip
//         mixture velocity and VsG the superficial gas velocity at the local
//         state; 0 when acceleration is left out.
//
// The gradient has no value (a failure) when p is not above the atmospheric
// pressure (the pressure is used up), when a step of CalculateCase that the
// method needs (its gradient's, its holdup's, or an earlier one) fails at the
// local state, or when E_k reaches 1 (critical flow).

#include <cstddef>
#include <optional>

#include "engine/casefields.h"
#include "engine/caserecords.h"
#include "profile/route.h"

namespace corvane::profile {

inline constexpr double kGravity = engine::kStandardGravity;  // m/s^2

// The methods are the engine's six gradients (engine::kGradients), in the
// order of the results panel; each is paired with the holdup of
// engine::pairedHoldup, and a method is named by its index there.
inline constexpr std::size_t kMethodCount = engine::kGradients.size();

// The line's inputs at absolute pressure `pressure` (Pa) on a leg of
// inclination `degrees`. The caller makes sure the line's own absolute
// pressure is positive (see LineProblem in lineprofile.h).
engine::CaseInputs LocalInputs(const engine::CaseInputs &line, double pressure, double degrees);

// CalculateCase at one local state, with the two velocities of its step 1.
struct LocalCase {
    engine::CaseInputs inputs;
    engine::CaseResults results;
    std::optional<double> mixtureVelocity;         // Vm, no-slip, m/s; empty when step 1 failed
    std::optional<double> gasSuperficialVelocity;  // VsG, m/s
};
LocalCase CalculateLocal(const engine::CaseInputs &line, double pressure, double degrees);

enum class GradientFailure {
    none,
    pressureUsedUp,  // p is not above the atmospheric pressure
    calculation,     // a step of CalculateCase the method needs failed: see failedStep
    critical,        // E_k reached 1
};

struct PointGradient {
    double frictionGradient = 0;   // G_f, Pa/m
    double holdup = 0;             // H, the method's liquid volume fraction
    double mixtureDensity = 0;     // rho_m, kg/m^3
    double elevationGradient = 0;  // rho_m g sin(theta), Pa/m
    double kineticEnergy = 0;      // E_k
    double gradient = 0;           // dp/ds, Pa/m
};

struct PointGradientResult {
    std::optional<PointGradient> value;  // set when failure is none
    GradientFailure failure = GradientFailure::none;
    int failedStep = 0;  // the CalculateCase step, 2..14, when failure is calculation (1 for step 1)
};

// The gradient of method `method` (an index into engine::kGradients) from a local case
// already calculated (one CalculateLocal serves all six methods at a point).
// `pressure` is the absolute pressure of the case.
PointGradientResult GradientOf(const LocalCase &local, double pressure, const Slope &slope,
                               std::size_t method, bool acceleration);

// CalculateLocal and GradientOf in one.
PointGradientResult PointGradientAt(const engine::CaseInputs &line, double pressure, const Slope &slope,
                                    std::size_t method, bool acceleration);

}  // namespace corvane::profile
