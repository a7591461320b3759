# Sourced by scripts that need a private X server: start_private_xvfb FIRST LAST LOG [SCREEN] takes
# the first free display number in FIRST..LAST, starts Xvfb there (its output to LOG) with a screen
# of SCREEN (default 1280x1024x24), waits until it answers, and sets DISPLAY and xvfb_pid. The
# caller stops it.
start_private_xvfb() {
  local first=$1 last=$2 log=$3 n display=""
  for n in $(seq "$first" "$last"); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then
      display=":$n"
      break
    fi
  done
  [[ -n $display ]] || { echo "no free display in $first..$last"; return 1; }
  Xvfb "$display" -screen 0 "${4:-1280x1024x24}" -nolisten tcp >"$log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 100); do
    xwininfo -root >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "X server on $display did not start"
  return 1
}
