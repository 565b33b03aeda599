#pragma once
// An adaptive integrator for dy/dt = f(t, y), y a few numbers, that keeps
// the error of every value it hands back within a given absolute tolerance,
// also across jumps of f (f may jump where the flow changes its pattern).
// Generic: it knows nothing of pipes; the line profile gives it the pressure
// gradient, the tests closed forms.
//
// Method: the explicit Runge-Kutta pair 5(4) of Dormand and Prince (J. R.
// Dormand, P. J. Prince, "A family of embedded Runge-Kutta formulae",
// J. Comput. Appl. Math. 6 (1980) 19-26), advancing with the fifth-order
// solution (local extrapolation) and reusing the last stage as the first of
// the next step. Step-size control as in E. Hairer, S. P. Norsett, G. Wanner,
// "Solving Ordinary Differential Equations I", 2nd ed., Springer 1993,
// section II.4: h_new = h * clamp(0.9 (tol / err)^(1/5), 0.2, 5), and a
// rejected step is retried with at most half its size.
//
// The error of a step is the larger of two estimates, each the largest over
// the components:
//   - the embedded one, |y5 - y4|, the error of the fourth-order solution
//     (so it overstates the error of y5 that is kept);
//   - a jump detector: the stage slopes k1, k3, k5 and k7 (at c = 0, 3/10,
//     8/9, 1) fix a cubic in c, and |h| times its largest miss of k2 and k4
//     (at c = 1/5 and 4/5) is the estimate. On a smooth f the miss is of
//     order h^4; when f jumps by J inside the step it is at least about
//     0.2 J whatever the position of the jump, while the error such a step
//     makes is at most about 0.13 J |h|. The embedded estimate alone can miss
//     a jump: its weights sum to zero over some splits of the stages.
// Budget: the tolerance `tol` is shared out so that the sum of all accepted
// estimates stays below tol / 2 (the global error of a stable problem is at
// most that sum times the growth of errors along the way, which the factor 2
// covers; on smooth stretches the estimates, of order h^4 and h^5, overstate
// the error of the fifth-order solution by far). Half of it is spread by
// length: a step of length h may carry (tol / 4) h / span. The other half
// pays for steps across jumps, whose
// error does not shrink with h faster than h: after a rejection, a step whose
// estimate is at most a tenth of what is left of that half is accepted and
// its estimate taken from it, so any number of jumps stays within it; each
// later jump is located more tightly (by halving the step), at a cost that
// grows only with the logarithm.
//
// A jump so large that even a step of `minStep` exceeds what is left of the
// budget is crossed with a step of `minStep` (its error is at most the jump
// times that step); forcedSteps() counts them.
//
// Failure: f may have no value at (t, y) (the caller's model fails there).
// A step with a failed stage is rejected and shrunk; when a step of
// `minStep` fails too, the integration stops at the last accepted point,
// which is never beyond where f still has values. Nothing is extrapolated.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

