#!/usr/bin/env bash
# Builds build/ (with the hardening flags of dpkg-buildflags, as every build
# of build/ is), makes the Debian package corvane_VERSION_ARCH.deb from it
# (only what ships) and prints its path.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
corvane_install_packages
corvane_package
