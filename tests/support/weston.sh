# Sourced by the Wayland tests: a private weston that real key and mouse events can reach.
# weston's headless backend has no seat, so nothing could ever be focused or typed; its x11
# backend takes its seat from its own window on a private Xvfb, and xdotool on that Xvfb drives it.
#
# start_private_weston DIR [SCALE] starts Xvfb (scripts/common.sh) and weston on it, logs in DIR,
# and sets DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR, xvfb_pid and weston_pid; weston_window is
# weston's X window, where the compositor's picture can be read and its input sent. The caller
# stops both with stop_private_weston.

support_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$support_dir/../../scripts/common.sh"

start_private_weston() {
  local dir=$1 scale=${2:-1}
  mkdir -p "$dir"
  # weston reads a relative -c path from its own configuration folder.
  dir=$(cd "$dir" && pwd)
  # weston's output window fills the screen exactly.
  start_private_xvfb "$dir/xvfb.log" "$((1280 * scale))x$((1024 * scale))x24"
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  # The default idle time locks the screen after 300 s, and a locked weston neither shows nor
  # focuses new windows; fades would make the screenshots depend on timing; weston's on-screen
  # keyboard would open over the game whenever a text field takes the focus.
  cat >"$dir/weston.ini" <<'EOF'
[core]
idle-time=0

[input-method]
path=

[shell]
animation=none
close-animation=none
startup-animation=none
focus-animation=none
panel-position=none
background-color=0xff404040
EOF
  export WAYLAND_DISPLAY=wayland-zellaro
  # --debug opens weston-debug's scene graph, the only place that tells where a window went.
  weston --backend=x11-backend.so --socket="$WAYLAND_DISPLAY" --width=1280 --height=1024 \
    --scale="$scale" --use-pixman --debug -c "$dir/weston.ini" --log="$dir/weston.log" \
    >"$dir/weston.out" 2>&1 &
  weston_pid=$!
  local i
  for i in $(seq 200); do
    weston_scene | grep -q "background for output" && break
    ((i == 200)) && { echo "weston did not start (see $dir/weston.log)"; return 1; }
    sleep 0.05
  done
  weston_window=$(xwininfo -root -children | awk '/"Weston Compositor/ {print $1; exit}')
  [[ -n $weston_window ]] || { echo "no window of weston on $DISPLAY"; return 1; }
  # The pointer starts mid-screen, where a window may open under it.
  xdotool mousemove 1 1
}

stop_private_weston() {
  [[ -n ${weston_pid:-} ]] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [[ -n ${XDG_RUNTIME_DIR:-} && -d $XDG_RUNTIME_DIR ]] && rm -rf "$XDG_RUNTIME_DIR"
  weston_pid=""
  xvfb_pid=""
  return 0
}

weston_scene() { timeout 5 weston-debug scene-graph 2>/dev/null; }

# The client areas (opaque regions, in output pixels) of the toplevels of PID titled TITLE, one
# "x y width height" line each, the topmost first. A window not drawn yet is left out. With PART
# "position", the whole surfaces instead, Qt's own frame included.
weston_client_areas() {
  local pid=$1 title=$2 part=${3:-opaque} scale
  scale=$(weston_scene | awk '/^\tscale: / {print $2; exit}')
  weston_scene | awk -v pid="PID $pid," -v title="top-level window '$title'" -v part="$part" \
    -v scale="${scale:-1}" '
    BEGIN { label = part == "opaque" ? "[opaque: " : "position: " }
    /^\tView / { mine = index($0, pid) && index($0, title); next }
    mine && index($0, label) {
      gsub(/[^0-9]+/, " ")
      split($0, c, " ")
      printf "%d %d %d %d\n", c[1] * scale, c[2] * scale, (c[3] - c[1]) * scale, (c[4] - c[2]) * scale
      mine = 0
    }'
}

# Starts PROGRAM as a native Wayland client of this weston, with no X display and without Qt's
# scaling variables, its output to LOG and its WAYLAND_DEBUG=client trace to WL_LOG; any further
# arguments are VAR=VALUE settings for it. Sets app_pid, then waits until weston shows its window
# titled Zellaro and sets area_x, area_y, area_w and area_h to that window's client area.
start_wayland_game() {
  local program=$1 log=$2 wl_log=$3 area="" i
  shift 3
  env -u DISPLAY -u QT_SCALE_FACTOR -u QT_FONT_DPI "$@" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    "$program" >"$log" 2>"$wl_log" &
  app_pid=$!
  for i in $(seq 100); do
    area=$(weston_client_areas "$app_pid" Zellaro | head -1)
    [[ -n $area ]] && break
    sleep 0.05
  done
  [[ -n $area ]] || return 1
  read -r area_x area_y area_w area_h <<<"$area"
}

# Waits up to 5 s until LOG (the client's WAYLAND_DEBUG=client output) shows COUNT or more
# events matching PATTERN.
wait_for_wayland_event() {
  local log=$1 pattern=$2 count=${3:-1} i
  for i in $(seq 100); do
    (($(grep -c -- "$pattern" "$log" 2>/dev/null || true) >= count)) && return 0
    sleep 0.05
  done
  return 1
}
