#!/usr/bin/env bash
# Plays the real program on a private X server as a person would: finds the window, checks its
# size, clicks a cell, presses Enter and Esc, and checks what the screen shows after each step.
# Usage: desktop_smoke.sh PZELLARO OUTPUT_DIR
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"

for tool in Xvfb xdotool xwininfo import convert compare; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

xvfb_pid=""
app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/xvfb.sh"
start_private_xvfb 90 140 "$out/xvfb.log"

fail() {
  echo "FAIL: $*"
  exit 1
}

# The client area of the window: PBox sits at x = 193.
env -u QT_SCALE_FACTOR -u QT_FONT_DPI QT_QPA_PLATFORM=xcb LSAN_OPTIONS="suppressions=$here/../lsan.supp" "$program" >"$out/program.log" 2>&1 &
app_pid=$!
window=$(timeout 10 xdotool search --sync --name '^Zellaro$' | head -1) || true
[[ -n $window ]] || fail "no window titled Zellaro"

geometry=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
[[ "${width}x${height}" == 791x583 ]] || fail "client area is ${width}x${height}"

shot() { import -window "$window" "$out/$1.png"; }
pixel() { convert "$out/$1.png" -format "%[hex:p{$2,$3}]" info:; }
# Mean brightness (0..1) of a region of a screenshot.
mean() { convert "$out/$1.png" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:; }

# The navy frame of the 6 x 6 board starts at PBox (37, 24).
painted=""
for _ in $(seq 100); do
  shot start
  if [[ $(pixel start 230 24) == 000080 ]]; then
    painted=yes
    break
  fi
  sleep 0.05
done
[[ -n $painted ]] || fail "board frame never appeared"

# Cell (1, 1) spans PBox 38..125 x 25..112; its middle holds the digit, clear of the clue.
cell_middle=40x50+254+45
[[ $(mean start $cell_middle) == 1 ]] || fail "cell (1, 1) is not empty at start"
xdotool mousemove --window "$window" 274 70 click 1
changed=""
for _ in $(seq 40); do
  sleep 0.05
  shot clicked
  if [[ $(mean clicked $cell_middle) != 1 ]]; then
    changed=yes
    break
  fi
done
[[ -n $changed ]] || fail "no digit appeared after a click on cell (1, 1)"

board=598x583+193+0
xdotool key Return
changed=""
for _ in $(seq 40); do
  sleep 0.05
  shot after_enter
  convert "$out/clicked.png" -crop $board +repage "$out/clicked_board.png"
  convert "$out/after_enter.png" -crop $board +repage "$out/after_enter_board.png"
  # compare: 0 = same pixels, 1 = different, 2 = it could not compare, which must not pass.
  set +e
  compare -metric AE "$out/clicked_board.png" "$out/after_enter_board.png" null: 2>/dev/null
  result=$?
  set -e
  ((result != 2)) || fail "compare could not read the screenshots"
  if ((result == 1)); then
    changed=yes
    break
  fi
done
[[ -n $changed ]] || fail "Enter did not change the board"
[[ $(mean after_enter $cell_middle) == 1 ]] || fail "the new game kept the entered digit"

xdotool key Escape
wait_for_exit "$app_pid"
[[ -n $exit_status ]] || fail "Esc did not end the program"
app_pid=""
[[ $exit_status == 0 ]] || fail "the program exited with status $exit_status"
echo "PASS: window 791x583, click, Enter and Esc behave; screenshots in $out"
