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

# A whole game as a blind player plays it: the cages from the cells' names alone, solved, and
# entered through the cells' default action. A board whose clues allow more than one square
# cannot be told right from its texts, so such a board is dealt again.
# The names are the lines that start as a cell's place does (session/Texts.h's PlaceFormat).
export ZELLARO_TEXTS
ZELLARO_TEXTS=$(cd "$(dirname "$exe")/../texts" && pwd)
source "$ZELLARO_TEXTS/texts.sh"
solve() {
  wine "$walker" names 2>>"$out/walker.log" | tr -d '\r' | awk -v start="${text_PlaceFormat%%\{*}" 'index($0, start) == 1' |
    python3 -c 'import json, sys; print(json.dumps(sys.stdin.read().splitlines()))' |
    python3 "$(dirname "$0")/../support/cages.py"
}
digits=""
for _ in $(seq 10); do
  answer=$(solve) || fail "the cells' names could not be read as a board"
  if [[ $(python3 -c 'import json, sys; print(json.loads(sys.argv[1])["solutions"])' "$answer") == 1 ]]; then
    digits=$(python3 -c 'import json, sys; print("".join(str(d) for r in json.loads(sys.argv[1])["solution"] for d in r))' "$answer")
    break
  fi
  wine "$walker" deal 2>>"$out/walker.log"
done
[[ -n $digits ]] || fail "no board with one solution in 10 deals"
timeout 60 wine "$walker" play "$digits" >"$out/play.txt" 2>>"$out/walker.log" || { cat "$out/play.txt"; fail "the game played by ear"; }
cat "$out/play.txt"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key Escape
expect_clean_exit "$app_pid" "the game"
app_pid=""
