#include "profile/lineprofile.h"

#include <algorithm>
#include <cmath>

#include "profile/integrator.h"
#include "units/numbertext.h"

namespace corvane::profile {

namespace {

// What the integrator carries: the pressure and the two integrals.
enum Component { kPressure, kFriction, kElevation };
using March = Integrator<3>;

// The output grid: every route point and every 1 % of the length.
constexpr int kGridDivisions = 100;
// No step is longer than this share of the length, so that two jumps of the
// gradient that cancel cannot hide in one step.
constexpr double kMaxStepDivisions = 20;

std::vector<double> OutputDistances(std::span<const RoutePoint> route)
{
    const double length = route.back().distance;
    std::vector<double> distances;
    for (const RoutePoint &p : route)
        distances.push_back(p.distance);
    for (int k = 1; k < kGridDivisions; ++k) {
        const double d = length * k / kGridDivisions;
        // A grid point on (or a hair from) a route point is that point.
        const auto near = std::find_if(distances.begin(), distances.begin() + std::ptrdiff_t(route.size()),
                                       [&](double r) { return std::fabs(r - d) <= 1e-9 * length; });
        if (near == distances.begin() + std::ptrdiff_t(route.size()))
            distances.push_back(d);
    }
    std::sort(distances.begin(), distances.end());
    return distances;
}

double ElevationAt(std::span<const RoutePoint> route, std::size_t leg, double distance)
{
    const RoutePoint &a = route[leg];
    const RoutePoint &b = route[leg + 1];
    return std::lerp(a.elevation, b.elevation, (distance - a.distance) / (b.distance - a.distance));
}

struct Failure {
    GradientFailure failure = GradientFailure::none;
    int failedStep = 0;
};

// A point reached by the march: where, the state, the leg it was reached
// on, and the pressure's sensitivities to c_F and c_H there (at the ends of
// the legs; see Sensitivities).
struct Reached {
    double distance;
    March::State state;
    std::size_t leg;
    std::array<double, 2> sensitivity{};
};

// The sensitivities S = dp/dc of the pressure to the multipliers c = (c_F,
// c_H), carried along the march from its own accepted steps at no extra
// evaluation of the gradient. Differentiating dp/ds = g(p, c) by c gives
//   dS/ds = (dg/dp) S + dg/dc,  S = 0 where the march starts,
// with g = -(c_F G_f + c_H rho_H g sin(theta)) / (1 - E_k) linear in c:
//   dg/dc_F = g w_F,  w_F = (F' / c_F) / (F' + E')
//   dg/dc_H = g w_H,  w_H = (E' / c_H) / (F' + E')
// where F' = c_F G_f and E' = c_H rho_H g sin(theta) are the slopes of the
// friction and elevation integrals the march carries (w is each part's
// share of the gradient per unit of its multiplier). On a leg g depends on
// s only through p, so dg/ds = (dg/dp) g, and the equation becomes
//   d(S / g)/ds = w
// with no dg/dp in it: over a step, S1 = g1 (S0 / g0 + h (w0 + w1) / 2),
// the trapezoidal rule on the slowly varying share w. A jump of g at a
// pressure (a change of flow pattern) keeps S / g, as the exact sensitivity
// does; a leg's end, a jump at a distance, keeps S. Where g is zero or
// changes sign within a step (a falling leg where head and friction
// balance), the step takes dg/dp as the secant (g1 - g0) / (p1 - p0) and
// the trapezoidal rule on dS/ds instead.
class Sensitivities {
public:
    Sensitivities(const Multipliers &c) : m_c(c) {}

