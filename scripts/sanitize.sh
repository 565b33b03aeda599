#!/usr/bin/env bash
# The hardening stage of CI, run after ./test.sh: the whole test suite built
# by clang with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
# (build-asan/) and run through CTest, then every fuzz target for a short
# fixed time, as many at once as there are cores. Any finding fails the
# stage. CORVANE_FUZZ_SECONDS sets the time per target (default 20).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds="${CORVANE_FUZZ_SECONDS:-20}"

corvane_install_packages "${CORVANE_SANITIZE_PACKAGES[@]}"
corvane_sanitizer_environment

started=$SECONDS
corvane_sanitize_build
echo "sanitize: build $((SECONDS - started)) s"

started=$SECONDS
ctest --test-dir "$CORVANE_SANITIZE_BUILD" --output-on-failure --no-tests=error -j "$(nproc)"
echo "sanitize: tests $((SECONDS - started)) s"

started=$SECONDS
targets=($(corvane_fuzz_targets))
[ ${#targets[@]} -gt 0 ] || { echo "sanitize: no fuzz target was built"; exit 1; }
failed=0
running=()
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
echo "sanitize: fuzzing $((SECONDS - started)) s (${#targets[@]} targets, ${seconds} s each)"
exit $failed
