#!/usr/bin/env bash
# Start-up figures of the real program: time from exec to the window being mapped and to the
# board being painted, and the peak resident memory, over RUNS starts, under X11 (a private Xvfb)
# or as a native Wayland client (a private weston on its x11 backend). With PLATFORM given, the
# smallest Qt Widgets window (FloorWindow.cpp) and the game's window without the game
# (ControlsWindow.cpp), both built with the tools, are measured the same way, their starts alternating with the game's, and
# the game's figures are also given as multiples of each.
# Usage: tools/startup/measure.sh [BUILD_DIR] [RUNS] [xcb|wayland]   (defaults: build 15, X11 only)
# STARTUP_PROGRAM=PATH measures another launcher of the game (tests/win/measure.sh: the exe under Wine).
set -euo pipefail
# A desktop session has a message bus, which Qt asks at start; without one libdbus would start
# a helper to look for one on every start, which is no player's case and blurs the figures.
if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]] && command -v dbus-run-session >/dev/null; then
  exec dbus-run-session -- bash "$0" "$@"
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-15}
platform=${3:-}
program=${STARTUP_PROGRAM:-$build/qt/pzellaro}
tools=$build/tools/startup
probe=$tools/startup_probe
floor=$tools/floor_window
controls=$tools/controls_window
[[ -x $program ]] || { echo "build the program first: scripts/build.sh $build"; exit 1; }

mkdir -p "$tools"
if [[ ! -x $probe || $root/tools/startup/StartupProbe.cpp -nt $probe ]]; then
  c++ -std=c++20 -O2 -Wall -Wextra "$root/tools/startup/StartupProbe.cpp" -lX11 -o "$probe"
fi
programs=("$program")
if [[ -n $platform ]]; then
  cmake --build "$build" --target floor_window controls_window >/dev/null
  programs+=("$floor" "$controls")
fi

unset QT_SCALE_FACTOR QT_FONT_DPI
probe_args=()
if [[ $platform == wayland ]]; then
  trap 'stop_private_weston' EXIT
  source "$root/tests/support/weston.sh"
  start_private_weston "$tools/weston"
  export QT_QPA_PLATFORM=wayland
  probe_args=(--compositor)
else
  xvfb_pid=""
  trap '[[ -n $xvfb_pid ]] && kill $xvfb_pid 2>/dev/null || true' EXIT
  source "$root/scripts/common.sh"
  start_private_xvfb /dev/null
  export QT_QPA_PLATFORM=xcb
fi

results=()
for i in $(seq "$runs"); do
  for p in "${programs[@]}"; do
    name=game
    [[ $p == "$floor" ]] && name=floor
    [[ $p == "$controls" ]] && name=controls
    line=$("$probe" "${probe_args[@]}" "$p")
    echo "run $i $name: mapped_ms painted_ms vmhwm_kb exit = $line"
    results+=("$name $line")
    sleep 0.2
  done
done

summary=$(printf '%s\n' "${results[@]}" | awk '
  { k = $1; n[k]++; mapped[k, n[k]] = $2; painted[k, n[k]] = $3; hwm[k, n[k]] = $4; if ($5 != 0) bad[k]++ }
  function median(a, k, m,   i, j, t, v) {
    for (i = 1; i <= m; i++) v[i] = a[k, i]
    for (i = 2; i <= m; i++) for (j = i; j > 1 && v[j-1] > v[j]; j--) { t = v[j]; v[j] = v[j-1]; v[j-1] = t }
    return m % 2 ? v[(m+1)/2] : (v[m/2] + v[m/2+1]) / 2
  }
  END {
    for (k in n) {
      med[k, "m"] = median(mapped, k, n[k]); med[k, "p"] = median(painted, k, n[k]); med[k, "h"] = median(hwm, k, n[k])
      printf "%s: runs %d, non-zero exits %d\n", k, n[k], bad[k]
      printf "%s: median mapped %.1f ms, median painted %.1f ms, median VmHWM %.1f MB\n",
        k, med[k, "m"], med[k, "p"], med[k, "h"] / 1024
    }
    split("floor controls", bases, " ")
    for (b = 1; b <= 2; b++) {
      k = bases[b]
      if ((k in n) && ("game" in n))
        printf "game / %s: mapped %.2f, painted %.2f, VmHWM %.2f\n", k, med["game", "m"] / med[k, "m"],
          med["game", "p"] / med[k, "p"], med["game", "h"] / med[k, "h"]
    }
  }' | sort)
echo "$summary"
source "$root/scripts/common.sh"
{
  echo '```'
  echo "$summary"
  echo '```'
  echo
  if [[ -n $platform ]]; then
    echo "$runs starts of each, alternating, under $platform, on $(nproc) cores at a load average of $(cut -d' ' -f1 /proc/loadavg)."
  else
    echo "$runs starts of $(basename "$program") under X11, on $(nproc) cores at a load average of $(cut -d' ' -f1 /proc/loadavg)."
  fi
} | record_figures "${STARTUP_FIGURES:-startup-${platform:-xcb}}" "ZELLARO_FIGURES=1 ${STARTUP_COMMAND:-bash tools/startup/measure.sh ${1:-build} $runs $platform}"

