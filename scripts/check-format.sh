#!/usr/bin/env bash
# Fails when any project source differs from what clang-format-14 makes of it; lists those files.
# Usage: scripts/check-format.sh [--fix]   (--fix rewrites them instead)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
fix=false
case ${1:-} in
  --fix) fix=true; shift ;;
esac
take_arguments 0 "$@"
cd "$root"
format=clang-format-14
command -v "$format" >/dev/null || format=clang-format

mapfile -d '' files < <(find model view session qt win web tests bench tools \
  \( -name 'build*' -prune \) -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) \
  -print0 2>/dev/null | sort -z)

if $fix; then
  "$format" -i "${files[@]}"
  exit 0
fi

bad=()
for f in "${files[@]}"; do
  if ! "$format" --dry-run --Werror "$f" >/dev/null 2>&1; then
    bad+=("$f")
  fi
done
if ((${#bad[@]} > 0)); then
  echo "Not formatted (run scripts/check-format.sh --fix):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "${#files[@]} files formatted"
