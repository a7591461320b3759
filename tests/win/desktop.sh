#!/usr/bin/env bash
# Plays the real pzellaro.exe under Wine as a person would, on the X server and Wine prefix that
# tests/win/wine_env.sh set up (DISPLAY, WINEPREFIX): finds the window, checks its size, clicks a
# cell, deals with Enter, grows the board with the selector's up arrow, finishes a 3 x 3 board for
# the congratulation, and ends with Esc. Screenshots of every step go to OUTPUT_DIR.
# Usage: desktop.sh PZELLARO_EXE OUTPUT_DIR
set -euo pipefail
exe=$1
out=$2
mkdir -p "$out"
rm -f "$out"/*.png
: "${DISPLAY:?run inside the Wine test environment}" "${WINEPREFIX:?run inside the Wine test environment}"
source "$(dirname "$0")/../../scripts/xvfb.sh"

app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  import -window root "$out/failure.png" 2>/dev/null || true
  exit 1
}

wine "$exe" >"$out/program.log" 2>&1 &
app_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Zellaro$' | head -1) || true
[[ -n $window ]] || fail "no window titled Zellaro"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true

# Under the window manager the X window of a Wine window is its client area.
source "$(dirname "$0")/../support/screen.sh"
expect_client_size

wait_for frame_of_six start || fail "no 6 x 6 board at start"
[[ $(pixel start 230 24) == 000080 ]] || fail "frame corner missing"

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

# SpinEdit1's arrows are the right part of the field at Panel1 (104..153, 32..55).
xdotool mousemove --window "$window" 145 37 click 1
wait_for frame_of_seven up_arrow || fail "the up arrow did not bring a 7 x 7 board"

# Down to 3 x 3 with the Down key in the field, which has the focus since the arrow click.
for _ in 1 2 3 4; do
  xdotool key Down
  sleep 0.1
done
wait_for frame_of_three three || fail "Down did not bring a 3 x 3 board"

# Eight hints leave one cell of nine open; the player fills it and is congratulated.
for _ in $(seq 8); do
  xdotool mousemove --window "$window" 96 448 click 1
  sleep 0.15
done
# Until the last hint is drawn: exactly one cell is open.
wait_for one_open || fail "eight hints did not leave exactly one open cell"
read -r cx cy <<<"$open_cell"
box=""
for _ in 1 2 3; do
  xdotool mousemove --window "$window" "$cx" "$cy" click 1
  sleep 0.3
  box=$(xdotool search --onlyvisible --name '^Zellaro$' | grep -v "^$window\$" | head -1) || true
  [[ -n $box ]] && break
done
[[ -n $box ]] || fail "no congratulation after the board was filled"
# The whole screen: a shot of the game window alone shows the box as a black patch.
import -window root "$out/congratulation.png"
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key Return
box_closed() { ! xdotool search --onlyvisible --name '^Zellaro$' | grep -qv "^$window\$"; }
wait_for box_closed || fail "Enter did not close the congratulation"
sleep 0.3
shot after_box
# The board stays finished: the filled cell keeps its digit and the hinted ones are as they were.
same_cell() { same_region hinted after_box "172x172+$((193 + 38 + ($1 - 1) * 174 + 1))+$((25 + ($2 - 1) * 174 + 1))"; }
[[ $(mean after_box "40x50+$((cx - 20))+$((cy - 25))") != 1 ]] || fail "the last digit vanished with the box"
for y in 1 2 3; do
  for x in 1 2 3; do
    cell_x=$((193 + 38 + (x - 1) * 174 + 87))
    cell_y=$((25 + (y - 1) * 174 + 87))
    [[ "$cell_x $cell_y" == "$open_cell" ]] && continue
    same_cell "$x" "$y" || fail "cell ($x, $y) changed when the congratulation closed"
  done
done

# Esc reaches the window again: the focus came back.
xdotool key Escape
expect_clean_exit "$app_pid" "the program"
app_pid=""
echo "PASS: window 791x583, click, Enter, up arrow, congratulation and Esc behave; screenshots in $out"
