#!/usr/bin/env bash
# Plays the real program as a person would, on every desktop it runs on: the Qt program on a
# private X server (xcb) or as a native Wayland client of a private weston (wayland), or
# pzellaro.exe under Wine (wine, on the X server and prefix of tests/win/wine_env.sh when the
# caller has set them up, else on its own). Finds the window and checks its size (and, on Linux,
# the desktop entry it names), waits for the first board without a click, clicks a cell, deals
# with Enter, steps the size selector, finishes a 3 x 3 board for the congratulation, checks the
# box is modal and over the game, under Wayland tries the maximise button of Qt's own frame, and
# ends with Esc. Screenshots of every step go to OUTPUT_DIR.
# Usage: desktop.sh xcb|wayland|wine PROGRAM OUTPUT_DIR
set -euo pipefail
platform=$1
program=$2
out=$3
mkdir -p "$out"
rm -f "$out"/*.png
here=$(cd "$(dirname "$0")" && pwd)
entry=$here/../../qt/linux/zellaro.desktop
case $platform in
  xcb) tools=(Xvfb xdotool xwininfo xprop) ;;
  wayland) tools=(Xvfb xdotool weston weston-debug) ;;
  wine) tools=(wine xdotool xwininfo) ;;
  *) echo "unknown platform $platform"; exit 2 ;;
esac
for tool in "${tools[@]}" import convert compare; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

source "$here/../../scripts/common.sh"
source "$here/screen.sh"
app_pid=""
own_wine=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  case $platform in
    wayland) stop_private_weston ;;
    wine) [[ -n $own_wine ]] && stop_wine_env ;;
    *) [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null || true ;;
  esac
  return 0
}
trap cleanup EXIT

fail() {
  echo "FAIL ($platform): $*"
  import -window root "$out/failure.png" 2>/dev/null || true
  exit 1
}
lsan="LSAN_OPTIONS=suppressions=$here/../lsan.supp"

# ---- Per platform: start the game, and how a click, the box and the focus work there ----

# Other windows titled Zellaro on the X server, as "x y width height" of their client areas.
x_other_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Zellaro$'); do
    [[ $id == "$window" ]] && continue
    xwininfo -id "$id" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
      /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
  done
}
x_main_window() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    END {print x, y, '"${client/x/, }"'}'
}
x_click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# Hands the box the keyboard, as a desktop would: with FOCUS_COMMAND, windowfocus where there is
# no window manager, windowactivate where there is one.
x_focus_box() {
  xdotool search --onlyvisible --name '^Zellaro$' | grep -v "^$window\$" | head -1 |
    xargs -r -I{} xdotool "$1" --sync {} >/dev/null 2>&1 || true
}

start_xcb() {
  start_private_xvfb "$out/xvfb.log"
  env -u QT_SCALE_FACTOR -u QT_FONT_DPI "$lsan" QT_QPA_PLATFORM=xcb "$program" >"$out/program.log" 2>&1 &
  app_pid=$!
  find_game_window || fail "no window titled Zellaro"
  client_area=""
  # X11 shells match the class against the entry's StartupWMClass.
  local class wanted
  class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
  wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
  [[ -n $wanted && $class == "$wanted" ]] || fail "WM_CLASS class \"$class\", the entry names \"$wanted\""
  click() { x_click "$@"; }
  other_windows() { x_other_windows; }
  main_window() { x_main_window; }
  focus_box() { x_focus_box windowfocus; }
  focus_back() { sleep 0.3; }
}

start_wine() {
  if [[ -z ${WINEPREFIX:-} || -z ${DISPLAY:-} ]]; then
    source "$here/../win/wine_env.sh"
    own_wine=1
    start_wine_env "$out/wine"
  fi
  wine "$program" >"$out/program.log" 2>&1 &
  app_pid=$!
  find_game_window 30 --onlyvisible || fail "no window titled Zellaro"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  # Under the window manager the X window of a Wine window is its client area.
  client_area=""
  click() { x_click "$@"; }
  other_windows() { x_other_windows; }
  main_window() { x_main_window; }
  focus_box() { x_focus_box windowactivate; }
  focus_back() { sleep 0.3; }
}

start_wayland() {
  source "$here/weston.sh"
  start_private_weston "$out/weston"
  wl_log=$out/program.wl
  start_wayland_game "$program" "$out/program.log" "$wl_log" "$lsan" ||
    fail "no window titled Zellaro in weston's scene graph"
  window=$weston_window
  client_area="${area_w}x${area_h}+${area_x}+${area_y}"
  # Wayland shells find the entry by the app id: it must be the entry's file name.
  local wanted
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
    # weston draws its cursor into the shots: park it in a corner no check looks at.
    xdotool click 1 mousemove --window "$window" $((area_x + 2)) $((area_y + 580))
  }
  other_windows() { weston_client_areas "$app_pid" Zellaro | grep -v " ${client/x/ }$" || true; }
  main_window() { echo "$area_x $area_y ${client/x/ }"; }
  # weston focuses the box itself, and gives the focus back to the game when it closes.
  keyboard_entries=0
  focus_box() { keyboard_entries=$(grep -c 'wl_keyboard@[0-9]*\.enter' "$wl_log"); }
  focus_back() {
    wait_for_wayland_event "$wl_log" 'wl_keyboard@[0-9]*\.enter' $((keyboard_entries + 1)) ||
      fail "the keyboard focus did not come back after the congratulation"
  }
}

"start_$platform"
expect_client_size

# ---- The player's steps, the same everywhere ----

# No click has reached the window: the first board comes by itself.
wait_for frame_of_six start || fail "without a click, not the 6 x 6 board: $screen_fault"
pixel_is start $((frame_x_6 + 1)) $((frame_y_6 + 1)) clNavy \
  "the 6 x 6 board frame's corner (frame_x_6 + 1, frame_y_6 + 1 of geometry.sh)" ||
  fail "$screen_fault"

read -r x11 y11 <<<"$(cell_centre 6 1 1)"
first_digit=$(digit_region "$x11" "$y11")
[[ $(mean start "$first_digit") == 1 ]] || fail "cell (1, 1) is not empty at start"
click "$x11" "$y11"
digit_shown() { shot clicked && [[ $(mean clicked "$first_digit") != 1 ]]; }
wait_for digit_shown || fail "no digit appeared after a click on cell (1, 1)"

xdotool key Return
new_board() { shot after_enter && ! same_board clicked after_enter; }
wait_for new_board || fail "Enter did not change the board"
[[ $(mean after_enter "$first_digit") == 1 ]] || fail "the new game kept the entered digit"

# SpinEdit1's up arrow is the right part of the field.
# shellcheck disable=SC2086  # the point is two words
click $panel_up_arrow
wait_for frame_of_seven up_arrow || fail "the up arrow did not bring the 7 x 7 board: $screen_fault"
# Down to 3 x 3 with the Down key in the field, which has the focus since the arrow click.
for _ in 1 2 3 4; do
  xdotool key Down
  sleep 0.1
done
wait_for frame_of_three three || fail "Down did not bring the 3 x 3 board: $screen_fault"

# Eight hints leave one cell of nine open; the player fills it and is congratulated.
for _ in $(seq 8); do
  # shellcheck disable=SC2086  # the point is two words
  click $panel_button_hint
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
# The whole screen: a shot of the game window alone may show the box as a black patch.
import -window root "$out/congratulation.png"
read -r box_x box_y box_w box_h <<<"$box"
read -r main_x main_y _ _ <<<"$(main_window)"
# Over the board: the box's middle lies within the game's client area.
box_mid_x=$((box_x + box_w / 2 - main_x))
box_mid_y=$((box_y + box_h / 2 - main_y))
((box_mid_x > 0 && box_mid_x < ${client%x*} && box_mid_y > 0 && box_mid_y < ${client#*x})) ||
  fail "the congratulation ($box) is not over the game (at $main_x, $main_y)"

# Modal: "Neues Spiel" must not deal while the box is open (checked on the board below).
focus_box
click 96 80
sleep 0.3
[[ -n $(other_windows) ]] || fail "a click on the game closed the congratulation"
focus_box
xdotool key Return
box_closed() { [[ -z $(other_windows) ]]; }
wait_for box_closed || fail "Enter did not close the congratulation"
focus_back
shot after_box
# The board stays finished: the filled cell keeps its digit and the hinted ones are as they were.
[[ $(mean after_box "$(digit_region "$cx" "$cy")") != 1 ]] || fail "the last digit vanished with the box"
for y in 1 2 3; do
  for x in 1 2 3; do
    [[ "$(cell_centre 3 "$x" "$y")" == "$open_cell" ]] && continue
    same_region hinted after_box "$(cell_inside 3 "$x" "$y")" ||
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
  wait_for_wayland_event "$wl_log" 'set_maximized\(\)' || fail "the frame's maximise button did nothing"
  wait_for_wayland_event "$wl_log" 'unset_maximized\(\)' || fail "the window stayed maximised"
  [[ $(weston_client_areas "$app_pid" Zellaro | head -1) == "$area_x $area_y ${client/x/ }" ]] ||
    fail "the window moved or changed its size on maximise"
fi

# Esc reaches the window again: the focus came back.
[[ $platform == wine ]] && xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key Escape
expect_clean_exit "$app_pid" "the program"
app_pid=""
echo "PASS ($platform): window $client, first board, click, Enter, selector, congratulation and Esc behave; screenshots in $out"
