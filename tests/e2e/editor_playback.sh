#!/usr/bin/env bash
# The real qxe plays the stage's music from the cursor's row with SDL's disk audio writer: a
# stage whose song says each beat by its own pitch (MIDI, and the same beats as tones in an
# MP3), F6 on row 64 (beat 16): the tones recorded are beats 16, 17, 18, ... by their pitch,
# 500 ms apart at 100 %, 667 ms apart at 75 % (Shift+F6), within 3 ms. A screenshot during the
# playback shows the play line over the grid. Screenshots are kept in $WORK/shots.
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
source "$SRC/tests/e2e/editor_common.bash"
require xdotool import convert lame
[ -x "$BIN/qxe" ] || fail "no qxe in $BIN"
[ -x "$BIN/tovar-replay" ] || fail "no tovar-replay in $BIN"

rm -rf "$WORK" && mkdir -p "$WORK/shots" "$WORK/runtime"
chmod 700 "$WORK/runtime"
export XDG_RUNTIME_DIR=$WORK/runtime
private_user_folders
stages=$WORK/click
"$SRC/scripts/make_demo_data" --click-stages "$stages" >/dev/null || fail "click stages"

editor=""
trap '[ -n "$editor" ] && kill "$editor" 2>/dev/null || true' EXIT

# The keys of the MIDI song's beats as the soundfont sounds them, from a whole play by the game;
# the MP3's tones are their keys exactly.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/whole.raw" "$BIN/tovar-replay" \
    "$stages/click_pitch.sdt" --mode auto --real >"$WORK/whole.out" 2>"$WORK/whole.err" ||
    fail "the whole play: $(cat "$WORK/whole.err")"
"$python" "$SRC/tests/e2e/music_tones.py" "$WORK/whole.raw" 2 "$WORK/whole.out" 500 0 24 \
    >"$WORK/mid.keys" || fail "the whole play's tones: $(cat "$WORK/mid.keys")"
for beat in $(seq 0 23); do echo "key $beat: $((60 + beat))"; done >"$WORK/mp3.keys"

# play STAGE RATE NAME: the stage opened in qxe, the cursor put on row 64 by the keys, Shift+F6
# until the rate, F6; the sound in NAME.raw, a screenshot during the playback in NAME.png.
play() {
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/$3.raw" "$BIN/qxe" "$stages/$1" \
        >"$WORK/$3.log" 2>&1 &
    editor=$!
    wait_named "^QXE -Tovarinth Stage Editor- : $1\$" || fail "$3: no editor window"
    main_window=$named
    sleep 1
    # A click on the first cell gives the grid the keys (the note it puts there is undone); Page
    # Down three times and Down four times take the cursor to row 64.
    xdotool mousemove --window "$main_window" 84 40 click 1
    keys_to_main_window ctrl+z Next Next Next Down Down Down Down
    [ "$2" = 75 ] && keys_to_main_window shift+F6
    keys_to_main_window F6
    sleep 2
    import -window "$main_window" "$WORK/shots/$3.png"
    sleep $((2 + (100 - $2) / 25))
    keys_to_main_window F6
    sleep 0.5
    kill "$editor"
    wait "$editor" 2>/dev/null || true
    editor=""
}

for case in mid:click_pitch.sdt mp3:click_pitch_mp3.sdt; do
    kind=${case%%:*} stage=${case#*:}
    for rate in 100 75; do
        name=${kind}_at$rate
        play "$stage" "$rate" "$name"
        beat=$(awk -v r="$rate" 'BEGIN { printf "%.4f", 500 * 100 / r }')
        "$python" "$SRC/tests/e2e/editor_tones.py" "$WORK/$name.raw" 2 44100 "$beat" 16 6 \
            "$WORK/$kind.keys" >"$WORK/$name.tones" 2>&1 ||
            fail "$name: $(tr '\n' ' ' <"$WORK/$name.tones")"
        echo "$name: $(tail -n1 "$WORK/$name.tones")"
        # The play line: red across the note lanes, over the grid's rows.
        red=$(convert "$WORK/shots/$name.png" -crop 200x400+68+32 +repage -fill black \
            +opaque 'rgb(220,0,0)' -fill white -opaque 'rgb(220,0,0)' -format '%[fx:mean*w*h]' info:)
        awk -v n="$red" 'BEGIN { exit !(n >= 100) }' || fail "$name: no play line on the grid ($red)"
    done
done
echo "editor_playback: ok"
