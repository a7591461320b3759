#!/usr/bin/env bash
# Every script in scripts/ answers --help with its usage and status 0, and refuses an unknown
# option, a word too many or a missing folder with its usage on standard error and status 2,
# before it installs, builds or creates anything.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect STATUS WHERE TEXT SCRIPT ARG...: the script's status, and TEXT in its stdout or stderr.
expect() {
  local status=$1 where=$2 text=$3 script=$4 got
  shift 4
  ls -A "$root" >"$out/before"
  bash "$root/scripts/$script" "$@" >"$out/stdout" 2>"$out/stderr" </dev/null
  got=$?
  ls -A "$root" >"$out/after"
  local call="$script${*:+ $*}"
  ((got == status)) || fail "$call: status $got, not $status ($(head -c 300 "$out/stderr"))"
  grep -qF -- "$text" "$out/$where" || fail "$call: no \"$text\" on $where"
  cmp -s "$out/before" "$out/after" || fail "$call: created $(comm -13 "$out/before" "$out/after" | tr '\n' ' ')"
}

for path in "$root"/scripts/*.sh; do
  script=$(basename "$path")
  expect 0 stdout "Usage:" "$script" --help
  expect 0 stdout "Usage:" "$script" -h
  expect 2 stderr "unknown option --no-such-option" "$script" --no-such-option
  expect 2 stderr "Usage:" "$script" --no-such-option
done

# A word too many, or one taken for something it is not.
expect 2 stderr "no action build" web.sh build build-web
expect 2 stderr "too many arguments" web.sh test a b
expect 2 stderr "too many arguments" run.sh build
expect 2 stderr "too many arguments" test.sh now
expect 2 stderr "too many arguments" windows.sh a b
expect 2 stderr "too many arguments" wayland.sh a b c
expect 2 stderr "too many arguments" check-format.sh --fix now
expect 2 stderr "needs a build folder" build.sh
expect 2 stderr "needs a NAME" build.sh --target
expect 2 stderr "not a cmake option: Release" build.sh "$out/b" Release
expect 2 stderr "needs ROOT and DEST" clean-copy.sh "$root"
expect 2 stderr "no folder" clean-copy.sh "$root" "$out/missing"

# test.sh's usage names every stage it runs.
test_usage=$(bash "$root/scripts/test.sh" --help)
while read -r stage; do
  grep -qF -- "$stage" <<<"$test_usage" || fail "test.sh --help does not name its stage \"$stage\""
done < <(sed -n 's/^begin "\(.*\)"$/\1/p' "$root/scripts/test.sh")

((failures == 0)) && echo "every script answers --help and refuses what it does not take"
exit $((failures > 0))
