"""corvane.profile against corvane-calc profile, bit for bit, and its
refusals of a bad route or line."""
import csv
import json
import os

import pytest

import corvane
from conftest import EXAMPLES, assert_same, run_calc

LINE = os.path.join(EXAMPLES, "gas-condensate.json")
ROUTE = os.path.join(EXAMPLES, "hilly-route.csv")


def load_line():
    with open(LINE) as f:
        line = json.load(f)
    return line[0] if isinstance(line, list) else line


def route_pairs():
    with open(ROUTE, newline="") as f:
        return [(float(r["distance"]), float(r["elevation"])) for r in csv.DictReader(f)]


@pytest.mark.parametrize(
    "options, args",
    [
        ({}, []),
        ({"acceleration": False}, ["--no-acceleration"]),
        ({"outlet_pressure": 2e6}, ["--outlet-pressure", "2000000"]),
    ],
    ids=["forward", "no acceleration", "backward"],
)
def test_profile_equals_calc_profile(options, args):
    theirs = json.loads(run_calc("profile", LINE, "--route", ROUTE, *args))
    ours = corvane.profile(load_line(), ROUTE, **options)
    assert_same(ours, theirs)
    # A route given as pairs is the same route.
    assert_same(corvane.profile(load_line(), route_pairs(), **options), theirs)


def test_a_method_that_stops_says_where_and_the_others_go_on():
    # From 3 bar(g) a level 2 km line reaches critical flow for the methods
    # with the larger gradients (after 1.2 to 1.8 km), not for Dukler
    # without slip.
    line = dict(load_line(), gaugePressure=3e5)
    result = corvane.profile(line, [(0, 0), (2000, 0)])
    stopped = [m for m in result["methods"] if m["failed"]]
    arrived = [m for m in result["methods"] if not m["failed"]]
    assert stopped and arrived
    for m in stopped:
        assert m["outletGaugePressure"] is None and 0 < m["failedAt"] < 2000
        # Near critical flow the Hughmark iteration gives up first.
        assert m["failure"].startswith(
            ("the flow reaches critical velocity at", "the Hughmark step of the calculation fails at"))
        assert m["points"][-1]["distance"] <= m["failedAt"]
    for m in arrived:
        assert 0 < m["outletGaugePressure"] < 3e5 and m["failure"] is None
    assert [m["method"] for m in result["methods"]] == [
        "dpVdiHorizontal", "dpVdiVertical", "dpDuklerNoSlip",
        "dpDuklerConstantSlip", "dpBeggsBrill", "dpLockhartMartinelli",
    ]


@pytest.mark.parametrize(
    "route, error, text",
    [
        ([(0, 0)], ValueError, "point"),
        ([(0, 0), (100, 0), (100, 5)], ValueError, "point 3"),
        ([(0, 0), (10, 20)], ValueError, "point 2"),
        ([(0, 0), (100, float("nan"))], ValueError, "point 2"),
        ([(0, 0), (100,)], TypeError, "point 2"),
        ([(0, 0), ("a", 1)], TypeError, "point 2"),
        (42, TypeError, "route"),
        ("no-such-route.csv", ValueError, "no-such-route.csv"),
    ],
    ids=["one point", "distance repeated", "leg steeper than long", "nan", "not a pair", "text", "a number",
         "missing file"],
)
def test_bad_routes_are_refused_with_the_point_named(route, error, text):
    with pytest.raises(error, match=text):
        corvane.profile(load_line(), route)


def test_bad_line_and_outlet_pressure_are_refused():
    line = load_line()
    with pytest.raises(TypeError, match="massFlow"):
        corvane.profile({k: v for k, v in line.items() if k != "massFlow"}, ROUTE)
    # Below atmospheric is a pressure like any other; below vacuum is none.
    assert corvane.profile(line, ROUTE, outlet_pressure=-1.0)["spread"]["at"] == "inlet"
    with pytest.raises(ValueError, match="outlet pressure must be above -atmospheric"):
        corvane.profile(line, ROUTE, outlet_pressure=-2e5)
    with pytest.raises(ValueError, match="head_holdup takes one of: beggs-brill"):
        corvane.profile(line, ROUTE, head_holdup="dukler")
    with pytest.raises(ValueError, match="acceleration takes one of: homogeneous, published, none"):
        corvane.profile(line, ROUTE, acceleration="fast")


def write_calibration(path, friction, head, head_holdup="beggs-brill"):
    methods = [{"method": "dpBeggsBrill", "frictionMultiplier": friction, "headMultiplier": head,
                "headDetermined": True}]
    with open(path, "w") as f:
        json.dump({"format": "corvane-calibration", "version": 1, "data": "field.csv", "dataModified": None,
                   "created": "2026-12-14T04:00:00Z", "gradient": "total", "headHoldup": head_holdup,
                   "acceleration": "homogeneous", "points": 20, "methods": methods}, f)


def test_profile_with_a_calibration_equals_calc_profile(tmp_path):
    path = str(tmp_path / "calibration.json")
    write_calibration(path, 1.2, 0.8)
    theirs = json.loads(run_calc("profile", LINE, "--route", ROUTE, "--calibration", path))
    ours = corvane.profile(load_line(), ROUTE, calibration=path)
    assert_same(ours, theirs)
    assert ours["calibration"]["file"] == path
    plain = corvane.profile(load_line(), ROUTE)
    for m, p in zip(ours["methods"], plain["methods"]):
        assert m["outletGaugePressureUncalibrated"] == p["outletGaugePressure"]
        calibrated = m["method"] == "dpBeggsBrill"
        assert (m["frictionMultiplier"], m["headMultiplier"]) == ((1.2, 0.8) if calibrated else (1, 1))
        assert (m["outletGaugePressure"] != p["outletGaugePressure"]) == calibrated


@pytest.mark.parametrize(
    "friction, head_holdup, reason",
    [
        (7.5, "beggs-brill", "the friction multiplier 7.5 is outside 0.2 to 5"),
        (1.2, "no-slip", "the calibration was fitted with the head holdup no-slip, not beggs-brill"),
    ],
    ids=["out of range", "other head holdup"],
)
def test_a_calibration_that_cannot_be_used_raises(tmp_path, friction, head_holdup, reason):
    path = str(tmp_path / "calibration.json")
    write_calibration(path, friction, 1, head_holdup)
    with pytest.raises(ValueError, match=reason):
        corvane.profile(load_line(), ROUTE, calibration=path)
