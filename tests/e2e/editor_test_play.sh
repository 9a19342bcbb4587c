#!/usr/bin/env bash
# The real qxe on Xvfb plays the chart under edit with F5: it loads a stage, scrolls down, and
# F5 starts the game beside it on a temporary copy of the chart, beside the stage's media, from
# the grid's top row; the game window shows the play (its caption the stage's title), a second
# F5 while it runs only says so, the play's end closes the game and the temporary stage is gone.
# The stage file itself is untouched. A chart never saved: F5 says that its music cannot be
# found and, answered with Enter, plays without it; Shift+F5 plays in AUTO mode. Screenshots are
# kept in $WORK/shots.
set -euo pipefail
for tool in xdotool xprop import convert xwininfo; do
    command -v "$tool" >/dev/null || { echo "FAIL: no $tool"; exit 1; }
done
[ -x "$BIN/qxe" ] && [ -x "$BIN/tovar_orb" ] || { echo "FAIL: qxe or tovar_orb not built"; exit 1; }

rm -rf "$WORK" && mkdir -p "$WORK/runtime" "$WORK/config" "$WORK/share" "$WORK/state" \
    "$WORK/programs/data" "$WORK/stages" "$WORK/shots"
chmod 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config" \
    XDG_DATA_HOME="$WORK/share" XDG_STATE_HOME="$WORK/state" TMPDIR="$WORK/state"
# The game's sound goes to a file instead of a sound card.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw"
# The editor starts the game beside itself: private copies of both.
cp "$BIN/qxe" "$BIN/tovar_orb" "$BIN/tovar_orb_dialogs.so" "$WORK/programs/"
for name in 02_neon.sdt neon.mp3 bg_neon.png obj_neon.png; do
    cp "$BIN/data/$name" "$WORK/stages/"
done
cd "$WORK/stages"

editor=""
cleanup() {
    [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
    pkill_game
}
# The game the editor started, found by its executable in this test's folder only.
game_pid() { pgrep -f "^$WORK/programs/tovar_orb --play" || true; }
pkill_game() {
    local pid
    pid=$(game_pid)
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
}
trap cleanup EXIT
source "$SRC/tests/e2e/editor_common.bash"
temp_stages() { find "$WORK/stages" "$WORK/state" -name '.qxe-testplay-*' 2>/dev/null; }

start_editor "$WORK/programs/qxe"
load_stage_by_keys "$WORK/stages/02_neon.sdt"

# Down the chart with the wheel, to where its notes begin.
xdotool mousemove --window "$main_window" 120 250
xdotool click --repeat 10 --delay 50 5
sleep 0.5
import -window "$main_window" "$WORK/shots/editor_before_f5.png"
top=$(xdotool getwindowname "$main_window")

keys_to_main_window F5
for _ in $(seq 100); do
    [ -n "$(game_pid)" ] && break
    sleep 0.1
done
pid=$(game_pid)
[ -n "$pid" ] || fail "F5 started no game"
args=$(tr '\0' '\n' <"/proc/$pid/cmdline")
echo "game started with:"; echo "$args"
file=$(sed -n 3p <<<"$args")
from=$(sed -n 5p <<<"$args")
[ "$(sed -n 2p <<<"$args")" = "--play" ] && [ "$(sed -n 4p <<<"$args")" = "--from" ] &&
    [ "$(sed -n 6,7p <<<"$args" | tr '\n' ' ')" = "--mode normal " ] || fail "the game's arguments: $args"
[ "$(dirname "$file")" = "$WORK/stages" ] || fail "the temporary stage is not beside the media: $file"
[ "$from" -gt 0 ] || fail "the play starts at $from, not at the scrolled row"
# The temporary stage is the chart as the editor would save it: here, the loaded file itself.
cmp "$file" "$BIN/data/02_neon.sdt" || fail "the temporary stage differs from the chart"

window=$(timeout 20 xdotool search --sync --onlyvisible --class '^tovar_orb$' | head -1) ||
    fail "no game window"
# "Here We Go!" takes under 2 s; then the play runs from the row.
sleep 3.5
import -window "$window" "$WORK/shots/game_playing.png"
caption=$(xdotool getwindowname "$window")
case "$caption" in
    "Neon Drift "*) ;;
    *) fail "the game window's caption is \"$caption\", not the stage's title" ;;
