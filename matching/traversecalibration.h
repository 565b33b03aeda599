#pragma once
// Calibration of the six methods on field traverses (traverses.h): per
// method the friction and head multipliers c_F and c_H of calibration.h that
// best reproduce the measured drops between stations, with their standard
// errors, the statistics of the drops before and after, and K-fold
// cross-validation by traverse.
//
// Problem. Over the common stations j of the comparison (those every method
// reached as published; traverses.h), with d_j the measured drop from the
// traverse's first measured station and D_j(c) the drop the method predicts
// with the multipliers c (its march, profile/lineprofile.h):
//   minimise S(c) = sum_j r_j(c)^2,  r_j = (D_j(c) - d_j) / d_j
// the sum of the squared relative errors of the drops, the measure the
// comparison ranks by. D is not linear in c: the gradient depends on the
// local pressure (the gas density is proportional to it), which the
// multipliers change upstream of each station. The problem is solved by
// FitMultipliers (calibration.h: GSL's trust-region Levenberg-Marquardt),
// each evaluation of r a march of every traverse by the method, and the
// standard errors are those of calibration.h at the solution.
//
// Start. The march as published carries, to each station, the friction part
// F_j and the head part H_j of the drop (the integrals of G_f and of
// rho_H g sin(theta)). Neglecting the pressure's feedback, D_j(c) is about
// c_F F_j + c_H H_j + A_j, A_j = D_j(1) - F_j - H_j the accelerational part;
// the linear fit of calibration.h on these terms starts the nonlinear one,
// which then needs few marches.
//
// Jacobian: dr_j/dc = -S_j / d_j, with S = dp/dc the pressure's
// sensitivities that the march carries from its own steps
// (profile/lineprofile.h, MarchRoute), so that each iteration of the solver
// costs one march of every traverse, the Jacobian none. On the benchmark's
// 100 traverses the fit takes 3 iterations and about 6 marches per method.
// A station a march does not reach (the line chokes or its pressure is
// used up before it) counts as an error of 1000 %, so that the solver turns
// back from such multipliers; a fit that ends there says so.
//
// Head determined: as for gradients, on the columns (F_j, H_j) / d_j. Where
// no station's drop has a head part (level lines, or only downhill legs with
// Flanigan's holdup) or the two parts are proportional over the stations,
// c_H stays 1 and headDetermined is false.
//
// Cross-validation, K folds by traverse: the t-th traverse (from 0, in file
// order) is in fold t mod K. Each fold's stations are predicted with the
// multipliers fitted on the other folds' traverses; a station a held-out
// march does not reach counts as failed.

#include <cstddef>
#include <vector>

#include "matching/calibration.h"
#include "matching/traverses.h"

namespace corvane::matching {

// Each method's fit on the common stations of `published` (the comparison
// of `traverses` with the methods as published, CompareTraverses without
// multipliers), ranked by the statistics after the fit. The methods are
// fitted on the machine's cores at once. Never throws.
std::vector<MethodCalibration> CalibrateTraverses(const std::vector<Traverse> &traverses,
                                                  const TraverseComparison &published,
                                                  const MatchOptions &options);

// The statistics of the held-out predictions of K-fold cross-validation by
// traverse (see above), ranked; `folds` must be from 2 to the number of
// traverses with a common station, otherwise the result is empty.
std::vector<MethodStatistics> CrossValidateTraverses(const std::vector<Traverse> &traverses,
                                                     const TraverseComparison &published,
                                                     const MatchOptions &options, std::size_t folds);

// The number of traverses with at least one common station: what --folds
// may not exceed.
std::size_t TraversesWithCommonStations(const TraverseComparison &published);

}  // namespace corvane::matching
