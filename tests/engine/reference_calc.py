#!/usr/bin/env python3
"""Independent transcription of the two-phase calculation in plain Python,
used to produce the reference values of the engine tests. Python floats are
IEEE doubles and math.* calls the same C library, so values agree with the
engine to the last digit or two. Failures (no finite real result) raise Fail.

    python3 tests/engine/reference_calc.py          # prints the test cases
"""
import math

G = 9.80665
PI = 3.14159265358979


class Fail(Exception):
    pass


def c(v):
    if isinstance(v, complex) or not math.isfinite(v):
        raise Fail()
    return v


def div(a, b):
    if b == 0:
        raise Fail()
    return c(a / b)


def pw(a, e):
    try:
        r = a ** e
    except (ZeroDivisionError, OverflowError):
        raise Fail()
    return c(r)


def ln(a):
    if a <= 0:
        raise Fail()
    return math.log(a)


def ex(a):
    try:
        return c(math.exp(a))
    except OverflowError:
        raise Fail()


def friction(eps, d, re):
    if re <= 2000:
        return div(64, re)
    rc = 4000 if re < 4000 else re
    fp, f = 1.0, 0.2
    while div(abs(fp - f), f) > 1e-10:
        fp = f
        s = div(eps, 3.7 * d) + div(2.51, rc * math.sqrt(fp))
        f = div(1, (-2 / math.log(10)) * ln(s)) ** 2
    if re >= 4000:
        return f
    return 0.032 + (f - 0.032) * (re - 2000) / 2000


