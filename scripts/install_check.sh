#!/usr/bin/env bash
# The Debian packages, installed for real: builds them (as scripts/package.sh
# does), runs lintian on them, installs them with dpkg, runs corvane-calc,
# corvane and the Python module from an empty folder, removes them and checks
# that nothing of them is left. It changes the machine, so:
#   - it runs only as root on a machine with dpkg, and is skipped otherwise;
#   - runs on one machine take turns (a lock file), and each dpkg call waits
#     for another apt or dpkg run to end instead of failing;
#   - it never touches a corvane package that was installed by anything else
#     (it stops with a message), and it removes its own package also when a
#     step fails. A package left by a check that was killed is recognised by
#     a marker file and removed before the next check.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ "$(id -u)" -ne 0 ] || ! command -v dpkg >/dev/null; then
  echo "install check: skipped (it installs the package into the machine: run as root where dpkg is)"
  exit 0
fi

CHECK_LOCK=/run/lock/corvane-install-check.lock
CHECK_MARKER=/var/tmp/corvane-install-check.installed
DPKG_LOCK_WAIT=600  # s
CHECK_START=$SECONDS

say() { echo "install check: $*"; }
fail() {
  echo "install check: FAILED: $*" >&2
  exit 1
}

# dpkg itself fails at once when another apt or dpkg run holds its lock.
dpkg_waiting() {
  local deadline=$((SECONDS + DPKG_LOCK_WAIT)) output status
  while :; do
    status=0
    output="$(dpkg "$@" 2>&1)" || status=$?
    if [ $status -eq 0 ]; then
      printf '%s\n' "$output"
      return 0
    fi
    if grep -Eq 'lock was locked by another process|is locked by another process' <<<"$output" &&
      [ $SECONDS -lt $deadline ]; then
      sleep 3
      continue
    fi
    printf '%s\n' "$output" >&2
    return $status
  done
}

# The packages this check installs: the program, and its Python module.
PACKAGES=(corvane python3-corvane)
installed() {
  local pkg
  for pkg in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null | grep -qv '^not-installed$' && return 0
  done
  return 1
}

deb="$(corvane_package)"
pydeb="$(ls "$(dirname "$deb")"/python3-corvane_*.deb)"
say "built $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB) and $(basename "$pydeb") ($(du -k "$pydeb" | cut -f1) KiB) in $((SECONDS - CHECK_START)) s"

# lintian: errors fail the check, warnings are shown. (It also warns that it
# runs as root, which this check must.)
lintian_status=0
lintian_output="$(lintian --fail-on error --tag-display-limit 0 "$deb" "$pydeb" 2>&1)" || lintian_status=$?
lintian_output="$(grep -v 'running with root privileges is not recommended' <<<"$lintian_output" || true)"
if [ $lintian_status -ne 0 ]; then
  printf '%s\n' "$lintian_output" >&2
  fail "lintian reports errors"
fi
if [ -n "$lintian_output" ]; then
  say "lintian warnings:"
  printf '%s\n' "$lintian_output" | sed 's/^/  /'
else
  say "lintian: no errors, no warnings"
fi

exec {lock_fd}>"$CHECK_LOCK"
if ! flock --wait 1800 "$lock_fd"; then
  fail "another install check has held $CHECK_LOCK for 30 minutes"
fi

if installed; then
  if [ -e "$CHECK_MARKER" ]; then
    say "removing the corvane packages left by an interrupted check"
    dpkg_waiting --purge "${PACKAGES[@]}" >/dev/null
  else
    say "skipped: a corvane package that this check did not install is on the machine; remove it to run the check"
    exit 0
  fi
fi

