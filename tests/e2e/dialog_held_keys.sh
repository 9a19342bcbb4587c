#!/usr/bin/env bash
# A key that closed a message box never acts again: on the music select screen of the real game,
# Enter that answers the records warning, and Enter that answers the warning of a settings file
# that cannot be written, is held on past the key repeat and let go; neither opens the stage
# folder dialog. A fresh press of Enter afterwards does. Screenshots stay in $WORK/shots.
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool xprop xwininfo import convert
fresh_work
SHOTS="$WORK/shots"
mkdir -p "$SHOTS"
copy_game_with_demo_stages
# Records that cannot be read: the select screen's first look-up warns.
mkdir -p "$WORK/share/tovar_orb"
chmod 700 "$WORK/share/tovar_orb"
head -c 5000 /dev/zero | tr '\0' 'Q' >"$WORK/share/tovar_orb/records.sqlite3"
# "setting.dat" as a folder: the save after the key configuration fails and warns.
mkdir -p "$WORK/game/data/setting.dat/inside"
Title="ステージデータフォルダ選択"

mapped() { xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable"; }

# answer_box_with_held_enter NAME: waits for the game's message box to have the keyboard, then
# answers it with Enter held for a second and a half (the key repeats meanwhile).
answer_box_with_held_enter() {
    find_window_titled "Tovarinth ORB"
    local box=$found
    for _ in $(seq 50); do
        mapped "$box" && [ "$(xdotool getwindowfocus)" = "$box" ] && break
        sleep 0.1
    done
    sleep 0.3
    import -window "$box" "$SHOTS/$1.png"
    xdotool keydown Return
    sleep 1.5
    find_dialog
    xdotool keyup Return
    [ -z "$dialog" ] || fail "Enter held from the $1 opened the stage folder dialog"
    sleep 1
    find_dialog
    [ -z "$dialog" ] || fail "Enter let go after the $1 opened the stage folder dialog"
    ! mapped "$box" || fail "Enter did not answer the $1"
}

start_game "$WORK/game/tovar_orb"
find_game_window
point_at_game
xdotool key --window "$window" space
answer_box_with_held_enter records_warning
wait_for 5 after_records_warning is_select_whole
echo "Enter that answered the records warning opened nothing"

# The key configuration (B with the first key set), decided with Space.
press b 0.15
sleep 0.5
press space 0.15
answer_box_with_held_enter settings_warning
wait_for 5 after_settings_warning is_select_whole
echo "Enter that answered the settings warning opened nothing"

# A new press of Enter opens the dialog; its access key C cancels it.
press Return 0.15
wait_for_focused_dialog || fail "a fresh Enter opened no stage folder dialog"
xdotool key alt+c
sleep 0.5
find_dialog
[ -z "$dialog" ] || fail "the stage folder dialog did not close"
wait_for 5 after_dialog is_select_whole
echo "a fresh Enter opens the stage folder dialog"

close_and_wait "$window"
[ "$status" -eq 0 ] || fail "exit status $status"