    void step(const March::Step &step)
    {
        const double h = step.t1 - step.t0;
        const double g0 = step.slope0[kPressure], g1 = step.slope1[kPressure];
        const std::array<double, 2> b0 = byMultipliers(step.slope0), b1 = byMultipliers(step.slope1);
        if (g0 * g1 > 0) {
            // w = (dg/dc) / g at either end.
            for (std::size_t k = 0; k < 2; ++k)
                m_s[k] = g1 * (m_s[k] / g0 + h * (b0[k] / g0 + b1[k] / g1) / 2);
            return;
        }
        const double dp = step.y1[kPressure] - step.y0[kPressure];
        double a = dp != 0 ? (g1 - g0) / dp : 0.0;
        double denominator = 1 - h * a / 2;
        if (!std::isfinite(a) || !(std::fabs(denominator) > 1e-12)) {
            a = 0;
            denominator = 1;
        }
        for (std::size_t k = 0; k < 2; ++k)
            m_s[k] = (m_s[k] * (1 + h * a / 2) + h * (b0[k] + b1[k]) / 2) / denominator;
    }

    const std::array<double, 2> &value() const { return m_s; }

private:
    // dg/dc_F = g w_F and dg/dc_H = g w_H from the slopes of the march's
    // components. Where the two parts cancel (g = 0 on a falling leg) the
    // ratio has no value and E_k is taken as 0: -F' / c_F and -E' / c_H.
    std::array<double, 2> byMultipliers(const March::State &slope) const
    {
        const double friction = slope[kFriction], elevation = slope[kElevation];
        const double total = friction + elevation;
        const double scale = std::fabs(total) > 1e-12 * std::fabs(friction) ? slope[kPressure] / total : -1.0;
        return {scale * friction / m_c.friction, scale * elevation / m_c.head};
    }

    Multipliers m_c;
    std::array<double, 2> m_s{};
};

// The march itself: the points it reached (the start, the route points and,
// with the grid, the output grid's points in between, in marching order),
// the state where it ended and whether and how it stopped.
struct Marched {
    std::vector<Reached> reached;
    double s = 0;
    March::State y{};
    bool stopped = false;
    bool evaluationFailed = false;
};

class MethodMarch {
public:
    MethodMarch(const engine::CaseInputs &line, std::span<const RoutePoint> route,
                const ProfileOptions &options, std::size_t method)
        : m_line(line), m_route(route), m_options(options), m_method(method),
          m_march(March::Settings{options.tolerance, route.back().distance, 1e-9 * route.back().distance,
                                  route.back().distance / kMaxStepDivisions})
    {}

    MethodProfile run()
    {
        MethodProfile profile;
        profile.method = engine::kGradients[m_method];
        const double atmospheric = m_line.atmosphericPressure;
        const bool backward = m_options.outletGaugePressure.has_value();
        Marched marched = integrate(OutputDistances(m_route));
        const March::State &y = marched.y;

        // Drops along the flow: upstream minus downstream.
        const double sign = backward ? -1.0 : 1.0;
        profile.frictionDrop = sign * y[kFriction];
        profile.elevationDrop = sign * y[kElevation];
        const double startPressure = marched.reached.front().state[kPressure];
        const double totalDrop = sign * (startPressure - y[kPressure]);
        profile.accelerationDrop = totalDrop - profile.frictionDrop - profile.elevationDrop;

        if (backward) {
            profile.outletGaugePressure = *m_options.outletGaugePressure;
            if (!marched.stopped)
                profile.inletGaugePressure = y[kPressure] - atmospheric;
        } else {
            profile.inletGaugePressure = m_line.gaugePressure;
            if (!marched.stopped)
                profile.outletGaugePressure = y[kPressure] - atmospheric;
        }
        if (marched.stopped)
            describeStop(profile, marched);

        if (backward)
            std::reverse(marched.reached.begin(), marched.reached.end());
        for (const Reached &r : marched.reached)
            if (auto point = pointAt(r))
                profile.points.push_back(std::move(*point));
        KeepLargest(profile, &ProfilePoint::erosionalRatio, profile.maxErosionalRatio,
                    profile.maxErosionalRatioAt);
        KeepLargest(profile, &ProfilePoint::chokeRatio, profile.maxChokeRatio, profile.maxChokeRatioAt);
        return profile;
    }

