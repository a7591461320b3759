#!/usr/bin/env bash
# The installer's whole life under Wine, in a prefix of its own: silent install, what it leaves
# (the exe, the Start menu shortcut, one uninstall entry), the installed game starting and ending
# on Esc, a newer version replacing it, an older one refused, and a silent uninstall that leaves
# nothing of the game behind. Also checks that the zip and the MSI come out byte-identical when
# made twice. Runs on the caller's X server (DISPLAY, as tests/win/wine_env.sh sets it).
# Usage: installer.sh PZELLARO_EXE WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=$1
work=$2
: "${DISPLAY:?run inside the Wine test environment}"
source "$root/scripts/common.sh"
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
fail() {
  echo "FAIL: installer: $*"
  exit 1
}

version=$(zellaro_version)
IFS=. read -r major minor patch <<<"$version"
newer=$major.$minor.$((patch + 1))
bash "$root/win/installer/make.sh" "$exe" "$work/a" >/dev/null 2>"$work/make.log"
bash "$root/win/installer/make.sh" "$exe" "$work/b" >/dev/null 2>>"$work/make.log"
ZELLARO_MSI_ONLY=1 bash "$root/win/installer/make.sh" "$exe" "$work/newer" "$newer" >/dev/null 2>>"$work/make.log"
for f in Zellaro-$version-win64.zip Zellaro-$version-win64.msi; do
  cmp -s "$work/a/$f" "$work/b/$f" || fail "$f differs between two runs on the same exe"
done
# The read-me quotes the window's buttons as the window shows them.
source "$(dirname "$exe")/../texts/texts.sh"
readme=$(unzip -p "$work/a/Zellaro-$version-win64.zip" LIESMICH.txt | tr -d '\r')
grep -qF "\"$text_NewGameButton\"" <<<"$readme" && grep -qF "\"$text_HintButton\"" <<<"$readme" ||
  fail "LIESMICH.txt does not quote the buttons' texts"
! grep -q '@[A-Za-z_]*@' <<<"$readme" || fail "LIESMICH.txt holds a placeholder: $(grep -o '@[A-Za-z_]*@' <<<"$readme")"
msi=Z:$(tr / '\\' <<<"$work/a/Zellaro-$version-win64.msi")
newer_msi=Z:$(tr / '\\' <<<"$work/newer/Zellaro-$newer-win64.msi")

trap cleanup EXIT
start=$SECONDS
WINE_REUSE_PREFIX=0 make_wine_prefix "$work/prefix"

drive=$WINEPREFIX/drive_c
installed=$drive/Program\ Files/Zellaro/pzellaro.exe
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# "KEY|DisplayName|DisplayVersion|Publisher|NoModify|NoRepair" for each uninstall entry named
# Zellaro.
entries() {
  wine reg query "$uninstall" /s 2>/dev/null | tr -d '\r' | awk '
    function show() { if (v["DisplayName"] == "Zellaro")
      print key "|" v["DisplayName"] "|" v["DisplayVersion"] "|" v["Publisher"] "|" v["NoModify"] "|" v["NoRepair"] }
    /^HKEY_/ { show(); key = $0; delete v }
    $2 ~ /^REG_/ { name = $1; sub(/^ *[A-Za-z]+ +REG_[A-Z_]+ +/, ""); v[name] = $0 }
    END { show() }'
}
expect_one_entry() {
  local found
  found=$(entries)
  [[ $(grep -c . <<<"$found") == 1 ]] || fail "$1: uninstall entries for Zellaro: ${found:-none}"
  [[ $(cut -d'|' -f3- <<<"$found") == "$2|Zellaro-Entwickler|0x1|0x1" ]] || fail "$1: entry reads $found"
}
shortcuts() { find "$drive" -iname 'zellaro.lnk'; }
# The prefix's own processes whose command line matches PATTERN.
prefix_processes() {
  local pid
  for pid in $(pgrep -f -- "$1"); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
  return 0
}
# Windows Installer may still be finishing, or the game ending, when the call that started it
# has returned: each step waits until no installer and no game runs in the prefix.
wait_installer_idle() {
  local busy tenths
  for tenths in $(seq 0 600); do
    busy=$(prefix_processes 'msiexec\.exe|pzellaro\.exe')
    if [[ -z $busy ]]; then
      ((tenths == 0)) || echo "-- installer: waited $((tenths / 10)).$((tenths % 10)) s for the prefix to be idle"
      return 0
    fi
    sleep 0.1
  done
  fail "still running after 60 s: $(ps -o args= -p "$(paste -sd, <<<"$busy")" | tr '\n' ';')"
}
# run_msiexec NAME WANT WHY ARG...: one step's silent run, logged to msiexec-NAME.log once the
# prefix is idle; fails with WHY unless its status is 0 (WANT ok) or not 0 (WANT refused), and
# then shows the status and the log's own account of the failure.
run_msiexec() {
  local name=$1 want=$2 why=$3 status=0 log
  shift 3
  log=$work/msiexec-$name.log
  wait_installer_idle
  wine msiexec "$@" /qn /l*v "$(tr / '\\' <<<"Z:$log")" >/dev/null 2>&1 || status=$?
  if [[ $want == ok && $status != 0 || $want == refused && $status == 0 ]]; then
    echo "msiexec $*: status $status; from $log:"
    [[ -f $log ]] && tr -d '\r' <"$log" | grep -E 'Return value [^1]|[Ee]rror|Note: ' | tail -n 20 || true
    fail "$why"
  fi
}

