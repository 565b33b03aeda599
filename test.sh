#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest; then,
# as root where dpkg is (as on CI), installs the Debian package into the
# machine, tries it and removes it again (scripts/install_check.sh).
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
corvane_install_packages
corvane_build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$CORVANE_BUILD" --output-on-failure --no-tests=error -j "$(nproc)"
"$CORVANE_ROOT/scripts/install_check.sh"
