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

source "$here/../support/screen.sh"
expect_client_size

# The navy frame of the 6 x 6 board starts at PBox (37, 24).
frame_shown() { shot start && [[ $(pixel start 230 24) == 000080 ]]; }
wait_for frame_shown || fail "board frame never appeared"

# Cell (1, 1) spans PBox 38..125 x 25..112; its middle holds the digit, clear of the clue.
cell_middle=40x50+254+45
[[ $(mean start $cell_middle) == 1 ]] || fail "cell (1, 1) is not empty at start"
xdotool mousemove --window "$window" 274 70 click 1
digit_shown() { shot clicked && [[ $(mean clicked $cell_middle) != 1 ]]; }
wait_for digit_shown || fail "no digit appeared after a click on cell (1, 1)"

xdotool key Return
new_board() { shot after_enter && ! same_board clicked after_enter; }
wait_for new_board || fail "Enter did not change the board"
[[ $(mean after_enter $cell_middle) == 1 ]] || fail "the new game kept the entered digit"

xdotool key Escape
expect_clean_exit "$app_pid" "the program"
app_pid=""
echo "PASS: window 791x583, click, Enter and Esc behave; screenshots in $out"
