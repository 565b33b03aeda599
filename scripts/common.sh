# Shared by run.sh and test.sh: installs the Debian packages the project
# needs when they are missing, then configures and builds in build/.
set -euo pipefail

CORVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CORVANE_BUILD="${CORVANE_ROOT}/build"

CORVANE_PACKAGES=(
  g++ cmake ninja-build
  qt6-base-dev
  qt6-svg-dev
  libsqlite3-dev
  nlohmann-json3-dev
  pkgconf libzip-dev libpugixml-dev
  python3 python3-openpyxl
  libgtest-dev libgmock-dev libbenchmark-dev
)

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
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

corvane_build() {
  # ccache, when the machine has it, makes rebuilds of unchanged sources free.
  # Paths are hashed relative to the checkout, so two checkouts share hits.
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$CORVANE_ROOT" CCACHE_NOHASHDIR=1
  fi
  cmake -S "$CORVANE_ROOT" -B "$CORVANE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
  cmake --build "$CORVANE_BUILD" -j "$(nproc)"
}
