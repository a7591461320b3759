# Sourced by the desktop tests once they have set `window` (the game's X window), `out` (the
# screenshot folder) and a `fail` function: screenshots of the game window and checks on them.
# Where the game is only part of that X window (a Wayland client inside weston's output window),
# `client_area` is its WxH+X+Y within it, and the shots are of that part only.

board=598x583+193+0  # PBox within the client area

# The board's geometry on the 598 x 583 paint area, as the view computes it: cells of
# min(523, 538) / n pixels, the board centred and 5 pixels above the middle.
cell_size() { echo $(((583 - 60) / $1 < (598 - 60) / $1 ? (583 - 60) / $1 : (598 - 60) / $1)); }
# Middle of cell (X, Y) of an N x N board, in the client area.
cell_centre() {
  local n=$1 x=$2 y=$3 size
  size=$(cell_size "$n")
  echo $((193 + (598 - n * size) / 2 + (x - 1) * size + size / 2)) $(((583 - n * size) / 2 - 5 + (y - 1) * size + size / 2))
}
# The inside of cell (X, Y) of an N x N board, within its lines, as WxH+X+Y in the client area.
cell_inside() {
  local n=$1 x=$2 y=$3 size
  size=$(cell_size "$n")
  echo "$((size - 2))x$((size - 2))+$((193 + (598 - n * size) / 2 + (x - 1) * size + 1))+$(((583 - n * size) / 2 - 5 + (y - 1) * size + 1))"
}

# The client area must be the window's fixed 791 x 583.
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
  [[ "${width}x${height}" == 791x583 ]] || fail "client area is ${width}x${height}"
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

# The board's size from its navy frame: the left band is at PBox x = 36..38 for n = 6 and
# 38..40 for n = 7. Each takes the name of a fresh screenshot.
frame_of_six() { shot "$1" && [[ $(pixel "$1" 229 300) == 000080 && $(pixel "$1" 233 300) == FFFFFF ]]; }
frame_of_seven() { shot "$1" && [[ $(pixel "$1" 229 300) == FFFFFF && $(pixel "$1" 233 300) == 000080 ]]; }
# The 3 x 3 frame: left band as for n = 6, but cells of 174 pixels, so a line at PBox x = 212
# and none at 125, where n = 6 has one.
frame_of_three() {
  shot "$1" && [[ $(pixel "$1" 229 300) == 000080 && $(pixel "$1" 405 100) != FFFFFF &&
    $(pixel "$1" 318 100) == FFFFFF ]]
}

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
