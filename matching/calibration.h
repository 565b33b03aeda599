#pragma once
// Calibration of the six methods against measured gradients: per method a
// friction multiplier c_F and a head multiplier c_H, fitted by least squares
// on the relative errors, with their standard errors, and the methods'
// statistics before and after; cross-validation of the fit.
//
// Model. The point gradient of profile/pointgradient.h with the multipliers,
// as a drop (positive where the pressure falls), Pa/m:
//   p_i(c_F, c_H) = (c_F G_f + c_H rho_H g sin(theta)) / (1 - E_k)
//                 = c_F a_i + c_H b_i
//   a_i = G_f / (1 - E_k),  b_i = rho_H g sin(theta) / (1 - E_k)
// E_k does not depend on the multipliers for any accelerational term:
// homogeneous E_k = G VsG / p, published E_k = rho_m Vm VsG / p and none
// E_k = 0 take the local state alone, which the measured point fixes. So
// the prediction is linear in (c_F, c_H). With --frictional the data measure
// G_f alone: p_i = c_F G_f, b_i = 0.
//
// Least-squares problem, over the n points fitted, with the measurement m_i:
//   minimise S(c) = sum_i r_i(c)^2,  r_i = (p_i(c) - m_i) / m_i
// the sum of the squared relative errors, the measure the comparison ranks
// by (matching/comparison.h). For gradients this is the linear problem
// X c = y with rows X_i = (a_i / m_i, b_i / m_i) and y_i = 1, solved by
// gsl_multifit_linear (the singular value decomposition of X; GNU Scientific
// Library, M. Galassi et al., "GNU Scientific Library Reference Manual",
// 3rd ed., ch. "Linear Least-Squares Fitting"). A residual function that is
// not linear in c (the drop over a traverse, a march for every evaluation)
// is fitted through the same result by FitMultipliers, with GSL's
// trust-region Levenberg-Marquardt solver gsl_multifit_nlinear and a
// forward-difference Jacobian (the same manual, ch. "Nonlinear Least-Squares
// Fitting"; J. J. More, "The Levenberg-Marquardt algorithm: implementation
// and theory", Lecture Notes in Mathematics 630 (1978) 105-116), or the
// Jacobian the residual function gives. The differences step each
// multiplier by 1e-4 of itself, so that a residual
// computed to a tolerance (a march's) is differenced well above it; it ends
// where a step changes no multiplier by more than 1e-6 of it, about the
// accuracy of a march (1 Pa in drops of 10^5 Pa) and far below any standard
// error.
//
// The head multiplier is determined only where some point has b_i != 0 (an
// inclined point; Flanigan's head is 0 on level and downhill legs too) and
// the two columns of X are not proportional (cosine of their angle below
// 1 - 1e-12). Otherwise c_H stays 1, headDetermined is false, and c_F alone
// is fitted to y_i = 1 - b_i / m_i.
//
// Standard errors: the covariance of the fitted multipliers is
//   Cov(c) = sigma^2 (J^T J)^-1,  sigma^2 = RSS / (n - p)
// with J the Jacobian of the residuals (X for the linear problem), RSS =
// S(c) at the fit and p the number of multipliers fitted (1 or 2); the
// standard error of each is the root of its diagonal element (N. R. Draper,
// H. Smith, "Applied Regression Analysis", 3rd ed., Wiley 1998, ch. 5 and
// 24). They have no value when n = p (no degree of freedom is left).
//
// Points. The gradients are fitted on the common points of the comparison:
// those with a measured gradient where every method's prediction succeeded,
// so every method is fitted and ranked on the same points.
//
// Cross-validation, K folds: the j-th common point (j = 0, 1, ... in file
// order) is in fold j mod K. Each fold's points are predicted with the
// multipliers fitted on the other K - 1 folds; the statistics of these
// held-out predictions over all n points estimate how the calibration does
// on data it has not seen, which the in-sample statistics after the fit
// overstate (M. Stone, "Cross-validatory choice and assessment of
// statistical predictions", J. R. Stat. Soc. B 36(2) (1974) 111-147).

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "matching/comparison.h"
#include "matching/measureddata.h"
#include "profile/pointgradient.h"

namespace corvane::matching {

// One point's terms for one method: the prediction with the multipliers is
// (c_F friction + c_H head) / denominator.
struct GradientTerms {
    double friction = 0;     // G_f, Pa/m
    double head = 0;         // rho_H g sin(theta), Pa/m (0 with --frictional)
    double denominator = 1;  // 1 - E_k (1 with --frictional)
    double measured = 0;     // m_i, Pa/m

    double predicted(const profile::Multipliers &c) const
    {
        return (c.friction * friction + c.head * head) / denominator;
    }
};

struct MultiplierFit {
    profile::Multipliers multipliers;  // c_H stays 1 when not determined
    std::optional<double> frictionStdError;
    std::optional<double> headStdError;  // empty when not determined
    bool headDetermined = false;
    std::size_t n = 0;    // points fitted
    std::string problem;  // why there is no fit (no point, the solver failed); empty on success

    bool ok() const { return problem.empty(); }
};

// The relative residuals r_i at multipliers `c` into `residuals` (n of
// them) and, where `jacobian` is not empty, their derivatives dr_i/dc_F and
// dr_i/dc_H into it, row by row (2 n numbers); false where they cannot be
// evaluated.
using ResidualFunction = std::function<bool(const profile::Multipliers &c, std::span<double> residuals,
                                            std::span<double> jacobian)>;

// The nonlinear fit: minimises the sum of the squared residuals over c_F and
// (when `headDetermined`) c_H from `start`, with the residual function's
// Jacobian when `jacobian` (else by forward differences). Never throws.
MultiplierFit FitMultipliers(const ResidualFunction &residuals, std::size_t n, bool headDetermined,
                             const profile::Multipliers &start = {}, bool jacobian = false);

// Whether the points determine c_H (see above).
bool HeadDetermined(std::span<const GradientTerms> points);

// The linear fit of gradients. Never throws.
MultiplierFit FitGradientMultipliers(std::span<const GradientTerms> points);

// Per common point its index in the data and each method's terms
// (kGradientMethods order).
struct CalibrationPoints {
    std::vector<std::size_t> index;
    std::vector<std::array<GradientTerms, kGradientMethods.size()>> terms;
    // Per method the points with a measured gradient where it failed, as
    // the comparison's `failed`.
    std::array<std::size_t, kGradientMethods.size()> failed{};
};

// The common points of `data` as `options` predict them (the multipliers of
// `options` are not used: the terms are those of the methods as published).
CalibrationPoints CommonPointTerms(const MeasuredData &data, const MatchOptions &options);

struct MethodCalibration {
    engine::ResultField method;
    MultiplierFit fit;
    Statistics before;  // on the common points, as the comparison gives them
    Statistics after;   // with the fitted multipliers, in-sample
};

// Each method's fit, ranked by its statistics after the fit (the relative
// performance factors of `before` and `after` taken over the six).
std::vector<MethodCalibration> Calibrate(const CalibrationPoints &points, RankBy rank);

// The statistics of the held-out predictions of K-fold cross-validation
// (see above), ranked; `folds` must be from 2 to the number of points.
std::vector<MethodStatistics> CrossValidate(const CalibrationPoints &points, std::size_t folds, RankBy rank);

}  // namespace corvane::matching
