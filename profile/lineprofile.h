#pragma once
// The line profile: the pressure along a whole line by each of the six
// methods, marched over its route from the line's pressure at the inlet
// (forward) or from a given pressure at the outlet (backward).
//
// Model (profile/pointgradient.h gives the gradient at one point, with the
// choices of head holdup and accelerational term and their sources):
//   dp/ds = -(c_F G_f + c_H rho_H g sin(theta)) / (1 - E_k)
// integrated leg by leg (theta jumps at the route's points) with the adaptive
// Dormand-Prince integrator of profile/integrator.h, so that every pressure
// reported is within 1 Pa of the exact solution of this model (the larger
// "1e-6 of the drop" is never needed), also across the jumps of the gradient
// where a flow pattern changes. Along with p the integrator carries
//   friction  = integral of c_F G_f ds
//   elevation = integral of c_H rho_H g sin(theta) ds
// and acceleration = total drop - friction - elevation. MarchRoute also
// carries the pressure's sensitivities to c_F and c_H, for fits.
//
// Assumptions: isothermal flow, a gas of constant compressibility
// (rhoG proportional to p), no mass transfer between the phases.
//
// Each method marches on its own: where its gradient has no value (the
// absolute pressure reaches zero, a step the method needs fails, the flow
// reaches critical velocity) it stops there, says where and why, and the
// others go on. Nothing is extrapolated: a stopped method has no pressure
// beyond where it stopped. Atmospheric pressure is no limit: a gauge
// pressure may be negative anywhere along the line.
//
// Along the way each method records, at every output point, the limits of
// pointgradient.h (erosional ratio and choke ratio) and keeps the largest of
// each with where it occurs; the spread of the six methods is the band
// between the lowest and the highest pressure they reach at the far end.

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
    GradientModel model;  // head holdup, accelerational term, erosional C
    // A calibration's multipliers, per method (engine::kGradients order);
    // 1 and 1 without one.
    std::array<Multipliers, kMethodCount> multipliers{};
    double tolerance = 1.0;  // Pa, for every pressure reported
};

// Why a line cannot be marched at all, or an empty text when it can: its
// atmospheric pressure, its absolute pressure and its gas density must be
// finite and positive (the gas density scales with p / p_ref); a given
// outlet pressure must be finite and above -atmospheric (an absolute
// pressure above 0); the erosional C must be positive.
[[nodiscard]] std::string LineProblem(const engine::CaseInputs &line, const ProfileOptions &options);

// One point of a method's profile.
struct ProfilePoint {
    double distance = 0;          // m from the inlet
    double elevation = 0;         // m, on the route's straight legs
    double gaugePressure = 0;     // Pa
    double gasDensity = 0;        // kg/m^3, at the local pressure
    double mixtureVelocity = 0;   // Vm, no-slip, m/s
    double holdup = 0;            // the method's liquid volume fraction
    double frictionGradient = 0;  // G_f, Pa/m
    // Empty where the method's gradient has no value at the point (where it
    // stopped) or, for the head density, on a level leg where its holdup
    // has none.
    std::optional<double> headDensity;            // rho_H, kg/m^3
    std::optional<double> accelerationParameter;  // E_k
    std::optional<double> erosionalRatio;         // Vm / Ve
    std::optional<double> chokeRatio;             // G / G_c
    std::optional<std::string> patternBaker;
    std::optional<std::string> patternTaitelDukler;
    std::optional<std::string> patternGovier;
};

