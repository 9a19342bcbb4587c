#!/usr/bin/env bash
# Files that are not what their names say, on the real tovar_orb, one fresh game folder per
# case: "setting.dat" and "titlebg.png" as named pipes (the title shows at once and the window's
# close ends the game), a title picture claiming 65535 x 65535 pixels, a folder and a named pipe
# under a stage's MIDI name (the stage plays in silence), a named pipe under its MP3 name (the
# "ErrNo : 2 Open Error" message, then back to the music select screen), a PNG background
# claiming 65535 x 65535 (the stage plays on black) and a BMP background claiming 20000 x 20000
# (refused as a picture that cannot be loaded: the error message, then the game ends). Nothing
# waits on a pipe or decodes a huge picture: every case is done within seconds and the game's
# peak memory stays under 200 MB.
# Runs on its own Xvfb (see CMakeLists.txt) with BIN, SRC and WORK set. The screenshots stay in
# $SHOTS (default $WORK/shots).
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool xprop import convert
[[ -x $BIN/tovar_orb ]] || fail "tovar_orb is not built"
SHOTS_KEPT=${SHOTS:-}

# Sizes a picture header claims; only the header and a scrap of data are in the file.
png_bomb() {  # png_bomb FILE: a 66-byte PNG of 65535 x 65535
    "$python" - "$1" <<'PY'
import struct, sys, zlib
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
header = struct.pack(">IIBBBBB", 65535, 65535, 8, 2, 0, 0, 0)
data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\0"))
open(sys.argv[1], "wb").write(data + chunk(b"IEND", b""))
PY
}

bmp_bomb() {  # bmp_bomb FILE: a 58-byte 24-bit BMP of 20000 x 20000
    "$python" - "$1" <<'PY'
import struct, sys
info = struct.pack("<IiiHHIIiiII", 40, 20000, 20000, 1, 24, 0, 0, 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(b"BM" + struct.pack("<IHHI", 58, 0, 0, 54) + info + b"\0\0\0\0")
PY
}

# new_game CASE: a fresh game folder with the demo's title picture, as $data; screenshots of the
# case go to $SHOTS.
new_game() {
    WORK=$WORK_ROOT/$1
    fresh_work
    SHOTS=${SHOTS_KEPT:-$WORK_ROOT/shots}/$1
    mkdir -p "$SHOTS"
    sound_to_file
    copy_game_with titlebg.png
}

# stage MUSIC BG: the folder's one stage, 300 BPM, ten rounds of notes over all five lanes.
stage() {
    printf 'Hostile,,,,%s,%s,,150,1,,,0,300,%s\r\n' "$1" "$2" "$(repeat ZXCVB- 10)" \
        >"$data/stage.sdt"
}

is_select() {  # the panel's white frame on its left and the title in AUTO's colour
    (($(count "$1" 20 60 1 140 white 3) > 130)) &&
        (($(count "$1" 50 16 200 28 "rgb(0,255,128)" 8) > 40))
}

# The peak memory of the running game in kB, checked against 200 MB; kept in $peaks. A
# sanitizer build keeps shadow memory and freed blocks besides, about twice as much; the bombs
# would still take gigabytes.
peaks=""
peak_limit_mb=200
[ "${TOVAR_SANITIZE:-OFF}" = ON ] && peak_limit_mb=500
check_peak() {  # check_peak CASE
    local kb
    kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$game/status")
    peaks+="$1=$((kb / 1024))MB "
    ((kb < peak_limit_mb * 1024)) || fail "$1: peak memory $kb kB"
}

# Starts the game and waits for the title, at most `limit` seconds after the start.
start_to_title() {  # start_to_title CASE LIMIT
    local started=$SECONDS
    start_game "$WORK/game/tovar_orb"
    find_game_window
    xdotool windowfocus --sync "$window" || true
    xdotool mousemove --window "$window" 160 160
    wait_for "$2" "title" is_title
    echo "$1: title after $((SECONDS - started)) s"
}

# From the title to the stage's play in AUTO.
decide_in_auto() {
    sleep 0.5
    press space 0.3
    sleep 0.5
    press v 0.3
    sleep 0.5
    press v 0.3
    wait_for 10 select is_select
    press z 0.3
}

# A whole play in AUTO to its result and back to the music select screen.
play_through() {  # play_through CASE
    decide_in_auto
    wait_for 15 play is_play
    wait_for 30 result is_result
    press z 0.3
    wait_for 10 select_after is_select
    echo "$1: played to the result"
}

close_game() {  # close_game CASE
    check_peak "$1"
    close_and_wait "$window"
    ((status == 0)) || { cat "$WORK/output.txt"; fail "$1: ended with status $status"; }
    echo "$1: closed with status 0 after $closed_ms ms"
}

WORK_ROOT=$WORK
rm -rf "$WORK_ROOT"
mkdir -p "$WORK_ROOT"

# --- "setting.dat" and "titlebg.png" as named pipes: the title at once, then closed -----------

new_game pipes_at_start
rm "$data/titlebg.png"
mkfifo "$data/setting.dat" "$data/titlebg.png"
stage "" ""
start_to_title pipes_at_start 5
close_game pipes_at_start

# --- a title picture claiming 65535 x 65535; a folder under the stage's MIDI name ----------------

new_game folder_as_midi
png_bomb "$data/titlebg.png"
mkdir "$data/m.mid"
stage m.mid ""
start_to_title folder_as_midi 5
play_through folder_as_midi
close_game folder_as_midi

# --- a named pipe under the stage's MIDI name -----------------------------------------------------

new_game pipe_as_midi
mkfifo "$data/m.mid"
stage m.mid ""
start_to_title pipe_as_midi 5
play_through pipe_as_midi
close_game pipe_as_midi

# --- a named pipe under the stage's MP3 name: its message, then the music select screen -----------

new_game pipe_as_mp3
mkfifo "$data/m.mp3"
stage m.mp3 ""
start_to_title pipe_as_mp3 5
decide_in_auto
find_window_titled "Tovarinth ORB"
import -window root "$SHOTS/message.png"
xdotool windowfocus --sync "$found" || true
xdotool key Return
wait_for 10 select_after is_select
echo "pipe_as_mp3: the Open Error message, then the music select screen"
close_game pipe_as_mp3

# --- a PNG background claiming 65535 x 65535: the stage plays on black ------------------------------

new_game png_bomb_background
png_bomb "$data/bomb.png"
stage "" bomb.png
start_to_title png_bomb_background 5
decide_in_auto
wait_for 15 play is_play
# Beside the lanes the playfield shows the background: black.
(($(count play 0 120 14 190 black 2) > 2500)) || fail "png_bomb_background: no black background"
wait_for 30 result is_result
press z 0.3
wait_for 10 select_after is_select
echo "png_bomb_background: played to the result on black"
close_game png_bomb_background

# --- a BMP background claiming 20000 x 20000: refused, the error message, the game ends -------------

new_game bmp_bomb_background
bmp_bomb "$data/bomb.bmp"
stage "" bomb.bmp
start_to_title bmp_bomb_background 5
decide_in_auto
find_window_starting "エラー"
import -window root "$SHOTS/message.png"
check_peak bmp_bomb_background
xdotool windowfocus --sync "$found" || true
xdotool key Return
status=0
timeout 10 tail --pid="$game" -f /dev/null || fail "bmp_bomb_background: still running"
wait "$game" || status=$?
trap - EXIT
echo "bmp_bomb_background: the error message, then the game ended with status $status"

echo "peak memory: $peaks"
echo "all cases done; screenshots in ${SHOTS_KEPT:-$WORK_ROOT/shots}"
