#!/usr/bin/env bash
# Performance figures of the Windows program under Wine: start-up (exec to window mapped and to
# board painted) and peak resident memory of the Wine process over RUNS starts in a warm prefix
# with the wineserver running, the exe's size, and the board's drawing time through GDI.
# Usage: tests/win/measure.sh BUILD_DIR [RUNS]   (after scripts/windows.sh BUILD_DIR; default 10)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)  # Wine wants an absolute prefix
runs=${2:-10}
exe=$build/win/pzellaro.exe
[[ -f $exe ]] || { echo "cross-build first: bash scripts/windows.sh $build"; exit 1; }
export WINEPREFIX=${WINEPREFIX:-$build/wine/wineprefix} WINEDEBUG=-all
[[ -f $WINEPREFIX/system.reg ]] || { echo "no Wine prefix at $WINEPREFIX"; exit 1; }

# The Linux program's start-up probe, given a launcher that becomes the Wine process. It runs on
# a bare X server, where the game window's X window is its client area, a child of the root; the
# pointer starts in the middle of the screen, over the centred window, so its Esc arrives.
launcher=$build/pzellaro-under-wine
printf '#!/bin/sh\nexec wine %q\n' "$exe" >"$launcher"
chmod +x "$launcher"
# A wineserver of its own, persistent: one left from the tests would keep its desktop on their X
# server, and the game's keys on the probe's server would then go nowhere.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
wineserver -p </dev/null >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT
STARTUP_PROGRAM=$launcher STARTUP_FIGURES=windows-startup STARTUP_COMMAND="bash tests/win/measure.sh $1 $runs" \
  bash "$root/tools/startup/measure.sh" "$build" "$runs"

echo "pzellaro.exe: $(stat -c %s "$exe") bytes"
drawing=$(for _ in 1 2 3; do wine "$build/win/gdi_render_bench.exe" 2000; done)
echo "$drawing"
source "$root/scripts/common.sh"
{
  echo '```'
  echo "$drawing"
  echo '```'
  echo
  echo "Three runs of 2000 drawings of a full 8 x 8 board through GDI, under Wine $(wine --version 2>/dev/null | sed 's/^wine-//')."
} | record_figures windows-drawing "ZELLARO_FIGURES=1 bash tests/win/measure.sh $1 $runs"