// The columns of a point by their names in the program's outputs
// (corvane-calc profile, the Python module), in output order: the numbers,
// the numbers that may be missing, then the patterns.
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
struct PointOptionalNumber {
    std::string_view name;
    std::optional<double> ProfilePoint::*member;
};
inline constexpr std::array<PointOptionalNumber, 4> kPointOptionalNumbers = {{
    {"headDensity", &ProfilePoint::headDensity},
    {"accelerationParameter", &ProfilePoint::accelerationParameter},
    {"erosionalRatio", &ProfilePoint::erosionalRatio},
    {"chokeRatio", &ProfilePoint::chokeRatio},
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
    // The head holdup of the method library that had no value, when stop is
    // calculation and failedStep 0: its caption ("Steiner").
    std::string_view failedHoldup;
    // e.g. "the flow reaches critical velocity at 2340 m"; empty when it did
    // not stop. StopText words it with the distance in another unit.
    std::string failure;
    // The largest limits over the points marched, and where, m from the
    // inlet; empty when no point has a value.
    std::optional<double> maxErosionalRatio;
    std::optional<double> maxErosionalRatioAt;
    std::optional<double> maxChokeRatio;
    std::optional<double> maxChokeRatioAt;
    // In distance order: every route point and at least every 1 % of the
    // route's length that the march reached, and where it stopped.
    std::vector<ProfilePoint> points;

    bool failed() const { return stop != StopReason::none; }
};

// The spread of the methods at the far end of the march (the outlet
// forward, the inlet backward): the lowest and the highest gauge pressure of
// the methods that got there, Pa. Empty when none did.
struct Spread {
    bool atOutlet = true;
    std::optional<double> lowest;
    std::optional<double> highest;
};

struct LineProfile {
    std::vector<MethodProfile> methods;  // engine::kGradients order
    Spread spread;
};

// The six marches. `route` must pass CheckRoute and the line LineProblem;
// otherwise the result has no methods. Never throws.
LineProfile CalculateProfile(const engine::CaseInputs &line, std::span<const RoutePoint> route,
                             const ProfileOptions &options);

// One method's march reduced to what a fit needs, many times over: at each
// route point it reached, the gauge pressure and the friction and head parts
// of the drop from where it started (the integrals the profile carries,
// positive where the pressure falls along the flow), and why it stopped. It
// is the march of CalculateProfile, the same pressures to the bit, without
// the output grid and the points' data.
struct RouteMarch {
    struct Point {
        double gaugePressure = 0;  // Pa
        double frictionDrop = 0;   // Pa
        double elevationDrop = 0;  // Pa
        // dp/dc_F and dp/dc_H, Pa per unit of the multiplier: how the
        // pressure here moves with the method's multipliers, carried along
        // the march from its own steps (about 1e-4 of their size).
        std::array<double, 2> sensitivity{};
    };
    std::vector<std::optional<Point>> points;  // per route point; empty where not reached
    std::string failure;                       // as MethodProfile::failure
};

// The march of method `method` (engine::kGradients order) over `route`. A
// route CheckRoute refuses, a line LineProblem refuses or a method out of
// range gives no point. Never throws.
RouteMarch MarchRoute(const engine::CaseInputs &line, std::span<const RoutePoint> route,
                      const ProfileOptions &options, std::size_t method);

// The limits the window marks along the line: the erosional ratio above 1
// (faster than API RP 14E allows) and the choke ratio above 0.9 (near
// critical flow, where the pressure falls steeply and a small change of flow
// chokes the line).
inline constexpr double kErosionalRatioLimit = 1.0;
inline constexpr double kChokeRatioLimit = 0.9;

// A stretch of the line, m from the inlet.
struct Stretch {
    double from = 0;
    double to = 0;
};

// The runs of a method's points where `limit` exceeds `threshold`, each from
// its first point to its last, in distance order.
std::vector<Stretch> StretchesAbove(const MethodProfile &method, std::optional<double> ProfilePoint::*limit,
                                    double threshold);

// Why a method stopped, with the distance as `distance` gives it (the
// window's length unit); empty when it did not stop.
std::string StopText(const MethodProfile &method, const std::string &distance);

// A distance for messages in metres: whole metres ("2340 m", no thousands
// separator, which reads as a decimal comma to many), tenths below 10 m.
std::string FormatDistance(double metres);

}  // namespace corvane::profile
