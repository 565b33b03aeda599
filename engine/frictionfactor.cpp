#include "engine/frictionfactor.h"

#include "engine/checked.h"

namespace corvane::engine {

std::optional<double> FrictionFactor(double roughness, double diameter, double reynolds)
{
    FiniteGuard g;
    const Checked Re = g(reynolds);
    if (Re <= 2000)
        return g.result((64 / Re).value());

    const Checked Rc = Re < 4000 ? g(4000) : Re;
    const Checked relativeRoughness = g(roughness) / (3.7 * g(diameter));

    // The test comes before every pass, so the first pass always runs. The
    // iteration contracts strongly (the derivative of the map is about
    // 0.87 / sqrt(1/f) < 0.2 near the root), so it settles in 10 to 15 passes;
    // a failed operation ends it where the calculation stops.
    Checked fPrev = g(1);
    Checked f = g(0.2);
    while (g.ok() && abs(fPrev - f) / f > 1e-10) {
        fPrev = f;
        const Checked s = relativeRoughness + 2.51 / (Rc * sqrt(fPrev));
        const Checked inverseRoot = (-2 / std::log(10.0)) * log(s);
        const Checked root = 1 / inverseRoot;  // sqrt(f)
        f = root * root;
    }

    if (Re >= 4000)
        return g.result(f.value());
    return g.result((0.032 + (f - 0.032) * (Re - 2000) / 2000).value());
}

}  // namespace corvane::engine
