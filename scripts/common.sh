# Sourced by the project's scripts and desktop tests: the helpers more than one of them needs,
# kept here once.
# Usage: source scripts/common.sh   (run, it prints this)
#   zellaro_version               the version in CMakeLists.txt's project()
#   build_jobs                    how many jobs a build or a run of suites may take (ZELLARO_JOBS)
#   start_private_xvfb LOG [SCREEN]
#   find_game_window [SECONDS] [--onlyvisible]
#   wait_for_exit PID [SECONDS], expect_clean_exit PID WHAT
#   make_wine_prefix DIR          a fresh (or kept) Wine prefix for this project's programs
#   step NAME, run_suite NAME LOG COMMAND..., report_failed STAGE
#   take_arguments MAX ARG...     --help, unknown options and too many words, for every script
#   refuse_call WHY               the script's usage on standard error, and status 2
#   say_folder WHAT DIR           names a folder a script took from its arguments
#   record_figures NAME COMMAND   standard input as docs/figures.md's section NAME
#   stated_figure NAME KEY        what that section states for KEY
#   check_stated NAME KEY VALUE, check_stated_size NAME KEY BYTES PERCENT   that it still holds
#   python3                       Debian's, whatever PATH finds first
common_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Debian's Python, into which the packages the tests use (pyatspi) are installed: a python3 found
# earlier on PATH, a version manager's shim or a virtual environment, may lack them, and a shim
# takes over a second to start, which a screen reader test's polling pays hundreds of times.
# A server started in the background is started as "$debian_python3", so that $! is its PID
# and not that of a shell running this function.
debian_python3=/usr/bin/python3
python3() {
  "$debian_python3" "$@"
}

# The calling script's usage: its header comment, up to the first line that is not one.
script_usage() {
  awk 'NR == 1 && /^#!/ { next } /^#/ { sub(/^# ?/, ""); print; next } { exit }' "$0"
}

refuse_call() {
  { echo "$(basename "$0"): $1"; script_usage; } >&2
  exit 2
}

