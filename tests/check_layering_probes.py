#!/usr/bin/env python3
"""The layering check (check_layering.py) against planted faults: each probe
plants one file, or one link in the build's description, and the check must
name the planted file or target; each control plants a file that keeps the
layering and the check must pass it. A probe let through, or a control
failed, is named and the test fails. The probes run in this one process on
the planted files alone; one probe and one control also run through the
command line.

Usage: check_layering_probes.py --root ROOT --layers BUILD/layering.txt
"""

import argparse
import copy
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layering  # noqa: E402

# file | its text | what the check must catch
FILE_PROBES = [
    ("engine/probe.cpp", "#include <QString>\n", "Qt in a layer without Qt"),
    ("engine/probe.cpp", "#  include <QString>\n", "Qt, spaced directive"),
    ("engine/probe.cpp", "#include <qstring.h>\n", "Qt spelled in lower case"),
    ("units/probe.cpp", "#include <QtCore/QString>\n", "Qt by module path"),
    ("project/probe.cpp", "#include <qt6/QtCore/qstring.h>\n", "Qt by its install path"),
    ("tools/probe.cpp", "#include <QWidget>\n", "Qt in tools"),
    ("export/probe.cpp", "#include <QString>\n", "Qt in the export core"),
    ("sizing/turndown_probe.cpp", "#include <QString>\n", "Qt in the sizing core"),
    ("engine/probe.cc", "#include <QString>\n", "Qt in a .cc file"),
    ("engine/probe.hh", "#include <QString>\n", "Qt in a .hh file"),
    ("engine/probe.cxx", "#include <QString>\n", "Qt in a .cxx file"),
    ("engine/probe.hpp", '#include "app/mainwindow.h"\n', "an upward include in a .hpp file"),
    ("engine/probe.cpp", "/* c */ #include <QString>\n", "an include behind a comment on its line"),
    ("engine/probe.cpp", "#include \\\n<QString>\n", "a directive split with a backslash"),
    ("engine/probe.cpp", "#inc\\\nlude \"app/mainwindow.h\"\n", "a directive split inside its name"),
    ("engine/probe.cpp", "/* a comment\n   of two lines */ # /* c */ include <QString>\n", "comments around the directive"),
    ("profile/gasmodel.h", "#include <QString>\n", "Qt in a core file named like a window file"),
    ("matching/plotdata.h", "#include <QString>\n", "Qt in a core file named like a window file"),
    ("engine/probe.h", "class QString;\n", "a Qt class declared in a layer without Qt"),
    ("profile/probe.h", "QT_BEGIN_NAMESPACE\nclass QWidget;\nQT_END_NAMESPACE\n", "Qt declared in a core"),
    ("probe.cpp", '#include "engine/calculatecase.h"\n', "a source at the root"),
    ("tests/engine/probe_test.cpp", '#include "tests/support/scripteddialogs.h"\n',
     "the tests of a layer without Qt including the scripted dialogs"),
    ("engine/probe.cpp", "#include <sqlite3.h>\n", "a third-party header in the wrong layer"),
    ("units/probe.cpp", "#include <pugixml.hpp>\n", "a third-party header in the wrong layer"),
    ("engine/probe.cpp", "#include <units/unitconvert.h>\n", "a project header in angle brackets"),
    ("engine/probe.cpp", "#include <app/mainwindow.h>\n", "an upward include in angle brackets"),
    ("engine/probe.cpp", '#include "engine/../app/mainwindow.h"\n', "a path with .."),
    ("engine/probe.cpp", '#include "holdup.h"\n', "a bare file name"),
    ("engine/probe.cpp", "#include HEADER\n", "an include by a macro"),
    ("units/probe.cpp", '#include "engine/calculatecase.h"\n', "an include across layers"),
    ("fields/probe.cpp", '#include "ui/dialogs.h"\n', "fields above the window kit"),
    ("ui/probe.cpp", '#include "diameter/diame.h"\n', "the window kit above a window"),
    ("diameter/probe.cpp", '#include "charts/chartwindow.h"\n', "a window including a later one"),
    ("charts/probe.cpp", '#include "sizing/sizingwindow.h"\n', "a window including a later one"),
    ("export/probe.cpp", '#include "sizing/linesizing.h"\n', "a window including a later one"),
    ("sizing/probe.cpp", '#include "app/mainwindow.h"\n', "a window including the program"),
    ("sizing/linesizing_probe.cpp", '#include "sizing/sizingwindow.h"\n', "a core including its window"),
    ("sizing/turndown_probe.cpp", '#include "ui/dialogs.h"\n', "a core including a Qt layer"),
    ("profile/probe.cpp", '#include "charts/chartwindow.h"\n', "the profile core including a window"),
    ("profile/probe.cpp", '#include "sizing/sizingwindow.h"\n', "the profile core including a lower window"),
    ("profile/profileplot.cpp", '#include "sizing/gradientplot.h"\n',
     "the profile window including the sizing window it does not link"),
    ("matching/parityplot.cpp", '#include "sizing/sizingtablemodel.h"\n',
     "the comparison window including the sizing window it does not link"),
    ("tools/probe.cpp", '#include "sizing/sizingwindow.h"\n', "tools including a window"),
    ("tools/probe.cpp", '#include "app/mainwindow.h"\n', "tools including the program"),
    ("python/probe.cpp", '#include "profile/profilewindow.h"\n', "the Python module including a window"),
    ("report/probe.cpp", '#include "app/mainwindow.h"\n', "the report including the program"),
    ("matching/probewindow.cpp", '#include "report/reportdocument.h"\n', "a window including the report"),
    ("tools/probe.cpp", '#include "report/reportdocument.h"\n', "tools including the report"),
    ("tests/report/probe_test.cpp", '#include "tests/app/mainwindowfixture.h"\n',
     "the report's tests including the program's"),
    ("bench/probe.cpp", '#include "tests/app/mainwindowfixture.h"\n', "a benchmark including a test header"),
    ("tests/engine/probe_test.cpp", '#include "app/mainwindow.h"\n', "a test beyond its layer"),
    ("tests/engine/probe_test.cpp", "#include <QString>\n", "Qt in the tests of a layer without Qt"),
    ("tests/units/probe_test.cpp", '#include "tests/app/mainwindowfixture.h"\n',
     "a test including a higher test folder"),
    ("tests/units/probe_test.cpp", "#include <nlohmann/json.hpp>\n", "a third-party header in the wrong tests"),
    ("widgets/probe.cpp", '#include "engine/calculatecase.h"\n', "a folder of sources that is no layer"),
]

