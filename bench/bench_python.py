#!/usr/bin/python3
"""Cases per second of corvane.calculate_many on one thread and on every
core, and of the general two-phase library python3-fluids on the same cases,
in one run.

    PYTHONPATH=build/bin /usr/bin/python3 bench/bench_python.py [CASES]

Corvane computes all six gradients, four holdups and three patterns of a
case; the peer library gets, per case, the three calls that come closest
(Beggs_Brill, Lockhart_Martinelli and Taitel_Dukler_regime), timed on the
first cases of the same set (it is too slow for all of them), with each input
a Python float as its users hand it, and again with NumPy scalars (what
indexing a NumPy array gives), which make it several times slower. Each
timing is the best of three. Wall time and the process's CPU time are both printed:
on a machine shared with other work the wall time of the threaded run
suffers first, and the load average says how busy the machine was.
"""
import math
import os
import random
import sys
import time

import numpy as np

import corvane

try:
    from fluids.two_phase import Beggs_Brill, Lockhart_Martinelli, Taitel_Dukler_regime
except ImportError:  # python3-fluids is not installed
    Beggs_Brill = None


def cases(n, seed=7):
    """Realistic lines: water, crude or condensate with gas, 1 to 24 in,
    from nearly all liquid to nearly all gas, horizontal and inclined."""
    rnd = random.Random(seed)

    def spread(lo, hi):
        return lo * (hi / lo) ** rnd.random()

    cols = {name: np.empty(n) for name in corvane.INPUTS}
    for i in range(n):
        d = spread(0.0266, 0.6)
        line = dict(
            massFlow=spread(30, 3000) * math.pi * d * d / 4, temperature=300.0, gaugePressure=spread(1e5, 1e7),
            atmosphericPressure=101325.0, liquidDensity=rnd.uniform(700, 1100),
            liquidViscosity=spread(2e-4, 5e-2), surfaceTension=spread(0.01, 0.072), innerDiameter=d,
            wallThickness=0.005, roughness=4.6e-5, inclination=rnd.choice([0.0, 0.0, 5.0, -5.0, 30.0]),
            gasDensity=spread(1.2, 80), gasViscosity=spread(1e-5, 2e-5), gasMassFraction=spread(1e-3, 0.95))
        for name, value in line.items():
            cols[name][i] = value
    return cols


def best_of(runs, work):
    best = None
    for _ in range(runs):
        wall, cpu = time.perf_counter(), time.process_time()
        work()
        took = (time.perf_counter() - wall, time.process_time() - cpu)
        best = took if best is None or took[0] < best[0] else best
    return best


def fluids_case(c, i):
    """The three calls on case i of c, whose columns are lists of Python
    floats or NumPy arrays (whose items are NumPy scalars)."""
    m, x = c["massFlow"][i], c["gasMassFraction"][i]
    rhol, rhog = c["liquidDensity"][i], c["gasDensity"][i]
    mul, mug = c["liquidViscosity"][i], c["gasViscosity"][i]
    d, angle, eps = c["innerDiameter"][i], c["inclination"][i], c["roughness"][i]
    p = c["gaugePressure"][i] + c["atmosphericPressure"][i]
    Beggs_Brill(m, x, rhol, rhog, mul, mug, c["surfaceTension"][i], p, d, angle, roughness=eps)
    Lockhart_Martinelli(m, x, rhol, rhog, mul, mug, d)
    Taitel_Dukler_regime(m, x, rhol, rhog, mul, mug, d, angle, roughness=eps)


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 400_000
    peer_n = min(n, 5_000)
    c = cases(n)
    cores = os.cpu_count()
    print(f"{n} cases, {cores} cores, load average before: {os.getloadavg()[0]:.2f}")

    one = best_of(3, lambda: corvane.calculate_many(**c, threads=1))
    every = best_of(3, lambda: corvane.calculate_many(**c))
    print(f"corvane.calculate_many, 1 thread:   {n / one[0]:10,.0f} cases/s wall, {n / one[1]:10,.0f} per CPU second")
    print(f"corvane.calculate_many, {cores} threads:  {n / every[0]:10,.0f} cases/s wall, {n / every[1]:10,.0f} per CPU second"
          f"  ({one[0] / every[0]:.2f}x one thread)")

    if Beggs_Brill is None:
        print("python3-fluids is not installed: no comparison")
        return
    floats = {name: c[name][:peer_n].tolist() for name in c}  # Python floats
    peer = best_of(3, lambda: [fluids_case(floats, i) for i in range(peer_n)])
    scalars = best_of(3, lambda: [fluids_case(c, i) for i in range(peer_n)])
    print(f"fluids, 3 calls per case ({peer_n} cases), Python floats: {peer_n / peer[0]:8,.0f} cases/s wall, "
          f"{peer_n / peer[1]:10,.0f} per CPU second")
    print(f"fluids, 3 calls per case ({peer_n} cases), NumPy scalars: {peer_n / scalars[0]:8,.0f} cases/s wall, "
          f"{peer_n / scalars[1]:10,.0f} per CPU second ({scalars[1] / peer[1]:.1f}x the floats' CPU time)")
    for what, t in (("Python floats", peer), ("NumPy scalars", scalars)):
        print(f"corvane / fluids with {what}: {n / one[1] / (peer_n / t[1]):.1f}x per CPU second on 1 thread "
              f"(fluids / corvane {(peer_n / t[1]) / (n / one[1]):.3f}); wall: {(n / one[0]) / (peer_n / t[0]):.1f}x "
              f"on 1 thread, {(n / every[0]) / (peer_n / t[0]):.1f}x on {cores}")
    print(f"load average after: {os.getloadavg()[0]:.2f}")


if __name__ == "__main__":
    main()