def calculate(i):
    """i: dict of the fourteen inputs. Returns (results dict, failed step or None)."""
    r = {}
    step = 1
    try:
        W, x = i['massFlow'], i['gasMassFraction']
        rl, rg, ml, mg = i['liquidDensity'], i['gasDensity'], i['liquidViscosity'], i['gasViscosity']
        sig, D, eps = i['surfaceTension'], i['innerDiameter'], i['roughness']
        Wg = W * x
        WL = W * (1 - x)
        QL = div(WL, rl)
        QG = div(Wg, rg)
        Q = QL + QG
        A = PI * D ** 2 / 4
        Vm = div(Q, A)
        Gt = div(W, A)
        Gg = div(Wg, A)
        GL = div(WL, A)
        VsL = div(QL, A)
        VsG = div(QG, A)
        lam = div(QL, Q)
        Kr = pw(1 + 51 * pw(div(eps, D), 0.8), 0.5)
        Fr = div(div(Vm ** 2, D), G)

        step = 2
        H = 0.2632665
        for _ in range(10):
            reH = div(D * Gt, H * ml + (1 - H) * mg)
            Z = div(pw(reH, 1.0 / 6) * pw(Fr, 1.0 / 8), pw(lam, 1.0 / 4))
            K = pw(pw(Z, -4) * 439 + 3.81 * pw(Z, -0.27), -1.0 / 3)
            H = 1 - (1 - lam) * K
        hH = H
        r['holdupHughmark'] = hH
        r['densityHughmark'] = hH * rl + (1 - hH) * rg

        step = 3
        k4 = pw(div(rl / G, sig), 0.25)
        nLV = VsL * k4
        nGV = VsG * k4
        nd = D * pw(div(rl * G, sig), 0.5)
        nL = ml * pw(div(G / rl, sig ** 3), 0.25)
        Xe = div(pw(nLV, 0.575), nGV * pw(nd, 0.0277)) * pw((i['gaugePressure'] + i['atmosphericPressure']) / 101008, 0.05) * pw(nL / 0.00226, 0.1)
        L = ln(Xe)
        M = ln(div(0.11512, Xe))
        hlow = 0.7726 + 0.264 * L + 0.005081 * L ** 2 - 0.005968 * L ** 3 - 0.00050523 * L ** 4
        hhigh = 0.2274 - 0.264 * M - 0.005081 * M ** 2 + 0.005968 * M ** 3 + 0.00050523 * M ** 4
        hE = 0 if Xe < 0.006 else hlow if Xe < 0.3393 else hhigh if Xe < 116.67 else 1
        r['holdupEaton'] = hE
        r['densityEaton'] = hE * rl + (1 - hE) * rg

        step = 4
        X = ln(lam)
        L1 = ex(-4.62 - 3.757 * X - 0.481 * X ** 2 - 0.0207 * X ** 3)
        L2 = ex(1.061 - 4.602 * X - 1.609 * X ** 2 - 0.179 * X ** 3 + 0.000635 * X ** 5)
        hseg = div(0.98 * pw(lam, 0.4846), pw(Fr, 0.0868))
        hint = div(0.845 * pw(lam, 0.5351), pw(Fr, 0.0173))
        hdis = div(1.065 * pw(lam, 0.5824), pw(Fr, 0.0609))
        cseg = (1 - lam) * ln(div(div(0.011 * pw(nLV, 3.539), pw(lam, 3.768)), pw(Fr, 1.614)))
        cint = (1 - lam) * ln(div(2.96 * pw(lam, 0.305) * pw(Fr, 0.0978), pw(nLV, 0.4473)))
        if Fr < L1:
            h0, C = hseg, cseg
        elif Fr < L2 and lam > 0.01:
            h0, C = hint, cint
        else:
            h0, C = hdis, 0
        h0 = max(h0, lam)
        cdown = (1 - lam) * ln(div(div(4.7 * pw(nLV, 0.1244), pw(lam, 0.3692)), pw(Fr, 0.5056)))
        if i['inclination'] < 0:
            C = cdown
        if C <= 0:
            C = 0
        s = math.sin(0.0314159265 * i['inclination'])
        psi = 1 + C * (s - s ** 3 / 3)
        hB = min(max(h0 * psi, 0), 1)
        r['holdupBeggsBrill'] = hB
        r['densityBeggsBrill'] = hB * rl + (1 - hB) * rg

        r['noSlipLiquidFraction'] = lam

        step = 6
        rns = lam * rl + (1 - lam) * rg
        mns = lam * ml + (1 - lam) * mg
        rens = div(D * Vm * rns, mns)
        fns = Kr * friction(0, D, rens) if rens > 2000 else div(64, rens)
        dpns = div(fns * rns * Vm ** 2 / 2, D)
        r['dpDuklerNoSlip'] = dpns

        step = 7
        rk = div(lam ** 2, hH) * rl + div((1 - lam) ** 2, 1 - hH) * rg
        rek = div(D * Vm * rk, mns)
        l = ln(lam)
        rr_ = 1 - div(l, 1.281 + 0.478 * l + 0.444 * l ** 2 + 0.094 * l ** 3 + 0.00843 * l ** 4)
        fk = rr_ * Kr * friction(0, D, rek) if rek > 2000 else div(rr_ * 64, rek)
        r['dpDuklerConstantSlip'] = div(fk * rk * Vm ** 2 / 2, D)

        step = 8
        mmc = div(mg * ml, x * (ml - mg) + mg)
        rev = div(D * Vm * rns, mmc)
        we = div(div(Gt ** 2 * D, rns), sig)
        rr = div(rg, rl)
        mr = div(ml, mg)
        xi = div(GL, Gg)

        def phi(a, b, cc):
            return pw(pw(1 + a * pw(xi, 0.4), -1) + pw(b * pw(xi, -0.8) + cc * xi, -2) + pw(1 + 16 * pw(xi, -0.4), -1), -0.25)
        ph = phi(0.6 * pw(Fr, 0.08) * mr, 1.6 * pw(Fr, 0.4) * pw(rr, 0.6) * pw(mr, 0.3), 0.02 * pw(Fr, 0.2) * pw(we, 0.17) * pw(rr, 0.47))
        pv = phi(50 * pw(Fr, -0.37) * pw(rr, 0.2) * mr, 4.1 * pw(rr, 0.55) * mr, 0.01 * pw(Fr, 0.2) * pw(we, 0.05))
        fv = pw(div(64, rev) ** 2 + div(0.3164, pw(rev, 0.25)) ** 2 + div(0.036, pw(rev, 0.1)) ** 2, 0.5)
        dp0 = div(fv * rns * Vm ** 2 / 2, D)
        r['dpVdiHorizontal'] = Kr * ph * dp0
        r['dpVdiVertical'] = Kr * pv * dp0

        step = 9
        y = div(lam, hB ** 2)
        if y <= 1 or y >= 1.2:
            l = ln(y)
            S = div(l, -0.0523 + 3.182 * l - 0.8725 * l ** 2 + 0.01853 * l ** 4)
        else:
            S = ln(2.2 * y - 1.2)
        r['dpBeggsBrill'] = dpns * ex(S)

        step = 10
        reL = div(D * VsL * rl, ml)
        reG = div(D * VsG * rg, mg)
        fL = div(64, reL) if (reL < 1000 or (reL < 2000 and reG < 2000)) else div(Kr * 0.184, pw(reL, 0.2))
        fG = div(64, reG) if (reG < 1000 or (reG < 2000 and reL < 2000)) else div(Kr * 0.184, pw(reG, 0.2))
        dpL = div(fL * rl * VsL ** 2 / 2, D)
        dpG = div(fG * rg * VsG ** 2 / 2, D)
        XX = pw(div(dpL, dpG), 0.5)
        if reL < 2000 and reG < 2000:
            n, m = 0.66, 1.51
        elif reL > 2000 and reG > 1000:
            n, m = 0.504, 1.98
        else:
            n, m = 0.55, 1.815
        r['dpLockhartMartinelli'] = pw(1 + pw(XX, n), 2 * m) * dpG

        step = 11
        l = ln(XX)
        alpha = 1 if XX < 0.07 else 0 if XX > 100 else ex(-(0.2594 + 0.1435 * l + 0.02693 * l ** 2 + 0.00238 * l ** 3 + 5.805e-5 * l ** 6))
        hl = 1 - alpha
        r['holdupLockhartMartinelli'] = hl
        r['densityLockhartMartinelli'] = hl * rl + (1 - hl) * rg

        step = 12
        psiB = div(0.073, sig) * pw(ml / 0.001 * div(1000, rl) ** 2, 1.0 / 3)
        lb = pw(rg / 1.2 * rl / 1000, 0.5)
        bx = div(GL, Gg) * lb * psiB
        by = div(Gg, lb)
        bs = 28.5 * pw(bx, -0.71)
        bw = pw(0.011 + 0.00122 * pw(bx, 1.42), -0.5)
        bb = div(2600, bx)
        bp = 2.55 * pw(bx, -0.19)
        bsl = 0.03 * pw(bx, 1.25) + 28.5 * pw(bx, -0.71)
        ba = pw(3030 * pw(bx, -1.44) + 818, 0.55)
        if by < bs:
            pat = 'Stratified' if by < bw else 'Waves'
        else:
            pat = 'Slug' if by < bsl else 'Annular' if by < ba else 'Mist'
            if bx > 150:
                if by > bb:
                    pat = 'Bubbles'
                if by < bp:
                    pat = 'Plug'
        r['bakerPoint'] = (bx, by)
        r['patternBaker'] = pat

        step = 13
        T = pw(div(div(dpL, rl - rg), G), 0.5)
        F = VsG * pw(div(rg, (rl - rg) * D * G), 0.5)
        Kk = F * pw(reL, 0.5)
        Fb = pw(1.28 * (pw(XX, 0.1) + pw(XX, 1.12)), -1.42)
        Kb = pw(0.145 * pw(XX, -0.36) + 0.24 * pw(XX, 0.36), -1.8)
        Tb = pw(0.01 * XX + 0.52 * pw(XX, 0.28), -0.5)
        if F < Fb and Kk < Kb:
            pat = 'Stratified'
        elif F < Fb:
            pat = 'Waves'
        elif XX < 1.6:
            pat = 'Annular/M.'
        elif T > Tb:
            pat = 'Bubbles'
        else:
            pat = 'Intermitent'
        r['patternTaitelDukler'] = pat

        step = 14
        R = div(QG, QL)
        gw = 6.5 * pw(R, -0.9)
        gf = 5 * pw(R, -0.9)
        gp = pw(0.0016 * pw(R, 3.6) + 0.031 * pw(R, 4) * pw(1 + 1580 * pw(R, -3.25), -1.24), -0.25)
        gb = 0.24 * pw(R, -1.2)
        pat = 'Bubbles' if VsL < gb else 'Plug' if VsL < gp else 'Foam' if VsL < gf else 'Waves' if VsL < gw else 'Annular/M'
        r['govierPoint'] = (R, VsL)
        r['patternGovier'] = pat
        return r, None
    except Fail:
        return r, step


