#!/usr/bin/env bash
# Starts the real pzellaro.exe under Wine, on the X server and prefix of tests/win/wine_env.sh,
# and walks it from another process with msaa_walker.exe as a screen reader would; Esc ends it.
# Usage: msaa.sh PZELLARO_EXE MSAA_WALKER_EXE OUTPUT_DIR
set -euo pipefail
exe=$1
walker=$2
out=$3
mkdir -p "$out"
: "${DISPLAY:?run inside the Wine test environment}" "${WINEPREFIX:?run inside the Wine test environment}"
source "$(dirname "$0")/../../scripts/common.sh"

app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

wine "$exe" >"$out/program.log" 2>&1 &
app_pid=$!
find_game_window 30 --onlyvisible || fail "no window titled Zellaro"
timeout 60 wine "$walker" >"$out/walk.txt" 2>"$out/walker.log" || { cat "$out/walk.txt"; fail "the MSAA walk"; }
grep -v '^     ' "$out/walk.txt"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key Escape
expect_clean_exit "$app_pid" "the game"
app_pid=""
