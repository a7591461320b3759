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
cleanup() {
  [[ -n $orca_pid ]] && kill -- "-$orca_pid" 2>/dev/null || true
  for pid in $app_pid $bus_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

source "$here/../../scripts/xvfb.sh"
source "$here/../support/screen.sh"
start_private_xvfb 0 0 "$out/xvfb.log"

/usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >"$out/bus.log" 2>&1 &
bus_pid=$!
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null |
    grep -q 'unix:' && break
  sleep 0.05
done

export XDG_RUNTIME_DIR=$out/runtime GSETTINGS_BACKEND=memory
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
start_game() {
  env -u QT_SCALE_FACTOR QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
    LSAN_OPTIONS="suppressions=$here/../lsan.supp" "$program" >"$out/program-$1.log" 2>&1 &
  app_pid=$!
  window=$(timeout 10 xdotool search --sync --name '^Zellaro$' | head -1) || true
  [[ -n $window ]] || fail "no window titled Zellaro"
}

start_game tree
timeout 60 /usr/bin/python3 "$here/atspi.py" || fail "AT-SPI checks"
xdotool key Escape
expect_clean_exit "$app_pid" "the game"
app_pid=""

# Orca, with no speech server: its debug log keeps what it would have said. Written to a
# terminal, the log is flushed line by line; to a file, only at an exit that may never come.
rm -rf "$out/orca" && mkdir -p "$out/orca"
# A session of its own, so that Orca ends with the terminal's whole process group.
setsid script -qfec "orca --debug-file=/dev/tty -u '$out/orca'" "$out/orca.log" >/dev/null 2>&1 </dev/null &
orca_pid=$!
sleep 6
start_game orca
sleep 2
# One key at a time, with time for Orca to pass it on and speak.
press() {
  local k
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.8
  done
}
press Tab Tab Tab Tab Right space shift+Tab shift+Tab space
sleep 1
xdotool key Escape
expect_clean_exit "$app_pid" "the game under Orca"
app_pid=""
grep -a "SPEECH OUTPUT: " "$out/orca.log" | sed "s/^.*SPEECH OUTPUT: //; s/\r$//" >"$out/orca-speech.txt"
# What a player hears, in this order (extended regular expressions, each after the one before):
# the board and its first row as Tab reaches it, the next cell after Right, its digit after Space,
# and the cell a hint filled.
expected=(
  "^'Spielfeld 6 spin button"
  "^'table with 6 rows 6 columns"
  "^'Zeile 1, Spalte 1(, .*)?, leer\\.'"
  "^'Zeile 1, Spalte 6(, .*)?, leer\\.'"
  "^'Zeile 1, Spalte 2(, .*)?, leer\\.'"
  "^'space"
  "^'Zeile 1, Spalte 2(, .*)?, 1\\.'"
  "^'Hilfe geben push button"
  "^'notification Zeile [1-6], Spalte [1-6](, .*)?, [1-6]\\.'"
)
line=0
for pattern in "${expected[@]}"; do
  found=$(tail -n +$((line + 1)) "$out/orca-speech.txt" | grep -En -m1 "$pattern" | cut -d: -f1) ||
    fail "Orca did not say /$pattern/ in its turn (see $out/orca-speech.txt)"
  line=$((line + found))
done
echo "1 passed, 0 failed"
