# Shared by run.sh, test.sh and the packaging scripts: installs the Debian
# packages the project needs when they are missing, then configures and
# builds in build/; the Debian packages are made from that same build.
set -euo pipefail

CORVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CORVANE_BUILD="${CORVANE_ROOT}/build"
# The hardening build: clang with ASan, LSan and UBSan, and the fuzz targets.
CORVANE_SANITIZE_BUILD="${CORVANE_ROOT}/build-asan"

CORVANE_PACKAGES=(
  g++ cmake ninja-build
  qt6-base-dev
  qt6-svg-dev
  libsqlite3-dev
  nlohmann-json3-dev
  # corvane-calc's argument parser: one help layout and one set of usage
  # messages for every command; header-only, nothing to ship
  libcli11-dev
  pkgconf libzip-dev libpugixml-dev
  python3 python3-openpyxl
  # the Python module, its tests, and the peer library bench/bench_python.py
  # compares it with
  pybind11-dev python3-dev python3-numpy python3-pytest python3-fluids
  libgtest-dev libgmock-dev libbenchmark-dev
  # the least-squares fits of the calibration of the methods against
  # measurements (linear for gradients, nonlinear for drops along a line)
  libgsl-dev
  # the formatting test: every C++ file as clang-format 14 writes it
  clang-format-14
  # the icon's renderings and the manual pages, at build time
  librsvg2-bin
  # the checks of the desktop entry and the metainfo
  desktop-file-utils appstream
  # the Debian package: dpkg-buildflags and dpkg-shlibdeps, file (which CPack
  # uses to find the programs), lintian for the install check
  dpkg-dev file lintian
  # the report's test reads its PDFs back as a reader would: pdftotext,
  # pdfinfo, pdffonts (and pdftoppm for the README's picture of page one)
  poppler-utils
  # the window's design font, Liberation Sans Narrow: the layout and its
  # tests assume its metrics.
  fonts-liberation
  # compiles each unchanged source once for every build folder and checkout
  # (build/, build-asan/, other worktrees): most of a CI run's build time
  ccache
)

# Waits up to 10 minutes for another apt or dpkg run on the machine to end,
# rather than failing at once on its lock.
CORVANE_APT_LOCK_WAIT=(-o DPkg::Lock::Timeout=600)

# What the hardening stage (scripts/sanitize.sh, scripts/fuzz.sh) needs besides:
# clang with its sanitizer and libFuzzer runtimes, and llvm-symbolizer so that
# a report names files and lines.
CORVANE_SANITIZE_PACKAGES=(clang-14 libclang-rt-14-dev llvm-14)

