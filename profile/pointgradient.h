#pragma once
// The pressure gradient at one point of a line, for each of the six methods:
// the line's inputs at the local pressure and inclination, each method's
// frictional gradient from the engine's steps (engine/casesteps.h), with a
// head term and an accelerational term. The line profile marches with it;
// the comparison with measured gradients uses the same function.
//
// Local state. The line's fourteen inputs hold everywhere except:
//   p        absolute pressure, Pa; the line's own p_ref = gaugePressure +
//            atmosphericPressure is the reference
//   gaugePressure = p - atmosphericPressure, negative below atmospheric
//   gasDensity    rhoG(p) = rhoG_ref p / p_ref   (isothermal gas of constant
//                 compressibility; the gas mass fraction stays: no mass
//                 transfer between the phases)
//   inclination   the leg's theta, degrees
//
// Gradient, Pa/m, along the flow (negative when the pressure falls):
//   dp/ds = -(c_F G_f + c_H rho_H g sin(theta)) / (1 - E_k)
//   G_f    the method's frictional gradient, Pa/m
//   c_F, c_H  the method's friction and head multipliers of a calibration
//          (1 without one)
//   g      9.80665 m/s^2
//   rho_H  the head density, from one holdup H chosen for all six methods
//          (HeadHoldup): rho_H = H rhoL + (1 - H) rhoG
//          - beggsBrill (the default): the Beggs-Brill holdup with its
//            inclination correction at the leg's theta (H. D. Beggs,
//            J. P. Brill, "A Study of Two-Phase Flow in Inclined Pipes",
//            J. Pet. Technol. 25(5) (1973) 607-617), the one holdup here
//            fitted on inclined pipes;
//          - noSlip, hughmark, eaton, lockhartMartinelli: that holdup;
//          - own: each method with its paired holdup (engine::pairedHoldup:
//            no slip for VDI and Dukler no slip, Hughmark for Dukler constant
//            slip, the method's own for Beggs-Brill and Lockhart-Martinelli);
//          - flanigan: for hilly gathering lines (O. Flanigan, "Effect of
//            uphill flow on pressure drop in design of two-phase gathering
//            systems", Oil Gas J. 56 (1958) 132-141; as stated in J. P. Brill,
//            H. Mukherjee, "Multiphase Flow in Wells", SPE Monograph 17 (1999)
//            and the GPSA Engineering Data Book, sec. 17): on uphill legs only,
//            rho_H = rhoL H_f with H_f = 1 / (1 + 0.3264 VsG^1.006), VsG the
//            superficial gas velocity in ft/s; downhill and level legs
//            recover nothing (rho_H = 0);
//          - woldesemayatGhajar ... huqLoth: a holdup of the method library
//            (engine/methodlibrary.h, each with its source there), at the
//            local state (pressure, gas density, the leg's inclination). A
//            library holdup has no engine step: where it has no value on an
//            inclined leg the method stops with failedStep 0 (the profile
//            names the holdup).
//   E_k    the accelerational parameter (Acceleration):
//          - homogeneous (the default): E_k = G VsG / p, with G = W / A the
//            total mass flux and VsG the superficial gas velocity at p. It
//            is the accelerational term rho_ns Vm VsG / p with the no-slip
//            density (rho_ns Vm = G), and exact for homogeneous flow of an
//            isothermal gas of constant compressibility: the momentum flux
//            G^2 / rho_ns, with 1 / rho_ns = x / rhoG + (1 - x) / rhoL and
//            rhoG proportional to p, changes as d(G^2 / rho_ns)/ds =
//            -(G VsG / p) dp/ds. E_k = (G / G_c)^2, G_c the homogeneous
//            critical mass flux (J. P. Brill, H. Mukherjee, "Multiphase Flow
//            in Wells", SPE Monograph 17, 1999, ch. 4; O. Shoham,
//            "Mechanistic Modeling of Gas-Liquid Two-Phase Flow in Pipes",
//            SPE, 2006, ch. 1).
//          - published: E_k = rho_m Vm VsG / p with rho_m the method's paired
//            mixture density and Vm the no-slip mixture velocity, the form
//            Beggs and Brill published for their method (1973, above),
//            applied to every method; it overstates the term where the
//            liquid lags (rho_m > rho_ns).
//          - none: E_k = 0.
//
// What a method needs at a point: its frictional step; the head holdup's
// step where sin(theta) is not zero (the paired holdup for `own`, step 1
// alone for `flanigan`); for `published` its paired density; step 1 for the
// velocities. Any other step may fail there without stopping the method.
//
// The gradient has no value (a failure) when p is not above 0 (the pressure
// is used up), when a step the method needs fails, or when E_k reaches 1
// (critical flow). Atmospheric pressure is no limit.
//
// Limits at a point, the same for every method:
//   erosional ratio  Vm / Ve, Ve = C / sqrt(rho_ns) (API RP 14E, with C in
//                    (ft/s)(lb/ft3)^0.5 as Line Sizing takes it), rho_ns =
//                    lambda rhoL + (1 - lambda) rhoG the no-slip density;
//   choke ratio      G / G_c = sqrt(G VsG / p), the homogeneous E_k's root,
//                    whatever E_k the march uses.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/casefields.h"
#include "engine/caserecords.h"
#include "engine/casesteps.h"
#include "engine/erosionalvelocity.h"
#include "engine/methodlibrary.h"
#include "profile/route.h"

