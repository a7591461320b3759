#!/usr/bin/env bash
# Plays the real program as a person would, on a private X server (PLATFORM xcb, the default) or
# as a native Wayland client of a private weston (PLATFORM wayland): finds the window and checks
# its size and the desktop entry it names, waits for the first board without a click, clicks a
# cell, deals with Enter, steps the size selector, finishes a 3 x 3 board for the congratulation,
# under Wayland tries the maximise button of Qt's own frame, and ends with Esc. Screenshots of
# every step go to OUTPUT_DIR.
# Usage: desktop_smoke.sh PZELLARO OUTPUT_DIR [xcb|wayland]
set -euo pipefail
program=$1
out=$2
platform=${3:-xcb}
mkdir -p "$out"
rm -f "$out"/*.png

here=$(cd "$(dirname "$0")" && pwd)
entry=$here/../../qt/linux/zellaro.desktop
case $platform in
  xcb) tools=(Xvfb xdotool xwininfo xprop) ;;
  wayland) tools=(Xvfb xdotool weston weston-debug) ;;
  *) echo "unknown platform $platform"; exit 2 ;;
esac
for tool in "${tools[@]}" import convert compare; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

xvfb_pid=""
app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  if [[ $platform == wayland ]]; then
    stop_private_weston
  elif [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

fail() {
  echo "FAIL ($platform): $*"
  import -window root "$out/failure.png" 2>/dev/null || true
  exit 1
}

source "$here/../support/screen.sh"
run_env=(env -u QT_SCALE_FACTOR -u QT_FONT_DPI)
lsan="LSAN_OPTIONS=suppressions=$here/../lsan.supp"

if [[ $platform == xcb ]]; then
  source "$here/../../scripts/xvfb.sh"
  start_private_xvfb 90 140 "$out/xvfb.log"
  "${run_env[@]}" "$lsan" QT_QPA_PLATFORM=xcb "$program" >"$out/program.log" 2>&1 &
  app_pid=$!
  window=$(timeout 10 xdotool search --sync --name '^Zellaro$' | head -1) || true
  [[ -n $window ]] || fail "no window titled Zellaro"
  client_area=""
  # X11 shells match the class against the entry's StartupWMClass.
  class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
  wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
  [[ -n $wanted && $class == "$wanted" ]] || fail "WM_CLASS class \"$class\", the entry names \"$wanted\""

  click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
  # Other windows titled Zellaro, as "x y width height" of their client areas on the screen.
  other_windows() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Zellaro$'); do
      [[ $id == "$window" ]] && continue
      xwininfo -id "$id" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
    done
  }
  main_window() {
    xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
      END {print x, y, 791, 583}'
  }
  # Without a window manager nobody hands the box the keyboard; a desktop would.
  focus_box() { xdotool search --onlyvisible --name '^Zellaro$' | grep -v "^$window\$" | head -1 |
    xargs -r -I{} xdotool windowfocus --sync {}; }
  focus_back() { sleep 0.3; }
else
  source "$here/../support/weston.sh"
  start_private_weston "$out/weston"
  wl_log=$out/program.wl
  start_wayland_game "$program" "$out/program.log" "$wl_log" "$lsan" ||
    fail "no window titled Zellaro in weston's scene graph"
  window=$weston_window
  client_area="${area_w}x${area_h}+${area_x}+${area_y}"
  # Wayland shells find the entry by the app id: it must be the entry's file name.
  wanted=$(basename "$entry" .desktop)
  grep -q "set_app_id(\"$wanted\")" "$wl_log" || fail "the app id is not \"$wanted\": $(grep -o 'set_app_id([^)]*)' "$wl_log")"

  # The first motion into the window brings wl_pointer.enter; a click before it is lost.
  pointer_inside=""
  click() {
    xdotool mousemove --window "$window" $((area_x + $1)) $((area_y + $2))
    if [[ -z $pointer_inside ]]; then
      wait_for_wayland_event "$wl_log" 'wl_pointer@[0-9]*\.enter' || fail "the pointer never entered"
      pointer_inside=1
    fi
    sleep 0.05
    xdotool click 1
    # weston draws its cursor into the shots: park it in a corner no check looks at.
    xdotool mousemove --window "$window" $((area_x + 2)) $((area_y + 580))
  }
  other_windows() { weston_client_areas "$app_pid" Zellaro | grep -v " 791 583$" || true; }
  main_window() { echo "$area_x $area_y 791 583"; }
  # weston focuses the box itself, and gives the focus back to the game when it closes.
  keyboard_entries=0
  focus_box() { keyboard_entries=$(grep -c 'wl_keyboard@[0-9]*\.enter' "$wl_log"); }
  focus_back() {
    wait_for_wayland_event "$wl_log" 'wl_keyboard@[0-9]*\.enter' $((keyboard_entries + 1)) ||
      fail "the keyboard focus did not come back after the congratulation"
  }
fi
expect_client_size

# No click has reached the window: the first board comes by itself.
wait_for frame_of_six start || fail "no 6 x 6 board without a click"
[[ $(pixel start 230 24) == 000080 ]] || fail "the board frame's corner is missing"

# Cell (1, 1) spans PBox 38..125 x 25..112; its middle holds the digit, clear of the clue.
cell_middle=40x50+254+45
[[ $(mean start $cell_middle) == 1 ]] || fail "cell (1, 1) is not empty at start"
click 274 70
digit_shown() { shot clicked && [[ $(mean clicked $cell_middle) != 1 ]]; }
wait_for digit_shown || fail "no digit appeared after a click on cell (1, 1)"

xdotool key Return
new_board() { shot after_enter && ! same_board clicked after_enter; }
wait_for new_board || fail "Enter did not change the board"
[[ $(mean after_enter $cell_middle) == 1 ]] || fail "the new game kept the entered digit"

# SpinEdit1's up arrow is the right part of the field at Panel1 (104..153, 32..55).
click 145 37
wait_for frame_of_seven up_arrow || fail "the up arrow did not bring a 7 x 7 board"
# Down to 3 x 3 with the Down key in the field, which has the focus since the arrow click.
for _ in 1 2 3 4; do
  xdotool key Down
  sleep 0.1
done
wait_for frame_of_three three || fail "Down did not bring a 3 x 3 board"

# Eight hints leave one cell of nine open; the player fills it and is congratulated.
for _ in $(seq 8); do
  click 96 448
  sleep 0.15
done
wait_for one_open || fail "eight hints did not leave exactly one open cell"
read -r cx cy <<<"$open_cell"
box=""
for _ in 1 2 3; do
  click "$cx" "$cy"
  sleep 0.3
  box=$(other_windows | head -1)
  [[ -n $box ]] && break
done
[[ -n $box ]] || fail "no congratulation after the board was filled"
import -window root "$out/congratulation.png"
read -r box_x box_y box_w box_h <<<"$box"
read -r main_x main_y _ _ <<<"$(main_window)"
# Over the board: the box's middle lies within the game's client area.
box_mid_x=$((box_x + box_w / 2 - main_x))
box_mid_y=$((box_y + box_h / 2 - main_y))
((box_mid_x > 0 && box_mid_x < 791 && box_mid_y > 0 && box_mid_y < 583)) ||
  fail "the congratulation ($box) is not over the game (at $main_x, $main_y)"

# Modal: "Neues Spiel" must not deal while the box is open (checked on the board below).
focus_box
click 96 80
sleep 0.3
[[ -n $(other_windows) ]] || fail "a click on the game closed the congratulation"
xdotool key Return
box_closed() { [[ -z $(other_windows) ]]; }
wait_for box_closed || fail "Enter did not close the congratulation"
focus_back
shot after_box
# The board stays finished: the filled cell keeps its digit and the hinted ones are as they were.
[[ $(mean after_box "$(digit_region "$cx" "$cy")") != 1 ]] || fail "the last digit vanished with the box"
for y in 1 2 3; do
  for x in 1 2 3; do
    [[ "$(cell3 "$x" "$y")" == "$open_cell" ]] && continue
    same_region hinted after_box "172x172+$((193 + 38 + (x - 1) * 174 + 1))+$((25 + (y - 1) * 174 + 1))" ||
      fail "cell ($x, $y) changed while the congratulation was open or when it closed"
  done
done

if [[ $platform == wayland ]]; then
  # Qt's own frame has a maximise button, 23 pixels left of close; the window takes the state back.
  read -r fx fy fw _ <<<"$(weston_client_areas "$app_pid" Zellaro position | head -1)"
  xdotool mousemove $((fx + fw - 35)) $((fy + 15))
  sleep 0.1
  xdotool click 1
  xdotool mousemove --window "$window" $((area_x + 2)) $((area_y + 580))
  wait_for_wayland_event "$wl_log" 'set_maximized()' || fail "the frame's maximise button did nothing"
  wait_for_wayland_event "$wl_log" 'unset_maximized()' || fail "the window stayed maximised"
  [[ $(weston_client_areas "$app_pid" Zellaro | head -1) == "$area_x $area_y 791 583" ]] ||
    fail "the window moved or changed its size on maximise"
fi

# Esc reaches the window again: the focus came back.
xdotool key Escape
expect_clean_exit "$app_pid" "the program"
app_pid=""
echo "PASS ($platform): window 791x583 named after its desktop entry, first board, click, Enter, selector, congratulation and Esc behave; screenshots in $out"
