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
