#!/usr/bin/env bash
# Builds the Debian package zellaro_VERSION_ARCH.deb with debhelper (debian/) from a clean copy
# of the tree and puts it, with its debug symbols, .buildinfo and .changes, into OUT_DIR.
# package.sh [OUT_DIR]   (default: build-deb)
# ZELLARO_WERROR=ON in the environment turns warnings into errors, as CI does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-deb}
bash "$root/scripts/deps.sh"
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/zellaro
mkdir "$src"
# The copy holds the project's files only: in a git checkout what git tracks or would track,
# so no build folder of a developer's can leak in; in an unpacked tarball everything but those.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do if [[ -e $f || -L $f ]]; then printf '%s\0' "$f"; fi; done |
    tar --null --files-from=- -cf -) | tar -C "$src" -xf -
else
  tar -C "$root" --exclude='./build*' -cf - . | tar -C "$src" -xf -
fi

rm -f "$out"/zellaro_* "$out"/zellaro-dbgsym_*
log=$out/package.log
if ! (cd "$src" && dpkg-buildpackage --build=binary --no-sign --jobs="$(nproc)") >"$log" 2>&1; then
  tail -n 60 "$log" >&2
  echo "package build failed; whole log in $log" >&2
  exit 1
fi
cp "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes "$out"/

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
deb=$out/zellaro_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).deb
[[ -f $deb ]] || { echo "no $deb after the build" >&2; exit 1; }
echo "$deb"