    RouteMarch runToRoutePoints()
    {
        const Marched marched = integrate({});
        RouteMarch out;
        out.points.resize(m_route.size());
        const double sign = m_options.outletGaugePressure ? -1.0 : 1.0;
        // Without a grid, every point reached is a route point, or where the march stopped.
        const bool backward = m_options.outletGaugePressure.has_value();
        std::size_t i = backward ? m_route.size() - 1 : 0;
        for (const Reached &r : marched.reached) {
            while (i < m_route.size() && m_route[i].distance != r.distance)
                i = backward ? i - 1 : i + 1;  // past the first point: wraps, and ends the loop
            if (i >= m_route.size())
                break;
            out.points[i] =
                RouteMarch::Point{r.state[kPressure] - m_line.atmosphericPressure, sign * r.state[kFriction],
                                  sign * r.state[kElevation], r.sensitivity};
        }
        if (marched.stopped) {
            MethodProfile profile;
            describeStop(profile, marched);
            out.failure = std::move(profile.failure);
        }
        return out;
    }

private:
    // Marches the whole route, or until the method stops, and records the
    // state at every route point and every point of `grid` it reaches.
    Marched integrate(const std::vector<double> &grid)
    {
        const double length = m_route.back().distance;
        const bool backward = m_options.outletGaugePressure.has_value();
        const std::size_t legs = m_route.size() - 1;
        Marched m;
        Sensitivities sensitivities(m_options.multipliers[m_method]);
        m.y[kPressure] =
            (backward ? *m_options.outletGaugePressure : m_line.gaugePressure) + m_line.atmosphericPressure;
        m.s = backward ? length : 0.0;
        m.reached.push_back({m.s, m.y, backward ? legs - 1 : 0});

        for (std::size_t n = 0; n < legs && !m.stopped; ++n) {
            const std::size_t leg = backward ? legs - 1 - n : n;
            const double a = m_route[leg].distance;
            const double b = m_route[leg + 1].distance;
            const Slope slope = LegSlope(m_route[leg], m_route[leg + 1]);
            const auto f = [&](double, const March::State &state, March::State &dyds) {
                const PointGradientResult r =
                    PointGradientAt(m_line, state[kPressure], slope, m_method, m_options.model,
                                    m_options.multipliers[m_method]);
                if (!r.value) {
                    m_lastFailure = Failure{r.failure, r.failedStep};
                    return false;
                }
                dyds[kPressure] = r.value->gradient;
                dyds[kFriction] = m_options.multipliers[m_method].friction * r.value->frictionGradient;
                dyds[kElevation] = r.value->elevationGradient;
                return true;
            };
            // The grid points inside the leg, in marching order.
            std::vector<double> targets;
            for (const double d : grid)
                if (d > a && d < b)
                    targets.push_back(d);
            if (backward)
                std::reverse(targets.begin(), targets.end());
            // The grid points inside the leg come from the steps' interpolants.
            std::size_t next = 0;
            const auto onStep = [&](const March::Step &step) {
                sensitivities.step(step);
                while (next < targets.size() &&
                       (backward ? targets[next] >= step.t1 : targets[next] <= step.t1)) {
                    m.reached.push_back({targets[next], step.at(targets[next]), leg});
                    ++next;
                }
            };
            const March::Outcome out = m_march.advance(f, m.s, m.y, backward ? a : b, onStep);
            m.s = out.t;
            m.y = out.y;
            if (!out.reached) {
                m.stopped = true;
                m.evaluationFailed = out.evaluationFailed;
            }
            if (m.s != m.reached.back().distance)
                m.reached.push_back({m.s, m.y, leg, sensitivities.value()});
        }
        return m;
    }

