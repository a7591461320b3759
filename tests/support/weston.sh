# Sourced by the Wayland tests: a private weston that real key and mouse events can reach.
# weston's headless backend has no seat, so nothing could ever be focused or typed; its x11
# backend takes its seat from its own window on a private Xvfb, and xdotool on that Xvfb drives it.
#
# start_private_weston DIR [SCALE] starts Xvfb (scripts/common.sh) and weston on it, logs in DIR,
# and sets DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR, xvfb_pid and weston_pid; weston_window is
# weston's X window, where the compositor's picture can be read and its input sent. The caller
# stops both with stop_private_weston.
#
# A fork and exec costs tens of milliseconds of processor time on a busy machine, and these tests
# poll thousands of times, so the polls here fork nothing: sleep is the shell waiting on a pipe
# nobody writes to (for the loops of common.sh and screen.sh too), and the protocol logs are read
# by the shell itself, each line once.

support_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$support_dir/../../scripts/common.sh"
if [[ -z ${sleep_fd:-} ]]; then
  exec {sleep_fd}<> <(:)
fi
sleep() {
  # Anything but a plain number of seconds ("infinity", "1m") is the real sleep's.
  [[ $# == 1 && $1 =~ ^[0-9]*\.?[0-9]+$ ]] || { command sleep "$@"; return; }
  read -r -t "$1" -u "$sleep_fd" _ || true
}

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
  # Asking before weston listens would only cost a weston-debug per tick.
  for ((i = 1; i <= 200; i++)); do
    [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && weston_scene | grep -q "background for output" && break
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
  local pid=$1 title=$2 part=${3:-opaque}
  # The output's scale comes before the views in the same dump.
  weston_scene | awk -v pid="PID $pid," -v title="top-level window '$title'" -v part="$part" '
    BEGIN { label = part == "opaque" ? "[opaque: " : "position: "; scale = 1 }
    /^\tscale: / && !scaled { scale = $2; scaled = 1; next }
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
  # weston focuses a window when it maps it; until then the scene graph cannot show it, and each
  # look at it costs three processes.
  wait_for_wayland_event "$wl_log" 'wl_keyboard@[0-9]*\.enter' || true
  for ((i = 0; i < 100; i++)); do
    area=$(weston_client_areas "$app_pid" Zellaro | head -1)
    [[ -n $area ]] && break
    sleep 0.05
  done
  [[ -n $area ]] || return 1
  read -r area_x area_y area_w area_h <<<"$area"
}

# Waits up to 5 s until LOG (the client's WAYLAND_DEBUG=client output) shows COUNT or more
# lines matching PATTERN, an extended regular expression.
wait_for_wayland_event() {
  local log=$1 pattern=$2 count=${3:-1} seen=0 line="" part fd="" i
  for ((i = 0; i < 100; i++)); do
    # The program's shell may not have created the log yet.
    [[ -z $fd && -f $log ]] && exec {fd}<"$log"
    if [[ -n $fd ]]; then
      # At the end of the file read gives the unfinished line; the rest comes with the next read.
      while IFS= read -r -u "$fd" part; do
        line+=$part
        if [[ $line =~ $pattern ]] && ((++seen >= count)); then
          exec {fd}<&-
          return 0
        fi
        line=""
      done
      line+=$part
    fi
    sleep 0.05
  done
  [[ -n $fd ]] && exec {fd}<&-
  return 1
}