AIR_WATER = dict(massFlow=2.0, temperature=293.15, gaugePressure=5e5, atmosphericPressure=101325,
                 liquidDensity=998, liquidViscosity=0.001, surfaceTension=0.072,
                 innerDiameter=0.0779, wallThickness=0.0055, roughness=4.6e-5, inclination=0,
                 gasDensity=7.0, gasViscosity=1.8e-5, gasMassFraction=0.03)

if __name__ == '__main__':
    import json
    cases = {
        'air-water': AIR_WATER,
        'air-water uphill 10': dict(AIR_WATER, inclination=10),
        'air-water downhill -5': dict(AIR_WATER, inclination=-5),
        'oil-gas 6in': dict(massFlow=20.0, temperature=320, gaugePressure=3e6, atmosphericPressure=101325,
                            liquidDensity=850, liquidViscosity=0.005, surfaceTension=0.025,
                            innerDiameter=0.1541, wallThickness=0.0071, roughness=4.6e-5, inclination=0,
                            gasDensity=25.0, gasViscosity=1.2e-5, gasMassFraction=0.2),
        'steam-water 1in': dict(massFlow=0.3, temperature=450, gaugePressure=8e5, atmosphericPressure=101325,
                                liquidDensity=890, liquidViscosity=1.5e-4, surfaceTension=0.045,
                                innerDiameter=0.0266, wallThickness=0.0029, roughness=0, inclination=0,
                                gasDensity=4.6, gasViscosity=1.5e-5, gasMassFraction=0.5),
        'laminar viscous': dict(massFlow=0.05, temperature=300, gaugePressure=0, atmosphericPressure=101325,
                                liquidDensity=900, liquidViscosity=0.5, surfaceTension=0.03,
                                innerDiameter=0.05, wallThickness=0.003, roughness=0, inclination=0,
                                gasDensity=1.2, gasViscosity=1.8e-5, gasMassFraction=0.0005),
    }
    for name, inp in cases.items():
        res, failed = calculate(inp)
        print(name, 'failed step', failed)
        print(json.dumps(res, indent=1))