# target | the target it is made to link | what the check must catch
LINK_PROBES = [
    ("corvane_engine", "Qt6::Core", "a layer without Qt linking Qt"),
    ("corvane_profile", "Qt6::Widgets", "a core linking Qt"),
    ("corvane_tools", "corvane_sizing_window", "tools linking a window"),
    ("corvane_engine", "corvane_units", "a layer linking a later layer"),
    ("corvane_sizing", "corvane_profile", "a core linking the core of a later window"),
    ("corvane_ui", "corvane_app", "the window kit linking the program"),
    ("corvane_python", "corvane_ui", "the Python module linking the window kit"),
]

# Files that keep the layering: the check must pass them.
CONTROLS = [
    ("engine/probe.cpp", '#include "engine/calculatecase.h"\n#include <vector>\n'),
    ("engine/probe.h", "// class QString; is not declared here\nconst char *text = \"QT_NO\";\n"),
    ("engine/probe.cc", "/* #include <QString> */\n#include <cmath>\n"),
    ("matching/probe.h", '#include "engine/calculatecase.h"\n#include "profile/route.h"\n'),
    ("profile/profilewindow.cpp", '#include <QString>\n#include "profile/lineprofile.h"\n'),
    ("tests/sizing/probe_test.cpp", '#include "tests/support/scripteddialogs.h"\n#include <gtest/gtest.h>\n'),
    ("tests/app/probe_test.cpp", '#include "tests/diameter/pipedatabase.h"\n'),
    ("tools/probe.cpp", '#include "matching/measureddata.h"\n#include <nlohmann/json.hpp>\n'),
]


def names_fault(problems, name):
    return any(p.startswith(name + ":") or p.startswith(f"target {name} ") for p in problems)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--layers", required=True)
    args = parser.parse_args()
    build = check_layering.read_layers(args.layers)
    failed = False

    for path, text, what in FILE_PROBES:
        problems = check_layering.check(args.root, build, {path: text}, only=True)
        if not names_fault(problems, path):
            print(f"not caught: {what} ({path}: {text!r})")
            failed = True

    for target, linked, what in LINK_PROBES:
        if target not in build.targets:
            print(f"no target {target} in {args.layers}")
            failed = True
            continue
        planted = copy.deepcopy(build)
        planted.add_link(target, linked)
        planted.finish()
        problems = check_layering.check(args.root, planted, {}, only=True)
        if not names_fault(problems, target):
            print(f"not caught: {what} ({target} linking {linked})")
            failed = True

    for path, text in CONTROLS:
        problems = check_layering.check(args.root, build, {path: text}, only=True)
        if problems:
            print(f"a control failed ({path}: {text!r}):")
            print("\n".join("  " + p for p in problems))
            failed = True

    # The same through the command line: its exit status.
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layering.py")
    with tempfile.TemporaryDirectory() as work:
        for name, text, wanted in [("fault", "/* c */ #include <QString>\n", 1),
                                   ("control", '#include "engine/calculatecase.h"\n', 0)]:
            planted = os.path.join(work, name)
            with open(planted, "w", encoding="utf-8") as out:
                out.write(text)
            status = subprocess.run([sys.executable, script, "--root", args.root, "--layers", args.layers,
                                     "--only", "--plant", f"engine/probe.cpp={planted}"],
                                    stdout=subprocess.DEVNULL).returncode
            if status != wanted:
                print(f"check_layering.py --plant ({name}) ended with {status}, not {wanted}")
                failed = True

    if failed:
        return 1
    print(f"layering probes: all {len(FILE_PROBES) + len(LINK_PROBES)} caught, "
          f"all {len(CONTROLS)} controls pass")
    return 0


if __name__ == "__main__":
    sys.exit(main())
