#!/usr/bin/env bash
# tovar-replay --rate on the simulated platform: a key file whose times are all scaled by
# 100/RATE is judged at that rate exactly as the unscaled one at 100 % (every printed line the
# same), the unscaled one is not, and a rate that is no multiple of 5 from 50 to 150 is refused
# by tovar-replay and tovar_orb alike.
set -euo pipefail
source "$SRC/tests/e2e/replay_common.bash"

# A key file of presses of every lane, some quick, some held, at song times that are multiples
# of 3 ms: those are whole real milliseconds at 75 % (x 4/3) and at 150 % (x 2/3) alike.
# scale NUM DEN writes the same presses at t x NUM / DEN.
keys() {
    local num=$1 den=$2 t=0 i lane
    for ((i = 0; i < 700; i++)); do
        t=$((t + 3 * (5 + i * 7 % 11)))
        lane=$((1 + i * 3 % 5))
        echo "$((t * num / den)) $lane down"
        echo "$(((t + 3 * (4 + i % 5)) * num / den)) $lane up"
    done
}
keys 1 1 >"$WORK/at100.keys"
keys 4 3 >"$WORK/at75.keys"
keys 2 3 >"$WORK/at150.keys"

played=0
for stage in "$BIN"/data/*.sdt "$fixtures/worked.sdt"; do
    for mode in normal easy; do
        "$replay" "$stage" --mode "$mode" --keys "$WORK/at100.keys" >"$WORK/ref.out" 2>"$WORK/err" ||
            fail "$stage at 100 %: exit $?"
        grep -q '^great: [1-9]' "$WORK/ref.out" || grep -q '^ok: [1-9]' "$WORK/ref.out" ||
            fail "$stage: the key file judges nothing, so it proves nothing"
        for rate in 75 150; do
            "$replay" "$stage" --mode "$mode" --rate "$rate" --keys "$WORK/at$rate.keys" \
                >"$WORK/scaled.out" 2>"$WORK/err" || fail "$stage at $rate %: exit $?"
            diff -u "$WORK/ref.out" "$WORK/scaled.out" >&2 ||
                fail "$(basename "$stage") $mode at $rate %: the scaled keys judged otherwise"
            "$replay" "$stage" --mode "$mode" --rate "$rate" --keys "$WORK/at100.keys" \
                >"$WORK/unscaled.out" 2>"$WORK/err" || fail "$stage at $rate % unscaled: exit $?"
            if cmp -s "$WORK/ref.out" "$WORK/unscaled.out"; then
                fail "$(basename "$stage") $mode at $rate %: the unscaled keys judged the same"
            fi
            played=$((played + 1))
        done
    done
done
[ $played -ge 8 ] || fail "only $played plays compared"

# From a later position: the keys count from that position's time, at the rate as at 100 %.
"$replay" "$BIN/data/02_neon.sdt" --from 64 --keys "$WORK/at100.keys" >"$WORK/ref.out"
for rate in 75 150; do
    "$replay" "$BIN/data/02_neon.sdt" --from 64 --rate $rate --keys "$WORK/at$rate.keys" \
        >"$WORK/scaled.out"
    diff -u "$WORK/ref.out" "$WORK/scaled.out" >&2 || fail "--from 64 at $rate %: judged otherwise"
done

# Wrong rates: status 2 and a reason naming the value, from both programs.
for bad in 45 155 77 0 -75 abc "" 100.0 "75 " 4294967371; do
    set +e
    "$replay" "$fixtures/worked.sdt" --rate "$bad" >"$WORK/out" 2>"$WORK/err"
    status=$?
    "$BIN/tovar_orb" --play "$fixtures/worked.sdt" --rate "$bad" >"$WORK/game.out" 2>"$WORK/game.err"
    gameStatus=$?
    set -e
    [ $status -eq 2 ] || fail "tovar-replay --rate '$bad': exit $status"
    [ $gameStatus -eq 2 ] || fail "tovar_orb --rate '$bad': exit $gameStatus"
    grep -qF -- "--rate is a percentage from 50 to 150 in steps of 5, not \"$bad\"" "$WORK/err" ||
        fail "tovar-replay --rate '$bad' said: $(cat "$WORK/err")"
    grep -qF -- "--rate is a percentage from 50 to 150 in steps of 5, not \"$bad\"" \
        "$WORK/game.err" || fail "tovar_orb --rate '$bad' said: $(cat "$WORK/game.err")"
    [ ! -s "$WORK/out" ] || fail "tovar-replay --rate '$bad' played"
done
set +e
"$BIN/tovar_orb" --rate 75 >/dev/null 2>"$WORK/game.err"
status=$?
set -e
[ $status -eq 2 ] && grep -qF -- "--rate needs --play FILE" "$WORK/game.err" ||
    fail "tovar_orb --rate without --play: exit $status, $(cat "$WORK/game.err")"
# Read whole first: grep -q stops at the first match, and a help longer than a pipe's write
# would then end the program with SIGPIPE, which pipefail reports as a failure.
help=$("$replay" --help)
grep -qF -- "--rate PERCENT" <<<"$help" || fail "tovar-replay --help names no --rate"
help=$("$BIN/tovar_orb" --help)
grep -qF -- "--rate PERCENT" <<<"$help" || fail "tovar_orb --help names no --rate"
echo "replay_rate: $played plays judged alike"
