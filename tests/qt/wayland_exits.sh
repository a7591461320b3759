#!/usr/bin/env bash
# Starts the real program again and again as a native Wayland client of private westons and ends
# it the player's two ways: ESC_RUNS times with Esc, CLOSE_RUNS times with the close button of
# the window's frame. Every process must be gone within 2 s with status 0. The runs are shared
# out over BATCHES westons working side by side; a hung process is killed and reported.
# Usage: exits.sh PZELLARO OUTPUT_DIR [ESC_RUNS [CLOSE_RUNS [BATCHES]]]   (300 20 4)
set -euo pipefail
program=$(realpath "$1")
out=$2
esc_runs=${3:-300}
close_runs=${4:-20}
batches=${5:-4}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
rm -rf "${out:?}"/batch-*

# One batch: its own Xvfb and weston, then its share of the runs one after another. Writes one
# "WAY INDEX RESULT" line per run to $dir/results, RESULT being the exit status or "hung".
run_batch() {
  local batch=$1 dir=$out/batch-$1 way index log pid status frame
  mkdir -p "$dir"
  : >"$dir/results"
  source "$here/../support/weston.sh"
  trap 'stop_private_weston' EXIT
  start_private_weston "$dir/weston"
  # Every run logs to the same file, which is kept under the run's name only when the run fails:
  # removing each good run's log would cost a process per run.
  log=$dir/run.wl
  for ((index = batch; index < esc_runs + close_runs; index += batches)); do
    way=esc
    ((index >= esc_runs)) && way=close
    # Emptied here, before the program starts, so that the wait below never reads the last run's.
    : >"$log"
    (
      unset DISPLAY QT_SCALE_FACTOR QT_FONT_DPI
      QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client exec "$program"
    ) >/dev/null 2>"$log" &
    pid=$!
    # Until the keyboard focus arrives the window is not ready for either way.
    if ! wait_for_wayland_event "$log" 'wl_keyboard@[0-9]*\.enter'; then
      echo "$way $index no-focus" >>"$dir/results"
      kill -9 "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      mv "$log" "$dir/run-$index.wl"
      continue
    fi
    if [[ $way == esc ]]; then
      xdotool key Escape
    else
      frame=$(weston_client_areas "$pid" Zellaro position | head -1)
      if [[ -z $frame ]]; then
        echo "$way $index no-frame" >>"$dir/results"
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        mv "$log" "$dir/run-$index.wl"
        continue
      fi
      read -r fx fy fw _ <<<"$frame"
      # The first motion into the frame brings wl_pointer.enter; a click before it is lost.
      # Qt's frame puts the close button at its top right: 18 pixels wide, 3 from the edge.
      xdotool mousemove $((fx + fw - 12)) $((fy + 15))
      wait_for_wayland_event "$log" 'wl_pointer@[0-9]*\.enter' || true
      # Then the pointer is parked away from where the next window may open.
      xdotool click 1 mousemove 1 1
    fi
    wait_for_exit "$pid" 2 || true
    status=$exit_status
    if [[ $status == hung ]]; then
      kill -9 "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
    [[ $status == 0 ]] || mv "$log" "$dir/run-$index.wl"
    echo "$way $index $status" >>"$dir/results"
  done
  rm -f "$log"
}

pids=()
for ((b = 0; b < batches; b++)); do
  run_batch "$b" >"$out/batch-$b.log" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || true
done

cat "$out"/batch-*/results >"$out/results"
# What a failed run printed besides the protocol, which is where an assertion or a warning says
# why it failed.
for log in "$out"/batch-*/run-*.wl; do
  [[ -e $log ]] || continue
  # A log of nothing but the protocol leaves grep without a line, which must not end the report.
  { grep -v '^\[' "$log" || true; } | head -5 | sed "s|^|$(basename "$log" .wl): |"
done
awk -v esc="$esc_runs" -v closes="$close_runs" '
  { runs[$1]++; if ($3 == "0") ok[$1]++; else { bad++; print "run " $2 " (" $1 "): " $3 } }
  END {
    printf "Esc: %d of %d ended with status 0 within 2 s; close button: %d of %d\n",
      ok["esc"], esc, ok["close"], closes
    if (runs["esc"] != esc || runs["close"] != closes)
      printf "only %d and %d runs were made (see the batch logs)\n", runs["esc"], runs["close"]
    exit (bad > 0 || runs["esc"] != esc || runs["close"] != closes)
  }' "$out/results"
