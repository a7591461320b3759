#!/usr/bin/env bash
# The README's pictures, taken from the real programs on private X servers: the Qt program
# (docs/screenshots/linux.png), the Win32 program under Wine (docs/screenshots/windows.png) and
# the browser program on a phone in headless Chromium, in portrait and in landscape
# (docs/screenshots/web-phone.png, web-phone-landscape.png), and on a tablet in landscape played by
# touch (web-tablet-landscape.png), each in the middle of a game. Builds what it needs into build-screenshots/.
# Usage: scripts/screenshots.sh
# Each picture is one function below, named in `shots`; it writes docs/screenshots/NAME.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
take_arguments 0 "$@"
build=$root/build-screenshots
pictures=$root/docs/screenshots
mkdir -p "$build" "$pictures"
jobs=$(build_jobs)
# The board's geometry the pictures click by, as the build writes it.
cmake -S "$root" -B "$build/linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELLARO_BUILD_TESTS=OFF \
  -DZELLARO_BUILD_BENCH=OFF -DZELLARO_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build/linux" --parallel "$jobs" --target screen_geometry_sh >/dev/null
export ZELLARO_TEXTS=$build/linux/texts
source "$root/tests/support/screen.sh"

app_pid=""
xvfb_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  if [[ -n ${WINEPREFIX:-} ]]; then
    wineserver -k 2>/dev/null || true
  fi
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

find_window() {
  find_game_window 30 --onlyvisible || fail "no window titled Zellaro"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  sleep 1
}

# A click at a point of the client area, which lies at (x0, y0) in the X window.
x0=0
y0=0
click() {
  xdotool mousemove --window "$window" $((x0 + $1)) $((y0 + $2)) click 1
  sleep 0.3
}

# A game in progress on the first 6 x 6 board: a few hints, digits of the player's own, and the
# correct ones marked. X0, Y0: where the client area lies in the X window.
play() {
  x0=$1
  y0=$2
  for _ in 1 2 3 4 5 6 7; do
    # shellcheck disable=SC2086  # the point is two words
    click $panel_button_hint
  done
  # Cells (1, 1) and (2, 3) once, (4, 5) twice: digits whatever the hints left.
  local cell
  for cell in "1 1" "2 3" "4 5" "4 5"; do
    # shellcheck disable=SC2086  # the cell is two words
    click $(cell_centre 6 $cell)
  done
  # shellcheck disable=SC2086
  click $panel_checkbox
  sleep 0.5
}

# The picture with a small palette keeps the repository light; the window has few colours.
save() {
  import -window "$window" "$build/$1-full.png"
  convert "$build/$1-full.png" -strip -dither None -colors 64 "PNG8:$pictures/$1.png"
  echo "$pictures/$1.png: $(stat -c %s "$pictures/$1.png") bytes"
}

# Esc as a player presses it (the pointer is over the window, which has the focus), then the X
# server goes too.
quit() {
  xdotool key Escape
  expect_clean_exit "$app_pid" "$1"
  app_pid=""
  kill "$xvfb_pid"
  xvfb_pid=""
}

linux() {
  cmake --build "$build/linux" --parallel "$jobs" --target pzellaro >/dev/null
  start_private_xvfb "$build/xvfb-linux.log"
  env -u QT_SCALE_FACTOR -u QT_FONT_DPI QT_QPA_PLATFORM=xcb "$build/linux/qt/pzellaro" >"$build/linux.log" 2>&1 &
  app_pid=$!
  find_window
  # No window manager: the X window is the client area.
  play 0 0
  save linux
  quit "the Qt program"
}

windows() {
  WINDOWS_EXE_ONLY=1 bash "$root/scripts/windows.sh" "$build/win" >/dev/null
  start_private_xvfb "$build/xvfb-windows.log"
  WINE_REUSE_PREFIX=1 make_wine_prefix "$build/wineprefix"
  # Wine draws the Windows caption and frame itself when it does not leave them to a window
  # manager; the client area then starts at (3, 22).
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wine "$build/win/win/pzellaro.exe" >"$build/windows.log" 2>&1 &
  app_pid=$!
  find_window
  play 3 22
  save windows
  quit "the Windows program"
  wineserver -k
}

# The browser test's looks at a phone (390 x 844 CSS pixels at ratio 3) in portrait and turned to
# landscape, and at a tablet (1180 x 820 at ratio 2) by touch, each brought to CSS pixels.
web() {
  bash "$root/scripts/web.sh" test "$build/web" >"$build/web.log" 2>&1 || { cat "$build/web.log"; exit 1; }
  local name scale
  for name in web-phone web-phone-landscape web-tablet-landscape; do
    scale=33.3333%
    [[ $name == web-tablet-* ]] && scale=50%
    convert "$build/web/$name.png" -strip -resize "$scale" -dither None -colors 64 "PNG8:$pictures/$name.png"
    echo "$pictures/$name.png: $(stat -c %s "$pictures/$name.png") bytes"
  done
}

# SHOTS="windows" takes some of them only.
read -r -a shots <<<"${SHOTS:-linux windows web}"
for shot in "${shots[@]}"; do
  "$shot"
done
