"""corvane's units, pipes, sizing and project files against corvane-calc: the
same numbers under the same names, and the project writer's refusals."""
import json
import os

import numpy as np
import pytest

import corvane
from conftest import INPUTS, bits, example_lines, run_calc

LINE = {k: v for k, v in example_lines()[0].items() if k in INPUTS}


def same_value(ours, theirs):
    if isinstance(theirs, float):
        return isinstance(ours, float) and bits(ours) == bits(theirs)
    if isinstance(theirs, int) and not isinstance(theirs, bool) and isinstance(ours, float):
        return ours == theirs  # JSON writes 1.0 as 1
    return ours == theirs


@pytest.mark.parametrize("symbol, value", [("psi", 14.7), ("°C", 25.0), ("kgf/cm2", 3.5), ("°API", 35.0), ("SU", 100.0)])
def test_convert_is_the_programs_conversion(symbol, value):
    to_si = float(run_calc("convert", symbol, repr(value)))
    assert bits(corvane.convert(value, symbol)) == bits(to_si)
    back = float(run_calc("convert", symbol, repr(to_si), "D"))
    assert bits(corvane.convert_from_si(to_si, symbol)) == bits(back)
    array = corvane.convert(np.array([value, value]), symbol)
    assert array.dtype == np.float64 and bits(array[1]) == bits(to_si)


def test_convert_refuses_what_it_cannot_convert():
    with pytest.raises(ValueError, match="'g/cm3' is not catalogued"):
        corvane.convert(1.0, "g/cm3")  # the first edition's symbol only
    with pytest.raises(ValueError, match="nan"):
        corvane.convert(float("nan"), "m")


def test_units_and_pipes_list_the_reference_database():
    assert "Longitud" in corvane.units()
    inch = [u for u in corvane.units("Longitud") if u["symbol"] == "in"][0]
    assert inch["factor"] == 0.0254 and inch["rule"] == ""
    theirs = json.loads(run_calc("pipes"))
    assert corvane.pipes() == theirs
    with pytest.raises(ValueError, match="is not a file"):
        corvane.pipes(database="/nonexistent/Dbase_01.mdb")


def test_size_and_turndown_give_the_numbers_and_names_of_the_command_line(tmp_path):
    path = tmp_path / "line.json"
    path.write_text(json.dumps(LINE))
    for ours, theirs in (
        (corvane.size(LINE, max_gradient=500, method="dpBeggsBrill"),
         run_calc("size", str(path), "--max-gradient", "500", "--method", "dpBeggsBrill")),
        (corvane.size(LINE, methods="all"), run_calc("size", str(path), "--methods", "all")),
        (corvane.turndown(LINE, nps="3", schedule="sch40", from_=0.2, to=2.0, points=25),
         run_calc("turndown", str(path), "--nps", "3", "--schedule", "sch40", "--from", "0.2", "--to", "2",
                  "--points", "25")),
    ):
        theirs = json.loads(theirs)
        assert len(ours) == len(theirs) > 10
        for row, expected in zip(ours, theirs):
            for name, value in expected.items():
                if name in ("bakerX", "bakerY", "govierX", "govierY"):
                    point = row["bakerPoint" if name.startswith("baker") else "govierPoint"]
                    assert bits(point[name.endswith("Y")]) == bits(value)
                else:
                    assert same_value(row[name], value), (name, row[name], value)
            # What the command line leaves out was not reached.
            assert all(row[k] is None for k in corvane.RESULTS if k not in expected)
    assert sum(r["smallestMeetingCriteria"] for r in corvane.size(LINE, max_gradient=500)) == 1
    with pytest.raises(ValueError, match="no Sch5 wall"):
        corvane.turndown(LINE, nps="3", schedule="Sch5")
    with pytest.raises(ValueError, match="unknown method"):
        corvane.size(LINE, method="dpFastest")
    with pytest.raises(ValueError, match="size\\(\\): unknown method 'dpFastest'"):
        corvane.size(LINE, methods=["dpFastest"])
    assert not set(corvane.METHODS) & set(corvane.size(LINE)[0])


def show(path):
    """The lines as the program's reader gives them (corvane-calc show)."""
    return json.loads(run_calc("show", str(path)))["lines"]


def test_a_project_written_from_python_reads_back_unchanged(tmp_path):
    lines = example_lines()
    lines[3] = dict(lines[3], name="Water only, 3 in")  # stops at the Eaton step
    path = tmp_path / "plant.cvn"
    corvane.write_project(path, [{"name": l["name"], "inputs": {k: l[k] for k in INPUTS}} for l in lines])

    read = show(path)
    assert [r["name"] for r in read] == [l["name"] for l in lines]
    for line, record in zip(lines, read):
        fields = record["fields"]
        for i, name in enumerate(INPUTS):
            assert fields[1 + i]["kind"] == "double" and bits(fields[1 + i]["value"]) == bits(float(line[name]))
        r = corvane.calculate(**line)
        for i, name in enumerate(corvane.RESULTS):
            field = fields[15 + i]
            if r[name] is None:
                assert field["kind"] == "empty", name
            else:
                # Stored as the window shows it: the fractions in per cent.
                shown = r[name] * 100.0 if name.startswith(("holdup", "noSlip")) else r[name]
                assert bits(field["value"]) == bits(shown), name
        assert [f["value"] for f in fields[30:33]] == [r["patternBaker"], r["patternGovier"], r["patternTaitelDukler"]]

    # Read by the module and written again: the same bytes.
    again = tmp_path / "again.cvn"
    corvane.write_project(again, corvane.read_project(path))
    assert again.read_bytes() == path.read_bytes()


def test_the_writer_refuses_rather_than_losing_anything(tmp_path):
    path = tmp_path / "plant.cvn"
    one = [{"name": "L1", "inputs": LINE}]
    corvane.write_project(path, one)
    before = path.read_bytes()
    with pytest.raises(FileExistsError):
        corvane.write_project(path, one)
    with pytest.raises(ValueError, match="at most 50 lines"):
        corvane.write_project(path, one * 51, overwrite=True)
    with pytest.raises(ValueError, match="Windows-1252"):
        corvane.write_project(path, [{"name": "Δp 线", "inputs": LINE}], overwrite=True)
    with pytest.raises(TypeError, match="gasMassFraction"):
        corvane.write_project(path, [{"name": "L1", "inputs": {k: v for k, v in LINE.items() if k != "gasMassFraction"}}],
                              overwrite=True)
    assert path.read_bytes() == before
    corvane.write_project(path, one * 2, overwrite=True)
    assert len(corvane.read_project(path)) == 2
    assert os.listdir(tmp_path) == ["plant.cvn"]


def test_the_reader_refuses_missing_and_damaged_files(tmp_path):
    with pytest.raises(FileNotFoundError):
        corvane.read_project(tmp_path / "none.cvn")
    path = tmp_path / "plant.cvn"
    corvane.write_project(path, [{"name": "L1", "inputs": LINE}] * 2)
    path.write_bytes(path.read_bytes()[:-3])
    with pytest.raises(ValueError, match="record 2 is damaged"):
        corvane.read_project(path)
