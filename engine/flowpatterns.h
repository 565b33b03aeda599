#pragma once
// Flow-pattern maps: Baker and Taitel-Dukler for horizontal pipes, Govier
// for vertical pipes. Each computes the operating point, evaluates its
// boundary curves as fitted functions of the abscissa and walks a fixed
// decision order. Pattern names are static texts. The Baker and Govier
// curves and decisions are in mapboundaries.h, shared with the charts.

#include <optional>

#include "engine/caserecords.h"
#include "engine/lockhartmartinelli.h"

namespace corvane::engine {

struct PatternResult {
    MapPoint point;  // the operating point on the map
    const char *name = nullptr;
};

// Baker map (O. Baker, "Simultaneous flow of oil and gas", Oil and Gas
// Journal 53, 1954), in SI. From sigma (N/m), muL (Pa s), rhoL, rhoG
// (kg/m^3), GL and Gg (kg/(m^2 s)):
//   psi = (0.073 / sigma) ((muL / 0.001) (1000 / rhoL)^2)^(1/3)
//   lambda_B = ((rhoG / 1.2) (rhoL / 1000))^0.5
//   Bx = (GL / Gg) lambda_B psi;   By = Gg / lambda_B   (kg/(m^2 s))
// then the boundary curves and the decision of BakerRegion (mapboundaries.h),
// from "Stratified", "Waves", "Slug", "Annular", "Mist", "Bubbles", "Plug".
// The point is (Bx, By). Empty when an operation has no finite result
// (Gg = 0, sigma = 0).
std::optional<PatternResult> BakerPattern(const CaseInputs &in, const DerivedFlow &flow);

// Taitel-Dukler map (Y. Taitel, A. E. Dukler, "A model for predicting flow
// regime transitions in horizontal and near horizontal gas-liquid flow",
// AIChE Journal 22(1), 1976). From the Lockhart-Martinelli dPL (Pa/m), X and
// Re_L, and rhoL, rhoG, VsG, D; g = 9.80665 m/s^2:
//   T = ((dPL / (rhoL - rhoG)) / g)^0.5
//   F = VsG (rhoG / ((rhoL - rhoG) D g))^0.5;   K = F Re_L^0.5
//   F_b = (1.28 (X^0.1 + X^1.12))^-1.42
//   K_b = (0.145 X^-0.36 + 0.24 X^0.36)^-1.8
//   T_b = (0.01 X + 0.52 X^0.28)^-0.5
//   "Stratified" when F < F_b and K < K_b; "Waves" when F < F_b;
//   "Annular/M." when X < 1.6; "Bubbles" when T > T_b; else "Intermitent".
// Empty when an operation has no finite result (rhoL <= rhoG).
std::optional<const char *> TaitelDuklerPattern(const CaseInputs &in, const DerivedFlow &flow,
                                                const LockhartMartinelliResult &lm);

// Govier map for upward vertical flow (G. W. Govier, B. A. Radford,
// J. S. C. Dunn, "The upwards vertical flow of air-water mixtures", Canadian
// Journal of Chemical Engineering 35, 1957). From QG, QL (m^3/s) and VsL (m/s):
//   R = QG / QL, the abscissa; the ordinate is VsL
// then the boundary curves and the decision of GovierRegion (mapboundaries.h),
// from "Bubbles", "Plug", "Foam", "Waves", "Annular/M".
// The point is (R, VsL). Empty when an operation has no finite result (QL = 0).
std::optional<PatternResult> GovierPattern(const DerivedFlow &flow);

}  // namespace corvane::engine
