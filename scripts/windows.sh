#!/usr/bin/env bash
# The Windows program in one command: installs what is missing, cross-builds pzellaro.exe and the
# Windows test programs with MinGW-w64, and runs them under Wine on a private X server: the
# version resource, the model, view and session suites, the GDI surface and window tests, the
# desktop test of the real exe, the installer's install-upgrade-uninstall cycle and a short event
# storm.
# Usage: scripts/windows.sh [BUILD_DIR]   (default build-win)
#   WINDOWS_MEASURE=1  afterwards also takes the performance figures (start-up, memory, drawing)
#   STORM_EVENTS=N     events of the storm (default 3000); STORM_SEED=S replays a storm
#   RANDOM_SCRIPTS=N   random scripts on the window (default 300) from RANDOM_SEED (default 1),
#                      in RANDOM_RUNS Wine prefixes at once (default 4)
#   ZELLARO_WERROR=ON  turns warnings into errors, as CI does
#   WINDOWS_EXE_ONLY=1 builds pzellaro.exe alone, with no tests and no Wine (scripts/release.sh)
#   ZELLARO_BUILD_ONLY=1 builds what the tests need and checks the exe's imports, but runs nothing
#                      under Wine (scripts/test.sh builds ahead that way)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
take_arguments 1 "$@"
build=${1:-$root/build-win}
random_scripts=${RANDOM_SCRIPTS:-300}
random_seed=${RANDOM_SEED:-1}
random_runs=${RANDOM_RUNS:-4}
(($# == 0)) || say_folder "build folder" "$build"
mkdir -p "$build"
build=$(cd "$build" && pwd)  # Wine wants an absolute prefix

toolchain=$root/cmake/toolchains/mingw-w64-x86_64.cmake
# -O2 rather than the -O3 of CMake's Release: the program's code is 0.05 MB smaller, and the stage
# builds sooner on two cores. The release files are built with the same settings.
configure=(cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DZELLARO_WERROR="${ZELLARO_WERROR:-OFF}")
exe=$build/win/pzellaro.exe

if [[ ${WINDOWS_EXE_ONLY:-0} == 1 ]]; then
  bash "$root/scripts/deps.sh" cmake ninja-build g++-mingw-w64-x86-64-posix
  configure+=(-DZELLARO_BUILD_TESTS=OFF)
  targets=(pzellaro)
  cross_build "$build" >&2
  echo "$exe"
  exit 0
fi

bash "$root/scripts/deps.sh" cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-wine \
  xvfb xdotool x11-utils imagemagick evilwm libx11-dev g++ wixl msitools faketime zip unzip python3

cross_googletest "$build" cmake -DCMAKE_TOOLCHAIN_FILE="$toolchain"
configure+=(-DZELLARO_BUILD_TESTS=ON -DGTest_DIR="$gtest/lib/cmake/GTest")
suites=(tests/win/version_tests tests/model/model_tests tests/view/view_tests tests/session/session_tests
  tests/win/gdisurface_tests tests/win/window_tests)
targets=(pzellaro gdi_render_bench win_storm msaa_walker screen_geometry)
for suite in "${suites[@]}"; do
  targets+=("$(basename "$suite")")
done
cross_build "$build"
# Only Windows' own DLLs: anything else would have to be shipped next to the exe.
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print toupper($3)}' | sort | tr '\n' ' ')
echo "pzellaro.exe: $(stat -c %s "$exe") bytes, imports $imports"
for dll in $imports; do
  case $dll in
    KERNEL32.DLL | USER32.DLL | GDI32.DLL | COMCTL32.DLL | MSVCRT.DLL | SHELL32.DLL | ADVAPI32.DLL | OLEACC.DLL | \
      OLE32.DLL | OLEAUT32.DLL) ;;
    *) echo "FAIL: pzellaro.exe needs $dll, which Windows does not have"; exit 1 ;;
  esac
done
imports=${imports% }
size=$(stat -c %s "$exe")
record_figures windows-exe "ZELLARO_FIGURES=1 bash scripts/windows.sh" <<EOF
- pzellaro.exe: $size bytes ($(awk -v b="$size" 'BEGIN { printf "%.2f", b / 1048576 }') MiB), one file, statically linked
- DLLs it imports: $imports
- how many: $(wc -w <<<"$imports"), all of them part of Windows
EOF
check_stated windows-exe "DLLs it imports" "$imports" || { echo "FAIL: the exe's imports are not the ones the documents state"; exit 1; }
[[ ${ZELLARO_BUILD_ONLY:-0} == 1 ]] && exit 0

source "$root/tests/win/wine_env.sh"
trap stop_wine_env EXIT
step "Wine prefix and X server"
start_wine_env "$build/wine"

for suite in "${suites[@]}"; do
  name=$(basename "$suite")
  # The random scripts run apart, several at once (below).
  run_suite "$name" "$build/$name.log" wine "$build/$suite.exe" --gtest_filter=-WindowRandomScripts.*
done

# The window scaled as a whole at 150 % and 200 %: the same window tests, with Wine's system dpi
# set; the tests then check every size scaled.
restart_wineserver() {
  wineserver -k || true
  wineserver -w || true
  wineserver -p </dev/null >/dev/null 2>&1 || true
}
for dpi in 144 192; do
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  restart_wineserver
  run_suite "window_tests_${dpi}dpi" "$build/window_tests_${dpi}dpi.log" \
    env ZELLARO_EXPECT_DPI=$dpi wine "$build/tests/win/window_tests.exe"
done
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
restart_wineserver

step "random scripts"
bash "$root/tests/win/random.sh" "$build/tests/win/window_tests.exe" "$random_scripts" "$random_seed" \
  "$random_runs" "$build/random" "$WINEPREFIX" || failed+=(random-scripts)

step "desktop test"
# The board's geometry the screenshots are read by, written by the cross-built program itself.
wine "$build/session/screen_geometry.exe" "Z:$build/texts/geometry.sh" >/dev/null 2>&1 || failed+=(geometry)
ZELLARO_TEXTS=$build/texts bash "$root/tests/support/desktop.sh" wine "$exe" "$build/desktop" || failed+=(desktop)

step "screen reader's walk"
bash "$root/tests/win/msaa.sh" "$exe" "$build/tests/win/msaa_walker.exe" "$build/msaa" || failed+=(msaa)

step "installer"
bash "$root/tests/win/installer.sh" "$exe" "$build/installer" || failed+=(installer)

step "event storm"
STORM_EVENTS=${STORM_EVENTS:-3000} wine "$build/tests/win/win_storm.exe" || failed+=(storm)

if [[ ${WINDOWS_MEASURE:-0} == 1 ]]; then
  step "figures"
  bash "$root/tests/win/measure.sh" "$build"
fi

report_failed "Windows stage"
