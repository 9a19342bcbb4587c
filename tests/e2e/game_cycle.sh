#!/usr/bin/env bash
# The whole game cycle on the real tovar_orb, driven with xdotool and checked on screenshots:
# title -> Space -> music select -> mode to AUTO -> decide -> the play runs to its end -> result
# -> lane-1 key -> music select; the music written by SDL's disk audio driver is not silent;
# closing the window during a second play ends the process at once with status 0.
# Runs on its own Xvfb (see CMakeLists.txt) with BIN, SRC and WORK set. The screenshots stay in
# $SHOTS (default $WORK/shots): title, select, select_auto, play, result, select_again.
set -euo pipefail

: "${BIN:?}" "${SRC:?}" "${WORK:?}"
if [[ ! -x $BIN/tovar_orb ]]; then
    echo "FAIL: tovar_orb is not built in $BIN" >&2
    exit 1
fi
for tool in xdotool import convert cc; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing" >&2; exit 1; }
done

SHOTS=${SHOTS:-$WORK/shots}
rm -rf "$WORK"
mkdir -p "$WORK" "$SHOTS"
# A private copy, so that setting.dat is written beside this copy and not into the build.
cp "$BIN/tovar_orb" "$BIN/tovar_orb_dialogs.so" "$WORK/"
cp -r "$BIN/data" "$WORK/data"
rm -f "$WORK/data/setting.dat"

# A private runtime folder: the single-instance lock of this game does not meet another
# tovar_orb running on the same machine.
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$WORK/config" "$WORK/share" "$WORK/state"
export XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/share XDG_STATE_HOME=$WORK/state
export XDG_CACHE_HOME=$WORK/cache
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE=$WORK/audio.raw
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

# --- helpers ---------------------------------------------------------------------------------

shot() {  # shot NAME: the window's 320 x 320 drawing area
    import -window "$window" "$SHOTS/$1.png"
}

# count FILE X Y W H COLOUR [FUZZ]: pixels of about that colour in the rectangle.
count() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -fuzz "${7:-12}%" -fill black +opaque "$6" \
        -fill white -opaque "$6" -format '%[fx:round(mean*w*h)]' info:
}

# brightness FILE X Y W H: mean brightness 0..100 of the rectangle.
brightness() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -format '%[fx:round(100*mean)]' info:
}

press() {  # press KEY [SECONDS]: held long enough for a polling screen to see it
    xdotool keydown "$1"
    sleep "${2:-0.25}"
    xdotool keyup "$1"
}

# wait_for SECONDS NAME CHECK...: takes the screenshot NAME until the CHECK command succeeds.
wait_for() {
    local limit=$1 name=$2
    shift 2
    local start=$SECONDS
    while ((SECONDS - start < limit)); do
        if kill -0 "$game_pid" 2>/dev/null; then
            shot "$name"
            if "$@"; then
                return 0
            fi
        else
            fail "the game ended while waiting for $name"
        fi
        sleep 0.5
    done
    fail "no $name screen after $limit s (last screenshot: $SHOTS/$name.png)"
}

is_title() {  # the title picture fills the top and the green subtitle stands on it
    (($(brightness "$SHOTS/title.png" 0 30 320 120) > 8)) &&
        (($(count "$SHOTS/title.png" 60 8 200 22 "rgb(0,255,0)") > 40))
}

is_select() {  # the panel's white frame and the title in the colour of the mode
    local file=$SHOTS/$1.png colour=$2
    (($(count "$file" 20 60 1 140 white 3) > 130)) &&
        (($(count "$file" 299 60 1 140 white 3) > 130)) &&
        (($(count "$file" 50 16 200 28 "$colour" 8) > 40))
}

is_play() {  # the header band's score text and the green lane marks under it
    (($(count "$SHOTS/play.png" 16 4 120 20 white 10) > 30)) &&
        (($(count "$SHOTS/play.png" 16 64 288 32 "rgb(0,255,0)" 15) > 100))
}

is_result() {  # the green heading on black
    (($(count "$SHOTS/result.png" 50 10 220 24 "rgb(0,255,0)" 12) > 80)) &&
        (($(brightness "$SHOTS/result.png" 0 40 320 280) < 20))
}

Cyan="rgb(0,255,255)"
Green="rgb(0,255,0)"
SpringGreen="rgb(0,255,128)"

# --- title -----------------------------------------------------------------------------------

cd "$WORK"
./tovar_orb &
game_pid=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1 || true)
    [[ -n $window ]] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before it showed its window"
    sleep 0.2
done
[[ -n $window ]] || fail "no game window"
xdotool windowfocus --sync "$window" || true
xdotool mousemove --window "$window" 160 160
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
[[ $geometry == 320x320 ]] || fail "window drawing area is $geometry, not 320x320"

wait_for 30 title is_title
sleep 1
shot title

# --- music select, mode to AUTO -------------------------------------------------------------

press space
wait_for 10 select is_select select "$Cyan"
press v # lane index 3: Normal -> Easy
wait_for 5 select_easy is_select select_easy "$Green"
press v # Easy -> Auto
wait_for 5 select_auto is_select select_auto "$SpringGreen"

# --- a whole play in AUTO ----------------------------------------------------------------------

decided=$SECONDS
press z # lane index 0: decide on the first stage
for _ in $(seq 50); do
    caption=$(xdotool getwindowname "$window")
    [[ $caption == "[Auto]"* ]] && break
    sleep 0.2
done
[[ $caption == "[Auto]"* ]] || fail "play caption is '$caption', not [Auto] and the stage title"
sleep 12
wait_for 10 play is_play

wait_for 150 result is_result
played=$((SECONDS - decided))
# The first stage's music lasts 67 s; a play that ends much earlier did not run to its end.
((played >= 60)) || fail "the play ended after $played s"
sleep 1
shot result

press z # lane-1 key: back to the music select screen, still in AUTO
wait_for 10 select_again is_select select_again "$SpringGreen"

# --- the music was heard -------------------------------------------------------------------------

[[ -s $SDL_DISKAUDIOFILE ]] || fail "no audio was written"
python3 - "$SDL_DISKAUDIOFILE" <<'EOF' || fail "the written audio is silent"
import sys
data = open(sys.argv[1], "rb").read()
# Silence is all zero bytes in every sample format; music leaves most bytes non-zero.
nonzero = len(data) - data.count(0)
print(f"audio: {len(data)} bytes, {100 * nonzero // max(1, len(data))}% non-zero")
sys.exit(0 if len(data) > 100000 and nonzero > len(data) // 10 else 1)
EOF

# --- closing the window during a play ------------------------------------------------------------

press z
for _ in $(seq 50); do
    [[ $(xdotool getwindowname "$window") == "[Auto]"* ]] && break
    sleep 0.2
done
sleep 5
kill -0 "$game_pid" || fail "the game ended before the window was closed"
# WM_DELETE_WINDOW, as a window manager's close button sends it (Xvfb has none).
closed_ms=$(python3 "$SRC/tests/e2e/close_window.py" "$window" "$game_pid" 2) ||
    fail "the game still runs 2 s after its window was closed"
status=0
wait "$game_pid" || status=$?
game_pid=
((status == 0)) || fail "the game ended with status $status after the window was closed"
echo "closed during a play: ended with status 0 after $closed_ms ms"
echo "screenshots in $SHOTS"
