/*
 * Gives one method's pressure gradient at one point of a line, and the point's erosional and choke
 * ratios. LocalInputs rescales the line's inputs to the local absolute pressure and inclination.
 * LocalPoint::gradient takes the method's friction gradient from its steps, adds the head from the
 * chosen head holdup and divides by 1 - E_k from the chosen acceleration model. A failure carries
 * its reason and, for a calculation failure, the engine step that had no value. PointGradientAt
 * builds a LocalPoint and asks it for one gradient.
 */
#include "profile/pointgradient.h"

#include <cmath>

namespace corvane::profile {

namespace {

using engine::ResultField;

constexpr double kFlaniganFactor = 0.3264;                // (ft/s)^-1.006, Flanigan (1958)
constexpr double kFlaniganExponent = 1.006;               // -
// Dividing a velocity in m/s by this gives it in ft/s.
constexpr double kFootPerSecond = engine::kFootInMetres;  // m/s per ft/s

// The holdup whose density gives the head of `method`, for the holdups the
// engine computes; empty for Flanigan's, which is no engine result.
std::optional<ResultField> HeadHoldupField(HeadHoldup head, std::size_t method)
{
    // The own holdup is the one the engine pairs with the method's gradient. The library's holdups
    // and Flanigan's fall to the default and give no field.
    switch (head) {
    case HeadHoldup::beggsBrill:
        return ResultField::holdupBeggsBrill;
    case HeadHoldup::noSlip:
        return ResultField::noSlipLiquidFraction;
    case HeadHoldup::hughmark:
        return ResultField::holdupHughmark;
    case HeadHoldup::eaton:
        return ResultField::holdupEaton;
    case HeadHoldup::lockhartMartinelli:
        return ResultField::holdupLockhartMartinelli;
    case HeadHoldup::own:
        return engine::pairedHoldup(engine::kGradients[method]);
    default:
        return std::nullopt;  // Flanigan's and the library's
    }
}

// A result with no value. Step 0 is for failures tied to no step, and for a library holdup without
// a value.
PointGradientResult Failed(GradientFailure failure, int step = 0)
{
    PointGradientResult r;
    r.failure = failure;
    r.failedStep = step;
    return r;
}

}  // namespace

// These holdups are evaluated directly on the point's inputs. For any other choice this is empty,
// and gradient tries HeadHoldupField next.
std::optional<engine::Method> LibraryHoldup(HeadHoldup head)
{
    switch (head) {
    case HeadHoldup::woldesemayatGhajar:
        return engine::Method::holdupWoldesemayatGhajar;
    case HeadHoldup::steiner:
        return engine::Method::holdupSteiner;
    case HeadHoldup::smith:
        return engine::Method::holdupSmith;
    case HeadHoldup::zivi:
        return engine::Method::holdupZivi;
    case HeadHoldup::chisholm:
        return engine::Method::holdupChisholm;
    case HeadHoldup::armand:
        return engine::Method::holdupArmand;
    case HeadHoldup::nicklinWilkesDavidson:
        return engine::Method::holdupNicklinWilkesDavidson;
    case HeadHoldup::gregoryScott:
        return engine::Method::holdupGregoryScott;
    case HeadHoldup::huqLoth:
        return engine::Method::holdupHuqLoth;
    default:
        return std::nullopt;
    }
}

// pressure is absolute, and the gas density scales with it. With gauge 1e5 Pa and atmospheric 1e5
// Pa, p_ref is 2e5 Pa; at pressure 1e5 Pa the gas density halves and the local gauge pressure is
// 0.
engine::CaseInputs LocalInputs(const engine::CaseInputs &line, double pressure, double degrees)
{
    engine::CaseInputs in = line;
    const double reference = line.gaugePressure + line.atmosphericPressure;  // p_ref, Pa absolute
    in.gaugePressure = pressure - line.atmosphericPressure;
    in.gasDensity = line.gasDensity * (pressure / reference);
    in.inclination = degrees;
    return in;
}

PointGradientResult LocalPoint::gradient(std::size_t method, const GradientModel &model,
                                         const Multipliers &multipliers)
{
    // The negated test also catches NaN, so a NaN or non-positive absolute pressure counts as used
    // up.
    if (!(m_pressure > 0))
        return Failed(GradientFailure::pressureUsedUp);
    const engine::DerivedFlow *flow = m_steps.flow();
    if (!flow)
        return Failed(GradientFailure::calculation, engine::kDerivedFlowStep);

    const ResultField gradientField = engine::kGradients[method];
    const engine::StepValue friction = m_steps.number(gradientField);
    if (!friction.value)
        return Failed(GradientFailure::calculation, friction.failedStep);

    PointGradient g;
    g.frictionGradient = *friction.value;

    // The head: only where the leg rises or falls does the method need the
    // head holdup's step.
    const engine::CaseInputs &in = m_steps.inputs();
    // For vsg 1 ft/s the holdup is 1 / 1.3264 ≈ 0.754. The head density is kept only on rising
    // legs and is 0 on falling or level ones, so a descent recovers no head.
    if (model.headHoldup == HeadHoldup::flanigan) {
        const double vsgFeet = flow->gasSuperficialVelocity / kFootPerSecond;  // m/s -> ft/s
        const double holdup = 1 / (1 + kFlaniganFactor * std::pow(vsgFeet, kFlaniganExponent));
        g.headDensity = m_slope.sine > 0 ? in.liquidDensity * holdup : 0.0;
    } else if (const std::optional<engine::Method> library = LibraryHoldup(model.headHoldup)) {
        // The library's holdups take the fourteen inputs at the point; only
        // an inclined leg needs one to have a value.
        const std::optional<double> holdup = engine::EvaluateMethod(*library, in);
        const auto density =
            holdup ? engine::AverageDensity(*holdup, in.liquidDensity, in.gasDensity) : std::nullopt;
        if (density)
            g.headDensity = *density;
        else if (m_slope.sine != 0)
            return Failed(GradientFailure::calculation, 0);
    } else if (const std::optional<ResultField> field = HeadHoldupField(model.headHoldup, method)) {
        const engine::StepValue holdup = m_steps.number(*field);
        const auto density = holdup.value
                                 ? engine::AverageDensity(*holdup.value, in.liquidDensity, in.gasDensity)
                                 : std::nullopt;
        // If the holdup had a value but no density could be formed, the holdup's own step is
        // reported; otherwise it is the step where the holdup failed.
        if (density)
            g.headDensity = *density;
        else if (m_slope.sine != 0)
            return Failed(GradientFailure::calculation,
                          holdup.value ? engine::stepOf(*field) : holdup.failedStep);
        else
            g.headDensity.reset();  // not needed on a level leg, and not known
    }
    // A level leg has no elevation term, so its unset head density is never read.
    g.elevationGradient =
        m_slope.sine == 0 ? 0.0 : multipliers.head * *g.headDensity * kGravity * m_slope.sine;

    switch (model.acceleration) {
    case Acceleration::homogeneous:
        // Homogeneous E_k = G vsg / p, with p absolute.
        g.accelerationParameter = flow->totalMassFlux * flow->gasSuperficialVelocity / m_pressure;
        break;
    case Acceleration::published: {
        // The method's paired density, as the engine computes its densities.
        const engine::StepValue paired = m_steps.number(engine::pairedHoldup(gradientField));
        if (!paired.value)
            return Failed(GradientFailure::calculation, paired.failedStep);
        const auto rho = engine::AverageDensity(*paired.value, in.liquidDensity, in.gasDensity);
        if (!rho)
            return Failed(GradientFailure::calculation, engine::stepOf(engine::pairedHoldup(gradientField)));
        g.accelerationParameter = *rho * flow->mixtureVelocity * flow->gasSuperficialVelocity / m_pressure;
        break;
    }
    case Acceleration::none:
        g.accelerationParameter = 0;
        break;
    }
    // The negation also sends a NaN E_k to critical, along with E_k ≥ 1.
    if (!(g.accelerationParameter < 1))
        return Failed(GradientFailure::critical);

    // With c_F = 1, G_f = 100 Pa/m, an elevation gradient of 50 Pa/m and E_k = 0.5, dp/ds = -150 /
    // 0.5 = -300 Pa/m.
    g.gradient =
        -(multipliers.friction * g.frictionGradient + g.elevationGradient) / (1 - g.accelerationParameter);
    if (!std::isfinite(g.gradient))
        return Failed(GradientFailure::calculation, engine::kDerivedFlowStep);
    PointGradientResult r;
    r.value = g;
    return r;
}

// Both ratios stay empty without a derived flow or a positive pressure. The choke ratio is always
// √E_k of the homogeneous form, whatever acceleration model the gradient uses. The erosional ratio
// is set only when V_e is positive.
PointLimits LocalPoint::limits(double erosionalC)
{
    PointLimits limits;
    const engine::DerivedFlow *flow = m_steps.flow();
    if (!flow || !(m_pressure > 0))
        return limits;
    const engine::CaseInputs &in = m_steps.inputs();
    if (const auto rhoNs =
            engine::AverageDensity(flow->noSlipLiquidFraction, in.liquidDensity, in.gasDensity))
        if (const auto ve = engine::ErosionalVelocity(*rhoNs, erosionalC); ve && *ve > 0)
            limits.erosionalRatio = flow->mixtureVelocity / *ve;
    const double ek = flow->totalMassFlux * flow->gasSuperficialVelocity / m_pressure;
    if (std::isfinite(ek) && ek >= 0)
        limits.chokeRatio = std::sqrt(ek);
    return limits;
}

// Builds a fresh LocalPoint for each call and asks it for one gradient.
PointGradientResult PointGradientAt(const engine::CaseInputs &line, double pressure, const Slope &slope,
                                    std::size_t method, const GradientModel &model,
                                    const Multipliers &multipliers)
{
    LocalPoint point(line, pressure, slope);
    return point.gradient(method, model, multipliers);
}

}  // namespace corvane::profile
