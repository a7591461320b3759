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
bus_pid=""
app_pid=""
orca_pid=""
stop_orca() {
  [[ -n $orca_pid ]] || return 0
  kill "$orca_pid" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$orca_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$orca_pid" 2>/dev/null || true
  orca_pid=""
}
cleanup() {
  stop_orca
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
start_private_xvfb "$out/xvfb.log"

/usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >"$out/bus.log" 2>&1 &
bus_pid=$!
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null |
    grep -q 'unix:' && break
  sleep 0.05
done

export XDG_RUNTIME_DIR=$out/runtime GSETTINGS_BACKEND=memory
rm -rf "$XDG_RUNTIME_DIR" && mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
start_game() {
  env -u QT_SCALE_FACTOR QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
    LSAN_OPTIONS="suppressions=$here/../lsan.supp" "$program" >"$out/program-$1.log" 2>&1 &
  app_pid=$!
  find_game_window || fail "no window titled Zellaro"
}

start_game tree
timeout 60 /usr/bin/python3 "$here/atspi.py" || fail "AT-SPI checks"
xdotool key Escape
expect_clean_exit "$app_pid" "the game"
app_pid=""

# Orca, with no speech server: its debug log keeps what it would have said. Written to a
# terminal, the log is flushed line by line; to a file, only at an exit that may never come.
rm -rf "$out/orca" && mkdir -p "$out/orca"
# The terminal runs Orca in a session of its own; Orca's PID comes back through a file, so that it
# is ended, and waited for, by PID: an Orca still ending would keep the next one from starting.
rm -f "$out/orca.pid"
script -qfec "echo \$\$ >'$out/orca.pid'; exec orca --debug-file=/dev/tty -u '$out/orca'" "$out/orca.log" \
  >/dev/null 2>&1 </dev/null &
for _ in $(seq 100); do
  [[ -s $out/orca.pid ]] && break
  sleep 0.05
done
orca_pid=$(cat "$out/orca.pid")
speech() { grep -a "SPEECH OUTPUT: " "$out/orca.log" | sed "s/^.*SPEECH OUTPUT: //; s/\r$//"; }
heard=0     # lines of Orca's speech already matched
said_chars=0  # characters Orca said for the last key, up to and with the match
# Presses KEY, then waits up to 15 s for Orca to say something matching the extended regular
# expression after what it said before; a loaded machine makes Orca slow, not different.
expect_speech() {
  local key=$1 pattern=$2 found
  if [[ -n $key ]]; then
    xdotool key "$key"
  fi
  for _ in $(seq 150); do
    found=$(speech | tail -n +$((heard + 1)) | grep -En -m1 "$pattern" | cut -d: -f1) || true
    if [[ -n $found ]]; then
      # Each line is 'text'{…}: only the text between the quotes is speech.
      said_chars=$(speech | tail -n +$((heard + 1)) | head -n "$found" |
        sed -E "s/^'(.*)'[^']*$/\1/" | tr -d '\n' | wc -m)
      heard=$((heard + found))
      return 0
    fi
    sleep 0.1
  done
  speech >"$out/orca-speech.txt"
  fail "after ${key:-the start}, Orca did not say /$pattern/ (see $out/orca-speech.txt)"
}
# A move along a row says one cell; a blind player makes hundreds of them in a game.
short_step() {
  ((said_chars <= 120)) || fail "$1 took $said_chars characters of speech, more than 120"
  echo "$1: $said_chars characters"
}
# What a player hears, key by key, on an 8 x 8 board: each new board with its size, the board and
# its first row as Tab arrives, one cell per move along a row, the new digit after Space, the row,
# column and cage the reading keys say, and the cell a hint filled.
expect_speech "" "^'Screen reader on"
start_game orca
expect_speech "" "^'korrekte Einträge check box"
expect_speech Tab "^'Neues Spiel push button"
expect_speech Tab "^'Hilfe geben push button"
expect_speech Tab "^'Spielfeld 6 spin button"
expect_speech Up "^'notification Neues Spiel, 7 mal 7\\.'"
expect_speech Up "^'notification Neues Spiel, 8 mal 8\\.'"
expect_speech Tab "^'table with 8 rows 8 columns"
expect_speech "" "^'Zeile 1, Spalte 8, leer(, .*)?\\.'"
expect_speech Right "^'Zeile 1, Spalte 2, leer, Block .*\\.'"
short_step "Right along the first row"
# Orca reads the whole row of a table when the row changes (see the README); told, not limited.
expect_speech Down "^'Zeile 2, Spalte 8, leer(, .*)?\\.'"
echo "Down to the next row: $said_chars characters"
expect_speech Left "^'Zeile 2, Spalte 1, leer, Block .*\\.'"
short_step "Left along the second row"
expect_speech Right "^'Zeile 2, Spalte 2, leer, Block .*\\.'"
expect_speech space "^'Zeile 2, Spalte 2, 1, Block .*\\.'"
short_step "Space"
expect_speech z "^'notification Zeile 2: leer, 1(, leer){6}\\.'"
expect_speech s "^'notification Spalte 2: leer, 1(, leer){6}\\.'"
expect_speech b "^'notification Block -?[0-9]+[-+*:]? aus [1-4] Feld(ern)?: (.*; )?Zeile 2, Spalte 2, 1(;.*)?\\.'"
expect_speech shift+Tab "^'Spielfeld 8 spin button"
expect_speech shift+Tab "^'Hilfe geben push button"
expect_speech space "^'notification Zeile [1-8], Spalte [1-8], [1-8](, .*)?\\.'"
speech >"$out/orca-speech.txt"
xdotool key Escape
expect_clean_exit "$app_pid" "the game under Orca"
app_pid=""
stop_orca
echo "1 passed, 0 failed"