    void describeStop(MethodProfile &profile, const Marched &marched)
    {
        const double s = marched.s;
        const double pressure = marched.y[kPressure];
        const std::size_t leg = marched.reached.back().leg;
        profile.failedAt = s;
        Failure failure = marched.evaluationFailed ? m_lastFailure : Failure{};
        if (!marched.evaluationFailed) {
            // The step size ran out without a failing evaluation: near
            // critical flow the gradient grows without bound.
            const PointGradientResult here =
                PointGradientAt(m_line, pressure, LegSlope(m_route[leg], m_route[leg + 1]), m_method,
                                m_options.model, m_options.multipliers[m_method]);
            if (here.value && here.value->accelerationParameter >= 0.5)
                failure.failure = GradientFailure::critical;
        }
        switch (failure.failure) {
        case GradientFailure::pressureUsedUp:
            profile.stop = StopReason::pressureUsedUp;
            break;
        case GradientFailure::calculation:
            profile.stop = StopReason::calculation;
            profile.failedStep = failure.failedStep;
            if (failure.failedStep == 0)
                profile.failedHoldup = OptionCaptionOf(kHeadHoldupNames, m_options.model.headHoldup);
            break;
        case GradientFailure::critical:
            profile.stop = StopReason::critical;
            break;
        case GradientFailure::none:
            profile.stop = StopReason::accuracy;
            break;
        }
        profile.failure = StopText(profile, FormatDistance(s));
    }

    // The point's data at a reached state. A route point belongs to the leg
    // downstream of it (the last point to the last leg); where that leg's
    // calculation fails, to the leg it was reached on.
    std::optional<ProfilePoint> pointAt(const Reached &r) const
    {
        std::size_t leg = r.leg;
        for (std::size_t i = 0; i + 1 < m_route.size(); ++i)
            if (m_route[i].distance == r.distance)
                leg = std::min(i, m_route.size() - 2);
        if (r.distance == m_route.back().distance)
            leg = m_route.size() - 2;
        for (const std::size_t candidate : {leg, r.leg}) {
            const Slope slope = LegSlope(m_route[candidate], m_route[candidate + 1]);
            LocalPoint local(m_line, r.state[kPressure], slope);
            const PointGradientResult g =
                local.gradient(m_method, m_options.model, m_options.multipliers[m_method]);
            if (!g.value && g.failure != GradientFailure::critical)
                continue;
            engine::CaseSteps &steps = local.steps();
            const engine::ResultField gradient = engine::kGradients[m_method];
            ProfilePoint p;
            p.distance = r.distance;
            p.elevation = ElevationAt(m_route, candidate, r.distance);
            p.gaugePressure = r.state[kPressure] - m_line.atmosphericPressure;
            p.gasDensity = local.inputs().gasDensity;
            p.mixtureVelocity = steps.flow() ? steps.flow()->mixtureVelocity : 0.0;
            p.holdup = steps.number(engine::pairedHoldup(gradient)).value.value_or(0);
            p.frictionGradient = steps.number(gradient).value.value_or(0);
            if (g.value) {
                p.headDensity = g.value->headDensity;
                p.accelerationParameter = g.value->accelerationParameter;
            }
            const PointLimits limits = local.limits(m_options.model.erosionalC);
            p.erosionalRatio = limits.erosionalRatio;
            p.chokeRatio = limits.chokeRatio;
            p.patternBaker = steps.pattern(engine::ResultField::patternBaker);
            p.patternTaitelDukler = steps.pattern(engine::ResultField::patternTaitelDukler);
            p.patternGovier = steps.pattern(engine::ResultField::patternGovier);
            return p;
        }
        return std::nullopt;
    }

    // The largest value of a limit over the points, and where.
    static void KeepLargest(const MethodProfile &profile, std::optional<double> ProfilePoint::*limit,
                            std::optional<double> &largest, std::optional<double> &at)
    {
        for (const ProfilePoint &p : profile.points)
            if (const std::optional<double> &v = p.*limit; v && (!largest || *v > *largest)) {
                largest = v;
                at = p.distance;
            }
    }

