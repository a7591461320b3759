#!/usr/bin/env bash
# Start-up figures of the real program on a private X server: time from exec to the window being
# mapped and to the board being painted, and the peak resident memory, over RUNS starts.
# Usage: tools/startup/measure.sh [BUILD_DIR] [RUNS]   (defaults: build 15)
# STARTUP_PROGRAM=PATH measures another launcher of the game (tests/win/measure.sh: the exe under Wine).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-15}
program=${STARTUP_PROGRAM:-$build/app/pzellaro}
probe=$build/tools/startup/startup_probe
[[ -x $program ]] || { echo "build the program first: scripts/build.sh $build"; exit 1; }

mkdir -p "$(dirname "$probe")"
if [[ ! -x $probe || $root/tools/startup/StartupProbe.cpp -nt $probe ]]; then
  c++ -std=c++20 -O2 -Wall -Wextra "$root/tools/startup/StartupProbe.cpp" -lX11 -o "$probe"
fi

xvfb_pid=""
trap '[[ -n $xvfb_pid ]] && kill $xvfb_pid 2>/dev/null || true' EXIT
source "$root/scripts/xvfb.sh"
start_private_xvfb 150 190 /dev/null

unset QT_SCALE_FACTOR QT_FONT_DPI
export QT_QPA_PLATFORM=xcb
results=()
for i in $(seq "$runs"); do
  line=$("$probe" "$program")
  echo "run $i: mapped_ms painted_ms vmhwm_kb exit = $line"
  results+=("$line")
  sleep 0.2
done

printf '%s\n' "${results[@]}" | awk '
  { mapped[NR] = $1; painted[NR] = $2; hwm[NR] = $3; if ($4 != 0) bad++ }
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t }
    return n % 2 ? a[(n+1)/2] : (a[n/2] + a[n/2+1]) / 2
  }
  END {
    n = NR
    printf "runs %d, non-zero exits %d\n", n, bad
    printf "median mapped %.1f ms, median painted %.1f ms, median VmHWM %.1f MB\n",
      median(mapped, n), median(painted, n), median(hwm, n) / 1024
  }'
