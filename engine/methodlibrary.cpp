/*
 * Evaluates the two-phase pressure-gradient and void-fraction correlations chosen by Method for
 * one set of CaseInputs. A Line wraps the inputs and caches on first use four single-phase
 * Darcy-Weisbach results, Friedel's multiplier and Chisholm's 0.875 powers. EvaluateMethods builds
 * one Line for a whole span of methods, so each shared piece is computed once. Evaluate sends
 * holdup methods to Holdup and the rest to Gradient, which works through three switches and
 * fetches dp_lo, then dp_go, only for methods the earlier switch left. A step is empty when any
 * operation has no finite result or a cached piece it needs is empty.
 */
#include "engine/methodlibrary.h"

#include <cmath>
#include <numbers>

#include "engine/checked.h"

namespace corvane::engine {

namespace {

constexpr double kPiFull = std::numbers::pi;
// The reference pressure of the Woldesemayat-Ghajar pressure term, Pa.
constexpr double kStandardAtmosphere = 101325.0;

// One phase's Darcy-Weisbach gradient (see the header comment).
struct SinglePhase {
    double reynolds = 0;
    double friction = 0;
    double gradient = 0;  // Pa/m
};

// The inputs of a line with the single-phase gradients the methods share,
// each computed once when first asked for.
class Line {
public:
    explicit Line(const CaseInputs &in) : m_in(in) {}

    const CaseInputs &in() const { return m_in; }
    // Flow area pi D^2 / 4 in m^2; massFlux divides the total mass flow by it, kg/(m^2 s).
    double area() const { return kPiFull / 4 * m_in.innerDiameter * m_in.innerDiameter; }
    double massFlux() const { return m_in.massFlow / area(); }

    // All the flow as liquid, all as gas, the liquid alone, the gas alone.
    const std::optional<SinglePhase> &liquidOnly() { return get(0, m_in.massFlow, true); }
    const std::optional<SinglePhase> &gasOnly() { return get(1, m_in.massFlow, false); }
    const std::optional<SinglePhase> &liquid()
    {
        return get(2, m_in.massFlow * (1 - m_in.gasMassFraction), true);
    }
    const std::optional<SinglePhase> &gas() { return get(3, m_in.massFlow * m_in.gasMassFraction, false); }

    // Friedel's multiplier on dp_lo and his Weber number, shared by Friedel
    // and Chen-Friedel.
    struct FriedelValues {
        double phi2 = 0;
        double weber = 0;
    };
    const std::optional<FriedelValues> &friedel();

    // x^0.875 and (1 - x)^0.875, the powers of Chisholm's form with n = 0.25
    // (x^1.75 is the square of the first), shared by Chisholm, Baroczy-Chisholm
    // and Tran.
    struct QuarterPowers {
        double x = 0;
        double liquid = 0;
    };
    const std::optional<QuarterPowers> &quarterPowers();

private:
    // Slot k is 0 for all flow as liquid, 1 for all as gas, 2 for the liquid share, 3 for the gas
    // share. A failed computation is stored as empty and marked done, so it is never retried, and
    // every method needing it returns empty.
    const std::optional<SinglePhase> &get(int k, double massFlow, bool isLiquid)
    {
        if (!m_done[k]) {
            m_done[k] = true;
            m_phase[k] = compute(massFlow, isLiquid ? m_in.liquidDensity : m_in.gasDensity,
                                 isLiquid ? m_in.liquidViscosity : m_in.gasViscosity);
        }
        return m_phase[k];
    }

    // Gets V = m / (rho A) and Re = V D / (mu / rho). The guard is tested before values are taken
    // out as plain doubles for DarcyFrictionFactor and before the result is built, so no
    // non-finite number is stored.
    std::optional<SinglePhase> compute(double massFlow, double density, double viscosity) const
    {
        FiniteGuard g;
        const Checked D = g(m_in.innerDiameter);
        const Checked rho = g(density);
        const Checked V = g(massFlow) / rho / (kPiFull / 4 * D * D);
        const Checked Re = V * D / (g(viscosity) / rho);
        const Checked eD = g(m_in.roughness) / D;
        if (!g.ok())
            return std::nullopt;
        const Checked f = g.take(DarcyFrictionFactor(Re.value(), eD.value()));
        const Checked dp = f / D * (0.5 * rho * V * V);
        if (!g.ok())
            return std::nullopt;
        return SinglePhase{Re.value(), f.value(), dp.value()};
    }

