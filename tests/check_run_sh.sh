#!/usr/bin/env bash
# Starts the window through run.sh from a folder of the user's and checks
# that the program runs in that folder (its file dialogs start there) and
# keeps running (it found its libraries, database and presets beside itself).
#
#   check_run_sh.sh PROJECT_ROOT BUILD_DIR
#
# run.sh builds in PROJECT_ROOT/build; with another build folder there is
# nothing built to start, and the check is skipped (exit 77).
set -u
root="${1:?usage: check_run_sh.sh PROJECT_ROOT BUILD_DIR}"
build="${2:?usage: check_run_sh.sh PROJECT_ROOT BUILD_DIR}"
[ "$(cd "$build" && pwd -P)" = "$(cd "$root/build" 2>/dev/null && pwd -P)" ] || exit 77

work="$(mktemp -d)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 2

QT_QPA_PLATFORM=offscreen "$root/run.sh" >"$work/run.log" 2>&1 &
pid=$!
# run.sh checks the packages and the build (nothing to do after a build),
# then replaces itself with the program.
for _ in $(seq 1 1200); do
  if ! exe="$(readlink "/proc/$pid/exe" 2>/dev/null)"; then
    echo "run.sh ended before the program ran:"
    cat "$work/run.log"
    exit 1
  fi
  [ "$(basename "$exe")" = corvane ] && break
  sleep 0.1
done
[ "$(basename "$exe")" = corvane ] || { echo "the program did not start within 120 s"; exit 1; }
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  echo "the program stopped:"
  cat "$work/run.log"
  exit 1
fi
cwd="$(readlink "/proc/$pid/cwd")"
if [ "$cwd" != "$(cd "$work" && pwd -P)" ]; then
  echo "the program runs in $cwd, not in the folder it was started from ($work)"
  exit 1
fi
echo "the program runs in the folder it was started from"
