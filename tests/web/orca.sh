#!/usr/bin/env bash
# The page as a blind player meets it: Orca 43 with Chromium and then Firefox on a private X
# server, session bus and accessibility bus, and what Orca would have said read from its debug
# log: each new board with its size, one cell per arrow on an 8 x 8 board, the edge, the new entry
# alone after Space, what Z, S and B read, in Orca's browse mode Space stepping the cell Orca is
# on after a line, a cell and its table command's move down, the last cell of a 3 x 3 board up to
# the congratulation and back, and a whole 6 x 6 game.
#   ZELLARO_ORCA_BROWSERS="chromium"  plays in these browsers only
#   ZELLARO_ORCA_GAMES="chromium firefox"  plays the whole game in these (Chromium alone unless set)
# Usage: orca.sh SITE_DIR OUTPUT_DIR
set -euo pipefail
site=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)

if [[ -z ${ZELLARO_PRIVATE_BUS:-} ]]; then
  ZELLARO_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
for tool in Xvfb xdotool chromium firefox-esr python3 /usr/libexec/at-spi-bus-launcher orca; do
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
"$debian_python3" -m http.server "$port" --bind 127.0.0.1 --directory "$site" >"$out/http.log" 2>&1 &
http_pid=$!
url=http://127.0.0.1:$port/index.html

# A contributor may run Orca all day; the test's own Orca leaves theirs alone. Orca first, so
# that it sees the browser start.
start_bystander
start_orca
expect_speech "" "^'Screen reader on"

# The page in BROWSER (chromium or firefox), on the Xvfb, until stop_browser.
start_browser() {
  local profile=$out/profile-$1 root_only=()
  rm -rf "$profile" && mkdir -p "$profile/Default"
  case $1 in
    chromium)
      # A German page in a browser of another language would otherwise start with an offer to
      # translate it, which the screen reader reads before the page.
      printf '{"translate":{"enabled":false}}\n' >"$profile/Default/Preferences"
      [[ $(id -u) == 0 ]] && root_only=(--no-sandbox)
      chromium "${root_only[@]}" --user-data-dir="$profile" --no-first-run --force-renderer-accessibility \
        --password-store=basic --disable-gpu --disable-background-networking --disable-component-update \
        --disable-sync --disable-quic --disable-features=Translate,TranslateUI --lang=de --window-size=1100,800 \
        --window-position=0,0 "$url" >"$out/chromium.log" 2>&1 &
      ;;
    firefox)
      # No first-run pages, no default-browser question, no telemetry notice to read out.
      cat >"$profile/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.translations.automaticallyPopup", false);
user_pref("intl.accept_languages", "de");
PREFS
      MOZ_ENABLE_WAYLAND=0 firefox-esr --profile "$profile" -no-remote --width 1100 --height 800 "$url" \
        >"$out/firefox.log" 2>&1 &
      ;;
  esac
  browser_pid=$!
  expect_speech "" "^'Finished loading $(literal "$text_Title")"
  window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$(literal "$text_Title")" | head -1) || true
  [[ -n $window ]] || fail "no window of the page in $1"
  xdotool windowfocus --sync "$window"
}

# What a player hears on the page. It starts with the focus on the check box, as the window does.
# In Orca's focus mode each arrow says one cell and Orca's own coordinate, the edge says so, a
# step says its new entry alone and the focus stays on the stepped cell.
play_page() {
  echo "-- $1"
  start_browser "$1"
  expect_speech Tab "^'$(literal "$text_NewGameButton") push button"
  expect_speech Tab "^'$(literal "$text_HintButton") push button"
  expect_speech Tab "^'$(literal "$text_SizeFieldName") 6 spin button"
  expect_speech "" "^'Focus mode'"
  # Firefox says the field's new value twice: Orca reads its value change, then the caret
  # Firefox moves when the text is rewritten (docs/accessibility.md).
  local times=1
  [[ $1 == firefox ]] && times=2
  field_step Up 7 "$times"
  field_step Up 8 "$times"
  expect_speech Tab "^'table with 8 rows 8 columns"
  expect_speech "" "^'row 1 column 1\\.'"
  expect_speech Right "^'column 2\\.'"
  short_step "Right"
  expect_speech Down "^'row 2\\.'"
  short_step "Down"
  expect_speech Left "^'column 1\\.'"
  short_step "Left"
  expect_speech Left "^'$(literal "$text_Edge")'"
  short_step "Left at the edge"
  expect_speech Left "^'$(literal "$text_Edge")"
  short_step "Left at the edge again"
  expect_speech Right "^'column 2\\.'"
  expect_speech space "^'1'"
  short_step "Space"
  expect_speech space "^'2'"
  short_step "Space again"
  # The screen reader is still on the stepped cell: Where Am I names it, and Left is heard.
  expect_speech KP_Enter "$(place_re 2 2), 2, $cage_start_re"
  expect_speech Left "^'column 1\\.'"
  expect_speech Right "^'$(place_re 2 2), 2, $cage_start_re.*\\.'"
  expect_speech z "^'$(row_re 2)$empty_re, 2(, $empty_re){6}'"
  expect_speech s "^'$(column_re 2)$empty_re, 2(, $empty_re){6}'"
  expect_speech b "^'$cage_re: (.*; )?$(place_re 2 2), 2(;.*)?'"
  # Browse mode: Orca moves the focus to what it reads, and the ring follows, so Space steps the
  # cell Orca is on (Down reads the next row as a line there and stays on its first cell).
  expect_speech Insert+a "^'Browse mode'"
  expect_speech Down "^'$(place_re 8 3), $empty_re"
  # Orca read the row to its last cell, but is on its first, as Where Am I says: the only cell the
  # page is told of.
  expect_speech KP_Enter "^'$(place_re 1 3), $empty_re"
  expect_speech space "^'1'"
  expect_speech z "^'$(row_re 3)1(, $empty_re){7}'"
  expect_speech Right "^'$(place_re 2 3), $empty_re"
  expect_speech space "^'1'"
  expect_speech z "^'$(row_re 3)1, 1(, $empty_re){6}'"
  # A move by row that reads one cell: Orca's table command for the cell below.
  expect_speech alt+shift+Down "^'$(place_re 2 4), $empty_re"
  expect_speech space "^'1'"
  expect_speech z "^'$(row_re 4)$empty_re, 1(, $empty_re){6}'"
  # The last cell of a 3 x 3 board, by ear, up to the congratulation and back, in focus mode.
  expect_speech Insert+a "^'Focus mode'"
  expect_speech shift+Tab "^'$(literal "$text_SizeFieldName") 8 spin button"
  for size in 7 6 5 4 3; do
    expect_speech Down "^'$(new_board_re $size)'"
  done
  expect_speech shift+Tab "^'$(literal "$text_HintButton") push button"
  finish_with_hints 3
  # A whole 6 x 6 game by ear, in one browser unless asked: the steps above already hold both to
  # every rule.
  if [[ " ${ZELLARO_ORCA_GAMES:-chromium} " == *" $1 "* ]]; then
    expect_speech shift+Tab "^'$(literal "$text_SizeFieldName") 3 spin button"
    for size in 4 5 6; do
      expect_speech Up "^'$(new_board_re $size)'"
    done
    expect_speech Tab "^'$any_place_re, "
    play_whole_game 6
  fi
  speech >"$out/orca-speech-$1.txt"
  stop_browser
}

for browser in ${ZELLARO_ORCA_BROWSERS:-chromium firefox}; do
  play_page "$browser"
done
stop_orca
stop_bystander
echo "1 passed, 0 failed"
