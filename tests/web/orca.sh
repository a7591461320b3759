#!/usr/bin/env bash
# The page as a blind player meets it: Orca 43 with Chromium on a private X server, session bus
# and accessibility bus, and what Orca would have said read from its debug log: each new board
# with its size, one cell per arrow on an 8 x 8 board, the new digit after Space, what Z, S and B
# read, and, in Orca's browse mode, Space stepping the cell Orca is on.
# Usage: orca.sh SITE_DIR OUTPUT_DIR
set -euo pipefail
site=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)

if [[ -z ${ZELLARO_PRIVATE_BUS:-} ]]; then
  ZELLARO_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
for tool in Xvfb xdotool chromium python3 /usr/libexec/at-spi-bus-launcher orca; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

xvfb_pid=""
http_pid=""
browser_pid=""
stop_browser() {
  [[ -n $browser_pid ]] || return 0
  kill "$browser_pid" 2>/dev/null || true
  wait_for_exit "$browser_pid" 10 || kill -KILL "$browser_pid" 2>/dev/null || true
  browser_pid=""
}
cleanup() {
  stop_browser
  stop_orca_helpers
  for pid in $http_pid $bus_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

source "$here/../../scripts/common.sh"
source "$here/../support/orca.sh"
start_private_xvfb "$out/xvfb.log"
start_a11y_bus
# Orca with no speech server, and a home of its own for it and the browser.
export XDG_RUNTIME_DIR=$out/runtime GSETTINGS_BACKEND=memory SPEECHD_CMD=/bin/false HOME=$out/home
rm -rf "$XDG_RUNTIME_DIR" "$HOME" && mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >"$out/http.log" 2>&1 &
http_pid=$!
url=http://127.0.0.1:$port/index.html

# Orca first, so that it sees the browser start; then the page in Chromium, on the Xvfb.
# A contributor may run Orca all day; the test's own Orca leaves theirs alone.
start_bystander
start_orca
expect_speech "" "^'Screen reader on"
profile=$out/profile
rm -rf "$profile" && mkdir -p "$profile/Default"
# A German page in a browser of another language would otherwise start with an offer to translate
# it, which the screen reader reads before the page.
printf '{"translate":{"enabled":false}}\n' >"$profile/Default/Preferences"
root_only=()
[[ $(id -u) == 0 ]] && root_only=(--no-sandbox)
chromium "${root_only[@]}" --user-data-dir="$profile" --no-first-run --force-renderer-accessibility \
  --password-store=basic --disable-gpu --disable-background-networking --disable-component-update \
  --disable-sync --disable-quic --disable-features=Translate,TranslateUI --lang=de --window-size=1100,800 \
  --window-position=0,0 "$url" >"$out/chromium.log" 2>&1 &
browser_pid=$!
expect_speech "" "^'Finished loading $(literal "$text_Title")"
window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$(literal "$text_Title")" | head -1) || true
[[ -n $window ]] || fail "no window of the page"
xdotool windowfocus --sync "$window"

# The page starts with the focus on the check box, as the window does. In Orca's focus mode each
# arrow then says one cell and Orca's own coordinate.
expect_speech Tab "^'$(literal "$text_NewGameButton") push button"
expect_speech Tab "^'$(literal "$text_HintButton") push button"
expect_speech Tab "^'$(literal "$text_SizeLabel") 6 spin button"
expect_speech Up "^'$(new_board_re 7)'"
expect_speech Up "^'$(new_board_re 8)'"
expect_speech Tab "^'table with 8 rows 8 columns"
expect_speech "" "^'row 1 column 1\\.'"
expect_speech Right "^'column 2\\.'"
short_step "Right"
expect_speech Down "^'row 2\\.'"
short_step "Down"
expect_speech Left "^'column 1\\.'"
short_step "Left"
expect_speech space "^'$(place_re 1 2), 1, $cage_start_re.*\\.'"
short_step "Space"
expect_speech z "^'$(row_re 2)1(, $empty_re){7}'"
expect_speech s "^'$(column_re 1)$empty_re, 1(, $empty_re){6}'"
expect_speech b "^'$cage_re: (.*; )?$(place_re 1 2), 1(;.*)?'"
# Browse mode: Orca moves the focus to what it reads, and the ring follows, so Space steps the
# cell just heard (Down reads the next row as a line there).
expect_speech Insert+a "^'Browse mode'"
expect_speech Down "^'$(place_re 8 3), $empty_re"
expect_speech space "^'$(place_re 1 3), 1, $cage_start_re.*\\.'"
speech >"$out/orca-speech.txt"
stop_browser
stop_orca
stop_bystander
echo "1 passed, 0 failed"
