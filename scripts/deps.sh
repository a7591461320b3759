#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are there.
# Usage: scripts/deps.sh [PACKAGE...]   (only those; scripts/windows.sh names its own)
set -euo pipefail
source "$(dirname "$0")/common.sh"
take_arguments $# "$@"

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  xvfb xdotool x11-utils x11-apps imagemagick fonts-dejavu-core libx11-dev
  at-spi2-core python3-pyatspi dbus-x11 orca
  build-essential dpkg-dev debhelper lintian blhc appstream desktop-file-utils
)
(($# > 0)) && packages=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
((${#missing[@]} == 0)) && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
# scripts/test.sh builds beside its stages, and apt refuses a second install while one runs: the
# project's installs wait for each other.
exec {lock}>"${TMPDIR:-/tmp}/zellaro-deps.lock"
flock "$lock"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
