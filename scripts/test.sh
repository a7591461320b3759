#!/usr/bin/env bash
# Installs what is missing, then runs every CI stage, in this order; any failing stage fails the
# script:
#   build, tests             the Release build in build/, and ctest over it
#   wayland                  the Qt program as a native Wayland client (scripts/wayland.sh)
#   asan build, asan tests   the same suite under ASan, UBSan and LSan, in build-asan/
#   format, tidy             clang-format and clang-tidy (scripts/check-format.sh, scripts/tidy.sh)
#   fuzz                     a bounded libFuzzer run on the catalogue reader, in build-fuzz/
#   package                  the Debian package, built and checked, in build-deb/
#   windows                  the Win32 program, cross-built and tested under Wine, in build-win/
#   web                      the browser program's suites, browser tests and tidy, in build-web/
# Usage: scripts/test.sh
#   ZELLARO_JOBS=N           at most N jobs for every build and run of suites (default: the cores,
#                            at most 6)
#   FUZZ_SECONDS=S           the fuzzing run's length (default 60)
#   STORM_EVENTS_ASAN=N      the event storm's events under the sanitizers (default 20000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
take_arguments 0 "$@"
bash "$root/scripts/deps.sh"
jobs=$(build_jobs)

# The processor time this script and every child it waited for have used, user and system, in
# seconds (/proc's fields 14 to 17 for this shell, $$ even from a subshell): unlike the wall
# time it hardly depends on what else the machine runs.
ticks=$(getconf CLK_TCK)
cpu_seconds() {
  awk -v ticks="$ticks" '{ printf "%.0f", ($14 + $15 + $16 + $17) / ticks }' "/proc/$$/stat"
}

current=""
total_start=$SECONDS
total_cpu=$(cpu_seconds)
stage_start=$SECONDS
stage_cpu=0
begin() {
  current=$1
  stage_start=$SECONDS
  stage_cpu=$(cpu_seconds)
  echo "== $current"
}
stages=()
done_stage() {
  local cpu
  cpu=$(($(cpu_seconds) - stage_cpu))
  echo "== $current done in $((SECONDS - stage_start)) s, $cpu s of processor time"
  stages+=("| $current | $((SECONDS - stage_start)) s | $cpu s |")
}
trap 'echo "== $current FAILED after $((SECONDS - stage_start)) s"' ERR

export QT_QPA_PLATFORM=offscreen

# Every build here is strict; the plain one is the optimised build a player runs.
strict=-DZELLARO_WERROR=ON

begin "build"
bash "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release "$strict"
done_stage

begin "tests"
ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs"
done_stage

# The Linux program as a native Wayland client of weston, on its own Xvfb.
begin "wayland"
bash "$root/scripts/wayland.sh" "$root/build"
done_stage

# Every test of the suite runs again under the sanitizers; the options reach any ctest test
# through the environment, so new test executables need nothing extra.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

# -O1 with line tables only, as the sanitizers are usually built: their reports keep file and
# line, and the build takes half the time of -O2 -g.
begin "asan build"
bash "$root/scripts/build.sh" "$root/build-asan" -DZELLARO_SANITIZE=ON -DZELLARO_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "$strict"
done_stage

begin "asan tests"
# The event storm is about five times slower under the sanitizers, and a whole game by ear takes
# minutes there; the plain run above does the full count and plays the game.
ZELLARO_WHOLE_GAME=0 STORM_EVENTS=${STORM_EVENTS_ASAN:-20000} ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$jobs"
done_stage

begin "format"
bash "$root/scripts/check-format.sh"
done_stage

begin "tidy"
bash "$root/scripts/tidy.sh" "$root/build"
done_stage

begin "fuzz"
bash "$root/tests/fuzz/run.sh" "$root/build-fuzz" "${FUZZ_SECONDS:-60}" "$strict"
done_stage

# The Debian package, built with Debian's flags and checked as a distribution would.
begin "package"
ZELLARO_WERROR=ON bash "$root/scripts/package.sh" "$root/build-deb"
bash "$root/scripts/check-package.sh" "$root/build-deb"
done_stage

# The native Windows program, cross-built and run under Wine on its own X server.
begin "windows"
ZELLARO_WERROR=ON bash "$root/scripts/windows.sh" "$root/build-win"
done_stage

# The browser program, built with Emscripten: its suites under node, the canvas and the page in
# headless Chromium, and clang-tidy on the browser-only code as Emscripten compiles it.
begin "web"
ZELLARO_WERROR=ON bash "$root/scripts/web.sh" test "$root/build-web"
ZELLARO_WERROR=ON bash "$root/scripts/web.sh" tidy "$root/build-web"
done_stage

trap - ERR
echo "== all stages passed in $((SECONDS - total_start)) s"
{
  echo "| stage | time | processor time, user and system |"
  echo "|---|---|---|"
  printf '%s\n' "${stages[@]}"
  echo "| all of them | $((SECONDS - total_start)) s | $(($(cpu_seconds) - total_cpu)) s |"
  echo
  echo "On $(nproc) cores (taskset narrows them), with $jobs jobs for builds and suites, at a load average of $(cut -d' ' -f1 /proc/loadavg) at the end."
} | record_figures suite "ZELLARO_FIGURES=1 bash scripts/test.sh"
