#!/usr/bin/env bash
# How one of our tools answers for its usage: help_test.sh NAME COMMAND...
# --help and -h print the usage to standard output and end with status 0; an unknown option
# prints the reason and the usage to standard error and ends with status 2, doing nothing else.
set -euo pipefail
name=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $name $*"
    failures=$((failures + 1))
}

# arguments | status | stream with the usage | the other stream
cases=(
    "--help|0|out|err"
    "-h|0|out|err"
    "--no-such-option|2|err|out"
    "-q|2|err|out"
)
for case in "${cases[@]}"; do
    IFS='|' read -r args want usage_in other <<<"$case"
    status=0
    # shellcheck disable=SC2086
    (cd "$work" && "$@" $args) >"$work/out" 2>"$work/err" </dev/null || status=$?
    [ "$status" -eq "$want" ] || fail "$args: status $status, not $want"
    # Help starts with the usage line; an error may put its reason before it.
    if [ "$usage_in" = out ]; then
        head -1 "$work/out" | grep -q "^usage: .*$name" || fail "$args: no usage line first"
    else
        grep -q "usage: .*$name" "$work/err" || fail "$args: no usage on stderr"
    fi
    [ ! -s "$work/$other" ] || fail "$args: std$other is not empty: $(head -3 "$work/$other")"
    if [ "$want" -ne 0 ]; then
        grep -qF -- "$args" "$work/err" || fail "$args: the message does not name it"
    fi
done
# -h and --help print the same.
(cd "$work" && "$@" --help) >"$work/long" 2>&1 || true
(cd "$work" && "$@" -h) >"$work/short" 2>&1 || true
cmp -s "$work/long" "$work/short" || fail "-h and --help differ"
# With the release's version given: --version prints "NAME (Tovarinth ORB) VERSION" first, on
# standard output only, and ends with status 0.
if [ -n "${TOVAR_VERSION:-}" ]; then
    status=0
    (cd "$work" && "$@" --version) >"$work/out" 2>"$work/err" </dev/null || status=$?
    [ "$status" -eq 0 ] || fail "--version: status $status"
    [ "$(head -1 "$work/out")" = "$name (Tovarinth ORB) $TOVAR_VERSION" ] ||
        fail "--version: first line $(head -1 "$work/out")"
    grep -q "MIT" "$work/out" || fail "--version: no licence"
    [ ! -s "$work/err" ] || fail "--version: stderr is not empty: $(head -3 "$work/err")"
fi
[ "$failures" -eq 0 ] && echo "$name: usage ok"
exit "$((failures > 0))"