# Answers -h and --help with the usage; refuses any other word that starts with a dash, and more
# than MAX words.
take_arguments() {
  local max=$1 arg
  shift
  for arg in "$@"; do
    case $arg in
      -h | --help) script_usage; exit 0 ;;
      -*) refuse_call "unknown option $arg" ;;
    esac
  done
  (($# <= max)) || refuse_call "too many arguments: $*"
}

# A word taken for a folder is said, so that a mistyped action does not pass unnoticed.
say_folder() {
  echo "$(basename "$0"): $1 $2"
}

zellaro_version() {
  sed -n 's/^project(Zellaro VERSION \([0-9.]*\).*/\1/p' "$common_dir/../CMakeLists.txt"
}

# All cores, but no more than six: the compilers' memory, not the cores, bounds a build on a
# large machine. ZELLARO_JOBS=N takes N instead, fewer where others build on the same machine.
# Every build and every parallel run of suites takes this many jobs.
build_jobs() {
  local jobs
  if [[ -n ${ZELLARO_JOBS:-} ]]; then
    [[ $ZELLARO_JOBS =~ ^[1-9][0-9]*$ ]] || { echo "ZELLARO_JOBS=$ZELLARO_JOBS is not a number of jobs" >&2; return 1; }
    echo "$ZELLARO_JOBS"
    return 0
  fi
  jobs=$(nproc)
  echo $((jobs > 6 ? 6 : jobs))
}

# Starts Xvfb (its output to LOG) with a screen of SCREEN (default 1280x1024x24) on a display it
# picks itself, waits until it answers, and sets DISPLAY and xvfb_pid. The caller stops it.
# Xvfb choosing the display with -displayfd is atomic, where looking for a free lock file raced.
start_private_xvfb() {
  local log=$1 screen=${2:-1280x1024x24} fifo number=""
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fifo" >"$log" 2>&1 &
  xvfb_pid=$!
  read -r -t 20 number <"$fifo" || true
  rm -f "$fifo"
  [[ -n $number ]] || { echo "Xvfb did not start (see $log)"; return 1; }
  export DISPLAY=":$number"
  for _ in $(seq 100); do
    xwininfo -root >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "X server on $DISPLAY does not answer"
  return 1
}

# Waits up to SECONDS (default 10) for an X window titled "Zellaro" and sets `window` to it;
# --onlyvisible for a program (Wine's) that makes its windows before it shows them.
find_game_window() {
  local seconds=${1:-10}
  shift || true
  window=$(timeout "$seconds" xdotool search --sync "$@" --name '^Zellaro$' | head -1) || true
  [[ -n $window ]]
}

# Waits up to SECONDS for the child PID to end and sets exit_status to its status; on time-out
# exit_status is "hung" and the return status 1.
wait_for_exit() {
  local pid=$1 ticks=$((${2:-5} * 20)) i
  exit_status=hung
  for ((i = 0; i < ticks; i++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      exit_status=0
      wait "$pid" || exit_status=$?
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# Waits up to five seconds for the child PID, which was just sent Esc, to end with status 0;
# otherwise calls the caller's `fail`, naming the program as WHAT.
expect_clean_exit() {
  local pid=$1 what=$2
  wait_for_exit "$pid" 5 || fail "Esc did not end $what"
  [[ $exit_status == 0 ]] || fail "$what exited with status $exit_status"
}

# Sets WINEPREFIX to DIR and makes the prefix there, unless WINE_REUSE_PREFIX=1 and one exists.
# Without winedbg a crashing program ends at once with a failure instead of waiting for a
# debugger that never finishes on a headless server; without winemenubuilder Wine would write
# every shortcut as a menu entry and an icon into this machine's home, which no uninstall removes.
make_wine_prefix() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEARCH=win64
  export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d"
  if [[ ${WINE_REUSE_PREFIX:-0} != 1 || ! -f $WINEPREFIX/system.reg ]]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    local start=$SECONDS
    wine wineboot --init >"$WINEPREFIX.wineboot.log" 2>&1
    echo "wine prefix made in $((SECONDS - start)) s"
  fi
  # fonts-wine's files are not loaded from where Debian puts them; without Marlett the caption
  # buttons show letters and without Tahoma the message box uses another face.
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  wineserver -p </dev/null >/dev/null 2>&1 || true  # still running after wineboot is fine
}

# A stage's steps, with the time so far; the suites it runs, with what failed collected in
# `failed`.
step_start=$SECONDS
failed=()
step() {
  echo "-- $1 ($((SECONDS - step_start)) s so far)"
}

# Runs a GoogleTest program COMMAND... with its output in LOG; prints its summary, or the whole
# log and adds NAME to `failed`.
run_suite() {
  local name=$1 log=$2
  shift 2
  step "$name"
  if "$@" --gtest_brief=1 >"$log" 2>&1; then
    grep -E '^\[  (PASSED|SKIPPED) +\]' "$log" || true
  else
    cat "$log"
    failed+=("$name")
  fi
}

# Ends a stage: its failures, or that it passed.
report_failed() {
  step "done"
  if ((${#failed[@]} > 0)); then
    echo "FAILED: ${failed[*]}"
    return 1
  fi
  echo "$1 passed in $SECONDS s"
}

# The skeleton of a cross-built stage (Windows, WebAssembly): GoogleTest from Debian's sources,
# built once into BUILD/googletest by CONFIGURE... (the cross cmake with its settings), which
# sets `gtest` to the installed folder ...
cross_googletest() {
  local build=$1
  shift
  gtest=$build/googletest
  [[ -f $gtest/lib/cmake/GTest/GTestConfig.cmake ]] && return 0
  step "GoogleTest for the target"
  "$@" -S /usr/src/googletest -B "$build/googletest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DCMAKE_INSTALL_PREFIX="$gtest" >/dev/null
  cmake --build "$build/googletest-build" --parallel "$(build_jobs)" >/dev/null
  cmake --install "$build/googletest-build" >/dev/null
}

# ... then the project configured into BUILD by the caller's `configure` array (the cross cmake
# and its options), and the caller's `targets` built; the logs show only when something failed.
cross_build() {
  local build=$1
  step "configure and build"
  "${configure[@]}" -S "$common_dir/.." -B "$build" >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; return 1; }
  ((${#targets[@]} == 0)) && return 0
  cmake --build "$build" --parallel "$(build_jobs)" --target "${targets[@]}" >"$build/build.log" 2>&1 ||
    { grep -E "error|warning|FAILED" "$build/build.log" | cut -c1-300 | head -40; return 1; }
}

# docs/figures.md holds one section per measurement, between <!-- NAME --> and <!-- /NAME -->,
# written by the script that measures it, never by hand. Only under ZELLARO_FIGURES=1, so that a
# test run leaves the tree as it was; the section names the command, the commit and the date.
figures_file=$common_dir/../docs/figures.md
record_figures() {
  local name=$1 command=$2 body commit date
  if [[ ${ZELLARO_FIGURES:-0} != 1 ]]; then
    cat >/dev/null
    return 0
  fi
  body=$(cat)
  commit=$(git -C "$common_dir/.." rev-parse --short HEAD 2>/dev/null) || commit="no commit"
  # The page itself does not count: the sections before this one are written the same way.
  if [[ -n $(git -C "$common_dir/.." status --porcelain --untracked-files=no -- . ':!docs/figures.md' 2>/dev/null) ]]; then
    commit+=" with changes not yet committed"
  fi
  date=$(date -u +%Y-%m-%d)
  [[ -f $figures_file ]] || printf '# Figures\n' >"$figures_file"
  body=$(printf '<!-- %s -->\n%s\n\n*`%s`, commit %s, %s.*\n<!-- /%s -->' "$name" "$body" "$command" "$commit" "$date" "$name")
  BODY=$body awk -v name="$name" '
    $0 == "<!-- " name " -->" { print ENVIRON["BODY"]; skip = 1; done = 1; next }
    $0 == "<!-- /" name " -->" { skip = 0; next }
    !skip { print }
    END { if (!done) print "\n" ENVIRON["BODY"] }' "$figures_file" >"$figures_file.new"
  mv "$figures_file.new" "$figures_file"
  echo "docs/figures.md: $name written"
}

# The value of the line "- KEY: VALUE" in the section NAME, or nothing.
stated_figure() {
  [[ -f $figures_file ]] || return 0
  awk -v name="$1" -v key="- $2: " '
    $0 == "<!-- " name " -->" { inside = 1; next }
    $0 == "<!-- /" name " -->" { inside = 0 }
    inside && index($0, key) == 1 { print substr($0, length(key) + 1); exit }' "$figures_file"
}

# check_stated NAME KEY MEASURED: fails when docs/figures.md states another KEY than was measured.
check_stated() {
  local stated
  stated=$(stated_figure "$1" "$2")
  [[ $stated == "$3" ]] && return 0
  echo "docs/figures.md states $2: ${stated:-nothing}" >&2
  echo "but this build has:       $3" >&2
  echo "(ZELLARO_FIGURES=1 and the same command write the measured figures there)" >&2
  return 1
}

# check_stated_size NAME KEY BYTES PERCENT: fails when the size docs/figures.md states for KEY
# ("N bytes") is missing, or differs from BYTES by more than PERCENT of the stated size.
check_stated_size() {
  local stated
  stated=$(stated_figure "$1" "$2")
  stated=${stated% bytes}
  if [[ $stated =~ ^[0-9]+$ ]] && (((${3} > stated ? ${3} - stated : stated - ${3}) * 100 <= ${4} * stated)); then
    return 0
  fi
  echo "docs/figures.md states $2: ${stated:-nothing}, this build has $3 bytes (more than $4 % apart)" >&2
  return 1
}

# Run rather than sourced, it only tells what it is.
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  take_arguments 0 "$@"
  script_usage
fi
