#!/usr/bin/env bash
# Every release file of the project, built from a clean copy of the project's files, and
# SHA256SUMS over them. Two runs on one commit, in any folder, give the same bytes.
# Usage: scripts/release.sh [OUT_DIR]   (default dist)
#   SOURCE_DATE_EPOCH  the time written into the files (default: the last commit's time)
# Each kind of release file is one function below, named in `pieces`; it builds from $src into
# $out and leaves nothing else there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
take_arguments 1 "$@"
out=${1:-$root/dist}
(($# == 0)) || say_folder "release folder" "$out"
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  # The copy below has no git history, so the time is taken here.
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
  [[ -n $(git -C "$root" status --porcelain --untracked-files=normal) ]]; then
  echo "warning: the tree has changes that are not committed; these files are not the commit's" >&2
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
# The folder is emptied first: only one that is empty or holds an earlier release.
if [[ -n $(ls -A "$out") && ! -f $out/SHA256SUMS ]]; then
  echo "$out holds other files; give an empty folder or an earlier release's" >&2
  exit 1
fi
version=$(zellaro_version)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/zellaro
mkdir "$src"
bash "$root/scripts/clean-copy.sh" "$root" "$src"
# A checkout's files carry the time they were checked out, and the .deb keeps the times of those
# older than SOURCE_DATE_EPOCH.
find "$src" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# The Debian package and its debug symbols. The .buildinfo and .changes files record the build
# machine and time, so they are not release files.
debian() {
  bash "$src/scripts/package.sh" "$work/deb" >/dev/null
  cp "$work"/deb/zellaro_*.deb "$work"/deb/zellaro-dbgsym_*.deb "$out/"
}

# The Windows program as a portable zip and as an installer.
windows() {
  bash "$src/scripts/deps.sh" wixl msitools faketime zip python3
  WINDOWS_EXE_ONLY=1 bash "$src/scripts/windows.sh" "$work/win" >/dev/null
  bash "$src/win/installer/make.sh" "$work/win/win/pzellaro.exe" "$out" "$version" >/dev/null 2>"$work/make.log" ||
    { cat "$work/make.log" >&2; exit 1; }
}

# The browser program: the folder for a web server, and the one file that plays from the disk.
web() {
  bash "$src/scripts/web.sh" "$work/web" >/dev/null
  cp -r "$work/web/site" "$out/Zellaro-$version-web"
  cp "$work/web/zellaro.html" "$out/Zellaro-$version.html"
}

pieces=(debian windows web)

rm -rf "${out:?}"/*
for piece in "${pieces[@]}"; do
  start=$SECONDS
  "$piece"
  echo "-- $piece: $((SECONDS - start)) s"
done
# Paths relative to OUT_DIR, so that `sha256sum -c SHA256SUMS` works where the files are.
(cd "$out" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort | xargs -d '\n' sha256sum) >"$work/sums"
mv "$work/sums" "$out/SHA256SUMS"
cat "$out/SHA256SUMS"

# The files and sizes the documents state, measured here. The release is reproducible, so a
# size moves only with the code; a file more than this far from its stated size, or another
# list of files, fails the release until the figures are measured again.
tolerance=5
released=$(cd "$out" && find . -type f -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
released=${released% }
sizes=$(cd "$out" && find . -type f -printf '%P %s\n' | LC_ALL=C sort)
{
  while read -r file bytes; do
    echo "- \`$file\`: $bytes bytes"
  done <<<"$sizes"
  echo
  echo "- files: $released"
  echo "- how many: $(wc -w <<<"$released"), SHA256SUMS included"
  echo "- tolerance: $tolerance % of each file's stated size"
} | record_figures release-files "ZELLARO_FIGURES=1 bash scripts/release.sh"
stale=0
check_stated release-files files "$released" || { echo "FAIL: the release holds other files than the documents state" >&2; exit 1; }
check_stated release-files tolerance "$tolerance % of each file's stated size" || stale=1
while read -r file bytes; do
  check_stated_size release-files "\`$file\`" "$bytes" "$tolerance" || stale=1
done <<<"$sizes"
if ((stale != 0)); then
  echo "FAIL: the release's sizes are not the ones the documents state" >&2
  echo "(ZELLARO_FIGURES=1 bash scripts/release.sh measures them again)" >&2
  exit 1
fi
