#!/usr/bin/env bash
# Builds the Debian package zellaro_VERSION_ARCH.deb with debhelper (debian/) from a clean copy
# of the tree and puts it, with its debug symbols, .buildinfo and .changes, into OUT_DIR.
# Usage: scripts/package.sh [OUT_DIR]   (default build-deb)
# ZELLARO_WERROR=ON in the environment turns warnings into errors, as CI does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
take_arguments 1 "$@"
out=${1:-$root/build-deb}
(($# == 0)) || say_folder "package folder" "$out"
bash "$root/scripts/deps.sh"
mkdir -p "$out"
out=$(cd "$out" && pwd)

jobs=$(build_jobs)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/zellaro
mkdir "$src"
bash "$root/scripts/clean-copy.sh" "$root" "$src"

rm -f "$out"/zellaro_* "$out"/zellaro-dbgsym_*
log=$out/package.log
if ! (cd "$src" && dpkg-buildpackage --build=binary --no-sign --jobs="$jobs") >"$log" 2>&1; then
  tail -n 60 "$log" >&2
  echo "package build failed; whole log in $log" >&2
  exit 1
fi
cp "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes "$out"/

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
deb=$out/zellaro_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).deb
[[ -f $deb ]] || { echo "no $deb after the build" >&2; exit 1; }
echo "$deb"
