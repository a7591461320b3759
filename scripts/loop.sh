#!/usr/bin/env bash
# The inner loop: builds what the ctest tests matching PATTERN run, and nothing else, then runs
# them, so that no test runs a program older than the sources. Configures and builds the whole
# folder first if it has never been built.
# Usage: scripts/loop.sh [PATTERN] [BUILD_DIR]   (default: every test, in build)
#   PATTERN  a ctest -R regular expression over the names `ctest --test-dir build -N` lists:
#            a suite (session_tests's "Session"), a test ("CellNames"), a program
#            ("zellaro_window_test")
# A test that names no program of the build (or a pattern that matches none yet) builds
# everything, which is still only what changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
take_arguments 2 "$@"
pattern=${1:-.}
build=${2:-$root/build}
(($# < 2)) || say_folder "build folder" "$build"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

if [[ ! -f $build/build.ninja ]]; then
  bash "$root/scripts/build.sh" "$build"
fi
build=$(cd "$build" && pwd)

# The build's targets that the matching tests' commands name: their programs, and the tools a
# cmake -P test is handed as -DNAME=PATH.
targets=$(
  ninja -C "$build" -t targets all | sed -n 's/^\([^/:]*\): .*/\1/p' | sort -u >"$build/loop-targets.txt"
  ctest --test-dir "$build" -N -R "$pattern" --show-only=json-v1 | python3 -c '
import json, os, sys
build, known = sys.argv[1], set(open(sys.argv[2]).read().split())
found, whole = set(), False
tests = json.load(sys.stdin)["tests"]
for test in tests:
    named = set()
    for word in test.get("command", []):
        path = word.split("=", 1)[1] if word.startswith("-D") and "=" in word else word
        if path.startswith(build + "/") and os.path.basename(path) in known:
            named.add(os.path.basename(path))
    found |= named
    whole = whole or not named
print("all" if whole or not tests else " ".join(sorted(found)))
' "$build" "$build/loop-targets.txt"
)
rm -f "$build/loop-targets.txt"
if [[ $targets == all ]]; then
  cmake --build "$build" --parallel "$(build_jobs)"
elif [[ -n $targets ]]; then
  # shellcheck disable=SC2086  # one word per target
  cmake --build "$build" --parallel "$(build_jobs)" --target $targets
fi
ctest --test-dir "$build" -R "$pattern" --output-on-failure --no-tests=error --parallel "$(build_jobs)"
