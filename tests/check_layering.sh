#!/usr/bin/env bash
# Fails on every include that breaks the layering, in every C++ file of the
# tree: the layers, data/generators, bench/ and tests/.
#
#   engine, units            each only itself; no Qt
#   refdata                  units; no Qt
#   project                  engine, units, refdata; no Qt
#   data (generators)        the four above; no Qt
#   fields                   units, refdata
#   ui                       the five above
#   windows, in this order:  diameter, charts, export, sizing, profile, matching
#                            each: the layers above and the windows before it
#   report                   the layers above and every window
#   app                      everything above
#   tools                    the layers without Qt and the Qt-free cores of
#                            export, sizing, profile and matching; no Qt
#   python                   what tools may, and tools; no Qt
#   bench                    every layer, and tests/support (the scripted dialogs)
#   tests/X                  what X may, X itself, tests/support and the test
#                            folders of the layers X may include
#
# A window folder other than diameter and charts holds a Qt-free core
# (shared with tools/) beside its window: only the window's own files use Qt
# (the patterns in window_files); the core includes only the layers without
# Qt and the cores of the windows before it, never a window file.
#
# Includes are checked for their spelling too: a project header by its path
# from the root in quotes ("engine/calculatecase.h"), never in angle
# brackets, never with "..", never a bare file name; a Qt header in any
# spelling (<QString>, <qstring.h>, <QtCore/QString>, <qt6/...>); any other
# header in angle brackets must be the standard library's, the system's
# (POSIX) or a third-party header the layer is allowed in `third_party`.
set -u
root="${1:?usage: check_layering.sh PROJECT_ROOT}"
cd "$root" || exit 2

windows=(diameter charts export sizing profile matching)
lower="engine units refdata project fields ui"
# What corvane-calc and the Python module build on: the layers without Qt and
# the cores of the window folders.
cores="engine units refdata project export sizing profile matching"
declare -A allowed=(
  [engine]="engine"
  [units]="units"
  [refdata]="refdata units"
  [project]="project engine units refdata"
  [data]="data engine units refdata project"
  [fields]="fields units refdata"
  [ui]="ui engine units refdata project fields"
  [report]="report $lower ${windows[*]}"
  [app]="app $lower ${windows[*]} report"
  [tools]="tools $cores"
  [python]="python tools $cores"
  [bench]="bench $lower ${windows[*]} report app tools"
)
before=""
for window in "${windows[@]}"; do
  allowed[$window]="$window $lower $before"
  before="$before $window"
done
no_qt=" engine units refdata project data tools python "

# Third-party headers, each in the layers that link its library.
declare -A third_party=(
  [refdata]="sqlite3.h"
  [export]="zip.h pugixml.hpp"
  [data]="sqlite3.h zip.h pugixml.hpp"
  [tools]="nlohmann/json.hpp"
  [python]="nlohmann/json.hpp pybind11/* Python.h"
  [bench]="benchmark/benchmark.h"
)
test_third_party="gtest/gtest.h gmock/gmock.h"

# The window files of a window folder with a Qt-free core.
declare -A window_files=(
  [export]="exportar.*"
  [sizing]="sizingwindow.* sizingtablemodel.* gradientplot.*"
  [profile]="*window* *plot* *model*"
  [matching]="*window* *plot*"
)

std_headers=" algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
  cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp csignal
  cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution expected
  filesystem format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream
  iterator latch limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue
  random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
  stdexcept stop_token streambuf string string_view syncstream system_error thread tuple type_traits typeindex
  typeinfo unordered_map unordered_set utility valarray variant vector version "
std_headers=" $(echo $std_headers) "
is_system_header() { [[ "$1" =~ ^(sys/[a-z_]+\.h|unistd\.h|fcntl\.h|dlfcn\.h|signal\.h|errno\.h|poll\.h)$ ]]; }
is_qt_header() { [[ "$1" =~ ^(Q|Qt|qt6/|q[a-z0-9_]*\.h$) ]]; }

# matches NAME "PATTERNS": the file name matches one of the glob patterns.
matches() {
  local pattern
  for pattern in $2; do
    # shellcheck disable=SC2053
    [[ "$1" == $pattern ]] && return 0
  done
  return 1
}

# The layer whose rules apply to a file, and whether it is a Qt-free core.
is_core() {  # FILE LAYER
  local folder="$2" name="${1##*/}"
  [[ -n "${window_files[$folder]+x}" ]] || return 1
  matches "$name" "${window_files[$folder]}" && return 1
  return 0
}

status=0
fail() { echo "$1"; status=1; }

