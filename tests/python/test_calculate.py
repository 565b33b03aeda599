"""corvane.calculate and calculate_many against corvane-calc and against each
other, bit for bit, and their refusals of bad input."""
import json
import re
import math

import numpy as np
import pytest

import corvane
from conftest import INPUTS, bits, example_lines, run_calc


def assert_same_as_calc(ours, theirs, where):
    """calc's JSON leaves out what was not reached; calculate() says None."""
    for name in corvane.RESULTS + corvane.PATTERNS:
        if name in theirs:
            expected = theirs[name]
            got = ours[name]
            if isinstance(expected, str):
                assert got == expected, (where, name)
            else:
                assert got is not None and bits(got) == bits(expected), (where, name, got, expected)
        else:
            assert ours[name] is None, (where, name)
    assert ours["failed"] == theirs["failed"], where
    assert ours["failedStep"] == theirs["failedStep"], where
    for point in ("bakerPoint", "govierPoint"):
        if theirs[point] is None:
            assert ours[point] is None, (where, point)
        else:
            assert [bits(v) for v in ours[point]] == [bits(v) for v in theirs[point]], (where, point)


def test_calculate_equals_calc_on_the_example_and_random_lines(random_lines):
    lines = example_lines() + random_lines
    # repr() is the shortest text of a double, so calc reads the same bits.
    cases = [{k: v for k, v in line.items() if k in INPUTS} for line in lines]
    theirs = json.loads(run_calc("calc", "-", stdin=json.dumps(cases).encode()))
    assert len(theirs) == len(lines)
    stops = set()
    for i, (line, expected) in enumerate(zip(lines, theirs)):
        ours = corvane.calculate(**line)
        assert_same_as_calc(ours, expected, (i, line))
        stops.add(ours["failedStep"])
    # The lines reach the end and stop at several steps.
    assert None in stops and len(stops) >= 3


def test_calculate_gives_the_name_back_and_says_where_it_stopped():
    line = dict(example_lines()[0], gasMassFraction=0.0)
    r = corvane.calculate(**line)
    assert r["name"] == line["name"]
    assert r["failed"] and r["failedStep"] == 3 and r["failedMethod"] == "Eaton"
    assert r["holdupHughmark"] == 1.0 and r["holdupEaton"] is None and r["bakerPoint"] is None


def as_array_bits(values):
    return np.asarray(values, dtype=np.float64).view(np.uint64)


def assert_many_equals_calculate(many, lines):
    n = len(lines)
    for i, line in enumerate(lines):
        one = corvane.calculate(**line)
        for name in corvane.RESULTS:
            expected = one[name]
            got = many[name][i]
            if expected is None:
                assert math.isnan(got), (i, name)
            else:
                assert bits(got) == bits(expected), (i, name)
        for name in corvane.PATTERNS:
            assert many[name][i] == (one[name] or ""), (i, name)
        assert bool(many["failed"][i]) == one["failed"]
        assert int(many["failedStep"][i]) == (one["failedStep"] or 0)
        for point, columns in (("bakerPoint", ("bakerX", "bakerY")), ("govierPoint", ("govierX", "govierY"))):
            for k, column in enumerate(columns):
                if one[point] is None:
                    assert math.isnan(many[column][i])
                else:
                    assert bits(many[column][i]) == bits(one[point][k])
    for column in many.values():
        assert column.shape == (n,)


@pytest.mark.parametrize("threads", [1, 2, 7])
def test_calculate_many_equals_calculate_case_by_case(random_lines, threads):
    lines = random_lines[:1500]
    # Failing lines in the middle of the batch.
    lines[700] = dict(lines[700], gasMassFraction=1.0)
    lines[701] = dict(lines[701], innerDiameter=0.0)
    columns = {name: [line[name] for line in lines] for name in INPUTS}
    many = corvane.calculate_many(**columns, threads=threads)
    assert many["failedStep"][700] == 2 and many["failedStep"][701] == 1
    assert_many_equals_calculate(many, lines)


def test_one_thread_and_many_give_the_same_bits(random_lines):
    columns = {name: np.array([line[name] for line in random_lines]) for name in INPUTS}
    one = corvane.calculate_many(**columns, threads=1)
    many = corvane.calculate_many(**columns)
    assert one.keys() == many.keys()
    for name in one:
        if one[name].dtype == np.float64:
            assert np.array_equal(one[name].view(np.uint64), many[name].view(np.uint64)), name
        else:
            assert np.array_equal(one[name], many[name]), name


def test_scalars_stand_for_every_case():
    line = {k: v for k, v in example_lines()[0].items() if k in INPUTS}
    flows = np.linspace(0.2, 6.0, 37)
    many = corvane.calculate_many(**dict(line, massFlow=flows))
    assert_many_equals_calculate(many, [dict(line, massFlow=w) for w in flows])
    # Only scalars: one case. Lists and integer arrays are numbers too.
    assert corvane.calculate_many(**line)["dpBeggsBrill"].shape == (1,)
    ints = corvane.calculate_many(**dict(line, inclination=np.array([0, 10, -5])))
    assert_many_equals_calculate(ints, [dict(line, inclination=float(t)) for t in (0, 10, -5)])


