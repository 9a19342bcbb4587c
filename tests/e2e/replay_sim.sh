#!/usr/bin/env bash
# tovar-replay on the simulated platform: whole plays of small stages with scripted keys, their
# printed outcome, the saved frames and the exit statuses.
set -euo pipefail
source "$SRC/tests/e2e/replay_common.bash"

# Runs tovar-replay and keeps its output; the exit status is in $status.
run() {
    set +e
    "$replay" "$@" >"$WORK/out" 2>"$WORK/err"
    status=$?
    set -e
}
line() { grep "^$1: " "$WORK/out" | head -1 | cut -d' ' -f2-; }
expect() {  # name value
    local got
    got=$(line "$1")
    [ "$got" = "$2" ] || fail "$1 is '$got', expected '$2' ($(tr '\n' ' ' <"$WORK/out"))"
}

# The worked example in AUTO: its note at position 0 is never pressed.
run "$fixtures/worked.sdt" --mode auto
[ $status -eq 0 ] || fail "worked example exit $status"
[ "$(cut -d: -f1 "$WORK/out" | tr '\n' ' ')" = \
  "title positions notes end great good ok bad score maxcombo gauge ratio rank timing_median timing_mean " ] ||
    fail "output lines out of order: $(cat "$WORK/out")"
expect title "Night Train Remix"
expect positions 20
expect notes 9
expect end finished
expect great 8
expect good 0
expect ok 0
expect bad 1
expect score 1600
expect maxcombo 7
expect ratio 88
expect rank '" S "'

