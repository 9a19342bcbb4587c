#!/usr/bin/env bash
# tovar-replay prints words of a key file, option values and stage titles without their control
# characters (an escape sequence would retitle or clear the terminal) and cuts a long word short:
# a 3 MB word of a key file is not echoed whole.
set -euo pipefail
source "$SRC/tests/e2e/replay_common.bash"

run() {
    set +e
    "$replay" "$@" >"$WORK/out" 2>"$WORK/err"
    status=$?
    set -e
}
# clean WHAT FILE: no control character but the line ends, and short lines only.
clean() {
    if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$2"; then
        fail "$1: a control character reached the terminal: $(od -c "$2" | head -5)"
    fi
    local longest
    longest=$(awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }' "$2")
    ((longest < 400)) || fail "$1: a line of $longest characters"
}

printf 'Keys,,Test,Tests,,,,120,1,,,0,120,Z-X-C\r\n' >"$WORK/stage.sdt"
esc=$'\x1b'
bel=$'\x07'

# A key file's word that would retitle the terminal, then one of 3 MB.
printf '100 %s]0;owned%s down\n' "$esc" "$bel" >"$WORK/title.keys"
run "$WORK/stage.sdt" --keys "$WORK/title.keys"
[ $status -eq 2 ] || fail "an escape sequence as a key: exit $status"
clean "escape sequence as a key" "$WORK/err"
grep -qF '"?]0;owned?" is not a lane 1..5, esc or p' "$WORK/err" || fail "not named: $(cat "$WORK/err")"

{ printf '100 1 '; head -c 3000000 /dev/zero | tr '\0' 'w'; printf '\n'; } >"$WORK/long.keys"
run "$WORK/stage.sdt" --keys "$WORK/long.keys"
[ $status -eq 2 ] || fail "a 3 MB word: exit $status"
clean "3 MB word" "$WORK/err"
grep -qF "\"$(printf 'w%.0s' $(seq 40))...\" is neither down nor up" "$WORK/err" ||
    fail "the long word is not cut to 40 characters: $(head -c 300 "$WORK/err")"

# Option values and a file name with escape sequences.
for args in "--mode ${esc}[2J" "--keytype ${esc}c" "--offset ${esc}[31m5" "--from 1${bel}" \
    "--scale ${esc}]2;x${bel}" "--${esc}[2J"; do
    read -ra words <<<"$args"
    run "$WORK/stage.sdt" "${words[@]}"
    [ $status -eq 2 ] || fail "$args: exit $status"
    clean "option $args" "$WORK/err"
done
run "$WORK/stage.sdt" --mode "$(head -c 100000 /dev/zero | tr '\0' 'e')"
clean "a long option value" "$WORK/err"
run "$WORK/no${esc}[2Jsuch.sdt"
[ $status -eq 1 ] || fail "a missing stage file: exit $status"
clean "a missing stage file's name" "$WORK/err"
grep -qF 'no?[2Jsuch.sdt' "$WORK/err" || fail "the file is not named: $(cat "$WORK/err")"

# A stage title with an escape sequence, on standard output.
printf 'Evil%s]0;owned%s Title,,Test,Tests,,,,120,1,,,0,120,Z-X-C\r\n' "$esc" "$bel" \
    >"$WORK/evil.sdt"
run "$WORK/evil.sdt" --mode auto
[ $status -eq 0 ] || fail "the stage with an escape in its title: exit $status"
clean "a stage title" "$WORK/out"
grep -qF 'title: Evil?]0;owned? Title' "$WORK/out" || fail "title: $(cat "$WORK/out")"
echo "words, values and titles reach the terminal without control characters"
