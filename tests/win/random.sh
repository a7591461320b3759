#!/usr/bin/env bash
# Random scripts on the Win32 window under Wine, COUNT of them from SEED, in RUNS runs at once:
# each on its own X server and Wine prefix (one desktop's foreground is one window's), sharing
# the scripts in order, random-SEED-0 onwards. Most of a script's time is the real timers' and
# Wine's waits, so the runs overlap well even on two cores. Prints what each run found and the
# counts; fails when a script fails.
# Usage: tests/win/random.sh WINDOW_TESTS_EXE COUNT SEED RUNS DIR [PREFIX]
#   PREFIX: a Wine prefix made before, copied for each run instead of making new ones
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
(($# >= 5 && $# <= 6)) || { sed -n '2,9p' "$0" >&2; exit 2; }
exe=$1 count=$2 seed=$3 runs=$4 dir=$5 prefix=${6:-}
for number in "$count" "$seed" "$runs"; do
  [[ $number =~ ^[0-9]+$ ]] || { echo "random.sh: not a number: $number" >&2; exit 2; }
done
mkdir -p "$dir"
# Only this call's runs are counted.
rm -rf "$dir"/[0-9]* "$dir/counts"

run() {
  local job=$1 first=$2 share=$3 folder=$dir/$1
  source "$here/wine_env.sh"
  trap stop_wine_env EXIT
  mkdir -p "$folder"
  if [[ -n $prefix ]]; then
    cp -a "$prefix" "$folder/wineprefix"
    export WINE_REUSE_PREFIX=1
  fi
  start_wine_env "$folder" >/dev/null
  ZELLARO_RANDOM_SEED=$seed ZELLARO_RANDOM_FIRST=$first ZELLARO_RANDOM_SCRIPTS=$share \
    wine "$exe" --gtest_filter='WindowRandomScripts.*' --gtest_brief=1 >"$folder/run.log" 2>&1
}

pids=()
first=0
for ((job = 0; job < runs; job++)); do
  share=$((count / runs + (job < count % runs ? 1 : 0)))
  ((share > 0)) || continue
  run "$job" "$first" "$share" &
  pids+=($!)
  first=$((first + share))
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
# What each run found, then the counts.
grep -hv -e '^\[' -e '^Running main' -e '^Note: Google Test filter' -e 'random scripts of seed' \
  "$dir"/*/run.log || true
grep -ho 'random scripts of seed .*' "$dir"/*/run.log >"$dir/counts" || true
awk -v runs="${#pids[@]}" '{ scripts += $6; steps += $8; failed += $10 }
     END { printf "random scripts on Win32: %d scripts, %d steps, %d failed, in %d runs\n", scripts, steps, failed, runs }' \
  "$dir/counts"
# A run that ended without its counts ended early.
(($(wc -l <"$dir/counts") == ${#pids[@]})) || status=1
exit "$status"
