# Shared by run.sh, test.sh and the packaging scripts: installs the Debian
# packages the project needs when they are missing, then configures and
# builds in build/ (or, for the Debian package, in build-deb/).
set -euo pipefail

CORVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CORVANE_BUILD="${CORVANE_ROOT}/build"
CORVANE_PACKAGE_BUILD="${CORVANE_ROOT}/build-deb"

CORVANE_PACKAGES=(
  g++ cmake ninja-build
  qt6-base-dev
  qt6-svg-dev
  libsqlite3-dev
  nlohmann-json3-dev
  pkgconf libzip-dev libpugixml-dev
  python3 python3-openpyxl
  libgtest-dev libgmock-dev libbenchmark-dev
  # the icon's renderings and the manual pages, at build time
  librsvg2-bin
  # the checks of the desktop entry and the metainfo
  desktop-file-utils appstream
  # the Debian package: dpkg-buildflags and dpkg-shlibdeps, file (which CPack
  # uses to find the programs), lintian for the install check
  dpkg-dev file lintian
  # the window's design font, Liberation Sans Narrow: the layout and its
  # tests assume its metrics.
  fonts-liberation
)

# Waits up to 10 minutes for another apt or dpkg run on the machine to end,
# rather than failing at once on its lock.
CORVANE_APT_LOCK_WAIT=(-o DPkg::Lock::Timeout=600)

corvane_install_packages() {
  local missing=()
  for pkg in "${CORVANE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get "${CORVANE_APT_LOCK_WAIT[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${CORVANE_APT_LOCK_WAIT[@]}" install -y -qq \
    --no-install-recommends "${missing[@]}"
}

# ccache, when the machine has it, makes rebuilds of unchanged sources free.
# Paths are hashed relative to the checkout, so two checkouts share hits.
CORVANE_LAUNCHER=()
if command -v ccache >/dev/null; then
  CORVANE_LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$CORVANE_ROOT" CCACHE_NOHASHDIR=1
fi

corvane_build() {
  cmake -S "$CORVANE_ROOT" -B "$CORVANE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "${CORVANE_LAUNCHER[@]}" >/dev/null
  cmake --build "$CORVANE_BUILD" -j "$(nproc)"
}

# Builds the Debian package in build-deb/ and prints its path. Only what ships
# is built, with the flags dpkg-buildflags gives a Debian package build
# (hardening=+all: fortify, stack protector, relro, bindnow; PIE is the
# compiler's default). Its path map of the build folder is left out: it only
# changes debugging paths, which the package strips, and keeping it would stop
# ccache sharing hits between checkouts.
corvane_package() {
  local -a buildflags=(env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
                       dpkg-buildflags --get)
  local cppflags ldflags
  cppflags="$("${buildflags[@]}" CPPFLAGS)"
  ldflags="$("${buildflags[@]}" LDFLAGS)"
  cmake -S "$CORVANE_ROOT" -B "$CORVANE_PACKAGE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCORVANE_BUILD_TESTS=OFF \
    -DCMAKE_C_FLAGS="$("${buildflags[@]}" CFLAGS) $cppflags" \
    -DCMAKE_CXX_FLAGS="$("${buildflags[@]}" CXXFLAGS) $cppflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
    "${CORVANE_LAUNCHER[@]}" >/dev/null
  cmake --build "$CORVANE_PACKAGE_BUILD" -j "$(nproc)" >&2
  rm -f "$CORVANE_PACKAGE_BUILD"/corvane_*.deb
  (cd "$CORVANE_PACKAGE_BUILD" && cpack -G DEB >&2)
  ls "$CORVANE_PACKAGE_BUILD"/corvane_*.deb
}
