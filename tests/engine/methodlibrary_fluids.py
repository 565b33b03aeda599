#!/usr/bin/env python3
"""The method library against python3-fluids (Debian's package), an
independent implementation of the same correlations, used only as a test
oracle.

For each method, lines are drawn at random over the range the method is meant
for (its diameters, mass fluxes, fluids); every input is a Python float, as
fluids' users hand it. The library's value (from the probe given as the first
argument) must equal fluids' to 1e-9 relative, and where fluids has no finite
value (a division by zero at x = 0 or 1) the library must have none either.

Where fluids departs from the published correlation, the library follows the
publication and the oracle is corrected here, each departure tested on its own:
  - Chen-Friedel: Chen et al. (2001) give Omega = 0.0333 Re_lo^0.45 /
    (Re_g^0.09 (1 + 0.4 exp(-Bo))) for Bo < 2.5, as fluids' own documentation
    states; fluids 1.0.22 computes 1 + 0.5 exp(-Bo).

    python3 tests/engine/methodlibrary_fluids.py build/bin/methodlibrary_probe
"""
import math
import random
import subprocess
import sys

import fluids
from fluids import two_phase as tp
from fluids import two_phase_voidage as tv

G = 9.80665
LINES_PER_METHOD = 2000
RELATIVE = 1e-9

# The fourteen inputs, in the probe's (kInputFields) order.
INPUTS = ["massFlow", "temperature", "gaugePressure", "atmosphericPressure", "liquidDensity",
          "liquidViscosity", "surfaceTension", "innerDiameter", "wallThickness", "roughness",
          "inclination", "gasDensity", "gasViscosity", "gasMassFraction"]


def log_uniform(rng, lo, hi):
    return math.exp(rng.uniform(math.log(lo), math.log(hi)))


def draw(rng, d_mm, g_flux, angle=(0.0, 0.0), x=(0.01, 0.99), x_log=False):
    """One line: diameter d_mm (mm) and mass flux g_flux (kg/m2s) log-uniform
    over the given ranges, gas-liquid properties of water, hydrocarbons and
    refrigerants; the quality uniform (log-uniform with x_log) over x."""
    d = log_uniform(rng, *d_mm) / 1000
    m = log_uniform(rng, *g_flux) * math.pi / 4 * d * d
    return {
        "massFlow": m, "temperature": 300.0,
        "gaugePressure": rng.uniform(0.0, 5e6), "atmosphericPressure": 101325.0,
        "liquidDensity": rng.uniform(500.0, 1200.0), "liquidViscosity": log_uniform(rng, 1.5e-4, 5e-3),
        "surfaceTension": rng.uniform(0.008, 0.075), "innerDiameter": d, "wallThickness": 0.005,
        "roughness": d * rng.uniform(0.0, 2e-3), "inclination": rng.uniform(*angle),
        "gasDensity": log_uniform(rng, 0.5, 80.0), "gasViscosity": rng.uniform(8e-6, 2.5e-5),
        "gasMassFraction": log_uniform(rng, *x) if x_log and x[0] > 0 else rng.uniform(*x),
    }


def args(c):
    return dict(m=c["massFlow"], x=c["gasMassFraction"], rhol=c["liquidDensity"], rhog=c["gasDensity"],
                mul=c["liquidViscosity"], mug=c["gasViscosity"], D=c["innerDiameter"])


def rough(c):
    return dict(args(c), roughness=c["roughness"])


def rough_sigma(c):
    return dict(rough(c), sigma=c["surfaceTension"])


def chen_bond(c):
    return G * (c["liquidDensity"] - c["gasDensity"]) * c["innerDiameter"] ** 2 / c["surfaceTension"] / 4


def chen_friedel_paper(c):
    """fluids' Chen-Friedel with the coefficient of the publication (0.4)."""
    value = tp.Chen_Friedel(**rough_sigma(c))
    bo = chen_bond(c)
    if bo < 2.5:
        value *= (1 + 0.5 * math.exp(-bo)) / (1 + 0.4 * math.exp(-bo))
    return value


