# Sourced by the scripts that run Windows programs: one private X server, a small window manager
# and one Wine prefix for everything a run does.
#   start_wine_env DIR   fresh prefix DIR/wineprefix, Xvfb, evilwm, a persistent wineserver;
#                        sets DISPLAY, WINEPREFIX and WINEDEBUG
#   stop_wine_env        stops what start_wine_env started
# WINE_REUSE_PREFIX=1 keeps an existing prefix instead of making a fresh one.
# The window manager keeps Wine from stalling 2 s whenever a top-level window hides, and makes
# the X window of the game window its client area, as on the Linux desktop.

wine_env_dir=""
xvfb_pid=""
wm_pid=""

start_wine_env() {
  local dir=$1 here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  wine_env_dir=$dir
  mkdir -p "$dir"
  source "$here/../../scripts/common.sh"
  # Room for the window at 200 %: 1582 x 1166 pixels and its frame.
  start_private_xvfb "$dir/xvfb.log" 2560x1600x24
  evilwm -fn fixed >"$dir/evilwm.log" 2>&1 &
  wm_pid=$!
  make_wine_prefix "$dir/wineprefix"
}

stop_wine_env() {
  if [[ -n ${WINEPREFIX:-} ]]; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
  fi
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  wm_pid=""
  xvfb_pid=""
}
