#pragma once
// The line profile: the pressure along a whole line by each of the six
// methods, marched over its route from the line's pressure at the inlet
// (forward) or from a given pressure at the outlet (backward).
//
// Model (profile/pointgradient.h gives the gradient at one point):
//   dp/ds = -(G_f + rho_m g sin(theta)) / (1 - E_k)
// integrated leg by leg (theta jumps at the route's points) with the adaptive
// Dormand-Prince integrator of profile/integrator.h, so that every pressure
// reported is within 1 Pa of the exact solution of this model (the larger
// "1e-6 of the drop" is never needed), also across the jumps of the gradient
// where a flow pattern changes. Along with p the integrator carries
//   friction  = integral of G_f ds
//   elevation = integral of rho_m g sin(theta) ds
// and acceleration = total drop - friction - elevation.
//
// Assumptions: isothermal flow, a gas of constant compressibility
// (rhoG proportional to p), no mass transfer between the phases.
//
// Each method marches on its own: where its gradient has no value (the
// pressure is used up, a step of the calculation fails, the flow reaches
// critical velocity) it stops there, says where and why, and the others go
// on. Nothing is extrapolated: a stopped method has no pressure beyond where
// it stopped.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/casefields.h"
#include "engine/caserecords.h"
#include "profile/pointgradient.h"
#include "profile/route.h"

namespace corvane::profile {

// The assumptions, in one line, for help texts and the window.
inline constexpr std::string_view kAssumptions =
    "Isothermal flow, a gas of constant compressibility (density proportional to the absolute pressure), "
    "no mass transfer between the phases.";

struct ProfileOptions {
    // Empty: forward from the line's own gauge pressure at the inlet. Set:
    // backward from this gauge pressure (Pa) at the outlet.
    std::optional<double> outletGaugePressure;
    bool acceleration = true;  // false: E_k = 0
    double tolerance = 1.0;    // Pa, for every pressure reported
};

// Why a line cannot be marched at all, or an empty text when it can: its
// atmospheric pressure, its absolute pressure and its gas density must be
// finite and positive (the gas density scales with p / p_ref); a given
// outlet pressure must be finite.
std::string LineProblem(const engine::CaseInputs &line, const ProfileOptions &options);

// One point of a method's profile.
struct ProfilePoint {
    double distance = 0;          // m from the inlet
    double elevation = 0;         // m, on the route's straight legs
    double gaugePressure = 0;     // Pa
    double gasDensity = 0;        // kg/m^3, at the local pressure
    double mixtureVelocity = 0;   // Vm, no-slip, m/s
    double holdup = 0;            // the method's liquid volume fraction
    double frictionGradient = 0;  // G_f, Pa/m
    std::optional<std::string> patternBaker;
    std::optional<std::string> patternTaitelDukler;
    std::optional<std::string> patternGovier;
};

// The columns of a point by their names in the program's outputs
// (corvane-calc profile, the Python module), in output order: the numbers,
// then the patterns.
struct PointNumber {
    std::string_view name;
    double ProfilePoint::*member;
};
inline constexpr std::array<PointNumber, 7> kPointNumbers = {{
    {"distance", &ProfilePoint::distance},
    {"elevation", &ProfilePoint::elevation},
    {"gaugePressure", &ProfilePoint::gaugePressure},
    {"gasDensity", &ProfilePoint::gasDensity},
    {"mixtureVelocity", &ProfilePoint::mixtureVelocity},
    {"holdup", &ProfilePoint::holdup},
    {"frictionGradient", &ProfilePoint::frictionGradient},
}};
struct PointPattern {
    std::string_view name;
    std::optional<std::string> ProfilePoint::*member;
};
inline constexpr std::array<PointPattern, 3> kPointPatterns = {{
    {"patternBaker", &ProfilePoint::patternBaker},
    {"patternTaitelDukler", &ProfilePoint::patternTaitelDukler},
    {"patternGovier", &ProfilePoint::patternGovier},
}};

enum class StopReason { none, pressureUsedUp, calculation, critical, accuracy };

struct MethodProfile {
    engine::ResultField method = engine::ResultField::dpVdiHorizontal;  // its gradient
    // Gauge pressures, Pa, set when the march got there: the inlet's is the
    // line's own forward, the outlet's the given one backward.
    std::optional<double> inletGaugePressure;
    std::optional<double> outletGaugePressure;
    // The drop and its parts over the length marched (all of it unless the
    // method stopped), Pa; positive where the pressure falls along the flow.
    double frictionDrop = 0;
    double elevationDrop = 0;
    double accelerationDrop = 0;
    StopReason stop = StopReason::none;
    std::optional<double> failedAt;  // m from the inlet, where it stopped
    int failedStep = 0;              // the calculation step, when stop is calculation
    std::string failure;             // e.g. "the pressure is used up at 2,340 m"; empty when it did not stop
    // In distance order: every route point and at least every 1 % of the
    // route's length that the march reached, and where it stopped.
    std::vector<ProfilePoint> points;

    bool failed() const { return stop != StopReason::none; }
};

struct LineProfile {
    std::vector<MethodProfile> methods;  // engine::kGradients order
};

// The six marches. `route` must pass CheckRoute and the line LineProblem;
// otherwise the result has no methods. Never throws.
LineProfile CalculateProfile(const engine::CaseInputs &line, std::span<const RoutePoint> route,
                             const ProfileOptions &options);

// A distance for messages: whole metres with thousands separators
// ("2,340 m"), tenths below 10 m.
std::string FormatDistance(double metres);

}  // namespace corvane::profile
