#pragma once
// The boundary curves of the Baker and Govier flow-pattern maps and the
// decision that names the region of a point, as functions of the map
// coordinates alone. The classifier (flowpatterns.cpp) evaluates them on
// checked numbers, so that an operation without a finite result fails its
// step; the chart windows evaluate the same formulas on plain doubles to
// draw the curves and to name the region under the marker. One set of
// formulas for both means the picture and the pattern names cannot disagree.
//
// Each function is a template over the number type: double, or the engine's
// Checked, whose arithmetic and pow are found by argument-dependent lookup.
// Both evaluate the same operations in the same order, so a double gives
// exactly the value that the classifier compares.
//
// Baker map: abscissa Bx (dimensionless), ordinate By in kg/(m^2 s).
// Govier map: abscissa R = QG/QL (dimensionless), ordinate VsL in m/s.

#include <cmath>

namespace corvane::engine {

// The abscissa above which Baker's bubble and plug curves apply.
inline constexpr double kBakerBubblePlugMinBx = 150;

// b_strat = 28.5 Bx^-0.71
template <class T> T BakerStratifiedBoundary(T bx)
{
    using std::pow;
    return 28.5 * pow(bx, -0.71);
}

// b_wave = (0.011 + 0.00122 Bx^1.42)^-0.5
template <class T> T BakerWaveBoundary(T bx)
{
    using std::pow;
    return pow(0.011 + 0.00122 * pow(bx, 1.42), -0.5);
}

// b_bubble = 2600 / Bx
template <class T> T BakerBubbleBoundary(T bx)
{
    return 2600 / bx;
}

// b_plug = 2.55 Bx^-0.19
template <class T> T BakerPlugBoundary(T bx)
{
    using std::pow;
    return 2.55 * pow(bx, -0.19);
}

// b_slug = 0.03 Bx^1.25 + 28.5 Bx^-0.71, the second term being b_strat
// (BakerStratifiedBoundary(bx)) when the caller has it already.
template <class T> T BakerSlugFromStratified(T bx, T stratified)
{
    using std::pow;
    return 0.03 * pow(bx, 1.25) + stratified;
}

template <class T> T BakerSlugBoundary(T bx)
{
    return BakerSlugFromStratified(bx, BakerStratifiedBoundary(bx));
}

// b_ann = (3030 Bx^-1.44 + 818)^0.55
template <class T> T BakerAnnularBoundary(T bx)
{
    using std::pow;
    return pow(3030 * pow(bx, -1.44) + 818, 0.55);
}

// Baker's decision, with the six boundaries evaluated first, in the order
// above, b_slug taking b_strat as computed (a classifier on checked numbers
// fails on any of them):
//   By < b_strat: "Stratified" when By < b_wave, else "Waves" (final).
//   Otherwise "Slug" when By < b_slug, else "Annular" when By < b_ann, else
//   "Mist"; then, only when Bx > 150, "Bubbles" when By > b_bubble, and
//   after that "Plug" when By < b_plug.
// Returns a static text.
template <class T> const char *BakerRegion(T bx, T by)
{
    const T stratified = BakerStratifiedBoundary(bx);
    const T wave = BakerWaveBoundary(bx);
    const T bubble = BakerBubbleBoundary(bx);
    const T plug = BakerPlugBoundary(bx);
    const T slug = BakerSlugFromStratified(bx, stratified);
    const T annular = BakerAnnularBoundary(bx);

    if (by < stratified)
        return by < wave ? "Stratified" : "Waves";
    const char *name = by < slug ? "Slug" : by < annular ? "Annular" : "Mist";
    if (bx > kBakerBubblePlugMinBx) {
        if (by > bubble)
            name = "Bubbles";
        if (by < plug)
            name = "Plug";
    }
    return name;
}

// R^-0.9, shared by the wave and foam curves.
template <class T> T GovierWaveFoamPower(T r)
{
    using std::pow;
    return pow(r, -0.9);
}

// g_wave = 6.5 R^-0.9
template <class T> T GovierWaveBoundary(T r)
{
    return 6.5 * GovierWaveFoamPower(r);
}

// g_foam = 5 R^-0.9
template <class T> T GovierFoamBoundary(T r)
{
    return 5 * GovierWaveFoamPower(r);
}

// g_plug = (0.0016 R^3.6 + 0.031 R^4 (1 + 1580 R^-3.25)^-1.24)^-0.25
template <class T> T GovierPlugBoundary(T r)
{
    using std::pow;
    return pow(0.0016 * pow(r, 3.6) + 0.031 * pow(r, 4.0) * pow(1 + 1580 * pow(r, -3.25), -1.24), -0.25);
}

// g_bubble = 0.24 R^-1.2
template <class T> T GovierBubbleBoundary(T r)
{
    using std::pow;
    return 0.24 * pow(r, -1.2);
}

// Govier's decision, with the four boundaries evaluated first, in the order
// above (R^-0.9 once for the first two); the first matching row: "Bubbles" when VsL < g_bubble, "Plug" when
// VsL < g_plug, "Foam" when VsL < g_foam, "Waves" when VsL < g_wave, else
// "Annular/M". Returns a static text.
template <class T> const char *GovierRegion(T r, T vsL)
{
    const T power = GovierWaveFoamPower(r);
    const T wave = 6.5 * power;
    const T foam = 5 * power;
    const T plug = GovierPlugBoundary(r);
    const T bubble = GovierBubbleBoundary(r);

    if (vsL < bubble)
        return "Bubbles";
    if (vsL < plug)
        return "Plug";
    if (vsL < foam)
        return "Foam";
    if (vsL < wave)
        return "Waves";
    return "Annular/M";
}

}  // namespace corvane::engine
