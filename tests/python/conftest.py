"""What the tests of the Python module share: corvane-calc, the example lines
and random lines over the realistic ranges of every input.

CTest runs them with PYTHONPATH on the module's folder and CORVANE_CALC,
CORVANE_EXAMPLES naming corvane-calc and data/examples."""
import json
import math
import os
import random
import struct
import subprocess

import pytest

CALC = os.environ.get("CORVANE_CALC", "corvane-calc")
EXAMPLES = os.environ.get("CORVANE_EXAMPLES", os.path.join(os.path.dirname(__file__), "../../data/examples"))

INPUTS = (
    "massFlow", "temperature", "gaugePressure", "atmosphericPressure", "liquidDensity",
    "liquidViscosity", "surfaceTension", "innerDiameter", "wallThickness", "roughness",
    "inclination", "gasDensity", "gasViscosity", "gasMassFraction",
)


def bits(x):
    """The 64 bits of a double, so that 0.0 and -0.0, and NaNs, compare as
    what they are."""
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def assert_same(ours, theirs):
    """calc writes null where Python says None; every number keeps its bits."""
    if isinstance(theirs, dict):
        assert ours.keys() == theirs.keys()
        for k in theirs:
            assert_same(ours[k], theirs[k])
    elif isinstance(theirs, list):
        assert len(ours) == len(theirs)
        for a, b in zip(ours, theirs):
            assert_same(a, b)
    elif isinstance(theirs, float) or (isinstance(theirs, int) and not isinstance(theirs, bool)):
        assert bits(float(ours)) == bits(float(theirs)), (ours, theirs)
    else:
        assert ours == theirs


def run_calc(*args, stdin=None):
    done = subprocess.run([CALC, *args], input=stdin, capture_output=True, check=True)
    return done.stdout.decode()


def example_lines():
    with open(os.path.join(EXAMPLES, "air-water.json")) as f:
        lines = json.load(f)
    import csv

    with open(os.path.join(EXAMPLES, "lines.csv"), newline="") as f:
        for row in csv.DictReader(f):
            lines.append({k: (v if k == "name" else float(v)) for k, v in row.items()})
    return lines


def random_line(rnd):
    """One line; one in eight has an edge value (no gas, no liquid, a zero)
    so that calculations also stop at several steps."""
    def spread(lo, hi):
        return lo * (hi / lo) ** rnd.random()

    d = spread(0.01, 1.0)
    line = {
        "massFlow": spread(1, 20000) * math.pi * d * d / 4,
        "temperature": rnd.uniform(250, 600),
        "gaugePressure": spread(1e3, 2e7),
        "atmosphericPressure": 101325.0,
        "liquidDensity": rnd.uniform(500, 1400),
        "liquidViscosity": spread(1e-4, 0.5),
        "surfaceTension": spread(0.005, 0.08),
        "innerDiameter": d,
        "wallThickness": rnd.uniform(0.001, 0.03),
        "roughness": 0.0 if rnd.random() < 0.2 else spread(1e-6, 1e-3),
        "inclination": rnd.uniform(-90, 90),
        "gasDensity": spread(0.05, 300),
        "gasViscosity": spread(5e-6, 5e-5),
        "gasMassFraction": spread(1e-5, 1),
    }
    if rnd.random() < 0.125:
        key, value = rnd.choice([("gasMassFraction", 0.0), ("gasMassFraction", 1.0), ("massFlow", 0.0),
                                 ("innerDiameter", 0.0), ("surfaceTension", 0.0)])
        line[key] = value
    return line


@pytest.fixture(scope="session")
def random_lines():
    rnd = random.Random(20261213)
    return [random_line(rnd) for _ in range(3000)]
