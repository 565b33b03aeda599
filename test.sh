#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest; then,
# as root where dpkg is (as on CI), makes the Debian package from the same
# build, installs it into the machine, tries it and removes it again
# (scripts/install_check.sh). Each step tells its time.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
corvane_stage packages corvane_install_packages
corvane_stage build corvane_build
export QT_QPA_PLATFORM=offscreen
corvane_stage tests ctest --test-dir "$CORVANE_BUILD" --output-on-failure --no-tests=error -j "$(nproc)"
corvane_stage install-check "$CORVANE_ROOT/scripts/install_check.sh"
