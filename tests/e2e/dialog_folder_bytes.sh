#!/usr/bin/env bash
# The stage folder dialog of the real game, run from a folder whose name holds a byte that is
# not UTF-8 (0xFF), beside a second stage folder named with another such byte (0xFE). Driven by
# the keyboard: the dialog opens at the game's stage folder, goes up to the game's folder and
# into the sibling, which its access key confirms; the select screen shows the sibling's stage.
# Opened again, the dialog starts at the sibling the game now holds, goes up and back into the
# first folder, and the select screen shows its first stage again. A name turned into text and
# back on the way would open the dialog elsewhere or leave it with nothing to confirm.
# Screenshots stay in $WORK/shots.
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool xprop import convert compare
fresh_work
SHOTS="$WORK/shots"
mkdir -p "$SHOTS"
game_dir="$WORK/g"$'\xff'"ame"
mkdir -p "$game_dir"
copy_game_program "$game_dir"
cp -r "$BIN/data" "$game_dir/data"
rm -f "$game_dir/data/setting.dat"
# Sorted after "data", so one step down from the game's folder is its stage folder.
mkdir -p "$game_dir/e"$'\xfe'"tc"
cp "$game_dir/data/03_seiza.sdt" "$game_dir/e"$'\xfe'"tc/"
Title="ステージデータフォルダ選択"

same_panel() {  # same_panel A B: the panels of two screenshots show the same stage
    local differing
    differing=$(compare -metric AE -crop 270x60+25+75 "$SHOTS/$1.png" "$SHOTS/$2.png" null: 2>&1 ||
        true)
    [ "${differing%% *}" = "0" ]
}
wait_for_select() {
    for _ in $(seq 20); do
        shot "$1"
        is_select_whole "$1" && return 0
        sleep 0.25
    done
    fail "no select screen (see $SHOTS/$1.png)"
}
# key KEY NAME: a key in the dialog, then the dialog taken as NAME.
key() {
    xdotool key "$1"
    sleep 0.4
    import -window "$dialog" "$SHOTS/$2.png"
}

start_game "$game_dir/tovar_orb"
find_game_window
point_at_game
xdotool key --window "$window" space
wait_for_select select

# open_dialog NAME: Enter on the select screen opens the dialog, taken as NAME.
open_dialog() {
    xdotool key Return
    wait_for_focused_dialog || fail "Enter opened no folder dialog"
    sleep 0.5
    import -window "$dialog" "$SHOTS/$1.png"
}
# confirm NAME: the confirm button's access key; the dialog must close (a folder without
# stages leaves the button disabled and the dialog open) and the select screen is taken as NAME.
confirm() {
    xdotool key alt+o
    for _ in $(seq 20); do
        find_dialog
        [ -z "$dialog" ] && break
        sleep 0.25
    done
    [ -z "$dialog" ] || fail "the dialog is still open after its access key (see $SHOTS/$1_dialog.png)"
    sleep 1
    wait_for_select "$1"
}

# In the folder list the opened folder is highlighted: Up is its parent, the game's folder,
# whose folders are "data" then "e\xfetc".
open_dialog round1_opened
key Tab round1_list
key Up round1_up
key Return round1_parent
key Down round1_down
key Down round1_down2
key Return round1_dialog
confirm round1
same_panel select round1 &&
    fail "the select screen still shows the first folder's stage (see $SHOTS/round1.png)"

open_dialog round2_opened
key Tab round2_list
key Up round2_up
key Return round2_parent
key Down round2_down
key Return round2_dialog
confirm round2
same_panel select round2 ||
    fail "the select screen shows another stage than the game's folder (see $SHOTS/round2.png)"
echo "both folders named with invalid bytes were opened and confirmed by their bytes"

close_and_wait "$window"
[ "$status" -eq 0 ] || fail "exit status $status"