def homogeneous(c):
    a = args(c)
    x = a["x"]
    rho_h = 1.0 / (x / a["rhog"] + (1 - x) / a["rhol"])
    mu_h = tv.McAdams(x, a["mul"], a["mug"])
    flux = a["m"] / (math.pi / 4 * a["D"] ** 2)
    f = fluids.friction_factor(Re=flux * a["D"] / mu_h, eD=c["roughness"] / a["D"])
    return f * flux * flux / (2 * a["D"] * rho_h)


def void(c):
    return c["gasMassFraction"], c["liquidDensity"], c["gasDensity"]


def pressure(c):
    return c["gaugePressure"] + c["atmosphericPressure"]


CONVENTIONAL = ((3.0, 300.0), (30.0, 3000.0))
HOLDUP = ((5.0, 300.0), (20.0, 3000.0))

# name: (fluids' value from a line, diameter range mm, mass flux range kg/m2s, extra draw arguments)
METHODS = {
    "dpFriedel": (lambda c: tp.Friedel(**rough_sigma(c)), (4.0, 300.0), (30.0, 3000.0), {}),
    "dpMullerSteinhagenHeck": (lambda c: tp.Muller_Steinhagen_Heck(**rough(c)), *CONVENTIONAL, {}),
    "dpChisholm": (lambda c: tp.Chisholm(**rough(c), rough_correction=False), *CONVENTIONAL, {}),
    "dpChisholmRough": (lambda c: tp.Chisholm(**rough(c), rough_correction=True), *CONVENTIONAL, {}),
    "dpBaroczyChisholm": (lambda c: tp.Baroczy_Chisholm(**rough(c)), *CONVENTIONAL, {}),
    "dpGronnerud": (lambda c: tp.Gronnerud(**rough(c)), *CONVENTIONAL, {}),
    "dpTheissing": (lambda c: tp.Theissing(**rough(c)), *CONVENTIONAL, {}),
    "dpBankoff": (lambda c: tp.Bankoff(**rough(c)), *CONVENTIONAL, {}),
    "dpLombardiPedrocchi": (lambda c: tp.Lombardi_Pedrocchi(
        m=c["massFlow"], x=c["gasMassFraction"], rhol=c["liquidDensity"], rhog=c["gasDensity"],
        sigma=c["surfaceTension"], D=c["innerDiameter"]), *CONVENTIONAL, {}),
    "dpJungRadermacher": (lambda c: tp.Jung_Radermacher(**rough(c)), *CONVENTIONAL, {}),
    "dpKimMudawar": (lambda c: tp.Kim_Mudawar(**dict(args(c), sigma=c["surfaceTension"])),
                     (0.0695, 6.22), (4.0, 8528.0), {"x_log": True, "x": (1e-4, 0.99)}),
    "dpMishimaHibiki": (lambda c: tp.Mishima_Hibiki(**rough_sigma(c)), (1.0, 4.0), (30.0, 3000.0), {}),
    "dpZhangHibikiMishima": (lambda c: tp.Zhang_Hibiki_Mishima(**rough_sigma(c), flowtype="adiabatic gas"),
                             (0.07, 6.0), (10.0, 3000.0), {}),
    "dpTran": (lambda c: tp.Tran(**rough_sigma(c)), (2.4, 2.92), (30.0, 3000.0), {}),
    "dpChenFriedel": (chen_friedel_paper, (0.5, 12.0), (30.0, 3000.0), {}),
    "dpXuFang": (lambda c: tp.Xu_Fang(**rough_sigma(c)), *CONVENTIONAL, {}),
    "dpYuFrance": (lambda c: tp.Yu_France(**rough(c)), *CONVENTIONAL, {}),
    "dpWangChiangLu": (lambda c: tp.Wang_Chiang_Lu(**rough(c)), (3.0, 30.0), (30.0, 1500.0), {}),
    "dpHwangKim": (lambda c: tp.Hwang_Kim(**rough_sigma(c)), (0.244, 0.792), (30.0, 3000.0), {}),
    "dpHomogeneous": (homogeneous, (0.5, 300.0), (5.0, 3000.0), {}),
    "holdupWoldesemayatGhajar": (lambda c: 1 - tv.Woldesemayat_Ghajar(
        *void(c), c["surfaceTension"], c["massFlow"], c["innerDiameter"], pressure(c), c["inclination"]),
        *HOLDUP, {"angle": (0.0, 90.0)}),
    "holdupSteiner": (lambda c: 1 - tv.Steiner(*void(c), c["surfaceTension"], c["massFlow"], c["innerDiameter"]),
                      *HOLDUP, {}),
    "holdupSmith": (lambda c: 1 - tv.Smith(*void(c)), *HOLDUP, {}),
    "holdupZivi": (lambda c: 1 - tv.Zivi(*void(c)), *HOLDUP, {}),
    "holdupChisholm": (lambda c: 1 - tv.Chisholm_voidage(*void(c)), *HOLDUP, {}),
    "holdupArmand": (lambda c: 1 - tv.Armand(*void(c)), *HOLDUP, {}),
    "holdupNicklinWilkesDavidson": (lambda c: 1 - tv.Nicklin_Wilkes_Davidson(
        *void(c), c["massFlow"], c["innerDiameter"]), *HOLDUP, {}),
    "holdupGregoryScott": (lambda c: 1 - tv.Gregory_Scott(*void(c)), *HOLDUP, {}),
    "holdupHuqLoth": (lambda c: 1 - tv.Huq_Loth(*void(c)), *HOLDUP, {}),
}


