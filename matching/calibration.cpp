#include "matching/calibration.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>

#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit.h>
#include <gsl/gsl_multifit_nlinear.h>

namespace corvane::matching {

namespace {

// GSL's default error handler aborts the process; every call here checks
// the status it returns instead.
void QuietGsl()
{
    static std::once_flag once;
    std::call_once(once, [] { gsl_set_error_handler_off(); });
}

struct VectorFree {
    void operator()(gsl_vector *v) const { gsl_vector_free(v); }
};
struct MatrixFree {
    void operator()(gsl_matrix *m) const { gsl_matrix_free(m); }
};
using Vector = std::unique_ptr<gsl_vector, VectorFree>;
using Matrix = std::unique_ptr<gsl_matrix, MatrixFree>;

// The cosine of the angle between the two columns of X is within this of 1:
// they are proportional, and c_F and c_H cannot be told apart.
constexpr double kCollinear = 1e-12;

// The nonlinear fit: the relative step of its forward differences, and the
// end of the iterations, a step that changes no multiplier by more than
// this share of it (GSL's xtol), or this many of them.
constexpr double kDifferenceStep = 1e-4;
constexpr double kStepTolerance = 1e-5;
constexpr std::size_t kMaxIterations = 100;

// Standard errors from (J^T J)^-1 in `inverse` and the residual sum of
// squares: sigma^2 = RSS / (n - p).
void SetStandardErrors(MultiplierFit &fit, const gsl_matrix *inverse, double rss, std::size_t p)
{
    if (fit.n <= p)
        return;
    const double sigma2 = rss / static_cast<double>(fit.n - p);
    const auto root = [&](std::size_t k) -> std::optional<double> {
        const double v = sigma2 * gsl_matrix_get(inverse, k, k);
        return std::isfinite(v) && v >= 0 ? std::optional(std::sqrt(v)) : std::nullopt;
    };
    fit.frictionStdError = root(0);
    if (p == 2)
        fit.headStdError = root(1);
}

struct NonlinearContext {
    const ResidualFunction *residuals;
    bool head;
    double fixedHead;
    std::vector<double> buffer;
    std::vector<double> jacobian;  // n rows of 2
};

profile::Multipliers MultipliersAt(const gsl_vector *x, const NonlinearContext &context)
{
    return {gsl_vector_get(x, 0), context.head ? gsl_vector_get(x, 1) : context.fixedHead};
}

int Residuals(const gsl_vector *x, void *params, gsl_vector *f)
{
    auto &context = *static_cast<NonlinearContext *>(params);
    if (!(*context.residuals)(MultipliersAt(x, context), context.buffer, {}))
        return GSL_EDOM;
    for (std::size_t i = 0; i < context.buffer.size(); ++i) {
        if (!std::isfinite(context.buffer[i]))
            return GSL_EDOM;
        gsl_vector_set(f, i, context.buffer[i]);
    }
    return GSL_SUCCESS;
}

// The Jacobian the residual function gives, the columns of the multipliers fitted.
int Jacobian(const gsl_vector *x, void *params, gsl_matrix *j)
{
    auto &context = *static_cast<NonlinearContext *>(params);
    if (!(*context.residuals)(MultipliersAt(x, context), context.buffer, context.jacobian))
        return GSL_EDOM;
    for (std::size_t i = 0; i < context.buffer.size(); ++i)
        for (std::size_t k = 0; k < j->size2; ++k) {
            const double d = context.jacobian[2 * i + k];
            if (!std::isfinite(d))
                return GSL_EDOM;
            gsl_matrix_set(j, i, k, d);
        }
    return GSL_SUCCESS;
}

// The statistics of `points` predicted with `c`; `failed` as given.
Statistics StatisticsWith(std::span<const GradientTerms> points,
                          std::span<const profile::Multipliers> multipliers, std::size_t failed)
{
    std::vector<std::optional<double>> predicted(points.size()), measured(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        predicted[i] = points[i].predicted(multipliers[i]);
        measured[i] = points[i].measured;
    }
    Statistics s = ComputeStatistics(predicted, measured);
    s.failed = failed;
    return s;
}

std::vector<GradientTerms> MethodColumn(const CalibrationPoints &points, std::size_t method)
{
    std::vector<GradientTerms> column;
    column.reserve(points.terms.size());
    for (const auto &row : points.terms)
        column.push_back(row[method]);
    return column;
}

}  // namespace

MultiplierFit FitMultipliers(const ResidualFunction &residuals, std::size_t n, bool headDetermined,
                             const profile::Multipliers &start, bool jacobian)
{
    QuietGsl();
    MultiplierFit fit;
    fit.n = n;
    fit.headDetermined = headDetermined;
    fit.multipliers = {start.friction, headDetermined ? start.head : 1.0};
    const std::size_t p = headDetermined ? 2 : 1;
    if (n < p) {
        fit.problem = "too few points to fit";
        return fit;
    }
    NonlinearContext context{&residuals, headDetermined, fit.multipliers.head, std::vector<double>(n),
                             std::vector<double>(jacobian ? 2 * n : 0)};
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = Residuals;
    fdf.df = jacobian ? Jacobian : nullptr;  // else forward differences
    fdf.fvv = nullptr;
    fdf.n = n;
    fdf.p = p;
    fdf.params = &context;
    gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
    parameters.h_df = kDifferenceStep;
    const std::unique_ptr<gsl_multifit_nlinear_workspace, decltype(&gsl_multifit_nlinear_free)> work(
        gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, n, p), gsl_multifit_nlinear_free);
    const Vector x0(gsl_vector_alloc(p));
    const Matrix covariance(gsl_matrix_alloc(p, p));
    if (!work || !x0 || !covariance) {
        fit.problem = "out of memory";
        return fit;
    }
    gsl_vector_set(x0.get(), 0, fit.multipliers.friction);
    if (headDetermined)
        gsl_vector_set(x0.get(), 1, fit.multipliers.head);
    int info = 0;
    if (gsl_multifit_nlinear_init(x0.get(), &fdf, work.get()) != GSL_SUCCESS ||
        gsl_multifit_nlinear_driver(kMaxIterations, kStepTolerance, 1e-12, 1e-12, nullptr, nullptr, &info,
                                    work.get()) != GSL_SUCCESS) {
        fit.problem = "the fit does not converge";
        return fit;
    }
    const gsl_vector *x = gsl_multifit_nlinear_position(work.get());
    fit.multipliers.friction = gsl_vector_get(x, 0);
    if (headDetermined)
        fit.multipliers.head = gsl_vector_get(x, 1);
    double rss = 0;
    gsl_blas_ddot(gsl_multifit_nlinear_residual(work.get()), gsl_multifit_nlinear_residual(work.get()), &rss);
    // (J^T J)^-1 at the solution.
    if (gsl_multifit_nlinear_covar(gsl_multifit_nlinear_jac(work.get()), 0.0, covariance.get()) ==
        GSL_SUCCESS)
        SetStandardErrors(fit, covariance.get(), rss, p);
    return fit;
}