step() { echo "-- installer: $1 ($((SECONDS - start)) s)"; }
step "install $version"
run_msiexec install ok "msiexec /i $version failed" /i "$msi"
cmp -s "$exe" "$installed" || fail "the installed exe is not the built one"
[[ $(shortcuts | grep -c .) == 1 ]] || fail "Start menu shortcuts: $(shortcuts)"
# Not advertised: the link names the exe itself rather than the installer's feature.
grep -aq 'pzellaro.exe' "$(shortcuts)" || fail "the shortcut does not point at pzellaro.exe"
expect_one_entry "after install" "$version"
# Apps & features takes the product's icon from where Windows Installer registered it.
wine reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null | tr -d '\r' |
  grep -q 'ProductIcon.*zellaro\.ico' || fail "no product icon registered"

step "start the installed game"
(cd "$(dirname "$installed")" && exec wine "C:\\Program Files\\Zellaro\\pzellaro.exe") >"$work/game.log" 2>&1 &
app_pid=$!
find_game_window 30 --onlyvisible || true
[[ -n $window ]] || fail "the installed game shows no window titled Zellaro"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
# As the desktop test does: to the focused window, as a player's key goes.
xdotool key Escape
expect_clean_exit "$app_pid" "the installed game"
app_pid=""

step "upgrade to $newer"
run_msiexec upgrade ok "msiexec /i $newer failed" /i "$newer_msi"
expect_one_entry "after the upgrade" "$newer"
[[ -f $installed && $(shortcuts | grep -c .) == 1 ]] || fail "the upgrade lost the exe or the shortcut"

step "refuse $version over $newer"
run_msiexec downgrade refused "the older $version installed over $newer" /i "$msi"
expect_one_entry "after the refused downgrade" "$newer"

step "uninstall"
run_msiexec uninstall ok "msiexec /x failed" /x "$newer_msi"
[[ -z $(entries) ]] || fail "uninstall entries left: $(entries)"
# The registry files are written when the server ends.
wineserver -k
wineserver -w
left=$(find "$drive" -iname '*zellaro*' | sed "s|^$drive/||")
[[ -z $left ]] || fail "files left behind: $left"
# Windows Installer keeps product and upgrade codes in the registry as "packed" GUIDs.
packed() { sed 's/[{}-]//g' <<<"$1" | sed -E 's/^(.{8})(.{4})(.{4})(.{16})$/\1 \2 \3 \4/' |
  awk '{ r = ""; for (i = 1; i <= 3; ++i) { s = ""; for (j = length($i); j > 0; --j) s = s substr($i, j, 1); r = r s }
         for (j = 1; j < 16; j += 2) r = r substr($4, j + 1, 1) substr($4, j, 1); print r }'; }
codes=()
for m in "$work/a/Zellaro-$version-win64.msi" "$work/newer/Zellaro-$newer-win64.msi"; do
  mapfile -t -O "${#codes[@]}" codes < <(msiinfo export "$m" Property | tr -d '{}\r' |
    awk '$1 == "ProductCode" || $1 == "UpgradeCode" {print $2}')
done
patterns=(Zellaro)
for code in "${codes[@]}"; do
  patterns+=("$code" "$(packed "$code")")
done
for pattern in "${patterns[@]}"; do
  if grep -qi -- "$pattern" "$WINEPREFIX"/*.reg; then
    fail "the registry still holds $pattern"
  fi
done
step "done"
echo "PASS: installer: install, shortcut, entry, start, upgrade to $newer, downgrade refused, clean uninstall"
