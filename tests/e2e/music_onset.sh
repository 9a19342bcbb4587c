#!/usr/bin/env bash
# The music is heard on the chart's beats: click-track stages in MIDI, in MP3 with the encoder's
# delay header and in MP3 without it are played by tovar-replay --real with SDL's disk audio
# writer, from the start and from a later position, and every click found in the written sound
# must come within 2 ms of its beat. A song whose every beat has its own pitch, played from the
# start and from position 64, must be heard as its own beats, each on its beat within 2 ms.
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

# play STAGE FROM RATE NAME: a real play of the stage from that position at that rate, its sound
# in NAME.raw and what tovar-replay printed in NAME.out.
play() {
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/$4.raw" \
        "$replay" "$stages/$1" --mode auto --real --from "$2" --rate "$3" >"$WORK/$4.out" \
        2>"$WORK/$4.err" || fail "$4 real play: $(cat "$WORK/$4.err")"
    grep -q '^end: finished$' "$WORK/$4.out" || fail "$4: the play did not finish"
}

# within NAME CHECK [MS]: the worst error the check printed is at most MS (default 2) ms.
within() {
    worst=$(sed -n 's/^max_error_ms: //p' "$WORK/$1.$2")
    echo "$1: off their beats by at most $worst ms"
    awk -v w="$worst" -v most="${3:-2.0}" 'BEGIN { exit !(w <= most) }' ||
        fail "$1: $worst ms off a beat: $(tr '\n' ' ' <"$WORK/$1.$2")"
}

# The ms of a beat at a rate.
beat_ms() { awk -v r="$1" 'BEGIN { printf "%.4f", 500 * 100 / r }'; }

# The click track has 12 beats, 4 positions each: from position 16 the last 8 are heard. At a
# rate the MIDI synthesiser plays the beats where they fall; an MP3 goes through the time
# stretch, which places a sharp click within 3 ms of its time at 75 and 150 % (README).
for kind in mid mp3 notag; do
    for case in 0:100 16:100 16:75 16:150; do
        from=${case%:*} rate=${case#*:}
        name=${kind}_from${from}_at$rate
        play "click_$kind.sdt" "$from" "$rate" "$name"
        "$python" "$SRC/tests/e2e/music_onsets.py" "$WORK/$name.raw" 2 "$WORK/$name.out" \
            "$(beat_ms "$rate")" $((12 - from / 4)) >"$WORK/$name.onsets" ||
            fail "$name: $(cat "$WORK/$name.onsets")"
        most=2.0
        [ "$kind" != mid ] && [ "$rate" != 100 ] && most=3.0
        within "$name" onsets "$most"
    done
done

# The pitched song played whole gives each beat's pitch as the soundfont sounds it; from
# position 64 (beat 16) at 100 and 75 %, and from the start at 150 %, the first tones must be
# their beats by their pitch, each on its beat.
play click_pitch.sdt 0 100 pitch_from0
"$python" "$SRC/tests/e2e/music_tones.py" "$WORK/pitch_from0.raw" 2 "$WORK/pitch_from0.out" 500 \
    0 24 >"$WORK/pitch_from0.tones" || fail "pitch from 0: $(cat "$WORK/pitch_from0.tones")"
within pitch_from0 tones
for case in 64:100 64:75 0:150; do
    from=${case%:*} rate=${case#*:}
    name=pitch_from${from}_at$rate
    play click_pitch.sdt "$from" "$rate" "$name"
    "$python" "$SRC/tests/e2e/music_tones.py" "$WORK/$name.raw" 2 "$WORK/$name.out" \
        "$(beat_ms "$rate")" $((from / 4)) 6 "$WORK/pitch_from0.tones" >"$WORK/$name.tones" ||
        fail "$name: $(cat "$WORK/$name.tones")"
    within "$name" tones
done
echo "music_onset: ok"
