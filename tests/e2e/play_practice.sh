#!/usr/bin/env bash
# Practice on the real tovar_orb, driven with keys as a player would: on the music select screen
# Shift+F8 five times sets 75 %, the mode key cycles to PRACTICE, 4 and 5 choose measure 2 alone
# and 2 a longer scroll time; Z starts the loop, which passes the section three times, the tally of
# the pass before shown in each; P pauses ("PAUSE"), P again counts in and resumes; Escape goes back to the music
# select screen, which still shows PRACTICE; the scroll time is kept in preferences.ini, and no
# practice play is recorded. Runs on its own Xvfb with BIN, SRC and WORK set; the screenshots
# stay in $SHOTS (default $WORK/shots).
set -euo pipefail

: "${BIN:?}" "${SRC:?}" "${WORK:?}"
for tool in xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing" >&2; exit 1; }
done
[[ -x $BIN/tovar_orb ]] || { echo "FAIL: tovar_orb is not built in $BIN" >&2; exit 1; }

SHOTS=${SHOTS:-$WORK/shots}
rm -rf "$WORK"
mkdir -p "$WORK" "$SHOTS"
cp "$BIN/tovar_orb" "$BIN/tovar_orb_dialogs.so" "$WORK/"
cp -r "$BIN/data" "$WORK/data"
rm -f "$WORK/data/setting.dat"
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$WORK/config" "$WORK/share" "$WORK/state"
export XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/share XDG_STATE_HOME=$WORK/state
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$WORK/audio.raw
game_pid=
cleanup() {
    if [[ -n $game_pid ]] && kill -0 "$game_pid" 2>/dev/null; then
        kill "$game_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

shot() { import -window "$window" "$SHOTS/$1.png"; }

# count NAME X Y W H COLOUR [FUZZ]: pixels of about that colour in the rectangle of a shot.
count() {
    convert "$SHOTS/$1.png" -crop "$4x$5+$2+$3" +repage -fuzz "${7:-12}%" -fill black \
        +opaque "$6" -fill white -opaque "$6" -format '%[fx:round(mean*w*h)]' info:
}

press() {  # press KEY [SECONDS]: held long enough for a polling screen to see it
    xdotool keydown "$1"
    sleep "${2:-0.25}"
    xdotool keyup "$1"
    sleep 0.2
}

# wait_for SECONDS NAME CHECK...: takes the screenshot NAME until the CHECK command succeeds.
wait_for() {
    local limit=$1 name=$2
    shift 2
    local start=$SECONDS
    while ((SECONDS - start < limit)); do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for $name"
        shot "$name"
        if "$@"; then
            return 0
        fi
        sleep 0.3
    done
    fail "no $name after $limit s (last screenshot: $SHOTS/$name.png)"
}

Yellow="rgb(255,255,0)"
Cyan="rgb(0,255,255)"

# The select screen's frame and its title in the colour of the mode.
is_select() { (($(count "$1" 20 60 1 140 white 3) > 130)) && (($(count "$1" 50 16 200 28 "$2" 8) > 40)); }
# The choices right of the help: 75 % in yellow, and the section's line.
has_choices() { (($(count "$1" 246 283 74 10 "$Yellow") > 15)) && (($(count "$1" 257 303 63 10 "$Yellow") > 15)); }
# The playfield's lane marks, and "RATE:75%" in the bottom band.
is_play() { (($(count "$1" 16 64 288 32 "rgb(0,255,0)" 15) > 100)) && (($(count "$1" 16 296 90 18 white 10) > 30)); }
# A finished pass's tally in yellow above the bottom band ("PASS 1 ..."), left of where the
# far notes come in.
has_pass_note() { (($(count "$1" 16 280 40 11 "$Yellow" 10) > 20)); }
# The pause's big yellow text in the middle and its keys' line under it; the count-in's figure
# without that line.
has_pause_keys() { (($(count "$1" 70 180 200 14 white 10) > 30)); }
is_paused() { (($(count "$1" 100 130 130 40 "$Yellow" 10) > 200)) && has_pause_keys "$1"; }
is_counting() { (($(count "$1" 140 130 50 40 "$Yellow" 10) > 15)) && ! has_pause_keys "$1"; }

cd "$WORK"
./tovar_orb >"$WORK/output.txt" 2>&1 &
game_pid=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1 || true)
    [[ -n $window ]] && break
    sleep 0.2
done
[[ -n $window ]] || fail "no game window"
xdotool windowfocus --sync "$window" || true
sleep 3
press space
wait_for 10 select is_select select "$Cyan"

for _ in 1 2 3 4 5; do press shift+F8 0.15; done
for _ in 1 2 3; do press v; done
press 4 0.15
press 4 0.15
press 5 0.15
press 2 0.15
wait_for 5 select_practice has_choices select_practice
is_select select_practice "$Yellow" || fail "the title does not say PRACTICE"
grep -qx 'scroll_ms = 2100' "$WORK/config/tovar_orb/preferences.ini" ||
    fail "the scroll time was not kept: $(grep scroll "$WORK/config/tovar_orb/preferences.ini")"

press z
wait_for 15 play is_play play
# Measure 2 with its lead-in at 100 BPM and 75 %: 35 positions of 150 ms, 7 s a pass.
wait_for 15 pass1 has_pass_note pass1
sleep 7.5
shot pass2
has_pass_note pass2 || fail "no tally in the second pass"
[[ $(count pass1 16 280 40 11 "$Yellow" 10) != $(count pass2 16 280 40 11 "$Yellow" 10) ]] ||
    fail "the second pass shows the first one's tally"
press p 0.15
wait_for 3 paused is_paused paused
sleep 1
press p 0.15
wait_for 2 count_in is_counting count_in
sleep 2
wait_for 3 resumed is_play resumed
is_paused resumed && fail "still paused after the count-in"
press Escape
wait_for 5 select_again is_select select_again "$Yellow"

[[ ! -e $WORK/share/tovar_orb/records.sqlite3 ]] ||
    [[ $(python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute('select count(*) from plays').fetchone()[0])" "$WORK/share/tovar_orb/records.sqlite3") == 0 ]] ||
    fail "a practice play was recorded"
echo "screenshots in $SHOTS"
