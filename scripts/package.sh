#!/usr/bin/env bash
# Builds the Debian package corvane_VERSION_ARCH.deb in build-deb/ (only what
# ships, with the hardening flags of dpkg-buildflags) and prints its path.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
corvane_install_packages
corvane_package
