#!/usr/bin/env bash
# The layering check against planted faults: in a copy of the sources, each
# probe below adds one file with one wrong include, and the check must fail
# on it (and pass on the copy without probes). A probe the check lets
# through is named, and the test fails.
set -u
root="${1:?usage: check_layering_probes.sh PROJECT_ROOT}"
check="$root/tests/check_layering.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The source folders only, without build trees.
for entry in "$root"/*; do
  name="${entry##*/}"
  [[ -d "$entry" && "$name" != build* ]] && cp -r "$entry" "$work/"
done

if ! bash "$check" "$work" >/dev/null; then
  echo "the check fails on the unchanged sources:"
  bash "$check" "$work"
  exit 1
fi

# file|line planted in it|what the check must catch
probes=(
  "engine/probe.cpp|#include <QString>|Qt in a layer without Qt"
  "engine/probe.cpp|#  include <QString>|Qt, spaced directive"
  "engine/probe.cpp|#include <qstring.h>|Qt spelled in lower case"
  "units/probe.cpp|#include <QtCore/QString>|Qt by module path"
  "project/probe.cpp|#include <qt6/QtCore/qstring.h>|Qt by its install path"
  "tools/probe.cpp|#include <QWidget>|Qt in tools"
  "export/probe.cpp|#include <QString>|Qt in the export core"
  "sizing/turndown_probe.cpp|#include <QString>|Qt in the sizing core"
  "engine/probe.cpp|#include <sqlite3.h>|a third-party header in the wrong layer"
  "units/probe.cpp|#include <pugixml.hpp>|a third-party header in the wrong layer"
  "engine/probe.cpp|#include <units/unitconvert.h>|a project header in angle brackets"
  "engine/probe.cpp|#include <app/mainwindow.h>|an upward include in angle brackets"
  "engine/probe.cpp|#include \"engine/../app/mainwindow.h\"|a path with .."
  "engine/probe.cpp|#include \"holdup.h\"|a bare file name"
  "units/probe.cpp|#include \"engine/calculatecase.h\"|an include across layers"
  "fields/probe.cpp|#include \"ui/dialogs.h\"|fields above the window kit"
  "ui/probe.cpp|#include \"diameter/diame.h\"|the window kit above a window"
  "diameter/probe.cpp|#include \"charts/chartwindow.h\"|a window including a later one"
  "charts/probe.cpp|#include \"sizing/sizingwindow.h\"|a window including a later one"
  "export/probe.cpp|#include \"sizing/linesizing.h\"|a window including a later one"
  "sizing/probe.cpp|#include \"app/mainwindow.h\"|a window including the program"
  "sizing/linesizing_probe.cpp|#include \"sizing/sizingwindow.h\"|a core including its window"
  "sizing/turndown_probe.cpp|#include \"ui/dialogs.h\"|a core including a Qt layer"
  "profile/probe.cpp|#include \"charts/chartwindow.h\"|the profile core including a window"
  "tools/probe.cpp|#include \"sizing/sizingwindow.h\"|tools including a window"
  "tools/probe.cpp|#include \"app/mainwindow.h\"|tools including the program"
  "report/probe.cpp|#include \"app/mainwindow.h\"|the report including the program"
  "matching/probewindow.cpp|#include \"report/reportdocument.h\"|a window including the report"
  "tools/probe.cpp|#include \"report/reportdocument.h\"|tools including the report"
  "tests/report/probe_test.cpp|#include \"tests/app/mainwindowfixture.h\"|the report's tests including the program's"
  "bench/probe.cpp|#include \"tests/app/mainwindowfixture.h\"|a benchmark including a test header"
  "tests/engine/probe_test.cpp|#include \"app/mainwindow.h\"|a test beyond its layer"
  "tests/engine/probe_test.cpp|#include <QString>|Qt in the tests of a layer without Qt"
  "tests/units/probe_test.cpp|#include \"tests/app/mainwindowfixture.h\"|a test including a higher test folder"
  "tests/project/probe_test.cpp|#include <nlohmann/json.hpp>|a third-party header in the wrong tests"
  "widgets/probe.cpp|#include \"engine/calculatecase.h\"|a folder of sources that is no layer"
)

failed=0
for probe in "${probes[@]}"; do
  IFS='|' read -r file text what <<<"$probe"
  mkdir -p "$work/$(dirname "$file")"
  created_dir=""
  [[ "$file" == widgets/* ]] && created_dir="$work/widgets"
  printf '%s\n' "$text" >"$work/$file"
  if bash "$check" "$work" >/dev/null; then
    echo "not caught: $what ($file: $text)"
    failed=1
  fi
  rm -f "$work/$file"
  [ -n "$created_dir" ] && rm -rf "$created_dir"
done
[ $failed -eq 0 ] && echo "layering probes: all ${#probes[@]} caught"
exit $failed