    const CaseInputs &m_in;
    // m_done is separate from m_phase because an empty optional is itself a cached outcome.
    std::array<bool, 4> m_done{};
    std::array<std::optional<SinglePhase>, 4> m_phase;
    bool m_friedelDone = false;
    std::optional<FriedelValues> m_friedel;
    bool m_quarterDone = false;
    std::optional<QuarterPowers> m_quarter;
};

// The inputs of a step as checked values.
struct Values {
    // Every input goes through the caller's guard, so a non-finite input fails the step that built
    // the Values. G is the mass flux m / (pi D^2 / 4).
    explicit Values(FiniteGuard &g, const Line &line)
        : m(g(line.in().massFlow)), x(g(line.in().gasMassFraction)), rhoL(g(line.in().liquidDensity)),
          rhoG(g(line.in().gasDensity)), muL(g(line.in().liquidViscosity)), muG(g(line.in().gasViscosity)),
          sigma(g(line.in().surfaceTension)), D(g(line.in().innerDiameter)), G(m / (kPiFull / 4 * D * D))
    {}
    Checked m, x, rhoL, rhoG, muL, muG, sigma, D, G;
};

// Homogeneous density by mass-weighted specific volumes. x = 0 gives rhoL and x = 1 gives rhoG.
// With x = 0.5, rhoL = 1000 and rhoG = 10 it is 1 / (0.05 + 0.0005) = 19.8 kg/m^3.
Checked HomogeneousDensity(const Values &v)
{
    return 1 / (v.x / v.rhoG + (1 - v.x) / v.rhoL);
}

// Capillary length over D. With sigma = 0.072 N/m and rhoL - rhoG = 1000 the length is 0.0027 m,
// so D = 0.01 m gives 0.27. rhoL <= rhoG fails.
Checked Confinement(const Values &v)
{
    return sqrt(v.sigma / (kStandardGravity * (v.rhoL - v.rhoG))) / v.D;
}

// Friedel's multiplier on dp_lo, with his Froude and Weber numbers.
struct FriedelTerms {
    Checked phi2;
    Checked weber;
};

// E uses the liquid-only and gas-only friction factors. Fr and We use the homogeneous velocity. (1
// - muG/muL)^0.7 needs muG <= muL, or the base is negative and the step fails.
FriedelTerms Friedel(FiniteGuard &g, const Values &v, const SinglePhase &lo, const SinglePhase &go)
{
    const Checked x = v.x;
    const Checked F = pow(x, 0.78) * pow(1 - x, 0.224);
    const Checked H = pow(v.rhoL / v.rhoG, 0.91) * pow(v.muG / v.muL, 0.19) * pow(1 - v.muG / v.muL, 0.7);
    const Checked E = (1 - x) * (1 - x) + x * x * (v.rhoL * g(go.friction) / (v.rhoG * g(lo.friction)));
    const Checked rhoH = HomogeneousDensity(v);
    const Checked vH = v.m / rhoH / (kPiFull / 4 * v.D * v.D);
    const Checked Fr = vH * vH / (v.D * kStandardGravity);
    const Checked We = vH * vH * v.D * rhoH / v.sigma;
    return {E + 3.24 * F * H / (pow(Fr, 0.0454) * pow(We, 0.035)), We};
}

// Fills the liquid-only and gas-only slots as a side effect. If either is empty, or the Friedel
// step fails, the empty result is cached for Friedel and Chen-Friedel alike.
const std::optional<Line::FriedelValues> &Line::friedel()
{
    if (!m_friedelDone) {
        m_friedelDone = true;
        const auto &lo = liquidOnly();
        const auto &go = gasOnly();
        if (lo && go) {
            FiniteGuard g;
            const Values v(g, *this);
            const FriedelTerms terms = Friedel(g, v, *lo, *go);
            if (g.ok())
                m_friedel = FriedelValues{terms.phi2.value(), terms.weber.value()};
        }
    }
    return m_friedel;
}

// x = 0.5 gives 0.5^0.875 = 0.545 for both members. x outside 0..1 makes one base negative and
// leaves the cache empty.
const std::optional<Line::QuarterPowers> &Line::quarterPowers()
{
    if (!m_quarterDone) {
        m_quarterDone = true;
        FiniteGuard g;
        const Checked x = g(m_in.gasMassFraction);
        const Checked a = pow(x, 0.875);
        const Checked b = pow(1 - x, 0.875);
        if (g.ok())
            m_quarter = QuarterPowers{a.value(), b.value()};
    }
    return m_quarter;
}

// Chisholm's two-phase multiplier on dp_lo for Gamma, B and the exponent n.
Checked ChisholmMultiplier(const Values &v, Checked gamma, Checked B, double n)
{
    const Checked x = v.x;
    // The exponent (2 - n) / 2 gives 0.875 for n = 0.25, and 2 - n = 1.75 is the square of that
    // power, matching the shared-powers overload.
    const double e = (2 - n) / 2;
    return 1 + (gamma * gamma - 1) * (B * pow(x, e) * pow(1 - x, e) + pow(x, 2 - n));
}

// The same for n = 0.25 from the shared powers.
Checked ChisholmMultiplier(FiniteGuard &g, Checked gamma, Checked B, const Line::QuarterPowers &p)
{
    // a * a is x^1.75.
    const Checked a = g(p.x);
    return 1 + (gamma * gamma - 1) * (B * a * g(p.liquid) + a * a);
}

// The C of Chisholm's form phi_l^2 = 1 + C/X + 1/X^2 on dp_l.
std::optional<double> ChisholmC(Line &line, Method method)
{
    // X comes from the liquid-share and gas-share gradients, and the method only sets C. For
    // Mishima-Hibiki with D = 0.01 m, exp(-3.19) = 0.041 and C = 20.1. A method outside these
    // three gives empty.
    const auto &l = line.liquid();
    const auto &gp = line.gas();
    if (!l || !gp)
        return std::nullopt;
    FiniteGuard g;
    const Values v(g, line);
    const Checked dpl = g(l->gradient);
    const Checked X = sqrt(dpl / g(gp->gradient));
    Checked C = g(0);
    switch (method) {
    case Method::dpMishimaHibiki:
        C = 21 * (1 - exp(-0.319e3 * v.D));
        break;
    case Method::dpZhangHibikiMishima:
        C = 21 * (1 - exp(-0.674 / Confinement(v)));
        break;
    case Method::dpHwangKim: {
        const auto &lo = line.liquidOnly();
        if (!lo)
            return std::nullopt;
        C = 0.227 * pow(g(lo->reynolds), 0.452) * pow(X, -0.320) * pow(Confinement(v), -0.820);
        break;
    }
    default:
        return std::nullopt;
    }
    return g.result((dpl * (1 + C / X + 1 / (X * X))).value());
}

// Kim-Mudawar builds its own phase gradients and uses no cached phase. Friction is 64/Re below
// 2000, 0.316 Re^-0.25 below 20000, else 0.184 Re^-0.2, with no roughness. Each phase's Re against
// 2000 picks C.
std::optional<double> KimMudawar(Line &line)
{
    FiniteGuard g;
    const Values v(g, line);
    const auto friction = [](Checked Re) {
        if (Re < 2000)
            return 64 / Re;
        if (Re < 20000)
            return 0.316 / sqrt(sqrt(Re));
        return 0.184 * pow(Re, -0.2);
    };
    const auto phase = [&](Checked massFlow, Checked rho, Checked mu, Checked &Re) {
        const Checked V = massFlow / rho / (kPiFull / 4 * v.D * v.D);
        Re = V * v.D / (mu / rho);
        return friction(Re) / v.D * (0.5 * rho * V * V);
    };
    // ReL and ReG are filled by the phase lambda through its reference argument before the C
    // branch reads them.
    Checked ReL = g(0), ReG = g(0);
    const Checked dpl = phase(v.m * (1 - v.x), v.rhoL, v.muL, ReL);
    const Checked dpg = phase(v.m * v.x, v.rhoG, v.muG, ReG);
    const Checked ReLo = v.m / v.rhoL / (kPiFull / 4 * v.D * v.D) * v.D / (v.muL / v.rhoL);
    const Checked Su = v.rhoG * v.sigma * v.D / (v.muG * v.muG);
    const Checked X = sqrt(dpl / dpg);
    const Checked density = v.rhoL / v.rhoG;
    Checked C = g(0);
    if (ReL < 2000 && ReG < 2000)
        C = 3.5e-5 * pow(ReLo, 0.44) * sqrt(Su) * pow(density, 0.48);
    else if (ReL < 2000)
        C = 0.0015 * pow(ReLo, 0.59) * pow(Su, 0.19) * pow(density, 0.36);
    else if (ReG < 2000)
        C = 8.7e-4 * pow(ReLo, 0.17) * sqrt(Su) * pow(density, 0.14);
    else
        C = 0.39 * pow(ReLo, 0.03) * pow(Su, 0.10) * pow(density, 0.35);
    return g.result((dpl * (1 + C / X + 1 / (X * X))).value());
}

// The first switch holds the methods that need no dp_lo. Its default falls through, so a failed
// liquid-only phase does not block those methods.
std::optional<double> Gradient(Method method, Line &line)
{
    using enum Method;
    const CaseInputs &in = line.in();
    FiniteGuard g;
    const Values v(g, line);
    const Checked x = v.x;
    switch (method) {
    case dpLombardiPedrocchi: {
        const Checked rhoH = HomogeneousDensity(v);
        return g.result(
            (0.83 * pow(v.G, 1.4) * pow(v.sigma, 0.4) / (pow(v.D, 1.2) * pow(rhoH, 0.866))).value());
    }
    case dpHomogeneous: {
        const Checked rhoH = HomogeneousDensity(v);
        const Checked muH = 1 / (x / v.muG + (1 - x) / v.muL);
        const Checked Re = v.G * v.D / muH;
        const Checked eD = g(in.roughness) / v.D;
        // Tested before value() so that DarcyFrictionFactor receives only finite numbers.
        if (!g.ok())
            return std::nullopt;
        const Checked f = g.take(DarcyFrictionFactor(Re.value(), eD.value()));
        return g.result((f * v.G * v.G / (2 * v.D * rhoH)).value());
    }
    case dpKimMudawar:
        return KimMudawar(line);
    case dpMishimaHibiki:
    case dpZhangHibikiMishima:
    case dpHwangKim:
        return ChisholmC(line, method);
    case dpYuFrance: {
        const auto &l = line.liquid();
        const auto &gp = line.gas();
        if (!l || !gp)
            return std::nullopt;
        const Checked X =
            18.65 * sqrt(v.rhoG / v.rhoL) * (1 - x) / x * pow(g(gp->reynolds), 0.1) / sqrt(g(l->reynolds));
        return g.result((pow(X, -1.9) * g(l->gradient)).value());
    }
    case dpWangChiangLu: {
        const auto &l = line.liquid();
        const auto &gp = line.gas();
        if (!l || !gp)
            return std::nullopt;
        const Checked dpg = g(gp->gradient);
        const Checked X = sqrt(g(l->gradient) / dpg);
        // At G >= 200 kg/(m^2 s) the fixed polynomial in X applies. Below it, C also depends on
        // the liquid-only Reynolds number.
        if (v.G >= 200)
            return g.result((dpg * (1 + 9.397 * pow(X, 0.62) + 0.564 * pow(X, 2.45))).value());
        const auto &lo = line.liquidOnly();
        if (!lo)
            return std::nullopt;
        const Checked C = 0.000004566 * pow(X, 0.128) * pow(g(lo->reynolds), 0.938) *
                          pow(v.rhoL / v.rhoG, -2.15) * pow(v.muL / v.muG, 5.1);
        return g.result((dpg * (1 + C * X + X * X)).value());
    }
    default:
        break;
    }

    // The rest are multipliers on dp_lo.
    const auto &lo = line.liquidOnly();
    // Every method from here on multiplies dp_lo, so an empty liquid-only phase empties them all.
    if (!lo)
        return std::nullopt;
    const Checked dplo = g(lo->gradient);
    switch (method) {
    case dpJungRadermacher: {
        const Checked Xtt = pow((1 - x) / x, 0.9) * pow(v.rhoG / v.rhoL, 0.5) * pow(v.muL / v.muG, 0.1);
        return g.result((12.82 * pow(Xtt, -1.47) * pow(1 - x, 1.8) * dplo).value());
    }
    case dpBankoff: {
        const Checked r = v.rhoG / v.rhoL;
        const Checked gamma = (0.71 + 2.35 * r) / (1 + (1 - x) / x * r);
        const Checked phi = 1 / (1 - x) * pow(1 - gamma * (1 - r), 3.0 / 7) * (1 + x * (v.rhoL / v.rhoG - 1));
        return g.result((dplo * pow(phi, 7.0 / 4)).value());
    }
    case dpGronnerud: {
        // When Frl < 1, f_Fr = Frl^0.3 + 0.0055 ln(1/Frl)^2. Frl = 0.1 gives 0.501 + 0.029 =
        // 0.530.
        const Checked Frl = (v.G / v.rhoL) * (v.G / v.rhoL) / (v.D * kStandardGravity);
        Checked fFr = g(1);
        if (!(Frl >= 1)) {
            const Checked lnInv = log(1 / Frl);
            fFr = pow(Frl, 0.3) + 0.0055 * lnInv * lnInv;
        }
        const Checked x2 = x * x;
        // x8 is x^8 by two squarings, and x8 * x2 below is x^10.
        const Checked x8 = (x2 * x2) * (x2 * x2);
        const Checked dpFr = fFr * (x + 4 * (pow(x, 1.8) - x8 * x2 * sqrt(fFr)));
        const Checked phi = 1 + dpFr * ((v.rhoL / v.rhoG) / sqrt(sqrt(v.muL / v.muG)) - 1);
        return g.result((phi * dplo).value());
    }
    default:
        break;
    }

    const auto &go = line.gasOnly();
    // The remaining methods also need dp_go.
    if (!go)
        return std::nullopt;
    const Checked dpgo = g(go->gradient);
    switch (method) {
    case dpFriedel: {
        const auto &friedel = line.friedel();
        if (!friedel)
            return std::nullopt;
        return g.result((g(friedel->phi2) * dplo).value());
    }
    case dpChenFriedel: {
        const auto &friedel = line.friedel();
        if (!friedel)
            return std::nullopt;
        // Bond number g (rhoL - rhoG) D^2 / (4 sigma). Below 2.5 omega uses Reynolds numbers;
        // otherwise it uses Friedel's Weber number.
        const Checked Bo = kStandardGravity * (v.rhoL - v.rhoG) * v.D * v.D / v.sigma / 4;
        Checked omega = g(0);
        if (Bo < 2.5) {
            const auto &gp = line.gas();
            if (!gp)
                return std::nullopt;
            omega = 0.0333 * pow(g(lo->reynolds), 0.45) / (pow(g(gp->reynolds), 0.09) * (1 + 0.4 * exp(-Bo)));
        } else {
            omega = pow(g(friedel->weber), 0.2) / (2.5 + 0.06 * Bo);
        }
        return g.result((g(friedel->phi2) * dplo * omega).value());
    }
    case dpMullerSteinhagenHeck: {
        const Checked Y = dplo + 2 * (dpgo - dplo) * x;
        return g.result((Y * pow(1 - x, 1.0 / 3) + dpgo * x * x * x).value());
    }
    case dpChisholm:
    case dpChisholmRough:
    case dpBaroczyChisholm: {
        // gamma^2 is dp_go / dp_lo, and bands at 9.5 and 28 pick B. With gamma = 5 and G = 1000,
        // Chisholm takes 2400 / 1000 = 2.4, while Baroczy-Chisholm takes 55 / sqrt(1000) = 1.74.
        const Checked gamma = sqrt(dpgo / dplo);
        const Checked G = v.G;
        Checked B = g(0);
        if (method == dpBaroczyChisholm) {
            if (gamma <= 9.5)
                B = 55.0 / sqrt(G);
            else if (gamma <= 28)
                B = 520. / sqrt(G) / gamma;
            else
                B = 15000. / sqrt(G) / (gamma * gamma);
            const auto &powers = line.quarterPowers();
            if (!powers)
                return std::nullopt;
            return g.result((ChisholmMultiplier(g, gamma, B, *powers) * dplo).value());
        }
        if (gamma <= 9.5) {
            if (G <= 500)
                B = g(4.8);
            else if (G < 1900)
                B = 2400. / G;
            else
                B = 55.0 / sqrt(G);
        } else if (gamma <= 28) {
            if (G <= 600)
                B = 520. / sqrt(G) / gamma;
            else
                B = 21. / gamma;
        } else {
            B = 15000. / sqrt(G) / (gamma * gamma);
        }
        if (method == dpChisholm) {
            const auto &powers = line.quarterPowers();
            if (!powers)
                return std::nullopt;
            return g.result((ChisholmMultiplier(g, gamma, B, *powers) * dplo).value());
        }
        // The roughness correction, with n from the two friction factors.
        const Checked nRough =
            log(g(lo->friction) / g(go->friction)) / log(g(go->reynolds) / g(lo->reynolds));
        // nRough is the exponent in f proportional to Re^-n through the liquid-only and gas-only
        // points. Equal Reynolds numbers make it 0/0 and the step fails. wall is 10^(-600 eps/D),
        // which is 1 for a smooth pipe.
        const Checked wall = pow(g(10), -600 * g(in.roughness) / v.D);
        const Checked ratio =
            pow(0.5 * (1 + (v.muG / v.muL) * (v.muG / v.muL) + wall), (0.25 - nRough) / 0.25);
        // nRough goes in as a plain exponent, so the general multiplier uses (2 - n) / 2 instead
        // of the cached 0.875 powers.
        return g.result((ChisholmMultiplier(v, gamma, B * ratio, nRough.value()) * dplo).value());
    }
    case dpTheissing: {
        // x exactly 0 or 1 returns the single-phase gradient before log(x) or log(1 - x) below
        // could fail.
        if (in.gasMassFraction == 0)
            return g.result(dplo.value());
        if (in.gasMassFraction == 1)
            return g.result(dpgo.value());
        const auto &l = line.liquid();
        const auto &gp = line.gas();
        if (!l || !gp)
            return std::nullopt;
        const Checked dpl = g(l->gradient);
        const Checked dpg = g(gp->gradient);
        // n1 and n2 are the exponents linking each phase-share gradient to its full-flow gradient.
        // They are blended with the weight w = (dpg / dpl)^0.1.
        const Checked n1 = log(dpl / dplo) / log(1 - x);
        const Checked n2 = log(dpg / dpgo) / log(x);
        const Checked w = pow(dpg / dpl, 0.1);
        const Checked n = (n1 + n2 * w) / (1 + w);
        const Checked r = v.rhoL / v.rhoG;
        const Checked eps = 3 - 2 * pow(2 * sqrt(r) / (1 + r), 0.7 / n);
        const Checked ne = n * eps;
        return g.result(
            pow(pow(dplo, 1 / ne) * pow(1 - x, 1 / eps) + pow(dpgo, 1 / ne) * pow(x, 1 / eps), ne).value());
    }
    case dpTran: {
        const auto &powers = line.quarterPowers();
        if (!powers)
            return std::nullopt;
        const Checked a = g(powers->x);
        // Here the confinement number takes the place of Chisholm's B.
        const Checked phi = 1 + (4.3 * dpgo / dplo - 1) * (Confinement(v) * a * g(powers->liquid) + a * a);
        return g.result((dplo * phi).value());
    }
    case dpXuFang: {
        const Checked rhoH = HomogeneousDensity(v);
        const Checked vH = v.m / rhoH / (kPiFull / 4 * v.D * v.D);
        const Checked Fr = vH * vH / (v.D * kStandardGravity);
        const Checked We = vH * vH * v.D * rhoH / v.sigma;
        const Checked Y2 = dpgo / dplo;
        const Checked phi = Y2 * x * x * x + pow(1 - pow(x, 2.59), 0.632) *
                                                 (1 + 2 * pow(x, 1.17) * (Y2 - 1) +
                                                  0.00775 * pow(x, -0.475) * pow(Fr, 0.535) * pow(We, 0.188));
        return g.result((phi * dplo).value());
    }
    default:
        return std::nullopt;
    }
}

// Each case builds a void fraction alpha and the function returns 1 - alpha. No cached phase is
// used, so the Line stays const. driftFlux divides the gas specific-volume flux by C0 times the
// homogeneous flux plus the drift velocity over G.
std::optional<double> Holdup(Method method, const Line &line)
{
    using enum Method;
    FiniteGuard g;
    const Values v(g, line);
    const Checked x = v.x;
    Checked alpha = g(0);
    // Drift flux: alpha = (x/rhoG) / (C0 (x/rhoG + (1-x)/rhoL) + u/G).
    const auto driftFlux = [&](Checked C0, Checked u) {
        return x / v.rhoG / (C0 * (x / v.rhoG + (1 - x) / v.rhoL) + u / v.G);
    };
    switch (method) {
    case holdupWoldesemayatGhajar: {
        // inclination is in degrees, and P is absolute pressure, gauge plus atmospheric.
        const Checked angle = g(line.in().inclination) * (kPiFull / 180);
        const Checked P = g(line.in().gaugePressure) + g(line.in().atmosphericPressure);
        const Checked vgs = v.m * x / (v.rhoG * kPiFull / 4 * v.D * v.D);
        const Checked vls = v.m * (1 - x) / (v.rhoL * kPiFull / 4 * v.D * v.D);
        const Checked first = vgs * (1 + pow(vls / vgs, pow(v.rhoG / v.rhoL, 0.1)));
        const Checked second = 2.9 * sqrt(sqrt(kStandardGravity * v.D * v.sigma * (1 + cos(angle)) *
                                               (v.rhoL - v.rhoG) / (v.rhoL * v.rhoL)));
        // The exponent 101325 / P is 1 at one standard atmosphere and shrinks as pressure rises.
        const Checked third = pow(1.22 + 1.22 * sin(angle), kStandardAtmosphere / P);
        alpha = vgs / (first + second * third);
        break;
    }
    case holdupSteiner:
        alpha = driftFlux(1 + 0.12 * (1 - x), 1.18 * (1 - x) / sqrt(v.rhoL) *
                                                  sqrt(sqrt(kStandardGravity * v.sigma * (v.rhoL - v.rhoG))));
        break;
    case holdupNicklinWilkesDavidson:
        alpha = driftFlux(g(1.2), 0.35 * sqrt(kStandardGravity * v.D));
        break;
    case holdupGregoryScott:
        // A drift-flux form with C0 = 1.19 and no drift velocity.
        alpha = x / v.rhoG / (1.19 * (x / v.rhoG + (1 - x) / v.rhoL));
        break;
    case holdupSmith: {
        // Smith's entrained-liquid fraction K, fixed at 0.4.
        const double K = 0.4;
        const Checked r = (1 - x) / x;
        const Checked root = sqrt((v.rhoL / v.rhoG + K * r) / (1 + K * r));
        alpha = 1 / (1 + r * (v.rhoG / v.rhoL) * (K + (1 - K) * root));
        break;
    }
    case holdupZivi:
        alpha = 1 / (1 + (1 - x) / x * pow(v.rhoG / v.rhoL, 2.0 / 3));
        break;
    case holdupChisholm: {
        const Checked S = sqrt(1 - x * (1 - v.rhoL / v.rhoG));
        alpha = 1 / (1 + (1 - x) / x * v.rhoG / v.rhoL * S);
        break;
    }
    case holdupArmand:
        // 0.833 times the homogeneous void fraction, written so that it is
        // 0 at x = 0 and 0.833 at x = 1.
        alpha = 0.833 * (x / v.rhoG) / (x / v.rhoG + (1 - x) / v.rhoL);
        break;
    case holdupHuqLoth: {
        // x = 0 gives 1 - 2 / 2 = 0 and x = 1 gives 1, the single-phase limits.
        const Checked B = 2 * x * (1 - x);
        const Checked root = sqrt(1 + 2 * B * (v.rhoL / v.rhoG - 1));
        alpha = 1 - 2 * (1 - x) * (1 - x) / (1 - 2 * x + root);
        break;
    }
    default:
        return std::nullopt;
    }
    return g.result((1 - alpha).value());
}

std::optional<double> Evaluate(Method method, Line &line)
{
    // methodInfo decides the kind; any method not of the holdup kind goes to Gradient, whose
    // defaults return empty.
    if (methodInfo(method).kind == MethodKind::holdup)
        return Holdup(method, line);
    return Gradient(method, line);
}

}  // namespace

// Re <= 0 is empty. Below 2040 the flow is laminar at 64/Re; there is no transition blend, so f
// jumps at 2040.
std::optional<double> DarcyFrictionFactor(double reynolds, double relativeRoughness)
{
    FiniteGuard g;
    const Checked Re = g(reynolds);
    if (!(Re > 0))
        return std::nullopt;
    if (Re < 2040)
        return g.result((64 / Re).value());
    // Clamond (2009): with X1 = eD Re ln10 / 18.574 and X2 = ln(Re ln10 / 5.02),
    // F solves F + ln(X1 + F) = X2 (F = ln10 / (2 sqrt(f))); two steps of his
    // third-order iteration from F = X2 - 0.2 reach machine precision.
    const double ln10 = std::numbers::ln10;
    // Zero roughness makes X1 zero, so the first step takes log(F) alone.
    const Checked X1 = g(relativeRoughness) * Re * (ln10 / 18.574);
    const Checked X2 = log(Re) - std::log(5.02 / ln10);
    Checked F = X2 - 0.2;
    for (int step = 0; step < 2; ++step) {
        const Checked X1F = X1 + F;
        const Checked E = (log(X1F) + F - X2) / (1 + X1F);
        F = F - (1 + X1F + 0.5 * E) * E * X1F / (1 + X1F + E * (1 + E / 3));
    }
    // F = ln10 / (2 sqrt f), so sqrt f is (ln10 / 2) / F.
    const Checked rootF = (ln10 / 2) / F;  // sqrt(f)
    return g.result((rootF * rootF).value());
}

std::optional<double> EvaluateMethod(Method method, const CaseInputs &in)
{
    // A fresh Line per call shares no cache with other calls.
    Line line(in);
    return Evaluate(method, line);
}

void EvaluateMethods(std::span<const Method> methods, const CaseInputs &in,
                     std::span<std::optional<double>> out)
{
    // One Line serves the whole span, so Friedel and Chen-Friedel, for example, compute the
    // multiplier once. out needs at least methods.size() entries.
    Line line(in);
    for (std::size_t i = 0; i < methods.size(); ++i)
        out[i] = Evaluate(methods[i], line);
}

}  // namespace corvane::engine