# Every note pressed 5 ms after its time (120 BPM: position p is due at 125 p ms).
chart="-Z-X-C-V-B-ZXCVBBVCXZ--Z-X--"
printf 'Keys,,Test,Tests,,,,120,1,,,0,120,%s\r\n' "$chart" >"$WORK/keys.sdt"
{
    echo "# position ms lane"
    for ((p = 0; p < ${#chart}; p++)); do
        lane=$(expr index ZXCVB "${chart:p:1}" || true)
        [ "$lane" -gt 0 ] 2>/dev/null || continue
        echo "$((125 * p + 5)) $lane down"
        echo "$((125 * p + 60)) $lane up   # released before the next note"
        echo
    done
} >"$WORK/all-great.keys"
for keytype in 0 1 2; do
    run "$WORK/keys.sdt" --keys "$WORK/all-great.keys" --keytype $keytype
    [ $status -eq 0 ] || fail "all-great exit $status"
    expect end finished
    expect great 17
    expect bad 0
    expect maxcombo 17
    expect ratio 100
    expect rank '"MAX"'
done
# The presses' timing: all 5 ms late; with an offset of 5 the notes are due when pressed, with
# one of -20 they are due 20 ms earlier still.
run "$WORK/keys.sdt" --keys "$WORK/all-great.keys"
expect timing_median 5
expect timing_mean 5
run "$WORK/keys.sdt" --keys "$WORK/all-great.keys" --offset 5
expect great 17
expect timing_median 0
expect timing_mean 0
run "$WORK/keys.sdt" --keys "$WORK/all-great.keys" --offset -20
expect great 17
expect timing_median 25
for wrong in 301 -301 +5 1.5 ""; do
    run "$WORK/keys.sdt" --offset "$wrong"
    [ $status -eq 2 ] || fail "--offset '$wrong' exit $status"
done

# EASY halves the shown score of the same play.
run "$WORK/keys.sdt" --keys "$WORK/all-great.keys" --mode easy
expect rank '"MAX"'
score=$(line score)
run "$WORK/keys.sdt" --keys "$WORK/all-great.keys"
[ "$score" -eq $(( $(line score) / 2 )) ] || fail "EASY score $score is not half of $(line score)"

# Pressing nothing: enough notes fail the play, a short chart ends with every note BAD.
run "$WORK/keys.sdt"
expect end failed
expect great 0
expect bad 17
expect timing_median none
printf 'Short,,,,,,,120,1,,,0,120,Z-X-C\r\n' >"$WORK/short.sdt"
run "$WORK/short.sdt"
expect end finished
expect bad 3
expect gauge 8  # misses at positions 3 and 5, the last turn still judges
expect rank '" F "'

# Escape quits.
printf '300 esc down\n400 esc up\n' >"$WORK/esc.keys"
run "$WORK/keys.sdt" --keys "$WORK/esc.keys"
[ $status -eq 0 ] || fail "escape exit $status"
expect end quit

# A chart without notes played to its end: ratio 0 and rank F, no failure.
printf 'Empty,,,,,,,120,1,,,0,120,--------\r\n' >"$WORK/empty.sdt"
run "$WORK/empty.sdt"
expect end finished
expect notes 0
expect ratio 0
expect rank '" F "'

# The scrambled form loads as the game loads it.
run "$SRC/data/04_storm.sdx" --mode auto
[ $status -eq 0 ] || fail "scrambled stage exit $status: $(cat "$WORK/err")"
expect end finished
[ "$(line notes)" -gt 0 ] || fail "scrambled stage has no notes"

# Frames: one per position, then the last screen.
run "$WORK/short.sdt" --frames "$WORK/frames"
[ $status -eq 0 ] || fail "frames exit $status"
for f in 00001 00002 00003 00004 00005 end; do
    [ "$(identify -format '%wx%h' "$WORK/frames/$f.png")" = 320x320 ] || fail "frame $f"
done
[ ! -e "$WORK/frames/00006.png" ] || fail "a frame past the chart's end"
[ ! -e "$WORK/frames/00000.png" ] || fail "a frame for position 0"

# Exit statuses.
run "$WORK/missing.sdt"
[ $status -eq 1 ] || fail "missing stage exit $status"
expect end not-loaded
[ "$(wc -l <"$WORK/err")" -ge 1 ] || fail "no message for a missing stage"
printf 'not a stage\r\n' >"$WORK/bad.sdt"
run "$WORK/bad.sdt"
[ $status -eq 1 ] || fail "unreadable stage exit $status"
run --mode auto
[ $status -eq 2 ] || fail "no stage file exit $status"
for args in "--mode hard" "--keytype 3" "--keys" "--bogus" "$WORK/keys.sdt" \
            "--keys $WORK/nothere.keys"; do
    # shellcheck disable=SC2086
    run $args "$WORK/keys.sdt"
    [ $status -eq 2 ] || fail "'$args' exit $status"
    [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "'$args' message is not one line: $(cat "$WORK/err")"
done
for bad in "12 6 down" "x 1 down" "12 1 pressed" "12 1" "-5 1 down"; do
    echo "$bad" >"$WORK/bad.keys"
    run "$WORK/keys.sdt" --keys "$WORK/bad.keys"
    [ $status -eq 2 ] || fail "key file line '$bad' exit $status"
    grep -q "bad.keys:1:" "$WORK/err" || fail "no line number for '$bad': $(cat "$WORK/err")"
done
# Files that are no stage or no key file: a named pipe (an ordinary open waits for a writer for
# ever) and a file far beyond any real one are refused before they are read, with the reason.
# The timeout only turns a hang into a failure.
run_bounded() {
    set +e
    timeout 10 "$replay" "$@" >"$WORK/out" 2>"$WORK/err"
    status=$?
    set -e
    [ $status -ne 124 ] || fail "tovar-replay $* hangs"
}
mkfifo "$WORK/pipe.sdt" "$WORK/pipe.keys"
{ cat "$WORK/keys.sdt"; head -c $((5 << 20)) /dev/zero | tr '\0' ' '; } >"$WORK/huge.sdt"
for stage in pipe huge; do
    run_bounded "$WORK/$stage.sdt"
    [ $status -eq 1 ] || fail "$stage stage exit $status"
    expect end not-loaded
    grep -qF "このファイルはTovarinth用のステージデータではありません。" "$WORK/err" ||
        fail "$stage stage: no not-stage-data message: $(cat "$WORK/err")"
done
grep -qF "$WORK/huge.sdt did not load (larger than 4194304 bytes" "$WORK/err" ||
    fail "huge stage: no reason: $(cat "$WORK/err")"
run_bounded "$WORK/pipe.sdt"
grep -qF "$WORK/pipe.sdt did not load (not a regular file)" "$WORK/err" ||
    fail "pipe stage: no reason: $(cat "$WORK/err")"
{ cat "$WORK/all-great.keys"; head -c $((5 << 20)) /dev/zero | tr '\0' '#'; } >"$WORK/huge.keys"
for keys in "pipe:is not a regular file" "huge:is larger than 4194304 bytes"; do
    name=${keys%%:*}
    run_bounded "$WORK/keys.sdt" --keys "$WORK/$name.keys"
    [ $status -eq 2 ] || fail "$name key file exit $status"
    [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$name key file: $(cat "$WORK/err")"
    grep -qF "tovar-replay: $WORK/$name.keys: ${keys#*:}" "$WORK/err" ||
        fail "$name key file: $(cat "$WORK/err")"
    [ ! -s "$WORK/out" ] || fail "$name key file played: $(cat "$WORK/out")"
done
# A play from a later position: only the notes from it on are played and counted (the note at 0,
# which no play can hit, is no longer a BAD); a position past the end is a wrong argument.
for case in "1:8:8" "5:6:6" "19:0:0"; do
    IFS=: read -r from notes great <<<"$case"
    run "$fixtures/worked.sdt" --mode auto --from "$from"
    [ $status -eq 0 ] || fail "from $from: exit $status"
    expect positions 20
    expect notes "$notes"
    expect great "$great"
    expect bad 0
    expect end finished
done
for from in 20 -1 x; do
    run "$fixtures/worked.sdt" --mode auto --from "$from"
    [ $status -eq 2 ] || fail "from $from: exit $status"
    grep -q "^tovar-replay: --from is a" "$WORK/err" || fail "from $from: $(cat "$WORK/err")"
    [ ! -s "$WORK/out" ] || fail "from $from played: $(cat "$WORK/out")"
done
echo "replay_sim: ok"
