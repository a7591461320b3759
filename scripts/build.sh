#!/usr/bin/env bash
# Configures and builds one build folder, taking no more jobs than scripts/common.sh allows.
# Usage: scripts/build.sh [--target NAME] DIR [CMAKE_OPTION...]
#   --target NAME  builds only NAME and what it needs (pzellaro, session_tests, ...)
#   CMAKE_OPTION   handed to cmake as it stands, for example -DCMAKE_BUILD_TYPE=Release
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
target=()
case ${1:-} in
  -h | --help) script_usage; exit 0 ;;
  --target)
    (($# >= 2)) || refuse_call "--target needs a NAME"
    target=(--target "$2")
    shift 2
    ;;
esac
(($# >= 1)) || refuse_call "needs a build folder"
[[ $1 != -* ]] || refuse_call "unknown option $1"
dir=$1
shift
for option in "$@"; do
  [[ $option == -* ]] || refuse_call "not a cmake option: $option"
done
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" --parallel "$(build_jobs)" "${target[@]}"