check_file() {  # FILE LAYER PROJECT_ALLOWED QT_ALLOWED THIRD_PARTY TEST_FOLDERS
  local file="$1" layer="$2" may="$3" qt="$4" extra="$5" tests_may="$6"
  local core=0
  [[ "$file" == "$layer"/* ]] && is_core "$file" "$layer" && core=1
  local hit line text header target
  while IFS= read -r hit; do
    line="${hit%%:*}"
    text="${hit#*:}"
    local where="$file:$line"
    if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]*)\" ]]; then
      header="${BASH_REMATCH[1]}"
      if [[ "$header" == *..* ]]; then
        fail "$where: an include path with \"..\": $text"
        continue
      fi
      if [[ "$header" != */* ]]; then
        fail "$where: project headers are included by their path from the root: $text"
        continue
      fi
      target="${header%%/*}"
      if [[ "$target" == tests ]]; then
        local sub="${header#tests/}"
        sub="${sub%%/*}"
        [[ " $tests_may " == *" $sub "* ]] || fail "$where: $layer may not include tests/$sub/: $text"
        continue
      fi
      if [[ ! -d "$target" ]] && [[ -z "${allowed[$target]+x}" ]]; then
        fail "$where: no layer $target/: $text"
        continue
      fi
      if [[ " $may " != *" $target "* ]]; then
        fail "$where: $layer/ must not include $target/: $text"
        continue
      fi
      # A core uses the layers without Qt and other cores only.
      if [[ $core -eq 1 ]] && [[ " engine units refdata project " != *" $target "* ]] &&
         [[ -z "${window_files[$target]+x}" ]]; then
        fail "$where: the Qt-free core of $layer/ must not include $target/: $text"
        continue
      fi
      # A core, and tools/ or python/, include only the cores of a window folder.
      if [[ -n "${window_files[$target]+x}" ]] && { [[ $core -eq 1 ]] || [[ " tools python " == *" $layer "* ]]; } &&
         ! is_core "$header" "$target"; then
        fail "$where: only the Qt-free core of $target/ may be included here: $text"
      fi
    elif [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]*)\> ]]; then
      header="${BASH_REMATCH[1]}"
      target="${header%%/*}"
      if [[ "$header" == *..* ]]; then
        fail "$where: an include path with \"..\": $text"
      elif [[ "$header" == */* ]] && { [[ -n "${allowed[$target]+x}" ]] || [[ -n "${window_files[$target]+x}" ]] ||
                                       [[ " ${windows[*]} tests " == *" $target "* ]]; }; then
        fail "$where: a project header in angle brackets (use quotes): $text"
      elif is_qt_header "$header"; then
        if [[ $qt -eq 0 ]] || [[ $core -eq 1 ]]; then
          fail "$where: $layer/ must not use Qt: $text"
        fi
      elif [[ "$std_headers" == *" $header "* ]] || is_system_header "$header"; then
        :
      elif ! matches "$header" "$extra"; then
        fail "$where: $layer/ is not allowed the third-party header: $text"
      fi
    elif [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include ]]; then
      fail "$where: an include that is neither \"...\" nor <...>: $text"
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
}

sources() { find "$@" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inc' \) -print0; }

# Every top-level folder holding C++ sources must be a layer, bench or tests.
while IFS= read -r -d '' file; do
  top="${file#./}"
  top="${top%%/*}"
  [[ "$top" == build* ]] && continue
  if [[ -z "${allowed[$top]+x}" ]] && [[ " ${windows[*]} tests " != *" $top "* ]]; then
    fail "$top/: a folder of sources that is no layer of this check (add it to tests/check_layering.sh): ${file#./}"
  fi
done < <(find . -mindepth 2 -path './.*' -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

qt_of() { [[ "$no_qt" == *" $1 "* ]] && echo 0 || echo 1; }
test_folders_of() {  # LAYER: the test folders its tests may include
  local folders="support $1" layer
  for layer in ${allowed[$1]}; do folders="$folders $layer"; done
  echo "$folders"
}

for layer in "${!allowed[@]}"; do
  [ -d "$layer" ] || continue
  tests_may=""
  [[ "$layer" == bench ]] && tests_may="support"
  while IFS= read -r -d '' file; do
    check_file "$file" "$layer" "${allowed[$layer]}" "$(qt_of "$layer")" "${third_party[$layer]:-}" "$tests_may"
  done < <(sources "$layer")
done

# tests/X: as X, with GoogleTest, the test folders below it and tests/support.
third_party_below() {  # LAYER
  local all="$test_third_party" layer
  for layer in ${allowed[$1]}; do all="$all ${third_party[$layer]:-}"; done
  echo "$all"
}
if [ -d tests ]; then
  everything_but_app="$lower ${windows[*]} report tools"
  for folder in tests/*/; do
    folder="${folder%/}"
    sub="${folder#tests/}"
    case "$sub" in
      support | fuzz)
        may="tests $everything_but_app"
        tests_may="support fuzz $everything_but_app"
        qt=1
        extra="$test_third_party"
        for layer in $everything_but_app data; do extra="$extra ${third_party[$layer]:-}"; done
        ;;
      *)
        if [[ -z "${allowed[$sub]+x}" ]]; then
          fail "$folder/: a test folder that mirrors no layer"
          continue
        fi
        may="${allowed[$sub]}"
        tests_may="$(test_folders_of "$sub")"
        qt="$(qt_of "$sub")"
        # A window folder's tests test its window too.
        [[ -n "${window_files[$sub]+x}" ]] && qt=1
        extra="$(third_party_below "$sub")"
        ;;
    esac
    while IFS= read -r -d '' file; do
      check_file "$file" "tests/$sub" "$may" "$qt" "$extra" "$tests_may"
    done < <(sources "$folder")
  done
fi

[ $status -eq 0 ] && echo "layering: every include points down"
exit $status
