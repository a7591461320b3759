#!/usr/bin/env bash
# The files a Windows player downloads, made from one built pzellaro.exe:
#   Zellaro-VERSION-win64.zip  pzellaro.exe, LICENSE.txt, LIESMICH.txt
#   Zellaro-VERSION-win64.msi  the installer (wixl)
# Both are byte-identical for the same exe, version and SOURCE_DATE_EPOCH (default: the last
# commit's time), so they can be checked against SHA256SUMS.
# Usage: win/installer/make.sh PZELLARO_EXE OUT_DIR [VERSION]   (default: CMake's project version)
# Needs wixl, msitools, faketime, zip and python3 (scripts/windows.sh and release.sh install them).
#   ZELLARO_MSI_ONLY=1 makes the installer only (the installer test's other versions)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=$1
out=$2
source "$root/scripts/common.sh"
version=${3:-$(zellaro_version)}
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "not a version: $version" >&2; exit 1; }
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
name=Zellaro-$version-win64

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# Every input with the same time and mode: the zip and the MSI's cabinet keep both.
cp "$exe" "$stage/pzellaro.exe"
cp "$root/assets/icon/zellaro.ico" "$stage/zellaro.ico"
# Windows' editors read the texts with CRLF; the BOM tells older ones they are UTF-8.
to_windows_text() { printf '\357\273\277' && sed 's/$/\r/' "$1"; }
to_windows_text "$root/LICENSE" >"$stage/LICENSE.txt"
# Written by the build from LIESMICH.txt.in, beside the exe.
readme=$(dirname "$exe")/LIESMICH.txt
[[ -f $readme ]] || { echo "no $readme: give the pzellaro.exe of a build folder" >&2; exit 1; }
to_windows_text "$readme" >"$stage/LIESMICH.txt"
chmod 644 "$stage"/*
touch -d "@$SOURCE_DATE_EPOCH" "$stage"/*

if [[ ${ZELLARO_MSI_ONLY:-0} != 1 ]]; then
  rm -f "$out/$name.zip"
  # -X: no uid, gid or extra time fields; UTC, as zip stores local DOS times.
  (cd "$stage" && TZ=UTC zip -q -X -9 "$out/$name.zip" pzellaro.exe LIESMICH.txt LICENSE.txt)
fi

# Product code from the version, so each version has its own and a rebuild the same; package
# code from the package's inputs. wixl and msibuild write the time they run: faketime fixes it.
uuid5() { python3 -c 'import sys, uuid; print("{%s}" % str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' "$@"; }
upgrade_code=$(sed -n 's/.*UpgradeCode="{\([0-9A-F-]*\)}".*/\1/p' "$here/zellaro.wxs")
product_code=$(uuid5 "$upgrade_code" "product-$version")
inputs=$(cat "$here/zellaro.wxs" "$stage/pzellaro.exe" "$stage/zellaro.ico" | sha256sum | cut -c1-64)
package_code=$(uuid5 "$upgrade_code" "package-$version-$inputs")
msi=$out/$name.msi
rm -f "$msi"
fake=(env TZ=UTC faketime -f "@$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')")
# wixl takes the sources relative to where it runs.
(cd "$stage" && "${fake[@]}" wixl -a x64 -D Version="$version" -D ProductCode="$product_code" -o "$msi" \
  "$here/zellaro.wxs")
# wixl leaves the template at 1033, the exe unversioned (with a hash row instead) and a random
# package code.
"${fake[@]}" msibuild "$msi" -s "Zellaro $version" "Zellaro-Entwickler" "x64;1031" "$package_code"
"${fake[@]}" msibuild "$msi" \
  -q "UPDATE \`File\` SET \`Version\` = '$version.0' WHERE \`File\` = 'pzellaro.exe'" \
  -q "DELETE FROM \`MsiFileHash\` WHERE \`File_\` = 'pzellaro.exe'"
ls "$out/$name".*
