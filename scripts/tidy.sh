#!/usr/bin/env bash
# Runs clang-tidy (config in .clang-tidy) over the project's own sources listed in
# BUILD_DIR/compile_commands.json, in parallel; fails on any finding. A source found clean is
# not checked again while its compile command, its own text, every header it includes (as the
# last build recorded them), the .clang-tidy files and clang-tidy itself stay the same.
# Usage: scripts/tidy.sh [BUILD_DIR]   (default build)
#   ZELLARO_TIDY_ALL=1   checks every source, found clean before or not
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
take_arguments 1 "$@"
build=${1:-$root/build}
(($# == 0)) || say_folder "build folder" "$build"
build=$(cd "$build" && pwd)
[[ -f $build/compile_commands.json ]] || { echo "no $build/compile_commands.json; build first" >&2; exit 1; }
tidy=clang-tidy-14
command -v "$tidy" >/dev/null || tidy=clang-tidy

# Generated sources (embedded catalogue, Qt's moc files) live in the build folder and are skipped.
sources="^$root/(model|view|session|qt|win|tests|bench|tools)/"
clean=$build/tidy-clean
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
mkdir -p "$clean"
[[ ${ZELLARO_TIDY_ALL:-0} == 1 ]] && rm -f "$clean"/*

# One line per source, "KEY FILE": KEY hashes everything its findings depend on. The headers are
# ninja's record of what the compiler read; a source whose record is missing or stale gets a key
# that is never clean, so it is always checked.
ninja -C "$build" -t deps >"$logs/deps.txt" 2>/dev/null || : >"$logs/deps.txt"
plan=$(python3 - "$build/compile_commands.json" "$logs/deps.txt" "$sources" "$("$tidy" --version)" "$root" <<'PY'
import hashlib, json, os, re, sys
commands, recorded, pattern, version, root = sys.argv[1:6]
deps, current, valid = {}, None, False
for line in open(recorded, encoding="utf-8", errors="surrogateescape"):
    if not line.startswith(" "):
        current, _, rest = line.partition(": ")
        valid = "(VALID)" in rest
        deps[current] = [] if valid else None
    elif line.strip() and deps.get(current) is not None:
        deps[current].append(line.strip())
digests = {}
def digest(path):
    if path not in digests:
        try:
            with open(path, "rb") as f:
                digests[path] = hashlib.sha256(f.read()).hexdigest()
        except OSError:
            digests[path] = "missing"
    return digests[path]
configs = sorted(os.path.join(d, ".clang-tidy") for d, _, files in os.walk(root)
                 if ".clang-tidy" in files and not os.path.relpath(d, root).startswith("build"))
common = [version, pattern] + [c + " " + digest(c) for c in configs]
for entry in json.load(open(commands)):
    file = entry["file"]
    if not re.match(pattern, file):
        continue
    found = re.search(r"(?:^|\s)-o\s+(\S+)", entry["command"])
    headers = deps.get(found.group(1)) if found else None
    key = hashlib.sha256()
    for part in common + [entry["directory"], entry["command"], file, digest(file)]:
        key.update(part.encode() + b"\0")
    if headers is None:
        key.update(os.urandom(16))
    else:
        for header in headers:
            key.update((header + " " + digest(header)).encode() + b"\0")
    print(key.hexdigest(), file)
PY
)
[[ -n $plan ]] || { echo "no sources of the project in $build/compile_commands.json" >&2; exit 1; }
# Only this build's keys are kept.
for mark in "$clean"/*; do
  [[ -e $mark ]] || continue
  grep -q "^${mark##*/} " <<<"$plan" || rm -f "$mark"
done
todo=$(while read -r key file; do [[ -e $clean/$key ]] || echo "$key $file"; done <<<"$plan")
echo "clang-tidy: $(grep -c . <<<"$todo" || true) of $(wc -l <<<"$plan") sources to check, the others found clean before"
export tidy build sources logs clean
# shellcheck disable=SC2016 # expanded by the shell xargs starts
if [[ -n $todo ]] && ! xargs -P "$(build_jobs)" -L 1 bash -c \
  '"$tidy" -p "$build" --quiet --header-filter="$sources" "$1" >"$logs/$0.log" 2>&1 && touch "$clean/$0"' \
  <<<"$todo"; then
  # Findings with their source lines and notes, without colours, commands and counts.
  cat "$logs"/*.log | sed -e 's/\x1b\[[0-9;]*m//g' \
    | grep -vE '^(/usr/bin/clang-tidy|clang-tidy-|[0-9]+ warnings? (and [0-9]+ errors? )?generated|Suppressed [0-9]+ warnings|Use -header-filter|Error while processing)' \
    | grep -vE '^$' | head -n 300 >&2
  echo "clang-tidy: $(cat "$logs"/*.log | sed -e 's/\x1b\[[0-9;]*m//g' | grep -cE '(warning|error): .*\[') findings" >&2
  exit 1
fi
echo "clang-tidy: no findings"
