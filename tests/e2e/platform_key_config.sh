#!/usr/bin/env bash
# The key configuration screen of the real game: Shift opens it, Right steps through the three
# key types, Space saves "setting.dat" beside the game. Each type's screen is checked on a
# screenshot (kept in $WORK/shots: key_type_0.png, key_type_1.png, key_type_2.png).
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool import convert compare
fresh_work
mkdir -p "$WORK/shots"
copy_game_with_demo_stages
start_game "$WORK/game/tovar_orb"
find_game_window
sleep 1

pixel() {  # pixel FILE X Y -> the colour as "r,g,b"
    convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}
expect_pixel() {  # expect_pixel FILE X Y COLOUR WHAT
    local got
    got=$(pixel "$1" "$2" "$3")
    [ "$got" = "$4" ] || { echo "$(basename "$1"): $5 at $2,$3 is $got, not $4"; exit 1; }
}
region_differs() {  # region_differs A B: the lane marks of two screenshots differ
    local diff
    diff=$(compare -metric AE -crop 160x32+80+112 "$1" "$2" null: 2>&1 || true)
    [ "${diff%% *}" != "0" ]
}

xdotool key --window "$window" shift
sleep 0.6
for type in 0 1 2; do
    shot="$WORK/shots/key_type_$type.png"
    import -window "$window" "$shot"
    # Five green rings between the arrows; their left edges on row 127.
    for lane in 0 1 2 3 4; do
        expect_pixel "$shot" $((80 + 32 * lane)) 127 "0,255,0" "ring of lane $lane"
    done
    expect_pixel "$shot" 5 5 "0,0,0" "background"
    # The title in cyan and the help lines in white, where the pen puts them.
    cyan=$(convert "$shot" -crop 180x26+70+20 -fill black +opaque "rgb(0,255,255)" \
        -format '%[fx:int(mean*w*h*3)]' info:)
    [ "$cyan" -gt 100 ] || { echo "no cyan title on type $type"; exit 1; }
    white=$(convert "$shot" -crop 240x40+40+236 -fill black +opaque white \
        -format '%[fx:int(mean*w*h*3)]' info:)
    [ "$white" -gt 100 ] || { echo "no help lines on type $type"; exit 1; }
    if [ "$type" -lt 2 ]; then
        xdotool key --window "$window" Right
        sleep 0.5
    fi
done
region_differs "$WORK/shots/key_type_0.png" "$WORK/shots/key_type_1.png" ||
    { echo "types 0 and 1 look the same"; exit 1; }
region_differs "$WORK/shots/key_type_1.png" "$WORK/shots/key_type_2.png" ||
    { echo "types 1 and 2 look the same"; exit 1; }
# Key type 2's first mark is an empty ring: its centre is black.
expect_pixel "$WORK/shots/key_type_2.png" 96 128 "0,0,0" "centre of the Space ring"

xdotool key --window "$window" space
sleep 0.5
expected=$(printf '2,\" %%&('"'"'\"\r\n' | od -An -c)
actual=$(od -An -c "$WORK/game/data/setting.dat" 2>/dev/null || echo missing)
[ "$actual" = "$expected" ] || { echo "setting.dat: $actual"; exit 1; }

close_and_wait "$window"
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
