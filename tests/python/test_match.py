"""corvane.match against corvane-calc match, bit for bit, for both kinds of
file (measured points and traverses), and its refusals."""
import json
import os

import pytest

import corvane
from conftest import EXAMPLES, assert_same, run_calc

POINTS = os.path.join(EXAMPLES, "matching-synthetic.csv")
TRAVERSES = os.path.join(EXAMPLES, "traverses-synthetic.json")


@pytest.mark.parametrize(
    "path, options, args",
    [
        (POINTS, {}, []),
        (POINTS, {"frictional": True, "rank": "rpf"}, ["--frictional", "--rank", "rpf"]),
        (POINTS, {"by": "inclination", "head_holdup": "own", "acceleration": "published"},
         ["--by", "inclination", "--head-holdup", "own", "--acceleration", "published"]),
        (TRAVERSES, {}, ["--traverses"]),
        (TRAVERSES, {"rank": "rpf", "head_holdup": "no-slip", "acceleration": "none"},
         ["--traverses", "--rank", "rpf", "--head-holdup", "no-slip", "--acceleration", "none"]),
    ],
    ids=["points", "points frictional rpf", "points by inclination", "traverses", "traverses options"],
)
def test_match_equals_calc_match(path, options, args):
    if "--traverses" in args:
        args = ["--traverses", path] + [a for a in args if a != "--traverses"]
    else:
        args = [path] + args
    theirs = json.loads(run_calc("match", *args))
    assert_same(corvane.match(path, **options), theirs)


def test_the_kind_of_file_is_told_by_its_content(tmp_path):
    # A traverses file under another name is still read as traverses.
    other = tmp_path / "survey.txt"
    other.write_bytes(open(TRAVERSES, "rb").read())
    result = corvane.match(other)
    assert set(result) == {"headHoldup", "acceleration", "drops", "stations"}
    assert result["drops"][0]["n"] == len(result["stations"])
    assert {s["traverse"] for s in result["stations"]} == {
        "Flowline A, 3 in air-water", "Flowline B, 2 in air-water uphill", "Trunk line, 8 in gas-condensate"}
    assert "points" in corvane.match(POINTS)


def write(tmp_path, text):
    path = tmp_path / "data.json"
    path.write_text(text)
    return path


def test_bad_files_and_options_are_refused(tmp_path):
    with pytest.raises(ValueError, match='the list "traverses" is empty'):
        corvane.match(write(tmp_path, '{"traverses": []}'))
    with pytest.raises(ValueError, match=r'traverse 1 \("T"\): line: field \'massFlow\' is missing'):
        corvane.match(write(tmp_path, '{"traverses": [{"name": "T", "line": {}, "stations": []}]}'))
    with pytest.raises(ValueError, match="cannot open"):
        corvane.match(tmp_path / "none.csv")
    with pytest.raises(ValueError, match="frictional applies to measured points"):
        corvane.match(TRAVERSES, frictional=True)
    with pytest.raises(ValueError, match="by applies to measured points"):
        corvane.match(TRAVERSES, by="pattern")
    with pytest.raises(ValueError, match="rank takes 'error' or 'rpf'"):
        corvane.match(POINTS, rank="rms")
    with pytest.raises(ValueError, match="by takes 'pattern', 'inclination' or None"):
        corvane.match(POINTS, by="flow")
    with pytest.raises(ValueError, match="head_holdup takes one of: beggs-brill"):
        corvane.match(POINTS, head_holdup="dukler")
    # Not JSON: read as a CSV of measured points.
    with pytest.raises(ValueError, match="line 1: missing column .temperature."):
        corvane.match(write(tmp_path, "massFlow,measuredGradient\n1,2\n"))


def test_the_stub_describes_what_match_returns():
    import ast

    from test_stub import STUB, stub_typeddicts

    with open(STUB, encoding="utf-8") as f:
        classes = stub_typeddicts(ast.parse(f.read()))
    traverses = corvane.match(TRAVERSES)
    assert set(traverses) == classes["TraversesMatch"]
    assert set(traverses["drops"][0]) == classes["MatchStatistics"]
    points = corvane.match(POINTS, by="pattern")
    assert set(points) == classes["PointsMatch"]
    assert set(points["gradients"][0]) == classes["MatchStatistics"]
    assert set(points["groups"][0]) == classes["MatchGroup"]