def flux(c):
    return c["massFlow"] / (math.pi / 4 * c["innerDiameter"] ** 2)


def reynolds(c, phase):
    """Re_lo, Re_go, Re_l or Re_g of a line."""
    x = c["gasMassFraction"]
    share = {"lo": 1.0, "go": 1.0, "l": 1 - x, "g": x}[phase]
    mu = c["liquidViscosity"] if phase in ("lo", "l") else c["gasViscosity"]
    return flux(c) * share * c["innerDiameter"] / mu


def chisholm_branch(c):
    a = rough(c)
    lo = tp.Muller_Steinhagen_Heck(**dict(a, x=0.0))
    go = tp.Muller_Steinhagen_Heck(**dict(a, x=1.0))
    gamma = math.sqrt(go / lo)
    return "gamma<=9.5" if gamma <= 9.5 else "gamma<=28" if gamma <= 28 else "gamma>28"


# The branches of a method that its lines must each reach (at least 20 lines).
BRANCHES = {
    "dpChisholm": (chisholm_branch, {"gamma<=9.5", "gamma<=28", "gamma>28"}),
    "dpGronnerud": (lambda c: flux(c) ** 2 / (G * c["innerDiameter"] * c["liquidDensity"] ** 2) >= 1,
                    {True, False}),
    "dpWangChiangLu": (lambda c: flux(c) >= 200, {True, False}),
    "dpKimMudawar": (lambda c: (reynolds(c, "l") < 2000, reynolds(c, "g") < 2000),
                     {(True, True), (True, False), (False, True), (False, False)}),
    "dpHomogeneous": (lambda c: flux(c) * c["innerDiameter"] / tv.McAdams(
        c["gasMassFraction"], c["liquidViscosity"], c["gasViscosity"]) < 2040, {True, False}),
    "dpChenFriedel": (lambda c: chen_bond(c) < 2.5, {True, False}),
}


def oracle(method, c):
    """fluids' value, or None where it has no finite real one."""
    try:
        v = METHODS[method][0](c)
    except (ZeroDivisionError, ValueError, OverflowError):
        return None
    if isinstance(v, complex) or not math.isfinite(v):
        return None
    return v


