#!/usr/bin/env bash
# The real program as a screen reader meets it, on a private X server and a private session and
# accessibility bus: atspi.py reads and plays it over AT-SPI, then Orca listens while the keyboard
# plays a cell and a hint, and what Orca would have said is read from its debug log.
# Usage: atspi.sh PZELLARO OUTPUT_DIR
set -euo pipefail
program=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)

# A session bus of its own, which ends with this script.
if [[ -z ${ZELLARO_PRIVATE_BUS:-} ]]; then
  ZELLARO_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
for tool in Xvfb xdotool /usr/bin/python3 /usr/libexec/at-spi-bus-launcher orca; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

xvfb_pid=""
app_pid=""
cleanup() {
  stop_orca_helpers
  for pid in $app_pid $bus_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

source "$here/../../scripts/common.sh"
source "$here/../support/screen.sh"
source "$here/../support/orca.sh"
start_private_xvfb "$out/xvfb.log"
start_a11y_bus

export XDG_RUNTIME_DIR=$out/runtime GSETTINGS_BACKEND=memory
rm -rf "$XDG_RUNTIME_DIR" && mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
start_game() {
  # (Where the sanitizers are built in, the slow unwinder sees through Qt's frames, so that the
  # suppression of the screen reader's pending key can name where it was made.)
  env -u QT_SCALE_FACTOR QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" \
    LSAN_OPTIONS="suppressions=$here/../lsan.supp" "$program" >"$out/program-$1.log" 2>&1 &
  app_pid=$!
  find_game_window || fail "no window titled Zellaro"
}

start_game tree
timeout 60 "$debian_python3" "$here/atspi.py" || fail "AT-SPI checks"
xdotool key Escape
expect_clean_exit "$app_pid" "the game"
app_pid=""

# A contributor may run Orca all day; the test's own Orca leaves theirs alone.
start_bystander
start_orca
# What a player hears, key by key, on an 8 x 8 board: the size field by its name, each step of it
# as its value and the new board with its size, once each and nothing else, the board's cell as
# Tab arrives, one cell per move, the edge, the new entry alone after Space (and the focus still
# on the stepped cell), the row, column and cage the reading keys say, and the cell a hint filled.
expect_speech "" "^'Screen reader on"
start_game orca
expect_speech "" "^'$(literal "$text_HighlightBox") check box"
expect_speech Tab "^'$(literal "$text_NewGameButton") push button"
expect_speech Tab "^'$(literal "$text_HintButton") push button"
expect_speech Tab "^'$(literal "$text_SizeFieldName") 6 spin button"
field_step Up 7
field_step Up 8
expect_speech Tab "^'$(place_re 1 1), $empty_re, $cage_start_re.*\\.'"
short_step "Tab onto the board"
expect_speech Right "^'$(place_re 2 1), $empty_re, $cage_start_re.*\\.'"
short_step "Right along the first row"
expect_speech Down "^'$(place_re 2 2), $empty_re, $cage_start_re.*\\.'"
short_step "Down to the next row"
expect_speech Left "^'$(place_re 1 2), $empty_re, $cage_start_re.*\\.'"
short_step "Left along the second row"
expect_speech Left "^'$(literal "$text_Edge")\\.'"
short_step "Left at the edge"
expect_speech Up "^'$(place_re 1 1), $empty_re, $cage_start_re.*\\.'"
short_step "Up to the first row"
expect_speech Up "^'$(literal "$text_Edge")\\.'"
expect_speech Down "^'$(place_re 1 2), $empty_re, $cage_start_re.*\\.'"
short_step "Down back"
expect_speech Right "^'$(place_re 2 2), $empty_re, $cage_start_re.*\\.'"
expect_speech space "^'1\\.'"
short_step "Space"
expect_speech space "^'2\\.'"
# Where Am I names the stepped cell, with its new entry.
expect_speech KP_Enter "^'$(place_re 2 2), 2, $cage_start_re.*\\.'"
expect_speech Left "^'$(place_re 1 2), $empty_re, $cage_start_re.*\\.'"
expect_speech Right "^'$(place_re 2 2), 2, $cage_start_re.*\\.'"
expect_speech z "^'$(row_re 2)$empty_re, 2(, $empty_re){6}\\.'"
expect_speech s "^'$(column_re 2)$empty_re, 2(, $empty_re){6}\\.'"
expect_speech b "^'$cage_re: (.*; )?$(place_re 2 2), 2(;.*)?\\.'"
expect_speech shift+Tab "^'$(literal "$text_SizeFieldName") 8 spin button"
expect_speech shift+Tab "^'$(literal "$text_HintButton") push button"
expect_speech space "^'$any_place_re, [1-8](, .*)?\\.'"
# The last cell of a 3 x 3 board, by ear, up to the congratulation and back.
expect_speech Tab "^'$(literal "$text_SizeFieldName") 8 spin button"
for size in 7 6 5 4 3; do
  expect_speech Down "^'$(new_board_re $size)\\.'"
done
expect_speech shift+Tab "^'$(literal "$text_HintButton") push button"
finish_with_hints 3
# A whole 6 x 6 game by ear. Under the sanitizers, where it takes minutes, the steps above are
# enough (scripts/test.sh sets ZELLARO_WHOLE_GAME=0 there).
if [[ ${ZELLARO_WHOLE_GAME:-1} == 1 ]]; then
  expect_speech shift+Tab "^'$(literal "$text_SizeFieldName") 3 spin button"
  for size in 4 5 6; do
    expect_speech Up "^'$(new_board_re $size)\\.'"
  done
  expect_speech Tab "^'$any_place_re, "
  play_whole_game 6
fi
speech >"$out/orca-speech.txt"
xdotool key Escape
expect_clean_exit "$app_pid" "the game under Orca"
app_pid=""
stop_orca
stop_bystander
echo "1 passed, 0 failed"