    const engine::CaseInputs &m_line;
    std::span<const RoutePoint> m_route;
    const ProfileOptions &m_options;
    std::size_t m_method;
    March m_march;
    Failure m_lastFailure;
};

}  // namespace

std::string LineProblem(const engine::CaseInputs &line, const ProfileOptions &options)
{
    const double reference = line.gaugePressure + line.atmosphericPressure;
    if (!std::isfinite(line.atmosphericPressure) || !(line.atmosphericPressure > 0))
        return "the atmospheric pressure must be a positive number";
    if (!std::isfinite(reference) || !(reference > 0))
        return "the line's absolute pressure (gauge + atmospheric) must be positive";
    if (!std::isfinite(line.gasDensity) || !(line.gasDensity > 0))
        return "the gas density must be a positive number";
    if (options.outletGaugePressure && !std::isfinite(*options.outletGaugePressure))
        return "the outlet pressure must be a number";
    if (options.outletGaugePressure && !(*options.outletGaugePressure + line.atmosphericPressure > 0))
        return "the outlet pressure must be above -atmospheric (an absolute pressure above 0)";
    if (!std::isfinite(options.model.erosionalC) || !(options.model.erosionalC > 0))
        return "the erosional C must be a positive number";
    for (const Multipliers &m : options.multipliers)
        if (!std::isfinite(m.friction) || !std::isfinite(m.head) || !(m.friction > 0) || !(m.head > 0))
            return "the calibration's multipliers must be positive numbers";
    if (!std::isfinite(options.tolerance) || !(options.tolerance > 0))
        return "the tolerance must be a positive number";
    return {};
}

LineProfile CalculateProfile(const engine::CaseInputs &line, std::span<const RoutePoint> route,
                             const ProfileOptions &options)
{
    LineProfile profile;
    if (CheckRoute(route) || !LineProblem(line, options).empty())
        return profile;
    for (std::size_t m = 0; m < kMethodCount; ++m)
        profile.methods.push_back(MethodMarch(line, route, options, m).run());
    profile.spread.atOutlet = !options.outletGaugePressure;
    for (const MethodProfile &method : profile.methods) {
        const std::optional<double> end =
            profile.spread.atOutlet ? method.outletGaugePressure : method.inletGaugePressure;
        if (!end)
            continue;
        profile.spread.lowest = std::min(profile.spread.lowest.value_or(*end), *end);
        profile.spread.highest = std::max(profile.spread.highest.value_or(*end), *end);
    }
    return profile;
}

RouteMarch MarchRoute(const engine::CaseInputs &line, std::span<const RoutePoint> route,
                      const ProfileOptions &options, std::size_t method)
{
    if (method >= kMethodCount || CheckRoute(route) || !LineProblem(line, options).empty())
        return {};
    return MethodMarch(line, route, options, method).runToRoutePoints();
}

std::vector<Stretch> StretchesAbove(const MethodProfile &method, std::optional<double> ProfilePoint::*limit,
                                    double threshold)
{
    std::vector<Stretch> stretches;
    bool open = false;
    for (const ProfilePoint &p : method.points) {
        const std::optional<double> &v = p.*limit;
        if (v && *v > threshold) {
            if (!open)
                stretches.push_back({p.distance, p.distance});
            stretches.back().to = p.distance;
            open = true;
        } else {
            open = false;
        }
    }
    return stretches;
}

std::string StopText(const MethodProfile &method, const std::string &distance)
{
    switch (method.stop) {
    case StopReason::none:
        return {};
    case StopReason::pressureUsedUp:
        return "the absolute pressure reaches zero at " + distance;
    case StopReason::calculation:
        if (method.failedStep == 0)
            return "the " + std::string(method.failedHoldup) + " holdup has no value at " + distance;
        return "the " + std::string(engine::stepMethod(method.failedStep)) +
               " step of the calculation fails at " + distance;
    case StopReason::critical:
        return "the flow reaches critical velocity at " + distance;
    case StopReason::accuracy:
        return "the pressure cannot be followed accurately beyond " + distance;
    }
    return {};
}

std::string FormatDistance(double metres)
{
    if (!std::isfinite(metres))
        return units::FormatNumber(metres) + " m";
    if (std::fabs(metres) < 10) {
        const double tenths = std::round(metres * 10) / 10;
        return units::FormatNumber(tenths == 0 ? 0.0 : tenths) + " m";
    }
    return units::FormatNumber(std::round(metres)) + " m";
}

}  // namespace corvane::profile
