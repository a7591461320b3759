#!/usr/bin/env bash
# Installs what is missing, then runs every CI stage, in this order (the Windows and browser
# builds, format and tidy in a lane beside the others, from "tests" on); any failing stage fails
# the script:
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

# The processor time a shell (this script's, $$ even from a subshell, or the PID given) and every
# child it waited for have used, user and system, in seconds (/proc's fields 14 to 17): unlike
# the wall time it hardly depends on what else the machine runs.
ticks=$(getconf CLK_TCK)
cpu_seconds() {
  awk -v ticks="$ticks" '{ printf "%.0f", ($14 + $15 + $16 + $17) / ticks }' "/proc/${1:-$$}/stat"
}

current=""
total_start=$SECONDS
total_cpu=$(cpu_seconds)
stage_start=$SECONDS
stage_cpu=0
lane_pid=""
begin() {
  [[ -z $lane_pid ]] || check_lane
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

# Tests labelled "waits" spend nearly all their time on real timers: they run in a ctest of their
# own beside the others, so that their waits hold none of the few job slots.
suites() {
  local build=$1 waits_log waits_pid status=0
  waits_log=$(mktemp)
  ctest --test-dir "$build" --output-on-failure -L waits >"$waits_log" 2>&1 &
  waits_pid=$!
  ctest --test-dir "$build" --output-on-failure --parallel "$jobs" -LE waits || status=$?
  wait "$waits_pid" || status=$?
  cat "$waits_log"
  rm -f "$waits_log"
  return "$status"
}

# A second lane, from "tests" on, at idle priority: it uses the processor time the stages leave
# while they wait on timers, Wine, browsers and Orca. It builds the Windows and browser programs
# ahead, as their stages would, then runs format and tidy, which read only the sources and
# build/'s compile commands. The windows stage waits for its build, the web stage for the whole
# lane, whose stages are reported then; a failure there stops the next stage.
lane=$(mktemp -d)
lane_stage() {
  local name=$1 start=$SECONDS cpu lane_shell=$BASHPID
  shift
  cpu=$(cpu_seconds "$lane_shell")
  echo "== $name (beside the others)"
  if ! chrt --idle 0 "$@"; then
    echo "== $name FAILED after $((SECONDS - start)) s"
    return 1
  fi
  cpu=$(($(cpu_seconds "$lane_shell") - cpu))
  echo "== $name done in $((SECONDS - start)) s, $cpu s of processor time"
  echo "| $name (beside) | $((SECONDS - start)) s | $cpu s |" >>"$lane/stages"
  touch "$lane/done-$name"
}
start_lane() {
  (
    lane_stage "windows build" env ZELLARO_WERROR=ON ZELLARO_BUILD_ONLY=1 bash "$root/scripts/windows.sh" "$root/build-win" &&
      lane_stage "web build" env ZELLARO_WERROR=ON ZELLARO_BUILD_ONLY=1 bash "$root/scripts/web.sh" test "$root/build-web" &&
      lane_stage "format" bash "$root/scripts/check-format.sh" &&
      lane_stage "tidy" bash "$root/scripts/tidy.sh" "$root/build"
  ) >"$lane/log" 2>&1 || touch "$lane/failed" &
  lane_pid=$!
}
# Fails, with the lane's whole output, once the lane has failed. "wait": after waiting for it;
# "for NAME": after waiting for that stage of it.
check_lane() {
  case ${1:-} in
    wait) wait "$lane_pid" || true ;;
    for) while [[ ! -e $lane/done-$2 && ! -e $lane/failed ]] && kill -0 "$lane_pid" 2>/dev/null; do sleep 1; done ;;
  esac
  if [[ -e $lane/failed ]]; then
    cat "$lane/log"
    current="the lane beside"
    return 1
  fi
  [[ ${1:-} == wait ]] && cat "$lane/log"
  return 0
}

begin "tests"
start_lane
suites "$root/build"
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
ZELLARO_WHOLE_GAME=0 STORM_EVENTS=${STORM_EVENTS_ASAN:-20000} suites "$root/build-asan"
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
check_lane for "windows build"
ZELLARO_WERROR=ON bash "$root/scripts/windows.sh" "$root/build-win"
done_stage

# The browser program, built with Emscripten: its suites under node, the canvas and the page in
# headless Chromium, and clang-tidy on the browser-only code as Emscripten compiles it.
# The page's timings and Lighthouse's scores take what the processor gives them: the lane is done
# before they start.
begin "web"
check_lane wait
ZELLARO_WERROR=ON bash "$root/scripts/web.sh" test "$root/build-web"
ZELLARO_WERROR=ON bash "$root/scripts/web.sh" tidy "$root/build-web"
done_stage

while read -r line; do stages+=("$line"); done <"$lane/stages"
rm -rf "$lane"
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
