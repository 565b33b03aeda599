#pragma once
// Flow-pattern maps: Baker and Taitel-Dukler for horizontal pipes, Govier
// for vertical pipes. Each computes the operating point, evaluates its
// boundary curves as fitted functions of the abscissa and walks a fixed
// decision order. Pattern names are static texts.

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
//   boundaries: strat = 28.5 Bx^-0.71;  wave = (0.011 + 0.00122 Bx^1.42)^-0.5;
//     bubble = 2600 / Bx;  plug = 2.55 Bx^-0.19;  slug = 0.03 Bx^1.25 + 28.5 Bx^-0.71;
//     annular = (3030 Bx^-1.44 + 818)^0.55
//   By < strat: "Stratified" when By < wave, else "Waves" (final).
//   Otherwise "Slug" when By < slug, else "Annular" when By < annular, else
//   "Mist"; then, only when Bx > 150, "Bubbles" when By > bubble, and after
//   that "Plug" when By < plug.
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
//   wave = 6.5 R^-0.9;  foam = 5 R^-0.9;  bubble = 0.24 R^-1.2
//   plug = (0.0016 R^3.6 + 0.031 R^4 (1 + 1580 R^-3.25)^-1.24)^-0.25
//   "Bubbles" when VsL < bubble, "Plug" when VsL < plug, "Foam" when
//   VsL < foam, "Waves" when VsL < wave, else "Annular/M".
// The point is (R, VsL). Empty when an operation has no finite result (QL = 0).
std::optional<PatternResult> GovierPattern(const DerivedFlow &flow);

}  // namespace corvane::engine
