#!/usr/bin/env bash
# Installs what is missing, builds, and starts Corvane.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
corvane_install_packages
corvane_build
cd "$CORVANE_BUILD/bin"
exec ./corvane-calc calc --table "$CORVANE_ROOT/data/examples/air-water.json"
