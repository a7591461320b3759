#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"

stage_start=$SECONDS
stage() {
  echo "== $1 done in $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}

bash "$root/scripts/build.sh" "$root/build"
stage "build"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"
stage "tests"
