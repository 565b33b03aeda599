"""Exports a small project with corvane-calc and reads the workbook back with
openpyxl, a reader that shares no code with the writer.

usage: read_with_openpyxl.py CORVANE_CALC OUTPUT_DIR
"""

import math
import os
import struct
import subprocess
import sys
import tempfile
import warnings

import openpyxl

# The factors to SI of the English preset's units, as data/units.tsv has them.
LB_PER_H = 0.000125997880555556  # kg/s per lb/h
PSI = 6894.75729317              # Pa per psi


def text(value):
    data = value.encode("cp1252")
    return struct.pack("<HH", 8, len(data)) + data


def real(value):
    return struct.pack("<Hd", 5, value)


def line(name, mass_flow, taitel_dukler):
    inputs = [mass_flow, 300.0, 4.0e5, 101325.0, 998.2, 0.001, 0.0728,
              0.0779, 0.0055, 4.57e-5, 2.5, 7.0, 1.81e-5, 0.05]
    results = [100.0 + i for i in range(15)]
    record = text(name) + b"".join(real(v) for v in inputs + results)
    return record + text("Annular") + text("Bubble") + text(taitel_dukler)


def check(condition, what):
    if not condition:
        raise AssertionError(what)


def main():
    calc, output_dir = sys.argv[1], sys.argv[2]
    names = ["P-101", '=HYPERLINK("http://example.com","Open")', "Línea 3 °C"]
    flows = [5.5, 6.0, 7.0]
    with tempfile.TemporaryDirectory() as work:
        project = os.path.join(work, "plant.cvn")
        with open(project, "wb") as f:
            f.write(line(names[0], flows[0], "Slug") + line(names[1], flows[1], "Slug")
                    + line(names[2], flows[2], "Stratified"))
        workbook = os.path.join(work, "plant.xlsx")
        run = subprocess.run([calc, "export", project, "-o", workbook, "--job", "Plant A",
                              "--units", os.path.join(output_dir, "ENconf.upz")],
                             capture_output=True, text=True, check=False)
        check(run.returncode == 0, "export failed: " + run.stderr)

        # Any warning of the reader (an unknown part, a bad value) fails the test.
        warnings.simplefilter("error")
        book = openpyxl.load_workbook(workbook)
        sheet = book.active
        check(sheet.title == "Lines", sheet.title)
        check(sheet["B2"].value == "Plant A", sheet["B2"].value)

        merged = {str(r) for r in sheet.merged_cells.ranges}
        for r, name in enumerate(names):
            top = 4 + 16 * r
            check(sheet.cell(top, 1).value == "Line", "block %d" % r)
            name_cell = sheet.cell(top, 2)
            check(name_cell.value == name and name_cell.data_type == "s",
                  "name %r as %r (%s)" % (name, name_cell.value, name_cell.data_type))
            flow = sheet.cell(top + 2, 2).value
            check(math.isclose(flow, flows[r] / LB_PER_H, rel_tol=1e-12), "flow %r" % flow)
            check(sheet.cell(top + 2, 3).value == "lb/h", sheet.cell(top + 2, 3).value)
            check(math.isclose(sheet.cell(top + 4, 2).value, 4.0e5 / PSI, rel_tol=1e-12), "pressure")
            check(sheet.cell(top + 4, 3).value == "psi", "pressure unit")
            check(sheet.cell(top + 9, 6).value == "=B%d*F%d" % (top + 2, top + 8),
                  "formula %r" % sheet.cell(top + 9, 6).value)
            check("B%d:G%d" % (top, top) in merged, "merged name cells of block %d" % r)
            check(sheet.row_dimensions[top].height == 18, "row height of block %d" % r)
        check(sheet.cell(52, 1).value is None, "a fourth block")

        # The named cells hold the third line.
        def named(name):
            destinations = list(book.defined_names[name].destinations)
            check(len(destinations) == 1, name)
            title, ref = destinations[0]
            return book[title][ref.replace("$", "").split(":")[0]].value

        check(named("Nombre") == names[2], "Nombre")
        check(named("FTTAIT") == "Stratified" and named("FTGOV") == "Bubble", "patterns")
        check(named("PressR") == "psi", "PressR")
        check(sheet.print_area == ["$A$1:$M$51"] or sheet.print_area == "'Lines'!$A$1:$M$51",
              "print area %r" % sheet.print_area)

        # A failing export writes nothing.
        failed = os.path.join(work, "failed.xlsx")
        run = subprocess.run([calc, "export", project, "-o", failed, "--template",
                              os.path.join(work, "missing.xlsx")], capture_output=True, text=True, check=False)
        check(run.returncode == 2 and not os.path.exists(failed), "failure: " + run.stderr)
        check("missing.xlsx" in run.stderr, run.stderr)


if __name__ == "__main__":
    main()
