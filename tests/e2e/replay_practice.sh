#!/usr/bin/env bash
# tovar-replay --practice on the simulated platform: it loops the section until the key file's
# esc and prints the finished passes and their tally; a key file scaled by 100/RATE judges every
# pass at that rate as the unscaled one at 100 %; a section that is no section, --from with it
# and a key file without an esc are refused.
set -euo pipefail
source "$SRC/tests/e2e/replay_common.bash"

stage=$BIN/data/01_morning.sdt
# Measure 2 of the first demo stage at 100 BPM: a pass is its lead-in measure, the section and
# three positions, 35 positions of 150 ms, 5250 ms: whole real milliseconds at 75 %.
# keys NUM DEN: presses of every lane at song times that are multiples of 3 ms, for three passes
# and a half, then esc; each time scaled by NUM / DEN.
keys() {
    local num=$1 den=$2 t=0 i lane
    for ((i = 0; t < 18000; i++)); do
        t=$((t + 3 * (5 + i * 7 % 11)))
        lane=$((1 + i * 3 % 5))
        echo "$((t * num / den)) $lane down"
        echo "$(((t + 3 * (4 + i % 5)) * num / den)) $lane up"
    done
    echo "$((18000 * num / den)) esc down"
}
keys 1 1 >"$WORK/at100.keys"
keys 4 3 >"$WORK/at75.keys"

"$replay" "$stage" --practice 3-3 --keys "$WORK/at100.keys" >"$WORK/ref.out" 2>"$WORK/err" ||
    fail "at 100 %: exit $? $(cat "$WORK/err")"
grep -qx 'passes: 3' "$WORK/ref.out" || fail "not three passes: $(cat "$WORK/ref.out")"
grep -qx 'end: quit' "$WORK/ref.out" || fail "the loop did not end at the esc"
grep -qx 'notes: 12' "$WORK/ref.out" || fail "not 3 x 4 notes: $(grep notes "$WORK/ref.out")"
grep -q '^great: [1-9]' "$WORK/ref.out" || fail "the key file judges nothing, so it proves nothing"
"$replay" "$stage" --practice 3-3 --rate 75 --keys "$WORK/at75.keys" >"$WORK/scaled.out" \
    2>"$WORK/err" || fail "at 75 %: exit $?"
grep -q '^timing_median: -\?[0-9]' "$WORK/ref.out" || fail "no timing over the passes"
diff -u "$WORK/ref.out" "$WORK/scaled.out" >&2 || fail "the scaled keys judged otherwise"

for bad in "--practice 3" "--practice 5-2" "--practice 0-2" "--practice 1-127" "--practice 2-3 --from 16"; do
    # shellcheck disable=SC2086
    if "$replay" "$stage" $bad --keys "$WORK/at100.keys" >/dev/null 2>"$WORK/err"; then
        fail "$bad was taken"
    fi
done
printf '100 1 down\n' >"$WORK/noesc.keys"
if "$replay" "$stage" --practice 3-3 --keys "$WORK/noesc.keys" >/dev/null 2>"$WORK/err"; then
    fail "a loop without an esc to end it was started"
fi
grep -q 'esc' "$WORK/err" || fail "no reason given: $(cat "$WORK/err")"
echo "ok"