work="$(mktemp -d /tmp/corvane-install-check.XXXXXX)"
package_files="$work/package-files"
cleanup() {
  if installed && [ -e "$CHECK_MARKER" ]; then
    dpkg_waiting --purge "${PACKAGES[@]}" >/dev/null || echo "install check: could not remove the corvane packages" >&2
  fi
  installed || rm -f "$CHECK_MARKER"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM  # so that the package is removed also then

touch "$CHECK_MARKER"
dpkg_waiting --install "$deb" "$pydeb" >/dev/null || fail "dpkg could not install $deb and $pydeb"
dpkg-query -L "${PACKAGES[@]}" >"$package_files"
say "installed $(grep -c . "$package_files") paths"

for path in /usr/bin/corvane /usr/bin/corvane-calc /usr/lib/corvane/libQuantix2.so /usr/lib/corvane/libQuantix.so \
  /usr/share/corvane/Dbase_01.mdb /usr/share/corvane/SIconf.upz /usr/share/corvane/ENconf.upz \
  /usr/share/corvane/Corvane.xlsx \
  /usr/share/applications/org.corvane.Corvane.desktop /usr/share/metainfo/org.corvane.Corvane.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/org.corvane.Corvane.svg /usr/share/icons/hicolor/48x48/apps/org.corvane.Corvane.png \
  /usr/share/mime/packages/corvane.xml /usr/share/man/man1/corvane.1.gz /usr/share/man/man1/corvane-calc.1.gz \
  /usr/share/doc/corvane/guide/README.md /usr/share/doc/corvane/guide/images/main-window.png; do
  [ -f "$path" ] || fail "$path is not installed"
done
# The field libraries stay off the global library path.
if ldconfig -p | grep libQuantix >/dev/null; then fail "the field libraries are on the global library path"; fi
# The desktop's databases took up the file type and the entry that opens it
# (the triggers of shared-mime-info and desktop-file-utils).
grep 'application/x-corvane-project:\*\.cvn' /usr/share/mime/globs2 >/dev/null || fail "*.cvn is not a known file type"
grep '^application/x-corvane-project=.*org\.corvane\.Corvane\.desktop' /usr/share/applications/mimeinfo.cache >/dev/null ||
  fail "the menu entry is not registered to open *.cvn"

# Run from a folder that holds nothing of Corvane, with a home of its own so
# that the user's is left alone.
run="$work/run"
mkdir -p "$run" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
cd "$run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"

version="$(dpkg-deb --field "$deb" Version)"
[ "$(corvane --version)" = "corvane $version" ] || fail "corvane --version printed '$(corvane --version)'"
[ "$(corvane-calc --version)" = "corvane-calc $version" ] || fail "corvane-calc --version printed '$(corvane-calc --version)'"

example="$CORVANE_ROOT/data/examples/air-water.json"
corvane-calc calc "$example" >"$work/calc.json" || fail "corvane-calc calc failed"
grep -q '"dpBeggsBrill"' "$work/calc.json" || fail "corvane-calc calc printed no results"
if [ -x "$CORVANE_BUILD/bin/corvane-calc" ]; then
  "$CORVANE_BUILD/bin/corvane-calc" calc "$example" | cmp -s - "$work/calc.json" ||
    fail "the installed corvane-calc calculates other numbers than the tested build"
fi
corvane-calc units Longitud >"$work/units.txt" || fail "corvane-calc units found no reference database"
grep $'\tin\t0.0254' "$work/units.txt" >/dev/null || fail "corvane-calc units listed no inch"

# The Python module, by Debian's python3 (whatever else is first on the PATH),
# with the reference database of the package: one case, which must be the
# installed corvane-calc's to the last bit.
/usr/bin/python3 - "$example" "$work/calc.json" <<'PYTHON' || fail "the Python module did not calculate the example line as corvane-calc does"
import json, sys
import corvane
assert corvane.__file__.startswith("/usr/lib/python3/dist-packages/"), corvane.__file__
line = json.load(open(sys.argv[1]))[0]
expected = json.load(open(sys.argv[2]))[0]
got = corvane.calculate(**line)
assert all(got[k] == v for k, v in expected.items() if k not in ("bakerPoint", "govierPoint")), got
assert "Longitud" in corvane.units() and corvane.pipes()
PYTHON

# The window: shown offscreen, closed by its own timer as Exit closes it.
status=0
QT_QPA_PLATFORM=offscreen timeout 120 corvane --quit-after 3 >"$work/corvane.out" 2>"$work/corvane.err" || status=$?
if [ $status -ne 0 ] || grep -q '^corvane:' "$work/corvane.err"; then
  cat "$work/corvane.err" >&2
  fail "corvane did not start and close cleanly (exit status $status)"
fi
[ -z "$(ls -A "$run")" ] || fail "the programs left files in the folder they ran from: $(ls -A "$run")"
say "corvane-calc and the Python module calculated the example line and corvane showed its window and closed, from an empty folder"
cd /

dpkg_waiting --purge "${PACKAGES[@]}" >/dev/null || fail "dpkg could not remove the packages"
if installed; then fail "corvane is still installed after purge"; fi
left=()
while IFS= read -r path; do
  if [ -d "$path" ]; then
    # Folders that other packages share (/usr/bin, /usr/share/man/man1, ...)
    # stay; the package's own go.
    if [[ "$path" == */corvane ]]; then left+=("$path"); fi
  elif [ -e "$path" ] || [ -L "$path" ]; then
    left+=("$path")
  fi
done <"$package_files"
[ ${#left[@]} -eq 0 ] || fail "left after removal: ${left[*]}"
if grep corvane /usr/share/mime/globs2 /usr/share/applications/mimeinfo.cache >/dev/null; then
  fail "*.cvn is still a known file type after removal"
fi
rm -f "$CHECK_MARKER"
say "removed; nothing of the package is left"
say "passed in $((SECONDS - CHECK_START)) s"
