#!/usr/bin/env bash
# The window on a 1920 x 1080 screen: the first start shows every game pixel as a sharp 2 x 2
# block, F11 fills the screen with the picture at 3 x centred on black, F11 again goes back, and
# the next start takes the choice kept in preferences.ini. Runs with XVFB_SCREEN=1920x1080x24.
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool xwininfo import convert compare
fresh_work
SHOTS=$WORK/shots
mkdir -p "$SHOTS"
copy_game_with_demo_stages
sound_to_file
prefs=$XDG_CONFIG_HOME/tovar_orb/preferences.ini

size_of() {  # size_of WINDOW: "WIDTHxHEIGHT" of its drawing area
    xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

# blocks NAME SCALE: the screenshot is made of exact SCALE x SCALE blocks: shrunk to one pixel a
# block and grown back, it is the same to the last pixel. The shrunk picture is NAME-game.png.
blocks() {
    convert "$SHOTS/$1.png" -sample "$((320 * $2))x$((320 * $2))+0+0" +repage "$SHOTS/$1-cut.png"
    convert "$SHOTS/$1-cut.png" -sample 320x320 "$SHOTS/$1-game.png"
    convert "$SHOTS/$1-game.png" -sample "$((320 * $2))x$((320 * $2))" "$SHOTS/$1-grown.png"
    local differ
    differ=$(compare -metric AE "$SHOTS/$1-cut.png" "$SHOTS/$1-grown.png" null: 2>&1 || true)
    [ "$differ" = "0" ] || fail "$1: $differ pixels differ from exact ${2}x$2 blocks"
}

# title_at SECONDS NAME SCALE: waits for the title in the window's picture at that scale.
title_at() {
    local start=$SECONDS
    while ((SECONDS - start < $1)); do
        alive "waiting for the title"
        shot "$2"
        convert "$SHOTS/$2.png" -sample "$((100 * 320 / (320 * $3)))%" "$SHOTS/$2-small.png" 2>/dev/null
        is_title "$2-small" && return 0
        sleep 0.3
    done
    fail "no title at scale $3 after $1 s"
}

# watch_first_map: from now on, the size the next window has when it is shown goes to
# $WORK/first-map.txt.
watch_first_map() {
    rm -f "$WORK/first-map.ready" "$WORK/first-map.txt"
    "$python" "$SRC/tests/e2e/first_map.py" "$WORK/first-map.ready" 20 >"$WORK/first-map.txt" &
    watcher=$!
    for _ in $(seq 100); do [ -e "$WORK/first-map.ready" ] && return 0; sleep 0.05; done
    fail "the watch of the screen did not start"
}
# shown_at SIZE: the window was shown at SIZE from its first moment, not grown to it later.
shown_at() {
    wait "$watcher" || fail "no window was shown"
    [ "$(cat "$WORK/first-map.txt")" = "$1" ] ||
        fail "the window was shown at $(cat "$WORK/first-map.txt"), then made $1"
}

# --- first start: scale 2 from the display's 1080 lines ------------------------------------------
watch_first_map
start_game "$WORK/game/tovar_orb"
find_game_window
shown_at 640x640
title_at 20 first 2
[ "$(size_of "$window")" = "640x640" ] || fail "first start: $(size_of "$window"), not 640x640"
blocks first 2
[ ! -e "$prefs" ] || fail "the first start wrote $prefs without a choice of the player"

# --- F11: the whole screen, the picture at 3 x in the middle, black around it -----------------
point_at_game
press F11
sleep 1
[ "$(size_of "$window")" = "1920x1080" ] || fail "F11: $(size_of "$window"), not 1920x1080"
import -window root "$SHOTS/full.png"
convert "$SHOTS/full.png" -crop 960x960+480+60 +repage "$SHOTS/middle.png"
blocks middle 3
is_title middle-game || fail "F11: no title in the middle of the screen"
around=$(convert "$SHOTS/full.png" -fill black -draw "rectangle 480,60 1439,1019" \
    -fill white +opaque black -format '%[fx:round(mean*w*h)]' info:)
[ "$around" = "0" ] || fail "F11: $around pixels around the picture are not black"

# The choice is kept once the game waits outside a play.
for _ in $(seq 30); do grep -q 'fullscreen = true' "$prefs" 2>/dev/null && break; sleep 0.1; done
grep -q 'fullscreen = true' "$prefs" || fail "F11 was not kept: $(cat "$prefs" 2>&1)"
close_and_wait "$window"

# --- the next start is fullscreen; F11 goes back to the window of scale 2; F9 makes it 1 ------
watch_first_map
start_game "$WORK/game/tovar_orb"
find_game_window
shown_at 1920x1080
sleep 2
[ "$(size_of "$window")" = "1920x1080" ] || fail "next start: $(size_of "$window"), not fullscreen"
point_at_game
press F11
sleep 1
[ "$(size_of "$window")" = "640x640" ] || fail "F11 again: $(size_of "$window"), not 640x640"
press F9
sleep 1
[ "$(size_of "$window")" = "320x320" ] || fail "F9: $(size_of "$window"), not 320x320"
title_at 10 smaller 1
press F10
sleep 1
[ "$(size_of "$window")" = "640x640" ] || fail "F10: $(size_of "$window"), not 640x640"

# On the select screen Enter opens the stage folder dialog; the Enter of Alt+Enter does not.
press space
sleep 1.5
shot select
convert "$SHOTS/select.png" -sample 50% "$SHOTS/select-small.png"
is_select_whole select-small || fail "no select screen after Space"
xdotool keydown alt key Return keyup alt
sleep 1.5
[ "$(size_of "$window")" = "1920x1080" ] || fail "Alt+Enter: $(size_of "$window"), not fullscreen"
Title="ステージデータフォルダ選択"
find_dialog
[ -z "$dialog" ] || fail "Alt+Enter opened the stage folder dialog"
xdotool keydown alt key Return keyup alt
sleep 1.5
[ "$(size_of "$window")" = "640x640" ] || fail "Alt+Enter again: $(size_of "$window"), not 640x640"
close_and_wait "$window"
grep -q 'scale = 2' "$prefs" || fail "the scale was not kept: $(cat "$prefs")"
grep -q 'fullscreen = false' "$prefs" || fail "windowed was not kept: $(cat "$prefs")"
echo "first start 640x640 in 2x2 blocks; F11 and Alt+Enter 1920x1080 with 3x blocks centred on black; F9, F10; kept"
