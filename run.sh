#!/usr/bin/env bash
# Installs what is missing, builds, and starts Corvane.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
corvane_install_packages
corvane_build
# The program runs in the folder it was started from, so that its file
# dialogs start there; it finds its libraries, database and presets beside
# itself.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display to open the window on; here is the command-line calculator on the example line instead."
  echo "(Start the window from a desktop session with ./run.sh.)"
  echo
  exec "$CORVANE_BUILD/bin/corvane-calc" calc --table "$CORVANE_ROOT/data/examples/air-water.json"
fi
exec "$CORVANE_BUILD/bin/corvane" "$@"