# Installs the given packages that are missing; CORVANE_PACKAGES by default.
corvane_install_packages() {
  local wanted=("${CORVANE_PACKAGES[@]}")
  [ $# -gt 0 ] && wanted=("$@")
  local missing=()
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get "${CORVANE_APT_LOCK_WAIT[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${CORVANE_APT_LOCK_WAIT[@]}" install -y -qq \
    --no-install-recommends "${missing[@]}"
}

# ccache, when the machine has it, makes rebuilds of unchanged sources free.
# Paths are hashed relative to the checkout, so two checkouts share hits.
CORVANE_LAUNCHER=()
if command -v ccache >/dev/null; then
  CORVANE_LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$CORVANE_ROOT" CCACHE_NOHASHDIR=1
fi

# The compile and link flags of a Debian package build, as -D options of
# cmake: dpkg-buildflags with hardening=+all (fortify, stack protector,
# relro, bindnow; PIE is the compiler's default). build/ is built with them,
# so that the tests run the very objects the package ships and the package
# is made from build/ without a second build. Its path map of the build
# folder is left out: it only changes debugging paths, which the package
# strips, and keeping it would stop ccache sharing hits between checkouts.
# Without dpkg-buildflags (not a Debian machine) the compiler's defaults.
corvane_package_flags() {
  command -v dpkg-buildflags >/dev/null || return 0
  local -a buildflags=(env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
                       dpkg-buildflags --get)
  local cppflags ldflags
  cppflags="$("${buildflags[@]}" CPPFLAGS)"
  ldflags="$("${buildflags[@]}" LDFLAGS)"
  printf '%s\n' \
    "-DCMAKE_C_FLAGS=$("${buildflags[@]}" CFLAGS) $cppflags" \
    "-DCMAKE_CXX_FLAGS=$("${buildflags[@]}" CXXFLAGS) $cppflags" \
    "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
    "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags" \
    "-DCMAKE_MODULE_LINKER_FLAGS=$ldflags"
}

# (The steps of these functions are chained with && so that they stop at a
# failure also where the caller tests their status, which turns set -e off.)
corvane_build() {
  local -a flags
  mapfile -t flags < <(corvane_package_flags)
  cmake -S "$CORVANE_ROOT" -B "$CORVANE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "${flags[@]}" "${CORVANE_LAUNCHER[@]}" >/dev/null &&
    cmake --build "$CORVANE_BUILD" -j "$(nproc)"
}

# Makes the Debian packages from build/ (corvane, and python3-corvane beside
# it when the Python module is built) and prints the path of corvane's. Only
# what ships goes in (the install components corvane and python); build/ is
# brought up to date first, which costs nothing when test.sh has just built it.
corvane_package() {
  corvane_build >&2 &&
    rm -f "$CORVANE_BUILD"/corvane_*.deb "$CORVANE_BUILD"/python3-corvane_*.deb &&
    (cd "$CORVANE_BUILD" && cpack -G DEB >&2) &&
    ls "$CORVANE_BUILD"/corvane_*.deb
}

# Configures and builds build-asan/: every target but the benchmarks compiled by clang with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, plus the
# libFuzzer targets of tests/fuzz.
corvane_sanitize_build() {
  cmake -S "$CORVANE_ROOT" -B "$CORVANE_SANITIZE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCORVANE_SANITIZE=ON -DCORVANE_FUZZ=ON -DCORVANE_BUILD_BENCHMARKS=OFF "${CORVANE_LAUNCHER[@]}" >/dev/null &&
    cmake --build "$CORVANE_SANITIZE_BUILD" -j "$(nproc)"
}

# Runs one stage of CI, COMMAND with its arguments, and tells its time:
#   corvane_stage NAME COMMAND...
# When CORVANE_STAGE_TIMES names a file (.ci/run), the stage's name, seconds
# and outcome are added to it. Returns the command's status.
corvane_stage() {
  local name="$1"
  shift
  local started=$SECONDS status=0
  "$@" || status=$?
  local took=$((SECONDS - started)) outcome=ok
  [ $status -eq 0 ] || outcome="FAILED ($status)"
  echo "stage $name: $took s, $outcome"
  if [ -n "${CORVANE_STAGE_TIMES:-}" ]; then
    printf '%s\t%s\t%s\n' "$name" "$took" "$outcome" >>"$CORVANE_STAGE_TIMES"
  fi
  return $status
}

# How every sanitized process reports: any finding ends it with an error and
# a symbolized stack.
corvane_sanitizer_environment() {
  export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  local symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
  [ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"
  export QT_QPA_PLATFORM=offscreen
}

# The fuzz targets built in build-asan/, by name (fuzz_projectfile -> projectfile).
corvane_fuzz_targets() {
  local exe
  for exe in "$CORVANE_SANITIZE_BUILD"/bin/fuzz_*; do
    [ -x "$exe" ] && echo "${exe##*/fuzz_}"
  done
}

# Runs fuzz target $1 for $2 seconds from its seeds and the corpus it has
# grown so far (build-asan/fuzz/corpus/NAME). A crash, leak, sanitizer
# report, broken check or an input that runs over 10 s fails it; the input
# is kept in build-asan/fuzz/findings/ and the end of the log is shown.
corvane_fuzz() {
  local target="$1" seconds="$2"
  local work="$CORVANE_SANITIZE_BUILD/fuzz"
  local corpus="$work/corpus/$target" log="$work/$target.log"
  mkdir -p "$corpus" "$work/findings"
  local inputs=("$corpus")
  local dir
  for dir in "$CORVANE_ROOT/tests/fuzz/corpus/$target" "$CORVANE_SANITIZE_BUILD/tests/fuzz/seeds/$target"; do
    [ -d "$dir" ] && inputs+=("$dir")
  done
  local status=0
  "$CORVANE_SANITIZE_BUILD/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$work/findings/$target-" "${inputs[@]}" >"$log" 2>&1 || status=$?
  local runs speed
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  if [ "$status" -ne 0 ]; then
    echo "fuzz_$target: FAILED (exit $status) after ${runs:-?} runs; input in $work/findings/"
    tail -n 60 "$log"
    return 1
  fi
  echo "fuzz_$target: ${seconds} s, ${runs:-?} runs, ${speed:-?} execs/s"
}
