# Sourced by the desktop tests once they have set `window` (the game's X window), `out` (the
# screenshot folder) and a `fail` function: screenshots of the game window and checks on them.
# Where the game is only part of that X window (a Wayland client inside weston's output window),
# `client_area` is its WxH+X+Y within it, and the shots are of that part only.

# The board's geometry in the client area, as the view computes it, written by the build:
# client, board (PBox), and for each N the cells' size, the first cell's corner and the frame's
# left band and top (cell_size_N, board_x_N, board_y_N, frame_x_N, frame_y_N), and points of the
# panel to click; and the board's colours as view/Surface.h has them (colour_clNavy ..., as
# `pixel` prints them).
source "${ZELLARO_TEXTS:?names the texts folder the build writes (texts/geometry.sh)}/geometry.sh"
source "$ZELLARO_TEXTS/texts.sh"
geometry_of() {
  local n=$1
  size_of=cell_size_$n x_of=board_x_$n y_of=board_y_$n frame_of=frame_x_$n
  size=${!size_of} left=${!x_of} top=${!y_of} frame=${!frame_of}
}
cell_size() { geometry_of "$1" && echo "$size"; }
# Middle of cell (X, Y) of an N x N board, in the client area.
cell_centre() {
  local size left top frame size_of x_of y_of frame_of
  geometry_of "$1"
  echo $((left + ($2 - 1) * size + size / 2)) $((top + ($3 - 1) * size + size / 2))
}
# The inside of cell (X, Y) of an N x N board, within its lines, as WxH+X+Y in the client area.
cell_inside() {
  local size left top frame size_of x_of y_of frame_of
  geometry_of "$1"
  echo "$((size - 2))x$((size - 2))+$((left + ($2 - 1) * size + 1))+$((top + ($3 - 1) * size + 1))"
}

# The client area must be the window's fixed size.
expect_client_size() {
  local geometry width height
  if [[ -n ${client_area:-} ]]; then
    width=${client_area%%x*}
    height=${client_area#*x}
    height=${height%%+*}
  else
    geometry=$(xwininfo -id "$window")
    width=$(awk '/Width:/ {print $2}' <<<"$geometry")
    height=$(awk '/Height:/ {print $2}' <<<"$geometry")
  fi
  [[ "${width}x${height}" == "$client" ]] || fail "client area is ${width}x${height}, not $client"
}

shot() { import -window "$window" ${client_area:+-crop "$client_area" +repage} "$out/$1.png"; }
pixel() { convert "$out/$1.png" -format "%[hex:p{$2,$3}]" info:; }
# Mean brightness (0..1) of a region of a screenshot.
mean() { convert "$out/$1.png" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:; }

# Whether region $3 is the same in screenshots $1 and $2. ImageMagick's policy refuses /dev/fd
# pipes, so the crops go through files; compare's status 2 (an error) fails the test.
same_region() {
  convert "$out/$1.png" -crop "$3" +repage "$out/crop_a.png"
  convert "$out/$2.png" -crop "$3" +repage "$out/crop_b.png"
  local status=0
  compare -metric AE "$out/crop_a.png" "$out/crop_b.png" null: 2>/dev/null || status=$?
  ((status < 2)) || fail "compare could not read the screenshots"
  return "$status"
}
same_board() { same_region "$1" "$2" $board; }

# Whether pixel (X, Y) of screenshot $1 is colour NAME of view/Surface.h; if not, says in
# screen_fault what it is instead and what that pixel is (WHERE).
# Usage: pixel_is SHOT X Y NAME WHERE
pixel_is() {
  local wanted=colour_$4 seen
  seen=$(pixel "$1" "$2" "$3")
  [[ $seen == "${!wanted}" ]] && return 0
  screen_fault="($2, $3), $5, is $seen, not $4 ${!wanted} of view/Surface.h"
  return 1
}
# Whether it is not that colour; the same message otherwise.
pixel_is_not() {
  local unwanted=colour_$4 seen
  seen=$(pixel "$1" "$2" "$3")
  [[ $seen != "${!unwanted}" ]] && return 0
  screen_fault="($2, $3), $5, is $4 ${!unwanted} of view/Surface.h"
  return 1
}

# Whether screenshot $2 (taken fresh) shows an N x N board: the navy frame's left band where that
# size puts it, white just outside it, and a cell line where its first column ends. The 3 x 3 and
# 6 x 6 boards share their band; the one has no line where the other's first column ends. What
# the places are comes from the build's geometry.sh, the colours from its texts.sh; a check that
# fails says in screen_fault which pixel showed what instead of which colour.
frame_of() {
  local n=$1 size left top frame size_of x_of y_of frame_of
  geometry_of "$n"
  screen_fault="no screenshot"
  shot "$2" || return 1
  pixel_is "$2" "$frame" 300 clNavy "the frame's left band of the $n x $n board (frame_x_$n of geometry.sh)" || return 1
  pixel_is "$2" $((frame - 1)) 300 clWhite "just left of that band" || return 1
  pixel_is_not "$2" $((left + size)) $((top + size / 2)) clWhite \
    "the line after the first column of the $n x $n board (board_x_$n + cell_size_$n of geometry.sh)" || return 1
  if ((n == 3)); then
    pixel_is "$2" $((left + cell_size_6)) $((top + cell_size_6 / 2)) clWhite \
      "inside the 3 x 3 board's first cell, where a 6 x 6 board has its line (cell_size_6 of geometry.sh)" || return 1
  fi
  screen_fault=""
}
frame_of_six() { frame_of 6 "$1"; }
frame_of_seven() { frame_of 7 "$1"; }
frame_of_three() { frame_of 3 "$1"; }

# Retries a check for up to 4 s while the program catches up; the last screenshot stays.
wait_for() {
  local i
  for i in $(seq 80); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

# The region where the digit shows in the cell whose middle is (X, Y).
digit_region() { echo "40x50+$(($1 - 20))+$(($2 - 25))"; }
# Whether exactly one of the 3 x 3 board's cells shows no digit in a fresh screenshot "hinted";
# sets open_cell to that cell's middle.
one_open() {
  shot hinted
  open_cell=""
  local x y open=0
  for y in 1 2 3; do
    for x in 1 2 3; do
      read -r cx cy <<<"$(cell_centre 3 "$x" "$y")"
      if [[ $(mean hinted "$(digit_region "$cx" "$cy")") == 1 ]]; then
        open_cell="$cx $cy"
        open=$((open + 1))
      fi
    done
  done
  ((open == 1))
}
