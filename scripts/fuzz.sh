#!/usr/bin/env bash
# Runs one fuzz target for longer by hand: scripts/fuzz.sh TARGET [SECONDS]
# (default 600), e.g. scripts/fuzz.sh projectfile 3600. Builds build-asan/
# first (clang, sanitizers). The corpus grows in build-asan/fuzz/corpus/TARGET
# from one run to the next; a finding is kept in build-asan/fuzz/findings/.
# Without TARGET it lists the targets.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

corvane_install_packages "${CORVANE_SANITIZE_PACKAGES[@]}"
corvane_sanitizer_environment
corvane_sanitize_build >/dev/null
if [ $# -eq 0 ]; then
  echo "usage: scripts/fuzz.sh TARGET [SECONDS]; targets:"
  corvane_fuzz_targets
  exit 2
fi
if [ ! -x "$CORVANE_SANITIZE_BUILD/bin/fuzz_$1" ]; then
  echo "fuzz.sh: no target '$1'; targets:" >&2
  corvane_fuzz_targets >&2
  exit 2
fi
corvane_fuzz "$1" "${2:-600}"
