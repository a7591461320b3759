#!/usr/bin/env bash
# Runs clang-tidy (config in .clang-tidy) over the project's own sources listed in
# BUILD_DIR/compile_commands.json, in parallel; fails on any finding.
# Usage: scripts/tidy.sh [BUILD_DIR]   (default build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
take_arguments 1 "$@"
build=${1:-$root/build}
(($# == 0)) || say_folder "build folder" "$build"
[[ -f $build/compile_commands.json ]] || { echo "no $build/compile_commands.json; build first" >&2; exit 1; }
runner=run-clang-tidy-14
command -v "$runner" >/dev/null || runner=run-clang-tidy
tidy=clang-tidy-14
command -v "$tidy" >/dev/null || tidy=clang-tidy

# Generated sources (embedded catalogue, Qt's moc files) live in the build folder and are skipped.
sources="^$root/(model|view|session|qt|win|tests|bench|tools)/"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if "$runner" -clang-tidy-binary "$(command -v "$tidy")" -p "$build" -quiet -j "$(build_jobs)" \
     -header-filter="$sources" "$sources" >"$log" 2>&1; then
  echo "clang-tidy: no findings"
else
  # Findings with their source lines and notes, without colours, commands and counts.
  sed -e 's/\x1b\[[0-9;]*m//g' "$log" \
    | grep -vE '^(/usr/bin/clang-tidy|clang-tidy-|[0-9]+ warnings? (and [0-9]+ errors? )?generated|Suppressed [0-9]+ warnings|Use -header-filter|Error while processing)' \
    | grep -vE '^$' | head -n 300 >&2
  echo "clang-tidy: $(sed -e 's/\x1b\[[0-9;]*m//g' "$log" | grep -cE '(warning|error): .*\[') findings" >&2
  exit 1
fi