namespace corvane::profile {

inline constexpr double kGravity = engine::kStandardGravity;  // m/s^2

// The methods are the engine's six gradients (engine::kGradients), in the
// order of the results panel; a method is named by its index there.
inline constexpr std::size_t kMethodCount = engine::kGradients.size();

enum class Acceleration { homogeneous, published, none };
enum class HeadHoldup {
    beggsBrill,
    noSlip,
    hughmark,
    eaton,
    lockhartMartinelli,
    own,
    flanigan,
    // The method library's holdups.
    woldesemayatGhajar,
    steiner,
    smith,
    zivi,
    chisholm,
    armand,
    nicklinWilkesDavidson,
    gregoryScott,
    huqLoth,
};

// An option's value by its name in the program's outputs and options
// (corvane-calc --acceleration / --head-holdup, the Python module, the
// windows' choices and the JSON), with a caption for people.
template <class T> struct OptionName {
    T value;
    std::string_view name;
    std::string_view caption;
};
inline constexpr std::array<OptionName<Acceleration>, 3> kAccelerationNames = {{
    {Acceleration::homogeneous, "homogeneous", "Homogeneous (G VsG / p)"},
    {Acceleration::published, "published", "Each method's own density (Beggs-Brill form)"},
    {Acceleration::none, "none", "None"},
}};
inline constexpr std::array<OptionName<HeadHoldup>, 16> kHeadHoldupNames = {{
    {HeadHoldup::beggsBrill, "beggs-brill", "Beggs-Brill, inclined"},
    {HeadHoldup::noSlip, "no-slip", "No slip"},
    {HeadHoldup::hughmark, "hughmark", "Hughmark"},
    {HeadHoldup::eaton, "eaton", "Eaton"},
    {HeadHoldup::lockhartMartinelli, "lockhart-martinelli", "Lockhart-Martinelli"},
    {HeadHoldup::own, "own", "Each method's own holdup"},
    {HeadHoldup::flanigan, "flanigan", "Flanigan (uphill only)"},
    {HeadHoldup::woldesemayatGhajar, "woldesemayat-ghajar", "Woldesemayat-Ghajar"},
    {HeadHoldup::steiner, "steiner", "Steiner"},
    {HeadHoldup::smith, "smith", "Smith"},
    {HeadHoldup::zivi, "zivi", "Zivi"},
    {HeadHoldup::chisholm, "chisholm", "Chisholm"},
    {HeadHoldup::armand, "armand", "Armand"},
    {HeadHoldup::nicklinWilkesDavidson, "nicklin-wilkes-davidson", "Nicklin-Wilkes-Davidson"},
    {HeadHoldup::gregoryScott, "gregory-scott", "Gregory-Scott"},
    {HeadHoldup::huqLoth, "huq-loth", "Huq-Loth"},
}};

// The method library's holdup of a head holdup choice; empty for the
// engine's holdups and Flanigan's.
std::optional<engine::Method> LibraryHoldup(HeadHoldup head);

template <class T, std::size_t N>
constexpr std::optional<T> OptionByName(const std::array<OptionName<T>, N> &names, std::string_view name)
{
    for (const OptionName<T> &row : names)
        if (row.name == name)
            return row.value;
    return std::nullopt;
}
template <class T, std::size_t N>
constexpr std::string_view OptionNameOf(const std::array<OptionName<T>, N> &names, T value)
{
    for (const OptionName<T> &row : names)
        if (row.value == value)
            return row.name;
    return {};
}
template <class T, std::size_t N>
constexpr std::string_view OptionCaptionOf(const std::array<OptionName<T>, N> &names, T value)
{
    for (const OptionName<T> &row : names)
        if (row.value == value)
            return row.caption;
    return {};
}
// The value's row in `names`, as the windows' choices list them.
template <class T, std::size_t N>
constexpr int OptionIndexOf(const std::array<OptionName<T>, N> &names, T value)
{
    for (std::size_t i = 0; i < N; ++i)
        if (names[i].value == value)
            return int(i);
    return -1;
}
// "a, b, c": the accepted names, for messages and help texts.
template <class T, std::size_t N> std::string AcceptedNames(const std::array<OptionName<T>, N> &names)
{
    std::string out;
    for (const OptionName<T> &row : names)
        (out += out.empty() ? "" : ", ") += row.name;
    return out;
}

// The model's choices, the same for the six methods.
struct GradientModel {
    HeadHoldup headHoldup = HeadHoldup::beggsBrill;
    Acceleration acceleration = Acceleration::homogeneous;
    double erosionalC = engine::kDefaultErosionalC;  // (ft/s)(lb/ft3)^0.5
};

// A calibration's multipliers for one method.
struct Multipliers {
    double friction = 1;  // c_F
    double head = 1;      // c_H
};

// The line's inputs at absolute pressure `pressure` (Pa) on a leg of
// inclination `degrees`. The caller makes sure the line's own absolute
// pressure is positive (see LineProblem in lineprofile.h).
engine::CaseInputs LocalInputs(const engine::CaseInputs &line, double pressure, double degrees);

enum class GradientFailure {
    none,
    pressureUsedUp,  // p is not above 0
    calculation,     // a step the method needs failed: see failedStep
    critical,        // E_k reached 1
};

struct PointGradient {
    double frictionGradient = 0;        // G_f, Pa/m, before any multiplier
    std::optional<double> headDensity;  // rho_H, kg/m^3; empty on a level leg where its holdup fails
    double elevationGradient = 0;       // c_H rho_H g sin(theta), Pa/m
    double accelerationParameter = 0;   // E_k
    double gradient = 0;                // dp/ds, Pa/m
};

struct PointGradientResult {
    std::optional<PointGradient> value;  // set when failure is none
    GradientFailure failure = GradientFailure::none;
    int failedStep = 0;  // the calculation step, 1..14, when failure is calculation
};

// The limits at a point (see above); empty where step 1 fails or a value has
// no finite result.
struct PointLimits {
    std::optional<double> erosionalRatio;
    std::optional<double> chokeRatio;
};

// One point's state: the local inputs, the engine's steps at them, and the
// absolute pressure. One LocalPoint serves all six methods at a point.
class LocalPoint {
public:
    LocalPoint(const engine::CaseInputs &line, double pressure, const Slope &slope)
        : m_steps(LocalInputs(line, pressure, slope.degrees)), m_pressure(pressure), m_slope(slope)
    {}
    // A point taken as it stands (its own gauge pressure and inclination):
    // the comparison with measurements, whose points are lines of their own.
    LocalPoint(const engine::CaseInputs &point, const Slope &slope)
        : m_steps(point), m_pressure(point.gaugePressure + point.atmosphericPressure), m_slope(slope)
    {}

    engine::CaseSteps &steps() { return m_steps; }
    const engine::CaseInputs &inputs() const { return m_steps.inputs(); }
    double pressure() const { return m_pressure; }
    const Slope &slope() const { return m_slope; }

    // The gradient of method `method` (an index into engine::kGradients).
    PointGradientResult gradient(std::size_t method, const GradientModel &model,
                                 const Multipliers &multipliers = {});
    PointLimits limits(double erosionalC);

private:
    engine::CaseSteps m_steps;
    double m_pressure;  // Pa absolute
    Slope m_slope;
};

// LocalPoint and its gradient in one.
PointGradientResult PointGradientAt(const engine::CaseInputs &line, double pressure, const Slope &slope,
                                    std::size_t method, const GradientModel &model,
                                    const Multipliers &multipliers = {});

}  // namespace corvane::profile
