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
  source "$here/../../scripts/xvfb.sh"
  # Room for the window at 200 %: 1582 x 1166 pixels and its frame.
  start_private_xvfb 160 220 "$dir/xvfb.log" 2560x1600x24
  evilwm -fn fixed >"$dir/evilwm.log" 2>&1 &
  wm_pid=$!

  # Without winedbg a crashing test program ends at once with a failure instead of waiting for a
  # debugger that never finishes on a headless server.
  export WINEPREFIX=$dir/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  export WINEARCH=win64
  if [[ ${WINE_REUSE_PREFIX:-0} != 1 || ! -f $WINEPREFIX/system.reg ]]; then
    rm -rf "$WINEPREFIX"
    local start=$SECONDS
    wine wineboot --init >"$dir/wineboot.log" 2>&1
    echo "wine prefix made in $((SECONDS - start)) s"
  fi
  # fonts-wine's files are not loaded from where Debian puts them; without Marlett the caption
  # buttons show letters and without Tahoma the message box uses another face.
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  wineserver -p </dev/null >/dev/null 2>&1 || true  # still running after wineboot is fine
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
