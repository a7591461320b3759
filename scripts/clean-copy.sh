#!/usr/bin/env bash
# Copies the project's files from ROOT into DEST (which must exist): in a git checkout what git
# tracks or would track, so no build folder of a developer's can leak in; in an unpacked tarball
# everything but those. The release files are built from such a copy.
# Usage: clean-copy.sh ROOT DEST
set -euo pipefail
source "$(dirname "$0")/common.sh"
take_arguments 2 "$@"
(($# == 2)) || refuse_call "needs ROOT and DEST"
root=$1
dest=$2
[[ -d $dest ]] || refuse_call "no folder $dest"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do if [[ -e $f || -L $f ]]; then printf '%s\0' "$f"; fi; done |
    tar --null --files-from=- -cf -) | tar -C "$dest" -xf -
else
  tar -C "$root" --exclude='./build*' --exclude='./dist' -cf - . | tar -C "$dest" -xf -
fi
