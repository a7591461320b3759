#!/usr/bin/env bash
# The real program as a native Wayland client of a weston at scale 2: its buffer must be at twice
# the window's size and the board drawn at that resolution, with hard edges. A client scaled up
# by the compositor (as under XWayland) would show the 3-pixel frame band as 6 pixels with grey
# ramps beside it. The screenshot stays in OUTPUT_DIR.
# Usage: hidpi.sh PZELLARO OUTPUT_DIR
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
rm -f "$out"/*.png
here=$(cd "$(dirname "$0")" && pwd)

app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  stop_private_weston
}
trap cleanup EXIT
fail() {
  echo "FAIL (wayland, scale 2): $*"
  import -window root "$out/failure.png" 2>/dev/null || true
  exit 1
}

source "$here/../support/weston.sh"
start_private_weston "$out/weston" 2
source "$here/../support/screen.sh"
start_wayland_game "$program" "$out/program.log" "$out/program.wl" ||
  fail "no window titled Zellaro in weston's scene graph"
window=$weston_window
client_area="${area_w}x${area_h}+${area_x}+${area_y}"
[[ "${area_w}x${area_h}" == "$((2 * ${client%x*}))x$((2 * ${client#*x}))" ]] ||
  fail "client area is ${area_w}x${area_h} device pixels, not 2 x $client"
grep -q 'set_buffer_scale(2)' "$out/program.wl" || fail "the program did not draw at scale 2"

# The 6 x 6 frame's 3-pixel left band is 6 device pixels from twice its client x.
band() {
  screen_fault="no screenshot"
  shot sharp || return 1
  local x
  for ((x = 2 * frame_x_6; x < 2 * frame_x_6 + 6; ++x)); do
    pixel_is sharp "$x" 600 clNavy "in the 6 x 6 frame's band, 2 x frame_x_6 of geometry.sh and 5 more" || return 1
  done
  pixel_is sharp $((2 * frame_x_6 - 1)) 600 clWhite "just left of the band" &&
    pixel_is sharp $((2 * frame_x_6 + 6)) 600 clWhite "just right of the band"
}
wait_for band || fail "the frame band is not 6 device pixels of navy between white ones: $screen_fault"
# Around the band and the frame's corner nothing but the two colours: no ramps of a scaled copy.
for region in 20x20+448+590 24x24+452+1080; do
  colours=$(convert "$out/sharp.png" -crop "$region" +repage -unique-colors -format '%w' info:)
  [[ $colours == 2 ]] || fail "$colours colours in $region, a sharp frame has white and navy only"
done

xdotool key Escape
expect_clean_exit "$app_pid" "the program"
app_pid=""
echo "PASS (wayland, scale 2): $((2 * ${client%x*}))x$((2 * ${client#*x})) buffer, the board drawn sharp; screenshot $out/sharp.png"
