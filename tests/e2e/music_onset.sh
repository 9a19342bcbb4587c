#!/usr/bin/env bash
# The music is heard on the chart's beats: click-track stages in MIDI, in MP3 with the encoder's
# delay header and in MP3 without it are played by tovar-replay --real with SDL's disk audio
# writer, and every click found in the written sound must come within 2 ms of its beat.
#
# How a frame of the written file maps to the game's clock: the disk writer writes each mix the
# moment it is mixed, then sleeps about a buffer's time; before the first mix it writes silence
# while the output is still paused at its opening. tovar-replay prints how many frames the mixer
# handed over in all (so the file's frames beyond those are that leading silence), which of them
# was the music's first and the tick, with its fraction, at which the mixer handed it over. The
# writer runs a little ahead of real time, so the file is no clock after that: a sound device
# plays one frame after another at the output's rate, so a frame is heard its distance from the
# music's first frame, at that rate, after that tick. The chart's beats are due at the play's
# start tick plus 500 ms a beat (120 BPM, no rounding). The synthesiser plays MIDI events on its
# 64-frame blocks, so MIDI clicks come up to 1.5 ms apart from one another by themselves.
set -euo pipefail
source "$SRC/tests/e2e/replay_common.bash"
source "$SRC/tests/e2e/e2e_common.bash"
require lame
private_user_folders

stages=$WORK/click
"$SRC/scripts/make_demo_data" --click-stages "$stages" >/dev/null || fail "click stages"

for kind in mid mp3 notag; do
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/$kind.raw" \
        "$replay" "$stages/click_$kind.sdt" --mode auto --real >"$WORK/$kind.out" \
        2>"$WORK/$kind.err" || fail "$kind real play: $(cat "$WORK/$kind.err")"
    grep -q '^end: finished$' "$WORK/$kind.out" || fail "$kind: the play did not finish"
    "$python" "$SRC/tests/e2e/music_onsets.py" "$WORK/$kind.raw" 2 "$WORK/$kind.out" 500 12 \
        >"$WORK/$kind.onsets" || fail "$kind: $(cat "$WORK/$kind.onsets")"
    worst=$(sed -n 's/^max_error_ms: //p' "$WORK/$kind.onsets")
    echo "$kind: clicks off their beats by at most $worst ms"
    awk -v w="$worst" 'BEGIN { exit !(w <= 2.0) }' ||
        fail "$kind: a click is $worst ms off its beat: $(tr '\n' ' ' <"$WORK/$kind.onsets")"
done
echo "music_onset: ok"
