#!/usr/bin/env bash
# Installs what building and running the game needs, builds the game alone, optimised, in a
# folder of its own (build-run, which the test scripts never touch), and starts it.
# Usage: scripts/run.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
take_arguments 0 "$@"
# qt6-wayland lets the game run as a Wayland client; the board is laid out for DejaVu Sans.
bash "$root/scripts/deps.sh" cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev qt6-wayland fonts-dejavu-core
bash "$root/scripts/build.sh" --target pzellaro "$root/build-run" -DCMAKE_BUILD_TYPE=Release \
  -DZELLARO_BUILD_TESTS=OFF -DZELLARO_BUILD_BENCH=OFF -DZELLARO_BUILD_TOOLS=OFF
exec "$root/build-run/qt/pzellaro"
