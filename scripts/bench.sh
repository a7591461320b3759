#!/usr/bin/env bash
# Builds the benchmarks, runs every *_bench executable in BUILD_DIR/bench and prints their tables,
# then checks the budgets: NewGame under 20 us for every board size.
# Usage: scripts/bench.sh [BUILD_DIR]   (default build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
take_arguments 1 "$@"
build=${1:-$root/build}
(($# == 0)) || say_folder "build folder" "$build"
bash "$root/scripts/build.sh" "$build" -DZELLARO_BUILD_BENCH=ON >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mapfile -t benches < <(find "$build/bench" -maxdepth 1 -type f -executable -name '*_bench' | sort)
((${#benches[@]} > 0)) || { echo "no benchmarks in $build/bench" >&2; exit 1; }
# The figures are medians of five; a plain run measures once.
repeat=()
[[ ${ZELLARO_FIGURES:-0} == 1 ]] && repeat=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
for b in "${benches[@]}"; do
  echo "== $(basename "$b")"
  "$b" --benchmark_out="$out/$(basename "$b").csv" --benchmark_out_format=csv "${repeat[@]}" 2>/dev/null
done

# Budgets in microseconds, by benchmark name prefix.
status=0
echo "== budgets"
cat "$out"/*.csv | awk -F, '
  function micro(t, unit) { return unit == "ns" ? t / 1000 : unit == "ms" ? t * 1000 : unit == "s" ? t * 1e6 : t }
  { gsub(/"/, "") }
  $1 ~ /_(mean|stddev|cv)$/ { next }
  { sub(/_median$/, "", $1) }
  $1 ~ /^BM_NewGame\// {
    us = micro($3, $5); ok = us < 20
    printf "%-24s %8.2f us  budget 20 us  %s%s\n", $1, us, ok ? "ok" : "OVER", $8 != "" ? "  " $8 : ""
    if (!ok) bad = 1
  }
  END { exit bad }' || status=1

# Every benchmark's time, in microseconds.
{
  echo "| benchmark | time |"
  echo "|---|---|"
  cat "$out"/*.csv | awk -F, '
    function micro(t, unit) { return unit == "ns" ? t / 1000 : unit == "ms" ? t * 1000 : unit == "s" ? t * 1e6 : t }
    { gsub(/"/, "") }
    $1 !~ /^BM_/ || $1 ~ /_(mean|stddev|cv)$/ { next }
    { sub(/_median$/, "", $1); printf "| `%s` | %.3f µs |\n", $1, micro($3, $5) }'
  echo
  echo "Medians of five runs each, on $(nproc) cores ($(uname -m)); the budget is NewGame under 20 µs at every size."
} | record_figures benchmarks "ZELLARO_FIGURES=1 bash scripts/bench.sh"
exit $status
