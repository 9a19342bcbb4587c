#!/usr/bin/env bash
# tovar-replay --real: a MIDI stage and an MP3 stage played in real time in a real window, the
# music written by SDL's disk audio driver. The sound must not be silent, the play must end as
# in the simulation, and a screenshot taken mid-play must show the playfield.
set -euo pipefail
source "$SRC/tests/e2e/replay_common.bash"

# Whether a raw signed 16-bit sound file holds sound: loud samples, and many of them.
audible() {
    python3 - "$1" <<'PY'
import array, sys
samples = array.array("h")
with open(sys.argv[1], "rb") as f:
    samples.frombytes(f.read())
loud = sum(1 for s in samples if abs(s) > 1000)
print(f"{len(samples)} samples, {loud} loud", file=sys.stderr)
sys.exit(0 if len(samples) > 0 and loud > len(samples) // 20 else 1)
PY
}

for kind in midi mp3; do
    stage=$fixtures/$kind.sdt
    "$replay" "$stage" --mode auto >"$WORK/$kind.sim" 2>/dev/null || fail "$kind simulated play"
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/$kind.raw" \
        "$replay" "$stage" --mode auto --real >"$WORK/$kind.real" 2>"$WORK/$kind.err" &
    pid=$!
    # Mid-play: "Here We Go!" takes about 1.8 s, the chart about 9 s (MIDI) or 7 s (MP3).
    sleep 6
    import -window root "$WORK/$kind.png"
    wait $pid || fail "$kind real play exit: $(cat "$WORK/$kind.err")"
    # The same end with every note judged. A real play on a busy machine may now and then
    # take a note as GOOD instead of GREAT, so the split of the judgements is not compared.
    for name in title positions notes end bad; do
        [ "$(grep "^$name: " "$WORK/$kind.sim")" = "$(grep "^$name: " "$WORK/$kind.real")" ] ||
            fail "$kind: $name differs: $(tr '\n' ' ' <"$WORK/$kind.real")"
    done
    audible "$WORK/$kind.raw" || fail "$kind: the music is silent"
    # The stage's backdrop (dark green) fills the playfield of the window, somewhere on screen.
    green=$(convert "$WORK/$kind.png" -fill black +opaque 'rgb(0,90,0)' -fill white \
        -opaque 'rgb(0,90,0)' -format '%[fx:round(mean*w*h)]' info:)
    [ "$green" -gt 40000 ] ||
        fail "$kind: no playfield on the screenshot ($green)"
done
echo "replay_real: ok"
