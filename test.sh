#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
corvane_install_packages
corvane_build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$CORVANE_BUILD" --output-on-failure --no-tests=error -j "$(nproc)"