bool HeadDetermined(std::span<const GradientTerms> points)
{
    double aa = 0, bb = 0, ab = 0;
    for (const GradientTerms &t : points) {
        const double a = t.friction / t.denominator / t.measured;
        const double b = t.head / t.denominator / t.measured;
        aa += a * a;
        bb += b * b;
        ab += a * b;
    }
    if (points.size() < 2 || !(bb > 0) || !(aa > 0))
        return false;
    const double cosine = std::fabs(ab) / std::sqrt(aa * bb);
    return cosine < 1 - kCollinear;
}

MultiplierFit FitGradientMultipliers(std::span<const GradientTerms> points)
{
    QuietGsl();
    MultiplierFit fit;
    fit.n = points.size();
    if (points.empty()) {
        fit.problem = "no point to fit";
        return fit;
    }
    fit.headDetermined = HeadDetermined(points);
    const std::size_t n = points.size();
    const std::size_t p = fit.headDetermined ? 2 : 1;
    const Matrix x(gsl_matrix_alloc(n, p));
    const Vector y(gsl_vector_alloc(n));
    const Vector c(gsl_vector_alloc(p));
    const Matrix covariance(gsl_matrix_alloc(p, p));
    const std::unique_ptr<gsl_multifit_linear_workspace, decltype(&gsl_multifit_linear_free)> work(
        gsl_multifit_linear_alloc(n, p), gsl_multifit_linear_free);
    if (!x || !y || !c || !covariance || !work) {
        fit.problem = "out of memory";
        return fit;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const GradientTerms &t = points[i];
        const double a = t.friction / t.denominator / t.measured;  // a_i / m_i
        const double b = t.head / t.denominator / t.measured;      // b_i / m_i
        gsl_matrix_set(x.get(), i, 0, a);
        if (fit.headDetermined)
            gsl_matrix_set(x.get(), i, 1, b);
        // Without c_H the head term stays as published: c_F a_i / m_i = 1 - b_i / m_i.
        gsl_vector_set(y.get(), i, fit.headDetermined ? 1.0 : 1.0 - b);
    }
    double chisq = 0;
    if (gsl_multifit_linear(x.get(), y.get(), c.get(), covariance.get(), &chisq, work.get()) != GSL_SUCCESS ||
        !std::isfinite(gsl_vector_get(c.get(), 0)) ||
        (fit.headDetermined && !std::isfinite(gsl_vector_get(c.get(), 1)))) {
        fit.problem = "the least-squares problem has no solution";
        return fit;
    }
    fit.multipliers.friction = gsl_vector_get(c.get(), 0);
    fit.multipliers.head = fit.headDetermined ? gsl_vector_get(c.get(), 1) : 1.0;
    // The covariance is formed here from (X^T X)^-1 and RSS / (n - p), as
    // the header states, rather than taken with the library's own scaling.
    if (n > p) {
        const Matrix normal(gsl_matrix_alloc(p, p));
        gsl_blas_dgemm(CblasTrans, CblasNoTrans, 1.0, x.get(), x.get(), 0.0, normal.get());
        const Matrix inverse(gsl_matrix_alloc(p, p));
        if (p == 1) {
            gsl_matrix_set(inverse.get(), 0, 0, 1 / gsl_matrix_get(normal.get(), 0, 0));
        } else {
            const double s00 = gsl_matrix_get(normal.get(), 0, 0), s01 = gsl_matrix_get(normal.get(), 0, 1);
            const double s11 = gsl_matrix_get(normal.get(), 1, 1);
            const double det = s00 * s11 - s01 * s01;
            gsl_matrix_set(inverse.get(), 0, 0, s11 / det);
            gsl_matrix_set(inverse.get(), 1, 1, s00 / det);
            gsl_matrix_set(inverse.get(), 0, 1, -s01 / det);
            gsl_matrix_set(inverse.get(), 1, 0, -s01 / det);
        }
        SetStandardErrors(fit, inverse.get(), chisq, p);
    }
    return fit;
}

