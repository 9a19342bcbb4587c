#!/usr/bin/env bash
# The stage folder dialog of the real game, driven by the keyboard alone. Enter on the music
# select screen opens it and is let go inside it; a new folder is opened and confirmed, with
# Enter on the confirm button, then with its access key; the screen must then leave
# "NOW LOADING..." without another key. Twice, since the second opening starts from a game
# window that got the keyboard back from the first. Then a
# confirming Enter held past the key repeat must neither open the dialog again nor let the
# screen go on before it is let go. Each time the dialog belongs to the game window and opens
# centred over it, which stands away from the screen's centre. Screenshots stay in
# $WORK/shots.
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool xprop xwininfo import convert
fresh_work
SHOTS="$WORK/shots"
mkdir -p "$SHOTS"
copy_game_with_demo_stages
# One stage and at most one folder in each folder below the demo folder: the last entry of the
# folder list is always the folder one step further in.
mkdir -p "$WORK/game/data/one/two"
cp "$WORK/game/data/02_neon.sdt" "$WORK/game/data/one/"
cp "$WORK/game/data/03_seiza.sdt" "$WORK/game/data/one/two/"
Title="ステージデータフォルダ選択"

differs() {  # differs A B: the panels of two screenshots show different stages
    local same
    same=$(compare -metric AE -crop 270x60+25+75 "$SHOTS/$1.png" "$SHOTS/$2.png" null: 2>&1 ||
        true)
    [ "${same%% *}" != "0" ]
}
# wait_for_select NAME [BEFORE]: takes NAME until it shows the select screen, with another
# stage than BEFORE when that is given.
wait_for_select() {
    for _ in $(seq 20); do
        shot "$1"
        if is_select_whole "$1" && { [ -z "${2:-}" ] || differs "$1" "$2"; }; then
            return 0
        fi
        sleep 0.25
    done
    fail "no select screen ${2:+with a stage other than in $2 }5 s after the dialog closed" \
        "(see $SHOTS/$1.png)"
}
# Enter goes down on the select screen and comes up once the dialog has the keyboard.
open_dialog_with_enter() {
    xdotool keydown Return
    wait_for_focused_dialog || { xdotool keyup Return; fail "Enter opened no folder dialog"; }
    xdotool keyup Return
    # Qt settles its focus inside the dialog a moment after the window got the keyboard.
    sleep 0.5
    xprop -id "$dialog" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$window")$" ||
        fail "the dialog does not belong to the game window: $(xprop -id "$dialog" WM_TRANSIENT_FOR)"
    read -r gx gy gw gh < <(geometry_of "$window")
    read -r dx dy dw dh < <(geometry_of "$dialog")
    local off_x=$(((2 * dx + dw) - (2 * gx + gw))) off_y=$(((2 * dy + dh) - (2 * gy + gh)))
    ((off_x >= -2 && off_x <= 2 && off_y >= -2 && off_y <= 2)) ||
        fail "dialog at $dx,$dy ${dw}x$dh is not centred over the game at $gx,$gy ${gw}x$gh"
}
# confirm_next_folder KEY NAME: in the dialog Tab to the folder list, End to its last folder,
# Enter opens it (the dialog is then taken as NAME); then KEY confirms: Enter on the confirm
# button (Tab goes there), or its access key Alt+O.
confirm_next_folder() {
    xdotool key Tab
    sleep 0.3
    xdotool key End
    sleep 0.3
    xdotool key Return
    sleep 0.5
    import -window "$dialog" "$SHOTS/$2.png"
    if [ "$1" = Return ]; then
        xdotool key Tab
        sleep 0.3
    fi
    xdotool key "$1"
}

start_game "$WORK/game/tovar_orb"
find_game_window
xdotool windowmove --sync "$window" 60 40
point_at_game
xdotool key --window "$window" space
wait_for_select select

# The access key's release never reaches the game, so nothing but a fresh look at the
# keyboard lets the game know that the Enter which opened the dialog is up.
# Each confirmed folder is scanned: the stage shown changes every time.
round=0
before=select
for confirm in Return alt+o; do
    round=$((round + 1))
    open_dialog_with_enter
    confirm_next_folder "$confirm" "dialog_$round"
    wait_for_select "confirmed_$round" "$before"
    before=confirmed_$round
    echo "round $round ($confirm): the new folder's stage is shown without another key"
done

# The same folder confirmed with an Enter held for a second and a half: the key repeats, but
# the held key is the one that confirmed, not a new press.
open_dialog_with_enter
xdotool key Tab
sleep 0.2
xdotool key Tab
sleep 0.2
xdotool keydown Return
sleep 1.5
find_dialog
[ -z "$dialog" ] || { xdotool keyup Return; fail "the held Enter opened the dialog again"; }
xdotool keyup Return
sleep 1
find_dialog
[ -z "$dialog" ] || fail "the dialog opened again after the held Enter"
wait_for_select held
echo "a held Enter confirmed once and opened nothing more"

close_and_wait "$window"
[ "$status" -eq 0 ] || fail "exit status $status"
