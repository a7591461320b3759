#!/usr/bin/env bash
# Random scripts on the Qt window, as many as asked: each must bring the session's answers. The
# runs share the count, one seed each (SEED, SEED+1, ...), as many at once as build_jobs allows;
# a failing script is printed cut down to the shortest one that still fails.
# Usage: scripts/soak.sh [--win32] COUNT [SEED] [BUILD_DIR]   (default seed 1000, folder build)
#   --win32  on the Win32 window under Wine instead, from the window tests that
#            scripts/windows.sh built (folder build-win), SOAK_RUNS Wine prefixes at once
#            (default build_jobs); the scripts of SEED, shared out in order
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
win32=false
if [[ ${1:-} == --win32 ]]; then
  win32=true
  shift
fi
take_arguments 3 "$@"
(($# >= 1)) || refuse_call "needs a COUNT of scripts"
[[ $1 =~ ^[1-9][0-9]*$ ]] || refuse_call "not a count of scripts: $1"
count=$1
seed=${2:-1000}
[[ $seed =~ ^[0-9]+$ ]] || refuse_call "not a seed: $seed"
if $win32; then
  build=${3:-$root/build-win}
  (($# < 3)) || say_folder "build folder" "$build"
  build=$(cd "$build" && pwd)
  tests=$build/tests/win/window_tests.exe
  [[ -f $tests ]] || { echo "no $tests: scripts/windows.sh $build builds it"; exit 1; }
  runs=${SOAK_RUNS:-$(build_jobs)}
  [[ $runs =~ ^[1-9][0-9]*$ ]] || refuse_call "SOAK_RUNS=$runs is not a number of runs"
  exec bash "$root/tests/win/random.sh" "$tests" "$count" "$seed" "$runs" "$build/soak"
fi
build=${3:-$root/build}
(($# < 3)) || say_folder "build folder" "$build"

bash "$root/scripts/build.sh" --target zellaro_window_scripts "$build" >/dev/null
jobs=$(build_jobs)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for ((job = 0; job < jobs; job++)); do
  share=$((count / jobs + (job < count % jobs ? 1 : 0)))
  ((share > 0)) || continue
  # Qt Test ends a test function after five minutes unless told otherwise.
  QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=86400000 ZELLARO_RANDOM_SEED=$((seed + job)) ZELLARO_RANDOM_SCRIPTS=$share \
    "$build/tests/qt/zellaro_window_scripts" random_scripts >"$logs/$job.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
# What each run found, then the counts.
grep -hv -e '^PASS' -e '^\*\*\*' -e '^Config:' -e '^Totals:' -e 'propagateSizeHints' -e '^QStandardPaths' \
  -e 'random scripts of seed' "$logs"/*.log || true
grep -ho 'random scripts of seed .*' "$logs"/*.log | tee "$logs/counts"
awk '{ scripts += $6; steps += $8; failed += $10 }
     END { printf "soak: %d scripts, %d steps, %d failed\n", scripts, steps, failed }' "$logs/counts"
exit "$status"
