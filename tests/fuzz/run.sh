#!/usr/bin/env bash
# Builds the catalogue fuzz target with clang and fuzzes it for a bounded time, starting from
# the committed seed corpus; fails on any crash, leak or sanitizer finding.
# run.sh BUILD_DIR [SECONDS [CMAKE_OPTIONS...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/common.sh"
build=$1
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZELLARO_FUZZ=ON -DZELLARO_BUILD_APP=OFF -DZELLARO_BUILD_BENCH=OFF "$@" >/dev/null
cmake --build "$build" --target catalogue_fuzz --parallel "$(build_jobs)"

# New inputs go to a scratch folder so the committed corpus stays as it is; findings land in
# the build folder, named by libFuzzer (crash-*, leak-*, timeout-*).
work="$build/fuzz-corpus"
mkdir -p "$work" "$build/fuzz-findings"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
log="$build/fuzz.log"
if ! "$build/tests/fuzz/catalogue_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=16384 -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/" \
  "$work" "$root/tests/fuzz/corpus" >"$log" 2>&1; then
  tail -n 80 "$log" >&2
  echo "fuzz: finding above; input saved in $build/fuzz-findings/" >&2
  exit 1
fi
grep -E '^(Done|stat::)' "$log"