CalibrationPoints CommonPointTerms(const MeasuredData &data, const MatchOptions &options)
{
    CalibrationPoints out;
    constexpr std::size_t kMethods = kGradientMethods.size();
    for (std::size_t i = 0; i < data.points.size(); ++i) {
        const MeasuredPoint &measured = data.points[i];
        if (!measured.gradient)
            continue;
        // The point as Predict takes it.
        const engine::CaseInputs &inputs = measured.inputs;
        const profile::Slope slope{
            inputs.inclination, std::sin(inputs.inclination * std::numbers::pi / 180.0)};  // degrees -> rad
        profile::LocalPoint point(inputs, slope);
        std::array<GradientTerms, kMethods> row{};
        bool all = true;
        for (std::size_t m = 0; m < kMethods && all; ++m) {
            GradientTerms &t = row[m];
            t.measured = *measured.gradient;
            if (options.frictional) {
                const std::optional<double> friction = point.steps().number(kGradientMethods[m]).value;
                all = friction.has_value();
                t.friction = friction.value_or(0);
                continue;
            }
            const profile::PointGradientResult r = point.gradient(m, options.model);
            all = r.value.has_value();
            if (all) {
                t.friction = r.value->frictionGradient;
                t.head = r.value->elevationGradient;
                t.denominator = 1 - r.value->accelerationParameter;
            }
        }
        if (all) {
            out.index.push_back(i);
            out.terms.push_back(row);
        } else {
            // The methods that failed here are not fitted on this point.
            for (std::size_t m = 0; m < kMethods; ++m) {
                const bool failed = options.frictional ? !point.steps().number(kGradientMethods[m]).value
                                                       : !point.gradient(m, options.model).value;
                out.failed[m] += failed ? 1 : 0;
            }
        }
    }
    return out;
}

std::vector<MethodCalibration> Calibrate(const CalibrationPoints &points, RankBy rank)
{
    constexpr std::size_t kMethods = kGradientMethods.size();
    std::vector<MultiplierFit> fits;
    std::vector<Statistics> before, after;
    const std::vector<profile::Multipliers> ones(points.terms.size());
    for (std::size_t m = 0; m < kMethods; ++m) {
        const std::vector<GradientTerms> column = MethodColumn(points, m);
        MultiplierFit fit = FitGradientMultipliers(column);
        const std::vector<profile::Multipliers> fitted(column.size(),
                                                       fit.ok() ? fit.multipliers : profile::Multipliers{});
        before.push_back(StatisticsWith(column, ones, points.failed[m]));
        after.push_back(StatisticsWith(column, fitted, points.failed[m]));
        fits.push_back(std::move(fit));
    }
    SetRelativePerformanceFactors(before);
    SetRelativePerformanceFactors(after);
    std::vector<MethodCalibration> out;
    for (const std::size_t m : Rank(after, rank))
        out.push_back({kGradientMethods[m], fits[m], before[m], after[m]});
    return out;
}

std::vector<MethodStatistics> CrossValidate(const CalibrationPoints &points, std::size_t folds, RankBy rank)
{
    constexpr std::size_t kMethods = kGradientMethods.size();
    const std::size_t n = points.terms.size();
    std::vector<Statistics> stats;
    if (folds < 2 || folds > n)
        return {};
    for (std::size_t m = 0; m < kMethods; ++m) {
        const std::vector<GradientTerms> column = MethodColumn(points, m);
        std::vector<profile::Multipliers> heldOut(n);
        for (std::size_t k = 0; k < folds; ++k) {
            std::vector<GradientTerms> training;
            for (std::size_t j = 0; j < n; ++j)
                if (j % folds != k)
                    training.push_back(column[j]);
            const MultiplierFit fit = FitGradientMultipliers(training);
            for (std::size_t j = k; j < n; j += folds)
                heldOut[j] = fit.ok() ? fit.multipliers : profile::Multipliers{};
        }
        stats.push_back(StatisticsWith(column, heldOut, points.failed[m]));
    }
    SetRelativePerformanceFactors(stats);
    std::vector<MethodStatistics> out;
    for (const std::size_t m : Rank(stats, rank))
        out.push_back({kGradientMethods[m], stats[m]});
    return out;
}

}  // namespace corvane::matching
