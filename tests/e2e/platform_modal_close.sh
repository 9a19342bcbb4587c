#!/usr/bin/env bash
# A message box of the game is modal over its window and keeps it alive: the warning of a
# settings file that cannot be written appears with the program's title, and closing the game
# window while it is open still ends the game with status 0.
set -euo pipefail
source "$SRC/tests/e2e/e2e_common.bash"
require xdotool xprop
fresh_work
# A private copy whose "setting.dat" is a folder: the save after the key configuration fails.
copy_game_program "$WORK/game"
mkdir -p "$WORK/game/data/setting.dat/inside"
start_game "$WORK/game/tovar_orb"
find_game_window
sleep 1
xdotool key --window "$window" shift
sleep 0.5
xdotool key --window "$window" space
find_window_titled "Tovarinth ORB"

close_and_wait "$window"
echo "closed after $closed_ms ms with the box open, status $status"
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$WORK/output.txt"; exit 1; }
[ "$closed_ms" -lt 1000 ] || { echo "closing took $closed_ms ms"; exit 1; }