namespace corvane::profile {

template <std::size_t N> class Integrator {
public:
    using State = std::array<double, N>;

    struct Settings {
        double tolerance = 1.0;     // absolute, in the unit of y, for every component
        double span = 1.0;          // the whole length of t that this integrator will cover
        double minStep = 1e-9;      // in the unit of t; smaller steps stop the integration
        double maxStep = HUGE_VAL;  // in the unit of t
        int maxSteps = 1000000;     // accepted steps over the integrator's life; more stop it
    };

    // Where advance() ended: at its end point (reached) or, stopped, at the
    // last accepted point; `evaluationFailed` tells whether a stage without
    // a value caused the stop (else the error could not be brought down).
    struct Outcome {
        double t = 0;
        State y{};
        bool reached = false;
        bool evaluationFailed = false;
    };

    explicit Integrator(const Settings &settings)
        : m_settings(settings), m_jumpBudget(settings.tolerance / 4),
          m_step(std::min(settings.span / 100, settings.maxStep))
    {}

    // One accepted step, from (t0, y0) to (t1, y1), with the slopes at both
    // ends. Between its ends the solution is the cubic Hermite interpolant
    // of these four, whose slope the jump detector has checked at 1/3 and
    // 2/3 of the step: its values are within that step's error estimate.
    struct Step {
        double t0 = 0, t1 = 0;
        State y0{}, y1{}, slope0{}, slope1{};

        State at(double t) const
        {
            const double h = t1 - t0;
            const double c = t == t1 ? 1.0 : (t - t0) / h;
            State y{};
            for (std::size_t i = 0; i < N; ++i)
                y[i] = c == 1.0 ? y1[i] : HermiteValue(y0[i], y1[i] - y0[i], h * slope0[i], h * slope1[i], c);
            return y;
        }
    };

    // Integrates from (t, y) to tEnd (tEnd may be below t: the integration
    // runs backwards). The last step ends exactly at tEnd. f(t, y, dydt)
    // returns false where it has no value. onStep(const Step &) is called
    // for every accepted step, in order. The step size carries over from one
    // call to the next.
    template <class F> Outcome advance(F &&f, double t, State y, double tEnd)
    {
        return advance(f, t, y, tEnd, [](const Step &) {});
    }
    template <class F, class G> Outcome advance(F &&f, double t, State y, double tEnd, G &&onStep)
    {
        Outcome out{t, y, false, false};
        const double direction = tEnd >= t ? 1.0 : -1.0;
        State k1{};
        if (t == tEnd) {
            out.reached = true;
            return out;
        }
        if (!evaluate(f, t, y, k1)) {
            out.evaluationFailed = true;
            return out;
        }
        bool lastRejected = false;
        while (true) {
            const double remaining = std::fabs(tEnd - t);
            if (remaining == 0.0) {
                out.t = tEnd;
                out.y = y;
                out.reached = true;
                return out;
            }
            double h = std::min({m_step, remaining, m_settings.maxStep});
            // A step that would leave a sliver before tEnd takes it along.
            if (remaining - h < 1e-9 * m_settings.span)
                h = remaining;
            const bool last = h == remaining;
            const double hs = direction * h;

            Trial trial;
            const bool ok = tryStep(f, t, y, k1, hs, trial);
            double error = ok ? trial.error : HUGE_VAL;
            // Plus the rounding of y itself, which no step size removes.
            double magnitude = 0;
            for (const double v : y)
                magnitude = std::max(magnitude, std::fabs(v));
            const double smoothAllowance = (m_settings.tolerance / 4) * h / m_settings.span +
                                           16 * std::numeric_limits<double>::epsilon() * magnitude;
            bool accept = ok && error <= smoothAllowance;
            bool acrossJump = false;
            if (!accept && ok && lastRejected && error <= m_jumpBudget / 10) {
                m_jumpBudget -= error;
                accept = acrossJump = true;
            }
            // A jump located to the smallest step is crossed: its error is
            // at most the jump times that step.
            if (!accept && ok && h <= m_settings.minStep) {
                m_jumpBudget -= error;
                ++m_forcedSteps;
                accept = acrossJump = true;
            }
            if (accept) {
                const double t1 = last ? tEnd : t + hs;
                onStep(Step{t, t1, y, trial.y, k1, trial.k7});
                t = t1;
                y = trial.y;
                k1 = trial.k7;
                // Past a jump the gradient is smooth again: the step grows.
                const double factor =
                    acrossJump ? 2.0
                               : std::clamp(error > 0 ? 0.9 * std::pow(smoothAllowance / error, 0.2) : 5.0,
                                            0.2, 5.0);
                // A step cut short to land on tEnd says little about the
                // next one, unless it asks for a smaller step.
                if (h < m_step)
                    m_step = std::min(m_step, std::max(h * factor, factor < 1 ? 0.0 : m_step));
                else
                    m_step = h * factor;
                lastRejected = false;
                if (++m_steps > m_settings.maxSteps) {
                    out.t = t;
                    out.y = y;
                    return out;
                }
                continue;
            }
            ++m_rejections;
            lastRejected = true;
            const double factor = ok && error > 0 ? 0.9 * std::pow(smoothAllowance / error, 0.2) : 0.5;
            m_step = std::max(h * std::clamp(factor, 0.1, 0.5), m_settings.minStep);
            if (h <= m_settings.minStep) {
                out.t = t;
                out.y = y;
                out.evaluationFailed = !ok;
                m_step = m_settings.minStep;
                return out;
            }
        }
    }

    int steps() const { return m_steps; }
    int rejections() const { return m_rejections; }
    // Steps accepted at the smallest step size although their estimate
    // exceeded what was left of the budget (a jump larger than the
    // tolerance allows to locate); 0 when every step met the budget.
    int forcedSteps() const { return m_forcedSteps; }

private:
    struct Trial {
        State y{};
        State k7{};
        double error = 0;
    };

    template <class F> bool evaluate(F &&f, double t, const State &y, State &dydt)
    {
        if (!f(t, y, dydt))
            return false;
        for (const double v : dydt)
            if (!std::isfinite(v))
                return false;
        return true;
    }

    // One Dormand-Prince step of size h from (t, y) with k1 = f(t, y).
    template <class F> bool tryStep(F &&f, double t, const State &y, const State &k1, double h, Trial &trial)
    {
        // Butcher tableau of DOPRI5 (Dormand & Prince 1980, Table 2).
        constexpr double c2 = 1.0 / 5, c3 = 3.0 / 10, c4 = 4.0 / 5, c5 = 8.0 / 9;
        constexpr double a21 = 1.0 / 5;
        constexpr double a31 = 3.0 / 40, a32 = 9.0 / 40;
        constexpr double a41 = 44.0 / 45, a42 = -56.0 / 15, a43 = 32.0 / 9;
        constexpr double a51 = 19372.0 / 6561, a52 = -25360.0 / 2187, a53 = 64448.0 / 6561,
                         a54 = -212.0 / 729;
        constexpr double a61 = 9017.0 / 3168, a62 = -355.0 / 33, a63 = 46732.0 / 5247, a64 = 49.0 / 176,
                         a65 = -5103.0 / 18656;
        // Fifth-order weights (also row 7 of the tableau).
        constexpr double b1 = 35.0 / 384, b3 = 500.0 / 1113, b4 = 125.0 / 192, b5 = -2187.0 / 6784,
                         b6 = 11.0 / 84;
        // Fifth minus fourth order weights.
        constexpr double e1 = 71.0 / 57600, e3 = -71.0 / 16695, e4 = 71.0 / 1920, e5 = -17253.0 / 339200,
                         e6 = 22.0 / 525, e7 = -1.0 / 40;

        State k2{}, k3{}, k4{}, k5{}, k6{}, s{};
        for (std::size_t i = 0; i < N; ++i)
            s[i] = y[i] + h * a21 * k1[i];
        if (!evaluate(f, t + c2 * h, s, k2))
            return false;
        for (std::size_t i = 0; i < N; ++i)
            s[i] = y[i] + h * (a31 * k1[i] + a32 * k2[i]);
        if (!evaluate(f, t + c3 * h, s, k3))
            return false;
        for (std::size_t i = 0; i < N; ++i)
            s[i] = y[i] + h * (a41 * k1[i] + a42 * k2[i] + a43 * k3[i]);
        if (!evaluate(f, t + c4 * h, s, k4))
            return false;
        for (std::size_t i = 0; i < N; ++i)
            s[i] = y[i] + h * (a51 * k1[i] + a52 * k2[i] + a53 * k3[i] + a54 * k4[i]);
        if (!evaluate(f, t + c5 * h, s, k5))
            return false;
        for (std::size_t i = 0; i < N; ++i)
            s[i] = y[i] + h * (a61 * k1[i] + a62 * k2[i] + a63 * k3[i] + a64 * k4[i] + a65 * k5[i]);
        if (!evaluate(f, t + h, s, k6))
            return false;
        State delta{};
        for (std::size_t i = 0; i < N; ++i) {
            delta[i] = h * (b1 * k1[i] + b3 * k3[i] + b4 * k4[i] + b5 * k5[i] + b6 * k6[i]);
            trial.y[i] = y[i] + delta[i];
        }
        if (!evaluate(f, t + h, trial.y, trial.k7))
            return false;

        // The jump detector: the slope at c = 1/3 and 2/3 on the cubic
        // Hermite interpolant of the step (from y, y5 and the end slopes k1,
        // k7), against the cubic's own slope there.
        double error = 0;
        for (std::size_t i = 0; i < N; ++i)
            error = std::max(error, std::fabs(h * (e1 * k1[i] + e3 * k3[i] + e4 * k4[i] + e5 * k5[i] +
                                                   e6 * k6[i] + e7 * trial.k7[i])));
        for (const double c : {1.0 / 3, 2.0 / 3}) {
            State at{};
            State slope{};
            for (std::size_t i = 0; i < N; ++i)
                at[i] = HermiteValue(y[i], delta[i], h * k1[i], h * trial.k7[i], c);
            if (!evaluate(f, t + c * h, at, slope))
                return false;
            for (std::size_t i = 0; i < N; ++i) {
                const double expected = HermiteSlope(delta[i], h * k1[i], h * trial.k7[i], c);
                error = std::max(error, std::fabs(h * slope[i] - expected));
            }
        }
        trial.error = error;
        return std::isfinite(error);
    }

    // The cubic Hermite interpolant on [0, 1] from y0 with increment
    // delta = y1 - y0 and end derivatives d0, d1 (slopes times the step), and
    // its derivative; in increments, so that a tiny step loses no digits to
    // the size of y.
    static double HermiteValue(double y0, double delta, double d0, double d1, double c)
    {
        const double c2 = c * c, c3 = c2 * c;
        return y0 + ((-2 * c3 + 3 * c2) * delta + (c3 - 2 * c2 + c) * d0 + (c3 - c2) * d1);
    }
    static double HermiteSlope(double delta, double d0, double d1, double c)
    {
        const double c2 = c * c;
        return (6 * c - 6 * c2) * delta + (3 * c2 - 4 * c + 1) * d0 + (3 * c2 - 2 * c) * d1;
    }

    Settings m_settings;
    double m_jumpBudget;  // what is left for steps across jumps
    double m_step;        // the size the next step tries, > 0
    int m_steps = 0;
    int m_rejections = 0;
    int m_forcedSteps = 0;
};

}  // namespace corvane::profile
