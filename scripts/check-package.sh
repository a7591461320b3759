#!/usr/bin/env bash
# Checks the package that scripts/package.sh left in DIR as a distribution and a player would
# meet it: lintian, Debian's hardening flags on every compile and link line of the build log,
# the AppStream and desktop files, the icon sizes and one version everywhere. Then it unpacks the
# package into a scratch root and starts the packaged program once on a private X server: its
# window titled "Zellaro" must appear and Esc must end it with status 0.
# Usage: scripts/check-package.sh [DIR]   (default build-deb)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
take_arguments 1 "$@"
dir=${1:-$root/build-deb}
(($# == 0)) || say_folder "package folder" "$dir"
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
deb=$dir/zellaro_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).deb
[[ -f $deb ]] || { echo "no $deb; run scripts/package.sh first"; exit 1; }

scratch=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

lintian --fail-on error,warning "$deb" || fail "lintian"
blhc --bindnow "$dir/package.log" || fail "build flags (blhc) in $dir/package.log"

tree=$scratch/root
dpkg-deb -x "$deb" "$tree"
desktop-file-validate "$tree/usr/share/applications/zellaro.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$tree"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$tree" || fail "appstreamcli validate-tree"
for size in 16 24 32 48 64 128 256; do
  [[ -f $tree/usr/share/icons/hicolor/${size}x$size/apps/zellaro.png ]] || fail "no ${size}x$size icon"
done

# A new version has to reach the build, the changelog, the metainfo and the manual page alike.
cmake_version=$(zellaro_version)
release=$(grep -o -m1 '<release version="[^"]*"' "$tree"/usr/share/metainfo/*.metainfo.xml | cut -d'"' -f2)
manual=$(zcat "$tree/usr/share/man/man6/pzellaro.6.gz" | sed -n 's/^\.TH .*"Zellaro \([0-9.]*\)".*/\1/p')
# The page is written from a template with the window's texts; none may be left out.
if zcat "$tree/usr/share/man/man6/pzellaro.6.gz" | grep -q '@[A-Za-z_]*@'; then
  fail "the manual page holds a placeholder"
fi
[[ $version == "$cmake_version" && $release == "$cmake_version" && $manual == "$cmake_version" ]] ||
  fail "versions differ: CMake $cmake_version, changelog $version, metainfo $release, manual $manual"

start_private_xvfb "$scratch/xvfb.log"
env -u QT_SCALE_FACTOR -u QT_FONT_DPI QT_QPA_PLATFORM=xcb "$tree/usr/games/pzellaro" >"$dir/program.log" 2>&1 &
app_pid=$!
find_game_window || fail "no window titled Zellaro from the packaged program"
# Esc goes to the focused window, and the program takes the focus only once it is shown.
for _ in $(seq 100); do
  [[ $(xdotool getwindowfocus 2>/dev/null) == "$window" ]] && break
  sleep 0.05
done
import -window "$window" "$dir/packaged-window.png"
xdotool key Escape
expect_clean_exit "$app_pid" "the packaged program"
app_pid=""
echo "PASS: $(basename "$deb"): lintian, flags, metadata, icons, versions; window appeared, Esc ended it with 0"