esac
# The play's lane marks at the foot of the playfield are drawn: many lit pixels, not black.
lit=$(convert "$WORK/shots/game_playing.png" -colorspace Gray -threshold 20% \
      -format '%[fx:int(mean*w*h)]' info:)
[ "$lit" -gt 1000 ] || fail "the game window shows no play ($lit lit pixels)"

# A second F5 while the game runs: the editor says so and starts nothing.
keys_to_main_window F5
wait_titled TovarinthStageEditor
import -window root "$WORK/shots/already_running.png"
xdotool key Return
gone "$found"
[ "$(game_pid)" = "$pid" ] || fail "a second game was started"

# No key is pressed: the notes are missed, the gauge empties and the failed play ends the game.
for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the game did not end after its play"
for _ in $(seq 30); do
    [ -z "$(temp_stages)" ] && break
    sleep 0.1
done
[ -z "$(temp_stages)" ] || fail "the temporary stage is left: $(temp_stages)"
[ ! -s "$WORK/state/qxe/test-plays" ] || fail "the list of temporary stages still names one"
cmp "$WORK/stages/02_neon.sdt" "$BIN/data/02_neon.sdt" || fail "the stage file changed"
[ "$(xdotool getwindowname "$main_window")" = "$top" ] || fail "the editor's caption changed"
import -window "$main_window" "$WORK/shots/editor_after.png"

# waits for the game the editor starts and puts its arguments in $args and its pid in $pid
wait_game() {
    for _ in $(seq 100); do
        [ -n "$(game_pid)" ] && break
        sleep 0.1
    done
    pid=$(game_pid)
    [ -n "$pid" ] || fail "$1 started no game"
    args=$(tr '\0' '\n' <"/proc/$pid/cmdline")
}
# plays a while, makes sure the game said nothing (its messages are captioned "Tovarinth ORB"),
# then ends the play with Escape
play_and_escape() {  # play_and_escape SHOT
    local window
    window=$(timeout 20 xdotool search --sync --onlyvisible --class '^tovar_orb$' | head -1) ||
        fail "no game window"
    sleep 3.5
    import -window root "$WORK/shots/$1.png"
    xdotool search --onlyvisible --name '^Tovarinth ORB$' >/dev/null 2>&1 &&
        fail "the game showed a message: see $1.png"
    xdotool windowfocus --sync "$window" key Escape
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "Escape did not end the game"
    for _ in $(seq 30); do
        [ -z "$(temp_stages)" ] && break
        sleep 0.1
    done
}

# A chart never saved names music the game cannot find beside it: F5 says so first, and Enter
# plays without it instead of the game ending in its open error.
keys_to_main_window alt+n
wait_titled TovarinthStageEditor
xdotool key Return
gone "$found"
wait_named '^QXE -Tovarinth Stage Editor- : NewData$' || fail "New did not go through"
xdotool mousemove --window "$main_window" 290 41 click 1
xdotool type 150
xdotool mousemove --window "$main_window" 520 128 click 1
xdotool type neon.mp3
xdotool mousemove --window "$main_window" 104 40 click 1
sleep 0.3
keys_to_main_window F5
wait_titled TovarinthStageEditor
import -window root "$WORK/shots/never_saved_question.png"
[ -z "$(game_pid)" ] || fail "the game started before the question was answered"
xdotool key Return
gone "$found"
wait_game "F5 on a chart never saved"
file=$(sed -n 3p <<<"$args")
[ "$(sed -n 6,7p <<<"$args" | tr '\n' ' ')" = "--mode normal " ] || fail "the arguments: $args"
[ "$(dirname "$(dirname "$file")")" = "$WORK/state" ] ||
    fail "a chart never saved is not played from a private folder: $file"
grep -q neon.mp3 "$file" && fail "the music the game cannot find is still named in $file"
play_and_escape never_saved_playing

# Shift+F5 plays the same in AUTO mode.
keys_to_main_window shift+F5
wait_titled TovarinthStageEditor
xdotool key Return
gone "$found"
wait_game "Shift+F5"
[ "$(sed -n 6,7p <<<"$args" | tr '\n' ' ')" = "--mode auto " ] || fail "Shift+F5's arguments: $args"
play_and_escape auto_playing
[ -z "$(temp_stages)" ] || fail "a temporary stage is left: $(temp_stages)"
echo "PASS (played from $from)"
