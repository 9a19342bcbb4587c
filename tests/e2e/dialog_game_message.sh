#!/usr/bin/env bash
# A message box of the real game: the warning of a settings file that cannot be written. It
# belongs to the game window and opens centred over it, away from the screen's centre; its
# button is Qt's Japanese "OK" (the screenshot $WORK/shots/game_message_box.png is the one to
# look at). Enter answers it, and the game then takes its keys as before: Space on the title
# leads to the music select screen.
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool xprop xwininfo import convert
fresh_work
shots="$WORK/shots"
mkdir -p "$shots"
# A private copy whose "setting.dat" is a folder: the save after the key configuration fails.
copy_game_with_demo_stages
mkdir -p "$WORK/game/data/setting.dat/inside"

mapped() { xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable"; }

start_game "$WORK/game/tovar_orb"
find_game_window
xdotool windowmove --sync "$window" 500 300
point_at_game
xdotool key --window "$window" shift
sleep 0.5
xdotool key --window "$window" space
find_window_titled "Tovarinth ORB"
box=$found
for _ in $(seq 50); do
    mapped "$box" && [ "$(xdotool getwindowfocus)" = "$box" ] && break
    sleep 0.1
done
sleep 0.3
import -window "$box" "$shots/game_message_box.png"
import -window root "$shots/game_message_screen.png"

xprop -id "$box" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$window")$" ||
    fail "the box does not belong to the game window: $(xprop -id "$box" WM_TRANSIENT_FOR)"
read -r gx gy gw gh < <(geometry_of "$window")
read -r bx by bw bh < <(geometry_of "$box")
off_x=$(((2 * bx + bw) - (2 * gx + gw)))
off_y=$(((2 * by + bh) - (2 * gy + gh)))
((off_x >= -2 && off_x <= 2 && off_y >= -2 && off_y <= 2)) ||
    fail "box at $bx,$by ${bw}x$bh is not centred over the game at $gx,$gy ${gw}x$gh"
echo "the box ${bw}x$bh stands centred over the game window and belongs to it"

# Enter answers the box with its only button.
xdotool key Return
for _ in $(seq 50); do
    mapped "$box" || break
    sleep 0.1
done
! mapped "$box" || fail "Enter did not answer the box"

# Back on the title, Space leads on to the music select screen.
sleep 0.5
xdotool key space
selected=0
for _ in $(seq 20); do
    import -window "$window" "$shots/select.png"
    cyan=$(convert "$shots/select.png" -crop 200x28+50+16 +repage -fuzz 8% -fill black \
        +opaque "rgb(0,255,255)" -fill white -opaque "rgb(0,255,255)" \
        -format '%[fx:round(mean*w*h)]' info:)
    if ((cyan > 40)); then
        selected=1
        break
    fi
    sleep 0.25
done
((selected)) || fail "no music select screen after the box (see $shots/select.png)"

close_and_wait "$window"
[ "$status" -eq 0 ] || fail "exit status $status"