def test_a_name_column_comes_along_as_a_data_frame_has_it():
    lines = example_lines()
    columns = {name: [line[name] for line in lines] for name in ("name",) + INPUTS}
    many = corvane.calculate_many(**columns)
    assert_many_equals_calculate(many, lines)


def test_empty_arrays_give_empty_results():
    line = {k: v for k, v in example_lines()[0].items() if k in INPUTS}
    many = corvane.calculate_many(**dict(line, massFlow=np.array([])))
    assert all(len(v) == 0 for v in many.values())


LINE = {k: v for k, v in example_lines()[0].items() if k in INPUTS}


@pytest.mark.parametrize(
    "change, error, name",
    [
        ({"massFlow": None}, TypeError, "massFlow"),
        ({"liquidDensty": 998.0}, TypeError, "liquidDensty"),
        ({"surfaceTension": float("nan")}, ValueError, "surfaceTension"),
        ({"gasDensity": float("inf")}, ValueError, "gasDensity"),
        ({"roughness": "4.6e-5"}, TypeError, "roughness"),
    ],
)
def test_bad_inputs_raise_naming_the_input(change, error, name):
    line = dict(LINE)
    for key, value in change.items():
        if value is None:
            del line[key]
        else:
            line[key] = value
    with pytest.raises(error, match=name):
        corvane.calculate(**line)
    with pytest.raises(error, match=name):
        corvane.calculate_many(**line)


def test_bad_arrays_raise_naming_the_input_and_the_place():
    with pytest.raises(ValueError, match=r"gasViscosity\[2\] is nan"):
        corvane.calculate_many(**dict(LINE, gasViscosity=[1.8e-5, 1.8e-5, math.nan]))
    with pytest.raises(ValueError, match="innerDiameter has 2 values where massFlow has 3"):
        corvane.calculate_many(**dict(LINE, massFlow=[1.0, 2.0, 3.0], innerDiameter=[0.05, 0.1]))
    with pytest.raises(ValueError, match="one-dimensional"):
        corvane.calculate_many(**dict(LINE, massFlow=np.ones((2, 2))))
    with pytest.raises(TypeError, match="temperature"):
        corvane.calculate_many(**dict(LINE, temperature=["300"]))
    with pytest.raises(ValueError, match="threads"):
        corvane.calculate_many(**LINE, threads=0)


def test_help_and_stub_name_everything():
    doc = corvane.__doc__
    for name in ("calculate", "calculate_many", "convert", "pipes", "size", "turndown", "read_project", "**df"):
        assert name in doc
    assert corvane.INPUTS == INPUTS
    assert "failedStep" in corvane.calculate_many.__doc__


def test_methods_equal_calc_and_calculate_many_line_by_line(random_lines):
    """methods=: calculate() gives calc --methods' values bit for bit, None
    where calc writes null; calculate_many() the same bits, NaN for None,
    after the usual results."""
    lines = example_lines() + random_lines[:400]
    lines[3] = dict(lines[3], gasMassFraction=0.0)  # methods that need gas have no value
    cases = [{k: v for k, v in line.items() if k in INPUTS} for line in lines]
    theirs = json.loads(run_calc("calc", "-", "--methods", "all", stdin=json.dumps(cases).encode()))
    columns = {name: [line[name] for line in cases] for name in INPUTS}
    many = corvane.calculate_many(**columns, methods="all", threads=2)
    assert list(many)[-len(corvane.METHODS):] == list(corvane.METHODS)
    nones = 0
    for i, (case, calc) in enumerate(zip(cases, theirs)):
        ours = corvane.calculate(**case, methods=list(corvane.METHODS))
        for name in corvane.METHODS:
            if calc[name] is None:
                nones += 1
                assert ours[name] is None and math.isnan(many[name][i]), (i, name)
            else:
                assert bits(ours[name]) == bits(calc[name]) == bits(many[name][i]), (i, name)
    assert nones > 0
    # Without methods nothing is added; a few, in the order asked.
    assert not set(corvane.METHODS) & set(corvane.calculate(**cases[0]))
    some = corvane.calculate(**cases[0], methods=("holdupZivi", "dpTran"))
    assert [k for k in some if k in corvane.METHODS] == ["holdupZivi", "dpTran"]


@pytest.mark.parametrize("methods, error, text", [
    (["dpFriedel", "dpBeggsBrill"], ValueError, "unknown method 'dpBeggsBrill'"),
    (["dpTran", "dpTran"], ValueError, "'dpTran' is given twice"),
    ("dpTran", ValueError, "\"all\" or a list"),
    (5, TypeError, "methods must be"),
    ([1], TypeError, "by str"),
])
def test_bad_methods_raise(methods, error, text):
    line = {k: v for k, v in example_lines()[0].items() if k in INPUTS}
    for function in (corvane.calculate, corvane.calculate_many):
        with pytest.raises(error, match=re.escape(text)):
            function(**line, methods=methods)


def test_method_catalogue_names_every_method_with_its_source():
    catalogue = corvane.method_catalogue()
    assert tuple(row["name"] for row in catalogue) == corvane.METHODS
    assert [row["kind"] for row in catalogue].count("gradient") == 20
    assert all(row["citation"] and row["caption"] for row in catalogue)
