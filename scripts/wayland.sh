#!/usr/bin/env bash
# The Linux program as a native Wayland client of a real compositor, weston on a private Xvfb:
# the desktop test, the sharpness check at scale 2, the Qt window tests and the exit check.
# Installs what it needs; screenshots and logs go to OUT_DIR.
# Usage: scripts/wayland.sh [BUILD_DIR [OUT_DIR]]   (defaults: build, BUILD_DIR/wayland)
# WAYLAND_ESC_RUNS, WAYLAND_CLOSE_RUNS and WAYLAND_BATCHES change the exit check's 300, 20 and 4.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
take_arguments 2 "$@"
build=${1:-$root/build}
out=${2:-$build/wayland}
(($# == 0)) || say_folder "build folder" "$build"
program=$build/qt/pzellaro
window_test=$build/tests/qt/zellaro_window_test
bash "$root/scripts/deps.sh" weston qt6-wayland xvfb xdotool x11-utils imagemagick
[[ -x $program && -x $window_test ]] || { echo "build first: scripts/build.sh $build"; exit 1; }
mkdir -p "$out"

# The board's geometry the screenshots are read by, as the build wrote it.
export ZELLARO_TEXTS=$build/texts
bash "$root/tests/support/desktop.sh" wayland "$program" "$out/desktop"
bash "$root/tests/qt/wayland_hidpi.sh" "$program" "$out/hidpi"

# The window tests need a compositor with a seat, so that the window gets the keyboard.
(
  source "$root/tests/support/weston.sh"
  trap stop_private_weston EXIT
  start_private_weston "$out/window-test"
  env -u DISPLAY -u QT_SCALE_FACTOR -u QT_FONT_DPI QT_QPA_PLATFORM=wayland \
    timeout 120 "$window_test" >"$out/window-test/output.txt" 2>&1 ||
    { cat "$out/window-test/output.txt"; exit 1; }
  grep '^Totals' "$out/window-test/output.txt"
)

bash "$root/tests/qt/wayland_exits.sh" "$program" "$out/exits" "${WAYLAND_ESC_RUNS:-300}" \
  "${WAYLAND_CLOSE_RUNS:-20}" "${WAYLAND_BATCHES:-4}"