def run_probe(probe, lines):
    text = "".join(",".join(repr(c[k]) for k in INPUTS) + "\n" for c in lines)
    out = subprocess.run([probe], input=text, capture_output=True, text=True, check=True).stdout.splitlines()
    names = out[0].split(",")
    rows = [[None if v == "none" else float(v) for v in row.split(",")] for row in out[1:]]
    assert len(rows) == len(lines)
    return names, rows


def main():
    probe = sys.argv[1]
    rng = random.Random(20261214)
    failures = []

    # Random lines over each method's range, and lines at x = 0 and x = 1.
    lines, owner = [], []
    for method, (_, d_mm, g_flux, extra) in METHODS.items():
        for _ in range(LINES_PER_METHOD):
            lines.append(draw(rng, d_mm, g_flux, **extra))
            owner.append(method)
        for edge in (0.0, 1.0):
            for _ in range(5):
                lines.append(draw(rng, d_mm, g_flux, **dict(extra, x=(edge, edge), x_log=False)))
                owner.append(method)
    names, rows = run_probe(probe, lines)

    # Every method of the library is checked here, and only those.
    if sorted(names) != sorted(METHODS):
        failures.append(f"library methods {names} differ from the checked ones {sorted(METHODS)}")

    worst = {}
    for c, method, row in zip(lines, owner, rows):
        mine = row[names.index(method)]
        theirs = oracle(method, c)
        if theirs is None or mine is None:
            if (theirs is None) != (mine is None):
                failures.append(f"{method}: fluids {theirs}, library {mine} at {c}")
            continue
        # A holdup 1 - alpha near 0 keeps only the rounding of alpha near 1:
        # below 1e-6 it is compared to 1e-15 absolute.
        floor = 1e-6 if method.startswith("holdup") else 1e-300
        rel = abs(mine - theirs) / max(abs(theirs), floor)
        worst[method] = max(worst.get(method, 0.0), rel)
        if rel > RELATIVE:
            failures.append(f"{method}: fluids {theirs!r}, library {mine!r} (relative {rel:.3g}) at {c}")

    for method, (branch, expected) in BRANCHES.items():
        counts = {}
        for c, m in zip(lines, owner):
            if m == method and 0 < c["gasMassFraction"] < 1:
                key = branch(c)
                counts[key] = counts.get(key, 0) + 1
        if any(counts.get(key, 0) < 20 for key in expected):
            failures.append(f"{method}: lines per branch {counts}, each of {expected} needs 20")

    # Chen-Friedel departs from fluids by the paper's coefficient, and only
    # below Bo 2.5: the ratio to fluids' own value is (1 + 0.5 e^-Bo)/(1 + 0.4 e^-Bo).
    k = names.index("dpChenFriedel")
    below = above = 0
    for c, method, row in zip(lines, owner, rows):
        if method != "dpChenFriedel" or row[k] is None:
            continue
        theirs = tp.Chen_Friedel(**rough_sigma(c))
        bo = chen_bond(c)
        expected = (1 + 0.5 * math.exp(-bo)) / (1 + 0.4 * math.exp(-bo)) if bo < 2.5 else 1.0
        if abs(row[k] / theirs - expected) > 1e-9 * expected:
            failures.append(f"dpChenFriedel: ratio to fluids {row[k] / theirs!r}, expected {expected!r} at {c}")
        if bo < 2.5:
            below += 1
        else:
            above += 1
    if below < 100 or above < 100:
        failures.append(f"dpChenFriedel: too few lines on a side of Bo 2.5 ({below} below, {above} above)")

    for method in METHODS:
        print(f"{method:30s} worst relative difference {worst.get(method, float('nan')):.2e}")
    for f in failures[:40]:
        print("FAIL", f)
    print(f"{len(lines)} lines, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
