# Sourced by scripts that need a private X server: start_private_xvfb FIRST LAST LOG [SCREEN]
# starts Xvfb (its output to LOG) with a screen of SCREEN (default 1280x1024x24) on a display it
# picks itself, waits until it answers, and sets DISPLAY and xvfb_pid. The caller stops it.
# FIRST and LAST are kept for the callers but no longer used: Xvfb choosing the display with
# -displayfd is atomic, where looking for a free lock file first raced with other runs.
start_private_xvfb() {
  local log=$3 screen=${4:-1280x1024x24} fifo number=""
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

# Waits up to five seconds for the child PID, which was just sent Esc, to end with status 0;
# otherwise calls the caller's `fail`, naming the program as WHAT.
expect_clean_exit() {
  local pid=$1 what=$2 status=""
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      status=0
      wait "$pid" || status=$?
      break
    fi
    sleep 0.05
  done
  [[ -n $status ]] || fail "Esc did not end $what"
  [[ $status == 0 ]] || fail "$what exited with status $status"
}
