#!/usr/bin/env bash
# How long a new player waits: from `bash scripts/run.sh` in a fresh clone to the game running,
# on this machine as it is (warm: the packages there) or on a fresh Debian 12 made with
# debootstrap, where run.sh also installs every package the game needs (fresh: needs root and
# the network). The game runs offscreen and is ended as soon as it runs.
# Usage: tools/first-run/measure.sh warm|fresh
#   ZELLARO_FIGURES=1 writes the figure into docs/figures.md
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/common.sh"
case ${1:-} in
  warm | fresh) mode=$1; shift ;;
  *) take_arguments 0 "$@"; refuse_call "needs warm or fresh" ;;
esac
take_arguments 0 "$@"

work=$(mktemp -d)
mounted=()
cleanup() {
  local m
  for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Runs COMMAND in DIR, in the background, until the game GAME runs; prints the seconds.
until_running() {
  local dir=$1 game=$2 start pid
  shift 2
  start=$(date +%s.%N)
  (cd "$dir" && QT_QPA_PLATFORM=offscreen exec "$@") >"$work/run.log" 2>&1 &
  pid=$!
  while ! pgrep -f "^$game" >/dev/null; do
    kill -0 "$pid" 2>/dev/null || { tail -n 30 "$work/run.log" >&2; echo "run.sh ended before the game ran" >&2; exit 1; }
    sleep 0.1
  done
  awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.0f", e - s }'
  pkill -f "^$game" || true
  wait "$pid" 2>/dev/null || true
}

commit=$(git -C "$root" rev-parse --short HEAD)
# Each mode's line in the figures, fresh first: "- KEY: what was measured".
declare -A keys=([fresh]="fresh Debian 12 (debootstrap minbase), fresh clone" [warm]="warm machine, fresh clone")
after="$(build_jobs) build jobs on $(nproc) cores (commit $commit, $(date -u +%Y-%m-%d))"
if [[ $mode == warm ]]; then
  git clone -q "$root" "$work/zellaro"
  seconds=$(until_running "$work/zellaro" "$work/zellaro/build-run/qt/pzellaro" bash scripts/run.sh)
  measured="$seconds s from \`bash scripts/run.sh\` to the game running, $after"
else
  (($(id -u) == 0)) || refuse_call "fresh needs root, for debootstrap and chroot"
  bash "$root/scripts/deps.sh" debootstrap
  system=$work/debian
  start=$SECONDS
  debootstrap --variant=minbase bookworm "$system" http://deb.debian.org/debian >"$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log" >&2; exit 1; }
  echo "fresh Debian 12 made in $((SECONDS - start)) s"
  cp /etc/resolv.conf "$system/etc/resolv.conf"
  for m in proc dev; do
    mount --bind "/$m" "$system/$m"
    mounted+=("$system/$m")
  done
  # A fresh machine has no git; the clone is made here and copied in as it stands.
  git clone -q "$root" "$system/root/zellaro"
  seconds=$(until_running "$system" /root/zellaro/build-run/qt/pzellaro chroot "$system" bash -c 'cd /root/zellaro && bash scripts/run.sh')
  packages=$(chroot "$system" dpkg-query -W -f='.\n' | wc -l)
  measured="$seconds s from \`bash scripts/run.sh\` to the game running, packages installed included ($packages packages then), $after"
fi
echo "- ${keys[$mode]}: $measured"
# Both lines live in one section: the other mode's is kept as it was.
{
  for each in fresh warm; do
    value=$measured
    [[ $each == "$mode" ]] || value=$(stated_figure first-run "${keys[$each]}")
    [[ -z $value ]] || echo "- ${keys[$each]}: $value"
  done
} | record_figures first-run "ZELLARO_FIGURES=1 bash tools/first-run/measure.sh $mode"
