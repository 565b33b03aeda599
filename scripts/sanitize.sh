#!/usr/bin/env bash
# The hardening stage of CI, run after ./test.sh: the whole test suite built
# by clang with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
# (build-asan/) and run through CTest, then every fuzz target for a short
# fixed time, as many at once as there are cores. Any finding fails the
# stage. CORVANE_FUZZ_SECONDS sets the time per target (default 20). The
# tests labelled "static" (they read files and run scripts) are left out.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds="${CORVANE_FUZZ_SECONDS:-20}"

corvane_install_packages "${CORVANE_SANITIZE_PACKAGES[@]}"
corvane_sanitizer_environment

corvane_stage sanitize-build corvane_sanitize_build

# The tests labelled "static" only read the sources or run scripts over them:
# the sanitizers have nothing to find there, and test.sh has run them.
corvane_stage sanitize-tests ctest --test-dir "$CORVANE_SANITIZE_BUILD" --output-on-failure --no-tests=error \
  -j "$(nproc)" --label-exclude static

fuzz_all() {
  local targets failed=0 running=() target pid
  targets=($(corvane_fuzz_targets))
  [ ${#targets[@]} -gt 0 ] || { echo "sanitize: no fuzz target was built"; return 1; }
  for target in "${targets[@]}"; do
    if [ ${#running[@]} -ge "$(nproc)" ]; then
      wait "${running[0]}" || failed=1
      running=("${running[@]:1}")
    fi
    corvane_fuzz "$target" "$seconds" &
    running+=($!)
  done
  for pid in "${running[@]}"; do
    wait "$pid" || failed=1
  done
  echo "sanitize: ${#targets[@]} fuzz targets, ${seconds} s each"
  return $failed
}
corvane_stage fuzzing fuzz_all
